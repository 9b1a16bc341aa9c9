/*
 * Runs the window's own display and refresh handlers against a surface that records every drawing
 * call, then checks the recorded list instead of pixels. A test loads sweep points, may turn bands
 * on, and then picks a display or refreshes; both empty the recording first, so the list holds
 * what that one step drew. Order in the list is paint order, which is how the tests tell what lies
 * on top. Data arrays in the window state count points from 1, and coordinates are compared as
 * exact floats, since they should be the stored doubles merely narrowed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/display.h"
#include "support/data.h"
#include "support/fakes.h"

namespace ostrelic::testing {
namespace {

using Op = DrawCall::Op;
// Palette indexes as ForeColor takes them, not RGB values: 3 shows as (0, 0x80, 0x80), 9 as pure
// blue, 12 as pure red.
constexpr int kBlack = 0, kCyan = 3, kLightBlue = 9, kLightGreen = 10, kLightRed = 12;

// The window's plot procedures under test, driven by the window's own handler and state names.
class Chart : public ::testing::Test {
protected:
    // Must stay the first member: the three references below bind into it, and members are
    // initialised in the order they are declared.
    FormFixture fx;
    Form1& form = fx.form;
    WindowState& s = fx.form.state;
    std::vector<DrawCall>& calls = fx.surface.calls;

    void SetUp() override { setStartupDisplay(form); }

    void load(const std::vector<SweepPoint>& points) {
        setMeasured(s, points);
        form.Frame4.setEnabled(true);
    }
    // Picks a display as the user would, and returns what its refresh drew.
    void pick(int display) {
        calls.clear();
        form.Option1_Click(display);
    }
    void refresh() {
        calls.clear();
        form.RefreshAll();
    }
    // Turns band b on over the point indexes lo..hi, without the band handlers.
    void band(int b, int lo, int hi) {
        // The handler is dropped before the box is set, so setting it cannot run the band code and
        // overwrite the edges given here. It stays dropped for the rest of the test, so later
        // changes to the box need an explicit refresh.
        form.Check1[b].Click = nullptr;
        form.Check1[b].setValue(1);
        // Each band owns two neighbouring slots, lower edge first: band 1 uses slots 2 and 3.
        s.BandIdx[2 * b] = static_cast<std::int16_t>(lo);
        s.BandIdx[2 * b + 1] = static_cast<std::int16_t>(hi);
    }
    // Keeps the matches in paint order, so callers may index the result as a sequence.
    std::vector<DrawCall> where(auto pred) const {
        std::vector<DrawCall> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), pred);
        return out;
    }
    std::vector<DrawCall> dottedLines() const {
        return where([](const DrawCall& c) { return c.op == Op::Line && c.style == DrawStyle::Dotted; });
    }
    std::vector<DrawCall> inColour(int colour) const {
        // A Cls record has a colour field like any other, so it is left out to keep it from
        // counting as something drawn.
        return where([colour](const DrawCall& c) { return c.op != Op::Cls && c.colour == colour; });
    }
};

// Three points along a curve of changing impedance, so that every trace has two segments.
std::vector<SweepPoint> threePoints() { return {{1.0, 0.5, 0.2}, {1.5, 1.2, -0.4}, {2.0, 2.0, 0.7}}; }

TEST_F(Chart, SmithDisplayDrawsCircleMeasuredMatchedAndBandsInThatOrder) {
    load(threePoints());
    band(0, 2, 3);
    refresh();
    // One Cls, one circle, two measured segments, three matched calls (a dot and two lines) and
    // two for the band (a dot and one line): nine in all.
    ASSERT_EQ(calls.size(), 1u + 1 + 2 + 3 + 2);
    EXPECT_EQ(calls[0].op, Op::Cls);
    EXPECT_EQ(calls[0].picture, Background::SmithChart);
    const DrawCall& circle = calls[1];
    EXPECT_EQ(circle.op, Op::Circle);
    EXPECT_EQ(circle.colour, kLightRed);
    // A circle's record holds its centre in x1, y1 and its radius in x2. VSWR 2 has a reflection
    // magnitude of (2 - 1) / (2 + 1), hence 0.333.
    EXPECT_EQ((std::vector<float>{circle.x1, circle.y1, circle.x2}), (std::vector<float>{0, 0, 0.333f}));
    for (int k = 1; k <= 2; ++k) {  // measured, both ends given
        // Segment k joins points k and k + 1 and sits at calls[1 + k], behind the Cls and the
        // circle: k = 1 is calls[2], from point 1 to point 2.
        const DrawCall& c = calls[1 + k];
        EXPECT_EQ(c.op, Op::Line);
        EXPECT_EQ(c.colour, kBlack);
        EXPECT_EQ(c.x1, static_cast<float>(s.GamReMeas[0][k]));
        EXPECT_EQ(c.y2, static_cast<float>(s.GamImMeas[0][k + 1]));
    }
    EXPECT_EQ(calls[4].op, Op::Point);  // matched: a dot, then lines from the pen
    EXPECT_EQ(calls[4].colour, kCyan);
    EXPECT_EQ(calls[4].x1, static_cast<float>(s.GamReMatched[0][1]));
    for (int i : {5, 6}) {
        EXPECT_EQ(calls[i].op, Op::Line);
        EXPECT_EQ(calls[i].colour, kCyan);
        EXPECT_EQ(calls[i].width, 1);
        // A line drawn from the pen must start where the call before it ended, which is x1 for a
        // dot and x2 for a line.
        EXPECT_EQ(calls[i].x1, calls[i - 1].op == Op::Point ? calls[i - 1].x1 : calls[i - 1].x2);
    }
    EXPECT_EQ(calls[7].op, Op::Point);  // band 0 over points 2..3, two pixels wide
    EXPECT_EQ(calls[7].colour, kLightBlue);
    EXPECT_EQ(calls[7].width, 2);
    EXPECT_EQ(calls[7].x1, static_cast<float>(s.GamReMatched[0][2]));
    EXPECT_EQ(calls[8].op, Op::Line);
    EXPECT_EQ(calls[8].width, 2);
    EXPECT_EQ(calls[8].x2, static_cast<float>(s.GamReMatched[0][3]));
    // The band's wide pen must not leak into whatever is drawn next.
    EXPECT_EQ(fx.surface.DrawWidth, 1);
    EXPECT_EQ(fx.surface.Style, DrawStyle::Solid);
}

TEST_F(Chart, BeforeAnyLoadTheSmithDisplayShowsOnlyTheCircle) {
    refresh();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, Op::Cls);
    EXPECT_EQ(calls[1].op, Op::Circle);
}

TEST_F(Chart, TwoRefreshesDrawTheSamePicture) {
    load(threePoints());
    band(1, 1, 3);
    pick(2);
    // A copy, not a reference: the refresh below empties the list that calls refers to.
    const auto first = calls;
    refresh();
    ASSERT_EQ(calls.size(), first.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].op, first[i].op);
        EXPECT_EQ((std::vector<float>{calls[i].x1, calls[i].y1, calls[i].x2, calls[i].y2}),
                  (std::vector<float>{first[i].x1, first[i].y1, first[i].x2, first[i].y2}));
    }
}

struct GridCase {
    const char* name;
    double fMin, fMax;
    std::vector<float> verticals;  // GHz
};

class FrequencyGrid : public Chart, public ::testing::WithParamInterface<GridCase> {};

TEST_P(FrequencyGrid, OneDottedLineAtEachTenthOfAGigahertz) {
    load(sweep(11, GetParam().fMin, GetParam().fMax));
    pick(1);
    std::vector<float> xs;
    // A vertical has equal x at both ends and spans the VSWR scale from 1 to 11; the horizontal
    // level lines fail the first condition.
    for (const DrawCall& c : dottedLines())
        if (c.x1 == c.x2 && c.y1 == 1 && c.y2 == 11) xs.push_back(c.x1);
    EXPECT_EQ(xs, GetParam().verticals);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, FrequencyGrid,
    ::testing::Values(GridCase{"OnePointTwoToTwoPointFive", 1.2, 2.5,
                               {1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.1f, 2.2f, 2.3f, 2.4f, 2.5f}},
                      GridCase{"CellularBand", 0.824, 0.96, {0.9f}},
                      GridCase{"NoTenthInside", 0.91, 0.99, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file with absurd frequencies must not keep the chart drawing grid lines for ever.
TEST_F(Chart, GridOverAnAbsurdRangeStaysBounded) {
    // The first range holds about ten million tenths. Around 1e17 neighbouring doubles are 16
    // apart, so adding 0.1 changes nothing and a loop stepping that way would never end. The last
    // range has more tenths than any integer counter can hold.
    for (const auto& [lo, hi] : {std::pair{0.001, 1e6}, std::pair{1e17, 1e17 + 1e5}, std::pair{-1e300, 1e300}}) {
        load({{lo, 1, 0}, {hi, 1, 0}});
        pick(1);
        // The eleven level lines, plus about one vertical per pixel column, with two to spare.
        EXPECT_LE(dottedLines().size(), 11u + PlotSurface::kAreaPixels + 2) << lo << ".." << hi;
    }
}

TEST_F(Chart, VswrDisplayGridTraceAndNoZeroDecibelLine) {
    load(threePoints());
    pick(1);
    const auto dotted = dottedLines();
    std::vector<float> levels;
    for (const DrawCall& c : dotted)
        if (c.y1 == c.y2) {
            EXPECT_EQ(c.x1, 1.0f);
            EXPECT_EQ(c.x2, 2.0f);
            levels.push_back(c.y1);
        }
    EXPECT_EQ(levels, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(dotted.size(), 11u + 11);  // 1.0 .. 2.0 GHz: eleven verticals too
    for (const DrawCall& c : dotted) EXPECT_EQ(c.colour, kBlack);
    // The grid is black too, so only the solid style separates the measured trace from it.
    const auto solidBlack = where([](const DrawCall& c) {
        return c.op == Op::Line && c.colour == kBlack && c.style == DrawStyle::Solid;
    });
    ASSERT_EQ(solidBlack.size(), 2u);  // the measured trace only
    EXPECT_EQ(solidBlack[0].x1, 1.0f);
    EXPECT_EQ(solidBlack[0].y1, static_cast<float>(s.SwrMeas[0][1]));
    EXPECT_EQ(solidBlack[1].y2, static_cast<float>(s.SwrMeas[0][3]));
    EXPECT_TRUE(where([](const DrawCall& c) { return c.op == Op::Circle; }).empty());
    // grid first, then the trace
    const auto firstSolid = std::find_if(calls.begin(), calls.end(), [](const DrawCall& c) {
        return c.op == Op::Line && c.style == DrawStyle::Solid;
    });
    // Cannot pass on an empty range, because two solid lines were already required above.
    EXPECT_TRUE(std::none_of(firstSolid, calls.end(), [](const DrawCall& c) { return c.style == DrawStyle::Dotted; }));
}

TEST_F(Chart, ReturnLossDisplayAddsTheZeroDecibelLineOverTheTrace) {
    load(threePoints());
    pick(2);
    std::vector<float> levels;
    for (const DrawCall& c : dottedLines())
        if (c.y1 == c.y2) levels.push_back(c.y1);
    EXPECT_EQ(levels, (std::vector<float>{-25, -20, -15, -10, -5, 0, 5, 10, 15, 20, 25}));
    const auto solidBlack = where([](const DrawCall& c) {
        return c.op == Op::Line && c.colour == kBlack && c.style == DrawStyle::Solid;
    });
    ASSERT_EQ(solidBlack.size(), 3u);
    // The expected value divides natural logarithms instead of calling log10, as the comparison is
    // exact and another form could round differently.
    EXPECT_EQ(solidBlack[0].y1, static_cast<float>(20 * std::log((s.SwrMeas[0][1] - 1) / (s.SwrMeas[0][1] + 1)) /
                                                   std::log(10.0)));
    // Last of the solid black lines, so it is painted over the measured trace; it runs from the
    // lowest to the highest frequency.
    const DrawCall& zeroDb = solidBlack[2];
    EXPECT_EQ((std::vector<float>{zeroDb.x1, zeroDb.y1, zeroDb.x2, zeroDb.y2}), (std::vector<float>{1, 0, 2, 0}));
}

TEST(PlottedValue, VswrOrReturnLoss) {
    EXPECT_EQ(plottedValue(2, PlotKind::Vswr), 2);
    // VSWR 2 is a reflection of 1/3, and 20·log10(1/3) = -9.5424 dB.
    EXPECT_NEAR(plottedValue(2, PlotKind::ReturnLoss), -9.5424, 1e-4);
    EXPECT_NEAR(plottedValue(1.001, PlotKind::ReturnLoss), -66.0249, 1e-4);
}

TEST_F(Chart, PlottedMeasuredValuesFollowPlotKindInEveryDisplay) {
    load({{1.0, 2, 0}, {2.0, 2, 0}});
    // Written directly so that the expected decibel figure does not depend on how the load's VSWR
    // is worked out.
    s.SwrMeas[0][1] = s.SwrMeas[0][2] = 2;
    pick(2);
    // Going to the Smith display keeps the plot kind chosen before it, so the plotted values are
    // still return loss and not VSWR.
    pick(0);
    EXPECT_NEAR(s.PlotMeas[0][1], -9.5424, 1e-4);
    EXPECT_TRUE(where([](const DrawCall& c) {  // no 0 dB line in the Smith display
        return c.op == Op::Line && c.x1 == 1 && c.x2 == 2 && c.y1 == 0 && c.y2 == 0;
    }).empty());
}

TEST_F(Chart, SinglePointShowsADotAndNoSegment) {
    load({{1.5, 2, 0.5}});
    for (int display : {0, 1, 2}) {
        pick(display);
        const auto lines = where([](const DrawCall& c) { return c.op == Op::Line && c.style == DrawStyle::Solid; });
        EXPECT_EQ(lines.size(), display == 2 ? 1u : 0u);  // only the 0 dB line
        // The matched trace opens with a dot and so still shows a lone point; the measured trace
        // is made of segments only and draws nothing.
        const auto dots = inColour(kCyan);
        ASSERT_EQ(dots.size(), 1u);
        EXPECT_EQ(dots[0].op, Op::Point);
        const double px = fx.surface.toPixelX(dots[0].x1);
        // With one point the lowest and highest frequency are equal, and a scale of zero width
        // would make the pixel position infinite or no number.
        EXPECT_TRUE(std::isfinite(px));
        EXPECT_GT(px, 0);
        EXPECT_LT(px, PlotSurface::kAreaPixels);
        if (display == 0) {
            EXPECT_EQ(calls[1].op, Op::Circle);
        } else {
            EXPECT_NEAR(px, PlotSurface::kAreaPixels / 2.0, 0.01);  // the span is centred on the point
        }
    }
}

struct BandCase {
    const char* name;
    int lo, hi;          // edge indexes into five points
    int dots, segments;  // what band 0 draws
};

class Bands : public Chart, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Bands, DrawTheirStretchTwoPixelsWide) {
    load(sweep(5, 1, 2, 1.5, 0.3));
    band(0, GetParam().lo, GetParam().hi);
    pick(1);
    const auto drawn = where([](const DrawCall& c) { return c.width == 2; });
    const auto dots = std::count_if(drawn.begin(), drawn.end(), [](const DrawCall& c) { return c.op == Op::Point; });
    EXPECT_EQ(dots, GetParam().dots);
    // Whatever is two pixels wide and not a dot is a segment, so the dots and segments together
    // account for every wide call.
    EXPECT_EQ(static_cast<int>(drawn.size()) - dots, GetParam().segments);
    for (const DrawCall& c : drawn) EXPECT_EQ(c.colour, kLightBlue);
    // Cases that draw nothing skip the end checks, which would otherwise look up edges such as 0
    // or 6 that name no loaded point.
    if (!drawn.empty()) {
        EXPECT_EQ(drawn.front().x1, static_cast<float>(s.Freq[GetParam().lo]));
        // With equal edges the only call is the dot, whose position is in x1; otherwise the last
        // segment's end is in x2.
        EXPECT_EQ(drawn.back().op == Op::Point ? drawn.back().x1 : drawn.back().x2,
                  static_cast<float>(s.Freq[GetParam().hi]));
    }
    EXPECT_EQ(fx.surface.DrawWidth, 1);
}

// A valid band draws one dot and hi - lo segments: 2 to 4 gives one and two. An edge of 0 or past
// the fifth point drops the whole band; it is not trimmed to the data.
INSTANTIATE_TEST_SUITE_P(
    Edges, Bands,
    ::testing::Values(BandCase{"Inside", 2, 4, 1, 2}, BandCase{"EqualEdgesOneDot", 3, 3, 1, 0},
                      BandCase{"ReversedNothing", 4, 2, 0, 0}, BandCase{"UpToFMax", 2, 5, 1, 3},
                      BandCase{"LowerEdgeZeroNothing", 0, 3, 0, 0}, BandCase{"UpperEdgeZeroNothing", 2, 0, 0, 0},
                      BandCase{"BeyondTheDataNothing", 2, 6, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chart, BandOneIsDrawnOverBandZeroAndAClearBoxDrawsNothing) {
    load(sweep(5, 1, 2, 1.5, 0.3));
    band(0, 1, 3);
    band(1, 2, 4);
    refresh();
    const auto thick = where([](const DrawCall& c) { return c.width == 2; });
    // Each band covers three points, giving a dot and two segments: indexes 0 to 2 are band 0 and
    // 3 to 5 are band 1. They share the stretch from point 2 to 3, where the later one shows.
    ASSERT_EQ(thick.size(), 3u + 3);
    EXPECT_EQ(thick[0].colour, kLightBlue);
    EXPECT_EQ(thick[3].colour, kLightGreen);
    EXPECT_EQ(thick[5].colour, kLightGreen);
    form.Check1[0].setValue(0);
    refresh();
    EXPECT_EQ(where([](const DrawCall& c) { return c.width == 2; }).size(), 3u);
    EXPECT_TRUE(inColour(kLightBlue).empty());
}

TEST_F(Chart, SwitchingDisplaysLeavesNothingOfThePreviousChart) {
    load(threePoints());
    pick(1);
    pick(0);
    // The recording was emptied by the second pick, so this shows that the Smith display draws no
    // grid of its own; the leading Cls is what removes the old one from the surface.
    EXPECT_TRUE(dottedLines().empty());
    EXPECT_EQ(calls[0].op, Op::Cls);
}

}  // namespace
}  // namespace ostrelic::testing
