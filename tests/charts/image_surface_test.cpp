#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "charts/image_surface.h"
#include "charts/smith_picture.h"
#include "support/data.h"
#include "support/fakes.h"
#include "support/gui.h"

namespace ostrelic::testing {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

class Image : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
    ImageSurface surface;
    void SetUp() override { smithScale(); }
    void smithScale() {
        surface.ScaleLeft = -1.03f;
        surface.ScaleTop = 1.03f;
        surface.ScaleWidth = 2.05f;
        surface.ScaleHeight = -2.05f;
    }
    // A scale of one user unit per pixel, y downward.
    void pixelScale() {
        surface.ScaleLeft = 0;
        surface.ScaleTop = 0;
        surface.ScaleWidth = PlotSurface::kAreaPixels;
        surface.ScaleHeight = PlotSurface::kAreaPixels;
    }
    QRgb at(int x, int y) const { return surface.image().pixel(x, y); }
    int countNotWhite() const {
        int n = 0;
        for (int y = 0; y < surface.image().height(); ++y)
            for (int x = 0; x < surface.image().width(); ++x) n += at(x, y) != kWhite;
        return n;
    }
};

TEST_F(Image, SmithScalePutsTheUnitCircleOnThePicture) {
    EXPECT_NEAR(surface.toPixelX(1), 332.7, 0.05);
    EXPECT_NEAR(surface.toPixelX(-1), 4.9, 0.05);
    EXPECT_NEAR(surface.toPixelX(0), 168.8, 0.05);
    EXPECT_NEAR(surface.toPixelY(0), 168.8, 0.05);
    EXPECT_NEAR(surface.toPixelY(1), 4.9, 0.05);
    EXPECT_NEAR(surface.toPixelY(-1), 332.7, 0.05);
    // and those columns are where the picture has its outer circle, centred on (169, 169)
    // with a radius of 164 pixels
    const double centre = 169, radius = 164;
    EXPECT_NEAR(surface.toPixelX(1) - surface.toPixelX(-1), 2 * radius, 0.5);
    EXPECT_NEAR((surface.toPixelX(1) + surface.toPixelX(-1)) / 2, centre - 0.2, 0.05);
}

// The user points (1, 0), (-1, 0) and (0, 0) fall on the picture's outer circle and its
// centre mark.
TEST_F(Image, SmithScaleMeetsThePictureItself) {
    const QImage& picture = smithChartPicture();
    const auto pixelOf = [this](float re, float im) {
        return QPoint(static_cast<int>(surface.toPixelX(re)), static_cast<int>(surface.toPixelY(im)));
    };
    const QPoint centre = pixelOf(0, 0);
    EXPECT_EQ(centre, QPoint(168, 168));
    EXPECT_NE(picture.pixel(centre), kWhite);
    EXPECT_EQ(picture.pixel(centre), picture.pixel(169, 169));  // the mark's colour
    for (const QPoint rim : {pixelOf(1, 0), pixelOf(-1, 0), pixelOf(0, 1), pixelOf(0, -1)}) {
        bool onCircle = false;  // the circle's pixel lies within one pixel of the point
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) onCircle = onCircle || picture.pixel(rim + QPoint(dx, dy)) != kWhite;
        EXPECT_TRUE(onCircle) << rim.x() << "," << rim.y();
    }
}

TEST_F(Image, ADotLightsThePixelItFallsOn) {
    surface.ForeColor = 0;
    surface.PSet(1, 0);  // column 332.7, row 168.8
    EXPECT_EQ(at(332, 168), qRgb(0, 0, 0));
    EXPECT_EQ(countNotWhite(), 1);
}

TEST_F(Image, WidthTwoDotIsTwoByTwo) {
    pixelScale();
    surface.ForeColor = 9;
    surface.DrawWidth = 2;
    surface.PSet(100.7f, 50.2f);  // covers 99.7..101.7 across, 49.2..51.2 down
    EXPECT_EQ(countNotWhite(), 4);
    for (int x : {100, 101})
        for (int y : {49, 50}) EXPECT_EQ(at(x, y), qRgb(0, 0, 255)) << x << "," << y;
}

TEST_F(Image, LinesInWidthOneAndTwo) {
    pixelScale();
    surface.ForeColor = 3;
    surface.Line(10.5f, 20.5f, 30.5f, 20.5f);
    EXPECT_EQ(countNotWhite(), 21);
    EXPECT_EQ(at(10, 20), qRgb(0, 0x80, 0x80));
    EXPECT_EQ(at(30, 20), qRgb(0, 0x80, 0x80));
    surface.Cls();
    surface.DrawWidth = 2;
    surface.Line(10.5f, 20.5f, 30.5f, 20.5f);
    EXPECT_EQ(countNotWhite(), 2 * 22);
    surface.Cls();
    surface.DrawWidth = 1;
    surface.Line(5.5f, 5.5f, 15.5f, 15.5f);  // a diagonal: one pixel per column
    EXPECT_EQ(countNotWhite(), 11);
    EXPECT_EQ(at(10, 10), qRgb(0, 0x80, 0x80));
}

TEST_F(Image, DottedLineLeavesGaps) {
    pixelScale();
    surface.Style = DrawStyle::Dotted;
    surface.Line(0.5f, 100.5f, 30.5f, 100.5f);
    EXPECT_EQ(countNotWhite(), 11);  // every third of 31 pixels
    EXPECT_NE(at(0, 100), kWhite);
    EXPECT_EQ(at(1, 100), kWhite);
    EXPECT_NE(at(3, 100), kWhite);
}

TEST_F(Image, CircleOutline) {
    surface.ForeColor = 12;
    surface.Circle(0, 0, 0.333f);  // radius 54.6 pixels around pixel (168, 168)
    EXPECT_EQ(at(168 + 55, 168), qRgb(255, 0, 0));
    EXPECT_EQ(at(168, 168 - 55), qRgb(255, 0, 0));
    EXPECT_EQ(at(168, 168), kWhite);
    const int lit = countNotWhite();
    EXPECT_GT(lit, 280);  // about 2·π·55 pixels
    EXPECT_LT(lit, 400);
}

TEST_F(Image, DrawingOffTheAreaIsClipped) {
    pixelScale();
    const float huge = std::numeric_limits<float>::max(), nan = std::numeric_limits<float>::quiet_NaN();
    surface.Line(-1000, 100.5f, 1000, 100.5f);
    EXPECT_EQ(countNotWhite(), 336);
    surface.Line(-1e6f, -1e6f, 1e6f, 1e6f);  // through the area, from far beyond it
    EXPECT_EQ(countNotWhite(), 336 + 335);  // the diagonal, less the pixel the first line took
    // Nothing that lies off the area or is no number is drawn, and nothing fails.
    surface.Line(nan, 0, 10, 10);
    surface.Line(400, 400, 500, 500);
    surface.Line(-huge, 400, huge, 400);
    surface.PSet(-5, -5);
    surface.PSet(nan, nan);
    surface.Circle(0, 0, huge);
    EXPECT_EQ(countNotWhite(), 336 + 335);
    surface.Line(-huge, -huge, huge, huge);  // at the limits of a float: no failure
}

TEST_F(Image, ClsKeepsThePictureAndErasesTheDrawing) {
    surface.setPicture(Background::SmithChart);
    const QImage picture = surface.image();
    EXPECT_EQ(picture.pixel(0, 0), smithChartPicture().pixel(0, 0));
    EXPECT_EQ(picture.pixel(335, 335), smithChartPicture().pixel(335, 335));
    surface.ForeColor = 10;
    surface.Line(-1, -1, 1, 1);
    EXPECT_NE(surface.image(), picture);
    EXPECT_EQ(picture.pixel(100, 100), smithChartPicture().pixel(100, 100));  // a copy is not drawn on
    surface.Cls();
    EXPECT_EQ(surface.image(), picture);
    surface.setPicture(Background::None);
    EXPECT_EQ(countNotWhite(), 0);
}

// Random traces over the Smith scale, partly off the area, with points that are no number.
std::vector<UserPoint> randomTrace(std::mt19937& rng, std::size_t n) {
    std::uniform_real_distribution<float> coordinate(-1.3f, 1.3f);
    std::vector<UserPoint> points(n);
    for (auto& p : points) p = {coordinate(rng), coordinate(rng)};
    points[n / 2].x = std::numeric_limits<float>::quiet_NaN();
    points[n / 3] = {40, -40};
    return points;
}

// Draws a chart of every kind of call in the pen's every width and style.
void drawEverything(PlotSurface& surface, std::mt19937& rng, bool asPolylines) {
    for (const auto& [width, style] : {std::pair{1, DrawStyle::Solid}, {2, DrawStyle::Solid}, {1, DrawStyle::Dotted}}) {
        surface.DrawWidth = width;
        surface.Style = style;
        surface.ForeColor = static_cast<int>(rng() % 13);
        const std::vector<UserPoint> trace = randomTrace(rng, 300);
        if (asPolylines) {
            surface.Polyline(trace);
        } else {
            for (std::size_t k = 1; k < trace.size(); ++k) surface.Line(trace[k - 1].x, trace[k - 1].y, trace[k].x, trace[k].y);
        }
        surface.PSet(trace[0].x, trace[0].y);
        surface.Circle(trace[1].x, trace[1].y, 0.2f);
    }
    surface.DrawWidth = 1;
    surface.Style = DrawStyle::Solid;
}

TEST_F(Image, APolylineDrawsWhatItsLinesDraw) {
    std::mt19937 a(7), b(7);
    ImageSurface lines;
    lines.setScale(surface.scale());
    drawEverything(surface, a, true);
    drawEverything(lines, b, false);
    EXPECT_EQ(surface.image(), lines.image());
    EXPECT_GT(countNotWhite(), 1000);
}

// The image is made the background again after drawings of every kind, on either picture, and
// a copy taken in between keeps what it showed.
TEST_F(Image, ClsRestoresTheBackgroundAfterAnyDrawing) {
    std::mt19937 rng(11);
    for (const Background picture : {Background::SmithChart, Background::None, Background::SmithChart}) {
        surface.setPicture(picture);
        const QImage background = surface.image().copy();
        for (int round = 0; round < 4; ++round) {
            drawEverything(surface, rng, round % 2 == 0);
            if (round == 1) {  // a copy held while the drawing goes on
                const QImage held = surface.image(), drawn = held.copy();
                drawEverything(surface, rng, true);
                EXPECT_EQ(held, drawn);
            }
            surface.Cls();
            EXPECT_EQ(surface.image(), background) << round;
        }
    }
}

// The format handler and the captions it sets are what is tested, by the window's own names.
TEST(ImageForm, FormatSwitchSetsTitleCaptionsAndPicture) {
    ensureGuiApplication();
    ScriptedServices services;
    ImageSurface surface;
    Form1 form(services, surface);
    setStartupDisplay(form);
    setMeasured(form.state, sweep(201, 1.2, 2.5, 2.0, 0.5));
    const QImage smith = surface.image();
    form.Option1_Click(1);
    EXPECT_EQ(surface.Picture(), Background::None);
    EXPECT_EQ(form.Label2.Caption(), "VSWR");
    EXPECT_EQ(form.Label7[0].Caption(), " 1:1");
    // Nothing of the Smith picture is left: the top-left corner shows white paper.
    EXPECT_EQ(surface.image().pixel(2, 2), kWhite);
    form.Option1_Click(0);
    EXPECT_EQ(surface.Picture(), Background::SmithChart);
    EXPECT_EQ(form.Label2.Caption(), "Smith Chart");
    EXPECT_EQ(form.Label7[0].Caption(), "");
    EXPECT_EQ(surface.image().pixel(332, 2), smith.pixel(332, 2));  // the picture is back
    EXPECT_EQ(surface.image().pixel(168 + 55, 168), qRgb(255, 0, 0));  // VSWR 2 circle
}

}  // namespace
}  // namespace ostrelic::testing
