// The readout's arithmetic: the point nearest a pixel in each display, the figures of a point
// and their texts, the band figures against a scan of the matched arrays, and the ladder of
// the slots that are on.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <limits>

#include "form/ladder_slots.h"
#include "form/readout.h"
#include "matching/reflection.h"
#include "support/data.h"
#include "support/fakes.h"
#include "matching/part_library.h"
#include "support/loaded.h"
#include "form/search_options_state.h"

namespace ostrelic {
namespace {

using testing::FormFixture;

// The macro has to expand to a string literal, since the path is joined to it as an adjacent
// literal.
const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

// The Smith display's scale, as start-up sets it, and a rectangular one over 1..2 GHz.
const Scale kSmith{-1.03f, 1.03f, 2.05f, -2.05f};
// The left edge is 1 GHz and the width 1 GHz. A negative height makes the values fall towards the
// bottom: a top of 11 with a height of -10 runs from 11 down to 1.
Scale rectangular(float top, float height) { return {1.0f, top, 1.0f, height}; }

// The pixel px, py is read against the scale, and expected is a point number counted from 1.
struct NearestCase {
    const char* name;
    int display;
    Scale scale;
    double px, py;
    int expected;
};
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

// Three points at 1, 1.5 and 2 GHz with reflections 0, 0.5 and -0.5 (normalised loads
// 1, 3 and 1/3): far apart in both terms.
class Nearest : public ::testing::TestWithParam<NearestCase> {};

// In a rectangular display the column alone decides: 168.5 of 336 pixels is about 1.5 GHz, hence
// point 2 at any height. In the Smith display both axes count: pixel (80, 20) is about 149 pixels
// from the point at -0.5 and 173 from the one at 0, hence point 3.
TEST_P(Nearest, FindsThePointInTheDisplaysOwnTerms) {
    const NearestCase& c = GetParam();
    WindowState s;
    testing::setMeasured(s, {{1.0, 1}, {1.5, 3}, {2.0, 1.0 / 3}});
    // setMeasured is given normalised loads, and a load z reflects (z - 1) / (z + 1), so 3 gives 2
    // / 4 = 0.5. Copying the result makes the matched trace coincide with the measured one.
    s.GamReMatched[0] = s.GamReMeas[0];
    s.GamImMatched[0] = s.GamImMeas[0];
    s.DisplayMode = static_cast<Display>(c.display);
    EXPECT_EQ(nearestPoint(s, c.scale, c.px, c.py), c.expected);
}

// Pixel columns: 1 GHz at 0, 1.5 GHz at 168, 2 GHz at 336; 1.25 GHz, halfway between the
// first two points, at 84. In the Smith display Γ = 0 lies at (168.82, 168.82), 0.5 at
// 253.2 and -0.5 at 84.4 on the real axis; the frequency there plays no part.
INSTANTIATE_TEST_SUITE_P(
    EachDisplay, Nearest,
    ::testing::Values(NearestCase{"VswrLeftEdge", 1, rectangular(11, -10), 0.5, 0.5, 1},
                      NearestCase{"VswrMiddleAnyHeight", 1, rectangular(11, -10), 168.5, 335.5, 2},
                      NearestCase{"ReturnLossRightEdge", 2, rectangular(25, -50), 335.5, 10, 3},
                      NearestCase{"HalfwayGoesToTheLowerIndex", 1, rectangular(11, -10), 84, 20, 1},
                      NearestCase{"JustPastHalfway", 2, rectangular(25, -50), 84.01, 20, 2},
                      NearestCase{"SmithCentre", 0, kSmith, 168.5, 168.5, 1},
                      NearestCase{"SmithRightOfCentre", 0, kSmith, 250, 170, 2},
                      NearestCase{"SmithLeftAtTheTop", 0, kSmith, 80, 20, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// With no points there is no number to give, so the result is an empty optional and not some
// default point.
TEST(NearestWithoutData, IsNone) { EXPECT_EQ(nearestPoint(WindowState{}, kSmith, 100, 100), std::nullopt); }

// The figures are filled in by hand, so the wording and rounding are tested apart from the
// arithmetic that would produce them.
struct TextCase {
    const char* name;
    PointFigures figures;
    const char* text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class PointTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(PointTexts, ReadAsWritten) { EXPECT_EQ(pointText(GetParam().figures), GetParam().text); }

// The three power shares are delivered, reflected and dissipated, and the losses follow from them.
// In the Lossy case 0.8 delivered is -0.97 dB, the 0.85 not reflected gives a mismatch loss of
// 0.71 dB, and 0.8 / 0.85 gives a dissipative loss of 0.26 dB; the two losses add up to 0.97. In
// the Open case nothing enters the ladder, and the dissipative loss reads 0.00 where the quotient
// would be 0 / 0. Very large resistances and reactances switch to exponent form.
INSTANTIATE_TEST_SUITE_P(
    Figures, PointTexts,
    ::testing::Values(TextCase{"Ordinary",
                               {17, 151, 860, {23.456, 12.344}, {49.996, -0.526}, 0.00534, -45.67, 1.0117, -45.446,
                                {0.9999715, 2.85e-5, 0}, ""},
                               "Point 17 of 151, 860.000 MHz\n"
                               "Measured Z:  23.46 + j12.34 \u03A9\n"
                               "Matched Z:   50.00 - j0.53 \u03A9\n"
                               "Matched \u0393:   0.0053 \u2220 -45.7\u00B0\n"
                               "VSWR:        1.012\n"
                               "Return loss: -45.45 dB\n"
                               "Delivered power:  -0.00 dB (100.0 %)\n"
                               "Mismatch loss:    0.00 dB\n"
                               "Dissipative loss: 0.00 dB"},
                      TextCase{"Lossy",
                               {5, 151, 900, {23.456, 12.344}, {30, 10}, 0.3873, 20, 2.2643, -8.239, {0.8, 0.15, 0.05},
                                "Lossy parts: inductors Q 50@900^0.5, capacitors ideal"},
                               "Lossy parts: inductors Q 50@900^0.5, capacitors ideal\n"
                               "Point 5 of 151, 900.000 MHz\n"
                               "Measured Z:  23.46 + j12.34 \u03A9\n"
                               "Matched Z:   30.00 + j10.00 \u03A9\n"
                               "Matched \u0393:   0.3873 \u2220 20.0\u00B0\n"
                               "VSWR:        2.264\n"
                               "Return loss: -8.24 dB\n"
                               "Delivered power:  -0.97 dB (80.0 %)\n"
                               "Mismatch loss:    0.71 dB\n"
                               "Dissipative loss: 0.26 dB"},
                      TextCase{"Open",
                               {1, 2, 1000, {0, 0, true}, {0, 0, true}, 1, 0, std::numeric_limits<double>::infinity(),
                                0, {0, 1, 0}, ""},
                               "Point 1 of 2, 1000.000 MHz\n"
                               "Measured Z:  open\n"
                               "Matched Z:   open\n"
                               "Matched \u0393:   1.0000 \u2220 0.0\u00B0\n"
                               "VSWR:        inf\n"
                               "Return loss: 0.00 dB\n"
                               "Delivered power:  -inf dB (0.0 %)\n"
                               "Mismatch loss:    inf dB\n"
                               "Dissipative loss: 0.00 dB"},
                      TextCase{"HugeResistance",
                               {3, 3, 2500, {5e12, -0.0}, {0, 1e10}, 0.99, 180, 199, -0.087, {0.0199, 0.9801, 0}, ""},
                               "Point 3 of 3, 2500.000 MHz\n"
                               "Measured Z:  5.000e+12 - j0.00 \u03A9\n"
                               "Matched Z:   0.00 + j1.000e+10 \u03A9\n"
                               "Matched \u0393:   0.9900 \u2220 180.0\u00B0\n"
                               "VSWR:        199.000\n"
                               "Return loss: -0.09 dB\n"
                               "Delivered power:  -17.01 dB (2.0 %)\n"
                               "Mismatch loss:    17.01 dB\n"
                               "Dissipative loss: 0.00 dB"}),
    [](const auto& info) { return std::string(info.param.name); });

// The figures of a point against the measured file's own numbers: the point's reflection
// read from the data line, its impedance worked out from it.
TEST(PointFiguresOfTheExample, AgreeWithTheDataLine) {
    FormFixture f;
    ASSERT_TRUE(testing::startWithFewValues(f.form));
    ASSERT_TRUE(f.form.openDataFile(kExample));
    // Data line 22: 910 MHz, -0.157352 + j0.291626 (no slot on: matched = measured).
    const PointFigures p = pointFigures(f.form, 22);
    // The load follows from the reflection as 50 * (1 + g) / (1 - g), with 50 ohms as the
    // reference.
    const std::complex<double> g(-0.157352, 0.291626), z = 50.0 * (1.0 + g) / (1.0 - g);
    EXPECT_EQ(p.freqMHz, 910);
    EXPECT_NEAR(p.measured.r, z.real(), 1e-9);
    EXPECT_NEAR(p.measured.x, z.imag(), 1e-9);
    // With no slot on there is nothing between antenna and source, so the matched impedance has to
    // repeat the measured one.
    EXPECT_NEAR(p.matched.r, z.real(), 1e-9);
    EXPECT_NEAR(p.matched.x, z.imag(), 1e-9);
    EXPECT_NEAR(p.gamMag, std::abs(g), 1e-12);
    EXPECT_NEAR(p.gamDeg, std::arg(g) * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(p.vswr, (1 + std::abs(g)) / (1 - std::abs(g)), 1e-12);
    EXPECT_NEAR(p.returnLossDb, 20 * std::log10(std::abs(g)), 1e-12);
    EXPECT_NEAR(p.power.delivered, 1 - std::norm(g), 1e-12);
    // Compared exactly, since an empty ladder has no part that could dissipate anything.
    EXPECT_EQ(p.power.dissipated, 0);
    EXPECT_EQ(p.parts, "");
}

// The band figures, worked out by a plain scan of the state's reflections: the exact VSWR
// from the magnitude as std::hypot gives it, and for ideal parts the share 1 − |Γ|² delivered.
struct Scan {
    // The starting values lose to the first point: a VSWR is at least 1, a return loss in dB is
    // above minus infinity, and a delivered share is at most 1.
    double worst = 0, sum = 0, worstFreq = 0, worstRl = -std::numeric_limits<double>::infinity();
    double leastDelivered = 1, deliveredSum = 0;
    int count = 0;
};
// Both ends are included, and points are numbered from 1, as in the state. The reflections come
// from layer 0 of the arrays. The formulas hold for magnitudes below 1; at 1 the VSWR would divide
// by zero.
Scan scan(const WindowState& s, const SlotPointArray& gamRe, const SlotPointArray& gamIm, int first, int last) {
    Scan r;
    for (int k = first; k <= last; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // For a magnitude of 0.5 the VSWR is 1.5 / 0.5 = 3, the return loss -6.02 dB and the
        // delivered share 0.75.
        const double a = std::hypot(gamRe[0][i], gamIm[0][i]), v = (1 + a) / (1 - a);
        // The comparison is strict, so of several points with the same worst VSWR the first one
        // gives the frequency.
        if (v > r.worst) r.worst = v, r.worstFreq = s.Freq[i];
        r.sum += v;
        // Return losses are negative here, so the worst is the greatest, the one nearest to 0 dB.
        r.worstRl = std::max(r.worstRl, 20 * std::log10(a));
        const double delivered = 1 - a * a;
        r.leastDelivered = std::min(r.leastDelivered, delivered);
        r.deliveredSum += delivered;
        ++r.count;
    }
    return r;
}

// The VSWR tolerances grow with the worst value, because rounding in 1 - |Γ| is magnified as |Γ|
// nears 1. The frequency is copied from the state and not computed, so it must match exactly.
void expectScan(const StretchFigures& f, const Scan& r) {
    EXPECT_NEAR(f.worstVswr, r.worst, 1e-12 * r.worst);
    EXPECT_NEAR(f.meanVswr, r.sum / r.count, 1e-12 * r.worst);
    EXPECT_EQ(f.worstFreqGHz, r.worstFreq);
    EXPECT_NEAR(f.worstReturnLossDb, r.worstRl, 1e-12);
    EXPECT_NEAR(f.worstDeliveredDb, 10 * std::log10(r.leastDelivered), 1e-12);
    // The mean is taken over the power shares and turned into dB afterwards. Shares of 1 and 0.5
    // average to 0.75, or -1.25 dB, whereas averaging their dB values would give -1.51.
    EXPECT_NEAR(f.meanDeliveredDb, 10 * std::log10(r.deliveredSum / r.count), 1e-12);
}

// Edges come in pairs, low then high, so band b uses entries 2b and 2b + 1. The names are those
// expected in the result, in order, and so have no entry for a band that is off, save that one
// name stands for the whole sweep when none is on.
struct BandCase {
    const char* name;
    std::array<bool, 2> on;
    std::array<const char*, 4> edges;  // MHz
    std::vector<std::string> names;
};
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class BandScan : public ::testing::TestWithParam<BandCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::startWithFewValues(form));
        ASSERT_TRUE(form.openDataFile(kExample));
        // The edges of both bands are filled in, even those of a band that stays off, so that the
        // case shows such edges having no effect.
        for (std::size_t i = 0; i < 4; ++i) form.Text1[i].setText(GetParam().edges[i]);
        for (std::size_t b = 0; b < 2; ++b)
            if (GetParam().on[b]) form.Check1[b].userClick();
    }

    // Compares bandFigures with an independent search for the points and an independent scan of
    // them. It reads the form's present state, so it can be called again after a control has
    // changed.
    void expectAgreement() {
        const auto bands = bandFigures(form);
        ASSERT_EQ(bands.size(), GetParam().names.size());
        // Here i counts the bands that are on, because the result has no entry for one that is
        // off: with only BAND II on, b is 1 while its figures are at index 0. With none on, the
        // loop checks no edges, and the whole sweep is scanned over the range it reports.
        std::size_t i = 0;
        for (std::size_t b = 0; b < 2; ++b) {
            if (!GetParam().on[b]) continue;
            SCOPED_TRACE(bands[i].name);
            // The points within the edges, both included.
            const double lo = std::stod(GetParam().edges[2 * b]), hi = std::stod(GetParam().edges[2 * b + 1]);
            // Zero means that no point has been found, which works because points start at 1. The
            // first hit sets first, and each hit moves last, so a band with one point ends with
            // both equal: edges 905 and 910 give 22 and 22.
            int first = 0, last = 0;
            for (int k = 1; k <= form.state.NPoints; ++k)
                if (form.state.Freq[k] >= lo / 1000 && form.state.Freq[k] <= hi / 1000) (first ? last : first) = k, last = k;
            EXPECT_EQ(bands[i].first, first);
            EXPECT_EQ(bands[i].last, last);
            ++i;
        }
        for (const BandFigures& band : bands) {
            // The distance from the start of the vector is the band's index, which picks the
            // expected name.
            EXPECT_EQ(band.name, GetParam().names[static_cast<std::size_t>(&band - bands.data())]);
            ASSERT_TRUE(band.measured && band.matched);
            expectScan(*band.measured, scan(form.state, form.state.GamReMeas, form.state.GamImMeas, band.first, band.last));
            expectScan(*band.matched,
                       scan(form.state, form.state.GamReMatched, form.state.GamImMatched, band.first, band.last));
        }
    }

    FormFixture f;
    // This reference binds to a member of f, so f has to be declared before it: members are
    // initialised in order of declaration.
    Form1& form = f.form;
};

// The second comparison is there to catch band figures left over from before the change, which is
// why the trace has to be shown to move first.
TEST_P(BandScan, AgreesBeforeAndAfterAValueStep) {
    expectAgreement();
    // Slot 0 a shunt capacitor, then one step down its list.
    form.Match[0].userClick();
    form.Component[0].userPick(3);
    const double before = bandFigures(form).front().matched->worstVswr;
    form.VScroll1[0].setValue(form.VScroll1[0].Value() + 1);
    EXPECT_NE(bandFigures(form).front().matched->worstVswr, before) << "the step changes the matched trace";
    expectAgreement();
}

// Overlapping bands are worked out separately, so the points from 1850 to 1900 MHz count in full
// towards both.
INSTANTIATE_TEST_SUITE_P(
    Bands, BandScan,
    ::testing::Values(BandCase{"NoneOnIsTheWholeSweep", {false, false}, {"824", "894", "1850", "1990"}, {"Whole sweep"}},
                      BandCase{"BandOne", {true, false}, {"824", "894", "1850", "1990"}, {"BAND I"}},
                      BandCase{"BandTwo", {false, true}, {"824", "894", "1850", "1990"}, {"BAND II"}},
                      BandCase{"BothOverlapping", {true, true}, {"800", "1900", "1850", "1990"}, {"BAND I", "BAND II"}},
                      BandCase{"OnePointBand", {true, false}, {"905", "910", "1850", "1990"}, {"BAND I"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The Search window's targets and further bands: each band's figures over its own points, its
// margin the worst VSWR of a scan of its points over its target (or its target less the least
// delivered power in dB), and the band text says it.
TEST(BandTargets, EveryBandShowsItsTargetAndMargin) {
    for (const bool power : {false, true}) {
        SCOPED_TRACE(power);
        FormFixture f;
        Form1& form = f.form;
        ASSERT_TRUE(testing::startWithFewValues(form));
        ASSERT_TRUE(form.openDataFile(kExample));
        form.Check1[0].userClick();  // 824 to 894 MHz
        // The suffix dB selects delivered power as the target's unit, and a bare number is a VSWR.
        form.searchOptions().bandTargets[0] = power ? "-1dB" : "2.5";
        form.searchOptions().bands = {SearchBand{"1850", "1990", power ? "-0.5dB" : "3"}};
        // BAND II stays off and has no entry, yet the further band is still called Band 3: its
        // number follows the two fixed bands and not its place in the result.
        const auto bands = bandFigures(form);
        ASSERT_EQ(bands.size(), 2u);
        EXPECT_EQ(bands[0].name, "BAND I");
        EXPECT_EQ(bands[1].name, "Band 3");
        const double targets[] = {power ? -1.0 : 2.5, power ? -0.5 : 3.0};
        for (std::size_t b = 0; b < 2; ++b) {
            const BandFigures& band = bands[b];
            ASSERT_TRUE(band.matched && band.margin);
            const auto r = scan(form.state, form.state.GamReMatched, form.state.GamImMatched, band.first, band.last);
            // The target is met at a VSWR margin of 1 or less, or a power margin of 0 dB or less.
            // A worst VSWR of 5 against 2.5 gives 2, and a least delivered power of -3 dB against
            // -1 dB gives 2 dB.
            const double margin = power ? targets[b] - 10 * std::log10(r.leastDelivered) : r.worst / targets[b];
            EXPECT_NEAR(*band.margin, margin, 1e-12) << band.name;
        }
        const std::string text = bandText(form.state, bands);
        EXPECT_NE(text.find("Band 3, 1850.000 to 1990.000 MHz"), std::string::npos) << text;
        EXPECT_NE(text.find(power ? "Target            -1 dB, margin " : "Target            VSWR 2.5, margin "),
                  std::string::npos)
            << text;
    }
}

// Edges in the wrong order and edges that fall between two points end the same way: the band keeps
// its entry but has no figures, and its text says so instead of showing a table.
TEST(BandsWithoutPoints, SayThatNoPointLiesInside) {
    FormFixture f;
    Form1& form = f.form;
    ASSERT_TRUE(testing::startWithFewValues(form));
    ASSERT_TRUE(form.openDataFile(kExample));
    form.Text1[0].setText("1500");  // the lower edge above the upper one
    form.Text1[2].setText("1851");  // both edges between two points
    form.Text1[3].setText("1859");
    form.Check1[0].userClick();
    form.Check1[1].userClick();
    const auto bands = bandFigures(form);
    ASSERT_EQ(bands.size(), 2u);
    for (const auto& band : bands) EXPECT_FALSE(band.matched) << band.name;
    EXPECT_EQ(bandText(form.state, bands),
              "BAND I: no point inside the band\n\nBAND II: no point inside the band");
    // A state without points gets the no-data text and not an empty one.
    EXPECT_EQ(bandText(WindowState{}, bandFigures(FormFixture{}.form)), kNoDataText);
}

TEST(BandText, SetsMeasuredAndMatchedSideBySide) {
    FormFixture f;
    ASSERT_TRUE(testing::startWithFewValues(f.form));
    ASSERT_TRUE(f.form.openDataFile(kExample));
    // The frequency of the worst point is stored in GHz and shown in MHz, so 0.82 reads 820.000.
    // The heading takes its frequencies from the state at points 13 and 20, and counts 20 - 13 + 1
    // = 8 points. No target or margin is set, so the text has no target line.
    BandFigures band{"BAND I", 13, 20, StretchFigures{3.5, 2.25, -5.1, 0.82, -3.216, -1.5},
                     StretchFigures{1.5, 1.25, -14, 0.89, -0.177, -0.05}, std::nullopt, TargetUnit::Vswr, std::nullopt};
    EXPECT_EQ(bandText(f.form.state, {band}),
              "BAND I, 820.000 to 890.000 MHz (8 points)\n"
              "                  Measured    Matched\n"
              "Worst VSWR        3.500       1.500\n"
              "Mean VSWR         2.250       1.250\n"
              "Worst RL (dB)     -5.10       -14.00\n"
              "Worst at (MHz)    820.000     890.000\n"
              "Worst power (dB)  -3.22       -0.18\n"
              "Mean power (dB)   -1.50       -0.05");
}

// Slots are set by the kind's place in the list, where 0 is series L, 1 shunt L, 2 series C and 3
// shunt C.
TEST(LadderOn, IsTheRunOfCheckedSlotsWithoutThoseWithoutAValue) {
    FormFixture f;
    Form1& form = f.form;
    ASSERT_TRUE(testing::startWithFewValues(form));
    testing::setLadderSlot(form, 0, 3, Entry::of(1.5));
    // A slot that is on but holds no number drops out without ending the run, so slot 2 still
    // follows slot 0 in the text. This differs from ladderOfSlots, which keeps such a slot with an
    // empty value.
    testing::setLadderSlot(form, 1, 0, Entry::of(std::string("abc")));
    testing::setLadderSlot(form, 2, 0, Entry::of(10.0));
    testing::setLadderSlot(form, 3, 1, Entry::of(3.3));
    form.Match[3].setValue(0);
    EXPECT_EQ(ladderText(ladderOn(form)), "shunt-c=1.5,series-l=10");
    // With slot 0 off the run ends before it begins, although slots 1 and 2 are still on.
    form.Match[0].setValue(0);
    EXPECT_TRUE(ladderOn(form).empty());
}

TEST(ChartLabels, NameTheFileTheLadderTheDisplayAndTheBands) {
    FormFixture f;
    Form1& form = f.form;
    ASSERT_TRUE(testing::startWithFewValues(form));
    ASSERT_TRUE(form.openDataFile(kExample));
    form.Check1[0].userClick();
    const auto lines = chartLabelLines(form);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "File: " + kExample);
    EXPECT_EQ(lines[1], "Ladder: none");
    EXPECT_EQ(lines[2], "Ideal parts");
    EXPECT_EQ(lines[3], "Display: Smith Chart");
    // 820 MHz lies below the band's edge at 824 MHz.
    EXPECT_EQ(lines[4].rfind("BAND I, 830.000 to 890.000 MHz", 0), 0u) << lines[4];
    // Four lines come before the bands, and the one band that is on adds eight: its heading, the
    // column titles and six rows of figures.
    EXPECT_EQ(lines.size(), 4u + 8u);
    form.partModels().inductor = PartModel{50, 900, 0.5};
    EXPECT_EQ(chartLabelLines(form)[2], "Lossy parts: inductors Q 50@900^0.5, capacitors ideal");
    // A library's parts by their part numbers, slot by slot.
    testing::setLadderSlot(form, 0, 1, Entry::of(4.3));
    testing::setLadderSlot(form, 1, 2, Entry::of(2.2));
    LibraryPart part;
    part.value = 4.3;
    part.file = "L.s2p";
    part.partNumber = "IND-4N3";
    part.omega = {0, 100};
    part.r = {0, 0};
    part.x = {0, 1};
    // Clears the Q law set above, so that the inductor is described by its library alone.
    form.partModels() = {};
    form.partModels().inductorLibrary = std::make_shared<const PartLibrary>(PartFamily::Inductor, "lib", std::vector{part});
    const auto built = chartLabelLines(form);
    EXPECT_EQ(built[2], "Parts as built: inductors measured, 1 part of lib, capacitors ideal");
    // Each slot has a place in this line, separated by a semicolon. Slot 1 holds an ideal
    // capacitor, which has no part number, so nothing follows the semicolon.
    EXPECT_EQ(built[3], "Part numbers: IND-4N3;");
    // The part numbers take a line of their own, which moves the display from index 3 to index 4.
    EXPECT_EQ(built[4], "Display: Smith Chart");
    // The readout names them as the image does.
    EXPECT_EQ(pointFigures(form, 1).parts, built[2] + "\n" + built[3]);
}

// A part used at or above its self-resonance in a band that is on is named beneath the band's
// figures; below it, or with ideal or Q-law parts, nothing is said.
TEST(BandsWithMeasurements, NameAPartPastItsSelfResonance) {
    FormFixture f;
    Form1& form = f.form;
    ASSERT_TRUE(testing::startWithFewValues(form));
    ASSERT_TRUE(form.openDataFile(kExample));
    testing::setLadderSlot(form, 0, 1, Entry::of(51.0));
    testing::setLadderSlot(form, 1, 2, Entry::of(68.0));
    form.Check1[0].userClick();
    form.Check1[1].userClick();
    // The baseline with ideal parts: with neither parasitic set, the same ladder and bands must
    // not mention a resonance at all.
    const std::string ideal = bandsWithMeasurementsText(form);
    EXPECT_EQ(ideal.find("self-resonance"), std::string::npos);
    form.partModels().inductorCpPf = 0.15;  // 51 nH: 1.82 GHz, inside BAND II alone
    form.partModels().capacitorEslNh = 0.01;  // 68 pF: 7.72 GHz, above both
    form.RefreshAll();
    const std::string built = bandsWithMeasurementsText(form);
    const std::string line = "\nShunt L 51 nH is past its self-resonance (1.82 GHz) in BAND II";
    EXPECT_NE(built.find(line), std::string::npos) << built;
    // The newline belongs to the search text, because "in BAND I" is also the beginning of "in
    // BAND II", which does appear.
    EXPECT_EQ(built.find("in BAND I\n"), std::string::npos) << built;
    EXPECT_EQ(built.find("Series C"), std::string::npos) << built;
    form.partModels().capacitorEslNh = 0.45;  // 68 pF: 0.91 GHz, below both bands' upper points
    form.RefreshAll();
    EXPECT_NE(bandsWithMeasurementsText(form).find("Series C 68 pF is past its self-resonance (0.91 GHz) in BAND I"),
              std::string::npos);
}

}  // namespace
}  // namespace ostrelic
