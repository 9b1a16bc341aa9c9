// The chart aids and the added measurements on the real window: each aid off until switched on
// in "Show" and kept in the settings; each drawn in its colour where it belongs and nowhere
// else, the chart beneath unchanged; with everything off the window shows the chart the tool
// renders, and "Save chart image…" writes it whatever is on, while the labelled image shows
// what is on. The Measurements window adds, renames, switches and removes measurements.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "form/chart_aids.h"
#include "support/cli_run.h"
#include "support/fakes.h"
#include "support/modal.h"
#include "support/started_window.h"
#include "ui/qt/chart_aids_menu.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/companions.h"
#include "ui/qt/measurements_window.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/readout_window.h"

namespace ostrelic {
namespace {

namespace fs = std::filesystem;

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";
const std::string kOther = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_seg.cti";

// qRgb sets alpha to 255, as pixel() does for an RGB32 image, so the two can be compared directly.
QRgb rgbOf(Rgb c) { return qRgb(c.r, c.g, c.b); }

// Each test starts with all aids off, the example loaded, slot 0 on as a shunt C, and the first
// band on from 824 to 894 MHz. The tests then compare the image the plot shows with the chart's
// own image, pixel by pixel, to find what an aid has added.
class Aids : public testing::StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // The window is a member, built before the base SetUp clears the settings, so clearing
        // them cannot undo anything it read while being built.
        for (std::size_t i = 0; i < 4; ++i) aids().aidAction(i)->setChecked(false);
        ASSERT_TRUE(form.openDataFile(kExample));
        form.Match[0].setValue(1);
        form.Component[0].userPick(3);  // shunt C
        // Entry 1 of the small capacitor list 0.5, 1, 2.2 is 1 pF, the value the command-line
        // render below has to name.
        form.Value[0].userPick(1);
        form.Text1[0].setText("824");
        form.Text1[1].setText("894");
        form.Check1[0].setValue(1);
        out_ = testing::makeTempFolder();
    }
    void TearDown() override {
        // Switching aids writes to the settings, so they are emptied here to keep one test's
        // choices out of the next.
        QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear();
        fs::remove_all(out_);
        StartedWindowTest::TearDown();
    }
    PlotView* plot() { return window.findChild<PlotView*>(QStringLiteral("Picture1_0")); }
    ChartAidsMenu& aids() { return window.companions().chartAids(); }
    // Both sides of a comparison are brought to RGB32, so only the pixels can make them differ.
    QImage chart() { return plot()->shownImage().convertToFormat(QImage::Format_RGB32); }
    // The image is returned by reference and unconverted, because a converted copy could have
    // another cacheKey and the identity checks would fail. The cast relies on the window's
    // Picture1_0 being an ImageSurface.
    const QImage& surfaceImage() { return static_cast<const ImageSurface&>(form.Picture1_0).image(); }
    const QImage& own() { return surfaceImage(); }
    QPointF gammaPixel(double re, double im) {
        const Scale s = form.Picture1_0.scale();
        return {s.toPixelX(static_cast<float>(re)), s.toPixelY(static_cast<float>(im))};
    }
    // Whether a pixel within one of (x, y) has the colour.
    static bool near(const QImage& image, QPointF at, QRgb colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // floor gives the pixel that contains the point, and the margin of one around it
                // absorbs rounding in the drawn curve.
                const int x = static_cast<int>(std::floor(at.x())) + dx, y = static_cast<int>(std::floor(at.y())) + dy;
                if (image.valid(x, y) && image.pixel(x, y) == colour) return true;
            }
        return false;
    }
    // Unlike near, this has no bounds check: the point must lie at least one pixel inside the
    // image.
    static bool allWhiteAround(const QImage& image, QPointF at) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixel(static_cast<int>(std::floor(at.x())) + dx, static_cast<int>(std::floor(at.y())) + dy) !=
                    qRgb(255, 255, 255))
                    return false;
        return true;
    }
    // Every pixel that differs from the chart's own has one of the colours.
    static void onlyDiffersIn(const QImage& shown, const QImage& chart, std::vector<QRgb> colours) {
        // The count guards against an empty pass: an aid that draws nothing leaves no wrong colour
        // behind, yet must fail.
        int differing = 0;
        for (int y = 0; y < chart.height(); ++y)
            for (int x = 0; x < chart.width(); ++x) {
                if (shown.pixel(x, y) == chart.pixel(x, y)) continue;
                ++differing;
                // A failed ASSERT leaves only this helper, and the calling test goes on. It also
                // stops the scan at the first wrong pixel instead of reporting thousands.
                ASSERT_NE(std::find(colours.begin(), colours.end(), shown.pixel(x, y)), colours.end())
                    << "at " << x << "," << y;
            }
        EXPECT_GT(differing, 0);
    }
    std::string out_;
    testing::ModalAnswers answers;
};

TEST_F(Aids, AreInTheShowMenuOffByDefaultAndOffTheChartIsTheToolsRender) {
    QAction* show = plot()->findChild<QAction*>(QStringLiteral("showMenuAction"));
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(plot()->actions().contains(show));
    ASSERT_NE(show->menu(), nullptr);
    QStringList texts;
    for (QAction* a : show->menu()->actions()) {
        texts << a->text();
        EXPECT_TRUE(a->isCheckable());
        EXPECT_FALSE(a->isChecked());
    }
    EXPECT_EQ(texts, (QStringList{"Legend", "Frequency marks", "Admittance grid", "Target VSWR circle"}));
    // Equal cache keys mean that both images share the same data, which is stricter than equal
    // pixels: no composed copy is made while nothing is on.
    EXPECT_EQ(plot()->shownImage().cacheKey(), surfaceImage().cacheKey()) << "the chart's own image is shown";

    const std::string cliPath = out_ + "/cli.png";
    // The arguments repeat by hand what SetUp did through the controls. A change to the slot,
    // value or band there needs the same change here, since the images must match exactly.
    const auto run = testing::runCliProgram({"render", kExample, "--ladder", "shunt-c=1", "--display", "smith",
                                             "--band1", "824:894", "--out", cliPath});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(chart(), QImage(QString::fromStdString(cliPath)).convertToFormat(QImage::Format_RGB32));
}

TEST_F(Aids, TheTargetCircleLiesAtItsVswrInItsColour) {
    aids().setTargetVswr(3);
    aids().aidAction(3)->setChecked(true);
    const QImage shown = chart();
    // A VSWR of 3 lies at |Γ| = (3 - 1) / (3 + 1) = 0.5.
    const double r = smithRadiusPixels(form.Picture1_0.scale(), 0.5);
    const QPointF c = gammaPixel(0, 0);
    int found = 0;
    // Sixteen directions, 22.5 degrees apart, are probed around the centre Γ = 0, and at least 14
    // must show the colour.
    for (int step = 0; step < 16; ++step) {
        const double a = step * std::numbers::pi / 8;
        found += near(shown, c + QPointF(r * std::cos(a), r * std::sin(a)), rgbOf(kTargetColour));
    }
    EXPECT_GE(found, 14);
    onlyDiffersIn(shown, own().convertToFormat(QImage::Format_RGB32), {rgbOf(kTargetColour)});
    // A new QSettings object reads the values back, so this checks what was stored and not what
    // the menu remembers.
    EXPECT_EQ(QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).value("aids/targetVswr").toDouble(), 3);
    EXPECT_TRUE(QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).value("aids/targetCircle").toBool());
}

// The circle g = 1 runs through Γ = 0 and -1 with its centre at -0.5; it is drawn where the
// chart is white, under everything else.
TEST_F(Aids, TheAdmittanceGridIsLightAndUnderTheChart) {
    aids().aidAction(2)->setChecked(true);
    const QImage shown = chart(), mine = own().convertToFormat(QImage::Format_RGB32);
    int found = 0, white = 0;
    // Step 0 is left out because it falls on Γ = 0, the centre of the chart. Step 8 gives -0.5 -
    // 0.5 = -1, the other end of the circle.
    for (int step = 1; step < 16; ++step) {
        const double a = step * std::numbers::pi / 8;
        const QPointF at = gammaPixel(-0.5 + 0.5 * std::cos(a), 0.5 * std::sin(a));
        // The grid lies beneath the chart, so a point on or beside the chart's own ink may hide it
        // and proves nothing.
        if (!allWhiteAround(mine, at)) continue;
        ++white;
        found += near(shown, at, rgbOf(kAdmittanceColour));
    }
    // Enough probes must remain after the skipping, or the equality below could hold with nothing
    // tested.
    EXPECT_GE(white, 6);
    EXPECT_EQ(found, white);
    onlyDiffersIn(shown, mine, {rgbOf(kAdmittanceColour)});
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != mine.pixel(x, y)) {
                // A changed pixel must have been white before. The colour check above cannot tell
                // this, as it would also accept grid lines drawn over a trace.
                ASSERT_EQ(mine.pixel(x, y), qRgb(255, 255, 255));
            }
}

TEST_F(Aids, FrequencyMarksStandAtTheBandEdgesWithTheirMHz) {
    aids().aidAction(1)->setChecked(true);
    const auto marks = frequencyMarks(form);
    ASSERT_EQ(marks.size(), 4u) << "two edges on the measured and on the matched trace";
    // The band's first and last points within 824..894 MHz: 830 and 890 on the 10 MHz grid.
    EXPECT_EQ(marks[0].freqMHz, 830);
    // The marks go edge by edge, not trace by trace: both marks at 830 MHz come before the last
    // one at 890.
    EXPECT_EQ(marks[1].freqMHz, 830);
    EXPECT_EQ(marks[3].freqMHz, 890);
    const QImage shown = chart();
    for (const FrequencyMark& m : marks) {
        bool found = false;
        // The probes sit three pixels out from the centre, along the arms of the mark. One hit
        // among the four is enough.
        for (const QPointF arm : {QPointF(3, 0), QPointF(-3, 0), QPointF(0, 3), QPointF(0, -3)})
            found = found || near(shown, QPointF(m.x, m.y) + arm, rgbOf(kMarkColour));
        EXPECT_TRUE(found) << m.freqMHz;
    }
    onlyDiffersIn(shown, own().convertToFormat(QImage::Format_RGB32), {rgbOf(kMarkColour)});
    form.Option1Group.userPick(1);  // VSWR: no marks outside the Smith display
    EXPECT_TRUE(frequencyMarks(form).empty());
}

TEST_F(Aids, TheLegendNamesEveryTraceWithItsColour) {
    ASSERT_TRUE(addMeasurement(form, kOther));
    aids().aidAction(0)->setChecked(true);
    const auto entries = legendEntries(form);
    // Two entries come before the band's, and the added measurement comes last, named after its
    // file without folder or extension.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].text, "BAND I");
    EXPECT_EQ(entries[3].text, "dualband_antenna_seg");
    const QImage shown = chart();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SwatchPlace s = legendSwatch(i);
        // The swatch is read at its exact pixel with no margin, so legendSwatch has to agree with
        // where the legend is really drawn.
        EXPECT_EQ(shown.pixel(s.x, s.y), rgbOf(entries[i].colour)) << entries[i].text;
    }
}

TEST_F(Aids, AnAddedMeasurementIsDrawnInItsColoursAndSavingThePlainChartLeavesItOut) {
    ASSERT_TRUE(addMeasurement(form, kOther));
    const QImage shown = chart(), mine = own().convertToFormat(QImage::Format_RGB32);
    // An added measurement brings two colours, its own and a lighter one.
    onlyDiffersIn(shown, mine, {rgbOf(addedColour(0)), rgbOf(lighterColour(addedColour(0)))});
    int matched = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) matched += shown.pixel(x, y) == rgbOf(addedColour(0));
    // The check above would pass with the lighter trace alone, so the pixels in the full colour
    // are counted as well.
    EXPECT_GT(matched, 50);

    // With the target circle on too, the plain file has to leave out an aid as well as the added
    // measurement.
    aids().aidAction(3)->setChecked(true);
    const QString plainPath = QString::fromStdString(out_ + "/plain.png");
    const QString labelledPath = QString::fromStdString(out_ + "/labelled.png");
    ASSERT_TRUE(window.chartTools().saveChartImage(plainPath, false));
    ASSERT_TRUE(window.chartTools().saveChartImage(labelledPath, true));
    EXPECT_EQ(QImage(plainPath).convertToFormat(QImage::Format_RGB32), mine);
    const QImage labelled = QImage(labelledPath).convertToFormat(QImage::Format_RGB32);
    // The labelled image is wider than the chart, which sits centred at its top edge: a width of
    // 436 would put it at x = 50. The copy must equal the shown chart, aid and added traces
    // included.
    EXPECT_EQ(labelled.copy((labelled.width() - 336) / 2, 0, 336, 336), chart());

    setMeasurementOn(form, 0, false);
    aids().aidAction(3)->setChecked(false);
    // With the measurement and the aid both off, the plot goes back to sharing the chart's own
    // image, although the measurement is still in the list.
    EXPECT_EQ(plot()->shownImage().cacheKey(), surfaceImage().cacheKey());
}

TEST_F(Aids, ShortcutsOfTheWindow) {
    const std::pair<const char*, QKeySequence> expected[] = {
        {"measurementsAction", QKeySequence(QStringLiteral("Ctrl+M"))},
        {"undoAction", QKeySequence(QStringLiteral("Ctrl+Z"))},
        {"loadFileAction", QKeySequence(QStringLiteral("Ctrl+O"))},
        {"copyLadderAction", QKeySequence(QStringLiteral("Ctrl+Shift+C"))},
    };
    for (const auto& [name, keys] : expected) {
        auto* action = plot()->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        // Finding the action as a child is not enough: Qt triggers a widget's shortcut only for
        // actions added to that widget.
        EXPECT_TRUE(plot()->actions().contains(action)) << name;
        EXPECT_EQ(action->shortcut(), keys) << name;
    }
}

TEST_F(Aids, TheMeasurementsWindowAddsRenamesSwitchesAndRemoves) {
    auto* measurementsAction = plot()->findChild<QAction*>(QStringLiteral("measurementsAction"));
    measurementsAction->trigger();
    MeasurementsWindow& w = window.companions().measurements();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ostrelic Measurements"));
    const std::string bad = testing::writeTempFile("bad.s1p", "no data\n");
    w.addFiles({QString::fromStdString(kOther), QString::fromStdString(bad)});
    ASSERT_EQ(w.list()->count(), 1);
    EXPECT_EQ(form.addedMeasurements.size(), 1u);
    // The good file is kept although the other one fails. The message box is modal, and the timer
    // in answers notes and dismisses it, without which addFiles would wait here for a click.
    EXPECT_EQ(answers.messages, std::vector<std::string>{"File format is not supported !!!"});
    QListWidgetItem* item = w.list()->item(0);
    item->setText(QStringLiteral("hand"));
    EXPECT_EQ(form.addedMeasurements[0].label, "hand");
    // The item is fetched again because a change to the list may replace its items, and the old
    // pointer would then be stale.
    item = w.list()->item(0);
    item->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(form.addedMeasurements[0].on);
    // Pending events run first, so an update of the list that was put off is finished before the
    // row is read again.
    QCoreApplication::processEvents();
    ASSERT_EQ(w.list()->count(), 1);
    EXPECT_EQ(w.list()->item(0)->text(), QStringLiteral("hand"));
    w.list()->item(0)->setCheckState(Qt::Checked);
    window.chartTools().setReadoutOpen(true);
    // The trailing spaces match the label as a padded column of the readout, not just the word
    // somewhere in the text.
    EXPECT_TRUE(window.chartTools().readout().bandText().contains(QStringLiteral("hand   ")));
    // Removal needs a selected row, so one is made current before the button is clicked.
    w.list()->setCurrentRow(0);
    w.findChild<QPushButton*>(QStringLiteral("removeMeasurement"))->click();
    EXPECT_TRUE(form.addedMeasurements.empty());
    EXPECT_EQ(w.list()->count(), 0);
    // The readout stays open throughout, so its text has to follow the removal without being
    // reopened.
    EXPECT_FALSE(window.chartTools().readout().bandText().contains(QStringLiteral("hand")));
}

}  // namespace
}  // namespace ostrelic
