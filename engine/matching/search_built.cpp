#include "matching/search_built.h"

#include <algorithm>
#include <cmath>

namespace ostrelic::searching {

// A last part as built moves the point along no line as its value grows. Any passive part
// only adds to the resistance (series) or conductance (shunt) u of its plane, Re ≥ 0, and the
// disc of the bound lies within u ≤ C + R and |Im| ≤ R of that plane: so nothing passes from
// u > C + R, and a value passes only where the imaginary part it adds, Im, brings v + Im
// within [−R, R]. Where Im rises (or falls) with the value at this point (the table says),
// the values so placed are one range of them. The disc is the slightly larger one of discOf,
// and its edges are widened by a relative 1e-9 more, far beyond the rounding of the ladder's
// arithmetic; what passes is judged by it.
std::pair<double, double> builtPassing(const Problem& p, const Topology& t, std::size_t at,
                                       const Impedance& z, double m2) {
    constexpr std::pair<double, double> kAll{-kInfinity, kInfinity}, kNone{kInfinity, -kInfinity};
    const std::size_t last = t.size - 1;
    const Option& o = p.option(t, last);
    const auto disc = discOf(m2);
    if (!disc || z.open || !(z.r >= 0) || !(z.r < 1e6) || !(std::fabs(z.x) < 1e6)) return kAll;
    double u = z.r, v = z.x;
    if (!isSeries(o.kind)) {
        const double mm = sq(z.r) + sq(z.x);
        if (!(mm > 1e-12)) return kAll;
        u = z.r / mm, v = -z.x / mm;
    }
    const double slack = 1e-9 * (disc->c + disc->radius + std::fabs(v) + 1);
    if (u > disc->c + disc->radius + slack) return kNone;
    const auto& table = p.builtTables[last][static_cast<std::size_t>(t.option[last])];
    const int direction = table.direction[at];
    if (direction == 0) return kAll;
    const double lo = -disc->radius - v - slack, hi = disc->radius - v + slack;
    const std::size_t n = o.values.size();
    const double* row = &table.im[at * n];
    const double *from = row + o.firstPositive, *to = row + n, *a = from, *b = from;
    if (direction > 0) {
        a = std::lower_bound(from, to, lo);
        b = std::upper_bound(a, to, hi);
    } else {
        a = std::lower_bound(from, to, hi, std::greater<>());
        b = std::upper_bound(a, to, lo, std::greater<>());
    }
    if (a == b) return kNone;
    return {o.values[static_cast<std::size_t>(a - row)], o.values[static_cast<std::size_t>(b - row) - 1]};
}

// The values of slot m, the slot before the last, in [from, to) whose point may still reach
// the disc through a value of the last slot at the first few target points (mayReach, with
// the cover of the last slot's additions there), in reaching: a superset of those that can
// pass. The point w is worked out here from the point before the slot and the slot's
// addition, both in the slot's plane; the ladder's arithmetic reaches it by other roundings.
// Each is a few roundings of sums of terms no larger than the sum g of the parts' sizes of
// the two, and of w's own; through the reciprocal into the other plane an error carries
// over times |w|². So they lie apart by some 1e-15 of (1 + |w| + g·|w|²) at most, and
// sigma, 1e-9 of that and of the disc's size, is far beyond it. A point or an addition
// that is not finite, or too near 0 to take the reciprocal of, keeps every value.
std::size_t builtReaching(const Problem& p, const Topology& t, std::size_t m, std::size_t from,
                          std::size_t to, std::span<const std::size_t> points,
                          const std::function<Impedance(std::size_t)>& before,
                          const std::function<double(std::size_t)>& m2,
                          const std::function<bool(std::size_t)>& stopping, std::vector<int>& reaching,
                          std::vector<BlockBounds>& bounds) {
    std::size_t n = 0;
    for (std::size_t i = from; i < to; ++i) reaching[n++] = static_cast<int>(i);
    const std::size_t last = m + 1, values = p.option(t, m).values.size();
    const bool series = isSeries(p.kind(t, m)), same = series == isSeries(p.kind(t, last));
    const auto& mine = p.builtTables[m][static_cast<std::size_t>(t.option[m])];
    const auto& next = p.builtTables[last][static_cast<std::size_t>(t.option[last])];
    for (std::size_t pos = 0; pos < points.size() && n > 0; ++pos) {
        if (stopping(n)) return 0;
        const std::size_t at = points[pos];
        const auto disc = discOf(m2(at));
        if (!disc) continue;
        const Impedance z = before(at);
        if (z.open || !(std::fabs(z.r) + std::fabs(z.x) <= 1e12)) continue;
        double zr = z.r, zx = z.x;
        if (!series) {
            const double mm = sq(z.r) + sq(z.x);
            if (!(mm > 1e-24)) continue;
            zr = z.r / mm, zx = -z.x / mm;
        }
        bounds.clear();
        for (std::size_t b = next.blocksAt[at]; b < next.blocksAt[at + 1]; ++b)
            bounds.push_back(boundsOf(next.blocks[b], *disc));
        const double base = 1 + disc->c + disc->radius;
        const double *re = &mine.re[at * values], *im = &mine.im[at * values];
        std::size_t kept = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const auto i = static_cast<std::size_t>(reaching[k]);
            reaching[kept] = reaching[k];
            double u = zr + re[i], v = zx + im[i],
                   grow = std::fabs(zr) + std::fabs(zx) + std::fabs(re[i]) + std::fabs(im[i]);
            if (!same) {
                const double mm = u * u + v * v, d = 1 / mm;
                u = u * d, v = -v * d;
                grow *= u * u + v * v;
            }
            const double sigma = 1e-9 * (base + std::fabs(u) + std::fabs(v) + grow);
            bool may = !std::isfinite(sigma);
            for (std::size_t b = 0; b < bounds.size() && !may; ++b) may = mayReach(bounds[b], u, v, sigma);
            kept += may ? 1 : 0;
        }
        n = kept;
    }
    return n;
}

}  // namespace ostrelic::searching
