// The antenna's Q at a band's centre and the limits it sets, held against a series RLC antenna
// whose Q is known and against the physics each formula stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "matching/ladder.h"
#include "matching/limits.h"
#include "support/series_rlc.h"

namespace ostrelic::testing {
namespace {

double exactVswr(Impedance z) {
    const Reflection g = reflectionOf(z);
    return exactVswrOfMagnitude(magnitudeOf(g.re, g.im));
}

// Q_Z of a series RLC from its element values: the central differences of ωL − 1/(ωC) over
// ω0 ± h are L + 1/(C·(ω0 − h)·(ω0 + h)) exactly, and the resistance has none.
double closedFormQ(const SeriesRlc& a, double w0, double below, double above) {
    const double l = a.inductanceNH() / 50, c = a.capacitancePF() / 1000 * 50;  // normalised
    const double x0 = w0 * l - 1 / (w0 * c);
    return w0 * std::fabs(l + 1 / (c * below * above) + std::fabs(x0) / w0) / (2 * a.r());
}

TEST(AntennaQ, OfASeriesRlcIsItsQAtResonanceAndTheTunedQElsewhere) {
    struct Case {
        SeriesRlc antenna;
        double fromGHz, toGHz;
        int n;
        double middleGHz;  // where the band's middle lies
    };
    const Case cases[] = {
        {{50, 1, 10}, 0.9, 1.1, 2001, 1.0},    // at resonance
        {{20, 2.3, 5}, 1.5, 3.1, 1601, 2.3},   // the model antenna of the docs
        {{20, 2.3, 5}, 1.5, 3.1, 1601, 1.94},  // below resonance: capacitive
        {{5, 0.8, 40}, 0.7, 0.9, 801, 0.85},   // above resonance: inductive
        {{120, 5, 2}, 1, 9, 101, 4},           // coarse steps: the differences' own error shows
    };
    for (const Case& c : cases) {
        const SampledAntenna s = sampled(c.antenna, c.fromGHz, c.toGHz, c.n);
        const auto centre = bandCentre(s.freq, {c.middleGHz - 0.01, c.middleGHz + 0.01});
        ASSERT_TRUE(centre);
        const std::size_t k = *centre;
        const double q = antennaQ(s.points(), k);
        EXPECT_NEAR(q, closedFormQ(c.antenna, s.omega[k], s.omega[k - 1], s.omega[k + 1]), 1e-10 * q) << c.middleGHz;
        // The tuned antenna's own Q: ω0·L/R with a series capacitor added, 1/(ω0·C·R) with an inductor.
        const double w0 = s.omega[k], l = c.antenna.inductanceNH(), cp = c.antenna.capacitancePF() / 1000;
        const double tuned = c.antenna.x(w0) > 0 ? w0 * l / c.antenna.ohms : 1 / (w0 * cp * c.antenna.ohms);
        const double step = (s.omega[k + 1] - s.omega[k - 1]) / 2;
        EXPECT_NEAR(q, tuned, 2 * tuned * (step / w0) * (step / w0) + 1e-12 * tuned) << c.middleGHz;
    }
    // At resonance that is the antenna's Q.
    const SampledAntenna s = sampled({50, 1, 10}, 0.9, 1.1, 2001);
    EXPECT_NEAR(antennaQ(s.points(), 1000), 10, 1e-5);
}

TEST(BandCentre, IsTheNearestPointWithTwoNeighboursTheLowerOnATie) {
    const std::vector<double> freq{1, 2, 3, 4, 5};
    struct Case {
        double low, high;
        std::size_t centre;
    };
    const Case cases[] = {
        {2, 4, 2},      // exactly on a point
        {2, 3, 1},      // 2.5: a tie between 2 and 3 keeps the lower
        {3.4, 4.2, 3},  // 3.8 lies nearer 4
        {1, 1.2, 1},    // nearest is the first point, which has no neighbour below: the next
        {4.9, 5, 3},    // nearest is the last, which has none above: the one before
    };
    for (const Case& c : cases) EXPECT_EQ(bandCentre(freq, {c.low, c.high}), c.centre) << c.low << ":" << c.high;
    EXPECT_EQ(bandCentre(std::vector<double>{1, 2}, {1, 2}), std::nullopt);
}

// A series RLC of R = 50 ohm and quality Q, held at its edges ω1·ω2 = ω0² with ω2 − ω1 = B·ω0,
// reflects |Γ| = Q·B/√(4 + (Q·B)²) there: at the single-tuned width it meets the level.
TEST(BandLimits, SingleTunedWidthIsWhereAMatchedRlcMeetsTheLevel) {
    for (const double q : {2.0, 5.0, 37.0})
        for (const double level : {1.2, 2.0, 3.0, 10.0}) {
            const double b = singleTunedBandwidth(q, level);
            const SeriesRlc rlc{50, 1, q};
            const double w0 = rlc.resonanceOmega();
            const double w2 = w0 * (b / 2 + std::sqrt(1 + b * b / 4));
            EXPECT_NEAR(exactVswr(Impedance{rlc.r(), rlc.x(w2)}), level, 1e-9 * level) << q << " " << level;
            EXPECT_NEAR(exactVswr(Impedance{rlc.r(), rlc.x(w0 * w0 / w2)}), level, 1e-9 * level) << q << " " << level;
        }
}

// The Bode–Fano bound over a fractional bandwidth and the bandwidth at a level are the one
// relation Γ = exp(−π/(Q·B)) read both ways.
TEST(BandLimits, FanoBandwidthAndBoundAreInverse) {
    for (const double q : {0.5, 5.0, 80.0})
        for (const double level : {1.05, 1.5, 3.0, 20.0}) {
            EXPECT_NEAR(fanoVswrBound(q, fanoBandwidth(q, level)), level, 1e-12 * level) << q << " " << level;
            const double gs = (level - 1) / (level + 1);
            EXPECT_NEAR(std::exp(-std::numbers::pi / (q * fanoBandwidth(q, level))), gs, 1e-14);
        }
    // Worked by hand: Q 5 at VSWR 3, Γs = 1/2.
    EXPECT_NEAR(singleTunedBandwidth(5, 3), 2 / (5 * std::sqrt(3.0)), 1e-15);
    EXPECT_NEAR(fanoBandwidth(5, 3), std::numbers::pi / (5 * std::log(2.0)), 1e-15);
}

TEST(BandLimits, OfTheModelAntennaOverItsBand) {
    // 20 ohm, resonant at 2.3 GHz, Q 5, over 1710..2170 MHz in 1 MHz steps.
    const SampledAntenna s = sampled({20, 2.3, 5}, 1.5, 3.1, 1601);
    const BandLimitsResult result = bandLimits(s.points(), {1.71, 2.17}, 3);
    ASSERT_TRUE(result.limits) << result.problem;
    const BandLimits& l = *result.limits;
    EXPECT_NEAR(s.freq[l.centre], 1.94, 1e-12);
    // Below resonance the tuned Q is 1/(ω0·C·R) = Q·ωr/ω0.
    EXPECT_NEAR(l.q, 5 * 2.3 / 1.94, 1e-4);
    const double b = 0.46 / 1.94, gm = std::exp(-std::numbers::pi / (l.q * b));
    EXPECT_NEAR(l.vswrBound, (1 + gm) / (1 - gm), 1e-12);
    EXPECT_NEAR(l.vswrBound, 1.2396, 1e-4);
    EXPECT_DOUBLE_EQ(l.singleTunedFbw, singleTunedBandwidth(l.q, 3));
    EXPECT_DOUBLE_EQ(l.fanoFbw, fanoBandwidth(l.q, 3));
}

TEST(BandLimits, RefusesABandItCannotJudge) {
    SampledAntenna s = sampled({50, 1, 10}, 0.9, 1.1, 21);  // 10 MHz steps
    struct Case {
        BandEdgesGHz band;
        const char* problem;
    };
    const Case cases[] = {
        {{0.89, 1.0}, "reaches beyond the measurement"},
        {{1.0, 1.11}, "reaches beyond the measurement"},
        {{1.0, 1.015}, "holds fewer than three points"},
        {{1.05, 1.0}, "has its low edge above its high edge"},
        {{std::numeric_limits<double>::quiet_NaN(), 1.0}, "holds fewer than three points"},
    };
    for (const Case& c : cases) {
        const BandLimitsResult result = bandLimits(s.points(), c.band, 3);
        EXPECT_FALSE(result.limits);
        EXPECT_EQ(result.problem, c.problem) << c.band.low << ":" << c.band.high;
    }
    EXPECT_TRUE(bandLimits(s.points(), {1.0, 1.02}, 3).limits);
    // No resistance at the centre, and an open there: no Q.
    for (const double r : {0.0, -0.1, kOpenResistance}) {
        s.r[10] = r;
        EXPECT_EQ(bandLimits(s.points(), {0.95, 1.05}, 3).problem, kNoAntennaQ) << r;
    }
}

}  // namespace
}  // namespace ostrelic::testing
