// A monkey at the window: thousands of random user actions on every control, with random
// kinds, values, band edges (garbage included), file loads and format switches. After each
// action the window must still make sense: scroll bars in step with their lists, checked
// Match boxes in one run from slot 0, point counts and band edges in range, and nothing but
// finite coordinates handed to the drawing surface.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/invariants.h"
#include "support/loaded.h"
#include "ui/qt/main_window.h"

namespace ostrelic::testing {
namespace {

namespace fs = std::filesystem;

// Runs long seeded sequences of random actions and checks the form after each one. Monkey calls
// the user methods of the models on a form with fake services and a recording surface, while
// WidgetMonkey clicks and types on the widgets of a real MainWindow. Both draw their choices from
// Dice, take files from measurementFiles() and texts from kEdgeTexts, and keep an ActionLog for
// the failure message. start() has to run before the first step(), since it writes the value lists
// and loads the form; step() then acts, notes the action and asserts that the violation report is
// empty.
constexpr int kActionsPerRun = 3000;
constexpr int kWidgetActionsPerRun = 300;

// Measurement files to load: the import's seed corpus, and the real files beside the
// repository when they are there.
std::vector<std::string> measurementFiles() {
    // Dice draws an index into this list, so adding or removing a file changes what a given seed
    // does.
    std::vector<std::string> files;
    for (const fs::path& folder : {fs::path(OSTRELIC_SOURCE_DIR) / "tests/fuzz/corpus/import",
                                  fs::path(OSTRELIC_SHARED_REAL)}) {
        // A folder that does not exist is passed over, so the tests also run where the real files
        // are absent.
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() != "SOURCES.md")
                files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());  // the same files in the same order on every run
    return files;
}

// Band edge texts a person might leave in a box, sensible and not.
const std::vector<std::string> kEdgeTexts = {
    "824", "894", "1850", "1990", "0", "-5", "", " ", "abc", "1e400", "1,5", "1.5", " 900 ",
    "99999999", "nan", "inf", "0x10", "2500", "800", "1e-320", "--1", "12 34", "\t",
};

// The last actions, for the failure message.
class ActionLog {
public:
    // Adds first and trims after, so the newest action is kept: the 26th entry pushes out the
    // first and 25 remain.
    void note(int number, std::string action) {
        recent_.push_back("#" + std::to_string(number) + " " + action);
        if (recent_.size() > 25) recent_.pop_front();
    }
    std::string text() const {
        std::ostringstream out;
        for (const auto& line : recent_) out << "  " << line << "\n";
        return out.str();
    }

private:
    std::deque<std::string> recent_;
};

// Random choices, all from one seed.
class Dice {
public:
    explicit Dice(unsigned seed) : random_(seed) {}
    // Both ends are included, so pick(0, 3) can give four values. low must not be greater than
    // high.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::size_t slot() { return static_cast<std::size_t>(pick(0, 3)); }
    template <typename T>
    const T& oneOf(const std::vector<T>& items) {
        // The list must have at least one entry, as an empty one would ask for pick(0, -1). For
        // the 23 texts of kEdgeTexts the index runs from 0 to 22.
        return items[static_cast<std::size_t>(pick(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::mt19937 random_;
};

// Works on the models alone, with no widgets, so dialogs and messages go through the fake services
// and the drawing calls can be inspected.
class Monkey {
public:
    explicit Monkey(unsigned seed) : dice_(seed), files_(measurementFiles()) {}

    // Kept apart from the constructor because the ASSERT macros contain a return statement, which
    // a constructor does not allow.
    void start() {
        // A line that is not a number and an empty line are added to the inductors, so start-up
        // also has to cope with those.
        folder_ = writeValueLists(kFewInductors + std::string("abc\n\n"), kFewCapacitors);
        f_.form.valueListFolders = {folder_};
        ASSERT_TRUE(f_.form.Form_Load());
        ASSERT_FALSE(files_.empty());
    }
    ~Monkey() {
        std::error_code ignored;
        // The overload with an error code reports a failure without throwing, which matters in a
        // destructor.
        fs::remove_all(folder_, ignored);
    }

    // One random action, then every check; a failure names the actions that led there.
    void step(int number) {
        // Emptied before each action, so that a reported drawing call belongs to this step and the
        // first message read by loadFile() comes from this load.
        f_.surface.calls.clear();
        f_.services.messages.clear();
        // act() performs the action and returns its description, so the action is in the log
        // before the check and stands last in a failure message.
        log_.note(number, act());
        const std::string report = violationReport(f_.form, f_.surface);
        ASSERT_EQ(report, "") << "after these actions:\n" << log_.text();
    }

private:
    int pick(int low, int high) { return dice_.pick(low, high); }
    std::size_t slot() { return dice_.slot(); }

    // One of ten equally likely numbers selects the action. Cases 3 and 4 share the scroll bar,
    // which therefore gets two steps in ten on average.
    std::string act() {
        Form1& form = f_.form;
        switch (pick(0, 9)) {
            case 0: {
                const auto k = slot();
                form.Match[k].userClick();
                return "click Match(" + std::to_string(k) + ")";
            }
            case 1: {
                const auto k = slot();
                // The range reaches one beyond the four kinds 0 to 3 on either side, so picks of
                // -1 and 4 have to be survived too.
                const int kind = pick(-1, 4);
                form.Component[k].userPick(kind);
                return "pick kind " + std::to_string(kind) + " in Component(" + std::to_string(k) + ")";
            }
            case 2: {
                const auto k = slot();
                // Likewise one too far at both ends: a list of 10 entries has the indexes 0 to 9
                // and gets picks from -1 to 10.
                const int entry = pick(-1, form.Value[k].ListCount());
                form.Value[k].userPick(entry);
                return "pick entry " + std::to_string(entry) + " in Value(" + std::to_string(k) + ")";
            }
            case 3:
            case 4: {
                const auto k = slot();
                const int delta = pick(0, 1) ? 1 : -1;
                const int times = pick(1, 3);
                // The steps are sent one by one, as separate clicks on an arrow, so the form
                // reacts to each; up to three in a row can run into an end of the list.
                for (int i = 0; i < times; ++i) form.VScroll1[k].userStep(delta);
                return "step VScroll1(" + std::to_string(k) + ") by " + std::to_string(delta) + " x" +
                       std::to_string(times);
            }
            case 5: {
                const auto b = static_cast<std::size_t>(pick(0, 1));
                form.Check1[b].userClick();
                return "click Check1(" + std::to_string(b) + ")";
            }
            case 6: return typeBandEdge();
            case 7: {
                const int mode = pick(0, 2);
                form.Option1Group.userPick(mode);
                return "pick format " + std::to_string(mode);
            }
            case 8: return loadFile();
            default: {
                form.Command1.userClick();  // the dialog is cancelled (no answer queued)
                return "Load File, cancelled";
            }
        }
    }

    // A person focuses a band edge box, types into it key by key (the box's KeyPress may
    // swallow or change a key) and leaves it with Enter or by moving on.
    std::string typeBandEdge() {
        const auto i = static_cast<std::size_t>(pick(0, 3));
        TextBox& box = f_.form.Text1[i];
        const std::string& typed = dice_.oneOf(kEdgeTexts);
        const bool enter = pick(0, 1) == 1;
        const std::string what = "type \"" + typed + "\" into Text1(" + std::to_string(i) + ")" +
                                 (enter ? " and Enter" : " and leave");
        // A disabled box is left alone, as a person could not type into it, and the log says so.
        if (!box.acceptsInput()) return what + " (disabled)";
        box.SetFocus();
        // Without the clearing, the typed text is added to what is there: "894" typed into a box
        // holding "824" gives "824894".
        if (pick(0, 1)) box.setText("");  // selected all first
        for (char c : typed) {
            // The cast through unsigned char keeps the key code from turning negative for
            // characters above 127 where char is signed.
            int key = static_cast<unsigned char>(c);
            if (box.KeyPress) box.KeyPress(key);
            // The character is taken from key and not from c, because KeyPress may have replaced
            // it; 0 means swallowed.
            if (key != 0) box.setText(box.Text() + static_cast<char>(key));
        }
        // Enter goes to KeyPress as 13 and adds no text. Moving on calls LostFocus directly, since
        // there is no widget here to report the loss of focus.
        if (enter) {
            int key = 13;
            if (box.KeyPress) box.KeyPress(key);
        } else if (box.LostFocus) {
            box.LostFocus();
        }
        return what;
    }

    std::string loadFile() {
        const std::string& path = dice_.oneOf(files_);
        // The answer has to be queued before the click, which asks for it at once. Clearing the
        // queue afterwards keeps an unused answer from being taken by a later Load File that is
        // meant to be cancelled.
        f_.services.dialogAnswers.push_back(path);
        f_.form.Command1.userClick();
        f_.services.dialogAnswers.clear();
        return "load " + fs::path(path).filename().string() +
               (f_.services.messages.empty() ? "" : " (\"" + f_.services.messages.front() + "\")");
    }

    Dice dice_;
    std::vector<std::string> files_;
    std::string folder_;
    FormFixture f_;
    ActionLog log_;
};

// The same on the real window: clicks, keys and scroll-bar steps on the widgets themselves,
// with the open-file dialog answered and every message box dismissed as they come up.
class WidgetMonkey {
public:
    explicit WidgetMonkey(unsigned seed) : dice_(seed), files_(measurementFiles()) {
        // The modal dialogs run their own event loop, in which this timer goes on firing.
        QObject::connect(&dismisser_, &QTimer::timeout, [this] { answerModalDialog(); });
        // With an interval of 0 the timer fires whenever an event loop has handled its waiting
        // events, so a dialog is answered soon after it opens. Without it a click that opens a
        // dialog would not return.
        dismisser_.start(0);
    }
    ~WidgetMonkey() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void start() {
        folder_ = writeValueLists(kFewInductors + std::string("abc\n\n"), kFewCapacitors);
        form().valueListFolders = {folder_};
        ASSERT_TRUE(form().Form_Load());
        // The window has to be shown and active for setFocus() in typeBandEdge() to move the real
        // focus and cause the focus events.
        window_.show();
        window_.activateWindow();
        QApplication::setActiveWindow(&window_);
    }

    void step(int number) {
        log_.note(number, act());
        // Delivers events still waiting in the queue before models and widgets are compared.
        QApplication::processEvents();
        std::string report;
        // Only the form's state is checked here, since there is no recording surface; the
        // comparison of widgets with their models is added in its place.
        for (const auto& line : stateViolations(form())) report += line + "\n";
        report += mirrorViolations();
        ASSERT_EQ(report, "") << "after these actions:\n" << log_.text();
    }

private:
    Form1& form() { return window_.form(); }
    template <typename W = QWidget>
    W* widget(const std::string& name, std::size_t index) {
        // Joins name and index as the object names do, so ("Match", 2) looks for "Match_2".
        return window_.findChild<W*>(QString::fromStdString(name + "_" + std::to_string(index)));
    }

    // Sends press and release as one stroke. Qt's widgets ignore key events while disabled, so the
    // callers do not ask first.
    void key(QWidget* target, int code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    std::string act() {
        // Drawn before the action is chosen, so every step uses up this number, even where the
        // action has no use for a slot.
        const auto k = dice_.slot();
        const std::string slot = "(" + std::to_string(k) + ")";
        switch (dice_.pick(0, 8)) {
            case 0: widget<QAbstractButton>("Match", k)->click(); return "click Match" + slot;
            case 1:
            case 2: {
                const bool component = dice_.pick(0, 1) == 0;
                const bool down = dice_.pick(0, 1) == 0;
                auto* list = widget(component ? "Component" : "Value", k);
                // A combo box takes an arrow key as a person's pick and sends activated, which a
                // call of setCurrentIndex() would not do.
                key(list, down ? Qt::Key_Down : Qt::Key_Up);
                return std::string(down ? "arrow down in " : "arrow up in ") + (component ? "Component" : "Value") + slot;
            }
            case 3:
            case 4: {
                auto* bar = widget<QScrollBar>("VScroll1", k);
                const bool down = dice_.pick(0, 1) == 0;
                // triggerAction() moves a disabled bar as well, unlike click() and the key events,
                // so the state has to be asked here.
                if (bar->isEnabled())
                    bar->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
                return std::string(down ? "lower arrow of VScroll1" : "upper arrow of VScroll1") + slot;
            }
            case 5: {
                const auto b = static_cast<std::size_t>(dice_.pick(0, 1));
                widget<QAbstractButton>("Check1", b)->click();
                return "click Check1(" + std::to_string(b) + ")";
            }
            case 6: return typeBandEdge();
            case 7: {
                const auto mode = static_cast<std::size_t>(dice_.pick(0, 2));
                widget<QAbstractButton>("Option1", mode)->click();
                return "click Option1(" + std::to_string(mode) + ")";
            }
            default: {
                // Set before the click, because click() returns only when the dialog has closed
                // and the timer reads this value in the meantime. One load in six on average is
                // cancelled, which an empty path stands for.
                pendingFile_ = dice_.pick(0, 5) == 0 ? std::string() : dice_.oneOf(files_);
                window_.findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
                return "Load File " +
                       (pendingFile_.empty() ? std::string("cancelled") : fs::path(pendingFile_).filename().string()) +
                       ", NPoints " + std::to_string(form().state.NPoints);
            }
        }
    }

    std::string typeBandEdge() {
        const auto i = static_cast<std::size_t>(dice_.pick(0, 3));
        auto* box = widget<QLineEdit>("Text1", i);
        const std::string& typed = dice_.oneOf(kEdgeTexts);
        const bool enter = dice_.pick(0, 1) == 1;
        // With the mouse as reason the line edit does not select its text, as it would after Tab,
        // so the next line alone decides between replacing the text and adding to it.
        box->setFocus(Qt::MouseFocusReason);
        if (dice_.pick(0, 1)) box->selectAll();
        // The line edit inserts the text carried by the event, so one key code serves for every
        // character.
        for (char c : typed) key(box, Qt::Key_unknown, QString(QChar(c)));
        // Enter leaves the focus in the box, while the other branch moves it to Command1 as Tab
        // would, so the box reports that it was left. A message box raised by the entry is closed
        // by the timer.
        if (enter)
            key(box, Qt::Key_Return, QStringLiteral("\r"));
        else
            window_.findChild<QWidget*>(QStringLiteral("Command1"))->setFocus(Qt::TabFocusReason);
        return "type \"" + typed + "\" into Text1(" + std::to_string(i) + ")" + (enter ? " and Enter" : " and leave");
    }

    // Called on every timer tick, mostly with no dialog open; the modal widget is then null, both
    // casts give null and nothing happens.
    void answerModalDialog() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (pendingFile_.empty()) {
                dialog->reject();
            } else {
                dialog->selectFile(QString::fromStdString(pendingFile_));
                // accept() is protected in QFileDialog but public in QDialog. The cast only gets
                // past the access rule: the call is virtual and still runs the file dialog's own
                // version.
                static_cast<QDialog*>(dialog)->accept();  // as the Open button does
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->accept();
        }
    }

    // Every widget shows what its model holds.
    std::string mirrorViolations() {
        // Collects all differences instead of stopping at the first, so one failure shows every
        // slot that is out of step.
        std::string report;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string slot = "(" + std::to_string(k) + ")";
            if (widget<QScrollBar>("VScroll1", k)->value() != form().VScroll1[k].Value())
                report += "the VScroll1" + slot + " widget is not at its model's position\n";
            if (widget<QComboBox>("Value", k)->currentIndex() != form().Value[k].ListIndex())
                report += "the Value" + slot + " widget does not show its model's entry\n";
            if (widget<QComboBox>("Component", k)->currentIndex() != form().Component[k].ListIndex())
                report += "the Component" + slot + " widget does not show its model's entry\n";
            // The model holds a number and the widget a truth value, so the number is compared
            // with 0 first.
            if (widget<QCheckBox>("Match", k)->isChecked() != (form().Match[k].Value() != 0))
                report += "the Match" + slot + " widget is not as its model\n";
        }
        return report;
    }

    Dice dice_;
    std::vector<std::string> files_;
    std::string folder_;
    std::string pendingFile_;
    MainWindow window_;
    // Declared after window_ and therefore destroyed before it, so the timer is gone when the
    // window is taken down.
    QTimer dismisser_;
    ActionLog log_;
};

// The parameter is the seed; each test builds its monkey from it, so a failing seed can be run
// again by itself.
class WindowMonkey : public ::testing::TestWithParam<unsigned> {};

TEST_P(WindowMonkey, EveryActionLeavesTheWindowConsistent) {
    Monkey monkey(GetParam());
    ASSERT_NO_FATAL_FAILURE(monkey.start());
    for (int i = 1; i <= kActionsPerRun; ++i) {
        // An ASSERT inside step() leaves only step(). This wrapper ends the test as well;
        // otherwise the loop would go on with a form already known to be inconsistent.
        ASSERT_NO_FATAL_FAILURE(monkey.step(i)) << "seed " << GetParam();
    }
}

TEST_P(WindowMonkey, EveryWidgetActionLeavesTheWindowConsistent) {
    WidgetMonkey monkey(GetParam());
    ASSERT_NO_FATAL_FAILURE(monkey.start());
    for (int i = 1; i <= kWidgetActionsPerRun; ++i) {
        ASSERT_NO_FATAL_FAILURE(monkey.step(i)) << "seed " << GetParam();
    }
}

// Four seeds for two tests make eight runs: 4 * 3000 = 12000 steps on the models and 4 * 300 =
// 1200 on the widgets.
INSTANTIATE_TEST_SUITE_P(Seeds, WindowMonkey, ::testing::Values(1u, 2u, 3u, 20240611u));

}  // namespace
}  // namespace ostrelic::testing
