// Saving the session the window holds: Ctrl+S writes to its own file with no dialog and no
// question, Ctrl+Shift+S always asks for a name, and two windows on one session never lose
// each other's work silently: a save over a file that changed since the window opened or saved
// it asks first (overwrite, save as, cancel), and the window whose save was written over shows
// its work as unsaved, so that closing it asks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QSettings>

#include <filesystem>

#include "support/cli_run.h"
#include "support/loaded.h"
#include "support/modal.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/session_tools.h"
#include "work/session.h"

namespace ostrelic {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

Display displayIn(const std::string& file) { return std::get<Session>(readSessionFile(file)).work.display; }

// A window on the example, with the small lists, whose save dialogs are noted and answered.
struct Window {
    explicit Window(const std::string& lists) {
        form.valueListFolders = {lists};
        EXPECT_TRUE(form.Form_Load());
        window.chartTools().askSavePath = [this](const SaveRequest&, const QString&) {
            ++dialogs;
            return dialogAnswer;
        };
        sessions.askToReplace = [this](const QString& name) {
            replaceAsked.push_back(name);
            return replaceAnswer;
        };
        sessions.askToKeep = [this](const QString& name) {
            keepAsked.push_back(name);
            return SessionTools::Keep::Cancel;
        };
        window.show();
    }
    void press(const char* action, const char* shortcut) {
        auto* plot = window.findChild<PlotView*>(QStringLiteral("Picture1_0"));
        auto* found = plot->findChild<QAction*>(QLatin1String(action));
        ASSERT_TRUE(found) << action;
        EXPECT_TRUE(plot->actions().contains(found));
        EXPECT_EQ(found->shortcut(), QKeySequence(QLatin1String(shortcut)));
        found->trigger();
    }
    void show(int display) { form.Option1Group.userPick(display); }
    void activate() {
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activation);
    }

    MainWindow window;
    Form1& form = window.form();
    SessionTools& sessions = window.sessionTools();
    int dialogs = 0;
    QString dialogAnswer;
    std::vector<QString> replaceAsked, keepAsked;
    SessionTools::Replace replaceAnswer = SessionTools::Replace::Cancel;
};

class SessionSave : public ::testing::Test {
protected:
    void SetUp() override { QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear(); }
    void TearDown() override { QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear(); }

    // A session of the example, saved by a first window, in file.
    void makeSession() {
        Window first(lists);
        ASSERT_TRUE(first.form.openDataFile(kExample));
        ASSERT_TRUE(first.sessions.saveSession(file));
    }

    std::string lists = testing::writeValueLists(testing::kFewInductors, testing::kFewCapacitors);
    std::string folder = testing::makeTempFolder();
    QString file = QString::fromStdString(folder + "/work.ostrelic");
    QString other = QString::fromStdString(folder + "/other.ostrelic");
    testing::ModalAnswers answers;
};

TEST_F(SessionSave, CtrlSWritesTheOpenSessionsOwnFileWithoutADialog) {
    makeSession();
    Window window(lists);
    ASSERT_TRUE(window.sessions.openSession(file));
    window.show(1);
    ASSERT_TRUE(window.window.isWindowModified());
    window.press("saveSessionAction", "Ctrl+S");
    EXPECT_EQ(window.dialogs, 0) << "no dialog, and so no question whether to replace the file";
    EXPECT_TRUE(window.replaceAsked.empty());
    EXPECT_EQ(displayIn(file.toStdString()), Display::Vswr);
    EXPECT_FALSE(window.window.isWindowModified());
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(SessionSave, CtrlSWithNoSessionAndCtrlShiftSAlwaysAskForTheName) {
    Window window(lists);
    ASSERT_TRUE(window.form.openDataFile(kExample));
    window.dialogAnswer = file;
    window.press("saveSessionAction", "Ctrl+S");
    EXPECT_EQ(window.dialogs, 1) << "a window with no session asks where to save it";
    EXPECT_EQ(window.sessions.sessionPath(), QFileInfo(file).absoluteFilePath());
    window.dialogAnswer = other;
    window.press("saveSessionAsAction", "Ctrl+Shift+S");
    EXPECT_EQ(window.dialogs, 2);
    EXPECT_EQ(window.sessions.sessionPath(), QFileInfo(other).absoluteFilePath());
    EXPECT_TRUE(std::filesystem::exists(other.toStdString()));
}

// Two windows open one session; the first saves a change, then the second saves another.
struct TwoWindowsCase {
    const char* name;
    SessionTools::Replace answer;
    Display inFile;      // what the session's file shows afterwards
    bool secondUnsaved;  // the second window still shows its work as unsaved
    bool firstUnsaved;   // the first window, back in front, shows its work as unsaved
};
void PrintTo(const TwoWindowsCase& c, std::ostream* os) { *os << c.name; }

class TwoWindows : public SessionSave, public ::testing::WithParamInterface<TwoWindowsCase> {};

TEST_P(TwoWindows, NeitherLosesTheOthersSaveSilently) {
    const TwoWindowsCase& c = GetParam();
    makeSession();
    Window first(lists), second(lists);
    ASSERT_TRUE(first.sessions.openSession(file));
    ASSERT_TRUE(second.sessions.openSession(file));
    first.show(1);
    first.press("saveSessionAction", "Ctrl+S");
    EXPECT_TRUE(first.replaceAsked.empty()) << "the file was as the first window opened it";
    ASSERT_EQ(displayIn(file.toStdString()), Display::Vswr);

    second.show(2);
    second.replaceAnswer = c.answer;
    second.dialogAnswer = other;
    second.activate();
    second.press("saveSessionAction", "Ctrl+S");
    EXPECT_EQ(second.replaceAsked, std::vector<QString>{QStringLiteral("work.ostrelic")});
    EXPECT_EQ(displayIn(file.toStdString()), c.inFile);
    EXPECT_EQ(second.window.isWindowModified(), c.secondUnsaved);
    if (c.answer == SessionTools::Replace::SaveAs) {
        EXPECT_EQ(second.dialogs, 1);
        EXPECT_EQ(displayIn(other.toStdString()), Display::ReturnLoss);
        EXPECT_EQ(second.sessions.sessionPath(), QFileInfo(other).absoluteFilePath());
    }

    first.activate();
    EXPECT_EQ(first.window.isWindowModified(), c.firstUnsaved);
    EXPECT_FALSE(first.window.close() && c.firstUnsaved) << "closing asks first";
    EXPECT_EQ(first.keepAsked.size(), c.firstUnsaved ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TwoWindows,
    ::testing::Values(TwoWindowsCase{"Overwrite", SessionTools::Replace::Overwrite, Display::ReturnLoss, false, true},
                      TwoWindowsCase{"SaveAs", SessionTools::Replace::SaveAs, Display::Vswr, false, false},
                      TwoWindowsCase{"Cancel", SessionTools::Replace::Cancel, Display::Vswr, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrelic
