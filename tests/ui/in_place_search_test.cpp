// "Find best values" in the window (offscreen): in the chart's context menu and on Ctrl+F,
// disabled with the reason until there is data and a slot on, and once run it leaves the
// Value lists, the scroll bars and CompValue on the combination the tool prints. Whatever
// comes between the start and the end of a search (a load, a kind, a list, a band, a cancel,
// closing the window, no thread to run on), no answer is applied to inputs it was not
// computed for, and no search is left running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QScrollBar>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <system_error>

#include "form/search_options.h"
#include "work/search_input.h"
#include "support/cli_run.h"
#include "support/modal.h"
#include "ui/qt/in_place_search.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plot_view.h"

namespace ostrelic {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

class InPlaceSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        form().valueListFolders = {OSTRELIC_SOURCE_DIR "/assets"};
        ASSERT_TRUE(form().Form_Load());
    }
    Form1& form() { return window.form(); }
    QAction* action() { return window.inPlaceSearch().action(); }
    template <typename W>
    W* widget(const std::string& name) {
        return window.findChild<W*>(QString::fromStdString(name));
    }

    // Runs the event loop until the search has ended and its end has reached the window.
    void settle() {
        QElapsedTimer clock;
        clock.start();
        while (search().running() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (ends.empty() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    SearchRun& search() { return window.inPlaceSearch().search(); }
    // Notes every end of a search as it reaches the window.
    void countEnds() {
        search().onEnd = [this, shown = search().onEnd](const SearchRun::Outcome& outcome) {
            ends.push_back(outcome.end);
            shown(outcome);
        };
    }

    MainWindow window;
    std::vector<SearchRun::End> ends;
};

TEST_F(InPlaceSearchTest, IsInTheChartsMenuAndOnCtrlF) {
    auto* plot = widget<PlotView>("Picture1_0");
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->actions().contains(action()));
    EXPECT_EQ(action()->text(), QStringLiteral("Find best values"));
    EXPECT_EQ(action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    // The menu shows the entry, and its tooltip that says why it is disabled.
    bool listed = false, tooltips = false;
    QTimer::singleShot(0, &window, [&] {
        for (auto* menu : plot->findChildren<QMenu*>()) {
            if (!menu->isVisible()) continue;
            listed = menu->actions().contains(action());
            tooltips = menu->toolTipsVisible();
            menu->close();
        }
    });
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(10, 10), plot->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(plot, &open);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(tooltips);
}

TEST_F(InPlaceSearchTest, IsDisabledWithTheReasonUntilThereIsSomethingToSearch) {
    EXPECT_FALSE(action()->isEnabled());
    EXPECT_TRUE(action()->toolTip().contains(QStringLiteral("load a measurement")));
    ASSERT_TRUE(form().openDataFile(kExample));
    form().Match[0].setValue(0);
    EXPECT_FALSE(action()->isEnabled());
    EXPECT_TRUE(action()->toolTip().contains(QStringLiteral("No matching slot is on")));
    form().Match[0].setValue(1);
    EXPECT_TRUE(action()->isEnabled());
}

TEST_F(InPlaceSearchTest, ChoosesTheCombinationTheToolPrints) {
    ASSERT_TRUE(form().openDataFile(kExample));
    form().Match[0].setValue(1);
    form().Match[1].setValue(1);
    form().Component[0].userPick(3);  // shunt C
    form().Component[1].userPick(0);  // series L
    form().Text1[0].setText("824");
    form().Text1[1].setText("894");
    form().Check1[0].setValue(1);
    const auto cli = testing::runCliProgram(
        {"optimize", kExample, "--ladder", "shunt-c,series-l", "--band1", "824:894", "--top", "1"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    // rank 1, "shunt-c=C,series-l=L", ...
    const auto row = cli.out.substr(cli.out.find('\n') + 1);
    const auto c = row.substr(row.find("shunt-c=") + 8, row.find(',', row.find("shunt-c=")) - row.find("shunt-c=") - 8);
    const auto l = row.substr(row.find("series-l=") + 9, row.find('"', row.find("series-l=")) - row.find("series-l=") - 9);

    const int refreshes = form().refreshCount;
    ASSERT_TRUE(action()->isEnabled());
    countEnds();
    action()->trigger();
    settle();
    const std::string expected[] = {c, l};
    for (std::size_t m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        const std::string n = std::to_string(m);
        EXPECT_EQ(form().Value[m].Text(), expected[m]);
        EXPECT_EQ(widget<QComboBox>("Value_" + n)->currentText().toStdString(), expected[m]);
        EXPECT_EQ(widget<QScrollBar>("VScroll1_" + n)->value(), form().Value[m].ListIndex());
        EXPECT_EQ(form().VScroll1[m].Value(), form().Value[m].ListIndex());
        EXPECT_EQ(form().state.CompValue[m], Entry::of(expected[m]));
    }
    EXPECT_GT(form().refreshCount, refreshes) << "the chart is redrawn";
}

// Cancel pressed as soon as the dialog's event loop runs: the search of 8.5 million combinations
// stops and no list, scroll bar or value changes.
TEST_F(InPlaceSearchTest, CancelledSearchChangesNothing) {
    ASSERT_TRUE(form().openDataFile(kExample));
    for (std::size_t m = 0; m < 4; ++m) form().Match[m].setValue(1);
    const auto before = form().state.CompValue;
    std::array<int, 4> lists{}, bars{};
    for (std::size_t m = 0; m < 4; ++m) lists[m] = form().Value[m].ListIndex(), bars[m] = form().VScroll1[m].Value();
    countEnds();
    action()->trigger();
    auto* dialog = window.findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();  // as a person would: the button, not the dialog's cancel() slot
    settle();
    EXPECT_EQ(ends, std::vector{SearchRun::End::Cancelled});
    EXPECT_EQ(form().state.CompValue, before);
    for (std::size_t m = 0; m < 4; ++m) {
        EXPECT_EQ(form().Value[m].ListIndex(), lists[m]);
        EXPECT_EQ(form().VScroll1[m].Value(), bars[m]);
    }
}

// What comes while a search runs, and when.
enum class Moment { AtStart, Midway, AsItEnds };
enum class Interference { None, Load, Kind, List, Slot, Band, Cancel, QueuedCancel, QueuedLoad, Close, NoThread };

struct InterferenceCase {
    const char* name;
    Interference what;
    Moment when;
    SearchRun::End end;
    const char* message;  // the one line the window shows; "" for none
};

const InterferenceCase kInterference[] = {
    {"UndisturbedAppliesTheAnswer", Interference::None, Moment::Midway, SearchRun::End::Found, ""},
    {"LoadAtStart", Interference::Load, Moment::AtStart, SearchRun::End::Stale,
     "The loaded measurement changed while the search ran: it was cancelled."},
    {"LoadMidway", Interference::Load, Moment::Midway, SearchRun::End::Stale,
     "The loaded measurement changed while the search ran: it was cancelled."},
    {"LoadAsItEnds", Interference::Load, Moment::AsItEnds, SearchRun::End::Stale,
     "The loaded measurement changed while the search ran: it was cancelled."},
    {"KindMidway", Interference::Kind, Moment::Midway, SearchRun::End::Stale,
     "A slot's kind changed while the search ran: it was cancelled."},
    {"KindAsItEnds", Interference::Kind, Moment::AsItEnds, SearchRun::End::Stale,
     "A slot's kind changed while the search ran: it was cancelled."},
    // A list changes without a refresh: only the last look at the end can catch it.
    {"ListMidway", Interference::List, Moment::Midway, SearchRun::End::Stale,
     "A slot's value list changed while the search ran: it was cancelled."},
    {"SlotAtStart", Interference::Slot, Moment::AtStart, SearchRun::End::Stale,
     "The slots that are on changed while the search ran: it was cancelled."},
    {"BandMidway", Interference::Band, Moment::Midway, SearchRun::End::Stale,
     "The bands changed while the search ran: it was cancelled."},
    {"CancelAtStart", Interference::Cancel, Moment::AtStart, SearchRun::End::Cancelled, ""},
    {"CancelMidway", Interference::Cancel, Moment::Midway, SearchRun::End::Cancelled, ""},
    {"CancelAsItEnds", Interference::Cancel, Moment::AsItEnds, SearchRun::End::Cancelled, ""},
    // Input that waits in the queue behind the answer was given before the answer was applied.
    {"CancelQueuedBehindTheEnd", Interference::QueuedCancel, Moment::AsItEnds, SearchRun::End::Cancelled, ""},
    {"LoadQueuedBehindTheEnd", Interference::QueuedLoad, Moment::AsItEnds, SearchRun::End::Stale,
     "The loaded measurement changed while the search ran: it was cancelled."},
    {"CloseMidway", Interference::Close, Moment::Midway, SearchRun::End::Cancelled, ""},
    // As under a process limit: the search's own thread cannot be made.
    {"NoThreadAtStart", Interference::NoThread, Moment::AtStart, SearchRun::End::Failed,
     "The search could not start: Resource temporarily unavailable."},
};

void PrintTo(const InterferenceCase& c, std::ostream* os) { *os << c.name; }

// What the slots' controls show: each slot's switch, kind, entry, scroll bar and value.
struct SlotControls {
    std::array<int, 4> on{}, kinds{}, entries{}, bars{};
    std::array<std::string, 4> texts{};
    std::array<Entry, 4> values{};
    bool operator==(const SlotControls&) const = default;
};

SlotControls slotControlsOf(const Form1& form) {
    SlotControls l;
    for (std::size_t m = 0; m < 4; ++m) {
        l.on[m] = form.Match[m].Value();
        l.kinds[m] = form.Component[m].ListIndex();
        l.entries[m] = form.Value[m].ListIndex();
        l.bars[m] = form.VScroll1[m].Value();
        l.texts[m] = form.Value[m].Text();
    }
    l.values = form.state.CompValue;
    return l;
}

// The engine's own search, held at its start and before its end until the test lets it on.
struct HeldSearch {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool begin = false, finish = false;
    bool started = false;  // the window has made the search's thread, which is to call search()'s function
    std::atomic<bool> returned{false};

    // A stopped search's thread may still be on its way out, or not even in: it never outlives
    // this object.
    ~HeldSearch() {
        while (started && !returned) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void let(bool& gate) {
        std::lock_guard lock(mutex);
        gate = true;
        changed.notify_all();
    }
    SearchRun::Search search() {
        return [this](const SearchInput& in, std::stop_token stop, const SearchProgress& progress) {
            const auto pass = [&](bool& gate) {
                std::unique_lock lock(mutex);
                return changed.wait(lock, stop, [&] { return gate; });
            };
            std::optional<std::vector<Combination>> found;
            if (pass(begin)) {
                progress(0.5);
                if (pass(finish)) found = runSearch(in, stop);
            }
            returned = true;
            return found;
        };
    }
};

class InPlaceSearchInterference : public InPlaceSearchTest, public ::testing::WithParamInterface<InterferenceCase> {
protected:
    void SetUp() override {
        InPlaceSearchTest::SetUp();
        ASSERT_TRUE(form().openDataFile(kExample));
        form().Match[0].setValue(1);
        form().Match[1].setValue(1);
        form().Component[0].userPick(3);  // shunt C
        form().Component[1].userPick(0);  // series L
        const char* edges[] = {"824", "894", "1850", "1990"};
        for (std::size_t i = 0; i < 4; ++i) form().Text1[i].setText(edges[i]);
        form().setBandEdgeIndexes();
        form().Check1[0].setValue(1);
        // Another measurement over the same range, so that its load is accepted.
        std::ofstream other(folder.filePath("other.s1p").toStdString());
        other << "# MHz S RI R 50\n";
        for (int f = 700; f <= 2200; f += 10) other << f << " 0.3 -0.2\n";
        countEnds();
    }

    void interfere(Interference what) {
        switch (what) {
            case Interference::None: break;
            case Interference::Load: ASSERT_TRUE(form().openDataFile(folder.filePath("other.s1p").toStdString())); break;
            case Interference::Kind: form().Component[1].userPick(1); break;  // shunt L: the same list
            case Interference::List: {  // one more entry of the inductors' list, slot 1's
                WindowState& s = form().state;
                s.LValues[static_cast<std::size_t>(++s.LLast)] = Entry::of(33.0);
                break;
            }
            case Interference::Slot: form().Match[2].setValue(1); break;
            case Interference::Band: form().Check1[1].setValue(1); break;
            case Interference::Cancel: window.findChild<QProgressDialog*>()->findChild<QPushButton*>()->click(); break;
            case Interference::QueuedCancel:
                QMetaObject::invokeMethod(window.findChild<QProgressDialog*>()->findChild<QPushButton*>(), "click",
                                          Qt::QueuedConnection);
                break;
            case Interference::QueuedLoad:
                QMetaObject::invokeMethod(
                    &window, [this] { interfere(Interference::Load); }, Qt::QueuedConnection);
                break;
            case Interference::Close: window.close(); break;
            case Interference::NoThread: break;  // set before the start
        }
    }

    QTemporaryDir folder;
    HeldSearch held;
    testing::ModalAnswers answers;
};

TEST_P(InPlaceSearchInterference, AppliesOnlyAnAnswerForTheInputsShown) {
    const InterferenceCase& c = GetParam();
    const auto best = runSearch(searchInputOf(searchedWork(form(), {}), valueListsOf(form())), {});
    ASSERT_TRUE(best && !best->empty());
    search().search = held.search();
    if (c.what == Interference::NoThread)
        search().startThread = [](SearchRun::Body) -> std::jthread {
            throw std::system_error(EAGAIN, std::generic_category());
        };

    action()->trigger();
    held.started = search().running();
    EXPECT_EQ(held.started, c.what != Interference::NoThread);
    if (c.when == Moment::AtStart) interfere(c.what);
    held.let(held.begin);
    if (c.when == Moment::Midway) {
        auto* dialog = window.findChild<QProgressDialog*>();
        while (search().running() && dialog->value() != 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        interfere(c.what);
    }
    held.let(held.finish);
    if (c.when == Moment::AsItEnds) {
        // The search has returned and its answer waits for the event loop.
        while (!held.returned) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        interfere(c.what);
    }
    const SlotControls interfered = slotControlsOf(form());
    settle();

    EXPECT_FALSE(search().running());
    EXPECT_EQ(ends, std::vector{c.end});
    EXPECT_EQ(answers.messages, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    if (c.end == SearchRun::End::Found) {
        for (std::size_t m = 0; m < 2; ++m) {
            const Candidate chosen = best->front().ladder[m].candidate;
            EXPECT_EQ(form().Value[m].ListIndex(), chosen.entry) << m;
            EXPECT_EQ(form().VScroll1[m].Value(), chosen.entry) << m;
            EXPECT_EQ(form().state.CompValue[m], Entry::of(form().Value[m].Text())) << m;
        }
    } else {
        EXPECT_EQ(slotControlsOf(form()), interfered) << "nothing of the answer is applied";
    }
    EXPECT_FALSE(window.findChild<QProgressDialog*>()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, InPlaceSearchInterference, ::testing::ValuesIn(kInterference),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrelic
