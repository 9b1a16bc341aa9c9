// Production yield: the count of sampled boards that meet every target, the same for any
// number of threads and equal to a direct count of the same boards.
#include <gtest/gtest.h>

#include "matching/kind.h"
#include "matching/ladder_text.h"
#include "matching/reflection.h"
#include "matching/yield.h"
#include "support/series_rlc.h"

namespace ostrelic::testing {
namespace {

// std::get throws when the parse result holds its other alternative, so a mistyped band text fails
// the test instead of running with an empty band.
BandTarget bandOf(std::string_view text) { return std::get<BandTarget>(parseBandTarget(text)); }

TEST(YieldDraw, IsUniformWithinTheToleranceAndFlooredAtZero) {
    double sum = 0;
    // The mean of n uniform draws scatters by about 0.289 / sqrt(n), here 0.0009, so the 0.005
    // allowed below is more than five times that.
    const int n = 100000;
    for (int s = 0; s < n; ++s) {
        const double u = yieldUniform(7, s, 2);
        ASSERT_TRUE(u >= 0 && u < 1);
        sum += u;
    }
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    // The part index and the seed must each change the draw; otherwise the parts of a board would
    // all deviate together, or a new seed would repeat the same boards.
    EXPECT_NE(yieldUniform(7, 0, 0), yieldUniform(7, 0, 1));
    EXPECT_NE(yieldUniform(7, 0, 0), yieldUniform(8, 0, 0));
    EXPECT_EQ(sampledValue(10, 1, 0), 9);
    EXPECT_EQ(sampledValue(10, 1, 0.5), 10);
    EXPECT_EQ(sampledValue(0.5, 1, 0.1), 0);  // below 0 is taken as 0
}

// A direct count: each board's parts drawn as documented, and every band point checked against
// its target.
std::size_t directCount(const YieldInput& in, const std::vector<double>& freq, const Ladder& ladder) {
    std::size_t met = 0;
    std::vector<LadderScore::PointScore> scores;
    for (std::size_t s = 0; s < in.samples; ++s) {
        // Each board starts from a fresh copy and its values are drawn around the nominal
        // ladder's, so deviations don't build up from board to board.
        Ladder board = ladder;
        for (std::size_t p = 0; p < board.size(); ++p) {
            const auto& t = isCapacitor(board[p].kind) ? in.capacitorTolerance : in.inductorTolerance;
            // The draw is keyed by the part's place in the ladder, counting parts without a
            // tolerance too, so this must stay the same numbering that yieldCount uses.
            if (t) board[p].value = sampledValue(*ladder[p].value, t->of(*ladder[p].value), yieldUniform(in.seed, s, p));
        }
        // scores[k] is read below as the point at freq[k], which needs a measurement whose indices
        // run through the frequencies in order.
        in.score->pointScores(board, scores);
        bool ok = true;
        for (const BandTarget& b : in.bands)
            for (std::size_t k = 0; k < freq.size(); ++k)
                if (freq[k] >= b.lowMHz / 1000 && freq[k] <= b.highMHz / 1000) {
                    const double power = in.efficiency.empty() ? scores[k].delivered : in.efficiency[k] * scores[k].delivered;
                    // VSWR is an upper limit and dB a lower one, both inclusive. With efficiency
                    // 0.8 and 0.9 delivered, the power is 0.72, or about -1.43 dB, which misses a
                    // -1 dB target.
                    ok = ok && (b.unit == TargetUnit::Vswr ? exactVswrOfMagnitude(scores[k].magnitude) <= *b.target
                                                           : 10 * std::log10(power) >= *b.target);
                }
        // A board counts once, however many bands it meets, and one failing point in any band
        // rules it out.
        met += ok;
    }
    return met;
}

TEST(Yield, CountsTheSameBoardsForAnyThreadCount) {
    const SampledAntenna a = sampled({20, 1.0, 6}, 0.7, 1.3, 61);
    std::vector<std::size_t> all(a.freq.size());
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
    const std::vector<SearchMeasurement> measurements = {{a.omega, a.r, a.x, all}};
    const Ladder ladder = {{PartKind::ShuntC, 3.3}, {PartKind::SeriesL, 4.7}};
    const std::vector<double> efficiency(a.freq.size(), 0.8);
    const struct {
        std::vector<BandTarget> bands;
        bool lossy, withEfficiency;
    } cases[] = {
        {{bandOf("950:1050@2"), bandOf("1100:1150@2")}, false, false},
        {{bandOf("950:1050@-1dB")}, true, false},
        {{bandOf("900:1100@-1dB"), bandOf("1000:1000@-1dB")}, true, true},
    };
    for (const auto& c : cases) {
        const PartModels models = c.lossy ? PartModels{PartModel{40, 900, 0.5}, PartModel{150, 1000, -1}} : PartModels{};
        const LadderScore score(measurements, models);
        YieldInput in;
        in.score = &score;
        in.members = bandMembers(a.freq, c.bands);
        if (c.withEfficiency) in.efficiency = efficiency;
        // Each band's target is the nominal board's own worst there, so that some boards meet
        // them and some do not.
        std::vector<BandTarget> bands = c.bands;
        std::vector<PointFigure> nominal;
        std::vector<LadderScore::PointScore> work;
        in.bands = bands;
        pointFigures(in, ladder, work, nominal);
        for (std::size_t b = 0; b < bands.size(); ++b) {
            // The starting values are the best possible or better (VSWR is at least 1, a power
            // fraction at most 1), so the band's points decide the result.
            double worst = bands[b].unit == TargetUnit::Vswr ? 0 : 1;
            for (const std::size_t k : in.members[b])
                worst = bands[b].unit == TargetUnit::Vswr ? std::max(worst, exactVswrOfMagnitude(nominal[k].magnitude))
                                                          : std::min(worst, nominal[k].power);
            bands[b].target = bands[b].unit == TargetUnit::Vswr ? worst : 10 * std::log10(worst);
        }
        in.inductorTolerance = Tolerance{10, true};
        in.capacitorTolerance = Tolerance{0.4, false};
        in.samples = 3000;
        in.seed = 42;
        const std::size_t expected = directCount(in, a.freq, ladder);
        EXPECT_GT(expected, 0u);
        EXPECT_LT(expected, in.samples);  // the case tells boards apart
        // 3000 boards don't divide evenly by 7, so that run also covers unequal shares.
        for (const unsigned threads : {1u, 2u, 3u, 7u}) {
            in.threads = threads;
            EXPECT_EQ(yieldCount(in, ladder), expected) << threads << " threads";
        }
        // The thread count is still 7 here, so the second seed is checked on a threaded run.
        in.seed = 43;
        EXPECT_EQ(yieldCount(in, ladder), directCount(in, a.freq, ladder));
    }
}

// With neither tolerance set no value is varied, so the count can only be all the samples or none.
TEST(Yield, WithoutTolerancesEveryBoardIsTheNominalOne) {
    const SampledAntenna a = sampled({20, 1.0, 6}, 0.7, 1.3, 61);
    std::vector<std::size_t> all(a.freq.size());
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
    const std::vector<SearchMeasurement> measurements = {{a.omega, a.r, a.x, all}};
    const LadderScore score(measurements, {});
    const std::vector<BandTarget> met = {bandOf("990:1010@20")}, missed = {bandOf("700:1300@1.01")};
    YieldInput in;
    in.score = &score;
    in.samples = 500;
    for (const auto& [bands, expected] : {std::pair{met, 500u}, std::pair{missed, 0u}}) {
        in.bands = bands;
        // Members hold point indices per band, so they have to be rebuilt whenever the bands
        // change.
        in.members = bandMembers(a.freq, bands);
        EXPECT_EQ(yieldCount(in, Ladder{{PartKind::ShuntC, 3.3}}), expected);
    }
}

}  // namespace
}  // namespace ostrelic::testing
