// What is drawn over the chart, painted on a plain image: each figure alone lands where it is
// placed in its own colour and nowhere else, the grid only on the chart's white pixels, figures
// far off the area are clipped and figures at no place (data that is no number) are left out;
// the chart image itself is never changed, and with nothing to draw it is handed back as it is.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "charts/overlay.h"
#include "support/gui.h"

namespace ostrelic::testing {
namespace {

constexpr int kArea = Scale::kAreaPixels;
constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();

QRgb rgbOf(Rgb c) { return qRgb(c.r, c.g, c.b); }

// White, with a black block at the top left of the Smith display's unit circle, where grid
// lines run.
QImage aChart() {
    QImage chart(kArea, kArea, QImage::Format_RGB32);
    chart.fill(kWhite);
    for (int y = 100; y < 140; ++y)
        for (int x = 40; x < 80; ++x) chart.setPixel(x, y, kBlack);
    return chart;
}

// The scale the window gives the Smith display.
Scale smithScale() { return {-1.03f, 1.03f, 2.05f, -2.05f}; }

struct FigureCase {
    const char* name;
    std::function<void(ChartOverlay&)> add;
    Rgb colour;                 // the only colour that may differ from the chart
    std::vector<QPoint> on;     // pixels that take it
    std::vector<QPoint> off{};  // pixels that keep the chart's
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

const FigureCase kFigures[] = {
    {"ALonePointIsADot", [](ChartOverlay& o) { o.traces.push_back({{{10.5, 20.25}}, kSearchBandColour}); },
     kSearchBandColour, {{10, 20}}},
    {"ATraceJoinsItsPoints",
     [](ChartOverlay& o) { o.traces.push_back({{{10, 200}, {60, 200}, {60, 250}}, kTargetColour}); },
     kTargetColour, {{10, 200}, {35, 200}, {60, 225}, {60, 250}}},
    {"AWideTraceIsTwoPixelsWide",
     [](ChartOverlay& o) { o.traces.push_back({{{200, 300}, {300, 300}}, kSearchBandColour, 2}); },
     kSearchBandColour, {{250, 299}, {250, 300}}},
    {"AFarOffTraceIsClippedNotWrapped",
     [](ChartOverlay& o) { o.traces.push_back({{{-1e300, 10}, {1e300, 10}}, kMarkColour}); },
     kMarkColour, {{0, 10}, {kArea - 1, 10}}},
    {"ACircleAboutAFractionalCentre",
     [](ChartOverlay& o) { o.circles.push_back({{200.5, 200.5}, 30, kTargetColour}); },
     kTargetColour, {{230, 200}, {200, 170}}},
    {"AMarkIsACrossOfSevenPixels", [](ChartOverlay& o) { o.marks.push_back({250.7, 60.2}); }, kMarkColour,
     {{247, 60}, {253, 60}, {250, 57}, {250, 63}}},
    {"AFrequencyHasItsTickUpFromTheBottom",
     [](ChartOverlay& o) { o.axisLabels.push_back({AxisLabel::Kind::Frequency, 150, kArea, "1000"}); },
     kMarkColour, {{150, kArea - 1}, {150, kArea - 4}}},
    // A place that is no number (the reflection of a load of exactly -50 ohm) is left out: the
    // trace breaks there instead of heading off to a pixel that is undefined, and such a mark or
    // text is not drawn.
    {"APointWithoutAPlaceBreaksTheTrace",
     [](ChartOverlay& o) {
         o.traces.push_back({{{10, 50}, {60, 50}, {kNaN, kNaN}, {100, 80}, {150, 80}, {-kInf, 5}}, kTargetColour});
     },
     kTargetColour, {{35, 50}, {125, 80}, {150, 80}}, {{55, 45}, {80, 65}, {95, 75}, {145, 75}, {75, 75}}},
    {"AMarkWithoutAPlaceIsLeftOut", [](ChartOverlay& o) { o.marks = {{kNaN, 100}, {250.7, 60.2}, {100, kNaN}}; },
     kMarkColour, {{247, 60}, {253, 60}}, {{0, 100}, {100, 0}}},
};

class Figures : public ::testing::TestWithParam<FigureCase> {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

TEST_P(Figures, LandWhereTheyArePlacedInTheirColourAlone) {
    const QImage chart = aChart();
    const QImage before = chart.copy();
    ChartOverlay overlay;
    GetParam().add(overlay);
    const QImage shown = overlaid(chart, overlay).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(chart, before) << "the chart image itself is untouched";
    for (const QPoint& p : GetParam().on) EXPECT_EQ(shown.pixel(p), rgbOf(GetParam().colour)) << p.x() << "," << p.y();
    for (const QPoint& p : GetParam().off) EXPECT_EQ(shown.pixel(p), chart.pixel(p)) << p.x() << "," << p.y();
    int differing = 0;
    for (int y = 0; y < kArea; ++y)
        for (int x = 0; x < kArea; ++x) {
            if (shown.pixel(x, y) == chart.pixel(x, y)) continue;
            ++differing;
            ASSERT_EQ(shown.pixel(x, y), rgbOf(GetParam().colour)) << "at " << x << "," << y;
        }
    EXPECT_GE(differing, static_cast<int>(GetParam().on.size()));
}

INSTANTIATE_TEST_SUITE_P(Overlay, Figures, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return std::string(info.param.name); });

class Overlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

TEST_F(Overlay, NothingToDrawHandsBackTheChartItself) {
    const QImage chart = aChart();
    EXPECT_TRUE(ChartOverlay{}.empty());
    EXPECT_EQ(overlaid(chart, ChartOverlay{}).cacheKey(), chart.cacheKey());
}

TEST_F(Overlay, FiguresWithoutAPlaceDrawNothing) {
    const QImage chart = aChart();
    const std::function<void(ChartOverlay&)> alone[] = {
        [](ChartOverlay& o) { o.traces.push_back({{{kNaN, 10}, {10, kNaN}}, kTargetColour}); },
        [](ChartOverlay& o) { o.marks.push_back({kNaN, kNaN}); },
        [](ChartOverlay& o) { o.axisLabels.push_back({AxisLabel::Kind::Trace, kNaN, 100, "830"}); },
        [](ChartOverlay& o) { o.axisLabels.push_back({AxisLabel::Kind::Frequency, kNaN, kArea, "1000"}); },
    };
    for (std::size_t i = 0; i < std::size(alone); ++i) {
        ChartOverlay overlay;
        alone[i](overlay);
        EXPECT_TRUE(overlaid(chart, overlay).convertToFormat(QImage::Format_RGB32) == chart) << "figure " << i;
    }
}

// The circle g = 1 of the grid runs through the centre of the display and Γ = -1: it is drawn
// on the white there, never over the chart's black.
TEST_F(Overlay, TheAdmittanceGridLiesOnlyOnTheChartsWhite) {
    const QImage chart = aChart();
    ChartOverlay overlay;
    overlay.admittanceGrid = smithScale();
    const QImage shown = overlaid(chart, overlay).convertToFormat(QImage::Format_RGB32);
    const Scale s = smithScale();
    const int cy = static_cast<int>(s.toPixelY(0));
    int onCircle = 0;
    for (int x = static_cast<int>(s.toPixelX(-0.95f)); x < static_cast<int>(s.toPixelX(-0.05f)); ++x)
        onCircle += shown.pixel(x, cy) == rgbOf(kAdmittanceColour);
    EXPECT_GT(onCircle, 0) << "the real axis is crossed by the grid's circles";
    int grid = 0;
    for (int y = 0; y < kArea; ++y)
        for (int x = 0; x < kArea; ++x) {
            if (chart.pixel(x, y) == kBlack) {
                ASSERT_EQ(shown.pixel(x, y), kBlack) << x << "," << y;
            } else if (shown.pixel(x, y) != kWhite) {
                ASSERT_EQ(shown.pixel(x, y), rgbOf(kAdmittanceColour)) << x << "," << y;
                ++grid;
            }
        }
    EXPECT_GT(grid, 500);
    // Nothing outside the unit circle.
    const double r = smithRadiusPixels(s, 1);
    for (int y = 0; y < kArea; ++y)
        for (int x = 0; x < kArea; ++x)
            if (std::hypot(x + 0.5 - s.toPixelX(0), y + 0.5 - s.toPixelY(0)) > r + 1.5) {
                ASSERT_NE(shown.pixel(x, y), rgbOf(kAdmittanceColour)) << x << "," << y;
            }
}

// Each legend entry's swatch is in its colour, the rows one under another, on a white box.
TEST_F(Overlay, TheLegendShowsEachSwatchInItsColour) {
    QImage chart(kArea, kArea, QImage::Format_RGB32);
    chart.fill(kBlack);
    ChartOverlay overlay;
    overlay.legend = {{"Measured", {0, 0, 0}}, {"Matched", {0x00, 0x80, 0x80}}, {"an added one", {0xFF, 0x80, 0x00}}};
    const QImage shown = overlaid(chart, overlay).convertToFormat(QImage::Format_RGB32);
    for (std::size_t i = 0; i < overlay.legend.size(); ++i) {
        const SwatchPlace s = legendSwatch(i);
        EXPECT_EQ(shown.pixel(s.x, s.y), rgbOf(overlay.legend[i].colour)) << i;
        EXPECT_EQ(shown.pixel(s.x, s.y - 3), kWhite) << "between the swatches, the box: " << i;
        if (i > 0) {
            EXPECT_GT(s.y, legendSwatch(i - 1).y);
        }
    }
}

}  // namespace
}  // namespace ostrelic::testing
