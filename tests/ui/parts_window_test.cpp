// The parts window on the real widgets: opened from the chart's context menu and with Ctrl+P,
// ideal parts by default with the Q fields disabled, every change applied to the chart at
// once (what the tool draws with the same models), bad fields refused with a reason, the main
// window untouched, and what it holds kept for the next run.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>

#include "form/readout.h"
#include "support/started_window.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/main_window.h"
#include "ui/qt/parts_window.h"
#include "ui/qt/plot_view.h"

namespace ostrelic {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

class PartsWindowTest : public testing::StartedWindowTest {
protected:
    // What one test keeps in the settings is no later test's first run.
    void TearDown() override {
        QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear();
        StartedWindowTest::TearDown();
    }
    PartsWindow& parts() { return window.partsWindow(); }
    PlotView* plot() { return window.findChild<PlotView*>(QStringLiteral("Picture1_0")); }
    QCheckBox* ideal() { return parts().findChild<QCheckBox*>(QStringLiteral("idealParts")); }
    QLineEdit* field(const char* family, int column) {
        return parts().findChild<QLineEdit*>(QStringLiteral("%1%2").arg(QLatin1String(family)).arg(column));
    }
    // Slot 0 a shunt C of the list's first entry, slot 1 a series L.
    void loadWithLadder() {
        ASSERT_TRUE(form.openDataFile(kExample));
        for (int m = 0; m < 2; ++m) {
            form.Match[static_cast<std::size_t>(m)].setValue(1);
            form.Component[static_cast<std::size_t>(m)].userPick(m == 0 ? 3 : 0);
        }
    }
    QImage chart() { return plot()->grab().toImage(); }
};

TEST_F(PartsWindowTest, OpensFromTheContextMenuAndTheShortcutWithIdealParts) {
    QAction* action = nullptr;
    for (QAction* a : plot()->actions())
        if (a->text() == QStringLiteral("Parts\u2026")) action = a;
    ASSERT_TRUE(action);
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    const QSize before = window.size();
    EXPECT_FALSE(parts().isVisible());
    action->trigger();
    EXPECT_TRUE(parts().isVisible());
    EXPECT_EQ(parts().windowTitle(), QStringLiteral("Ostrelic Parts"));
    EXPECT_FALSE(parts().isModal());
    EXPECT_TRUE(ideal()->isChecked());
    for (const char* family : {"inductor", "capacitor"})
        for (int c = 0; c < 3; ++c) EXPECT_FALSE(field(family, c)->isEnabled()) << family << c;
    EXPECT_TRUE(form.partModels().ideal());
    EXPECT_EQ(window.size(), before);
    EXPECT_TRUE(parts().actions().contains(action)) << "the shortcut also works in the parts window";
}

TEST_F(PartsWindowTest, EveryChangeRefreshesTheChartAtOnce) {
    loadWithLadder();
    window.chartTools().setReadoutOpen(true);
    parts().open();
    const QImage idealChart = chart();
    const int refreshes = form.refreshCount;
    ideal()->click();  // lossy, with the fields' defaults
    EXPECT_EQ(form.refreshCount, refreshes + 1);
    EXPECT_EQ(form.partModels(), (PartModels{PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}}));
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(field("inductor", c)->isEnabled());
    EXPECT_NE(chart(), idealChart);
    EXPECT_EQ(window.chartTools().readout().windowTitle(), QStringLiteral("Ostrelic Readout (lossy parts)"));
    EXPECT_EQ(chartLabelLines(form)[2], "Lossy parts: inductors Q 50@900^0.5, capacitors Q 200@1000^-1");

    field("inductor", 0)->setText(QStringLiteral("20"));
    EXPECT_EQ(form.refreshCount, refreshes + 2);
    EXPECT_EQ(form.partModels().inductor, (PartModel{20, 900, 0.5}));
    field("capacitor", 0)->clear();  // an empty Q0: ideal capacitors
    EXPECT_FALSE(form.partModels().capacitor);

    ideal()->click();  // back to ideal: the chart as it was
    EXPECT_TRUE(form.partModels().ideal());
    EXPECT_EQ(chart(), idealChart);
    EXPECT_EQ(window.chartTools().readout().windowTitle(), QStringLiteral("Ostrelic Readout"));
}

TEST_F(PartsWindowTest, FieldsThatAreNoModelSayWhyAndChangeNothing) {
    loadWithLadder();
    parts().setEntry({false, {"50", "900", "0.5"}, {"200", "1000", "-1"}});
    const PartModels applied = form.partModels();
    const int refreshes = form.refreshCount;
    const std::vector<std::pair<PartsEntry, std::string>> cases = {
        {{false, {"0", "900", ""}, {"", "", ""}}, "Not applied: Inductors: Q0 must be a positive number"},
        {{false, {"50", "", ""}, {"", "", ""}}, "Not applied: Inductors: F0 must be a positive number of MHz"},
        {{false, {"50", "900", "x"}, {"", "", ""}}, "Not applied: Inductors: the exponent must be a number"},
        {{false, {"50", "900", ""}, {"200", "1e3^2", ""}}, "Not applied: Capacitors: '1e3^2' is not a number"},
        {{false, {"50@1", "900", ""}, {"", "", ""}}, "Not applied: Inductors: '50@1' is not a number"},
    };
    for (const auto& [entry, problem] : cases) {
        parts().setEntry(entry);
        EXPECT_EQ(parts().problem().toStdString(), problem);
        EXPECT_EQ(form.partModels(), applied);
        EXPECT_EQ(form.refreshCount, refreshes);
    }
    parts().setEntry({false, {"50", "900", ""}, {"", "", ""}});
    EXPECT_EQ(parts().problem(), QString());
    EXPECT_EQ(form.partModels(), (PartModels{PartModel{50, 900, 0.5}, std::nullopt}));
}

// The window sets the Q laws alone: a Cp and an ESL the work holds (from a session) stay.
TEST_F(PartsWindowTest, KeepsTheCpAndTheEslItDoesNotShow) {
    loadWithLadder();
    form.partModels().inductorCpPf = 0.12;
    form.partModels().capacitorEslNh = 0.4;
    form.RefreshAll();
    parts().setEntry({false, {"40", "900", ""}, {"300", "1000", ""}});
    EXPECT_EQ(form.partModels().inductor, (PartModel{40, 900, 0.5}));
    EXPECT_EQ(form.partModels().capacitor, (PartModel{300, 1000, -1}));
    EXPECT_EQ(form.partModels().inductorCpPf, 0.12);
    EXPECT_EQ(form.partModels().capacitorEslNh, 0.4);
    parts().setEntry({true, {"40", "900", ""}, {"300", "1000", ""}});
    EXPECT_FALSE(form.partModels().inductor);
    EXPECT_EQ(form.partModels().inductorCpPf, 0.12);
}

TEST_F(PartsWindowTest, WhatItHoldsIsKeptForTheNextRun) {
    const PartsEntry entry{false, {"40", "1700", "0.6"}, {"500", "1000", ""}};
    parts().setEntry(entry);
    parts().open();
    parts().close();
    MainWindow next;
    EXPECT_EQ(next.partsWindow().entry(), entry);
    EXPECT_EQ(next.form().partModels(), (PartModels{PartModel{40, 1700, 0.6}, PartModel{500, 1000, -1}}));
}

TEST_F(PartsWindowTest, HostileSettingsGiveTheDefaults) {
    QSettings settings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic"));
    settings.setValue(QStringLiteral("parts/ideal"), false);
    settings.setValue(QStringLiteral("parts/inductor"), QStringLiteral("not a list"));
    settings.setValue(QStringLiteral("parts/capacitor"), QStringList{QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("3")});
    settings.sync();
    MainWindow next;
    EXPECT_EQ(next.partsWindow().entry().inductor, PartsEntry{}.inductor);
    EXPECT_TRUE(next.form().partModels().ideal());  // the capacitors' Q0 is refused
    EXPECT_EQ(next.partsWindow().problem(), QStringLiteral("Not applied: Capacitors: Q0 must be a positive number"));
}

}  // namespace
}  // namespace ostrelic
