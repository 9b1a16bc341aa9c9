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

#include "form/added_measurements.h"
#include "support/loaded.h"
#include "support/modal.h"
#include "support/started_window.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/companions.h"
#include "ui/qt/main_window.h"
#include "ui/qt/measurements_window.h"
#include "ui/qt/parts_window.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/search_window.h"
#include "ui/qt/session_tools.h"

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

// A quit called off (unsaved work kept) leaves the program running: a companion closed after it
// stays closed at the next start.
TEST_F(CompanionsTest, ACompanionClosedAfterAQuitCalledOffStaysClosed) {
    start();
    ASSERT_TRUE(window->form().openDataFile(OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p"));
    const std::string session = testing::writeValueLists("", "") + "/work.ostrelic";
    ASSERT_TRUE(window->sessionTools().saveSession(QString::fromStdString(session)));
    window->form().Match[0].userClick();  // unsaved work
    ASSERT_TRUE(window->sessionTools().modified());
    SessionTools::Keep answer = SessionTools::Keep::Cancel;
    window->sessionTools().askToKeep = [&](const QString&) { return answer; };
    action("searchAction")->trigger();
    window->close();
    ASSERT_TRUE(window->isVisible()) << "the quit was called off";
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&search(), &esc);
    ASSERT_FALSE(search().isVisible());
    answer = SessionTools::Keep::Discard;
    quit();
    std::filesystem::remove_all(std::filesystem::path(session).parent_path());
    start();
    EXPECT_FALSE(search().isVisible());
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

// Ctrl+O loads another antenna; the measurements added beside the last one stay only if the
// person says so. Cancel in the dialog, or the same file again, asks nothing.
TEST_F(CompanionsTest, AnotherAntennaByCtrlOAsksWhetherToKeepTheAddedMeasurements) {
    const QString examples = QStringLiteral(OSTRELIC_SOURCE_DIR "/assets/examples/");
    start();
    Form1& form = window->form();
    ASSERT_TRUE(form.openDataFile((examples + "dualband_antenna_ri.s1p").toStdString()));
    ASSERT_TRUE(addMeasurement(form, (examples + "dualband_antenna_ma.s1p").toStdString()));
    std::vector<std::size_t> asked;
    bool keep = true;
    window->companions().askKeepAdded = [&](std::size_t count) {
        asked.push_back(count);
        return keep;
    };
    testing::ModalAnswers answers;
    struct Step {
        const char* name;
        QString file;  // chosen in the dialog; empty: Cancel
        bool keep;
        std::vector<std::size_t> asked;  // the counts asked about so far
        std::size_t added;               // after the step
    };
    const Step steps[] = {
        {"cancelled", QString(), false, {}, 1},
        {"the same file", examples + "dualband_antenna_ri.s1p", false, {}, 1},
        {"another, kept", examples + "dualband_antenna_seg.cti", true, {1}, 1},
        {"another, not kept", examples + "dualband_antenna_ri.s1p", false, {1, 1}, 0},
    };
    for (const Step& step : steps) {
        if (!step.file.isEmpty()) answers.files.push_back(step.file);
        keep = step.keep;
        action("loadFileAction")->trigger();
        EXPECT_EQ(asked, step.asked) << step.name;
        EXPECT_EQ(form.addedMeasurements().size(), step.added) << step.name;
    }
    EXPECT_EQ(form.loadedFile, (examples + "dualband_antenna_ri.s1p").toStdString());
}

}  // namespace
}  // namespace ostrelic
