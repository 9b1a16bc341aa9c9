#include "matching/ladder.h"

#include <vector>

#include "matching/lanes.h"

namespace ostrelic {

Impedance evaluateLadder(std::span<const LadderPart> ladder, Impedance z, double w) {
    for (const LadderPart& part : ladder)
        if (part.value) z = applyPart(part.kind, z, w, *part.value);
    return z;
}

// The points go through the lane kernels of the processor, several vectors of points at once
// through every slot, so that the divisions of neighbouring points overlap; every result is
// that of the scalar parts.
void applyLadder(std::span<const LadderPart> ladder, const LadderPoints& points) {
    thread_local std::vector<lanes::Part> parts;  // kept between calls: no allocation per step
    parts.clear();
    for (const LadderPart& part : ladder)
        if (part.value) parts.push_back({listIndexOf(part.kind), *part.value});
    lanes::active().ladder(parts.data(), parts.size(), points.omega.data(), points.r.data(), points.x.data(),
                           {points.matchedR.data(), points.matchedX.data(), points.gamRe.data(), points.gamIm.data(),
                            points.swr.data()},
                           points.r.size());
}

}  // namespace ostrelic
