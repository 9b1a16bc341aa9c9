/*
 * Scores a ladder at the target points of all measurements, laid out one after another in parallel
 * arrays that share the index t. The constructor computes once what does not depend on the ladder;
 * scoring a point then carries the impedance and the share of power through the parts, from the
 * antenna on. The figures are gathered from those point scores in the same order.
 */
#include "matching/ladder_score.h"

#include "matching/scored_figures.h"

#include <algorithm>
#include <limits>

#include "matching/built_parts.h"

namespace ostrelic {

LadderScore::LadderScore(const std::vector<SearchMeasurement>& measurements, const PartModels& models)
    : models_(models) {
    for (const SearchMeasurement& m : measurements)
        for (const std::size_t t : m.targets) {
            // The four arrays grow together, one entry per target, so that t means the same point
            // in all of them.
            w_.push_back(m.omega[t]);
            z0_.push_back(settled({m.r[t], m.x[t]}));
            loss_.push_back(pointLossAt(models, m.omega[t]));
            accepted_.push_back(acceptedShare(z0_.back()));
        }
}

void LadderScore::pointScores(std::span<const LadderPart> ladder, std::vector<PointScore>& out) const {
    out.resize(w_.size());
    for (std::size_t t = 0; t < w_.size(); ++t) out[t] = pointScore(ladder, t);
}

LadderScore::PointScore LadderScore::pointScore(std::span<const LadderPart> ladder, std::size_t t) const {
    Impedance z = z0_[t];
    // The share is taken part by part from the antenna's, in the search's order of products.
    double eta = accepted_[t];
    for (const LadderPart& part : ladder) {
        if (!part.value) continue;
        // Ideal parts lose nothing, so eta stays the share the antenna accepts.
        if (models_.ideal()) {
            z = applyPart(part.kind, z, w_[t], *part.value);
            continue;
        }
        // step receives this part's own share. With 0.9 accepted and steps of 0.95 and 0.98, eta
        // ends at 0.8379.
        double step = 1;
        z = models_.qLawOnly() ? applyLossyPart(part.kind, z, w_[t], *part.value, loss_[t], step)
                               : applyBuiltPart(part.kind, z, w_[t], *part.value, models_, loss_[t], step);
        eta = eta * step;
    }
    const Reflection g = reflectionOf(z);
    return {magnitudeOf(g.re, g.im), powerFractions(g, eta).delivered};
}

Figures LadderScore::figures(std::span<const LadderPart> ladder) const {
    std::vector<PointScore> scores;
    pointScores(ladder, scores);
    ScoredFigures scored;
    for (const PointScore& s : scores) scored.add(s.magnitude, s.delivered);
    return scored.figures();
}

}  // namespace ostrelic
