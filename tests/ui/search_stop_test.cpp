// Every way to stop a search in the window (Cancel, Esc, a load, closing the main window or the
// Search window, quitting) is honoured at once, from Find best values and from the Search
// window alike, even while the search is deep in a piece of work that does not look at its stop
// token for a long time: the window gets the end of the search while that piece still runs, so
// it never waits for the search's thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/modal.h"
#include "ui/qt/in_place_search.h"
#include "ui/qt/companions.h"
#include "ui/qt/main_window.h"
#include "ui/qt/search_window.h"

namespace ostrelic {
namespace {

const std::string kAssets = OSTRELIC_SOURCE_DIR "/assets";
const std::string kExample = kAssets + "/examples/dualband_antenna_ri.s1p";
const std::string kOther = kAssets + "/examples/dualband_antenna_ma.s1p";

// A search stuck in one piece of work: it takes no notice of its stop token until the test lets
// it go, or until a long while has passed (so that a window that waits for it fails the test
// rather than hanging it).
struct StuckSearch {
    static constexpr auto kLongWhile = std::chrono::seconds(5);
    std::mutex mutex;
    std::condition_variable letGo;
    bool released = false;
    std::atomic<bool> entered{false}, returned{false}, outwaited{false};

    SearchRun::Search search() {
        return [this](const SearchInput&, std::stop_token, const SearchProgress&) {
            entered = true;
            {
                std::unique_lock lock(mutex);
                outwaited = !letGo.wait_for(lock, kLongWhile, [this] { return released; });
            }
            returned = true;
            return std::optional<std::vector<Combination>>();
        };
    }
    // Lets the search return and waits until it has, so that it never outlives this object.
    ~StuckSearch() {
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        letGo.notify_all();
        while (entered && !returned) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

enum class Searcher { InPlaceSearch, SearchWindow };
enum class Stop { CancelButton, Esc, Load, CloseMainWindow, CloseSearchWindow, Quit };

struct StopCase {
    const char* name;
    Searcher searcher;
    Stop stop;
    SearchRun::End end;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const StopCase kStops[] = {
    {"InPlaceSearchCancel", Searcher::InPlaceSearch, Stop::CancelButton, SearchRun::End::Cancelled},
    {"InPlaceSearchEsc", Searcher::InPlaceSearch, Stop::Esc, SearchRun::End::Cancelled},
    {"InPlaceSearchLoad", Searcher::InPlaceSearch, Stop::Load, SearchRun::End::Stale},
    {"InPlaceSearchCloseMainWindow", Searcher::InPlaceSearch, Stop::CloseMainWindow, SearchRun::End::Cancelled},
    {"InPlaceSearchQuit", Searcher::InPlaceSearch, Stop::Quit, SearchRun::End::Cancelled},
    {"SearchWindowCancel", Searcher::SearchWindow, Stop::CancelButton, SearchRun::End::Cancelled},
    {"SearchWindowEsc", Searcher::SearchWindow, Stop::Esc, SearchRun::End::Cancelled},
    {"SearchWindowLoad", Searcher::SearchWindow, Stop::Load, SearchRun::End::Stale},
    {"SearchWindowCloseMainWindow", Searcher::SearchWindow, Stop::CloseMainWindow, SearchRun::End::Cancelled},
    {"SearchWindowCloseItself", Searcher::SearchWindow, Stop::CloseSearchWindow, SearchRun::End::Cancelled},
    {"SearchWindowQuit", Searcher::SearchWindow, Stop::Quit, SearchRun::End::Cancelled},
};

class SearchStop : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override {
        form.valueListFolders = {kAssets};
        ASSERT_TRUE(form.Form_Load() && form.openDataFile(kExample));
        form.Match[0].userClick();
        window.show();
    }

    SearchWindow& searchWindow() { return window.companions().searchWindow(); }
    SearchRun& run() {
        return GetParam().searcher == Searcher::InPlaceSearch ? window.inPlaceSearch().search() : searchWindow().search();
    }
    void start() {
        run().search = stuck.search();
        run().onEnd = [this, shown = run().onEnd](const SearchRun::Outcome& outcome) {
            ends.push_back(outcome.end);
            endedWhileStuck = !stuck.returned;
            shown(outcome);
        };
        if (GetParam().searcher == Searcher::InPlaceSearch) {
            window.inPlaceSearch().action()->trigger();
        } else {
            window.companions().showBeside(searchWindow());
            searchWindow().startSearch();
        }
        while (!stuck.entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void press(QWidget* widget, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &down);
    }
    QPushButton* cancelButton() {
        if (GetParam().searcher == Searcher::SearchWindow)
            return searchWindow().findChild<QPushButton*>(QStringLiteral("cancelButton"));
        return window.findChild<QProgressDialog*>()->findChild<QPushButton*>();
    }
    QWidget* searchersWindow() {
        if (GetParam().searcher == Searcher::SearchWindow) return &searchWindow();
        return window.findChild<QProgressDialog*>();
    }
    void stop(Stop how) {
        switch (how) {
            case Stop::CancelButton: cancelButton()->click(); break;
            case Stop::Esc: press(searchersWindow(), Qt::Key_Escape); break;
            case Stop::Load: ASSERT_TRUE(form.openDataFile(kOther)); break;
            case Stop::CloseMainWindow: window.close(); break;
            case Stop::CloseSearchWindow: searchWindow().close(); break;
            case Stop::Quit: QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection); break;
        }
    }
    // Runs the event loop until the end of the search has reached the window, for at most a
    // little longer than the stuck piece of work lasts.
    void awaitTheEnd() {
        QElapsedTimer clock;
        clock.start();
        while (ends.empty() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    testing::ModalAnswers answers;
    StuckSearch stuck;  // after the window, which it outlives
    MainWindow window;
    Form1& form = window.form();
    std::vector<SearchRun::End> ends;
    bool endedWhileStuck = false;
};

TEST_P(SearchStop, IsHonouredWhileThePieceOfWorkRunsOn) {
    const StopCase& c = GetParam();
    start();
    ASSERT_TRUE(run().running());
    stop(c.stop);
    EXPECT_FALSE(run().running()) << "the search counts as stopped as soon as it is asked to";
    awaitTheEnd();
    EXPECT_EQ(ends, std::vector{c.end});
    EXPECT_TRUE(endedWhileStuck) << "the window waited for the search's thread";
    EXPECT_FALSE(stuck.outwaited) << "the window waited for the search's thread";
}

INSTANTIATE_TEST_SUITE_P(Doors, SearchStop, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// A search started after one was stopped runs while the stopped one's thread still finishes
// its piece of work, and that thread's late end is passed over.
TEST(SearchStopAgain, ANewSearchRunsWhileTheStoppedOneStillWindsDown) {
    testing::ModalAnswers answers;
    StuckSearch first;
    MainWindow window;
    Form1& form = window.form();
    form.valueListFolders = {kAssets};
    ASSERT_TRUE(form.Form_Load());
    ASSERT_TRUE(form.openDataFile(kExample));
    form.Match[0].userClick();
    SearchRun& run = window.inPlaceSearch().search();
    std::vector<SearchRun::End> ends;
    run.onEnd = [&, shown = run.onEnd](const SearchRun::Outcome& outcome) {
        ends.push_back(outcome.end);
        shown(outcome);
    };
    run.search = first.search();
    run.start();
    while (!first.entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.cancel();
    run.search = [](const SearchInput& in, std::stop_token stop, const SearchProgress&) { return runSearch(in, stop); };
    run.start();
    ASSERT_TRUE(run.running());
    QElapsedTimer clock;
    clock.start();
    while (ends.size() < 2 && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(ends, (std::vector{SearchRun::End::Cancelled, SearchRun::End::Found}));
    EXPECT_FALSE(first.returned) << "the first search was still in its piece of work";
    {
        const std::lock_guard lock(first.mutex);
        first.released = true;
    }
    first.letGo.notify_all();
    while (!first.returned) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(ends.size(), 2u) << "the first search's late end is passed over";
}

}  // namespace
}  // namespace ostrelic
