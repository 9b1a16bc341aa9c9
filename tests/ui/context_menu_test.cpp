// The chart's context menu on the real window: its entries in their order, with their texts,
// shortcuts and check marks, and the entries that also work in other windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <string>
#include <vector>

#include "support/started_window.h"
#include "ui/qt/chart_menu.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/companions.h"
#include "ui/qt/parts_window.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/search_window.h"

namespace ostrelic {
namespace {

// Turns lists of menu actions into plain values, so that a whole menu is compared in one step and
// a mismatch prints as readable rows. The fixture finds the plot and its actions by object name in
// a started window, and the first two tests check the menu's contents and the actions shared with
// other windows. The last test needs no window: it fills a menu on a bare widget in several orders
// and reads back the order in which the actions stand.
struct Entry {
    std::string name, text, shortcut;
    // Off by default, so that the expected rows name it just for entries with a check mark.
    bool checkable = false;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this function through the type's namespace and uses it when lists differ;
// without it, the failure would show raw bytes.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.name << ", \"" << e.text << "\", " << e.shortcut << (e.checkable ? ", checkable}" : "}");
}

// Keeps the order of the actions, which is part of what is compared. Shortcuts are written as
// portable text, so the expected strings hold on every platform; an action without one gives an
// empty string.
std::vector<Entry> entriesOf(const QList<QAction*>& actions) {
    std::vector<Entry> entries;
    for (const QAction* a : actions)
        entries.push_back({a->objectName().toStdString(), a->text().toStdString(),
                           a->shortcut().toString(QKeySequence::PortableText).toStdString(), a->isCheckable()});
    return entries;
}

class ContextMenu : public testing::StartedWindowTest {
protected:
    PlotView* plot() { return window.findChild<PlotView*>(QStringLiteral("Picture1_0")); }
    // Gives null for an unknown name, so callers check the result before using it.
    QAction* entry(const char* name) { return plot()->findChild<QAction*>(QLatin1String(name)); }
};

TEST_F(ContextMenu, ListsItsEntriesInOrderWithTheirTextsAndShortcuts) {
    // Under this policy Qt builds the context menu from the widget's own list of actions, so
    // checking that list checks the menu.
    EXPECT_EQ(plot()->contextMenuPolicy(), Qt::ActionsContextMenu);
    const std::vector<Entry> expected = {
        {"readoutAction", "Readout window", "Ctrl+R", true},
        {"exportAction", "Export matched Touchstone\u2026", ""},
        {"exportNetworkAction", "Export matching network\u2026", "Ctrl+Shift+E"},
        {"saveImageAction", "Save chart image\u2026", ""},
        {"saveLabelledImageAction", "Save labelled chart image\u2026", ""},
        {"copyLadderAction", "Copy ladder", "Ctrl+Shift+C"},
        {"copyBillAction", "Copy bill of materials", "Ctrl+Shift+B"},
        {"saveSessionAction", "Save Session", "Ctrl+S"},
        {"saveSessionAsAction", "Save Session As\u2026", "Ctrl+Shift+S"},
        {"openSessionAction", "Open Session\u2026", "Ctrl+Shift+O"},
        {"findBestValuesAction", "Find best values", "Ctrl+F"},
        {"partsAction", "Parts\u2026", "Ctrl+P"},
        {"showMenuAction", "Show", ""},
        {"searchAction", "Search\u2026", "Ctrl+Shift+F"},
        {"measurementsAction", "Measurements\u2026", "Ctrl+M"},
        {"potentialAction", "Potential\u2026", "Ctrl+Shift+P"},
        {"undoAction", "Undo applied result", "Ctrl+Z"},
        {"loadFileAction", "Load File\u2026", "Ctrl+O"},
    };
    EXPECT_EQ(entriesOf(plot()->actions()), expected);

    QAction* show = entry("showMenuAction");
    ASSERT_TRUE(show && show->menu());
    const std::vector<Entry> aids = {
        {"legendAction", "Legend", "", true},
        {"frequencyMarksAction", "Frequency marks", "", true},
        {"admittanceGridAction", "Admittance grid", "", true},
        {"targetCircleAction", "Target VSWR circle", "", true},
        {"frequencyAxisAction", "Frequency axis", "", true},
        {"searchBandsAction", "Further bands", "", true},
    };
    EXPECT_EQ(entriesOf(show->menu()->actions()), aids);
}

// Some entries work in another window as in the chart: the same actions, so that their
// shortcuts work there too and each is enabled as in the menu.
TEST_F(ContextMenu, SharesEntriesWithTheWindowsWhereTheirShortcutsWork) {
    // Entries are held as pointers because identity matters: a second action with the same text
    // and shortcut would not pass.
    struct Shared {
        QWidget* window;
        std::vector<QAction*> entries;
    };
    const Shared table[] = {
        {&window.companions().searchWindow(), {entry("undoAction"), entry("findBestValuesAction"), entry("copyLadderAction")}},
        {&window.chartTools().readout(), {entry("readoutAction")}},
        {&window.partsWindow(), {entry("partsAction")}},
    };
    for (const Shared& shared : table)
        for (QAction* action : shared.entries) {
            ASSERT_NE(action, nullptr);
            EXPECT_TRUE(shared.window->actions().contains(action))
                << action->objectName().toStdString() << " in " << shared.window->objectName().toStdString();
        }
}

// The menu's order is its own: entries handed over in any order stand in the order of the menu.
TEST(ChartMenuOrder, PutsEachEntryInItsPlaceWhateverOrderTheyComeIn) {
    using E = ChartMenu::Entry;
    // Three entries arrive sorted, reversed and in two mixed orders, so both inserting before an
    // existing entry and appending after one are exercised.
    const std::vector<std::vector<E>> arrivals = {
        {E::Readout, E::Parts, E::LoadFile},
        {E::LoadFile, E::Parts, E::Readout},
        {E::Parts, E::LoadFile, E::Readout},
        {E::Parts, E::Readout, E::LoadFile},
    };
    for (const std::vector<E>& order : arrivals) {
        // Built afresh for each order, and before the menu, so that the widget outlives the menu
        // that refers to it.
        QWidget chart;
        ChartMenu menu(chart);
        for (const E entry : order) {
            const char* name = entry == E::Readout ? "readout" : entry == E::Parts ? "parts" : "loadFile";
            // One entry is a ready-made action handed to place(), the others are made by add();
            // mixing them shows that both ways keep to the same order.
            if (entry == E::Parts)
                menu.place(entry, new QAction(QLatin1String(name), &chart));
            else
                menu.add(entry, name, QLatin1String(name), {}, chart, [] {});
        }
        QStringList texts;
        for (const QAction* a : chart.actions()) texts << a->text();
        EXPECT_EQ(texts, QStringList({"readout", "parts", "loadFile"})) << texts.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace ostrelic
