#include "matching/ladder.h"

#include <vector>

namespace ostrelic {
namespace {

// The points of one trace while the ladder is applied, and which of them are open.
struct Points {
    std::span<double> r, x;
    std::vector<unsigned char>& open;
    std::span<const double> omega;
    Impedance at(std::size_t k) const { return {r[k], x[k], open[k] != 0}; }
    void set(std::size_t k, Impedance z) {
        r[k] = z.r;
        x[k] = z.x;
        open[k] = z.open ? 1 : 0;
    }
};

// Applies one slot to every point. Each point depends only on itself, so a slot runs over
// all points before the next: the divisions of neighbouring points then overlap in the
// processor instead of waiting on each other, and every result stays the same.
template <Impedance (*Part)(Impedance, double, double)>
void applyToAll(Points& p, double v) {
    for (std::size_t k = 0; k < p.r.size(); ++k) p.set(k, Part(p.at(k), p.omega[k], v));
}

void applySlot(PartKind kind, Points& p, double v) {
    switch (kind) {
        case PartKind::SeriesL: return applyToAll<seriesL>(p, v);
        case PartKind::ShuntL: return applyToAll<shuntL>(p, v);
        case PartKind::SeriesC: return applyToAll<seriesC>(p, v);
        case PartKind::ShuntC: return applyToAll<shuntC>(p, v);
    }
}

}  // namespace

void applyLadder(std::span<const LadderPart> ladder, const LadderPoints& points) {
    const std::size_t n = points.r.size();
    thread_local std::vector<unsigned char> open;  // kept between calls: no allocation per step
    open.resize(n);
    Points p{points.matchedR, points.matchedX, open, points.omega};
    for (std::size_t k = 0; k < n; ++k) p.set(k, settled({points.r[k], points.x[k]}));
    for (const LadderPart& part : ladder)
        if (part.value) applySlot(part.kind, p, *part.value);
    for (std::size_t k = 0; k < n; ++k) {
        const Reflection gam = reflectionOf(p.at(k));
        points.gamRe[k] = gam.re;
        points.gamIm[k] = gam.im;
        if (open[k]) p.set(k, {kOpenResistance, 0, true});
    }
    for (std::size_t k = 0; k < n; ++k) points.swr[k] = vswrOfMagnitude(magnitudeOf(points.gamRe[k], points.gamIm[k]));
}

}  // namespace ostrelic
