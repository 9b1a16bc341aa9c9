// "Find best values" in the window (offscreen): in the chart's context menu and on Ctrl+F,
// disabled with the reason until there is data and a slot on, and once run it leaves the
// Value lists, the scroll bars and CompValue on the combination the tool prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QScrollBar>

#include "support/cli_run.h"
#include "ui/qt/best_values.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plot_view.h"

namespace ostrelic {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

class BestValuesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        form().valueListFolders = {OSTRELIC_SOURCE_DIR "/assets"};
        ASSERT_TRUE(form().Form_Load());
    }
    Form1& form() { return window.form(); }
    QAction* action() { return window.bestValues().action(); }
    template <typename W>
    W* widget(const std::string& name) {
        return window.findChild<W*>(QString::fromStdString(name));
    }

    MainWindow window;
};

TEST_F(BestValuesWindow, IsInTheChartsMenuAndOnCtrlF) {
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

TEST_F(BestValuesWindow, IsDisabledWithTheReasonUntilThereIsSomethingToSearch) {
    EXPECT_FALSE(action()->isEnabled());
    EXPECT_TRUE(action()->toolTip().contains(QStringLiteral("load a measurement")));
    ASSERT_TRUE(form().openDataFile(kExample));
    form().Match[0].setValue(0);
    EXPECT_FALSE(action()->isEnabled());
    EXPECT_TRUE(action()->toolTip().contains(QStringLiteral("No matching slot is on")));
    form().Match[0].setValue(1);
    EXPECT_TRUE(action()->isEnabled());
}

TEST_F(BestValuesWindow, ChoosesTheCombinationTheToolPrints) {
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
    action()->trigger();  // returns once the search has ended and its result is chosen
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
TEST_F(BestValuesWindow, CancelledSearchChangesNothing) {
    ASSERT_TRUE(form().openDataFile(kExample));
    for (std::size_t m = 0; m < 4; ++m) form().Match[m].setValue(1);
    const auto before = form().state.CompValue;
    std::array<int, 4> lists{}, bars{};
    for (std::size_t m = 0; m < 4; ++m) lists[m] = form().Value[m].ListIndex(), bars[m] = form().VScroll1[m].Value();
    bool cancelled = false;
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = window.findChild<QProgressDialog*>();
        ASSERT_NE(dialog, nullptr);
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();  // as a person would: the button, not the dialog's cancel() slot
        cancelled = true;
    });
    action()->trigger();
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(form().state.CompValue, before);
    for (std::size_t m = 0; m < 4; ++m) {
        EXPECT_EQ(form().Value[m].ListIndex(), lists[m]);
        EXPECT_EQ(form().VScroll1[m].Value(), bars[m]);
    }
}

}  // namespace
}  // namespace ostrelic
