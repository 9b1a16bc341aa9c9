// The Potential window and the readout's limits on the real widgets: opened from the chart's
// context menu and Ctrl+Shift+P without touching the main window or its chart, the potential
// the engine gives at the level chosen, the bands that are on marked, and each band's limits
// in the readout.
#include <gtest/gtest.h>

#include <QAction>
#include <QSettings>

#include "form/antenna_points.h"
#include "form/limit_readout.h"
#include "support/started_window.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/companions.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/potential_window.h"

namespace ostrelic {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

class PotentialWindowTest : public testing::StartedWindowTest {
protected:
    void TearDown() override {
        QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear();
        StartedWindowTest::TearDown();
    }
    PotentialWindow& potential() { return window.companions().potentialWindow(); }
    PlotView* plot() { return window.findChild<PlotView*>(QStringLiteral("Picture1_0")); }
    void bandOn(int b, const char* low, const char* high) {
        form.Text1[static_cast<std::size_t>(2 * b)].setText(low);
        form.Text1[static_cast<std::size_t>(2 * b + 1)].setText(high);
        form.Check1[static_cast<std::size_t>(b)].userClick();
    }
    void expectEnginesPotential(double level) {
        const auto expected = bandwidthPotential(antennaPoints(form.state), level);
        ASSERT_EQ(potential().potential().size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(potential().potential()[k].widthMHz, expected[k].widthMHz) << k;
            EXPECT_EQ(potential().potential()[k].ladder, expected[k].ladder) << k;
        }
    }
    // The colour the plot shows at a frequency, halfway up the area.
    QRgb plotColourAt(double freqMHz) {
        const QImage image = potential().plot()->grab().toImage();
        const QPointF at = potential().plot()->pixelOf(freqMHz, 0);
        return image.pixel(static_cast<int>(at.x()), image.height() / 2);
    }
};

TEST_F(PotentialWindowTest, OpensFromTheMenuAndItsShortcutLeavingTheMainWindowAsItIs) {
    ASSERT_TRUE(form.openDataFile(kExample));
    QAction* action = nullptr;
    for (QAction* a : plot()->actions())
        if (a->text() == QStringLiteral("Potential\u2026")) action = a;
    ASSERT_TRUE(action);
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    const QSize size = window.size();
    const QImage chart = plot()->grab().toImage();
    const int refreshes = form.refreshCount;
    EXPECT_FALSE(potential().isVisible());
    action->trigger();
    EXPECT_TRUE(potential().isVisible());
    EXPECT_EQ(potential().windowTitle(), QStringLiteral("Ostrelic Potential"));
    EXPECT_EQ(window.size(), size);
    EXPECT_EQ(form.refreshCount, refreshes);
    EXPECT_EQ(plot()->grab().toImage(), chart);
    expectEnginesPotential(3);
    EXPECT_TRUE(potential().summary().startsWith(QStringLiteral("Widest: "))) << potential().summary().toStdString();
}

TEST_F(PotentialWindowTest, FollowsTheLevelTheMeasurementAndTheBands) {
    window.companions().showBeside(potential());
    EXPECT_TRUE(potential().potential().empty());
    ASSERT_TRUE(form.openDataFile(kExample));
    expectEnginesPotential(3);
    potential().levelBox()->setValue(2);
    expectEnginesPotential(2);
    // No band on: nothing marked; a band on is marked in the plot at the next refresh.
    EXPECT_NE(plotColourAt(1920), PotentialPlot::kBand);
    bandOn(1, "1850", "1990");
    EXPECT_EQ(plotColourAt(1920), PotentialPlot::kBand);
    EXPECT_NE(plotColourAt(1500), PotentialPlot::kBand);
}

TEST_F(PotentialWindowTest, TheReadoutGivesEachBandsLimits) {
    ASSERT_TRUE(form.openDataFile(kExample));
    bandOn(0, "824", "960");
    bandOn(1, "1710", "2170");
    window.chartTools().setReadoutOpen(true);
    ReadoutWindow& readout = window.chartTools().readout();
    const std::string expected = bandLimitText(bandLimitFigures(form, 3), 3);
    EXPECT_EQ(readout.limitText().toStdString(), expected);
    EXPECT_NE(expected.find("BAND II: Q "), std::string::npos) << expected;
    EXPECT_NE(expected.find("Bound VSWR"), std::string::npos);
}

}  // namespace
}  // namespace ostrelic
