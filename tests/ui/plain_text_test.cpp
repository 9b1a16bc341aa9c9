// A name that looks like HTML (a file called "<h1>Big<font color=red>…") is shown as it stands
// wherever the window shows it: in every message box and in every label, never as a heading.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/cli_run.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/companions.h"
#include "ui/qt/main_window.h"
#include "ui/qt/search_window.h"
#include "ui/qt/session_tools.h"

namespace ostrelic {
namespace {

const std::string kAssets = OSTRELIC_SOURCE_DIR "/assets";
const std::string kExample = kAssets + "/examples/dualband_antenna_ri.s1p";
const std::string kRich = "<h1>Big<font color=red>";

// Every message box that comes up: its text and whether it is shown as plain text; dismissed.
class Boxes {
public:
    struct Shown {
        QString text;
        bool plain;
    };
    std::vector<Shown> shown;

    Boxes() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown.push_back({box->text(), box->textFormat() == Qt::PlainText});
                box->reject();
            }
        });
        timer_.start(0);
    }

private:
    QTimer timer_;
};

struct Place {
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
         std::ofstream(file) << "not a session";
         EXPECT_FALSE(window.sessionTools().openSession(QString::fromStdString(file)));
     }},
    {"AFileNotWritten",
     [](MainWindow& window, const std::string& folder) {
         ASSERT_TRUE(window.form().openDataFile(kExample));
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
     }},
    {"TheQuestionBeforeUnsavedWorkGoes",
     [](MainWindow& window, const std::string& folder) {
         ASSERT_TRUE(window.form().openDataFile(kExample));
         ASSERT_TRUE(window.sessionTools().saveSession(QString::fromStdString(folder + "/" + kRich + ".ostrelic")));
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

    Boxes boxes;
    MainWindow window;
};

TEST_P(PlainText, EveryBoxAndLabelShowsTheNameAsItStands) {
    GetParam().show(window, testing::makeTempFolder());
    QCoreApplication::processEvents();
    const QString rich = QString::fromStdString(kRich);
    int places = 0;
    for (const Boxes::Shown& box : boxes.shown) {
        if (!box.text.contains(rich)) continue;
        ++places;
        EXPECT_TRUE(box.plain) << "a message box reads as HTML: " << box.text.toStdString();
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->text().contains(rich)) continue;
        ++places;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString() << " reads as HTML";
    }
    EXPECT_GT(places, 0) << "the name is shown somewhere";
}

INSTANTIATE_TEST_SUITE_P(Places, PlainText, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrelic
