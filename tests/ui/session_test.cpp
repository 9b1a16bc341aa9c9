// Sessions in the real window: saved and opened from the chart's context menu and its
// shortcuts, handed over on the command line and by a drop, the title bar's name and "*",
// the question on closing, and a refused session that leaves the window exactly as it was.
#include <gtest/gtest.h>

// Before any Qt header: its "slots" keyword would swallow a member of that name.
#include "support/snapshot.h"


#include <QAction>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <filesystem>
#include <fstream>

#include "form/added_measurements_state.h"
#include "work/session.h"
#include "support/cli_run.h"
#include "support/invariants.h"
#include "support/loaded.h"
#include "support/modal.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/main_window.h"
#include "ui/qt/parts_window.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/session_tools.h"

namespace ostrelic {
namespace {

namespace fs = std::filesystem;

// Drives real windows through the clicks, menu actions, drops and command-line handover a person
// would use, then compares what they hold. A test typically works on one window, saves its session
// into the fixture's temporary folder, and opens that file in another window or hands it to the
// command-line tool. File dialogs and questions are replaced by callbacks set on the window before
// the step that would ask, while message boxes are collected by the fixture. Windows are matched
// by their form state, their drawn chart, or both.
const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

// A started window with the small lists, shown offscreen.
struct Started {
    // The value list folder is set before Form_Load, so that the form loads with the test's short
    // lists and the picks by index in workOn land on known entries.
    explicit Started(const std::string& lists) {
        form.valueListFolders = {lists};
        EXPECT_TRUE(form.Form_Load());
        window.show();
    }
    // Declared before the two references below: members are initialised in declaration order, and
    // both references are taken from this window.
    MainWindow window;
    Form1& form = window.form();
    SessionTools& sessions = window.sessionTools();

    // The action of the chart's context menu with this shortcut, triggered.
    void trigger(const char* action, const char* shortcut) {
        // The action is looked up in the whole window, then checked to be among the chart's own
        // actions. The shortcut is compared as a property and the action triggered directly, with
        // no key event sent. A failed ASSERT_TRUE leaves this helper but not the calling test.
        auto* plot = window.findChild<QWidget*>(QStringLiteral("Picture1_0"));
        auto* found = window.findChild<QAction*>(QLatin1String(action));
        ASSERT_TRUE(found) << action;
        EXPECT_TRUE(plot->actions().contains(found));
        EXPECT_EQ(found->shortcut(), QKeySequence(QLatin1String(shortcut)));
        found->trigger();
    }
    // Goes through a saved PNG, so what is compared is the chart as exported. The save is checked
    // because two images that failed to load are both null and would compare equal.
    QImage chart() {
        const std::string path = testing::makeTempFolder() + "/chart.png";
        EXPECT_TRUE(window.chartTools().saveChartImage(QString::fromStdString(path), false));
        return QImage(QString::fromStdString(path));
    }
};

// What two windows must share to count as the same. The defaulted comparison goes member by
// member, so a field added here is compared without further code.
struct Seen {
    testing::FormSnapshot controls;
    testing::MeasuredSnapshot measured;
    int display;
    bool operator==(const Seen&) const = default;
};

Seen seen(const Form1& form) {
    Seen s{testing::snapshot(form), testing::snapshotMeasured(form), static_cast<int>(form.state.DisplayMode)};
    // A window worked by hand and one that opened a session need not have refreshed equally often,
    // so the count is levelled before comparing.
    s.controls.refreshCount = 0;
    return s;
}

class SessionWindowTest : public ::testing::Test {
protected:
    // Settings persist outside the process under these names, so they are cleared first; otherwise
    // what an earlier test stored could change how a window starts.
    void SetUp() override { QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear(); }

    // The clicks of a person: the example, BAND I on, a shunt C and a series L, return loss.
    static void workOn(Form1& form) {
        // The measurement is opened before the controls are clicked. This assertion returns from
        // workOn alone, so a caller would go on with a window that has no data.
        ASSERT_TRUE(form.openDataFile(kExample));
        form.Check1[0].userClick();
        form.Match[0].userClick();
        form.Component[0].userPick(3);
        form.Value[0].userPick(1);
        form.Match[1].userClick();
        form.Value[1].userPick(2);
        form.Option1Group.userPick(2);
        // Written straight into the form's models and not through a control, so RefreshAll has to
        // follow for the form to take the change in. The lossy inductor also sets this work apart
        // from a window with ideal parts.
        form.partModels().inductor = PartModel{40, 900, 0.5};
        form.RefreshAll();
    }

    std::string lists_ = testing::writeValueLists(testing::kFewInductors, testing::kFewCapacitors);
    fs::path folder_ = testing::makeTempFolder();
    testing::ModalAnswers answers_;
};

TEST_F(SessionWindowTest, SavedAndOpenedFromTheMenuGivesTheSameWindowAndChart) {
    Started before(lists_);
    workOn(before.form);
    const fs::path file = folder_ / "work.ostrelic";
    before.window.chartTools().askSavePath = [&](const SaveRequest& request, const QString&) {
        // With no session yet, the suggestion comes from the measurement: dualband_antenna_ri.s1p
        // gives dualband_antenna_ri.ostrelic.
        EXPECT_EQ(request.suggestedName, QStringLiteral("dualband_antenna_ri.ostrelic"));
        return QString::fromStdString(file.string());
    };
    before.trigger("saveSessionAction", "Ctrl+S");
    ASSERT_TRUE(fs::exists(file));
    // Qt keeps the [*] placeholder in windowTitle() and draws a star there while the window is
    // marked modified, so this text is the same in both states and the mark is checked separately.
    EXPECT_EQ(before.window.windowTitle(), QStringLiteral("work.ostrelic[*] - Ostrelic " OSTRELIC_VERSION));
    EXPECT_FALSE(before.window.isWindowModified());

    Started after(lists_);
    EXPECT_EQ(after.window.windowTitle(), QStringLiteral("Ostrelic " OSTRELIC_VERSION));
    // Starting from ideal parts means that the lossy inductor found after opening can have come
    // only from the session.
    after.window.partsWindow().setEntry(PartsEntry{});  // ideal parts, as typed
    EXPECT_TRUE(after.form.partModels().ideal());
    after.sessions.askOpenPath = [&](const QString&) { return QString::fromStdString(file.string()); };
    after.trigger("openSessionAction", "Ctrl+Shift+O");
    EXPECT_EQ(after.window.windowTitle(), before.window.windowTitle());
    EXPECT_FALSE(after.window.isWindowModified());
    EXPECT_EQ(seen(after.form), seen(before.form));
    EXPECT_EQ(after.form.partModels(), before.form.partModels());
    EXPECT_EQ(readPartsEntry(after.window.partsWindow().entry()).models, before.form.partModels())
        << "the Parts window shows the session's parts";
    EXPECT_EQ(after.chart(), before.chart());
    EXPECT_TRUE(answers_.messages.empty());

    // Save Session As… saves again, through the dialog, suggesting the name the session has.
    after.window.chartTools().askSavePath = [&](const SaveRequest& request, const QString&) {
        EXPECT_EQ(request.suggestedName, QStringLiteral("work.ostrelic"));
        return QString::fromStdString((folder_ / "again.ostrelic").string());
    };
    after.trigger("saveSessionAsAction", "Ctrl+Shift+S");
    EXPECT_TRUE(fs::exists(folder_ / "again.ostrelic"));
}

// The window's session handed to the tool draws the window's chart, pixel for pixel.
// A session whose added measurement is missing opens without it, and the window offers to
// locate it: a file chosen takes its place with the session's label and switch (and the work
// is then unsaved); declined, the window goes on without it.
TEST_F(SessionWindowTest, AMissingAddedMeasurementIsOfferedToBeLocated) {
    const std::string second = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_seg.cti";
    const fs::path file = folder_ / "work.ostrelic";
    // A session written by hand with the added measurement's path relative; the warning checked
    // below names it inside the session's own folder. The ladder and display keys are left out,
    // and the session still opens.
    std::ofstream(file) << R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": ")" + kExample +
                               R"("}, "measurements": [{"path": "gone.s1p", "label": "hand", "on": false}]})";
    // Neither round saves, so the second opens the same file, still naming the missing
    // measurement, in a fresh window.
    for (const bool locate : {true, false}) {
        SCOPED_TRACE(locate);
        Started window(lists_);
        std::vector<MissingMeasurement> asked;
        window.sessions.askLocate = [&](const MissingMeasurement& m) {
            asked.push_back(m);
            // An empty optional is the answer for declining.
            return locate ? std::optional<std::string>(second) : std::nullopt;
        };
        ASSERT_TRUE(window.sessions.openSession(QString::fromStdString(file.string())));
        // Asserted before asked[0] is read, since a window that never asked would leave the vector
        // empty.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(missingWarning(asked[0]).find((folder_ / "gone.s1p").string()), std::string::npos);
        ASSERT_EQ(window.form.addedMeasurements().size(), locate ? 1u : 0u);
        if (locate) {
            EXPECT_EQ(window.form.addedMeasurements()[0].path, second);
            EXPECT_EQ(window.form.addedMeasurements()[0].label, "hand");
            EXPECT_FALSE(window.form.addedMeasurements()[0].on);
        }
        EXPECT_EQ(window.sessions.modified(), locate);
    }
}

TEST_F(SessionWindowTest, TheToolDrawsTheWindowsChartFromItsSession) {
    Started window(lists_);
    workOn(window.form);
    const fs::path file = folder_ / "work.ostrelic";
    ASSERT_TRUE(window.sessions.saveSession(QString::fromStdString(file.string())));
    const std::string image = (folder_ / "tool.png").string();
    // The tool gets lists with the same entries as the window's, so that the session's part values
    // are found there too.
    const auto run = testing::runCliProgram({"render", "--session", file.string(), "--out", image},
                                            {{"L_value.txt", testing::kFewInductors}, {"C_value.txt", testing::kFewCapacitors}});
    ASSERT_EQ(run.status, 0) << run.err;
    // QImage equality also compares the pixel format, so both are brought to one format and only
    // size and pixels can differ.
    EXPECT_EQ(QImage(QString::fromStdString(image)).convertToFormat(QImage::Format_RGB32),
              window.chart().convertToFormat(QImage::Format_RGB32));
}

TEST_F(SessionWindowTest, TheTitleMarksChangesSinceTheSaveAndClosingAsksWhetherToKeepThem) {
    Started window(lists_);
    workOn(window.form);
    const QString file = QString::fromStdString((folder_ / "work.ostrelic").string());
    ASSERT_TRUE(window.sessions.saveSession(file));
    // One step up marks the work as changed and one step down clears the mark, so the mark has to
    // come from comparing with the saved state; a flag set on any edit would stay on.
    window.form.VScroll1[1].userStep(1);
    EXPECT_TRUE(window.window.isWindowModified());
    window.form.VScroll1[1].userStep(-1);
    EXPECT_FALSE(window.window.isWindowModified()) << "back as it was saved";
    window.form.Option1Group.userPick(0);
    EXPECT_TRUE(window.window.isWindowModified());

    std::vector<QString> asked;
    // Captured by reference, so assigning a new answer below changes what the same callback
    // returns at the next close.
    SessionTools::Keep answer = SessionTools::Keep::Cancel;
    window.sessions.askToKeep = [&](const QString& name) {
        asked.push_back(name);
        return answer;
    };
    // Cancel makes close() return false and the window stays open with its change, which the
    // second close then saves.
    EXPECT_FALSE(window.window.close());
    EXPECT_TRUE(window.window.isVisible());
    answer = SessionTools::Keep::Save;
    EXPECT_TRUE(window.window.close());
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("work.ostrelic"), QStringLiteral("work.ostrelic")}));
    const auto saved = readSessionFile(file.toStdString());
    // Display 0, picked after the first save, is in the file, so answering Save did write it.
    // std::get throws if the file could not be read as a session, which also fails the test.
    EXPECT_EQ(std::get<Session>(saved).work.display, Display::Smith);

    // Unchanged work closes without a question; discarded work is not saved.
    Started other(lists_);
    other.sessions.askToKeep = [&](const QString&) {
        ADD_FAILURE() << "asked with nothing changed";
        return SessionTools::Keep::Cancel;
    };
    ASSERT_TRUE(other.sessions.openSession(file));
    EXPECT_TRUE(other.window.close());
    Started third(lists_);
    ASSERT_TRUE(third.sessions.openSession(file));
    third.form.Option1Group.userPick(1);
    third.sessions.askToKeep = [&](const QString&) { return SessionTools::Keep::Discard; };
    EXPECT_TRUE(third.window.close());
    // The third window had picked display 1 before discarding, so Smith here shows that closing
    // left the file alone.
    EXPECT_EQ(std::get<Session>(readSessionFile(file.toStdString())).work.display, Display::Smith);
}

// A refused session, whichever the reason, leaves the window exactly as it was, with one
// message naming the key.
TEST_F(SessionWindowTest, ARefusedSessionLeavesTheWindowAsItWas) {
    Started window(lists_);
    workOn(window.form);
    const QString good = QString::fromStdString((folder_ / "work.ostrelic").string());
    // Saved first so that the window has a session name and path of its own, which a half-done
    // opening could overwrite.
    ASSERT_TRUE(window.sessions.saveSession(good));
    const testing::FormSnapshot before = testing::snapshot(window.form);
    const QString title = window.window.windowTitle();
    const QImage chart = window.chart();
    const std::string hostile = (folder_ / "hostile.ostrelic").string();
    // Format, version and measurement are all good, so the refusal comes from the ladder: 3.3 pF
    // is not in the short capacitor list.
    std::ofstream(hostile) << R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": ")" << kExample
                           << R"("}, "ladder": [{"kind": "shunt-c", "value": 3.3}]})";
    EXPECT_FALSE(window.sessions.openSession(QString::fromStdString(hostile)));
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_NE(answers_.messages[0].find("\"ladder[0].value\": 3.3 pF is no entry"), std::string::npos)
        << answers_.messages[0];
    EXPECT_EQ(answers_.icons, std::vector<QMessageBox::Icon>{QMessageBox::Warning}) << "a refusal warns";
    // Compared without levelling the refresh count as seen() does, so even an extra refresh during
    // the refused opening would show.
    EXPECT_EQ(testing::snapshot(window.form), before);
    EXPECT_EQ(window.window.windowTitle(), title);
    EXPECT_EQ(window.window.sessionTools().sessionPath(), QFileInfo(good).absoluteFilePath());
    EXPECT_EQ(window.chart(), chart);
}

TEST_F(SessionWindowTest, TheCommandLineAndADropOpenASession) {
    Started source(lists_);
    workOn(source.form);
    const QString file = QString::fromStdString((folder_ / "work.ostrelic").string());
    ASSERT_TRUE(source.sessions.saveSession(file));

    Started named(lists_);
    EXPECT_TRUE(named.window.openHandover(handoverOfArguments({file})));
    EXPECT_EQ(seen(named.form), seen(source.form));

    Started dropped(lists_);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // The drop goes to a text field inside the window, because a line edit accepts drops itself
    // and could take the file's address as text instead of letting the session open.
    QWidget* target = dropped.window.findChild<QLineEdit*>(QStringLiteral("Text1_0"));
    // Sent ahead of the drop, as in a real drag. Both events hold just a pointer to the mime data,
    // which therefore has to outlive them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Runs whatever the drop left in the event queue before the window is examined.
    QApplication::processEvents();
    EXPECT_EQ(seen(dropped.form), seen(source.form));
    EXPECT_EQ(dropped.sessions.sessionPath(), file);
    EXPECT_TRUE(answers_.messages.empty());
}

}  // namespace
}  // namespace ostrelic
