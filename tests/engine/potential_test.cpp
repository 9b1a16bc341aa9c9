// The bandwidth potential: each point's L-networks match it exactly, and the runs they hold
// are those a plain evaluation of every point under every network finds.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "import/measurement.h"
#include "matching/ladder.h"
#include "matching/potential.h"
#include "support/series_rlc.h"

namespace ostrelic::testing {
namespace {

double reflectionMagnitude(const Ladder& ladder, double r, double x, double w) {
    const Reflection g = reflectionOf(evaluateLadder(ladder, {r, x}, w));
    return std::hypot(g.re, g.im);
}

TEST(MatchingNetworks, EachMatchesItsPointAndTheirNumberFollowsTheImpedance) {
    struct Case {
        double r, x;
        std::size_t networks;  // series first when r < 1, shunt first when the conductance is below 1
    };
    const Case cases[] = {
        {0.4, 0.3, 2},   // g = 1.6: series first only
        {0.4, 0.8, 4},   // g = 0.5: both
        {3, -2, 2},      // r > 1: shunt first only
        {0.05, 0, 2},    // g = 20: series first only
        {1, 0.7, 1},     // r = 1: series first would need no shunt part, nor one root of shunt first
        {1, 0, 0},       // matched already: every network has a zero part
        {0, 1, 0},       // no resistance
        {-0.2, 1, 0},
        {kOpenResistance, 0, 0},
    };
    for (const Case& c : cases) {
        const double w = 2 * std::numbers::pi * 1.8;
        const auto networks = matchingNetworks(c.r, c.x, w);
        EXPECT_EQ(networks.size(), c.networks) << c.r << " " << c.x;
        for (const Ladder& n : networks) {
            ASSERT_EQ(n.size(), 2u);
            EXPECT_LE(reflectionMagnitude(n, c.r, c.x, w), 1e-9) << c.r << " " << c.x << " " << ladderText(n);
            for (const LadderPart& p : n) EXPECT_GT(*p.value, 0);
            // One series and one shunt part.
            const auto series = [](PartKind k) { return k == PartKind::SeriesL || k == PartKind::SeriesC; };
            EXPECT_NE(series(n[0].kind), series(n[1].kind));
        }
    }
}

// The potential by a plain evaluation: every point under every network of point k, part by
// part, and its exact VSWR against the level; then the run around k read off.
std::vector<PointPotential> plainPotential(const AntennaPoints& p, double level) {
    const std::size_t n = p.freq.size();
    std::vector<PointPotential> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        out[k].first = out[k].last = k;
        for (const Ladder& ladder : matchingNetworks(p.r[k], p.x[k], p.omega[k])) {
            std::vector<bool> within(n);
            for (std::size_t j = 0; j < n; ++j) {
                const Reflection g = reflectionOf(evaluateLadder(ladder, settled({p.r[j], p.x[j]}), p.omega[j]));
                within[j] = exactVswrOfMagnitude(magnitudeOf(g.re, g.im)) <= level;
            }
            std::size_t first = k, last = k;
            while (first > 0 && within[first - 1]) --first;
            while (last + 1 < n && within[last + 1]) ++last;
            const double width = 1000 * p.freq[last] - 1000 * p.freq[first];
            if (out[k].ladder.empty() || width > out[k].widthMHz) out[k] = {first, last, width, ladder};
        }
    }
    return out;
}

void expectSame(const std::vector<PointPotential>& got, const std::vector<PointPotential>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].first, want[k].first) << k;
        EXPECT_EQ(got[k].last, want[k].last) << k;
        EXPECT_EQ(got[k].widthMHz, want[k].widthMHz) << k;
        EXPECT_EQ(got[k].ladder, want[k].ladder) << k;
    }
}

TEST(BandwidthPotential, EqualsAPlainEvaluationOfEveryPoint) {
    // Levels from barely above a perfect match to one every point meets (runs to both ends), on
    // runs shorter and longer than the blocks the points are taken in.
    for (const double level : {1.0000001, 1.5, 3.0, 1e6}) {
        const SampledAntenna rlc = sampled({20, 2.3, 5}, 1.5, 3.1, 401);
        expectSame(bandwidthPotential(rlc.points(), level), plainPotential(rlc.points(), level));
    }
    // A level equal to a point's own VSWR under a network: that point meets it, exactly.
    {
        const SampledAntenna rlc = sampled({20, 2.3, 5}, 1.5, 3.1, 401);
        const Ladder network = matchingNetworks(rlc.r[200], rlc.x[200], rlc.omega[200]).front();
        const Reflection g = reflectionOf(evaluateLadder(network, {rlc.r[260], rlc.x[260]}, rlc.omega[260]));
        const double level = exactVswrOfMagnitude(magnitudeOf(g.re, g.im));
        const auto fast = bandwidthPotential(rlc.points(), level);
        expectSame(fast, plainPotential(rlc.points(), level));
        for (const double nearby : {std::nextafter(level, 0.0), std::nextafter(level, 10.0)})
            expectSame(bandwidthPotential(rlc.points(), nearby), plainPotential(rlc.points(), nearby));
    }
    for (const char* file : {"dualband_antenna_ri.s1p", "dualband_antenna_seg.cti"}) {
        const auto loaded = loadMeasurementFile(std::string(OSTRELIC_SOURCE_DIR "/assets/examples/") + file);
        ASSERT_TRUE(std::holds_alternative<Measurement>(loaded)) << file;
        SampledAntenna s;
        for (const MeasuredPoint& p : std::get<Measurement>(loaded).points) {
            s.freq.push_back(p.Freq);
            s.omega.push_back(p.Omega);
            s.r.push_back(p.R);
            s.x.push_back(p.X);
        }
        expectSame(bandwidthPotential(s.points(), 3), plainPotential(s.points(), 3));
    }
}

TEST(BandwidthPotential, APointWithoutANetworkHasNone) {
    // A matched point and an open point between two that can be matched.
    SampledAntenna s = sampled({30, 1, 3}, 0.9, 1.1, 5);
    s.r[1] = 1;
    s.x[1] = 0;
    s.r[3] = kOpenResistance;
    s.x[3] = 0;
    const auto potential = bandwidthPotential(s.points(), 3);
    for (const std::size_t k : {1u, 3u}) {
        EXPECT_TRUE(potential[k].ladder.empty()) << k;
        EXPECT_EQ(potential[k].widthMHz, 0) << k;
        EXPECT_EQ(potential[k].first, k);
        EXPECT_EQ(potential[k].last, k);
    }
    // The open point breaks every run through it.
    EXPECT_LE(potential[2].first, 2u);
    EXPECT_EQ(potential[2].last, 2u);
}

}  // namespace
}  // namespace ostrelic::testing
