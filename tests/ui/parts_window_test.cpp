// The parts window on the real widgets: opened from the chart's context menu and with Ctrl+P,
// ideal parts by default with the Q fields disabled, every change applied to the chart at
// once (what the tool draws with the same models), bad fields refused with a reason, the main
// window untouched, and what it holds kept for the next run.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "form/readout.h"
#include "support/fakes.h"
#include "support/part_library_fixture.h"
#include "support/started_window.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/main_window.h"
#include "ui/qt/parts_window.h"
#include "ui/qt/plot_view.h"

namespace ostrelic {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

// The helpers find widgets by object name, so a widget renamed in the window makes findChild
// return null and the test that uses it fails on that pointer. The form and the window come from
// StartedWindowTest.
class PartsWindowTest : public testing::StartedWindowTest {
protected:
    // What one test keeps in the settings is no later test's first run.
    void TearDown() override {
        // This empties the whole store of this organisation and application, not just the parts/
        // keys, since a MainWindow made later in the same process reads the same store.
        QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear();
        StartedWindowTest::TearDown();
    }
    PartsWindow& parts() { return window.partsWindow(); }
    PlotView* plot() { return window.findChild<PlotView*>(QStringLiteral("Picture1_0")); }
    QCheckBox* ideal() { return parts().findChild<QCheckBox*>(QStringLiteral("idealParts")); }
    // The name is the family followed by the column: field("inductor", 0) finds "inductor0".
    // Column 0 holds Q0, column 1 F0 in MHz and column 2 the exponent, the order of PartModel's
    // first three numbers.
    QLineEdit* field(const char* family, int column) {
        return parts().findChild<QLineEdit*>(QStringLiteral("%1%2").arg(QLatin1String(family)).arg(column));
    }
    // The tests pass a PartsChoice cast to int as this box's index, so the box's items must stand
    // in the order of the enum.
    QComboBox* choice(const char* family) {
        return parts().findChild<QComboBox*>(QLatin1String(family) + QStringLiteral("Choice"));
    }
    // One field for each family, with its own meaning: the inductors' holds Cp in pF, the
    // capacitors' ESL in nH.
    QLineEdit* parasitic(const char* family) {
        return parts().findChild<QLineEdit*>(QLatin1String(family) + QStringLiteral("Parasitic"));
    }
    QPushButton* chooseButton(const char* family) {
        return parts().findChild<QPushButton*>(QLatin1String(family) + QStringLiteral("ChooseLibrary"));
    }
    std::string readoutText() { return window.chartTools().readout().cursorText().toStdString(); }
    // Slot 0 a shunt C of the list's first entry, slot 1 a series L.
    void loadWithLadder() {
        // A failed ASSERT in a helper returns from the helper alone; the test that called it goes
        // on, without data.
        ASSERT_TRUE(form.openDataFile(kExample));
        for (int m = 0; m < 2; ++m) {
            form.Match[static_cast<std::size_t>(m)].setValue(1);
            // The ladder has one part of each family, so a change to either family's model has a
            // part in the chart to act on.
            form.Component[static_cast<std::size_t>(m)].userPick(m == 0 ? 3 : 0);
        }
    }
    // The images are compared pixel by pixel, so two grabs match only if the plot has kept its
    // size between them.
    QImage chart() { return plot()->grab().toImage(); }
};

TEST_F(PartsWindowTest, OpensFromTheContextMenuAndTheShortcutWithIdealParts) {
    QAction* action = nullptr;
    // The text ends in the single ellipsis character, not three dots. Without a match the pointer
    // stays null, which the next assertion catches before it is used.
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
    // The disabled fields may show numbers, but while the box is ticked they do not reach the
    // models.
    EXPECT_TRUE(form.partModels().ideal());
    EXPECT_EQ(window.size(), before);
    // A Qt shortcut normally fires in the window its action belongs to, so the same action has to
    // be added to this window as well as to the plot.
    EXPECT_TRUE(parts().actions().contains(action)) << "the shortcut also works in the parts window";
}

// Walks from ideal to lossy and back, comparing the refresh count with a baseline: exactly one
// more for each of the first two changes, so a change applied twice fails as surely as one not
// applied.
TEST_F(PartsWindowTest, EveryChangeRefreshesTheChartAtOnce) {
    loadWithLadder();
    window.chartTools().setReadoutOpen(true);
    parts().open();
    const QImage idealChart = chart();
    const int refreshes = form.refreshCount;
    ideal()->click();  // lossy, with the fields' defaults
    EXPECT_EQ(form.refreshCount, refreshes + 1);
    // Nothing has been typed yet, so these are the defaults: Q 50 at 900 MHz with exponent 0.5 for
    // inductors, Q 200 at 1000 MHz with exponent -1 for capacitors.
    EXPECT_EQ(form.partModels(), (PartModels{PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}}));
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(field("inductor", c)->isEnabled());
    EXPECT_NE(chart(), idealChart);
    EXPECT_EQ(window.chartTools().readout().windowTitle(), QStringLiteral("Ostrelic Readout (lossy parts)"));
    EXPECT_EQ(chartLabelLines(form)[2], "Lossy parts: inductors Q 50@900^0.5, capacitors Q 200@1000^-1");

    // setText changes the text in one step, hence one refresh. F0 and the exponent keep their
    // values, so the model becomes 20, 900, 0.5.
    field("inductor", 0)->setText(QStringLiteral("20"));
    EXPECT_EQ(form.refreshCount, refreshes + 2);
    EXPECT_EQ(form.partModels().inductor, (PartModel{20, 900, 0.5}));
    // An empty Q0 is a valid entry that means no losses for the family, unlike a Q0 of 0, which is
    // refused.
    field("capacitor", 0)->clear();  // an empty Q0: ideal capacitors
    EXPECT_FALSE(form.partModels().capacitor);

    // The fields still hold 20 and the empty Q0; the tick overrides them, and the chart must match
    // the first grab exactly.
    ideal()->click();  // back to ideal: the chart as it was
    EXPECT_TRUE(form.partModels().ideal());
    EXPECT_EQ(chart(), idealChart);
    EXPECT_EQ(window.chartTools().readout().windowTitle(), QStringLiteral("Ostrelic Readout"));
}

TEST_F(PartsWindowTest, FieldsThatAreNoModelSayWhyAndChangeNothing) {
    loadWithLadder();
    // A valid entry goes in first, so that a refused one has something to overwrite if it were
    // applied by mistake.
    parts().setEntry({false, {"50", "900", "0.5"}, {"200", "1000", "-1"}});
    const PartModels applied = form.partModels();
    const int refreshes = form.refreshCount;
    // Four of the five cases leave the capacitors empty, which alone would mean ideal ones. Were
    // such an entry applied in part, the capacitors' 200@1000^-1 would vanish and the comparison
    // below would fail. The last two cases use the marks of the printed form Q@F^exponent: a field
    // takes a plain number, so they are refused too.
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
    // A problem names its family as the family's row does.
    QStringList labels;
    for (const QLabel* label : parts().findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Inductors")) && labels.contains(QStringLiteral("Capacitors")))
        << labels.join(QStringLiteral(", ")).toStdString();
    // A valid entry clears the message and is applied. The empty exponent stands for the
    // inductors' default of 0.5, and the empty capacitor fields give no model.
    parts().setEntry({false, {"50", "900", ""}, {"", "", ""}});
    EXPECT_EQ(parts().problem(), QString());
    EXPECT_EQ(form.partModels(), (PartModels{PartModel{50, 900, 0.5}, std::nullopt}));
}

// A Cp and an ESL the work holds (from a session) show in the window as its choices, and stay
// when the Q law is typed anew; "Ideal parts" sets them aside and brings them back.
TEST_F(PartsWindowTest, ShowsTheCpAndTheEslOfTheWorkAndKeepsThem) {
    loadWithLadder();
    // These lines write to the work behind the window's back; RefreshAll below is what brings the
    // values into its controls.
    form.partModels().inductorCpPf = 0.12;
    form.partModels().capacitorEslNh = 0.4;
    form.RefreshAll();
    EXPECT_FALSE(ideal()->isChecked());
    // A Cp or ESL without a Q law still counts as the choice with a parasitic; its Q0 field is
    // just left empty.
    EXPECT_EQ(parts().entry().choice, (std::array{PartsChoice::QLawParasitic, PartsChoice::QLawParasitic}));
    EXPECT_EQ(parts().entry().parasitic, (std::array<std::string, 2>{"0.12", "0.4"}));
    EXPECT_EQ(field("inductor", 0)->text(), QString()) << "no Q law: the inductors are lossless beside their Cp";
    // Typing Q0 alone is enough for a full model: 40 joins the 900 still in the F0 field, which
    // could not be empty, as a Q0 without F0 is refused.
    field("inductor", 0)->setText(QStringLiteral("40"));
    field("capacitor", 0)->setText(QStringLiteral("300"));
    EXPECT_EQ(form.partModels().inductor, (PartModel{40, 900, 0.5}));
    EXPECT_EQ(form.partModels().capacitor, (PartModel{300, 1000, -1}));
    EXPECT_EQ(form.partModels().inductorCpPf, 0.12);
    EXPECT_EQ(form.partModels().capacitorEslNh, 0.4);
    ideal()->click();
    EXPECT_TRUE(form.partModels().ideal());
    ideal()->click();
    // The last two numbers are the Cp in pF and the ESL in nH. The second click restores them
    // together with both Q laws, so the tick must not erase what the fields hold.
    EXPECT_EQ(form.partModels(), (PartModels{PartModel{40, 900, 0.5}, PartModel{300, 1000, -1}, 0.12, 0.4}));
}

// Each choice of a family applies at once: the chart refreshes once, and the readout and the
// labelled image name the models (and a library's part numbers).
TEST_F(PartsWindowTest, EachChoiceChangesTheReadoutAtOnce) {
    loadWithLadder();
    window.chartTools().setReadoutOpen(true);
    const std::string library = testing::makeTempFolder() + "/inductors";
    testing::writePartLibrary(library, {{{false, 1, 0.12, 50, 900, 0.5}, "L1N0.s2p", "IND-1N0"}}, {0.5, 3.0});
    // Answers the request for a folder in place of a person, and checks that the inductors' button
    // asks for the inductors' family.
    parts().askFolder = [&](PartFamily family, const QString&) {
        EXPECT_EQ(family, PartFamily::Inductor);
        return QString::fromStdString(library);
    };
    // Both families now start on the Q law with default numbers. The table begins with another
    // choice and never repeats one in a row, because setting a combo box to its current index
    // sends no signal and so would bring no refresh.
    ideal()->click();
    const QComboBox* inductors = choice("inductor");
    const struct {
        PartsChoice choice;
        PartModels models;
        std::string line;  // the readout's first line
    } cases[] = {
        {PartsChoice::Ideal, {std::nullopt, PartModel{200, 1000, -1}},
         "Lossy parts: inductors ideal, capacitors Q 200@1000^-1"},
        {PartsChoice::QLawParasitic, {PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}, 0.12, 0},
         "Parts as built: inductors Q 50@900^0.5 Cp 0.12 pF, capacitors Q 200@1000^-1"},
        {PartsChoice::QLaw, {PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}},
         "Lossy parts: inductors Q 50@900^0.5, capacitors Q 200@1000^-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int refreshes = form.refreshCount;
        // The capacitors' choice is left alone, so each expected model keeps 200, 1000, -1 for
        // them and an ESL of 0.
        choice("inductor")->setCurrentIndex(static_cast<int>(c.choice));
        EXPECT_EQ(form.refreshCount, refreshes + 1);
        EXPECT_EQ(form.partModels(), c.models);
        // One character more than the line is compared, so that the line must end there and not
        // merely start the same way.
        EXPECT_EQ(readoutText().substr(0, c.line.size() + 1), c.line + "\n");
        EXPECT_EQ(chartLabelLines(form)[2], c.line);
        // Both choices with a Q law enable the Q fields, while the Cp field needs the choice with
        // a parasitic.
        EXPECT_EQ(field("inductor", 0)->isEnabled(), c.choice != PartsChoice::Ideal);
        EXPECT_EQ(parasitic("inductor")->isEnabled(), c.choice == PartsChoice::QLawParasitic);
        EXPECT_EQ(parts().libraryLine(PartFamily::Inductor), QString());
    }
    EXPECT_EQ(inductors->currentIndex(), static_cast<int>(PartsChoice::QLaw));

    // A person picks the library choice, then its folder.
    const int refreshes = form.refreshCount;
    EXPECT_FALSE(chooseButton("inductor")->isEnabled());
    // Choosing a library before any folder is known is applied at once: the inductors become ideal
    // instead of keeping the Q law they had.
    choice("inductor")->setCurrentIndex(static_cast<int>(PartsChoice::Library));
    EXPECT_EQ(form.refreshCount, refreshes + 1);
    EXPECT_EQ(form.partModels(), (PartModels{std::nullopt, PartModel{200, 1000, -1}}));
    EXPECT_EQ(parts().libraryLine(PartFamily::Inductor), QStringLiteral("Ideal inductors: no library folder is chosen."));
    ASSERT_TRUE(chooseButton("inductor")->isEnabled());
    chooseButton("inductor")->click();
    EXPECT_EQ(form.refreshCount, refreshes + 2);
    EXPECT_EQ(inductors->currentIndex(), static_cast<int>(PartsChoice::Library));
    ASSERT_TRUE(form.partModels().inductorLibrary);
    // A library takes the place of the family's Q law, so the two are not set together.
    EXPECT_FALSE(form.partModels().inductor);
    EXPECT_EQ(parts().libraryLine(PartFamily::Inductor), QStringLiteral("1 part"));
    EXPECT_FALSE(field("inductor", 0)->isEnabled());
    const std::string line = "Parts as built: inductors measured, 1 part of " + library + ", capacitors Q 200@1000^-1";
    // The part numbers follow the slots, split by ";". Slot 0 is a capacitor without a library, so
    // its place is empty; slot 1 is the inductor, IND-1N0.
    EXPECT_EQ(readoutText(), line + "\nPart numbers: ;IND-1N0\n" + kHoverHintText);
    EXPECT_EQ(chartLabelLines(form)[3], "Part numbers: ;IND-1N0");
}

// A library folder that cannot be read: its line says so, and the family has ideal parts.
TEST_F(PartsWindowTest, AnUnreadableLibraryGivesItsLineAndIdealParts) {
    loadWithLadder();
    const std::string missing = testing::makeTempFolder() + "/none";
    PartsEntry entry{false, {"50", "900", ""}, {"200", "1000", ""}};
    // The choice, parasitic and library arrays put inductors at index 0 and capacitors at index 1.
    entry.choice = {PartsChoice::Library, PartsChoice::QLaw};
    entry.library[0] = missing;
    parts().setEntry(entry);
    // The inductors' 50 and 900 are valid, yet they do not stand in for the library: the fallback
    // is ideal parts.
    EXPECT_EQ(parts().libraryLine(PartFamily::Inductor).toStdString(),
              "Ideal inductors: the library cannot be read: " + missing + "/parts.csv: The file cannot be opened: No such file.");
    // An unreadable library is reported on its own line and not as a problem, since the rest of
    // the entry is still applied.
    EXPECT_EQ(parts().problem(), QString());
    EXPECT_EQ(form.partModels(), (PartModels{std::nullopt, PartModel{200, 1000, -1}}));
    EXPECT_EQ(chartLabelLines(form)[2], "Lossy parts: inductors ideal, capacitors Q 200@1000^-1");

    entry.library[0].clear();
    parts().setEntry(entry);
    EXPECT_EQ(parts().libraryLine(PartFamily::Inductor), QStringLiteral("Ideal inductors: no library folder is chosen."));
    EXPECT_EQ(form.partModels(), (PartModels{std::nullopt, PartModel{200, 1000, -1}}));
    // A Cp or an ESL that is no amount is refused as the Q fields are.
    entry.choice = {PartsChoice::QLawParasitic, PartsChoice::QLawParasitic};
    // Each pair has one good and one bad amount. The entry is refused as a whole: in the second,
    // the valid Cp of 0.1 is not applied either, and the models stay those of the entry before.
    for (const auto& [parasitic, problem] : {std::pair<std::array<std::string, 2>, const char*>{
                                                 {"-0.1", "0.4"}, "Not applied: Inductors: Cp must be a number of pF, 0 or more"},
                                             {{"0.1", "x"}, "Not applied: Capacitors: ESL must be a number of nH, 0 or more"}}) {
        entry.parasitic = parasitic;
        parts().setEntry(entry);
        EXPECT_EQ(parts().problem(), QLatin1String(problem));
        EXPECT_EQ(form.partModels(), (PartModels{std::nullopt, PartModel{200, 1000, -1}}));
    }
}

// Each new MainWindow plays the next run: it reads the settings as it is built and must apply the
// models as well as fill the fields.
TEST_F(PartsWindowTest, WhatItHoldsIsKeptForTheNextRun) {
    const PartsEntry entry{false, {"40", "1700", "0.6"}, {"500", "1000", ""}};
    parts().setEntry(entry);
    parts().open();
    parts().close();
    MainWindow next;
    EXPECT_EQ(next.partsWindow().entry(), entry);
    // The capacitors' exponent is kept as the empty text it was, and read as -1 when the model is
    // made.
    EXPECT_EQ(next.form().partModels(), (PartModels{PartModel{40, 1700, 0.6}, PartModel{500, 1000, -1}}));

    // The choices, the Cp or ESL and the library folder too; the library is read again.
    const std::string library = testing::makeTempFolder() + "/capacitors";
    testing::writePartLibrary(library, {{{true, 1, 0.4}, "C1P0.s1p", "CAP-1P0", false}}, {0.5, 3.0});
    PartsEntry built = entry;
    built.choice = {PartsChoice::QLawParasitic, PartsChoice::Library};
    // The capacitors use a library here, so their 0.4 has no effect on the models, but it must
    // still be kept with the entry.
    built.parasitic = {"0.15", "0.4"};
    built.library[1] = library;
    // This window is neither closed nor destroyed before the third is built, so setting the entry
    // has to be enough to store it.
    next.partsWindow().setEntry(built);
    MainWindow third;
    EXPECT_EQ(third.partsWindow().entry(), built);
    const PartModels& models = third.form().partModels();
    EXPECT_EQ(models.inductor, (PartModel{40, 1700, 0.6}));
    EXPECT_EQ(models.inductorCpPf, 0.15);
    ASSERT_TRUE(models.capacitorLibrary);
    // The library is found again from the stored folder path; the part is looked up by its value,
    // 1.
    EXPECT_EQ(models.capacitorLibrary->find(1)->partNumber, "CAP-1P0");
    EXPECT_EQ(third.partsWindow().libraryLine(PartFamily::Capacitor), QStringLiteral("1 part"));
}

// Each key is damaged in its own way, and each falls back by itself, so one bad key does not cost
// the good ones.
TEST_F(PartsWindowTest, HostileSettingsGiveTheDefaults) {
    QSettings settings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic"));
    settings.setValue(QStringLiteral("parts/ideal"), false);
    settings.setValue(QStringLiteral("parts/inductor"), QStringLiteral("not a list"));
    // This is a proper list of three texts, so it is loaded as typed; the refusal comes later,
    // when the fields are checked as a model.
    settings.setValue(QStringLiteral("parts/capacitor"), QStringList{QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("3")});
    // The two names are judged apart: the unknown "coil" becomes the Q law, while "q-parasitic"
    // beside it is kept.
    settings.setValue(QStringLiteral("parts/choice"), QStringList{QStringLiteral("coil"), QStringLiteral("q-parasitic")});
    settings.setValue(QStringLiteral("parts/parasitic"), 7);
    // One folder where two are needed: the whole list is dropped, and "a" is not taken for the
    // inductors.
    settings.setValue(QStringLiteral("parts/library"), QStringList{QStringLiteral("a")});
    // Writes the values out before the next window reads them.
    settings.sync();
    MainWindow next;
    EXPECT_EQ(next.partsWindow().entry().inductor, PartsEntry{}.inductor);
    EXPECT_EQ(next.partsWindow().entry().choice, (std::array{PartsChoice::QLaw, PartsChoice::QLawParasitic}));
    EXPECT_EQ(next.partsWindow().entry().parasitic, PartsEntry{}.parasitic);
    EXPECT_EQ(next.partsWindow().entry().library, PartsEntry{}.library);
    // The inductors' default fields are not applied either, as one refused family holds back the
    // whole entry and the models stay as they started.
    EXPECT_TRUE(next.form().partModels().ideal());  // the capacitors' Q0 is refused
    EXPECT_EQ(next.partsWindow().problem(), QStringLiteral("Not applied: Capacitors: Q0 must be a positive number"));
}

}  // namespace
}  // namespace ostrelic
