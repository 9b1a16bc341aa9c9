#include "matching/lossy.h"

#include <cstring>

#include "matching/built_parts.h"
#include "matching/lanes.h"

namespace ostrelic {

LossyImpedance evaluateLossyLadder(std::span<const LadderPart> ladder, Impedance z, double w, const PointLoss& loss) {
    double eta = acceptedShare(z);
    for (const LadderPart& part : ladder) {
        if (!part.value) continue;
        double step = 1;
        z = applyLossyPart(part.kind, z, w, *part.value, loss, step);
        eta = eta * step;
    }
    return {z, eta};
}

namespace {

// The losses of every point, for one set of models and frequencies. Kept between calls: while
// values are stepped the frequencies and models stay, and the powers behind the losses are
// worked out once. A table built for other frequencies or models is built anew, so it always
// holds exactly what pointLossAt gives.
struct LossTable {
    PartModels models;
    std::vector<double> omega, inductorDelta, inductorK, capacitorDelta, capacitorK;

    bool holds(const PartModels& m, std::span<const double> w) const {
        return m == models && w.size() == omega.size() &&
               (w.empty() || std::memcmp(w.data(), omega.data(), w.size() * sizeof(double)) == 0);
    }
    void build(const PartModels& m, std::span<const double> w) {
        models = m;
        omega.assign(w.begin(), w.end());
        for (auto* column : {&inductorDelta, &inductorK, &capacitorDelta, &capacitorK}) column->resize(w.size());
        for (std::size_t k = 0; k < w.size(); ++k) {
            const PointLoss loss = pointLossAt(m, w[k]);
            inductorDelta[k] = loss.inductor.delta;
            inductorK[k] = loss.inductor.k;
            capacitorDelta[k] = loss.capacitor.delta;
            capacitorK[k] = loss.capacitor.k;
        }
    }
};

// Parts with a Cp, an ESL or a library, which the lane kernels do not know: point by point,
// with the scalar parts and the lanes' own rules for the results.
void applyBuiltLadder(std::span<const LadderPart> ladder, const PartModels& models, const LadderPoints& points,
                      const PowerPoints& power) {
    for (std::size_t k = 0; k < points.r.size(); ++k) {
        const double w = points.omega[k];
        const PointLoss loss = pointLossAt(models, w);
        Impedance z = settled({points.r[k], points.x[k]});
        double eta = acceptedShare(z);
        for (const LadderPart& part : ladder) {
            if (!part.value) continue;
            double step = 1;
            z = applyBuiltPart(part.kind, z, w, *part.value, models, loss, step);
            eta = eta * step;
        }
        const Reflection g = reflectionOf(z);
        points.matchedR[k] = heldResistance(z);
        points.matchedX[k] = heldReactance(z);
        points.gamRe[k] = g.re;
        points.gamIm[k] = g.im;
        points.swr[k] = vswrOfMagnitude(magnitudeOf(g.re, g.im));
        const PowerFractions shares = powerFractions(g, eta);
        power.delivered[k] = shares.delivered;
        power.reflected[k] = shares.reflected;
        power.dissipated[k] = shares.dissipated;
    }
}

}  // namespace

void applyLossyLadder(std::span<const LadderPart> ladder, const PartModels& models, const LadderPoints& points,
                      const PowerPoints& power) {
    const std::size_t n = points.r.size();
    if (models.ideal()) {
        // The antenna's share first: the matched impedance may be written over the measured one.
        for (std::size_t k = 0; k < n; ++k) power.delivered[k] = acceptedShare(settled({points.r[k], points.x[k]}));
        applyLadder(ladder, points);
        for (std::size_t k = 0; k < n; ++k) {
            const PowerFractions shares = powerFractions({points.gamRe[k], points.gamIm[k]}, power.delivered[k]);
            power.delivered[k] = shares.delivered;
            power.reflected[k] = shares.reflected;
            power.dissipated[k] = 0;
        }
        return;
    }
    if (!models.qLawOnly()) {
        applyBuiltLadder(ladder, models, points, power);
        return;
    }
    thread_local LossTable table;
    if (!table.holds(models, points.omega)) table.build(models, points.omega);
    thread_local std::vector<lanes::Part> parts;  // kept between calls: no allocation per step
    parts.clear();
    for (const LadderPart& part : ladder)
        if (part.value) parts.push_back({listIndexOf(part.kind), *part.value});
    lanes::active().lossyLadder(
        parts.data(), parts.size(), points.omega.data(), points.r.data(), points.x.data(),
        {table.inductorDelta.data(), table.inductorK.data(), table.capacitorDelta.data(), table.capacitorK.data()},
        {points.matchedR.data(), points.matchedX.data(), points.gamRe.data(), points.gamIm.data(), points.swr.data()},
        {power.delivered.data(), power.reflected.data(), power.dissipated.data()}, n);
}

}  // namespace ostrelic
