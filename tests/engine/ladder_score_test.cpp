// A ladder's figures outside the search are the search's own, to the last digit: for ideal and
// lossy parts, both objectives, over the points of two measurements.
#include <gtest/gtest.h>

#include "matching/ladder_score.h"
#include "matching/ladder_text.h"
#include "matching/search.h"
#include "support/series_rlc.h"

namespace ostrelic::testing {
namespace {

// The search runs over two sampled antennas, and each ladder it returns is scored again by
// LadderScore, which must give identical figures. This helper bundles the samples with the indices
// of the points that count as targets.
SearchMeasurement measurementOf(const SampledAntenna& s, std::vector<std::size_t> targets) {
    return {s.omega, s.r, s.x, std::move(targets)};
}

std::vector<Candidate> candidates(std::vector<double> values) {
    std::vector<Candidate> out;
    for (std::size_t i = 0; i < values.size(); ++i) out.push_back({static_cast<int>(i), values[i]});
    return out;
}

TEST(LadderScore, GivesTheSearchsFigures) {
    SearchInput in;
    in.measurements = {measurementOf(sampled({20, 2.3, 5}, 1.5, 3.1, 161), {30, 31, 32, 40, 60, 61}),
                       measurementOf(sampled({70, 1.9, 8}, 1.7, 2.2, 51), {0, 10, 20, 50})};
    SearchSlot any;
    // Each free slot may hold a part of any kind in kPartKinds, with four values per kind.
    for (const PartKind kind : kPartKinds)
        any.kinds.push_back({kind, candidates(isCapacitor(kind) ? std::vector<double>{0.5, 1, 2.2, 4.7}
                                                               : std::vector<double>{1, 3.3, 10, 27})});
    in.ladder = {any, any, SearchSlot::fixedPart(PartKind::SeriesL, 3.9)};
    in.fewer = true;
    in.best = 30;
    for (const PartModels& models : {PartModels{}, PartModels{PartModel{40, 900, 0.5}, PartModel{150, 1000, -1}}})
        for (const Objective objective : {Objective::Vswr, Objective::Power}) {
            in.models = models;
            in.objective = objective;
            const auto best = runSearch(in, {});
            // Asking for all 30 results keeps the loop below from passing on an empty list.
            ASSERT_TRUE(best && best->size() == 30u);
            // The score is not told the objective, so its figures must match the search under
            // both.
            const LadderScore score(in.measurements, models);
            // Only targets count: six from the first measurement and four from the second.
            EXPECT_EQ(score.points(), 10u);
            for (const Combination& c : *best) {
                Ladder ladder;
                // Only kind and value are carried over; the candidate's index is dropped.
                for (const ChosenPart& p : c.ladder) ladder.push_back({p.kind, p.candidate.value});
                EXPECT_EQ(score.figures(ladder), c.figures) << ladderText(ladder);
            }
        }
}

}  // namespace
}  // namespace ostrelic::testing
