// The window on screen: every control at its place with its caption and look, the tab
// order, the plot surface, the Smith chart picture, and how widgets mirror their models.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>
#include <string>
#include <vector>

#include "charts/smith_picture.h"
#include "ui/qt/main_window.h"

namespace ostrelic {
namespace {

// Checks a real MainWindow by finding its widgets by object name and comparing them with a table
// of expected places and captions, with the models reached through window.form(), or with pixels
// of the drawn chart. WindowTest gives each test a fresh window; StartedWindowTest also runs
// Form_Load first, so lists, scroll bars and enabled states are those of a started program. The
// later tests work in both directions: they set a model and read its widget, or act on a widget
// and read the model and its callbacks. The SmithPicture tests need no window and measure the
// chart image directly.
struct Placed {
    const char* name;
    const char* container;  // "" for the window
    int left, top, width, height;
    const char* caption;
};

// The window's definition: places within the container, measured from the container's outer
// top-left corner.
const Placed kControls[] = {
    {"Frame4", "", 16, 16, 225, 105, "Format"},
    {"Option1_0", "Frame4", 16, 24, 81, 17, "Smith Chart"},
    {"Option1_1", "Frame4", 16, 48, 57, 17, "VSWR"},
    {"Label5_0", "Frame4", 104, 48, 57, 17, "(1/Grid)"},
    {"Option1_2", "Frame4", 16, 72, 81, 17, "Return Loss"},
    {"Label5_1", "Frame4", 104, 72, 57, 17, "(5dB/Grid)"},
    {"Frame1", "", 16, 136, 225, 57, "BAND I"},
    {"Check1_0", "Frame1", 16, 24, 17, 17, "Check1"},
    {"Text1_0", "Frame1", 56, 24, 33, 19, "824"},
    {"Label5_2", "Frame1", 96, 26, 33, 17, "MHz"},
    {"Text1_1", "Frame1", 144, 24, 33, 19, "894"},
    {"Label5_3", "Frame1", 184, 26, 33, 17, "MHz"},
    {"Frame2", "", 16, 208, 225, 57, "BAND II"},
    {"Check1_1", "Frame2", 16, 24, 17, 17, "Check1"},
    {"Text1_2", "Frame2", 56, 24, 33, 19, "1850"},
    {"Label5_4", "Frame2", 96, 26, 33, 17, "MHz"},
    {"Text1_3", "Frame2", 144, 24, 33, 19, "1990"},
    {"Label5_5", "Frame2", 184, 26, 33, 17, "MHz"},
    {"Frame3", "", 16, 280, 225, 169, " Matching Topo (Start from Antenna)"},
    {"Match_0", "Frame3", 16, 32, 17, 17, "Check3"},
    {"Component_0", "Frame3", 40, 32, 89, 21, ""},
    {"Value_0", "Frame3", 136, 32, 49, 21, ""},
    {"VScroll1_0", "Frame3", 192, 32, 17, 20, ""},
    {"VScroll1_1", "Frame3", 192, 64, 17, 20, ""},
    {"VScroll1_2", "Frame3", 192, 96, 17, 20, ""},
    {"VScroll1_3", "Frame3", 192, 128, 17, 20, ""},
    {"Match_1", "", 32, 344, 17, 17, "Check3"},
    {"Component_1", "", 56, 344, 89, 21, ""},
    {"Value_1", "", 152, 344, 49, 21, ""},
    {"Match_2", "", 32, 376, 17, 17, "Check3"},
    {"Component_2", "", 56, 376, 89, 21, ""},
    {"Value_2", "", 152, 376, 49, 21, ""},
    {"Match_3", "", 32, 408, 17, 17, "Check3"},
    {"Component_3", "", 56, 408, 89, 21, ""},
    {"Value_3", "", 152, 408, 49, 21, ""},
    {"Label2", "", 328, 4, 209, 17, "Smith Chart"},
    {"Picture1_0", "", 256, 24, 340, 340, ""},
    {"Label7_0", "", 600, 358, 40, 17, ""},
    {"Label7_1", "", 600, 324, 40, 17, ""},
    {"Label7_2", "", 600, 290, 40, 17, ""},
    {"Label7_3", "", 600, 256, 40, 17, ""},
    {"Label7_4", "", 600, 222, 40, 17, ""},
    {"Label7_5", "", 600, 188, 40, 17, ""},
    {"Label1_0", "", 256, 384, 273, 17, "Please load data file !"},
    {"Command1", "", 544, 384, 57, 17, "Load File"},
    {"Label4", "", 256, 411, 273, 17, ""},
    {"Label9", "", 256, 432, 273, 17, ""},
};

// Tries the widget kinds that carry text in turn. A combo box or scroll bar matches none of them
// and gives an empty string, which is what its row in kControls expects.
QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return {};
}

// qRgb sets alpha to 255, so a comparison with QImage::pixel() holds only for fully opaque pixels.
QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

// googletest builds a new fixture object for each test, so handlers replaced and models changed in
// one test do not carry over to the next.
class WindowTest : public ::testing::Test {
protected:
    MainWindow window;
    // A reference into window, so window has to be declared above it: members are initialised in
    // the order of their declaration.
    Form1& form = window.form();

    // Searches all descendants, so a control inside a frame is found from the window as well. The
    // check is an EXPECT because the ASSERT macros return without a value and cannot stand in a
    // function that returns a pointer; a caller that has to stop on null checks again itself.
    template <typename W = QWidget>
    W* widget(const char* name) {
        // The type takes part in the search: a widget with the right name but of another class
        // than W counts as not found.
        auto* w = window.findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// Looks at the window as its constructor leaves it, without Form_Load, so the texts are the
// opening ones, such as "824" in Text1_0. The trace adds the control's name to each failure in the
// loop.
TEST_F(WindowTest, EveryControlStandsInItsContainerAtItsPlaceWithItsCaption) {
    for (const Placed& c : kControls) {
        SCOPED_TRACE(c.name);
        QWidget* w = widget(c.name);
        ASSERT_NE(w, nullptr);
        const QWidget* expectedParent = *c.container ? widget(c.container) : &window;
        // Match_1 to Match_3 stand over Frame3 on screen, yet their parent is the window. In
        // window terms Match_0 lies at 16 + 16 = 32, 280 + 32 = 312, and Match_1 at 32, 344 is the
        // next row, 32 pixels down. A control moved into the frame would look the same but would
        // be disabled together with it.
        EXPECT_EQ(w->parentWidget(), expectedParent);
        // geometry() counts from the parent's top-left corner, the same origin as the table, so no
        // conversion is needed.
        EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height));
        EXPECT_EQ(captionOf(w).toStdString(), c.caption);
    }
}

TEST_F(WindowTest, WindowHasItsCaptionFixedClientSizeAndBothIconSizes) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ostrelic 1.4.1"));
    // Equal minimum and maximum sizes are what keep a person from resizing the window; the test
    // would miss a change to only one of them if it read the current size instead.
    EXPECT_EQ(window.minimumSize(), QSize(632, 467));
    EXPECT_EQ(window.maximumSize(), QSize(632, 467));
    const QList<QSize> sizes = window.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    const QImage big = window.windowIcon().pixmap(32, 32).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) colours.insert(big.pixel(x, y));
    // The set holds whole ARGB values, so a transparent pixel counts as one more entry. Blended
    // edge pixels, as smooth scaling makes them, would add further values and soon pass the limit.
    EXPECT_LE(colours.size(), 16);
}

TEST_F(WindowTest, LabelsHaveTheirFontsAndColours) {
    const QFont title = widget("Label2")->font();
    EXPECT_TRUE(title.bold());
    EXPECT_DOUBLE_EQ(title.pointSizeF(), 9.75);
    // alignment() also carries the vertical flags, so the mask leaves only the horizontal part to
    // compare.
    EXPECT_EQ(widget<QLabel>("Label2")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    for (const char* name : {"Label4", "Label9"}) {
        SCOPED_TRACE(name);
        QWidget* w = widget(name);
        EXPECT_TRUE(w->font().bold());
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 8.25);
        // Naming the Active group makes the result independent of whether the label is enabled or
        // its window active; without it the palette answers for the widget's present state.
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255));
    }
    auto* fileName = widget<QLabel>("Label1_0");
    // A child widget does not paint its palette's Window colour unless this flag is set, so the
    // grey checked next would otherwise stay unseen.
    EXPECT_TRUE(fileName->autoFillBackground());
    EXPECT_EQ(fileName->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(fileName->frameShape(), QFrame::Box);
    EXPECT_EQ(fileName->lineWidth(), 1);
}

// Walks Qt's focus chain from the first expected control and records the expected names in the
// order it meets them. Frames, labels and the inner parts of compound widgets are in the chain too
// and are passed over.
TEST_F(WindowTest, TabOrderFollowsTheWindowDefinition) {
    const std::vector<std::string> order = {
        "Value_0",   "Value_1",   "Value_2",     "Value_3",     "Option1_0",   "Text1_0",     "Text1_1",
        "Text1_2",   "Text1_3",   "Component_0", "Component_1", "Component_2", "Component_3", "Picture1_0",
        "Command1",  "Check1_0",  "Match_0",     "Match_1",     "Match_2",     "Match_3",     "Check1_1",
        "Option1_1", "Option1_2", "VScroll1_0",  "VScroll1_1",  "VScroll1_2",  "VScroll1_3"};
    std::vector<std::string> seen;
    QWidget* w = widget(order.front().c_str());
    // The chain is a ring, so the walk has no natural end. It stops when every expected name has
    // been met, or after 200 widgets if one is missing; the comparison below then shows the
    // shorter list.
    for (std::size_t i = 0; i < 200 && seen.size() < order.size(); ++i, w = w->nextInFocusChain()) {
        const std::string name = w->objectName().toStdString();
        if (std::find(order.begin(), order.end(), name) != order.end() &&
            std::find(seen.begin(), seen.end(), name) == seen.end())
            seen.push_back(name);
    }
    EXPECT_EQ(seen, order);
}

TEST_F(WindowTest, PlotSurfaceShowsTheImageInsideASunkenTwoPixelBorder) {
    auto* plot = widget<QFrame>("Picture1_0");
    // The widget is 340 pixels wide and high, and 340 - 2 * 2 = 336 remain inside the border.
    EXPECT_EQ(plot->contentsRect(), QRect(2, 2, 336, 336));
    EXPECT_EQ(plot->frameShadow(), QFrame::Sunken);
    form.Picture1_0.setPicture(Background::SmithChart);
    // grab() renders the widget with its frame even though the window has not been shown.
    const QImage shown = plot->grab().toImage();
    const QImage& picture = smithChartPicture();
    // Picture pixel (x, y) appears at (2 + x, 2 + y) because of the border. The last pair, (335,
    // 335), lands on (337, 337), the last pixel inside it; the picture's remaining columns and
    // rows are cut off, which also shows that it is not scaled to fit.
    for (auto [x, y] : {std::pair{169, 169}, {5, 169}, {169, 5}, {100, 40}, {335, 335}})
        EXPECT_EQ(shown.pixel(2 + x, 2 + y), picture.pixel(x, y)) << x << "," << y;
}

// Whether some pixel within one of (x, y) passes the test: unantialiased curves may fall on
// either neighbour of the exact place.
template <typename Test>
bool near(const QImage& p, double x, double y, Test test) {
    // The place is rounded first and then widened by one pixel each way: (193.02, 111.02) becomes
    // (193, 111) and the nine pixels from (192, 110) to (194, 112) are tried. Callers keep their
    // points at least one pixel inside the image.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (test(p.pixelColor(static_cast<int>(std::lround(x)) + dx,
                                  static_cast<int>(std::lround(y)) + dy)))
                return true;
    return false;
}

TEST(SmithPicture, HasItsSizeCentreMarkAndOuterCircle) {
    const QImage& p = smithChartPicture();
    // Fatal, because the pixel reads below rely on this size: the farthest column read is 169 +
    // 167 = 336, inside the 339.
    ASSERT_EQ(p.size(), QSize(339, 340));
    EXPECT_EQ(p.pixel(169, 169), rgb(128, 0, 0));  // the centre mark
    const QRgb white = rgb(255, 255, 255);
    // The outer circle: every direction meets it at 164 pixels, and nothing lies beyond it.
    for (int degrees = 0; degrees < 360; degrees += 5) {
        SCOPED_TRACE(degrees);
        const double a = degrees * 3.14159265358979 / 180;
        const double c = std::cos(a), s = std::sin(a);
        // The sine is subtracted since image rows grow downwards, so 90 degrees is the top of the
        // chart. White is the background, hence a pixel of another colour means that the line was
        // met.
        EXPECT_TRUE(near(p, 169 + 164 * c, 169 - 164 * s, [](QColor q) { return q != Qt::white; }));
        // Probes three pixels outside the ring, where the colour has to be exactly white, with no
        // neighbours allowed. At 90 degrees the ring is at row 169 - 164 = 5 and this probe at row
        // 2.
        EXPECT_EQ(p.pixel(169 + static_cast<int>(std::lround(167 * c)),
                          169 - static_cast<int>(std::lround(167 * s))),
                  white);
    }
    // On the axes the ring's place is a whole number, 169 - 164 = 5 and 169 + 164 = 333, so it is
    // read without tolerance. The next line looks two pixels farther out, which also bounds the
    // thickness of the line.
    for (auto [x, y] : {std::pair{169, 5}, {169, 333}, {5, 169}, {333, 169}}) EXPECT_NE(p.pixel(x, y), white);
    for (auto [x, y] : {std::pair{169, 3}, {169, 335}, {3, 169}, {335, 169}}) EXPECT_EQ(p.pixel(x, y), white);
}

TEST(SmithPicture, DrawsResistanceCirclesBlueAndReactanceArcsRed) {
    const QImage& p = smithChartPicture();
    // Each test asks for a strong channel of its own and a weak opposite one. White has 255 in
    // both and passes neither, and the centre mark with red 128 is too dark to pass as red.
    auto blue = [](QColor q) { return q.blue() > 200 && q.red() < 160; };
    auto red = [](QColor q) { return q.red() > 200 && q.blue() < 160; };
    // The r = 1 circle: centre 82 pixels right of the chart's centre, radius 82.
    const double a = 3 * 3.14159265358979 / 4;
    // At 135 degrees the point is (251 - 58, 169 - 58), about (193, 111). The angle keeps clear of
    // the two ends of the circle's horizontal diameter: the chart's centre with its mark at (169,
    // 169), and the rim at (333, 169).
    EXPECT_TRUE(near(p, 169 + 82 + 82 * std::cos(a), 169 - 82 * std::sin(a), blue));
    EXPECT_TRUE(near(p, 169 + 82 + 82 * std::cos(a), 169 + 82 * std::sin(a), blue));
    // The x = +1 and x = -1 arcs: centres (333, 5) and (333, 333), radius 164, through the
    // top and the bottom of the rim.
    EXPECT_TRUE(near(p, 333 - 164 * std::cos(0.3), 5 + 164 * std::sin(0.3), red));
    // An angle of 0.3 radians gives about (176, 53) on the upper arc and its mirror image, about
    // (176, 285), on the lower one. Both points lie well inside the rim, so its line cannot be
    // taken for the arc.
    EXPECT_TRUE(near(p, 333 - 164 * std::cos(0.3), 333 - 164 * std::sin(0.3), red));
}

// The window as it opens: start-up has run on the shipped value lists.
class StartedWindowTest : public WindowTest {
protected:
    // The folder is set before Form_Load so that start-up finds the lists there. A fatal failure
    // in SetUp makes googletest skip the test body, so no test runs on a half-started form.
    void SetUp() override {
        form.valueListFolders = {OSTRELIC_SOURCE_DIR "/assets"};
        ASSERT_TRUE(form.Form_Load());
    }
};

TEST_F(StartedWindowTest, OnlyLoadFileAndTheOuterMatchBoxesTakeInput) {
    const char* const reachable[] = {"Command1", "Match_1", "Match_2", "Match_3"};
    // isEnabled() is false as soon as a parent is disabled, so the controls inside a frame follow
    // that frame. Component_3 and Value_3 are children of the window, like the enabled Match_3, so
    // they have to be disabled on their own account.
    const char* const unreachable[] = {"Frame1",     "Frame2",      "Frame3",      "Frame4",   "Option1_0",
                                       "Option1_1",  "Option1_2",   "Label5_0",    "Label5_1", "Label5_2",
                                       "Label5_5",   "Check1_0",    "Check1_1",    "Text1_0",  "Text1_3",
                                       "Match_0",    "Component_0", "Component_3", "Value_0",  "Value_3",
                                       "VScroll1_0", "VScroll1_3"};
    for (const char* name : reachable) EXPECT_TRUE(widget(name)->isEnabled()) << name;
    for (const char* name : unreachable) EXPECT_FALSE(widget(name)->isEnabled()) << name;
}

TEST_F(StartedWindowTest, ListsShowTheirStartEntriesAndTheChartItsPicture) {
    // LLast is the index of the last entry, so the count is one more. The assertion after it keeps
    // a missing list from passing: with a single entry the scroll bar checks would hold for a bar
    // without any range.
    const int values = form.state.LLast + 1;
    ASSERT_GT(values, 1);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const std::string n = std::to_string(k);
        auto* kinds = widget<QComboBox>(("Component_" + n).c_str());
        EXPECT_EQ(kinds->count(), 4);
        EXPECT_EQ(kinds->currentText(), QStringLiteral("Series L (nH)"));
        auto* list = widget<QComboBox>(("Value_" + n).c_str());
        EXPECT_EQ(list->count(), values);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(list->currentText().toStdString(), form.Value[static_cast<std::size_t>(k)].Text());
        auto* bar = widget<QScrollBar>(("VScroll1_" + n).c_str());
        EXPECT_EQ(bar->minimum(), 0);
        // The bar has one position for each list entry, counted from 0, so its maximum is the last
        // index and not the count.
        EXPECT_EQ(bar->maximum(), values - 1);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_FALSE(widget<QAbstractButton>(("Match_" + n).c_str())->isChecked());
    }
    EXPECT_TRUE(widget<QAbstractButton>("Option1_0")->isChecked());
    for (int m = 0; m < 6; ++m)
        EXPECT_EQ(widget<QLabel>(("Label7_" + std::to_string(m)).c_str())->text(), QString());
    const QImage shown = widget("Picture1_0")->grab().toImage();
    // The centre mark, shifted by the two pixel border, shows that the Smith chart has reached the
    // plot surface after start-up.
    EXPECT_EQ(shown.pixel(2 + 169, 2 + 169), rgb(128, 0, 0));
}

// How widgets follow their models and pass a person's actions on.
TEST_F(WindowTest, ModelChangesAppearOnTheirWidgets) {
    form.Frame1.setEnabled(false);
    EXPECT_FALSE(widget("Frame1")->isEnabled());
    // Text1_0 lies in Frame1 and goes grey with it, though its own model was not touched.
    EXPECT_FALSE(widget("Text1_0")->isEnabled());
    form.Label4.setCaption("800 - 900 MHz");
    EXPECT_EQ(widget<QLabel>("Label4")->text(), QStringLiteral("800 - 900 MHz"));
    form.Label7[2].place(10, 20, 30);
    // place() is given left, top and width; the height stays at the 17 pixels of the window
    // definition.
    EXPECT_EQ(widget("Label7_2")->geometry(), QRect(10, 20, 30, 17));
    form.Value[1].AddItem("1.5");
    form.Value[1].AddItem("2.2");
    form.Value[1].setListIndex(1);
    auto* list = widget<QComboBox>("Value_1");
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentText(), QStringLiteral("2.2"));
    // Refilling after Clear() has to leave one entry. A mirror that only appended would show
    // three, with "1.5" still first.
    form.Value[1].Clear();
    form.Value[1].AddItem("7");
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("7"));
    form.Text1[3].setText("2000");
    EXPECT_EQ(widget<QLineEdit>("Text1_3")->text(), QStringLiteral("2000"));
    form.Match[2].Click = nullptr;  // the mirror alone: the slot rule would uncheck it again
    form.Match[2].setValue(1);
    EXPECT_TRUE(widget<QAbstractButton>("Match_2")->isChecked());
}

TEST_F(WindowTest, ScrollBarArrowsStepTheModelAndStopAtTheEnds) {
    // VScroll1_1 lies in Frame3, and a scroll bar in a disabled frame has its steps refused.
    form.Frame3.setEnabled(true);
    auto& model = form.VScroll1[1];
    model.setMax(2);
    int changes = 0;
    model.Change = [&] { ++changes; };
    auto* bar = widget<QScrollBar>("VScroll1_1");
    // With a maximum of 2 the value runs 1, 2, 2, 1, 2, 0. The third step pushes against the upper
    // end and stays there, and the page step from 1 also ends at 2.
    const struct {
        QAbstractSlider::SliderAction action;
        int expected;
    } steps[] = {{QAbstractSlider::SliderSingleStepAdd, 1}, {QAbstractSlider::SliderSingleStepAdd, 2},
                 {QAbstractSlider::SliderSingleStepAdd, 2}, {QAbstractSlider::SliderSingleStepSub, 1},
                 {QAbstractSlider::SliderPageStepAdd, 2},   {QAbstractSlider::SliderToMinimum, 0}};
    int expectedChanges = 0, last = 0;
    for (const auto& step : steps) {
        bar->triggerAction(step.action);
        // Change is expected only when the value moves, so the push against the end adds nothing
        // and the six actions give five changes.
        if (step.expected != last) ++expectedChanges;
        last = step.expected;
        EXPECT_EQ(model.Value(), step.expected);
        EXPECT_EQ(bar->value(), step.expected);
        EXPECT_EQ(changes, expectedChanges);
    }
}

// Enabling the widget directly leaves its model disabled, so the two disagree. The model decides:
// its value stays as it was, and the widget, which has already moved or been checked, is set back
// to match.
TEST_F(WindowTest, ActionsOnDisabledModelsAreUndoneOnTheWidget) {
    form.Frame3.setEnabled(false);  // VScroll1(0) and Match(0) lie in it
    auto* bar = widget<QScrollBar>("VScroll1_0");
    // Leaves room for three steps, so that a value of 0 afterwards comes from the refusal and not
    // from the end of the range.
    form.VScroll1[0].setMax(3);
    bar->setEnabled(true);  // as if a person reached it anyway
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form.VScroll1[0].Value(), 0);
    EXPECT_EQ(bar->value(), 0);
    form.Check1[0].setEnabled(false);
    auto* box = widget<QAbstractButton>("Check1_0");
    box->setEnabled(true);
    box->click();
    EXPECT_EQ(form.Check1[0].Value(), 0);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(WindowTest, ClicksAndPicksReachTheirModels) {
    int matchClicks = 0, valueClicks = 0, optionClicks = 0, loads = 0;
    // The handlers are replaced before any action, so the counts show what the widgets pass on
    // without the form's own rules taking part. For Command1 this also keeps a real file dialog
    // from opening.
    form.Match[1].Click = [&] { ++matchClicks; };
    form.Value[2].Click = [&] { ++valueClicks; };
    form.Option1[2].Click = [&] { ++optionClicks; };
    form.Command1.Click = [&] { ++loads; };
    widget<QAbstractButton>("Match_1")->click();
    EXPECT_EQ(form.Match[1].Value(), 1);
    EXPECT_EQ(matchClicks, 1);
    form.Value[2].setEnabled(true);
    for (const char* v : {"1", "2", "3"}) form.Value[2].AddItem(v);
    // Qt sends activated for a person's pick and not for setCurrentIndex(), so the test emits it
    // to play the person. Index 2 is the third entry, "3".
    emit widget<QComboBox>("Value_2")->activated(2);
    EXPECT_EQ(form.Value[2].ListIndex(), 2);
    emit widget<QComboBox>("Value_2")->activated(2);  // picking the chosen entry again clicks again
    EXPECT_EQ(valueClicks, 2);
    // click() does nothing on a disabled button, and Option1_2 takes its enabled state from
    // Frame4.
    form.Frame4.setEnabled(true);
    widget<QAbstractButton>("Option1_2")->click();
    EXPECT_EQ(form.Option1Group.chosen(), 2);
    EXPECT_TRUE(widget<QAbstractButton>("Option1_2")->isChecked());
    EXPECT_FALSE(widget<QAbstractButton>("Option1_0")->isChecked());
    EXPECT_EQ(optionClicks, 1);
    widget<QAbstractButton>("Command1")->click();
    EXPECT_EQ(loads, 1);
}

TEST_F(WindowTest, TextBoxReportsKeysTypingAndLeavingForAnotherControlOnly) {
    auto& model = form.Text1[1];
    std::vector<int> keys;
    int lostFocus = 0;
    model.KeyPress = [&](int& key) { keys.push_back(key); };
    model.LostFocus = [&] { ++lostFocus; };
    auto* box = widget<QLineEdit>("Text1_1");
    box->setEnabled(true);
    // The box opens with "894"; emptied, it can show exactly what the keys add.
    box->setText(QString());
    for (auto [key, text] : {std::pair{Qt::Key_9, "9"}, {Qt::Key_0, "0"}, {Qt::Key_Return, "\r"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QLatin1String(text));
        // sendEvent delivers straight to the box, so the window need be neither shown nor active.
        QApplication::sendEvent(box, &press);
    }
    EXPECT_EQ(keys, (std::vector<int>{'9', '0', 13}));
    // Enter is reported to KeyPress as 13 but leaves no character behind, so only the two digits
    // remain.
    EXPECT_EQ(model.Text(), "90");
    const struct {
        // The counts are running totals. Leaving by Tab, mouse or other means adds one; switching
        // to another window or opening a popup leaves the total at 3, as the person has not gone
        // on to another control.
        Qt::FocusReason reason;
        int lostFocusAfter;
    } leaves[] = {{Qt::TabFocusReason, 1},          {Qt::MouseFocusReason, 2}, {Qt::OtherFocusReason, 3},
                  {Qt::ActiveWindowFocusReason, 3}, {Qt::PopupFocusReason, 3}, {Qt::BacktabFocusReason, 4}};
    for (const auto& leave : leaves) {
        QFocusEvent out(QEvent::FocusOut, leave.reason);
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(lostFocus, leave.lostFocusAfter) << leave.reason;
    }
}

TEST_F(WindowTest, SwallowedKeyDoesNotReachTheBox) {
    // KeyPress gets the key by reference, so a handler can change it; 0 means that the key is
    // dropped, and the opening text "824" stays.
    form.Text1[0].KeyPress = [](int& key) {
        if (key == 'x') key = 0;
    };
    auto* box = widget<QLineEdit>("Text1_0");
    box->setEnabled(true);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(box, &press);
    EXPECT_EQ(box->text(), QStringLiteral("824"));
}

TEST_F(WindowTest, FocusRequestsMoveTheRealFocus) {
    form.Frame2.setEnabled(true);
    form.Text1[2].setEnabled(true);
    // QApplication::focusWidget() reports a widget only in an active window, so the window has to
    // be shown and activated before focus is asked for.
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    form.Text1[2].SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), widget("Text1_2"));
    // The form keeps its own pointer to the focused model, which has to move together with Qt's
    // focus.
    EXPECT_EQ(form.focused, &form.Text1[2]);
    form.Command1.SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), widget("Command1"));
    EXPECT_EQ(form.focused, &form.Command1);
}

TEST_F(WindowTest, FocusPutBackByTheFormRunsNoCheckOfTheBoxItPassedThrough) {
    form.Frame1.setEnabled(true);
    for (int i : {0, 1}) form.Text1[static_cast<std::size_t>(i)].setEnabled(true);
    int checksOfSecond = 0;
    form.Text1[0].LostFocus = [] {};  // its own check would open a real message box
    form.Text1[1].LostFocus = [&] { ++checksOfSecond; };
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    widget("Text1_1")->setFocus(Qt::TabFocusReason);
    form.Text1[0].SetFocus();  // as a refused check of Text1(0) does
    EXPECT_EQ(QApplication::focusWidget(), widget("Text1_0"));
    // The second box has just lost the focus, yet its handler was not called, because the form
    // itself moved the focus. Otherwise a refused entry in one box would set off the check of the
    // next.
    EXPECT_EQ(checksOfSecond, 0);
    widget("Text1_1")->setFocus(Qt::TabFocusReason);  // a person leaving Text1(0) again
    widget("Text1_0")->setFocus(Qt::MouseFocusReason);
    // The same move made by a person does run the check, which shows that the 0 above was not due
    // to a handler that is out of action.
    EXPECT_EQ(checksOfSecond, 1);
}

}  // namespace
}  // namespace ostrelic
