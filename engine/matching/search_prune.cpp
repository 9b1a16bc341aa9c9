#include "matching/search_prune.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace ostrelic::searching {

namespace {

// The least power a point of target T (dB) must receive for its margin T − 10·log10(p) to be
// within the bound B, a little less (a superset). The margin as computed lies within
// 1e-15·(|T| + |10·log10 p|) of its exact value (log10 is good to an ulp or two, then one
// product and one difference), and a margin within B has |10·log10 p| ≤ |T| + |B| + that
// (p ≤ 1), so 1e-12·(|T| + |B| + 1) dB more covers it; the rounding of the exponent and of pow
// is far within that (a relative 1e-16·(|T| + |B|) on p). A power so small that pow would round
// it among the subnormals asks nothing.
double leastPower(double target, double bound) {
    const double slack = 1e-12 * (std::fabs(target) + std::fabs(bound) + 1);
    const double p = std::pow(10.0, (target - bound - slack) / 10);
    return p < 1e-290 ? 0 : p;
}

}  // namespace

// With the power objective a point's power is e·η·(1 − m2), at most e·(1 − m2) (η ≤ 1: the
// antenna never receives more than enters the ladder, and each rounding keeps that order), so
// the test with η = 1 lets through every square the exact figure would, and more.
Thresholds Thresholds::forBound(Objective objective, const PointScale& scale, double bound) {
    Thresholds t;
    t.bound = bound;
    if (bound == kInfinity || (scale.margin && scale.goal != scale.goal)) return t;  // bounds nothing
    const bool decibel = scale.margin && objective == Objective::Power;
    const double least = decibel ? -leastPower(scale.goal, bound) : bound;  // the power, negated
    const auto within = [&](double m2) {
        if (objective == Objective::Vswr) {
            const double v = exactVswrOfMagnitude(powHalf(m2));
            return (scale.margin ? v / scale.goal : v) <= bound;
        }
        const double entering = m2 < 1 ? 1 - m2 : 0;  // as powerFractions forms it, with η = 1
        return scale.efficiency * -(entering * 1.0) <= least;
    };
    if (!within(0)) {
        t.limits = {-1, kInfinity, -1, kInfinity};  // nothing passes; NaN is worked out
        t.m2 = -1;
        return t;
    }
    // Every m2 of a passive load lies below 4; a screen only has to reject soundly, since
    // a value that passes is scored exactly at every point.
    if (within(4.0)) return t;
    std::uint64_t lo = 0, hi = std::bit_cast<std::uint64_t>(4.0);
    // M's closed form brackets it to a relative 1e-12, far wider than the roundings of
    // `within`; when the bracket holds (within at its lower end, not at its upper) the search
    // among the few doubles inside finds the same M as the search of the whole range, since
    // `within` changes only once as m2 rises.
    const double vswr = scale.margin ? bound * scale.goal : bound;
    const double guess = objective == Objective::Vswr ? sq((vswr - 1) / (vswr + 1)) : 1 + least / scale.efficiency;
    if (const double a = guess * (1 - 1e-12), b = guess * (1 + 1e-12); a > 0 && b < 4.0 && within(a) && !within(b))
        lo = std::bit_cast<std::uint64_t>(a), hi = std::bit_cast<std::uint64_t>(b);
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        (within(std::bit_cast<double>(mid)) ? lo : hi) = mid;
    }
    const double m = std::bit_cast<double>(lo);
    t.limits = {m * (1 + 1e-14), kInfinity, m * (1 - 1e-14), kInfinity};
    t.m2 = m * (1 + 1e-14);
    return t;
}

namespace {

// A lossless last part keeps the resistance (series) or the conductance (shunt) and reaches
// |Γ| ≤ ρ only where that lies in [1/K, K]. Going back one slot: a part of the same
// orientation keeps that coordinate too; one of the other sets it to u/(u² + (v + s)²) from
// the u + jv it acts on in its own plane, at most 1/u for any s, so it can reach a lower end
// 1/K only from u ≤ K. Through a second part of the other orientation that lower end is 0:
// nothing is left to require. A part of 0 or at 0 Hz that opens or shorts puts the point on
// the rim, which no lossless part leaves, so these needs hold for every value of the slots
// after m. nullopt: nothing is required.
// With lossy parts only the slot before last is pruned (see lossyBand).
std::optional<Reach> reachOf(const Problem& p, const Topology& t, std::size_t m) {
    Reach q{isSeries(p.kind(t, t.size - 1)), true};
    if (p.lossy()) return m + 2 == t.size ? std::optional(q) : std::nullopt;
    for (std::size_t j = t.size - 1; j-- > m + 1;) {
        if (isSeries(p.kind(t, j)) == q.series) continue;
        if (!q.bounded) return std::nullopt;
        q = {!q.series, false};
    }
    return q;
}

// The way the part moves the imaginary part of its plane (reactance for a series part,
// susceptance for a shunt one) when no value of it is below 0: +1 or −1; 0 when some value
// is, which can move it either way. A value of 0 leaves the point or puts it on the rim.
int directionOf(const Option& o) {
    if (!o.values.empty() && o.values.front() < 0) return 0;
    return o.kind == PartKind::SeriesL || o.kind == PartKind::ShuntC ? 1 : -1;
}

}  // namespace

// The rule is built for the disc of the bound (valuesReachingAt): the last part's way matters
// to the slot just before it (toward) and, with lossy parts, to the band it can reach from;
// the next part's way to the slot two before the last when its need is unbounded (after).
std::optional<ReachRule> reachRuleOf(const Problem& p, const Topology& t, std::size_t m) {
    // The rules follow slot m's part and those after it along their closed forms: none holds
    // once one of them is a part as built (the slot before the last then takes the screen of
    // mayReach instead; the slots before it none, as with lossy parts).
    for (std::size_t j = m; j < t.size; ++j)
        if (p.built(p.kind(t, j))) return std::nullopt;
    const auto q = reachOf(p, t, m);
    if (!q) return std::nullopt;
    const int leafWay = directionOf(p.option(t, t.size - 1));
    if (p.lossy() && leafWay == 0) return std::nullopt;
    const int toward = m + 2 == t.size && !p.lossy() ? leafWay : 0;
    const int after = m + 3 == t.size && !q->bounded && !p.lossy() ? directionOf(p.option(t, m + 1)) : 0;
    return ReachRule{p.kind(t, m), p.kind(t, t.size - 1), *q, toward, after, leafWay, p.lossy()};
}

}  // namespace ostrelic::searching
