#pragma once
// The matching ladder: up to four series or shunt parts applied to a measured impedance,
// slot 0 (at the antenna) first, and the matched reflection and VSWR that result.
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "matching/kind.h"
#include "matching/reflection.h"

namespace ostrelic {

// One slot of a ladder. A slot without a value (a text that is not a number, no value at all)
// has no part to apply and passes the impedance through.
struct LadderPart {
    PartKind kind = PartKind::SeriesL;
    std::optional<double> value;  // nH for inductors, pF for capacitors
    bool operator==(const LadderPart&) const = default;
};

// An impedance whose squared magnitude overflows is an open circuit for every later step,
// so that the parts after it give their exact limits (that is also how a measured open
// arrives, as kOpenResistance).
inline Impedance settled(Impedance z) {
    if (z.open) return z;
    // One test covers all: the squared magnitude is finite only when r and x are.
    return sq(z.r) + sq(z.x) <= std::numeric_limits<double>::max() ? z : kOpen;
}

// The parts, each at angular frequency w (rad/ns) with value v (nH or pF).
inline Impedance seriesL(Impedance z, double w, double v) {
    if (z.open) return z;
    return settled({z.r, z.x + ((w * v) / 50)});
}

// z·jt/(z + jt): the inductor's normalised reactance t in parallel with z.
inline Impedance shuntL(Impedance z, double w, double v) {
    const double t = (w * v) / 50;
    if (!std::isfinite(t)) return z;  // no current flows through an endless inductance
    if (z.open) return {0, t};
    const double den = sq(z.r) + sq(z.x + t);
    // A zero denominator: either a 0-nH short across a short, or the inductor resonating
    // with a purely reactive impedance, which is an open.
    if (den == 0) return t == 0 ? kShort : kOpen;
    const double d = 1 / den;
    return settled({(d * z.r) * sq(t), (d * t) * ((sq(z.r) + sq(z.x)) + z.x * t)});
}

inline Impedance seriesC(Impedance z, double w, double v) {
    // At 0 Hz, or with 0 pF, the capacitor blocks: the ladder is open from here on.
    if (z.open || w * v == 0) return kOpen;
    return settled({z.r, z.x - (20 / (w * v))});
}

// 1/(1/z + jb): the capacitor's normalised susceptance b added to the admittance of z.
inline Impedance shuntC(Impedance z, double w, double v) {
    const double b = (w * v) * 0.05;
    if (!std::isfinite(b)) return kShort;  // an endless capacitance shorts the line
    if (z.open) return b == 0 ? kOpen : Impedance{0, -1 / b};
    const double den = sq(1 - b * z.x) + sq(b * z.r);
    if (den == 0) return kOpen;  // resonance with a purely reactive impedance
    const double d = 1 / den;
    return settled({d * z.r, d * (z.x - b * (sq(z.r) + sq(z.x)))});
}

inline Impedance applyPart(PartKind kind, Impedance z, double w, double v) {
    switch (kind) {
        case PartKind::SeriesL: return seriesL(z, w, v);
        case PartKind::ShuntL: return shuntL(z, w, v);
        case PartKind::SeriesC: return seriesC(z, w, v);
        case PartKind::ShuntC: return shuntC(z, w, v);
    }
    return z;
}

// The number a part's formula takes from W·V: t = (W·V)/50 for the inductors, 20/(W·V) for the
// series capacitor (NaN where W·V = 0, which blocks), b = (W·V)·0.05 for the shunt capacitor.
inline double leafParameter(PartKind kind, double w, double v) {
    switch (kind) {
        case PartKind::SeriesL:
        case PartKind::ShuntL: return (w * v) / 50;
        case PartKind::SeriesC: return w * v == 0 ? std::numeric_limits<double>::quiet_NaN() : 20 / (w * v);
        case PartKind::ShuntC: return (w * v) * 0.05;
    }
    return 0;
}

// The impedance after the ladder at one point of angular frequency w, part by part.
Impedance evaluateLadder(std::span<const LadderPart> ladder, Impedance z, double w);

// The VSWR of an impedance, as the ladder's results give it.
inline double vswrOf(Impedance z) {
    const Reflection gam = reflectionOf(z);
    return vswrOfMagnitude(magnitudeOf(gam.re, gam.im));
}

// The points a ladder is applied to, all spans of the same length: each point's angular
// frequency in rad/ns and its measured impedance (an open as kOpenResistance + j0), and where
// the results go: the matched impedance (an open again as kOpenResistance + j0), the matched
// reflection and its VSWR. The matched impedance may be written over the measured one.
struct LadderPoints {
    std::span<const double> omega, r, x;
    std::span<double> matchedR, matchedX, gamRe, gamIm, swr;
};

void applyLadder(std::span<const LadderPart> ladder, const LadderPoints& points);

}  // namespace ostrelic
