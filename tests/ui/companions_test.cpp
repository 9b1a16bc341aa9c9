// The companion windows as a person meets them over several runs (offscreen): those open when
// the program quits come back at the next start, those the person closed do not; the first
// time each opens beside the main window, wholly on the screen, over neither the chart nor
// another companion where the screen has room for it.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <filesystem>

#include "support/loaded.h"
#include "support/started_window.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/companions.h"
#include "ui/qt/main_window.h"
#include "ui/qt/measurements_window.h"
#include "ui/qt/parts_window.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/search_window.h"

namespace ostrelic {
namespace {

class CompanionsTest : public ::testing::Test {
protected:
    void SetUp() override { QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear(); }
    void TearDown() override {
        window.reset();
        QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear();
        std::filesystem::remove_all(folder_);
    }
    // A run of the program: the window started at `at`, as main() starts it.
    void start() { window = testing::startedAsARun(folder_, {0, 0}); }
    // The program quits: the main window is closed and goes.
    void quit() {
        window->close();
        window.reset();
    }
    QAction* action(const char* name) {
        return window->findChild<PlotView*>(QStringLiteral("Picture1_0"))->findChild<QAction*>(QLatin1String(name));
    }
    QWidget& search() { return window->companions().searchWindow(); }
    QWidget& measurements() { return window->companions().measurements(); }
    QWidget& readout() { return window->chartTools().readout(); }
    QWidget& parts() { return window->partsWindow(); }
    // Which of search, measurements, parts and readout are open.
    std::vector<bool> open() {
        return {search().isVisible(), measurements().isVisible(), parts().isVisible(), readout().isVisible()};
    }
    QRect chart() {
        const QWidget* plot = window->findChild<QWidget*>(QStringLiteral("Picture1_0"));
        return {plot->mapToGlobal(QPoint(0, 0)), plot->size()};
    }

    std::unique_ptr<MainWindow> window;

private:
    std::string folder_ = testing::writeValueLists(testing::kFewInductors, testing::kFewCapacitors);
};

TEST_F(CompanionsTest, ThoseOpenAtQuitComeBackAndThoseClosedDoNot) {
    start();
    action("searchAction")->trigger();
    action("measurementsAction")->trigger();
    window->partsWindow().action().trigger();
    window->chartTools().setReadoutOpen(true);
    quit();

    start();
    EXPECT_EQ(open(), (std::vector<bool>{true, true, true, true}));
    // Esc closes the Search window (it hides, no close event); the close button the rest.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&search(), &esc);
    ASSERT_FALSE(search().isVisible());
    measurements().close();
    quit();

    start();
    EXPECT_EQ(open(), (std::vector<bool>{false, false, true, true}));
}

// Opened one after the other, the first time, beside a window at the screen's top left: the
// small ones find room on this screen; the Search window, too large for what is left of it,
// still opens wholly on the screen.
TEST_F(CompanionsTest, EachOpensBesideTheWindowOverNeitherTheChartNorAnother) {
    start();
    window->chartTools().setReadoutOpen(true);
    action("measurementsAction")->trigger();
    window->partsWindow().action().trigger();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::vector<std::pair<const char*, QWidget*>> opened{
        {"readout", &readout()}, {"measurements", &measurements()}, {"parts", &parts()}};
    for (const auto& [name, companion] : opened) {
        const QRect r = companion->frameGeometry();
        EXPECT_TRUE(screen.contains(r)) << name;
        EXPECT_FALSE(r.intersects(chart())) << name << " over the chart";
    }
    for (std::size_t i = 0; i < opened.size(); ++i)
        for (std::size_t j = i + 1; j < opened.size(); ++j)
            EXPECT_FALSE(opened[i].second->frameGeometry().intersects(opened[j].second->frameGeometry()))
                << opened[i].first << " and " << opened[j].first;
    action("searchAction")->trigger();
    EXPECT_TRUE(screen.contains(search().frameGeometry()));
}

}  // namespace
}  // namespace ostrelic
