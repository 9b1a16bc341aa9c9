// The readout window on the real widgets: mouse moves over the chart in each display give
// the figures of the point worked out here from the file's own numbers, the band figures
// follow every refresh, the marker is painted on the screen only, and the window is where it
// was left on the next run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "form/readout.h"
#include "support/fakes.h"
#include "support/loaded.h"
#include "support/started_window.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plot_view.h"

namespace ostrelic {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

// The example's data lines as written: frequency in MHz, then S11 as real and imaginary part.
struct FilePoint {
    double mhz;
    std::complex<double> gamma;
};
// Reads the file apart from the program's own parser, so a reading error there cannot also slip
// into the expected figures. The points keep the file's order, which the frequency limits in the
// hover test rely on.
std::vector<FilePoint> examplePoints() {
    std::ifstream in(kExample);
    std::vector<FilePoint> points;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '!' || line[0] == '#') continue;
        std::istringstream fields(line);
        double f = 0, re = 0, im = 0;
        fields >> f >> re >> im;
        points.push_back({f, {re, im}});
    }
    return points;
}

QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

// The sign is written apart from the size, with spaces round it: a real part of 48.2 and an
// imaginary part of -3.5 give "48.20 - j3.50 Ω".
QString ohms(std::complex<double> z) {
    return fixed(z.real(), 2) + (z.imag() < 0 ? " - j" : " + j") + fixed(std::fabs(z.imag()), 2) + " \u03A9";
}

class ReadoutWindowTest : public testing::StartedWindowTest {
protected:

    void load() { ASSERT_TRUE(form.openDataFile(kExample)); }
    PlotView* plot() { return window.findChild<PlotView*>(QStringLiteral("Picture1_0")); }
    ReadoutWindow& readout() { return window.chartTools().readout(); }
    QAction* action(const char* name) { return plot()->findChild<QAction*>(QLatin1String(name)); }

    // The mouse over pixel (px, py) of the drawing area, inside the 2-pixel border.
    void hover(int px, int py) {
        const QPointF local(2 + px, 2 + py);
        QMouseEvent move(QEvent::MouseMove, local, plot()->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent() returns once the widget has handled the move, so the readout can be read
        // straight after hover().
        QApplication::sendEvent(plot(), &move);
    }

    QStringList cursorLines() { return readout().cursorText().split('\n'); }

    void click(int px, int py) {
        const QPointF local(2 + px, 2 + py);
        QMouseEvent press(QEvent::MouseButtonPress, local, plot()->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(plot(), &press);
    }

};

TEST_F(ReadoutWindowTest, SaysWhenThereIsNoDataAndOpensFromTheMenuAndItsShortcut) {
    QAction* toggle = action("readoutAction");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(plot()->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(plot()->actions().contains(toggle));
    EXPECT_TRUE(readout().actions().contains(toggle)) << "the shortcut also works in the readout";
    EXPECT_EQ(toggle->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    toggle->trigger();
    EXPECT_TRUE(readout().isVisible());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(readout().cursorText().toStdString(), kNoDataText);
    EXPECT_EQ(readout().bandText().toStdString(), kNoDataText);
    hover(100, 100);
    EXPECT_EQ(readout().cursorText().toStdString(), kNoDataText);
    load();
    // The move made before the load does not count: the readout asks for a new one.
    EXPECT_EQ(readout().cursorText().toStdString(), kHoverHintText);
    toggle->trigger();
    EXPECT_FALSE(readout().isVisible());
}

struct HoverCase {
    const char* name;
    int display;  // the format option picked
    int px, py;
    bool seriesInductor;  // slot 0 a series 1 nH
};
void PrintTo(const HoverCase& c, std::ostream* os) { *os << c.name; }

class HoverReadout : public ReadoutWindowTest, public ::testing::WithParamInterface<HoverCase> {};

// Everything expected is worked out from the file's lines: the point nearest the pixel's
// centre, its impedance from its reflection, a series 1 nH as the reactance 2π·f·1 nH.
TEST_P(HoverReadout, ShowsThePointNearestTheMouse) {
    const HoverCase& c = GetParam();
    load();
    if (c.seriesInductor) {
        form.Match[0].userClick();
        form.Component[0].userPick(0);  // series L starts at the first entry, 1 nH
    }
    form.Option1Group.userPick(c.display);
    window.chartTools().setReadoutOpen(true);
    hover(c.px, c.py);

    const auto points = examplePoints();
    const double fMin = points.front().mhz / 1000, fMax = points.back().mhz / 1000;
    auto matchedZ = [&](const FilePoint& p) {
        // Z = 50(1 + Γ)/(1 - Γ): no reflection gives 50 Ω and Γ = 0.5 gives 150 Ω.
        const std::complex<double> z = 50.0 * (1.0 + p.gamma) / (1.0 - p.gamma);
        // GHz times nH gives ohms with no further factor, as 10^9 and 10^-9 cancel: at 824 MHz the
        // 1 nH adds 2π · 0.824 = 5.18 Ω of reactance.
        return c.seriesInductor ? z + std::complex<double>(0, 2 * std::numbers::pi * p.mhz / 1000 * 1.0) : z;
    };
    auto matchedGamma = [&](const FilePoint& p) {
        const std::complex<double> z = matchedZ(p) / 50.0;
        return (z - 1.0) / (z + 1.0);
    };
    // The distance of each point from the pixel centre, in the display's terms.
    auto distance = [&](const FilePoint& p) {
        if (c.display == 0) {
            // The drawing area is 336 pixels for 2.05 units of Γ, from -1.03 at the left and 1.03
            // at the top. The imaginary part falls as the pixel row grows, and 0.5 moves to the
            // pixel's centre. Pixel (120, 200) is Γ = -0.295 - j0.193.
            const std::complex<double> at(-1.03 + (c.px + 0.5) * 2.05 / 336, 1.03 - (c.py + 0.5) * 2.05 / 336);
            return std::abs(matchedGamma(p) - at);
        }
        // Only the frequency counts in the other displays; the height of the mouse has no effect
        // on the choice.
        return std::fabs(p.mhz / 1000 - (fMin + (c.px + 0.5) * (fMax - fMin) / 336));
    };
    std::size_t best = 0, second = 1;
    for (std::size_t k = 0; k < points.size(); ++k) {
        // The old best moves down to second before best is overwritten; the other order would make
        // both the same point.
        if (distance(points[k]) < distance(points[best])) second = best, best = k;
        else if (k != best && distance(points[k]) < distance(points[second])) second = k;
    }
    // Two points almost equally near would let rounding decide which is shown. The gap is in Γ for
    // the Smith chart and in GHz otherwise, where 1e-4 is 0.1 MHz.
    ASSERT_GT(distance(points[second]) - distance(points[best]), 1e-4) << "a pixel with one clear nearest point";

    const FilePoint& p = points[best];
    const std::complex<double> g = matchedGamma(p);
    // These hold for a below 1, where some power is delivered. With a = 0.5 the VSWR is 3, the
    // delivered share 0.75 or -1.25 dB, and the return loss line reads -6.02 dB.
    const double a = std::abs(g), swr = (1 + a) / (1 - a), delivered = 1 - a * a;
    const QStringList lines = cursorLines();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Point %1 of 151, %2 MHz").arg(best + 1).arg(fixed(p.mhz, 3)));
    EXPECT_EQ(lines[1], "Measured Z:  " + ohms(50.0 * (1.0 + p.gamma) / (1.0 - p.gamma)));
    EXPECT_EQ(lines[2], "Matched Z:   " + ohms(matchedZ(p)));
    EXPECT_EQ(lines[3], "Matched \u0393:   " + fixed(a, 4) + " \u2220 " + fixed(std::arg(g) * 180 / std::numbers::pi, 1) +
                            "\u00B0");
    EXPECT_EQ(lines[4], "VSWR:        " + fixed(swr, 3));
    EXPECT_EQ(lines[5], "Return loss: " + fixed(20 * std::log10(a), 2) + " dB");
    EXPECT_EQ(lines[6], "Delivered power:  " + fixed(10 * std::log10(delivered), 2) + " dB (" + fixed(100 * delivered, 1) +
                            " %)");
    EXPECT_EQ(lines[7], "Mismatch loss:    " + fixed(-10 * std::log10(delivered), 2) + " dB");
    EXPECT_EQ(lines[8], "Dissipative loss: 0.00 dB");
    ASSERT_TRUE(plot()->marker());
}

// The names become part of the test names, so they have to be unique and hold no spaces or signs.
INSTANTIATE_TEST_SUITE_P(EachDisplay, HoverReadout,
                         ::testing::Values(HoverCase{"Smith", 0, 120, 200, false},
                                           HoverCase{"SmithMatched", 0, 230, 120, true},
                                           HoverCase{"Vswr", 1, 57, 10, false},
                                           HoverCase{"VswrMatched", 1, 300, 300, true},
                                           HoverCase{"ReturnLoss", 2, 200, 168, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadoutWindowTest, BandFiguresFollowEveryRefresh) {
    load();
    form.Check1[0].userClick();
    window.chartTools().setReadoutOpen(true);
    // Worked out anew at each call from the form as it then is. It uses bandText() and
    // bandFigures() themselves, so it shows that the window keeps up; the wording is checked by
    // the startsWith lines.
    auto expected = [&] { return QString::fromStdString(bandText(form.state, bandFigures(form))); };
    EXPECT_EQ(readout().bandText(), expected());
    EXPECT_TRUE(readout().bandText().startsWith(QStringLiteral("BAND I, 830.000 to 890.000 MHz")));  // within 824..894
    const QString before = readout().bandText();
    form.Match[0].userClick();
    form.Component[0].userPick(3);
    form.VScroll1[0].setValue(2);  // a step of the scroll bar
    EXPECT_NE(readout().bandText(), before);
    EXPECT_EQ(readout().bandText(), expected());
    // The second click switches the band off again, and with no band on the figures cover the
    // whole sweep.
    form.Check1[0].userClick();
    EXPECT_TRUE(readout().bandText().startsWith(QStringLiteral("Whole sweep")));
}

TEST_F(ReadoutWindowTest, TheMarkerIsOnTheScreenOnlyNeverInTheChartImage) {
    load();
    // Leaves out the 2-pixel border, which the saved image does not have.
    const QRect area(2, 2, 336, 336);
    const QImage plain = plot()->grab().toImage().copy(area);
    window.chartTools().setReadoutOpen(true);
    hover(168, 168);
    ASSERT_TRUE(plot()->marker());
    EXPECT_NE(plot()->grab().toImage().copy(area), plain) << "the marker shows";
    const std::string path = testing::makeTempFolder() + "/chart.png";
    ASSERT_TRUE(window.chartTools().saveChartImage(QString::fromStdString(path), false));
    // QImage counts images of different pixel formats as unequal, and a PNG need not load in the
    // format grab() gives, so both are converted first.
    EXPECT_EQ(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32),
              plain.convertToFormat(QImage::Format_RGB32));
    window.chartTools().setReadoutOpen(false);
    EXPECT_FALSE(plot()->marker()) << "no marker while the readout is closed";
    window.chartTools().setReadoutOpen(true);
    // The marker is back with no new mouse move, so the last position outlives the closing.
    EXPECT_TRUE(plot()->marker());
    readout().close();  // as its title bar's button closes it
    EXPECT_FALSE(plot()->marker());
    // Closing by the title bar goes round the action, so the tick has to be cleared from the
    // window's side.
    EXPECT_FALSE(action("readoutAction")->isChecked());
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// Three runs of the window one after another: the readout opens where it was left, and
// stays closed once the person has closed it.
TEST(ReadoutAcrossRuns, OpensWhereItWasLeft) {
    QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear();
    const std::string folder = testing::writeValueLists(testing::kFewInductors, testing::kFewCapacitors);
    auto run = [&](const std::function<void(MainWindow&)>& use) {
        // The window lives for one run and is destroyed at its end, so the settings alone carry
        // the readout's place from run to run.
        MainWindow window;
        window.form().valueListFolders = {folder};
        ASSERT_TRUE(window.form().Form_Load());
        window.show();
        use(window);
        window.close();
    };
    const QRect placed(300, 200, 420, 380);
    run([&](MainWindow& w) {
        w.chartTools().setReadoutOpen(true);
        w.chartTools().readout().setGeometry(placed);
    });
    // Nothing opens the readout here: it has to come up from the settings. The first run ended
    // with the readout still open, which must not count as the person closing it; this one closes
    // it before the window goes.
    run([&](MainWindow& w) {
        ASSERT_TRUE(w.chartTools().readout().isVisible());
        EXPECT_EQ(w.chartTools().readout().geometry(), placed);
        w.chartTools().readout().close();
    });
    run([&](MainWindow& w) { EXPECT_FALSE(w.chartTools().readout().isVisible()); });
    std::filesystem::remove_all(folder);
}

// A click leaves the marker at the matched trace's point nearest it and opens the readout on
// that point; the mouse moving on does not take it away; the next click moves it; once the
// readout is closed the mouse leads again.
TEST_F(ReadoutWindowTest, AClickLeavesTheMarkerAtTheNearestMatchedPoint) {
    load();
    form.Option1Group.userPick(1);  // VSWR: the nearest point by frequency alone
    ASSERT_FALSE(readout().isVisible());
    const Scale scale = form.Picture1_0.scale();
    const auto expected = [&](int px) { return nearestPoint(form.state, scale, px + 0.5, 100.5); };
    click(100, 100);
    ASSERT_TRUE(readout().isVisible()) << "the click opens the readout";
    ASSERT_EQ(readout().point(), expected(100));
    const PixelPoint at = matchedPixel(form.state, scale, *expected(100));
    ASSERT_TRUE(plot()->marker());
    EXPECT_DOUBLE_EQ(plot()->marker()->x(), at.x);
    EXPECT_DOUBLE_EQ(plot()->marker()->y(), std::clamp(at.y, 0.0, 336.0));
    const QStringList pinned = cursorLines();
    hover(250, 40);
    EXPECT_EQ(readout().point(), expected(100)) << "the mouse moving on leaves it";
    EXPECT_EQ(cursorLines(), pinned);
    click(250, 40);
    EXPECT_EQ(readout().point(), expected(250));
    ASSERT_NE(expected(250), expected(100));
    action("readoutAction")->trigger();  // closed
    action("readoutAction")->trigger();  // and opened again: the mouse leads
    hover(30, 40);
    EXPECT_EQ(readout().point(), expected(30));
}

}  // namespace
}  // namespace ostrelic
