#pragma once
// The geometry of the search's prunes: which squared reflection magnitudes a bound lets pass,
// which values of the last slot can bring a point within it (the leaf interval), and which
// values of an earlier slot can still lead there through the slots after it. Each gives a
// superset of the values that can pass, never fewer: a value kept is judged by the exact
// arithmetic of the ladder, so a prune changes how soon a ladder is dropped, never the answer.
// Those the walk takes at every point of every choice are defined here, inline, so that they
// compile into its loops.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "matching/lanes.h"
#include "matching/search_space.h"

namespace ostrelic::searching {

// Which squared reflection magnitudes m2 surely give a figure above a bound at the points of
// one scale, which surely do not, and which must be worked out. Every figure ranked never falls
// as m2 rises (the VSWR's every rounding keeps the order, and so does a division by a positive
// target; 1 − m2 is one rounded subtraction, and a product with a positive efficiency keeps
// its order), so the m2 within the bound are those up to the largest such, M. The root's
// rounding moves the VSWR's M by far less than a relative 1e-14, so m2 that far from M are
// decided by the square alone. M may be larger than the exact one (a superset): every square
// it passes is judged by the exact figure before its ladder is kept.
struct Thresholds {
    double bound = kInfinity;
    lanes::LeafLimits limits{kInfinity, 0, kInfinity, 0};
    double m2 = kInfinity;  // M: every square above it is beyond the bound (slack included)

    static Thresholds forBound(Objective objective, const PointScale& scale, double bound);
};

// With ideal parts a point open or at r = 0 (±0: a pure reactance) stays so through every part
// after it: a series part keeps r, a shunt one scales it (r/(r² + …), or r·t²/(…)), and each
// special case gives an open or a short. Its reflection (x² − 1)/(1 + x²) + j·2x/(1 + x²) then
// has |Γ|² within some 20 roundings of 1, far inside 1e-12 (an open, or an x whose square
// overflows, gives 1 itself): a VSWR above 3.9e12, a delivered power below 1.0000000000000002e-12
// (the share η is at most 1). So no ladder through such a point is within a bound below these
// floors.
inline double wholeReflectionFloor(Objective objective) { return objective == Objective::Vswr ? 1e12 : -2e-12; }
// The same at a point of a scale, in the terms the ranking takes there. A power times an
// efficiency (at most 1) is no larger than the power. A margin never falls as the figure rises:
// over a VSWR target T a VSWR above 1e12 gives at least 1e12/T, and in dB, a power below
// 1.0000000000000002e-12 lies below −119.99999 dB, so its margin is above T + 119 by far more
// than log10 and the difference round away. A point without a target bounds nothing.
inline double wholeReflectionFloor(Objective objective, const PointScale& scale) {
    if (!scale.margin) return wholeReflectionFloor(objective);
    if (scale.goal != scale.goal) return -std::numeric_limits<double>::infinity();
    return objective == Objective::Vswr ? 1e12 / scale.goal : scale.goal + 119;
}
inline bool reflectsWhole(const Impedance& z) { return z.open || z.r == 0; }

// How many target points the leaf interval is taken at before the kernel goes on.
constexpr std::size_t kIntervalPoints = 6;

// Two intervals of values, the first below the second; an empty one holds no positive value.
using Sides = std::array<std::pair<double, double>, 2>;

// The leaf interval. A last part moves the impedance along a straight line: a series part of
// parameter s > 0 adds s·(δ ± j) to z, a shunt one s·(δ ± j) to y = 1/z (δ = 1/Q, 0 for an
// ideal part; the sign that of its reactance or susceptance). |Γ|² ≤ M is, in either plane, the
// disc (u − C)² + v² ≤ C² − 1 with C = (1 + M)/(1 − M) (Γ of y is −Γ of z), so at a point the
// parameter that can pass lies in one closed-form interval, the roots of a quadratic in s; none
// when it has none (with ideal parts: no series part brings a resistance u below VSWR
// max(u, 1/u)). The interval is taken for a slightly larger disc (relative 1e-7 on |Γ|, far
// beyond the rounding of the ladder's arithmetic, about 1e-15) and widened a little more, so
// that every value the exact arithmetic would pass lies inside; the values inside are still
// judged by it. It is none (nullopt) where it does not hold soundly: an open, a resistance not
// above 0, a point at 0 Hz, an impedance far from the line's, a loss without bound, a disc so
// near the rim (ρ ≥ 0.99999, a VSWR above some 2·10⁵) that the inflated ρ would near 1. Near the
// rim the margin holds as well as anywhere: ρ's inflation moves C by about C²·1e-7 and q by
// about 2u·C²·1e-7, while the roundings of C, of (u − C)² and of C² − 1 are some C²·1e-16, so
// their ratio does not depend on how large C is (this is what lets a near-short or a near-open
// antenna, whose best ladders stay at a VSWR of thousands, be pruned at all).
inline std::optional<std::pair<double, double>> leafInterval(PartKind kind, Impedance z, double w, double m2,
                                                      const FamilyLoss& loss) {
    constexpr std::pair<double, double> kNone{kInfinity, -kInfinity};
    if (!(m2 >= 0)) return kNone;  // nothing passes
    const double rho = std::sqrt(m2) * (1 + 1e-7) + 1e-10;
    if (z.open || !(w > 0) || !(rho < 0.99999) || !(z.r > 1e-6) || !(z.r < 1e6) || !(std::fabs(z.x) < 1e6) ||
        !(loss.delta >= 0 && loss.delta < 1e3) || !(loss.k > 0))
        return std::nullopt;
    const double c = (1 + rho * rho) / (1 - rho * rho);
    const bool series = isSeries(kind);
    const double m = z.r * z.r + z.x * z.x;
    const double u = series ? z.r : z.r / m, v = series ? z.x : -z.x / m;  // z, or y
    const double dir = kind == PartKind::SeriesL || kind == PartKind::ShuntC ? 1 : -1;
    // |(u − C) + s·δ + j(v + s·dir)|² ≤ C² − 1: a·s² + 2·b·s + q ≤ 0.
    const double a = loss.delta * loss.delta + 1, b = (u - c) * loss.delta + v * dir;
    const double q = (u - c) * (u - c) + v * v - (c * c - 1);
    const double disc = b * b - a * q;
    if (disc < -1e-9 * (b * b + std::fabs(a * q) + 1)) return kNone;
    const double root = std::sqrt(std::max(disc, 0.0)), slack = 1e-7 * (std::fabs(b) + root + a) / a;
    const double lo = (-b - root) / a - slack, hi = (-b + root) / a + slack;
    switch (kind) {
        case PartKind::SeriesL:  // s = t
        case PartKind::SeriesC: return std::pair{lo, hi};  // s = 20/(W·V)
        case PartKind::ShuntC: return std::pair{lo / loss.k, hi / loss.k};  // s = b·k
        case PartKind::ShuntL:  // s = k/t
            if (hi <= 0) return kNone;
            return std::pair{loss.k / hi, lo > 0 ? loss.k / lo : kInfinity};
    }
    return std::nullopt;
}

// A superset of the values v > 0 whose parameter at w (leafParameter) lies in [lo, hi]: the
// parameter is W·V scaled (20/(W·V) for the series capacitor, which falls as V rises), each
// step rounded once, so a relative 1e-12 more on either side covers every rounding.
inline std::pair<double, double> valuesOfParameters(PartKind kind, double w, double lo, double hi) {
    double a = 0, b = kInfinity;
    switch (kind) {
        case PartKind::SeriesL:
        case PartKind::ShuntL: a = lo * 50 / w, b = hi * 50 / w; break;
        case PartKind::ShuntC: a = lo * 20 / w, b = hi * 20 / w; break;
        case PartKind::SeriesC:
            if (!(hi > 0)) return {kInfinity, -kInfinity};
            a = 20 / (w * hi), b = lo > 0 ? 20 / (w * lo) : kInfinity;
            break;
    }
    return {a * (a > 0 ? 1 - 1e-12 : 1 + 1e-12) - 1e-300, b * (b > 0 ? 1 + 1e-12 : 1 - 1e-12) + 1e-300};
}

// Closed intervals of values, rising and disjoint. Only the first n are set.
struct Intervals {
    static constexpr std::size_t kMost = kIntervalPoints + 2;  // each point cuts one more at most
    std::array<std::pair<double, double>, kMost> r;
    std::size_t n = 0;
    // Keeps what also lies in one of the two and holds one of the values (rising).
    void keep(const Sides& two, std::span<const double> values);
};

inline void Intervals::keep(const Sides& two, std::span<const double> values) {
    std::array<std::pair<double, double>, kMost> next;
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (const auto& [c, d] : two) {
            const double a = std::max(r[i].first, c), b = std::min(r[i].second, d);
            if (a > b) continue;
            const auto at = std::lower_bound(values.begin(), values.end(), a);
            if (at == values.end() || *at > b) continue;
            if (count > 0 && a <= next[count - 1].second) next[count - 1].second = std::max(next[count - 1].second, b);
            else next[count++] = {a, b};
        }
    std::copy_n(next.begin(), count, r.begin());
    n = count;
}

// The disc |Γ|² ≤ M on a slightly larger radius ρ (relative 1e-7, beyond any rounding of the
// ladder's arithmetic), with K = (1 + ρ)/(1 − ρ) and its centre C = (1 + ρ²)/(1 − ρ²) in the
// normalised impedance (or admittance) plane, R = 2ρ/(1 − ρ²) its radius. nullopt where it
// prunes nothing: M not a number, or ρ as near 1 as the leaf interval refuses (see there).
struct Disc {
    double rho, k, c, radius;
};
inline std::optional<Disc> discOf(double m2) {
    const double rho = std::sqrt(m2) * (1 + 1e-7) + 1e-10;
    if (!(m2 >= 0) || !(rho < 0.99999)) return std::nullopt;
    return Disc{rho, (1 + rho) / (1 - rho), (1 + rho * rho) / (1 - rho * rho), 2 * rho / (1 - rho * rho)};
}

// The screen of the slot before the last when either is a part as built, which moves the point
// along no line. Whatever the parts are (passive or not), a last part adding a = g + j·b to the
// point w = u + jv of its plane brings it into the disc |f − C| ≤ R only where
// Im f = v + b is in [−R, R] and Re f − s·Im f = (u − s·v) + (g − s·b) is within R·√(1 + s²)
// of C, for any slope s. So w can reach the disc through a part of a block only where v lies
// in [−R − bHi, R − bLo] and u − s·v in [C − R·√(1 + s²) − pHi, C + R·√(1 + s²) − pLo]; the
// blocks of a point cover every value of the last slot that can pass. The bounds are widened
// by 1e-9 of the block's scale (beyond the roundings of its additions) and, at each point w,
// by sigma (see BuiltReach in the walk).
struct BlockBounds {
    double slope, pLo, pHi, vLo, vHi;
};
inline BlockBounds boundsOf(const AdditionBlock& b, const Disc& disc) {
    const double wide = disc.radius * std::sqrt(1 + b.slope * b.slope), slack = 1e-9 * b.scale;
    return {b.slope, disc.c - wide - b.pHi - 2 * slack, disc.c + wide - b.pLo + 2 * slack,
            -disc.radius - b.bHi - slack, disc.radius - b.bLo + slack};
}
// Whether w = u + jv, known to within sigma in each part, may reach the disc through one of the
// block's parts; u − s·v is then known to within 2·sigma (|s| ≤ 1).
inline bool mayReach(const BlockBounds& b, double u, double v, double sigma) {
    const double p = u - b.slope * v;
    return v >= b.vLo - sigma && v <= b.vHi + sigma && p >= b.pLo - 2 * sigma && p <= b.pHi + 2 * sigma;
}

// The joint screen of the slot before the last, ideal parts: whether one value of the last slot
// can serve several points at once. At a point, let w = u + jv be the point before the slot in
// the slot's plane; the slot's part moves it to u + jy, y = v + a (a its signed step: the
// reactance or susceptance it adds, as stepOf gives it from leafParameter). In the last part's
// plane that is P = u + jy itself (the same orientation) or P = 1/(u + jy) = (u − jy)/(u² + y²)
// (the other one), and the last part adds j·b there. So P + jb lies in the disc (centre C on the
// real axis, radius R) for b in [c − h, c + h], c = −Im P, h² = R² − (Re P − C)², none where
// |Re P − C| > R; and b is k·x for a factor k of the point and x the last part's value (series
// L, shunt C) or its reciprocal (series C, shunt L, whose steps are −20/(W·V) and −50/(W·V)). A
// value of the slot is kept when the windows of x at the points share a value of the last
// slot's list; what no x serves at every point the leaf would drop at those points.
// It is sound for the ladder's own arithmetic: the disc is the slightly larger one of discOf,
// which holds every point the leaf's arithmetic passes from the ladder's own point after the
// slot (see leafInterval), and P here is that point reached by other roundings. They lie apart
// by some 1e-15 of (1 + |P| + g·|P|²) at most, g = |u| + |v| + |a| (as builtReaching argues for
// the parts as built: through the reciprocal an error carries over times |P|²), so the disc is
// taken larger by sigma, 1e-9 of that and of the disc's size, far beyond it. h is widened by
// 1e-7·R (a root near 0 turns an error of 1e-16 in h² into 1e-8 in h), c by sigma (its own
// roundings), each x by a relative 1e-12 (a product with a factor rounded once), and the
// reciprocal of the list's bounds likewise. A point outside the ranges where the leaf interval
// holds soundly (see there), or a window that is not a number, screens nothing.
struct JointPoint {
    double u = 0, v = 0, c = 0, radius = 0, base = 0, w = 0;
    double toX = 0;     // x = toX · b (negative for series C and shunt L)
    bool other = false;  // the last part is of the other orientation
};
inline bool reciprocalLeaf(PartKind kind) { return kind == PartKind::SeriesC || kind == PartKind::ShuntL; }
// The signed step of a part of parameter p (leafParameter) in its plane.
inline double stepOf(PartKind kind, double p) {
    switch (kind) {
        case PartKind::SeriesL:
        case PartKind::ShuntC: return p;
        case PartKind::SeriesC: return -p;
        case PartKind::ShuntL: return -1 / p;
    }
    return p;
}
// The point z before the slot (of slotKind) at w for the disc; nullopt where it screens nothing.
inline std::optional<JointPoint> jointPointOf(PartKind slotKind, PartKind leafKind, Impedance z, double w,
                                              const Disc& disc) {
    if (z.open || !(w > 0) || !(z.r > 1e-6) || !(z.r < 1e6) || !(std::fabs(z.x) < 1e6)) return std::nullopt;
    const bool series = isSeries(slotKind);
    const double m = z.r * z.r + z.x * z.x;
    JointPoint j;
    j.u = series ? z.r : z.r / m;
    j.v = series ? z.x : -z.x / m;
    j.c = disc.c;
    j.radius = disc.radius;
    j.base = 1 + disc.c + disc.radius;
    j.w = w;
    j.other = series != isSeries(leafKind);
    switch (leafKind) {
        case PartKind::SeriesL: j.toX = 50 / w; break;
        case PartKind::ShuntC: j.toX = 20 / w; break;
        case PartKind::SeriesC: j.toX = -w / 20; break;
        case PartKind::ShuntL: j.toX = -w / 50; break;
    }
    return j;
}
// The window of x at the point after the slot's step a: empty ({1, −1}) where no value of the
// last part brings the point within the disc, every x where it screens nothing.
inline std::pair<double, double> jointWindow(const JointPoint& j, double a) {
    constexpr std::pair<double, double> kAll{-kInfinity, kInfinity}, kNone{1, -1};
    const double y = j.v + a;
    double re = j.u, im = y;  // P
    if (j.other) {
        const double d = 1 / (j.u * j.u + y * y);
        re = j.u * d, im = -y * d;
    }
    const double size = std::fabs(re) + std::fabs(im);
    const double sigma = 1e-9 * (j.base + size + (std::fabs(j.u) + std::fabs(j.v) + std::fabs(a)) * size * size);
    const double reach = j.radius + sigma, off = std::fabs(re - j.c);
    if (off > reach) return kNone;
    const double h = std::sqrt(std::max(reach * reach - off * off, 0.0)) + 1e-7 * reach;
    const double lo = (-im - h - sigma) * j.toX, hi = (-im + h + sigma) * j.toX;
    if (lo != lo || hi != hi) return kAll;  // not a number
    const double a1 = std::min(lo, hi), b1 = std::max(lo, hi);
    return {a1 - 1e-12 * std::fabs(a1), b1 + 1e-12 * std::fabs(b1)};
}

// The joint screen over a whole range of the slot, for two series parts (L or C in each slot):
// the point keeps its resistance u and its reactance moves by the slot's step a and the last
// part's b, so the window of x at a point is the same width for every a, 2·h·|k| (h² = R² −
// (u − C)², the disc's half chord at u), and its centre moves linearly in α: a = c·α with α the
// slot's value (series L, c = W/50) or its reciprocal (series C, c = −20/W). Two windows meet
// only where their centres lie within their widths of each other, and a window holds a value of
// the list only where it reaches [xLo, xHi]: each a condition lo ≤ D + E·α ≤ hi, an interval of
// α. Returns the slot's values, [lo, hi], that meet them at every point and pair of points
// (windows of a line meet all together once they meet two by two); none ({1, −1}) when a point
// lies off the disc. The point after the slot is the ladder's own bit for bit (its reactance
// plus the step, one rounding either way), so only these roundings are to cover: each term is a
// few roundings of numbers no larger than |D| + |E|·αMost + the widths, αMost the largest α of
// the list, and a relative 1e-9 of that is added to each width; h takes 1e-7·R more (see
// jointWindow), and the interval of α a relative 1e-9, far beyond the roundings of its
// division.
inline std::pair<double, double> seriesPairValues(PartKind slotKind, std::span<const JointPoint> points,
                                                  double xLo, double xHi, double alphaMost) {
    constexpr std::pair<double, double> kNone{1, -1};
    const bool reciprocal = slotKind == PartKind::SeriesC;
    double from = 0, to = kInfinity;  // of α > 0
    bool unknown = false;             // a condition came out not a number: it bounds nothing
    // lo ≤ D + E·α ≤ hi, widened by the slack of its terms.
    const auto meet = [&](double d, double e, double lo, double hi) {
        const double slack = 1e-9 * (std::fabs(d) + std::fabs(e) * alphaMost + std::fabs(lo) + std::fabs(hi));
        lo -= slack, hi += slack;
        if (e == 0) {
            if (lo <= d && d <= hi) return;
            if (lo > d || d > hi) from = kInfinity;
            else unknown = true;
            return;
        }
        const double a = (lo - d) / e, b = (hi - d) / e;
        if (a != a || b != b) unknown = true;
        else from = std::max(from, std::min(a, b)), to = std::min(to, std::max(a, b));
    };
    std::array<double, 8> centre{}, slope{}, width{};
    const std::size_t n = std::min<std::size_t>(points.size(), centre.size());
    for (std::size_t k = 0; k < n; ++k) {
        const JointPoint& j = points[k];
        const double off = std::fabs(j.u - j.c);
        if (off > j.radius * (1 + 1e-9)) return kNone;
        const double h = std::sqrt(std::max(j.radius * j.radius - off * off, 0.0)) + 1e-7 * j.radius;
        const double c = reciprocal ? -20 / j.w : j.w / 50;
        centre[k] = -j.v * j.toX, slope[k] = -c * j.toX, width[k] = h * std::fabs(j.toX);
        meet(centre[k], slope[k], xLo - width[k], xHi + width[k]);
    }
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t l = k + 1; l < n; ++l)
            meet(centre[k] - centre[l], slope[k] - slope[l], -(width[k] + width[l]), width[k] + width[l]);
    if (unknown) return {0, kInfinity};
    if (from > to) return kNone;
    from *= 1 - 1e-9, to *= 1 + 1e-9;
    if (!reciprocal) return {from, to};
    return {to > 0 ? 1 / to : kInfinity, from > 0 ? 1 / from : kInfinity};
}

// What the point after slot m must satisfy for the ideal parts after it to bring it within
// |Γ| ≤ ρ: its resistance (series) or conductance (shunt) in [1/K, K], K = (1 + ρ)/(1 − ρ),
// or in [0, K] when not `bounded`.
struct Reach {
    bool series = true, bounded = true;
};

// How slot m's part is pruned: its kind, the last slot's, what its point must meet, and the
// way the last part (toward, when it comes next) and the next part (after, two slots before
// the last) move the point; 0 where that is not used.
struct ReachRule {
    PartKind kind, leafKind;
    Reach q;
    int toward = 0, after = 0, leafWay = 0;
    bool lossy = false;
};

// The rule of slot m of the shape (see the definition); nullopt where none prunes it.
std::optional<ReachRule> reachRuleOf(const Problem& p, const Topology& t, std::size_t m);

// Lossy parts, the slot before last. The last part steps its plane's point by s·(δ + j·d),
// s ≥ 0 (series L: t; series C: 20/(W·V), d = −1; shunt C: b·k; shunt L: k/t, d = −1) when
// no value of it is below 0, so it reaches the disc (centre C, radius R) only from the band
// of points whose line in that direction passes within R of the centre: Re(w·(1 + j·ε)) in
// [C − R', C + R'], ε = d·δ, R' = R·√(1 + δ²). A part of the other orientation in this
// slot steps the u + jv of its own plane by s'·(δ' + j·d') and gives the last part's plane
// w = 1/(u' + jv'), whose functional is (u' + ε·v')/(u'² + v'²): within the band for s'
// between the roots of one quadratic (at the lower edge, when above 0) and outside those
// of another, at most two intervals, taken with the leaf interval's slack. The values of
// each, rising; nullopt where every value stays (the same orientation, an unsound loss).
inline std::optional<Sides> lossyBand(PartKind kind, PartKind leafKind, const PointLoss& loss, double w, double u,
                                      double v, double c, double radius, int leafWay) {
    if (isSeries(kind) == isSeries(leafKind)) return std::nullopt;
    const FamilyLoss &mine = isCapacitor(kind) ? loss.capacitor : loss.inductor,
                     &last = isCapacitor(leafKind) ? loss.capacitor : loss.inductor;
    const auto sound = [](const FamilyLoss& f) { return f.delta >= 0 && f.delta < 1e3 && f.k > 0; };
    if (!sound(mine) || !sound(last)) return std::nullopt;
    const double eps = leafWay * last.delta, reach = radius * std::sqrt(1 + last.delta * last.delta);
    const double d = kind == PartKind::SeriesL || kind == PartKind::ShuntC ? 1 : -1, dm = mine.delta;
    // The roots in s' of e·|u' + jv'|² − (u' + ε·v'), widened by `widen` times the slack.
    const auto roots = [&](double e, double widen) -> std::optional<std::pair<double, double>> {
        const double a = e * (dm * dm + 1), b = 2 * e * (u * dm + v * d) - dm - eps * d,
                     q = e * (u * u + v * v) - u - eps * v;
        const double disc = b * b - 4 * a * q;
        if (disc < -1e-9 * (b * b + std::fabs(4 * a * q) + 1)) return std::nullopt;
        const double root = std::sqrt(std::max(disc, 0.0)), slack = widen * 1e-7 * (std::fabs(b) + root + a) / a;
        return std::pair{(-b - root) / (2 * a) - slack, (-b + root) / (2 * a) + slack};
    };
    constexpr std::pair<double, double> kNone{0, 0};  // holds no positive value
    std::pair<double, double> within{-kInfinity, kInfinity};
    if (const double lo = c - reach; lo > 0) {
        const auto r = roots(lo, 1);
        if (!r) return std::array{kNone, kNone};
        within = *r;
    }
    std::array<std::pair<double, double>, 2> steps{within, std::pair{1.0, -1.0}};
    if (const auto r = roots(c + reach, -1); r && r->first < r->second)
        steps = {std::pair{within.first, std::min(within.second, r->first)},
                 std::pair{std::max(within.first, r->second), within.second}};
    std::array<std::pair<double, double>, 2> here{kNone, kNone};
    for (std::size_t side = 0; side < 2; ++side) {
        const auto [lo, hi] = steps[side];
        if (lo > hi) continue;
        switch (kind) {
            case PartKind::SeriesL:
            case PartKind::SeriesC: here[side] = valuesOfParameters(kind, w, lo, hi); break;
            case PartKind::ShuntC: here[side] = valuesOfParameters(kind, w, lo / mine.k, hi / mine.k); break;
            case PartKind::ShuntL:  // t = k/s'
                if (hi > 0) here[side] = valuesOfParameters(kind, w, mine.k / hi, lo > 0 ? mine.k / lo : kInfinity);
                break;
        }
    }
    if (kind == PartKind::SeriesC || kind == PartKind::ShuntL) std::swap(here[0], here[1]);  // values fall as s' rises
    return here;
}

// The values of slot m whose point meets q, at one point (a superset of them; only its
// positive values count). A part of q's orientation leaves the coordinate as it is: all or none. One of the other meets it for |v + s| in
// [h2, h1], h1² = u·K − u² (unbounded when q is not bounded), h2² = u/K − u²: at most two
// intervals of its parameter. When the last part comes next and moves the point one way
// only (direction), a point it moves away from the disc must lie in the disc already:
// on that side |v + s| is also at most the disc's half chord h3, and a part of the same
// orientation may take the point no further on than h3. Likewise, two slots before the
// leaf, when the next part moves one way only (`after`): moving away from v = 0 it gives
// the other plane's coordinate at most where it starts, which must then be at least 1/K:
// u² + v² ≤ u·K in its own plane, or u ≥ 1/K seen from the other one. Taken as for the
// leaf interval on a slightly larger disc and widened; the values kept are still judged by
// the exact arithmetic.
inline std::optional<Sides> valuesReachingAt(const ReachRule& rule, const Disc& disc, Impedance z, double w,
                                             const PointLoss& loss) {
    if (z.open || !(w > 0) || !(z.r > 1e-6) || !(z.r < 1e6) || !(std::fabs(z.x) < 1e6)) return std::nullopt;
    const PartKind kind = rule.kind;
    const bool slotSeries = isSeries(kind);
    const double mm = z.r * z.r + z.x * z.x;
    const double u = slotSeries ? z.r : z.r / mm, v = slotSeries ? z.x : -z.x / mm;
    if (rule.lossy) return lossyBand(kind, rule.leafKind, loss, w, u, v, disc.c, disc.radius, rule.leafWay);
    const double k = disc.k, c = disc.c;
    const int toward = rule.toward, after = rule.after;
    // The disc's half chord at u in the slot's plane, h3² = 2·u·C − u² − 1 (C the disc's
    // centre), with the same slack; below 0 where u misses the disc.
    const auto chord = [&] {
        const double h3sq = 2 * u * c - u * u - 1;
        if (h3sq < -1e-9 * (2 * u * c + u * u + 1)) return -1.0;
        const double h3 = std::sqrt(std::max(h3sq, 0.0));
        return h3 + 1e-7 * (std::fabs(v) + h3 + 1);
    };
    constexpr std::pair<double, double> kNoSide{1, -1};
    std::array<std::pair<double, double>, 2> sides{kNoSide, kNoSide};  // of v + s
    const double h1sq = rule.q.bounded ? u * k - u * u : kInfinity;
    if (slotSeries == rule.q.series) {
        const bool meets = (!rule.q.bounded || u >= (1 / k) * (1 - 1e-7)) && u <= k * (1 + 1e-7);
        if (meets && toward == 0 && after == 0) return std::nullopt;
        if (toward == 0 && meets) {  // the next part moves v + s on the way `after`
            const double h1 = std::sqrt(std::max(u * k - u * u, 0.0)), wide = h1 + 1e-7 * (std::fabs(v) + h1 + 1);
            sides[0] = after > 0 ? std::pair{-kInfinity, wide} : std::pair{-wide, kInfinity};
        } else if (const double h3 = meets ? chord() : -1; h3 >= 0) {  // the leaf goes on the same way
            sides[0] = toward > 0 ? std::pair{-kInfinity, h3} : std::pair{-h3, kInfinity};
        }
    } else if (h1sq >= -1e-9 * (u * k + 1)) {
        const double h2sq = u / k - u * u;
        const double eps = 1e-7 * (std::fabs(v) + std::sqrt(std::max(rule.q.bounded ? h1sq : h2sq, 0.0)) + 1);
        const double h1 = rule.q.bounded ? std::sqrt(std::max(h1sq, 0.0)) + eps : kInfinity;
        const double h2 = h2sq > 0 ? std::max(std::sqrt(h2sq) - eps, 0.0) : 0.0;
        sides = {std::pair{-h1, -h2}, std::pair{h2, h1}};
        if (toward != 0) {  // on the side the leaf moves away from, only the disc itself
            const double h3 = std::min(chord(), h1);
            sides[toward > 0 ? 0 : 1] = h3 < h2 ? kNoSide : toward > 0 ? std::pair{-h3, -h2} : std::pair{h2, h3};
        }
        if (after != 0 && u < (1 / k) * (1 - 1e-7))  // the next part moves away from 0 there
            sides[after > 0 ? 0 : 1] = after > 0 ? std::pair{-eps, -h2} : std::pair{h2, eps};
    }
    Sides here{};  // empty: [0, 0] holds no positive value
    for (std::size_t side = 0; side < 2; ++side) {
        const auto [a, b] = sides[side];
        if (a > b) continue;
        // v + s in [a, b]: the slot's parameter
        double lo = a - v, hi = b - v;  // series L: t = s; shunt C: b = s
        if (kind == PartKind::SeriesC) lo = v - b, hi = v - a;  // s = −20/(W·V)
        if (kind == PartKind::ShuntL) {  // s = −1/t, t > 0
            if (v - a <= 0) continue;
            lo = 1 / (v - a), hi = v - b > 0 ? 1 / (v - b) : kInfinity;
        }
        here[side] = valuesOfParameters(kind, w, lo, hi);
    }
    return here;
}

}  // namespace ostrelic::searching
