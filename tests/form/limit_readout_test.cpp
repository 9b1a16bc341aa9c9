// The readout's limits: per band that is on (or the whole sweep), the engine's limits over
// the band's edges beside the matched worst VSWR, and their text.
#include <gtest/gtest.h>

#include <fstream>

#include "form/antenna_points.h"
#include "form/limit_readout.h"
#include "form/readout.h"
#include "support/fakes.h"
#include "support/loaded.h"
#include "support/series_rlc.h"

namespace ostrelic {
namespace {

// Each test starts with a synthetic sweep of 161 points from 1.5 to 3.1 GHz, written to a file and
// opened through the form, with no band on until bandOn is called.
class LimitReadout : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::startWithFewValues(fixture.form));
        const std::string path = testing::makeTempFolder() + "/model.s1p";
        std::ofstream(path) << testing::touchstoneOf({20, 2.3, 5}, 1.5, 3.1, 161);  // 10 MHz steps
        ASSERT_TRUE(fixture.form.openDataFile(path));
    }
    // Band b owns the edge fields 2b and 2b + 1, so band 1 writes Text1[2] and Text1[3]. The edges
    // are texts in MHz, written before the click.
    void bandOn(int b, const char* low, const char* high) {
        fixture.form.Text1[static_cast<std::size_t>(2 * b)].setText(low);
        fixture.form.Text1[static_cast<std::size_t>(2 * b + 1)].setText(high);
        fixture.form.Check1[static_cast<std::size_t>(b)].userClick();
    }
    testing::FormFixture fixture;
};

TEST_F(LimitReadout, TakesEachBandThatIsOnOrTheWholeSweep) {
    Form1& form = fixture.form;
    const AntennaPoints points = antennaPoints(form.state);
    auto figures = bandLimitFigures(form, 3);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].name, "Whole sweep");
    const auto whole = bandLimits(points, {1.5, 3.1}, 3).limits;
    ASSERT_TRUE(whole && figures[0].limits.limits);
    EXPECT_EQ(figures[0].limits.limits->q, whole->q);
    EXPECT_EQ(figures[0].centreMHz, 2300);

    bandOn(0, "1710", "2170");
    bandOn(1, "2400", "2405");  // a single point
    figures = bandLimitFigures(form, 2);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].name, "BAND I");
    // The engine takes its edges in GHz, while the form's fields hold MHz.
    const auto one = bandLimits(points, {1.71, 2.17}, 2).limits;
    ASSERT_TRUE(one && figures[0].limits.limits);
    EXPECT_EQ(figures[0].limits.limits->vswrBound, one->vswrBound);
    EXPECT_EQ(figures[0].limits.limits->singleTunedFbw, one->singleTunedFbw);
    EXPECT_EQ(figures[0].centreMHz, 1940);
    // Beside the matched worst VSWR the band figures give.
    EXPECT_EQ(figures[0].matchedWorstVswr, bandFigures(form)[0].matched->worstVswr);
    // With points every 10 MHz only 2400 lies between 2400 and 2405. The band still gets its
    // entry, with a problem text in place of limits.
    EXPECT_FALSE(figures[1].limits.limits);
    EXPECT_EQ(figures[1].limits.problem, "holds fewer than three points");

    const std::string text = bandLimitText(figures, 2);
    const BandLimits& l = *figures[0].limits.limits;
    EXPECT_EQ(text, "Limits at VSWR 2.00 (the antenna as one resonance)\n"
                    "BAND I: Q " + fixedDecimals(l.q, 2) + " at 1940.000 MHz\n"
                    "  Single-tuned BW   " + fixedDecimals(100 * l.singleTunedFbw, 2) + " %\n"
                    "  Bode-Fano BW      " + fixedDecimals(100 * l.fanoFbw, 2) + " %\n"
                    "  Bound VSWR        " + fixedDecimals(l.vswrBound, 3) + "  (matched worst " +
                        fixedDecimals(*figures[0].matchedWorstVswr, 3) + ")\n"
                    "BAND II: none, the band holds fewer than three points");
    // The model has a Q of 5 at 2.3 GHz, so at the band's centre this gives 5 * 2300 / 1940 =
    // 5.93.
    EXPECT_EQ(fixedDecimals(l.q, 2), "5.93");  // Q·ωr/ω0 below resonance
}

TEST_F(LimitReadout, GapsTextNamesEachCost) {
    bandOn(0, "1710", "2170");
    bandOn(1, "2400", "2405");  // no bound: too few points
    const auto bands = bandLimitFigures(fixture.form, 3);
    const double bound = bands[0].limits.limits->vswrBound;
    // Each cost is a difference of worst VSWRs: 3.25 - 3.0 = 0.250 for the standard values, 3.0 -
    // 2.5 = 0.500 for the topology, and 3.0 less the bound for physics.
    const PolishGaps gaps{3.25, "series-l=1.5,shunt-c=2", 3.0, 2, 2.5};
    EXPECT_EQ(polishGapsText(gaps, bands),
              "Polished: series-l=1.5,shunt-c=2 (worst VSWR 3.000)\n"
              "Standard values: 0.250 (3.250 against 3.000)\n"
              "Topology: 0.500 (against rank 2 polished, 2.500)\n"
              "Physics: " + fixedDecimals(3.0 - bound, 3) + " (against the bound " + fixedDecimals(bound, 3) +
                  "; BAND I " + fixedDecimals(bound, 3) + ")");
    // Setting compared adds the clause on how many were compared; without it, as above, the line
    // ends after the figure.
    PolishGaps some = gaps;
    some.compared = 20;
    EXPECT_NE(polishGapsText(some, bands).find("Topology: 0.500 (against rank 2 polished, 2.500, the best of the first 20)\n"),
              std::string::npos);
    // The text after the last newline is the physics line. The single band passed here has no
    // limits, so there is no bound to subtract.
    EXPECT_EQ(polishGapsText(gaps, {bands[1]}).substr(polishGapsText(gaps, {bands[1]}).rfind('\n') + 1),
              "Physics: no bound (no band with a Q)");
}

// No file has been opened, so there is neither a band nor a whole sweep to report. An empty list
// in turn yields an empty text, without even the heading.
TEST(LimitReadoutWithoutData, IsEmpty) {
    testing::FormFixture f;
    EXPECT_TRUE(bandLimitFigures(f.form, 3).empty());
    EXPECT_EQ(bandLimitText({}, 3), "");
}

}  // namespace
}  // namespace ostrelic
