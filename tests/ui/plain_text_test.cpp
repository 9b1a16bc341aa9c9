// A name that looks like HTML (a file called "<h1>Big<font color=red>…") is shown as it stands
// wherever the window shows it: in every message box, label and tooltip, never as a heading.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include "form/added_measurements.h"
#include "support/cli_run.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/companions.h"
#include "ui/qt/main_window.h"
#include "ui/qt/search_window.h"
#include "ui/qt/session_tools.h"

namespace ostrelic {
namespace {

// Each case makes the main window show a name full of HTML tags by a different route: a message
// box, a label or a tooltip. While the case runs, a timer records and dismisses the modal message
// boxes, so nothing waits for a person. The test then gathers those recorded texts with the
// window's labels and tooltips, works out what Qt would display for each, and requires the tags to
// be still readable wherever the name turns up.
const std::string kAssets = OSTRELIC_SOURCE_DIR "/assets";
const std::string kExample = kAssets + "/examples/dualband_antenna_ri.s1p";
const std::string kRich = "<h1>Big<font color=red>";

// A text of a widget, and how Qt reads it: as it stands, as HTML, or as HTML when it looks so.
struct Text {
    QString text;
    Qt::TextFormat format;

    // What a person reads on the screen.
    QString shown() const {
        // Auto text counts as HTML only when Qt's own guess says so, hence the same test here.
        // Read as HTML, kRich loses its tags and comes out as just "Big", which no longer contains
        // kRich.
        if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text))) return text;
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
};

// Every message box that comes up, dismissed.
class Boxes {
public:
    std::vector<Text> shown;

    Boxes() {
        // A modal box runs its own event loop inside the call that opened it, and the timer still
        // fires there. Without this, that call would not return and the test would hang.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Text and format are copied before the box is dismissed, since its owner may
                // destroy it once it closes.
                shown.push_back({box->text(), box->textFormat()});
                box->reject();
            }
        });
        timer_.start(0);
    }

private:
    QTimer timer_;
};

struct Place {
    // A failed ASSERT inside one of these functions leaves only that function; the test body still
    // goes on to collect the texts.
    const char* name;
    // Makes the window show kRich somewhere, from files in folder.
    std::function<void(MainWindow&, const std::string& folder)> show;
};
void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }

const Place kPlaces[] = {
    {"TheLoadedFilesName",
     [](MainWindow& window, const std::string& folder) {
         const std::string file = folder + "/" + kRich + ".s1p";
         std::filesystem::copy_file(kExample, file);
         ASSERT_TRUE(window.form().openDataFile(file));
     }},
    {"ARefusedSession",
     [](MainWindow& window, const std::string& folder) {
         const std::string file = folder + "/" + kRich + ".ostrelic";
         // The temporary stream is closed at the end of this statement, so the text is on disk
         // before the session is opened.
         std::ofstream(file) << "not a session";
         EXPECT_FALSE(window.sessionTools().openSession(QString::fromStdString(file)));
     }},
    {"AFileNotWritten",
     [](MainWindow& window, const std::string& folder) {
         ASSERT_TRUE(window.form().openDataFile(kExample));
         // The folder named kRich is never created, so the write has to fail, with the name in the
         // middle of the path.
         EXPECT_FALSE(window.chartTools().writeResult(QString::fromStdString(folder + "/" + kRich + "/out.s1p"), "x"));
     }},
    {"ATypedToleranceRefused",
     [](MainWindow& window, const std::string&) {
         ASSERT_TRUE(window.form().openDataFile(kExample));
         window.form().Match[0].userClick();
         SearchWindow& search = window.companions().searchWindow();
         window.companions().showBeside(search);
         search.findChild<QLineEdit*>(QStringLiteral("inductorTolerance"))->setText(QString::fromStdString(kRich));
         search.startSearch();
         window.form().RefreshAll();  // Find best values says why in its tooltip
     }},
    {"AnAddedMeasurementsFile",
     [](MainWindow& window, const std::string& folder) {
         ASSERT_TRUE(window.form().openDataFile(kExample));
         const std::string file = folder + "/" + kRich + ".s1p";
         std::filesystem::copy_file(kExample, file);
         ASSERT_TRUE(addMeasurement(window.form(), file));
         window.form().RefreshAll();
     }},
    {"TheQuestionBeforeUnsavedWorkGoes",
     [](MainWindow& window, const std::string& folder) {
         ASSERT_TRUE(window.form().openDataFile(kExample));
         ASSERT_TRUE(window.sessionTools().saveSession(QString::fromStdString(folder + "/" + kRich + ".ostrelic")));
         // Changing the display after the save leaves unsaved work, so that closing brings up the
         // question.
         window.form().Option1Group.userPick(1);
         window.close();
     }},
};

class PlainText : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear();
        window.form().valueListFolders = {kAssets};
        ASSERT_TRUE(window.form().Form_Load());
        window.show();
    }
    void TearDown() override { QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear(); }

    // Declared before the window, so the timer is already set up when the window is built and
    // outlives it when both are destroyed.
    Boxes boxes;
    MainWindow window;
};

// The texts of the window's boxes, labels and tooltips (of actions and of list items).
std::vector<Text> textsOf(const MainWindow& window, const Boxes& boxes) {
    std::vector<Text> texts = boxes.shown;
    for (const QLabel* label : window.findChildren<QLabel*>()) texts.push_back({label->text(), label->textFormat()});
    // A tooltip carries no format of its own, so it is judged as auto text.
    for (const QAction* action : window.findChildren<QAction*>()) texts.push_back({action->toolTip(), Qt::AutoText});
    for (const QListWidget* list : window.findChildren<QListWidget*>())
        for (int i = 0; i < list->count(); ++i) texts.push_back({list->item(i)->toolTip(), Qt::AutoText});
    return texts;
}

TEST_P(PlainText, EveryBoxLabelAndTooltipShowsTheNameAsItStands) {
    GetParam().show(window, testing::makeTempFolder());
    QCoreApplication::processEvents();
    const QString rich = QString::fromStdString(kRich);
    int places = 0;
    for (const Text& t : textsOf(window, boxes)) {
        const QString shown = t.shown();
        // Both forms are checked. The raw text finds a name whose tags would be swallowed; the
        // shown text finds one escaped inside HTML, as "&lt;h1&gt;", which the raw text would
        // miss.
        if (!t.text.contains(rich) && !shown.contains(rich)) continue;
        ++places;
        EXPECT_TRUE(shown.contains(rich)) << "read as HTML: " << t.text.toStdString();
    }
    // Without this, a case that showed the name nowhere would pass with nothing checked.
    EXPECT_GT(places, 0) << "the name is shown somewhere";
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Places, PlainText, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrelic
