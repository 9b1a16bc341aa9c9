#pragma once
// Reflection against the 50-ohm line and the impedance it stands for, shared by the import
// and the matching ladder.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostrelic {

// How an open circuit (reflection 1 + j0) is held in a normalised resistance: the largest
// finite number. Its square overflows, which is how the ladder recognises it.
inline constexpr double kOpenResistance = std::numeric_limits<double>::max();

// x^0.5 exactly as the general power operation std::pow(x, 0.5) gives it, at the cost of a
// square root. The correctly rounded root s is pow's result too unless the exact root lies
// very near a rounding midpoint s ± u/2 (u the unit in the last place of s). s·s leaves the
// residual x − s² exactly, and the residual over 2s is the root's distance from s. glibc's pow
// forms exp(0.5·log x) and rounds once: before that rounding it is off by at most its exp's
// share, 0.011 u (it bounds exp by 0.511 u without a fused multiply-add, 0.509 u with one), plus
// the log's, 1.5·2^-68 of |0.5·log x| times 2^53 units, below 0.0004 u for roots between 2^-12
// and 2^12: 0.0114 u in all. So where the distance is below 0.4875 u, the value pow rounds lies
// more than 0.001 u from the midpoint, on s's side, and it returns s. Only the roots within
// 0.0125 u of a midpoint (one in forty) go to pow itself, and so do the roots outside that
// range, zero, subnormal and negative x. (A root s = 2^k has no neighbour half a unit below it
// to worry about: no x below 4^k rounds up to it.) Checked against pow on 600 million arguments
// by tests/engine/reflection_test.cpp's long run, three million on every test run. Over four
// billion more, the roots on which pow (with a fused multiply-add) rounds away from s lay within
// 0.0094 u of a midpoint, that variant's own bound: the bound is reached, and holds.
inline double powHalf(double x) {
    const double s = std::sqrt(x);
    if (!(s > 0x1p-12 && s < 0x1p12)) return std::pow(x, 0.5);
    const double residual = std::fma(-s, s, x);
    const double unit =  // the unit in the last place of s, a power of two
        std::bit_cast<double>((std::bit_cast<std::uint64_t>(s) & 0x7FF0000000000000ull) - (52ull << 52));
    return std::fabs(residual) < 0.975 * (s * unit) ? s : std::pow(x, 0.5);
}

// v² as the power operation with the constant exponent 2 gives it in an optimised build: the
// compiler forms std::pow(v, 2) as the product v·v, correctly rounded. Written as the product so
// that every build computes it so; an unoptimised build would call the library's pow, which
// differs from the product in the last digit for about one argument in 1200, and the lanes of
// the ladder form the product.
inline double sq(double v) { return v * v; }

// |re + j·im| as (re² + im²)^0.5.
inline double magnitudeOf(double re, double im) { return powHalf(sq(re) + sq(im)); }

// A reflection coefficient.
struct Reflection {
    double re = 0, im = 0;
    bool operator==(const Reflection&) const = default;
};

// An impedance normalised to 50 ohm. An open circuit has no finite impedance, so it is
// carried as a flag; its r and x are then 0.
struct Impedance {
    double r = 0, x = 0;
    bool open = false;
    bool operator==(const Impedance&) const = default;
};

inline constexpr Impedance kOpen{0, 0, true};
inline constexpr Impedance kShort{0, 0, false};

// The right edge of the Smith area: where the pole of the reflection at z = -1 is shown.
inline constexpr double kPoleReflection = 1.02;

// Γ of z: (z - 1)/(z + 1). An open reflects totally, z = -1 lies at the pole, and a result
// that is not finite (an impedance so large that its square overflows) is an open.
inline Reflection reflectionOf(Impedance z) {
    if (z.open) return {1, 0};
    const double den = sq(z.r + 1) + sq(z.x);
    if (den == 0) return {kPoleReflection, 0};
    const double g = 1 / den;
    const Reflection gam{g * ((sq(z.r) + sq(z.x)) - 1), (g * 2) * z.x};
    return std::isfinite(gam.re) && std::isfinite(gam.im) ? gam : Reflection{1, 0};
}

// z of Γ: (1 + Γ)/(1 - Γ). A reflection of 1 + j0, or one too close to it for the
// denominator to be a number, is an open.
Impedance impedanceOf(Reflection g);

// The tables hold an open circuit as the resistance kOpenResistance with reactance 0.
inline double heldResistance(const Impedance& z) { return z.open ? kOpenResistance : z.r; }
inline double heldReactance(const Impedance& z) { return z.open ? 0 : z.x; }

// VSWR of a reflection magnitude a: (1 + a)/(1.001 - a), never below 1.001. Total
// reflection gives about 2000. A magnitude of 1.001 or more, which only a measurement whose
// reflection exceeds 1 produces, has no meaningful VSWR and gets the floor.
inline double vswrOfMagnitude(double a) {
    const double swr = (1 + a) / (1.001 - a);
    return std::isfinite(swr) && swr >= 1.001 ? swr : 1.001;
}

// The VSWR a person reads, (1 + a)/(1 − a) for a reflection magnitude a below 1; +inf from 1
// on (total reflection, or a measurement that reflects more than it receives).
inline double exactVswrOfMagnitude(double a) { return a < 1 ? (1 + a) / (1 - a) : std::numeric_limits<double>::infinity(); }

// S11 in dB, 20·log10 a: 0 dB at total reflection, −inf for a perfect match.
inline double s11DbOfMagnitude(double a) { return 20 * std::log10(a); }

// The return loss in dB of a VSWR s: 20·log10 of the reflection magnitude (s − 1)/(s + 1),
// 0 dB or below for any VSWR of at least 1, as the return-loss display draws it.
inline double returnLossOfVswr(double s) { return 20 * std::log((s - 1) / (s + 1)) / std::log(10.0); }

}  // namespace ostrelic
