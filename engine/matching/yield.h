#pragma once
// Production yield: the share of boards whose ladder meets every band's target when each
// part lies anywhere within its tolerance. Sample s draws part p uniformly from
// [value − t, value + t), floored at 0, from a number that depends only on the seed, s and p:
// the same seed gives the same boards, however many threads count them.
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "matching/band_targets.h"
#include "matching/ladder.h"
#include "matching/ladder_score.h"
#include "matching/search.h"

namespace ostrelic {

inline constexpr std::uint64_t kDefaultYieldSeed = 1;
inline constexpr std::size_t kMaxYieldSamples = 1000000;

// A number in [0, 1) for a sample's part: 53 bits of a 64-bit mix of the three.
double yieldUniform(std::uint64_t seed, std::uint64_t sample, std::uint64_t part);

// A part's value on a sampled board: value − t + 2t·u, not below 0.
double sampledValue(double value, double tolerance, double u);

struct YieldInput {
    const LadderScore* score = nullptr;  // the scored points of the measurements
    std::span<const BandTarget> bands;   // each with a target
    std::vector<std::vector<std::size_t>> members;  // the bands' points among the scored ones
    std::span<const double> efficiency;  // radiation efficiency per scored point; empty: none
    std::optional<Tolerance> inductorTolerance, capacitorTolerance;
    std::size_t samples = 0;
    std::uint64_t seed = kDefaultYieldSeed;
    unsigned threads = 0;  // 0: one per core this process may run on
    std::stop_token stop;  // when asked to stop, the count ends early and means nothing
};

// Each scored point's figure for the margin: the magnitude, and the delivered power times the
// radiation efficiency when there is one.
void pointFigures(const YieldInput& in, std::span<const LadderPart> ladder, std::vector<LadderScore::PointScore>& work,
                  std::vector<PointFigure>& out);

// How many of the samples of the ladder meet every target.
std::size_t yieldCount(const YieldInput& in, std::span<const LadderPart> ladder);

}  // namespace ostrelic
