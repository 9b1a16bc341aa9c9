#include "matching/potential.h"

#include <cmath>

namespace ostrelic {
namespace {

// The part of a ladder slot that adds the normalised reactance `reactance` in series at
// angular frequency w, as the ladder's own formulas take its value: x + (w·L)/50 for an
// inductor, x − 20/(w·C) for a capacitor.
LadderPart seriesPart(double reactance, double w) {
    if (reactance > 0) return {PartKind::SeriesL, 50 * reactance / w};
    return {PartKind::SeriesC, -20 / (w * reactance)};
}

// The part that adds the normalised susceptance `susceptance` in parallel: (w·C)·0.05 for a
// capacitor, −50/(w·L) for an inductor.
LadderPart shuntPart(double susceptance, double w) {
    if (susceptance > 0) return {PartKind::ShuntC, 20 * susceptance / w};
    return {PartKind::ShuntL, -50 / (w * susceptance)};
}

bool usable(const Ladder& ladder) {
    for (const LadderPart& part : ladder)
        if (!(std::isfinite(*part.value) && *part.value > 0)) return false;
    return true;
}

}  // namespace

std::vector<Ladder> matchingNetworks(double r, double x, double w) {
    std::vector<Ladder> networks;
    if (!(r > 0 && std::isfinite(r) && std::isfinite(x) && w > 0)) return networks;
    const auto add = [&](Ladder ladder) {
        if (usable(ladder)) networks.push_back(std::move(ladder));
    };
    // Series first: r + j(x + Xs) whose admittance has conductance 1 needs (x + Xs)² = r(1 − r);
    // its susceptance is then −(x + Xs)/r, which the shunt part cancels.
    if (r < 1) {
        const double root = std::sqrt(r * (1 - r));
        for (const double sign : {1.0, -1.0}) {
            const double reactance = -x + sign * root;
            if (reactance != 0) add({seriesPart(reactance, w), shuntPart(sign * root / r, w)});
        }
    }
    // Shunt first, the same in admittances: g + j(b + B) with resistance 1 needs (b + B)² = g(1 − g),
    // and leaves the reactance −(b + B)/g for the series part to cancel.
    const double m2 = r * r + x * x;
    const double g = r / m2, b = -x / m2;
    if (g < 1) {
        const double root = std::sqrt(g * (1 - g));
        for (const double sign : {1.0, -1.0}) {
            const double susceptance = -b + sign * root;
            if (susceptance != 0) add({shuntPart(susceptance, w), seriesPart(sign * root / g, w)});
        }
    }
    return networks;
}

namespace {

// Whether the point at position j stays at or below the level under the ladder.
bool holds(const AntennaPoints& p, const Ladder& ladder, std::size_t j, double level) {
    const Reflection gam = reflectionOf(evaluateLadder(ladder, settled({p.r[j], p.x[j]}), p.omega[j]));
    return exactVswrOfMagnitude(magnitudeOf(gam.re, gam.im)) <= level;
}

}  // namespace

std::vector<PointPotential> bandwidthPotential(const AntennaPoints& p, double level) {
    const std::size_t n = p.freq.size();
    std::vector<PointPotential> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        PointPotential& best = out[k];
        best.first = best.last = k;
        for (Ladder& ladder : matchingNetworks(p.r[k], p.x[k], p.omega[k])) {
            // The run is contiguous around k, so it ends at the first point on either side
            // that fails: no point beyond can join it, and none is evaluated.
            std::size_t first = k, last = k;
            while (first > 0 && holds(p, ladder, first - 1, level)) --first;
            while (last + 1 < n && holds(p, ladder, last + 1, level)) ++last;
            const double width = 1000 * p.freq[last] - 1000 * p.freq[first];
            if (best.ladder.empty() || width > best.widthMHz) best = {first, last, width, std::move(ladder)};
        }
    }
    return out;
}

}  // namespace ostrelic
