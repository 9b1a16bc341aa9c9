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

#include "form/added_measurements.h"
#include "form/chart_aids.h"
#include "form/search_options_state.h"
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

// Runs the started window with one measured antenna, a shunt C and a band from 824 to 894, and
// compares two images of it pixel by pixel: the one the plot view shows and the one the form's own
// surface holds. Tests switch an aid through its menu action, take both images, and check that the
// differing pixels have the aid's colour and lie where a position computed from the form's state
// says. Equal cache keys prove that nothing was drawn over the chart. Switching an aid also writes
// to the settings, so these are cleared after a test. The later tests work on added measurements,
// their window and the shortcuts.
const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";
const std::string kOther = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_seg.cti";

QRgb rgbOf(Rgb c) { return qRgb(c.r, c.g, c.b); }

class Aids : public testing::StartedWindowTest {
protected:
    // The base class goes first because the window and the form come from it. If the example
    // cannot be opened, the fatal assertion ends the set-up and the test body does not run.
    void SetUp() override {
        StartedWindowTest::SetUp();
        for (std::size_t i = 0; i < 5; ++i) aids().aidAction(i)->setChecked(false);
        ASSERT_TRUE(form.openDataFile(kExample));
        // These picks must agree with the arguments given to the command-line tool in the first
        // test (shunt-c=1, band 824:894), or the two renders would no longer be the same chart.
        form.Match[0].setValue(1);
        form.Component[0].userPick(3);  // shunt C
        form.Value[0].userPick(1);
        form.Text1[0].setText("824");
        form.Text1[1].setText("894");
        form.Check1[0].setValue(1);
        out_ = testing::makeTempFolder();
    }
    // The aids and the target VSWR are stored under the program's settings name, so without this
    // clearing a switched-on aid would carry over into the next test.
    void TearDown() override {
        QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear();
        fs::remove_all(out_);
        StartedWindowTest::TearDown();
    }
    PlotView* plot() { return window.findChild<PlotView*>(QStringLiteral("Picture1_0")); }
    ChartAidsMenu& aids() { return window.companions().chartAids(); }
    // Comparing images needs one format on both sides. In RGB32 a pixel reads back opaque, so it
    // can also be compared directly with a value made by qRgb.
    QImage chart() { return plot()->shownImage().convertToFormat(QImage::Format_RGB32); }
    // Returned by reference and unconverted, so that its cache key can be compared with that of
    // the shown image. The cast is unchecked and relies on the surface being an ImageSurface.
    const QImage& surfaceImage() { return static_cast<const ImageSurface&>(form.Picture1_0).image(); }
    const QImage& own() { return surfaceImage(); }
    // Maps a reflection coefficient to chart pixels with the scale in force at the call, so it
    // gives a meaningful place only while the Smith display is picked.
    QPointF gammaPixel(double re, double im) {
        const Scale s = form.Picture1_0.scale();
        return {s.toPixelX(static_cast<float>(re)), s.toPixelY(static_cast<float>(im))};
    }
    // Whether a pixel within one of (x, y) has the colour.
    static bool near(const QImage& image, QPointF at, QRgb colour) {
        // The one-pixel margin absorbs rounding in drawing: for (10.7, 20.2) columns 9 to 11 and
        // rows 19 to 21 are looked at. Places outside the image are skipped, so a point far
        // outside gives false.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = static_cast<int>(std::floor(at.x())) + dx, y = static_cast<int>(std::floor(at.y())) + dy;
                if (image.valid(x, y) && image.pixel(x, y) == colour) return true;
            }
        return false;
    }
    // Looks at the same nine pixels as near() but without a bounds check, so the point must lie at
    // least one pixel inside the image.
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
        // Counted so that two equal images fail as well: an aid that draws nothing would otherwise
        // pass. Both images must have the same size and format. The fatal assertion in the loop
        // leaves this helper at the first wrong pixel, not the calling test.
        int differing = 0;
        for (int y = 0; y < chart.height(); ++y)
            for (int x = 0; x < chart.width(); ++x) {
                if (shown.pixel(x, y) == chart.pixel(x, y)) continue;
                ++differing;
                ASSERT_NE(std::find(colours.begin(), colours.end(), shown.pixel(x, y)), colours.end())
                    << "at " << x << "," << y << ": " << std::hex << shown.pixel(x, y);
            }
        EXPECT_GT(differing, 0);
    }
    std::string out_;
    // Collects the messages of modal dialogs, which the Measurements test reads after adding a
    // file that cannot be used.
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
    // The order of these texts is also the order of the indexes passed to aidAction: 0 is the
    // legend, 3 the target circle, 5 the further bands.
    EXPECT_EQ(texts, (QStringList{"Legend", "Frequency marks", "Admittance grid", "Target VSWR circle", "Frequency axis",
                                  "Further bands"}));
    // An equal cache key is stricter than equal pixels: it shows that the view hands on the
    // chart's image itself and not a copy with nothing painted on it.
    EXPECT_EQ(plot()->shownImage().cacheKey(), surfaceImage().cacheKey()) << "the chart's own image is shown";

    const std::string cliPath = out_ + "/cli.png";
    // The tool gets the state that SetUp gave the form, and its picture must match the window's in
    // every pixel.
    const auto run = testing::runCliProgram({"render", kExample, "--ladder", "shunt-c=1", "--display", "smith",
                                             "--band1", "824:894", "--out", cliPath});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(chart(), QImage(QString::fromStdString(cliPath)).convertToFormat(QImage::Format_RGB32));
}

TEST_F(Aids, TheTargetCircleLiesAtItsVswrInItsColour) {
    aids().setTargetVswr(3);
    aids().aidAction(3)->setChecked(true);
    const QImage shown = chart();
    // A VSWR of 3 means a reflection coefficient of (3 - 1) / (3 + 1) = 0.5, hence the radius
    // asked for here.
    const double r = smithRadiusPixels(form.Picture1_0.scale(), 0.5);
    const QPointF c = gammaPixel(0, 0);
    int found = 0;
    // Samples the circle every 22.5 degrees. Two of the sixteen places may miss; the check after
    // it makes sure that no other colour was added.
    for (int step = 0; step < 16; ++step) {
        const double a = step * std::numbers::pi / 8;
        found += near(shown, c + QPointF(r * std::cos(a), r * std::sin(a)), rgbOf(kTargetColour));
    }
    EXPECT_GE(found, 14);
    onlyDiffersIn(shown, own().convertToFormat(QImage::Format_RGB32), {rgbOf(kTargetColour)});
    EXPECT_EQ(QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).value("aids/targetVswr").toDouble(), 3);
    EXPECT_TRUE(QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).value("aids/targetCircle").toBool());
}

// The circle g = 1 runs through Γ = 0 and -1 with its centre at -0.5; it is drawn where the
// chart is white, under everything else.
TEST_F(Aids, TheAdmittanceGridIsLightAndUnderTheChart) {
    aids().aidAction(2)->setChecked(true);
    const QImage shown = chart(), mine = own().convertToFormat(QImage::Format_RGB32);
    int found = 0, white = 0;
    // Step 4, for example, gives -0.5 + 0.5j, whose admittance is 1 - 2j, so g is 1 there. Step 0
    // would be the chart's centre and is left out.
    for (int step = 1; step < 16; ++step) {
        const double a = step * std::numbers::pi / 8;
        const QPointF at = gammaPixel(-0.5 + 0.5 * std::cos(a), 0.5 * std::sin(a));
        // Where the chart has drawn something nearby, the grid may be hidden beneath it, so such
        // places prove nothing and are not counted.
        if (!allWhiteAround(mine, at)) continue;
        ++white;
        found += near(shown, at, rgbOf(kAdmittanceColour));
    }
    // Guards the comparison after it, which would hold trivially if no white place had been found.
    EXPECT_GE(white, 6);
    EXPECT_EQ(found, white);
    onlyDiffersIn(shown, mine, {rgbOf(kAdmittanceColour)});
    // The colour check above would also accept grid pixels painted over a trace; this one demands
    // that whatever changed was white before.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != mine.pixel(x, y)) {
                ASSERT_EQ(mine.pixel(x, y), qRgb(255, 255, 255));
            }
}

TEST_F(Aids, FrequencyMarksStandAtTheBandEdgesWithTheirMHz) {
    aids().aidAction(1)->setChecked(true);
    const auto marks = frequencyMarks(form);
    // The marks run by edge and then by trace, so the first two share the lower edge and the last
    // belongs to the upper one.
    ASSERT_EQ(marks.size(), 4u) << "two edges on the measured and on the matched trace";
    // The band's first and last points within 824..894 MHz: 830 and 890 on the 10 MHz grid.
    EXPECT_EQ(marks[0].freqMHz, 830);
    EXPECT_EQ(marks[1].freqMHz, 830);
    EXPECT_EQ(marks[3].freqMHz, 890);
    const QImage shown = chart();
    for (const FrequencyMark& m : marks) {
        bool found = false;
        // Looks three pixels from the mark's centre in four directions and is content with one
        // hit, since an arm may be covered by something else.
        for (const QPointF arm : {QPointF(3, 0), QPointF(-3, 0), QPointF(0, 3), QPointF(0, -3)})
            found = found || near(shown, QPointF(m.x, m.y) + arm, rgbOf(kMarkColour));
        EXPECT_TRUE(found) << m.freqMHz;
    }
    onlyDiffersIn(shown, own().convertToFormat(QImage::Format_RGB32), {rgbOf(kMarkColour)});
    form.Option1Group.userPick(1);  // VSWR: no marks outside the Smith display
    EXPECT_TRUE(frequencyMarks(form).empty());
}

// The frequencies under the rectangular plot stand on the grid's own dotted lines, the captions
// on its upper lines, each text in the aid's colour; the step is the smallest that gives at most
// six; the plain chart image leaves them out.
TEST_F(Aids, TheFrequencyAxisLabelsTheGridWhereTheGridIs) {
    // Display 1 is the VSWR plot and 2 the loss plot, as the expected captions show. Labels and
    // the chart's own image are taken anew after the pick, because both depend on the display.
    for (const int display : {1, 2}) {
        form.Option1Group.userPick(display);
        aids().aidAction(4)->setChecked(true);
        const auto labels = frequencyAxisLabels(form);
        const QImage mine = own().convertToFormat(QImage::Format_RGB32);
        // A dotted grid line of the chart itself within a pixel of column x, or of row y.
        const auto gridColumn = [&](double x) {
            // Black pixels are summed over three neighbouring columns, and columns outside the
            // image add nothing. The limit of 60 leaves room for the gaps of a dotted line.
            int black = 0;
            for (int c = static_cast<int>(std::floor(x)) - 1; c <= static_cast<int>(std::floor(x)) + 1; ++c)
                for (int y = 0; y < mine.height() && c >= 0 && c < mine.width(); ++y) black += mine.pixel(c, y) == qRgb(0, 0, 0);
            return black > 60;
        };
        const auto gridRow = [&](double y) {
            int black = 0;
            for (int r = static_cast<int>(std::floor(y)) - 1; r <= static_cast<int>(std::floor(y)) + 1; ++r)
                for (int x = 0; x < mine.width() && r >= 0 && r < mine.height(); ++x) black += mine.pixel(x, r) == qRgb(0, 0, 0);
            return black > 60;
        };
        std::vector<double> mhz;
        std::vector<std::string> captions;
        for (const AxisLabel& l : labels) {
            if (l.kind == AxisLabel::Kind::Frequency) {
                // The label's text is a number in MHz while the form's range is in GHz, hence the
                // division by 1000 below. With a range of 0.8 to 1.0, a label 850 has a share of
                // 0.25 and stands at x = 84.
                mhz.push_back(std::stod(l.text));
                EXPECT_TRUE(gridColumn(l.x)) << l.text << " at x " << l.x;
                // Where the scale puts that frequency: its share of the range across 336 pixels.
                const double share = (mhz.back() / 1000 - form.state.FMin) / (form.state.FMax - form.state.FMin);
                EXPECT_NEAR(l.x, 336 * share, 1e-3) << l.text;
            } else {
                ASSERT_EQ(l.kind, AxisLabel::Kind::Caption);
                captions.push_back(l.text);
                EXPECT_TRUE(gridRow(l.y)) << l.text << " at y " << l.y;
            }
        }
        // Two labels are the least from which a step can be taken, and the next lines read the
        // first two.
        ASSERT_GE(mhz.size(), 2u);
        EXPECT_LE(mhz.size(), 6u);
        const double step = mhz[1] - mhz[0];
        for (std::size_t i = 1; i < mhz.size(); ++i) EXPECT_DOUBLE_EQ(mhz[i] - mhz[i - 1], step);
        // The next smaller step of 1, 2, 5 × 10^n would give more than six.
        const double decade = std::pow(10, std::floor(std::log10(step)));
        // Steps follow 1, 2, 5, so below a 5 comes a 2, and otherwise the half: 500 gives 200, 200
        // gives 100, 100 gives 50.
        const double smaller = step / decade == 5 ? 2 * decade : step / 2;
        const double fMin = form.state.FMin * 1000, fMax = form.state.FMax * 1000;
        // Counts the multiples of the smaller step inside the range. From 700 to 1000 with a step
        // of 50 that is 20 - 14 + 1 = 7, one too many, so 100 would be the right step there.
        EXPECT_GT(std::floor(fMax / smaller) - std::ceil(fMin / smaller) + 1, 6) << step;
        // The last label must be a caption, so the captions follow the frequencies in the list.
        EXPECT_TRUE(labels.back().text.ends_with(":1") || labels.back().text.ends_with("dB"));
        const std::vector<std::string> vswrCaptions{" 7:1", " 8:1", " 9:1", " 10:1", " 11:1"},
            lossCaptions{" 5dB", " 10dB", " 15dB", " 20dB", " 25dB"};
        EXPECT_EQ(captions, display == 1 ? vswrCaptions : lossCaptions);
        onlyDiffersIn(chart(), mine, {rgbOf(kMarkColour)});
        const QString plainPath = QString::fromStdString(out_ + "/plain.png");
        // The second argument picks the labelled image; with false, the saved file must equal the
        // chart's own image although the aid is on.
        ASSERT_TRUE(window.chartTools().saveChartImage(plainPath, false));
        EXPECT_EQ(QImage(plainPath).convertToFormat(QImage::Format_RGB32), mine);
    }
    EXPECT_TRUE(QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).value("aids/frequencyAxis").toBool());
    aids().aidAction(4)->setChecked(false);
    EXPECT_TRUE(frequencyAxisLabels(form).empty());
    EXPECT_EQ(plot()->shownImage().cacheKey(), surfaceImage().cacheKey());
}

// Along the Smith trace: a few marks at points of the matched trace, each named by its own MHz.
TEST_F(Aids, TheFrequencyAxisMarksTheSmithTraceAtItsPoints) {
    aids().aidAction(4)->setChecked(true);
    const auto labels = frequencyAxisLabels(form);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_LE(labels.size(), 5u);
    const WindowState& s = form.state;
    const QImage mine = own().convertToFormat(QImage::Format_RGB32);
    for (const AxisLabel& l : labels) {
        ASSERT_EQ(l.kind, AxisLabel::Kind::Trace);
        // The state's arrays hold their points from index 1. The search stops at the last point
        // even without a match, so the assertion after it has to test the distance again.
        int k = 1;
        while (k < s.NPoints && std::fabs(s.Freq[static_cast<std::size_t>(k)] * 1000 - std::stod(l.text)) > 5e-4) ++k;
        ASSERT_LT(std::fabs(s.Freq[static_cast<std::size_t>(k)] * 1000 - std::stod(l.text)), 5e-4) << l.text;
        const QPointF at = gammaPixel(s.GamReMatched[0][static_cast<std::size_t>(k)], s.GamImMatched[0][static_cast<std::size_t>(k)]);
        EXPECT_NEAR(l.x, at.x(), 1e-3) << l.text;
        EXPECT_NEAR(l.y, at.y(), 1e-3) << l.text;
        // Checked on the chart's own image, so that the aid's mark cannot stand in for the trace.
        // The trace may have either of these two colours at the point.
        EXPECT_TRUE(near(mine, QPointF(l.x, l.y), qRgb(0x00, 0x80, 0x80)) || near(mine, QPointF(l.x, l.y), qRgb(0, 0, 0xFF)))
            << "on the matched trace: " << l.text;
    }
    onlyDiffersIn(chart(), mine, {rgbOf(kMarkColour)});
}

// The Search window's further bands are drawn over the matched trace in their colour, two
// pixels wide, at the points within their edges, in every display; without the aid, or without
// a further band, the chart is its own.
TEST_F(Aids, FurtherBandsLieOnTheMatchedTraceWithinTheirEdges) {
    // The second band has its edges the wrong way round, which makes it the one that must be left
    // out of the runs.
    form.searchOptions().bands = {SearchBand{"1850", "1990", ""}, SearchBand{"1990", "1850", ""}};
    aids().aidAction(5)->setChecked(true);
    EXPECT_TRUE(QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).value("aids/searchBands").toBool());
    const auto runs = searchBandRuns(form);
    ASSERT_EQ(runs.size(), 1u) << "a band that cannot be read is not drawn";
    for (const Display display : {Display::Smith, Display::Vswr}) {
        form.Option1Group.userPick(static_cast<int>(display));
        const QImage shown = chart();
        const Scale s = form.Picture1_0.scale();
        // A run counts its points from 0 and the form's arrays from 1: a first of 5 with a count
        // of 3 covers the points 6, 7 and 8.
        for (std::size_t i = runs[0].first + 1; i <= runs[0].first + runs[0].count; ++i) {
            const QPointF at = display == Display::Smith
                                   ? gammaPixel(form.state.GamReMatched[0][i], form.state.GamImMatched[0][i])
                                   : QPointF(s.toPixelX(static_cast<float>(form.state.Freq[i])),
                                             s.toPixelY(static_cast<float>(plottedValue(form.state.SwrMatched[0][i],
                                                                                        form.state.PlotKind))));
            // A high VSWR can lie outside the plot, where there is no pixel to look at.
            if (at.y() >= 0 && at.y() < shown.height()) {
                EXPECT_TRUE(near(shown, at, rgbOf(kSearchBandColour))) << i;
            }
        }
        onlyDiffersIn(shown, own().convertToFormat(QImage::Format_RGB32), {rgbOf(kSearchBandColour)});
    }
    form.searchOptions().bands.clear();
    // The list of bands is changed directly here, so the window is told to draw again before its
    // image is looked at.
    form.RefreshAll();
    EXPECT_EQ(plot()->shownImage().cacheKey(), surfaceImage().cacheKey()) << "without a further band, the chart's own";
}

TEST_F(Aids, TheLegendNamesEveryTraceWithItsColour) {
    ASSERT_TRUE(addMeasurement(form, kOther));
    aids().aidAction(0)->setChecked(true);
    const auto entries = legendEntries(form);
    // The loaded antenna and its band take three entries; the added measurement comes last, named
    // after its file without the extension. An entry's index is also the index of its swatch.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].text, "BAND I");
    EXPECT_EQ(entries[3].text, "dualband_antenna_seg");
    const QImage shown = chart();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SwatchPlace s = legendSwatch(i);
        EXPECT_EQ(shown.pixel(s.x, s.y), rgbOf(entries[i].colour)) << entries[i].text;
    }
}

TEST_F(Aids, AnAddedMeasurementIsDrawnInItsColoursAndSavingThePlainChartLeavesItOut) {
    ASSERT_TRUE(addMeasurement(form, kOther));
    const QImage shown = chart(), mine = own().convertToFormat(QImage::Format_RGB32);
    // No aid is on at this point, so the difference comes from the added measurement alone, drawn
    // in its colour and in a lighter shade of it.
    onlyDiffersIn(shown, mine, {rgbOf(addedColour(0)), rgbOf(lighterColour(addedColour(0)))});
    int matched = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) matched += shown.pixel(x, y) == rgbOf(addedColour(0));
    // Asks for enough pixels in the full colour to make up a trace, as the colour check would
    // already accept a single one.
    EXPECT_GT(matched, 50);

    // With the circle on as well, the plain file has both an aid and an added trace to leave out,
    // and the labelled file has both to show.
    aids().aidAction(3)->setChecked(true);
    const QString plainPath = QString::fromStdString(out_ + "/plain.png");
    const QString labelledPath = QString::fromStdString(out_ + "/labelled.png");
    ASSERT_TRUE(window.chartTools().saveChartImage(plainPath, false));
    ASSERT_TRUE(window.chartTools().saveChartImage(labelledPath, true));
    EXPECT_EQ(QImage(plainPath).convertToFormat(QImage::Format_RGB32), mine);
    const QImage labelled = QImage(labelledPath).convertToFormat(QImage::Format_RGB32);
    // The chart stands at the top of the labelled image, centred across its width: in an image 400
    // pixels wide it would begin at x = 32.
    EXPECT_EQ(labelled.copy((labelled.width() - 336) / 2, 0, 336, 336), chart());

    // Switching the measurement off is enough to get the chart's own image back; it need not be
    // removed.
    setMeasurementOn(form, 0, false);
    aids().aidAction(3)->setChecked(false);
    EXPECT_EQ(plot()->shownImage().cacheKey(), surfaceImage().cacheKey());
}

TEST_F(Aids, ShortcutsOfTheWindow) {
    const std::pair<const char*, QKeySequence> expected[] = {
        {"measurementsAction", QKeySequence(QStringLiteral("Ctrl+M"))},
        {"undoAction", QKeySequence(QStringLiteral("Ctrl+Z"))},
        {"loadFileAction", QKeySequence(QStringLiteral("Ctrl+O"))},
        {"copyLadderAction", QKeySequence(QStringLiteral("Ctrl+Shift+C"))},
        {"copyBillAction", QKeySequence(QStringLiteral("Ctrl+Shift+B"))},
    };
    for (const auto& [name, keys] : expected) {
        auto* action = plot()->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        // Qt lets a shortcut fire only for an action that has been added to a widget, so being a
        // child of the plot would not do.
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
    // One usable and one unusable file in a single call: the bad one must lead to one message and
    // no entry, without keeping the good one out.
    w.addFiles({QString::fromStdString(kOther), QString::fromStdString(bad)});
    ASSERT_EQ(w.list()->count(), 1);
    EXPECT_EQ(form.addedMeasurements().size(), 1u);
    EXPECT_EQ(answers.messages, std::vector<std::string>{"File format is not supported !!!"});
    QListWidgetItem* item = w.list()->item(0);
    item->setText(QStringLiteral("hand"));
    EXPECT_EQ(form.addedMeasurements()[0].label, "hand");
    // Asked for again instead of reusing the pointer, so that the test does not depend on the item
    // surviving the rename.
    item = w.list()->item(0);
    item->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(form.addedMeasurements()[0].on);
    // Lets work queued by the two edits run, then checks that the list still has its single entry
    // under the new name.
    QCoreApplication::processEvents();
    ASSERT_EQ(w.list()->count(), 1);
    EXPECT_EQ(w.list()->item(0)->text(), QStringLiteral("hand"));
    w.list()->item(0)->setCheckState(Qt::Checked);
    window.chartTools().setReadoutOpen(true);
    EXPECT_TRUE(window.chartTools().readout().bandText().contains(QStringLiteral("hand   ")));
    // The button acts on the current row, so a row must be chosen before the click.
    w.list()->setCurrentRow(0);
    w.findChild<QPushButton*>(QStringLiteral("removeMeasurement"))->click();
    EXPECT_TRUE(form.addedMeasurements().empty());
    EXPECT_EQ(w.list()->count(), 0);
    // The readout has stayed open since before the removal and must drop the name without being
    // opened again.
    EXPECT_FALSE(window.chartTools().readout().bandText().contains(QStringLiteral("hand")));
}

}  // namespace
}  // namespace ostrelic
