// The Search window's bands: BAND I and II with their targets, further bands typed into its
// table, each bad text answered in one line with the engine's wording; the search it runs with
// them is the tool's for the same bands, targets and efficiency, row for row, with the margin
// and total columns; the results sort and filter by their number of parts.
#include <gtest/gtest.h>

// Before any Qt header, whose "slots" keyword would reach into it.
#include "support/snapshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <thread>

#include "form/chart_aids.h"
#include "form/readout.h"
#include "form/search_options.h"
#include "support/cli_run.h"
#include "support/fakes.h"
#include "support/modal.h"
#include "support/search_desk.h"
#include "support/started_window.h"
#include "ui/qt/chart_aids_menu.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/companions.h"
#include "ui/qt/main_window.h"
#include "ui/qt/measurements_window.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/readout_window.h"
#include "ui/qt/search_window.h"

namespace ostrelic {
namespace {

const std::string& kAssets = testing::kShippedAssets;
const std::string& kExample = testing::kShippedExample;

using testing::csvFields;
using testing::linesOf;

class SearchBandsTest : public testing::SearchDeskTest {
protected:
    void SetUp() override {
        SearchDeskTest::SetUp();
        search().show();
    }

    SearchWindow& search() { return window.companions().searchWindow(); }
    QTableWidget* bands() { return search().bands(); }
    void type(int row, int column, const QString& text) {
        bands()->item(row, column)->setText(text);
    }
    void run() {
        search().startSearch();
        QElapsedTimer clock;
        clock.start();
        while (search().search().running() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
    int column(const QString& header) {
        QTableWidget* t = search().results();
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->horizontalHeaderItem(c)->text() == header) return c;
        return -1;
    }
    QString cell(int row, const QString& header) { return search().results()->item(row, column(header))->text(); }
    // BAND I's target, and one further band with its edges and target.
    void targetBands(const QString& bandI, const QString& low, const QString& high, const QString& target) {
        search().addBand();
        type(0, 3, bandI);
        type(2, 1, low);
        type(2, 2, high);
        type(2, 3, target);
    }
    // Tolerances for a yield of the given samples.
    void sampleBoards(std::size_t samples) {
        form.searchOptions().inductorTolerance = "5%";
        form.searchOptions().capacitorTolerance = "0.1";
        form.searchOptions().yieldSamples = samples;
        search().follow();
    }

};

TEST_F(SearchBandsTest, TheFirstRowsAreTheMainWindowsBandsAndOnlyTheirTargetsAreTypedHere) {
    ASSERT_EQ(bands()->rowCount(), 2);
    EXPECT_EQ(bands()->item(0, 0)->text(), QStringLiteral("BAND I"));
    EXPECT_EQ(bands()->item(0, 1)->text(), QStringLiteral("824"));
    EXPECT_EQ(bands()->item(0, 2)->text(), QStringLiteral("894"));
    EXPECT_EQ(bands()->item(1, 0)->text(), QStringLiteral("BAND II (off)"));
    EXPECT_FALSE(bands()->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(bands()->item(0, 3)->flags() & Qt::ItemIsEditable);
    // An edge typed in the main window shows here at once.
    form.Text1[1].setText("900");
    form.Text1_LostFocus(1);
    EXPECT_EQ(bands()->item(0, 2)->text(), QStringLiteral("900"));
    type(0, 3, QStringLiteral("2.5"));
    EXPECT_EQ(form.searchOptions().bandTargets[0], "2.5");
}

// An edge or a target typed into the table, as accepted by Enter, shows at once in the readout's
// band figures and in the further bands drawn over the chart, as a band box of the main window
// does: with no other refresh in between, and for a removed band as for an added one.
TEST_F(SearchBandsTest, EachAcceptedEditShowsAtOnceInTheReadoutAndTheChart) {
    window.chartTools().setReadoutOpen(true);
    window.companions().chartAids().aidAction(5)->setChecked(true);  // "Further bands"
    search().findChild<QTabWidget*>(QStringLiteral("searchPages"))->setCurrentIndex(1);
    auto* plot = window.findChild<PlotView*>(QStringLiteral("Picture1_0"));
    const auto readout = [&] { return window.chartTools().readout().bandText().toStdString(); };
    // Whether a pixel on the screen has the further bands' colour, which the chart itself never uses.
    const auto drawsFurtherBands = [&] {
        const QImage shown = plot->shownImage().convertToFormat(QImage::Format_RGB32);
        const QRgb colour = qRgb(kSearchBandColour.r, kSearchBandColour.g, kSearchBandColour.b);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == colour) return true;
        return false;
    };
    // As a person types: the cell's editor opened, the text typed over, Enter.
    const auto typeAndEnter = [&](int row, int column, const QString& text) {
        // Moving to a cell opens its editor (the table edits on every trigger); the one shown
        // is the cell's, those closed before wait hidden for their deletion.
        const auto shownEditor = [&]() -> QLineEdit* {
            for (QLineEdit* editor : bands()->viewport()->findChildren<QLineEdit*>())
                if (editor->isVisible()) return editor;
            return nullptr;
        };
        bands()->setCurrentCell(row, column);
        if (!shownEditor()) bands()->editItem(bands()->item(row, column));
        QLineEdit* editor = shownEditor();
        ASSERT_NE(editor, nullptr) << row << "," << column;
        editor->selectAll();
        editor->insert(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
    };
    search().addBand();
    const struct {
        int row, column;
        const char* text;
        bool inReadout, drawn;     // whether Band 3 is in the readout's figures, and drawn
        const char* readoutHolds;  // what the readout holds, or "" for no target shown
    } steps[] = {
        {2, 1, "1850", false, false, ""},
        {2, 2, "1990", true, true, ""},
        // A target on one band only: the figures show it, and the search says what is missing.
        {2, 3, "3", true, true, "Target            VSWR 3, margin "},
        {0, 3, "2.5", true, true, "Target            VSWR 2.5, margin "},
        {2, 3, "1.5", true, true, "Target            VSWR 1.5, margin "},
        {2, 2, "1900", true, true, "Band 3, 1850.000 to 1900.000 MHz"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        typeAndEnter(step.row, step.column, QLatin1String(step.text));
        EXPECT_EQ(readout(), bandsWithMeasurementsText(form));
        EXPECT_EQ(readout().find("Band 3") != std::string::npos, step.inReadout) << readout();
        EXPECT_EQ(drawsFurtherBands(), step.drawn);
        const std::string holds = step.readoutHolds;
        if (holds.empty()) EXPECT_EQ(readout().find("Target"), std::string::npos) << readout();
        else EXPECT_NE(readout().find(holds), std::string::npos) << readout();
    }
    bands()->setCurrentCell(2, 1);
    search().removeBand();
    EXPECT_EQ(readout().find("Band 3"), std::string::npos) << readout();
    EXPECT_EQ(readout(), bandsWithMeasurementsText(form));
    EXPECT_FALSE(drawsFurtherBands());
}

// Before a load there is nothing for a band to show: a band added and typed runs no refresh,
// and the chart stays as start-up drew it.
class SearchBandsBeforeALoad : public testing::StartedWindowTest {};

TEST_F(SearchBandsBeforeALoad, ABandTypedRunsNoRefreshAndLeavesTheChart) {
    SearchWindow& search = window.companions().searchWindow();
    search.show();
    window.companions().chartAids().aidAction(5)->setChecked(true);
    const QImage before = window.findChild<PlotView*>(QStringLiteral("Picture1_0"))->shownImage();
    const int refreshes = form.refreshCount;
    search.addBand();
    search.bands()->item(2, 1)->setText(QStringLiteral("1850"));
    search.bands()->item(2, 2)->setText(QStringLiteral("1990"));
    search.bands()->setCurrentCell(2, 1);
    search.removeBand();
    EXPECT_EQ(form.refreshCount, refreshes);
    EXPECT_EQ(window.findChild<PlotView*>(QStringLiteral("Picture1_0"))->shownImage(), before);
    EXPECT_TRUE(form.searchOptions().bands.empty());
}

// Each fault in one line naming the band, in the words of the tool's --band.
TEST_F(SearchBandsTest, EachBadBandOrTargetIsAnsweredInOneLine) {
    search().addBand();
    ASSERT_EQ(bands()->rowCount(), 3);
    EXPECT_EQ(bands()->item(2, 0)->text(), QStringLiteral("Band 3"));
    EXPECT_EQ(bands()->currentRow(), 2) << "the new row takes the focus";
    struct Case {
        const char *low, *high, *target, *bandI, *line;
    };
    const Case cases[] = {
        {"", "1880", "", "", "Band 3: band edge '' is not a number."},
        {"1880", "1710", "", "", "Band 3: the low edge lies above the high edge."},
        {"1710", "1880", "1", "", "Band 3: a VSWR target must be a number above 1."},
        {"1710", "1880", "x", "", "Band 3: a VSWR target must be a number above 1."},
        {"1710", "1880", "3", "", "Targets on some bands only: give every band that is searched a target, or none."},
        {"1710", "1880", "-1dB", "-1dB", "BAND I: a target in dB needs the delivered power objective."},
        {"2300", "2400", "", "", "Band 3: it holds no point of the loaded measurement."},
        {"1710", "1880", "3", "2.5", ""},
    };
    for (const Case& c : cases) {
        type(2, 1, QLatin1String(c.low));
        type(2, 2, QLatin1String(c.high));
        type(2, 3, QLatin1String(c.target));
        type(0, 3, QLatin1String(c.bandI));
        EXPECT_EQ(search().bandsProblem().toStdString(), c.line) << c.low << ":" << c.high << "@" << c.target;
    }
    type(2, 1, QStringLiteral("1880"));
    type(2, 2, QStringLiteral("1710"));
    search().startSearch();
    EXPECT_EQ(search().status(), QStringLiteral("Band 3: the low edge lies above the high edge."));
    EXPECT_FALSE(search().search().running());
    bands()->setCurrentCell(2, 1);
    search().removeBand();
    EXPECT_EQ(bands()->rowCount(), 2);
    EXPECT_TRUE(form.searchOptions().bands.empty());
}

// The same bands, targets and efficiency in the tool give the same rows: the ladders in their
// order, and the margin and total figures to the decimals shown.
TEST_F(SearchBandsTest, ItsResultsAreTheToolsForTheSameBandsTargetsAndEfficiency) {
    const std::string curve = testing::makeTempFolder() + "/efficiency.csv";
    std::ofstream(curve) << "frequency_mhz,efficiency\n700,0.4\n1500,0.7\n2200,0.55\n";
    form.searchOptions().objective = Objective::Power;
    form.searchOptions().loadedEfficiency = EfficiencyFile{
        curve, std::get<EfficiencyCurve>(EfficiencyCurve::read("frequency_mhz,efficiency\n700,0.4\n1500,0.7\n2200,0.55\n"))};
    search().follow();
    targetBands(QStringLiteral("-1.5dB"), QStringLiteral("1850"), QStringLiteral("1990"), QStringLiteral("-2dB"));
    ASSERT_EQ(search().bandsProblem(), QString());
    run();
    const auto cli = testing::runCliProgram({"optimize", kExample, "--ladder", "shunt-c,series-l", "--band",
                                             "824:894@-1.5dB", "--band", "1850:1990@-2dB", "--objective", "power",
                                             "--efficiency", curve, "--values-dir", kAssets, "--top", "10"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const auto rows = linesOf(cli.out);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(csvFields(rows[0])[10], "margin");
    QTableWidget* table = search().results();
    ASSERT_EQ(table->rowCount(), 10) << search().status().toStdString();
    const int decimals = static_cast<int>(cell(0, QStringLiteral("Worst VSWR")).section('.', 1).size());
    for (int r = 0; r < 10; ++r) {
        const auto f = csvFields(rows[static_cast<std::size_t>(r + 1)]);
        EXPECT_EQ(table->item(r, 1)->text().toStdString(), f[1]) << r;
        EXPECT_EQ(cell(r, QStringLiteral("Worst total (dB)")).toStdString(), fixedDecimals(10 * std::log10(std::stod(f[8])), decimals));
        EXPECT_EQ(cell(r, QStringLiteral("Mean total (dB)")).toStdString(), fixedDecimals(10 * std::log10(std::stod(f[9])), decimals));
        EXPECT_EQ(cell(r, QStringLiteral("Margin (dB)")).toStdString(), fixedDecimals(std::stod(f[10]), decimals));
        // The difference to the first row, in dB of the margin the rows rank by.
        const double difference = std::stod(f[10]) - std::stod(csvFields(rows[1])[10]);
        EXPECT_EQ(cell(r, QStringLiteral("Difference")).toStdString(), fixedDecimals(difference, decimals)) << r;
    }
    EXPECT_EQ(cell(0, QStringLiteral("Difference")).toDouble(), 0);
}

// A yield sampled within the tolerances is the tool's for the same bands, targets, tolerances,
// samples and seed, row for row, though the window works it out off its own thread.
TEST_F(SearchBandsTest, ItsYieldIsTheToolsForTheSameSamples) {
    form.searchOptions().seed = 7;
    sampleBoards(2000);
    targetBands(QStringLiteral("2.7"), QStringLiteral("1850"), QStringLiteral("1990"), QStringLiteral("3"));
    ASSERT_EQ(search().bandsProblem(), QString());
    run();
    const auto cli = testing::runCliProgram({"optimize", kExample, "--ladder", "shunt-c,series-l", "--band", "824:894@2.7",
                                             "--band", "1850:1990@3", "--tolerance-l", "5%", "--tolerance-c", "0.1",
                                             "--yield", "2000", "--seed", "7", "--values-dir", kAssets, "--top", "10"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const auto rows = linesOf(cli.out);
    ASSERT_EQ(rows.size(), 11u);
    const auto header = csvFields(rows[0]);
    const auto at = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    ASSERT_LT(at("yield"), header.size());
    ASSERT_EQ(search().results()->rowCount(), 10) << search().status().toStdString();
    const int decimals = static_cast<int>(cell(0, QStringLiteral("Worst VSWR")).section('.', 1).size());
    bool differ = false;  // boards that differ in their yield, so that a wrong sample shows
    for (int r = 0; r < 10; ++r) {
        const auto f = csvFields(rows[static_cast<std::size_t>(r + 1)]);
        EXPECT_EQ(search().results()->item(r, 1)->text().toStdString(), f[1]) << r;
        EXPECT_EQ(cell(r, QStringLiteral("Margin")).toStdString(), fixedDecimals(std::stod(f[at("margin")]), decimals)) << r;
        EXPECT_EQ(cell(r, QStringLiteral("Yield (%)")).toStdString(), fixedDecimals(100 * std::stod(f[at("yield")]), 1)) << r;
        differ = differ || f[at("yield")] != csvFields(rows[1])[at("yield")];
    }
    EXPECT_TRUE(differ);
}

// While a long yield is worked out (the search itself done) the window goes on, and a Cancel
// ends it at once: the thread it runs on stops soon after, and no row is shown. The quickest of three tries, so that
// a loaded machine does not fail it; the whole yield takes many times the bound.
TEST_F(SearchBandsTest, ACancelDuringALongYieldStopsItPromptlyWithNothingShown) {
    form.searchOptions().results = kMaxResults;
    sampleBoards(kMaxYieldSamples);
    targetBands(QStringLiteral("2.7"), QStringLiteral("760"), QStringLiteral("2200"), QStringLiteral("3"));
    ASSERT_EQ(search().bandsProblem(), QString());
    SearchRun& runner = search().search();
    const SearchRun::Search real = runner.search;
    qint64 quickest = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Held by the thread alone: it goes when the thread's work ends.
        auto searched = std::make_shared<std::atomic<bool>>(false);
        const std::weak_ptr<std::atomic<bool>> thread = searched;
        runner.search = [real, searched](const SearchInput& in, std::stop_token stop, const SearchProgress& progress) {
            auto found = real(in, stop, progress);
            *searched = true;
            return found;
        };
        searched.reset();
        search().startSearch();
        runner.search = real;
        for (auto held = thread.lock(); held && !*held; held = thread.lock())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Meanwhile the window goes on: what comes is handled, and the yield runs on.
        QElapsedTimer meanwhile;
        meanwhile.start();
        while (meanwhile.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_LT(meanwhile.elapsed(), 2000);
        EXPECT_TRUE(runner.running());
        QElapsedTimer clock;
        clock.start();
        search().findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        while (!thread.expired() && clock.elapsed() < 60000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        quickest = std::min(quickest, clock.elapsed());
        QCoreApplication::processEvents();
        EXPECT_FALSE(runner.running());
        EXPECT_EQ(search().status(), QStringLiteral("Cancelled."));
        EXPECT_EQ(search().results()->rowCount(), 0);
    }
    EXPECT_LT(quickest, 2000);
}

// An efficiency file chosen in the Measurements window is the loaded measurement's (none chosen
// in its list); one that is no efficiency file is refused in one line and changes nothing.
TEST_F(SearchBandsTest, TheMeasurementsWindowChoosesTheLoadedMeasurementsEfficiency) {
    const std::string folder = testing::makeTempFolder();
    std::ofstream(folder + "/good.csv") << "frequency_mhz,efficiency\n700,0.5\n2200,0.5\n";
    std::ofstream(folder + "/bad.csv") << "frequency_mhz,efficiency\n700,1.5\n";
    MeasurementsWindow& measurements = window.companions().measurements();
    answers.files = {QString::fromStdString(folder + "/bad.csv")};
    measurements.chooseEfficiency();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages.front(), "The efficiency file '" + folder + "/bad.csv' is refused: line 2: an efficiency must lie above 0 and at most 1.");
    EXPECT_FALSE(form.searchOptions().loadedEfficiency);
    answers.files = {QString::fromStdString(folder + "/good.csv")};
    measurements.chooseEfficiency();
    ASSERT_TRUE(form.searchOptions().loadedEfficiency);
    EXPECT_EQ(form.searchOptions().loadedEfficiency->path, folder + "/good.csv");
    EXPECT_EQ(form.searchOptions().loadedEfficiency->curve.at(1000), 0.5);
    measurements.clearEfficiency();
    EXPECT_FALSE(form.searchOptions().loadedEfficiency);
}

// The best of each number of parts: the rank restarts in each group, as the tool's does, and
// the groups can be shown alone or sorted by their number of parts.
TEST_F(SearchBandsTest, EachNumberOfPartsIsAGroupToSortAndFilterBy) {
    search().findChild<QCheckBox*>(QStringLiteral("fewerParts"))->setChecked(true);
    search().findChild<QCheckBox*>(QStringLiteral("perCount"))->setChecked(true);
    search().findChild<QSpinBox*>(QStringLiteral("resultCount"))->setValue(3);
    run();
    const auto cli = testing::runCliProgram({"optimize", kExample, "--ladder", "shunt-c,series-l", "--band1", "824:894",
                                             "--fewer", "--per-count", "--values-dir", kAssets, "--top", "3"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const auto rows = linesOf(cli.out);
    QTableWidget* table = search().results();
    ASSERT_EQ(table->rowCount(), 6);
    ASSERT_EQ(rows.size(), 7u);
    for (int r = 0; r < 6; ++r) {
        const auto f = csvFields(rows[static_cast<std::size_t>(r + 1)]);
        EXPECT_EQ(table->item(r, 0)->text().toStdString(), f[0]);
        EXPECT_EQ(table->item(r, 1)->text().toStdString(), f[1]);
        EXPECT_EQ(table->item(r, 2)->text().toStdString(), f[4]);
    }
    auto* filter = search().findChild<QComboBox*>(QStringLiteral("partsFilter"));
    filter->setCurrentIndex(2);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(table->isRowHidden(r), table->item(r, 2)->text() != QStringLiteral("2")) << r;
    filter->setCurrentIndex(0);
    // Sorted by parts, most first: the 2-part group leads, and a row applied is the one shown.
    table->sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("2"));
    const std::string ladder = table->item(0, 1)->text().toStdString();
    ASSERT_TRUE(search().applyRow(0));
    EXPECT_EQ(ladderText(ladderOn(form)), ladder);
}

// Without "Also ladders with two neighbours of one kind" the space leaves them out, as the
// tool's does without --reducible.
TEST_F(SearchBandsTest, ReducibleLaddersOnlyWhenAskedFor) {
    form.Component[1].userPick(3);  // shunt C beside shunt C
    const auto neighbours = [&] {
        run();
        int found = 0;
        for (int r = 0; r < search().results()->rowCount(); ++r)
            if (search().results()->item(r, 2)->text() == QStringLiteral("2")) ++found;
        return found;
    };
    EXPECT_FALSE(form.searchOptions().reducible);
    EXPECT_EQ(neighbours(), 0) << search().status().toStdString();
    search().findChild<QCheckBox*>(QStringLiteral("reducible"))->setChecked(true);
    EXPECT_EQ(neighbours(), 10);
}

}  // namespace
}  // namespace ostrelic
