// Every text the window can show fits the control that shows it, descenders included, in the
// font the window really gets. Each text is measured with its control's font and laid into
// the rectangle in which the style draws that control's text, the way the control lays it;
// the part of that rectangle that the window and the containers cut off does not count.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "form/captions.h"
#include "import/measurement.h"
#include "ui/qt/main_window.h"

namespace ostrelic {
namespace {

namespace fs = std::filesystem;

// initStyleOption is protected; a pointer to it taken through a derived class may be applied
// to any widget of the base class, so each control's own style option is read unchanged.
template <class Widget, class Option>
struct StyleOption : Widget {
    static Option of(const Widget* widget) {
        Option option;
        (widget->*(&StyleOption::initStyleOption))(&option);
        return option;
    }
};

// Where a control draws a text: the rectangle (in the control's coordinates), the alignment
// in it, the width the control needs beside the text's own advance, and the rectangle that
// clips the drawing (empty: the control's own).
struct TextRoom {
    QRect rect;
    Qt::Alignment alignment;
    int extraWidth = 0;
    QRect clip;
};

// A label draws inside its contents less its margin, and indents by its indent from the
// edges its alignment names; a negative indent means half an "x" when it has a frame.
TextRoom roomOf(const QLabel* label) {
    QRect r =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0
                     ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin()
                     : 0;
    const Qt::Alignment a = label->alignment();
    if (indent > 0) {
        if (a & Qt::AlignLeft) r.setLeft(r.left() + indent);
        if (a & Qt::AlignRight) r.setRight(r.right() - indent);
        if (a & Qt::AlignTop) r.setTop(r.top() + indent);
        if (a & Qt::AlignBottom) r.setBottom(r.bottom() - indent);
    }
    return {r, a, 0, label->contentsRect()};
}

// A line edit keeps 2 pixels beside and 1 above and below its text inside the style's
// contents, and scrolls the text once the text and the cursor after it no longer fit.
TextRoom roomOf(const QLineEdit* edit) {
    const auto option = StyleOption<QLineEdit, QStyleOptionFrame>::of(edit);
    const QRect contents = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    return {contents.adjusted(2, 1, -2, -1), Qt::AlignLeft | Qt::AlignVCenter, 1, contents};
}

// The chosen entry of a list-only drop-down is drawn one pixel inside the edit field.
TextRoom roomOf(const QComboBox* combo) {
    const auto option = StyleOption<QComboBox, QStyleOptionComboBox>::of(combo);
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return {field.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, 0, field};
}

TextRoom roomOf(const QRadioButton* button) {
    const auto option = StyleOption<QRadioButton, QStyleOptionButton>::of(button);
    return {button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button),
            Qt::AlignLeft | Qt::AlignVCenter,
            0,
            {}};
}

TextRoom roomOf(const QCheckBox* box) {
    const auto option = StyleOption<QCheckBox, QStyleOptionButton>::of(box);
    return {box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box),
            Qt::AlignLeft | Qt::AlignVCenter,
            0,
            {}};
}

TextRoom roomOf(const QPushButton* button) {
    const auto option = StyleOption<QPushButton, QStyleOptionButton>::of(button);
    return {button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button),
            Qt::AlignCenter,
            0,
            {}};
}

// The title's rectangle follows the title's width; what counts is that the frame holds it.
TextRoom roomOf(const QGroupBox* frame) {
    const auto option = StyleOption<QGroupBox, QStyleOptionGroupBox>::of(frame);
    return {frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame),
            Qt::AlignLeft | Qt::AlignVCenter,
            0,
            {}};
}

// The part of rect (in widget's coordinates) that shows: every container, the window
// included, clips what lies beyond it. In window coordinates.
QRect visiblePart(const QWidget* widget, const QRect& rect, const QWidget* window) {
    QRect visible = rect.translated(widget->mapTo(window, QPoint(0, 0)));
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        visible &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return visible & window->rect();
}

std::string describe(const QRect& r) {
    std::ostringstream text;
    text << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return text.str();
}

// The text's line (advance by font height) fits the room, and its ink, laid as the control
// lays it, lies inside the part of the room that shows.
void expectFits(const QWidget* control, const TextRoom& room, const QString& text, const QWidget* window) {
    if (text.isEmpty()) return;
    SCOPED_TRACE(control->objectName().toStdString() + " showing \"" + text.toStdString() + "\"");
    const QFontMetrics fm(control->font());
    const int advance = fm.horizontalAdvance(text);
    EXPECT_LE(advance + room.extraWidth, room.rect.width()) << "too wide for " << describe(room.rect);
    EXPECT_LE(fm.height(), room.rect.height()) << "too high for " << describe(room.rect);
    const QRect line =
        QStyle::alignedRect(Qt::LeftToRight, room.alignment, QSize(advance, fm.height()), room.rect);
    const QRect ink = fm.tightBoundingRect(text).translated(line.left(), line.top() + fm.ascent());
    const QRect visible = visiblePart(control, room.clip.isEmpty() ? control->rect() : room.clip, window);
    const QRect inkInWindow = ink.translated(control->mapTo(window, QPoint(0, 0)));
    EXPECT_TRUE(visible.contains(inkInWindow))
        << "ink " << describe(inkInWindow) << " is not inside the visible " << describe(visible);
}

// Checks the text of every control of the window (every entry of a list), and returns how
// many controls it checked.
int expectEveryTextFits(const QWidget* window) {
    int checked = 0;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // A companion window (the readout) lays itself out to its text; only the window's
        // fixed layout is checked here.
        if (w->window() != window) continue;
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            expectFits(label, roomOf(label), label->text(), window);
        } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
            expectFits(edit, roomOf(edit), edit->text(), window);
        } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                expectFits(combo, roomOf(combo), combo->itemText(i), window);
        } else if (auto* radio = qobject_cast<const QRadioButton*>(w)) {
            expectFits(radio, roomOf(radio), radio->text(), window);
        } else if (auto* box = qobject_cast<const QCheckBox*>(w)) {
            // The band and slot boxes are as wide as their tick: the caption would begin
            // beyond the box, so no part of it shows.
            EXPECT_GE(roomOf(box).rect.left(), box->width()) << box->objectName().toStdString();
        } else if (auto* button = qobject_cast<const QPushButton*>(w)) {
            expectFits(button, roomOf(button), button->text(), window);
        } else if (auto* frame = qobject_cast<const QGroupBox*>(w)) {
            expectFits(frame, roomOf(frame), frame->title(), window);
        } else {
            continue;
        }
        ++checked;
    }
    return checked;
}

// 4 frames, 3 options, 6 grid and unit labels, 2 band boxes, 4 edges, 4 slot boxes, 8 lists,
// the title, 6 axis captions, the file name, Load File, the range and the format.
constexpr int kTextControls = 4 + 3 + 6 + 2 + 4 + 4 + 8 + 1 + 6 + 1 + 1 + 1 + 1;

// Measurement files the window loads: the shipped examples, the bundled real ones and, when
// present, the shared collection.
std::vector<std::string> loadableFiles() {
    std::vector<std::string> files;
    for (const fs::path& folder : {fs::path(OSTRELIC_SOURCE_DIR) / "assets/examples",
                                   fs::path(OSTRELIC_TESTDATA) / "real", fs::path(OSTRELIC_SHARED_REAL)}) {
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // A file that does not load would open its message box.
            if (std::holds_alternative<Measurement>(loadMeasurementFile(entry.path().string())))
                files.push_back(entry.path().string());
        }
    }
    return files;
}

class WindowTexts : public ::testing::Test {
protected:
    void SetUp() override {
        form.valueListFolders = {OSTRELIC_SOURCE_DIR "/assets"};
        ASSERT_TRUE(form.Form_Load());
    }

    void expectAllFit(const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(expectEveryTextFits(&window), kTextControls);
    }

    MainWindow window;
    Form1& form = window.form();
};

TEST_F(WindowTexts, TheStandInFontIsTheOneInstalledAtTheWindowsSizes) {
    const QFontInfo plain(window.font());
    EXPECT_EQ(plain.family(), QStringLiteral("Liberation Sans Narrow"));
    EXPECT_FALSE(plain.bold());
    EXPECT_EQ(plain.pixelSize(), 11);  // 8.25 pt at 96 dots per inch
    for (const char* name : {"Label2", "Label4", "Label9"}) {
        const QFontInfo bold(window.findChild<QWidget*>(QLatin1String(name))->font());
        EXPECT_EQ(bold.family(), QStringLiteral("Liberation Sans Narrow")) << name;
        EXPECT_TRUE(bold.bold()) << name;
    }
}

TEST_F(WindowTexts, StartUpCaptionsAndBothValueListsFit) {
    expectAllFit("after start-up, the inductor list in every slot");
    // The capacitor list, in a slot switched to a capacitor once data is loaded.
    ASSERT_TRUE(form.openDataFile(OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p"));
    for (int k = 0; k < 4; ++k) form.Match[static_cast<std::size_t>(k)].userClick();
    form.Component[1].userPick(2);
    form.Component[2].userPick(3);
    ASSERT_EQ(form.Value[1].ListCount(), form.state.CLast + 1);
    expectAllFit("with capacitor lists in slots 1 and 2");
}

TEST_F(WindowTexts, WhatEveryLoadableFileShowsFitsInEveryDisplay) {
    const std::vector<std::string> files = loadableFiles();
    ASSERT_GE(files.size(), 3u);
    for (const std::string& file : files) {
        ASSERT_TRUE(form.openDataFile(file)) << file;
        for (int display = 0; display < 3; ++display) {
            form.Option1Group.userPick(display);
            expectAllFit(file + " in display " + std::to_string(display));
        }
    }
}

TEST_F(WindowTexts, BandEdgesPulledIntoTheExamplesAndTypedEdgesFit) {
    for (const char* example : {"dualband_antenna_ri.s1p", "dualband_antenna_seg.cti"}) {
        ASSERT_TRUE(form.openDataFile(std::string(OSTRELIC_SOURCE_DIR "/assets/examples/") + example));
        for (auto& band : form.Check1) band.userClick();
        expectAllFit(std::string("bands pulled into ") + example);
    }
    // Five characters are what a 33-pixel box holds: four digits and a point, or five digits
    // (all digits of the face are one width). A longer edge scrolls in its box.
    for (const char* edge : {"824.5", "14.35", "1990", "99999"}) {
        for (auto& box : form.Text1) box.setText(edge);
        expectAllFit(std::string("edges ") + edge);
    }
}

TEST_F(WindowTexts, LongestFileNameAndFrequencyRangeFit) {
    // A file name shows its last 47 characters; lower and mixed case, with underscores.
    for (const char* path : {"/home/lab/measurements_2024/dualband_antenna_rev_b_ri.s1p",
                             "/home/lab/Measurements_2024/Dualband_Antenna_Rev_B_RI.s1p"}) {
        const std::string shown = rightmostCharacters(path, 47);
        ASSERT_EQ(shown.size(), 47u);
        form.Label1[0].setCaption(shown);
        expectAllFit(shown);
    }
    // The longest lower and upper edges among real measurements: a 1 Hz start and a 110 GHz
    // stop that the file's arithmetic left at 109.999999992 GHz.
    const std::string range = frequencyRangeCaption(0.000000001, 109.999999992);
    ASSERT_EQ(range, "Min Freq.:  0.000001MHz   Max Freq.: 109999.999992MHz");
    form.Label4.setCaption(range);
    form.Label9.setCaption("CITIFILE Format");
    expectAllFit(range);
}

}  // namespace
}  // namespace ostrelic
