/*
 * Scores a ladder at the given points over the combinations of its slots' nominal, low and high
 * values and keeps the largest ranked figure. The corners are laid out once per ladder, then a
 * depth-first walk carries the impedance from slot to slot. One running worst is shared by all
 * points, so a corner above the bound ends the whole evaluation.
 */
#include "matching/search_corners.h"

#include <algorithm>
#include <array>

namespace ostrelic::searching {

namespace {

struct Corners {
    const Problem& p;
    const Topology& t;
    double bound;
    PerSlot<std::array<double, 3>> corner{};  // the values of a corner, nominal first
    PerSlot<std::size_t> ways{};

    // false once a corner is above the bound (worst then holds its figure)
    bool walk(std::size_t m, const Reached& before, std::size_t at, double& worst) const {
        for (std::size_t c = 0; c < ways[m]; ++c) {
            const Reached next = p.apply(p.kind(t, m), before, at, corner[m][c]);
            if (m + 1 < t.size) {
                if (!walk(m + 1, next, at, worst)) return false;
                continue;
            }
            worst = std::max(worst, p.rankOf(at, p.figureOf(at, next)));
            if (worst > bound) return false;
        }
        return true;
    }
};

}  // namespace

double robustWorstOf(const Problem& p, const Topology& t, const PerSlot<double>& values,
                     std::span<const std::size_t> order, double bound,
                     const std::function<bool(std::size_t)>& stopping) {
    Corners c{p, t, bound};
    for (std::size_t m = 0; m < t.size; ++m) {
        const double v = values[m];
        const auto& tol = p.toleranceOf(p.kind(t, m));
        const double d = tol ? tol->of(v) : 0;
        // The low corner stops at 0: v = 1 with d = 2 gives {1, 0, 3}.
        c.corner[m] = {v, v - d < 0 ? 0 : v - d, v + d};
        c.ways[m] = d == 0 ? 1 : 3;
    }
    // Two slots with a tolerance and one without take 3·3·1 = 9 corners at each point.
    std::size_t count = 1;
    for (std::size_t m = 0; m < t.size; ++m) count *= c.ways[m];
    double worst = -kInfinity;
    for (std::size_t at : order) {
        if (stopping(count)) return kInfinity;
        if (!c.walk(0, p.start(at), at, worst)) return worst;
    }
    return worst;
}

}  // namespace ostrelic::searching
