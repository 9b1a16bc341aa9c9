#pragma once
// Reflection against the 50-ohm line, shared by the import and the matching ladder.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostrelic {

// How an open circuit (reflection 1 + j0) is held in a normalised resistance: the largest
// finite number. Its square overflows, which is how the ladder recognises it.
inline constexpr double kOpenResistance = std::numeric_limits<double>::max();

// x^0.5 exactly as the general power operation std::pow(x, 0.5) gives it, at the cost of a
// square root. The correctly rounded root s is also what pow returns unless the exact root
// lies within a few hundredths of a unit in the last place of a rounding midpoint (pow is
// accurate to 0.52 of that unit): s·s leaves the residual x − s² exactly, the residual over
// 2s is the root's distance from s, and only a root closer than 0.45 units to the midpoint
// (one in ten) goes to pow. Zero, subnormal, huge and negative x go to pow too.
inline double powHalf(double x) {
    const double s = std::sqrt(x);
    if (!(s > 0x1p-500 && s < 0x1p500)) return std::pow(x, 0.5);
    const double residual = std::fma(-s, s, x);
    const double unit =  // the unit in the last place of s, a power of two
        std::bit_cast<double>((std::bit_cast<std::uint64_t>(s) & 0x7FF0000000000000ull) - (52ull << 52));
    return std::fabs(residual) < 0.9 * (s * unit) ? s : std::pow(x, 0.5);
}

// |re + j·im| as (re² + im²)^0.5.
inline double magnitudeOf(double re, double im) { return powHalf(std::pow(re, 2) + std::pow(im, 2)); }

// A reflection coefficient re + j·im.
struct Reflection {
    double re = 0, im = 0;
};

// A normalised impedance r + j·x; open for an open circuit, which has no finite impedance.
struct NormalisedImpedance {
    double r = 0, x = 0;
    bool open = false;
};

// z = (1 + Γ)/(1 − Γ) as d := 1/((1 − Γr)² + Γi²), r := (1 − Γr² − Γi²)·d, x := Γi·(2d). A
// reflection of 1 + j0, or one too close to it for d to be a number, is an open circuit, held
// as the resistance kOpenResistance with reactance 0.
inline NormalisedImpedance impedanceOf(Reflection g) {
    const double d = 1 / (std::pow(1 - g.re, 2) + std::pow(g.im, 2));
    if (!std::isfinite(d)) return {kOpenResistance, 0, true};
    return {(1 - std::pow(g.re, 2) - std::pow(g.im, 2)) * d, g.im * (2 * d), false};
}

// An impedance whose squared magnitude is no number is an open circuit for every later step.
inline bool squareOverflows(double r, double x) {
    return !(std::pow(r, 2) + std::pow(x, 2) <= std::numeric_limits<double>::max());
}

// Γ = (z − 1)/(z + 1) as g := 1/((r + 1)² + x²), Γ := (g·((r² + x²) − 1), (g·2)·x). z = −1 and
// an impedance whose square overflows give no number; the callers decide what they are.
inline Reflection reflectionOf(double r, double x) {
    const double g = 1 / (std::pow(r + 1, 2) + std::pow(x, 2));
    return {g * ((std::pow(r, 2) + std::pow(x, 2)) - 1), (g * 2) * x};
}

// VSWR of a reflection magnitude a: (1 + a)/(1.001 - a), never below 1.001. Total
// reflection gives about 2000. A magnitude of 1.001 or more, which only a measurement whose
// reflection exceeds 1 produces, has no meaningful VSWR and gets the floor.
inline double vswrOfMagnitude(double a) {
    const double swr = (1 + a) / (1.001 - a);
    return std::isfinite(swr) && swr >= 1.001 ? swr : 1.001;
}

}  // namespace ostrelic
