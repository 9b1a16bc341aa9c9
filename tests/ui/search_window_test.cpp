// The Search window on the real widgets: opened by its shortcut beside a main window that stays
// usable; a search's results are the tool's for the same options, the first one selected with
// the focus; Enter applies a row so that the window's matched values are the tool's table of
// that ladder at every point, and undo brings the ladder back exactly; a cancel changes nothing
// and a file loaded meanwhile cancels the search and says why.
#include <gtest/gtest.h>

// Before any Qt header, whose "slots" keyword would reach into it.
#include "support/snapshot.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <limits>
#include <thread>

#include "core/numtext.h"
#include "form/ladder_slots.h"
#include "form/limit_readout.h"
#include "form/search_options.h"
#include "work/search_input.h"
#include "support/cli_run.h"
#include "support/modal.h"
#include "support/search_desk.h"
#include "ui/qt/in_place_search.h"
#include "ui/qt/companions.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/search_window.h"

namespace ostrelic {
namespace {

const std::string& kAssets = testing::kShippedAssets;
const std::string& kExample = testing::kShippedExample;
const std::string kOther = kAssets + "/examples/dualband_antenna_ma.s1p";

using testing::csvFields;
using testing::linesOf;

class SearchWindowTest : public testing::SearchDeskTest {
protected:

    SearchWindow& search() { return window.companions().searchWindow(); }
    QAction* action(const char* name) {
        return window.findChild<PlotView*>(QStringLiteral("Picture1_0"))->findChild<QAction*>(QLatin1String(name));
    }
    // The end of a search reaches the window through the event loop, so that loop has to run here.
    // After 60 seconds it gives up, and the checks that follow can fail instead of the run
    // hanging.
    void settle(SearchRun& run) {
        QElapsedTimer clock;
        clock.start();
        while (run.running() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
    // A search that only ends when it is stopped, as a long one would.
    void searchUntilStopped() {
        // Has to be put in place before startSearch(). It looks at the stop token about every
        // millisecond and, once stopped, gives back no result at all, not an empty list.
        search().search().search = [](const SearchInput&, std::stop_token stop, const SearchProgress&) {
            while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::optional<std::vector<Combination>>();
        };
    }
    void press(QWidget* widget, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &down);
    }

};

TEST_F(SearchWindowTest, OpensOnItsShortcutBesideAUsableMainWindow) {
    QAction* open = action("searchAction");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    EXPECT_EQ(open->text(), QStringLiteral("Search\u2026"));
    open->trigger();
    EXPECT_TRUE(search().isVisible());
    EXPECT_EQ(search().windowTitle(), QStringLiteral("Ostrelic Search"));
    EXPECT_FALSE(search().isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* button = search().findChild<QPushButton*>(QStringLiteral("searchButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isDefault()) << "Enter runs the search";
    for (const char* name : {"undoAction", "copyLadderAction"})
        EXPECT_TRUE(search().actions().contains(action(name))) << name << " works in the Search window too";
}

TEST_F(SearchWindowTest, ResultsAreTheToolsAndEnterAppliesARowAsTheToolsTableSays) {
    action("searchAction")->trigger();
    const testing::FormSnapshot before = testing::snapshot(form);
    search().startSearch();
    settle(search().search());
    const auto cli = testing::runCliProgram({"optimize", kExample, "--ladder", "shunt-c,series-l", "--band1", "824:894",
                                             "--values-dir", kAssets, "--top", "10"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const auto rows = linesOf(cli.out);
    QTableWidget* table = search().results();
    ASSERT_EQ(table->rowCount(), 10);
    ASSERT_EQ(rows.size(), 11u);
    for (int r = 0; r < 10; ++r) {
        const auto f = csvFields(rows[static_cast<std::size_t>(r + 1)]);
        EXPECT_EQ(table->item(r, 0)->text().toStdString(), f[0]);
        EXPECT_EQ(table->item(r, 1)->text().toStdString(), f[1]);
        EXPECT_EQ(table->item(r, 3)->text(), QString::number(std::stod(f[2]), 'f', 3));
        EXPECT_EQ(table->item(r, 4)->text(), QString::number(std::stod(f[3]), 'f', 3));
    }
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_TRUE(table->item(0, 1)->isSelected());
    EXPECT_EQ(search().focusWidget(), table);

    table->setCurrentCell(2, 1);
    press(table, Qt::Key_Return);
    const std::string ladder = table->item(2, 1)->text().toStdString();
    EXPECT_EQ(ladderText(ladderOn(form)), ladder);
    const auto run = testing::runCliProgram({"table", kExample, "--ladder", ladder});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto points = linesOf(run.out);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(form.state.NPoints) + 1);
    for (std::size_t k = 1; k < points.size(); ++k) {
        const WindowState& s = form.state;
        const std::string matched = "," + roundTripText(s.GamReMatched[0][k]) + "," + roundTripText(s.GamImMatched[0][k]) +
                                    "," + roundTripText(s.SwrMatched[0][k]);
        ASSERT_TRUE(points[k].ends_with(matched)) << k << ": " << points[k];
    }
    EXPECT_TRUE(search().status().startsWith(QStringLiteral("Applied rank 3: ")));

    action("undoAction")->trigger();
    testing::FormSnapshot after = testing::snapshot(form);
    after.refreshCount = before.refreshCount;
    EXPECT_EQ(after, before);
    EXPECT_FALSE(action("undoAction")->isEnabled());
}

// A row whose parts are used past their self-resonance in a band says so in its last cell and
// over its cells.
TEST_F(SearchWindowTest, ARowPastASelfResonanceSaysSo) {
    form.partModels().capacitorEslNh = 0.45;  // 100 pF: 0.75 GHz, below BAND I; 1 pF: 7.5 GHz
    action("searchAction")->trigger();
    search().search().search = [](const SearchInput&, std::stop_token, const SearchProgress&) {
        const Figures f{2, 1.5, 0.9, 0.95, std::nullopt};
        return std::optional<std::vector<Combination>>(std::vector<Combination>{
            {{{PartKind::ShuntC, {0, 100}}, {PartKind::SeriesL, {0, 4.7}}}, f},
            {{{PartKind::ShuntC, {0, 1}}, {PartKind::SeriesL, {0, 4.7}}}, f}});
    };
    search().startSearch();
    settle(search().search());
    QTableWidget* table = search().results();
    ASSERT_EQ(table->rowCount(), 2);
    for (int c = 0; c < table->columnCount(); ++c) {
        EXPECT_EQ(table->item(0, c)->toolTip().toStdString(), "Shunt C 100 pF is past its self-resonance (0.75 GHz) in BAND I");
        EXPECT_TRUE(table->item(1, c)->toolTip().isEmpty());
    }
    const int last = table->columnCount() - 1;
    EXPECT_EQ(table->horizontalHeaderItem(last)->text(), QStringLiteral("Self-resonance"));
    EXPECT_EQ(table->item(0, last)->text().toStdString(), "Shunt C 100 pF is past its self-resonance (0.75 GHz) in BAND I");
    EXPECT_TRUE(table->item(1, last)->text().isEmpty());
}

TEST_F(SearchWindowTest, EscCancelsAtOnceAndNothingChanges) {
    action("searchAction")->trigger();
    searchUntilStopped();
    const testing::FormSnapshot before = testing::snapshot(form);
    search().startSearch();
    ASSERT_TRUE(search().search().running());
    press(&search(), Qt::Key_Escape);
    // Read before the event loop runs again: the search must count as ended from the key press on,
    // and the late return of its thread, handled in settle(), must not alter the status.
    EXPECT_FALSE(search().search().running()) << "honoured at once";
    settle(search().search());
    EXPECT_EQ(search().status(), QStringLiteral("Cancelled."));
    EXPECT_TRUE(search().isVisible()) << "Esc while searching cancels, it does not close";
    EXPECT_EQ(search().results()->rowCount(), 0);
    // The refresh count is compared too: a cancel does not even refresh the chart.
    EXPECT_EQ(testing::snapshot(form), before);
    press(&search(), Qt::Key_Escape);
    EXPECT_FALSE(search().isVisible());
}

TEST_F(SearchWindowTest, ClosingTheWindowStopsItsSearch) {
    action("searchAction")->trigger();
    searchUntilStopped();
    search().startSearch();
    ASSERT_TRUE(search().search().running());
    search().close();
    // No settle() here: the search must no longer count as running by the time close() returns.
    EXPECT_FALSE(search().search().running());
    EXPECT_FALSE(search().isVisible());
}

TEST_F(SearchWindowTest, ALoadWhileItRunsCancelsItAndSaysWhy) {
    action("searchAction")->trigger();
    searchUntilStopped();
    search().startSearch();
    ASSERT_TRUE(search().search().running());
    ASSERT_TRUE(form.openDataFile(kOther));
    settle(search().search());
    // The reason takes the place of the plain "Cancelled." that Esc gives, and it is told in the
    // status only, with no message box.
    EXPECT_EQ(search().status(),
              QStringLiteral("The loaded measurement changed while the search ran: it was cancelled."));
    EXPECT_EQ(search().results()->rowCount(), 0);
    EXPECT_TRUE(answers.messages.empty());
}

// Its results were scored on the measurement loaded then: after another load no row applies.
TEST_F(SearchWindowTest, ARowCannotBeAppliedToAnotherMeasurement) {
    action("searchAction")->trigger();
    search().startSearch();
    settle(search().search());
    ASSERT_GT(search().results()->rowCount(), 0);
    ASSERT_TRUE(form.openDataFile(kOther));
    const testing::FormSnapshot before = testing::snapshot(form);
    EXPECT_FALSE(search().applyRow(0));
    EXPECT_EQ(testing::snapshot(form), before);
    const std::string why = "The loaded measurement changed since the search: search again to apply a result.";
    EXPECT_EQ(answers.messages, std::vector<std::string>{why});
    EXPECT_EQ(search().status().toStdString(), why);
}

// One search at a time: Find best values does not start beside the window's search, nor the
// window's beside it; each says why and the running one goes on.
TEST_F(SearchWindowTest, ASecondSearchDoesNotStartBesideOneThatRuns) {
    const std::string busy = "Another search is running: wait for it or cancel it, then search again.";
    action("searchAction")->trigger();
    searchUntilStopped();
    search().startSearch();
    ASSERT_TRUE(search().search().running());
    window.inPlaceSearch().action()->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.inPlaceSearch().search().running());
    EXPECT_EQ(answers.messages, std::vector<std::string>{busy});
    EXPECT_TRUE(search().search().running());
    search().cancelSearch();

    window.inPlaceSearch().search().search = search().search().search;
    window.inPlaceSearch().action()->trigger();
    ASSERT_TRUE(window.inPlaceSearch().search().running());
    search().startSearch();
    QCoreApplication::processEvents();
    EXPECT_FALSE(search().search().running());
    EXPECT_EQ(search().status().toStdString(), busy);
    EXPECT_TRUE(window.inPlaceSearch().search().running());
    window.inPlaceSearch().search().cancel();
    settle(window.inPlaceSearch().search());
}

TEST_F(SearchWindowTest, AValueNoLongerInTheListCannotBeApplied) {
    action("searchAction")->trigger();
    search().startSearch();
    settle(search().search());
    ASSERT_GT(search().results()->rowCount(), 0);
    // The capacitor list loses every entry: no row's capacitor is in it any more.
    form.state.CLast = -1;
    // Taken after the list is emptied, so the test's own change is not counted.
    const testing::FormSnapshot before = testing::snapshot(form);
    EXPECT_FALSE(search().applyRow(0));
    EXPECT_EQ(testing::snapshot(form), before);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(answers.messages[0].find("is not in the current list of Shunt C (pF)"), std::string::npos);
    EXPECT_EQ(search().status().toStdString(), answers.messages[0]);
}

TEST_F(SearchWindowTest, FindBestValuesRunsTheWindowsOptionsAndSaysWhatItApplied) {
    form.searchOptions().slotOptions[0] = {SlotOption::Mode::Kind, PartKind::ShuntL};
    window.inPlaceSearch().action()->trigger();
    settle(window.inPlaceSearch().search());
    EXPECT_EQ(form.kindAt(0), PartKind::ShuntL);
    EXPECT_EQ(form.kindAt(1), PartKind::SeriesL);
    const auto cli = testing::runCliProgram({"optimize", kExample, "--ladder", "shunt-l,series-l", "--band1", "824:894",
                                             "--values-dir", kAssets, "--top", "1"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(ladderText(ladderOn(form)), csvFields(linesOf(cli.out)[1])[1]);
    EXPECT_TRUE(search().status().startsWith(QStringLiteral("Find best values: ") +
                                             QString::fromStdString(csvFields(linesOf(cli.out)[1])[1])));
    EXPECT_TRUE(action("undoAction")->isEnabled());
}

// The window is built before start-up names the kinds; the boxes name them once it is open,
// and "Keep this part" names the part each slot would keep.
TEST_F(SearchWindowTest, TheSlotBoxesNameEveryKindAndThePartTheyKeep) {
    form.Value[1].userPick(2);
    action("searchAction")->trigger();
    const auto* box = search().findChild<QComboBox*>(QStringLiteral("slotOption_1"));
    ASSERT_NE(box, nullptr);
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    const QString kept = QStringLiteral("Keep this part (Series L (nH) %1)").arg(QString::fromStdString(form.Value[1].Text()));
    EXPECT_EQ(texts, (QStringList{"As in the window (Series L (nH))", "Series L (nH)", "Shunt L (nH)", "Series C (pF)",
                                  "Shunt C (pF)", "Any kind", kept}));
    EXPECT_EQ(search().findChild<QComboBox*>(QStringLiteral("slotOption_2"))->itemText(6),
              QStringLiteral("Keep this part (Series L (nH) %1)").arg(QString::fromStdString(form.Value[2].Text())))
        << "a slot that is off shows its part too";
    // Each box's row names its slot as the messages do ("Slot 1 has no part to keep…").
    for (int m = 0; m < 4; ++m) {
        auto* slot = search().findChild<QComboBox*>(QStringLiteral("slotOption_%1").arg(m));
        QString label;
        for (const QFormLayout* rows : search().findChildren<QFormLayout*>())
            if (const auto* l = qobject_cast<QLabel*>(rows->labelForField(slot))) label = l->text();
        EXPECT_EQ(label, QStringLiteral("Slot %1:").arg(m));
    }
}

// Applying a result with fewer parts switches slots off in the main window; the next search
// still fills the slots the last one did, and their boxes stay usable.
TEST_F(SearchWindowTest, AShorterResultAppliedKeepsTheNumberOfSlotsSearched) {
    action("searchAction")->trigger();
    search().findChild<QCheckBox*>(QStringLiteral("fewerParts"))->setChecked(true);
    search().findChild<QSpinBox*>(QStringLiteral("resultCount"))->setValue(static_cast<int>(kMaxResults));
    search().startSearch();
    settle(search().search());
    QTableWidget* table = search().results();
    int shorter = -1;
    for (int r = 0; r < table->rowCount() && shorter < 0; ++r)
        if (table->item(r, 2)->text() == QStringLiteral("1")) shorter = r;
    ASSERT_GE(shorter, 0) << "a one-part ladder among the results";
    ASSERT_TRUE(search().applyRow(shorter));
    ASSERT_EQ(ladderOn(form).size(), 1u);
    EXPECT_TRUE(search().findChild<QComboBox*>(QStringLiteral("slotOption_1"))->isEnabled());
    search().startSearch();
    settle(search().search());
    bool twoParts = false;
    for (int r = 0; r < table->rowCount(); ++r) twoParts = twoParts || table->item(r, 2)->text() == QStringLiteral("2");
    EXPECT_TRUE(twoParts) << "the search after it still fills two slots";
    EXPECT_EQ(searchedSlots(workOf(form), form.locale), 2u);
}

// Its own number of slots: more than are on in the main window, over the kinds they show.
TEST_F(SearchWindowTest, ItFillsTheNumberOfSlotsItIsGiven) {
    action("searchAction")->trigger();
    auto* count = search().findChild<QSpinBox*>(QStringLiteral("slotCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("As on in the window (2)"));
    form.Match[2].userClick();
    form.Component[2].userPick(2);  // series C
    form.Match[2].userClick();
    count->setValue(3);
    EXPECT_TRUE(search().findChild<QComboBox*>(QStringLiteral("slotOption_2"))->isEnabled());
    EXPECT_FALSE(search().findChild<QComboBox*>(QStringLiteral("slotOption_3"))->isEnabled());
    const SearchInput in = searchInputOf(workOf(form), valueListsOf(form));
    ASSERT_EQ(in.ladder.size(), 3u);
    ASSERT_EQ(in.ladder[2].kinds.size(), 1u);
    EXPECT_EQ(in.ladder[2].kinds[0].kind, PartKind::SeriesC);
}

}  // namespace
}  // namespace ostrelic

namespace ostrelic {
namespace {

// The selected row's polished values are the tool's --polish for the same search, with the
// three costs worked out from them and from the band's bound.
TEST_F(SearchWindowTest, TheCurrentRowShowsItsPolishedValuesAndTheirCosts) {
    action("searchAction")->trigger();
    search().startSearch();
    settle(search().search());
    const auto cli = testing::runCliProgram({"optimize", kExample, "--ladder", "shunt-c,series-l", "--band1", "824:894",
                                             "--values-dir", kAssets, "--top", "10", "--polish"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const auto rows = linesOf(cli.out);
    ASSERT_EQ(rows.size(), 11u);
    double best = std::numeric_limits<double>::infinity();
    std::size_t bestRank = 0;
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (const double v = std::stod(csvFields(rows[r])[9]); v < best) best = v, bestRank = r;
    for (const int row : {0, 3}) {
        search().results()->setCurrentCell(row, 1);
        const auto f = csvFields(rows[static_cast<std::size_t>(row + 1)]);
        const PolishGaps gaps{std::stod(f[2]), f[8], std::stod(f[9]), bestRank, best};
        EXPECT_EQ(search().polishedText().toStdString(), polishGapsText(gaps, bandLimitFigures(form, 3))) << row;
    }
    EXPECT_NE(search().polishedText().indexOf(QStringLiteral("Physics: ")), -1);
}

// Of a long list, the first rows are polished at once and a row further down when it is current;
// its topology cost is against the best of the first rows, and says so.
TEST_F(SearchWindowTest, ALongListComparesWithTheBestOfItsFirstRows) {
    action("searchAction")->trigger();
    search().findChild<QSpinBox*>(QStringLiteral("resultCount"))->setValue(30);
    search().startSearch();
    settle(search().search());
    ASSERT_EQ(search().results()->rowCount(), 30);
    search().results()->setCurrentCell(26, 1);
    EXPECT_NE(search().polishedText().indexOf(QStringLiteral(", the best of the first 20)")), -1)
        << search().polishedText().toStdString();
}

}  // namespace
}  // namespace ostrelic
