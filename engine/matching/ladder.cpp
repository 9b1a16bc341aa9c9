#include "matching/ladder.h"

#include <vector>

#include "matching/lanes.h"

namespace ostrelic {

Impedance evaluateLadder(std::span<const LadderPart> ladder, Impedance z, double w) {
    for (const LadderPart& part : ladder)
        if (part.value) z = applyPart(part.kind, z, w, *part.value);
    return z;
}

// The points go through the lane kernels of the processor, in blocks, slot after slot, so
// that the divisions of neighbouring points overlap; every result is that of the scalar parts.
void applyLadder(std::span<const LadderPart> ladder, std::span<const double> omega, std::span<double> r,
                 std::span<double> x, std::span<double> gamRe, std::span<double> gamIm, std::span<double> swr) {
    thread_local std::vector<lanes::Part> parts;  // kept between calls: no allocation per step
    parts.clear();
    for (const LadderPart& part : ladder)
        if (part.value) parts.push_back({listIndexOf(part.kind), *part.value});
    lanes::active().ladder(parts.data(), parts.size(), omega.data(), r.data(), x.data(), gamRe.data(), gamIm.data(), swr.data(),
                           r.size());
}

}  // namespace ostrelic
