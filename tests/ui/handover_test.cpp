// Files into the window and results out of it: a drop and the command line load as Load File
// does, what cannot be opened is refused with nothing changed; the exports, the chart image
// and the copied ladder agree with what ostrelic-cli makes of the same file and ladder; each
// file dialog starts in its last folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <filesystem>
#include <fstream>

#include "form/captions.h"
#include "core/numtext.h"
#include "form/readout.h"
#include "support/cli_run.h"
#include "support/fakes.h"
#include "support/full_folder.h"
#include "support/loaded.h"
#include "support/started_window.h"
#include "support/modal.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/file_opening.h"
#include "ui/qt/main_window.h"
#include "ui/qt/plot_view.h"

namespace ostrelic {
namespace {

namespace fs = std::filesystem;

// The tests hand files to the window by drop event, argument list or Load File, and take results
// out through the chart's actions and ChartTools. Handover supplies the running window, the record
// of modal messages and a snapshot of what a load shows; Results adds a loaded example, a fixed
// two-part ladder and a temporary folder. Where the command-line program can do the same job, the
// expected result is its output for the same file and copied ladder, not a stored reference.
// Refusal tests compare messages with a known wording and then check that the old state or file is
// still there.
const std::string kExamples = OSTRELIC_SOURCE_DIR "/assets/examples/";
const std::string kExample = kExamples + "dualband_antenna_ri.s1p";
const std::string kOtherExample = kExamples + "dualband_antenna_seg.cti";
// Loading this file fails with exactly one message, so the tests also use it to put a failed load
// after a good one.
const std::string kRefused = OSTRELIC_SOURCE_DIR "/tests/fuzz/corpus/import/db_refused.s1p";

// A line counts once its newline is found: "a\nb\n" gives two entries, "a\nb" gives one because
// the unfinished "b" is dropped, and empty text gives none.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

QUrl fileUrl(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

class Handover : public testing::StartedWindowTest {
protected:

    // What the window shows of a load.
    struct Shown {
        std::string label;
        int points;
        // Makes a repeated load visible: a redraw after the snapshot breaks equality even when the
        // label and the point count come out the same.
        int refreshes;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() { return {form.Label1[0].Caption(), form.state.NPoints, form.refreshCount}; }

    // A drop of these URLs on the band edge box, which takes text drops of its own.
    bool drop(const QList<QUrl>& urls) {
        // The events keep a pointer to this data and do not copy it, so it has to outlive both of
        // them.
        QMimeData data;
        data.setUrls(urls);
        QWidget* target = window.findChild<QLineEdit*>(QStringLiteral("Text1_0"));
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // Qt sends no drop to a widget that did not accept the enter event, so the helper stops
        // here too. A false result means turned away at the edge; a file refused after the drop
        // still gives true.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QApplication::processEvents();  // the load follows the drop
        return true;
    }

    // What Load File shows for this file chosen in its dialog, on a fresh form.
    std::vector<std::string> loadFileMessages(const std::string& path) {
        // A separate form with fake services keeps this window and its recorded messages
        // untouched. The path is queued before the click because the click is what asks for it.
        // The start is checked with EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        testing::FormFixture f;
        EXPECT_TRUE(testing::startWithFewValues(f.form));
        f.services.dialogAnswers.push_back(path);
        f.form.Command1_Click();
        return f.services.messages;
    }

    ChartTools& tools() { return window.chartTools(); }
    // The actions are children of the chart widget, so the search starts there. The name has to be
    // an action's exact object name, since findChild gives null for anything else.
    QAction* action(const char* name) {
        return window.findChild<PlotView*>(QStringLiteral("Picture1_0"))->findChild<QAction*>(QLatin1String(name));
    }

    // Stands in for the user at modal windows: messages collects the texts shown, files supplies
    // the choices for the open dialog, and dialogFolders records where that dialog started.
    testing::ModalAnswers answers;
};

TEST_F(Handover, ResultsAreOfferedOnceThereAreAny) {
    const char* const names[] = {"copyLadderAction", "exportAction", "exportNetworkAction", "saveImageAction",
                                 "saveLabelledImageAction"};
    for (const char* name : names) EXPECT_FALSE(action(name)->isEnabled()) << name;
    ASSERT_TRUE(form.openDataFile(kExample));
    // Loading enables the four file outputs but not names[0], the ladder copy, which also needs a
    // slot switched on. Comparing pointers is enough here, as name is taken from the same array.
    for (const char* name : names) EXPECT_EQ(action(name)->isEnabled(), name != names[0]) << name;
}

TEST_F(Handover, ADroppedFileLoadsAsLoadFileLoadsIt) {
    ASSERT_TRUE(drop({fileUrl(kExample)}));
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(form.state.NPoints, 151);
    // The caption holds the last 47 characters of the path, so the expectation is cut the same way
    // and holds wherever the source folder lies.
    EXPECT_EQ(form.Label1[0].Caption(), rightmostCharacters(kExample, 47));
    // The arguments are in GHz while the caption shows MHz, so this file runs from 700 to 2200
    // MHz.
    EXPECT_EQ(form.Label4.Caption(), frequencyRangeCaption(0.7, 2.2));
    EXPECT_GT(form.refreshCount, 0);
    EXPECT_EQ(form.focused, &form.Command1) << "the focus on Load File, as after the dialog";
}

TEST_F(Handover, ARefusedDropShowsLoadFilesMessageAndChangesNothing) {
    // A measurement is loaded first so that the refused drop has something it could disturb.
    ASSERT_TRUE(form.openDataFile(kExample));
    const Shown before = shown();
    ASSERT_TRUE(drop({fileUrl(kRefused)}));
    EXPECT_EQ(answers.messages, loadFileMessages(kRefused));
    // Two empty lists would also be equal, so the count proves that a message really appeared.
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(shown(), before);
}

// The name becomes the last part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct RefusalCase {
    const char* name;
    QList<QUrl> urls;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedDrop : public Handover, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedDrop, GetsAShortMessageAndChangesNothing) {
    ASSERT_TRUE(form.openDataFile(kExample));
    const Shown before = shown();
    // The drop itself is accepted even for these URLs; the refusal comes afterwards, as a message.
    ASSERT_TRUE(drop(GetParam().urls));
    EXPECT_EQ(answers.messages, std::vector<std::string>{GetParam().message});
    EXPECT_EQ(shown(), before);
}

// The two files of the first case each load on their own, so it is their number that is refused.
// The lambda makes test names that end in, for example, "/TwoFiles".
INSTANTIATE_TEST_SUITE_P(
    WhatCannotBeOpened, RefusedDrop,
    ::testing::Values(
        RefusalCase{"TwoFiles", {fileUrl(kExample), fileUrl(kOtherExample)}, kOneFileText},
        RefusalCase{"AFolder", {fileUrl(kExamples)}, kFolderText},
        RefusalCase{"NotLocal", {QUrl(QStringLiteral("https://example.org/antenna.s1p"))}, kNotLocalText}),
    [](const auto& info) { return std::string(info.param.name); });

// `ostrelic FILE`: the path as typed, relative to the folder the program starts in.
TEST_F(Handover, TheCommandLineFileLoadsOrIsRefused) {
    // Computed from the current folder, so the test works from whatever folder it is started in.
    const QString relative = QDir::current().relativeFilePath(QString::fromStdString(kExample));
    ASSERT_TRUE(openHandover(form, handoverOfArguments({relative})));
    EXPECT_EQ(form.state.NPoints, 151);
    EXPECT_EQ(form.Label1[0].Caption(), rightmostCharacters(kExample, 47)) << "the absolute path, as the dialog gives";
    const Shown before = shown();
    EXPECT_FALSE(openHandover(form, handoverOfArguments({QString::fromStdString(kRefused)})));
    EXPECT_EQ(answers.messages, loadFileMessages(kRefused));
    // Naming the same loadable file twice is still two files, and is refused as such.
    EXPECT_FALSE(openHandover(form, handoverOfArguments({relative, relative})));
    EXPECT_EQ(answers.messages.back(), kOneFileText);
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(openHandover(form, handoverOfArguments({})));
    EXPECT_EQ(answers.messages.size(), 2u) << "no file named: nothing to say";
}

// The window with slot 0 a shunt 2.2 pF and slot 1 a series 4.7 nH, BAND I on, in the
// return-loss display.
class Results : public Handover {
protected:
    void SetUp() override {
        Handover::SetUp();
        ASSERT_TRUE(form.openDataFile(kExample));
        form.Match[0].userClick();
        // The component decides which value list the slot offers, so it is picked before the
        // value. Index 2 means 2.2 pF in the capacitor list here and 4.7 nH in the inductor list
        // of slot 1.
        form.Component[0].userPick(3);
        form.Value[0].userPick(2);
        form.Match[1].userClick();
        form.Component[1].userPick(0);
        form.Value[1].userPick(2);
        form.Check1[0].userClick();
        form.Option1Group.userPick(2);
        out_ = testing::makeTempFolder();
    }
    void TearDown() override {
        // remove_all deletes a symbolic link itself and does not follow it, so the links that some
        // tests make here cannot take their targets with them.
        fs::remove_all(out_);
        Handover::TearDown();
    }
    // Goes through the action and the clipboard, as a user would, and so replaces what the
    // clipboard held. The text is already in the form that the tool's --ladder option takes.
    std::string copiedLadder() {
        action("copyLadderAction")->trigger();
        return QGuiApplication::clipboard()->text().toStdString();
    }
    std::string out_;
};

TEST_F(Results, TheBillOfMaterialsListsTheLaddersParts) {
    action("copyBillAction")->trigger();
    // The fields are slot, connection, part, value and a last one that is empty here, hence the
    // comma before each line end.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "0,shunt,capacitor,2.2 pF,\n1,series,inductor,4.7 nH,\n");
}

TEST_F(Results, TheCopiedLadderGivesTheToolTheWindowsMatchedValues) {
    const std::string ladder = copiedLadder();
    EXPECT_EQ(ladder, "shunt-c=2.2,series-l=4.7");
    const auto run = testing::runCliProgram({"table", kExample, "--ladder", ladder});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = splitLines(run.out);
    // One heading line and 151 points.
    ASSERT_EQ(lines.size(), 152u);
    const WindowState& s = form.state;
    for (std::size_t k = 1; k <= 151; ++k) {
        const std::string matched = "," + roundTripText(s.GamReMatched[0][k]) + "," +
                                    roundTripText(s.GamImMatched[0][k]) + "," + roundTripText(s.SwrMatched[0][k]);
        ASSERT_TRUE(lines[k].ends_with(matched)) << "point " << k << ": " << lines[k];
    }
}

TEST_F(Results, CopyLadderIsOffWhileNoSlotIsOn) {
    EXPECT_TRUE(action("copyLadderAction")->isEnabled());
    // One click on slot 0 is enough, although SetUp switched slot 1 on as well and nothing here
    // clicks that one.
    form.Match[0].userClick();
    EXPECT_FALSE(action("copyLadderAction")->isEnabled());
}

TEST_F(Results, TheExportIsTheToolsExportOfTheSameLadder) {
    const std::string path = out_ + "/window.s1p", cliPath = out_ + "/cli.s1p";
    ASSERT_TRUE(tools().exportMatchedTouchstone(QString::fromStdString(path)));
    const auto run = testing::runCliProgram({"export", kExample, "--ladder", copiedLadder(), "--out", cliPath});
    ASSERT_EQ(run.status, 0) << run.err;
    auto window = splitLines(testing::readWholeFile(path)), cli = splitLines(testing::readWholeFile(cliPath));
    ASSERT_EQ(window.size(), cli.size());
    // The first line names the program that wrote the file, so it is checked apart and removed
    // from both sides; from there on the two files must agree line for line.
    EXPECT_EQ(window[0], "! Matched reflection written by ostrelic " OSTRELIC_VERSION);
    window.erase(window.begin());
    cli.erase(cli.begin());
    EXPECT_EQ(window, cli);
}

// "Export matching network…" writes what the tool's --network and --netlist write of the same
// ladder and parts, ideal or lossy: a two-port file, or a netlist for a .cir name.
TEST_F(Results, TheNetworkExportIsTheToolsExportOfTheSameLadder) {
    // Each case states the same parts twice, as models for the window and as options for the tool:
    // {50, 900, ...} is "50@900". The third number has no place in the option text, so it has to
    // equal what the tool assumes by itself.
    const struct {
        PartModels parts;
        std::vector<std::string> options;
    } cases[] = {{{}, {}}, {{PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}},
                            {"--inductor-q", "50@900", "--capacitor-q", "200@1000"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "ideal parts" : "lossy parts");
        form.partModels() = c.parts;
        form.RefreshAll();
        std::string asked;
        // The function holds a reference to this pass's asked string, so it is set anew in each
        // pass before the action is triggered. Its fixed answer sends the file to the temporary
        // folder whatever name was suggested.
        tools().askSavePath = [&](const SaveRequest& request, const QString&) {
            asked = request.suggestedName.toStdString() + " " + request.filter.toStdString();
            return QString::fromStdString(out_ + "/window.s2p");
        };
        action("exportNetworkAction")->trigger();
        EXPECT_EQ(asked, "dualband_antenna_ri_network.s2p Touchstone two-port (*.s2p);;SPICE netlist (*.cir)");
        // The upper-case extension checks that the choice of a netlist does not depend on case.
        // This call names the file directly and asks no dialog.
        ASSERT_TRUE(tools().exportMatchingNetwork(QString::fromStdString(out_ + "/window.CIR")));
        std::vector<std::string> args = {"export", kExample, "--ladder", copiedLadder(), "--network",
                                         out_ + "/cli.s2p", "--netlist", out_ + "/cli.cir"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto run = testing::runCliProgram(args);
        ASSERT_EQ(run.status, 0) << run.err;
        for (const auto& [window, cli] : {std::pair{"/window.s2p", "/cli.s2p"}, std::pair{"/window.CIR", "/cli.cir"}}) {
            auto ours = splitLines(testing::readWholeFile(out_ + window)),
                 tools = splitLines(testing::readWholeFile(out_ + cli));
            // Guards against two nearly empty files that would agree without proving anything.
            ASSERT_GT(ours.size(), 5u) << window;
            // Only the end of the line is compared, because Touchstone and SPICE files begin a
            // comment with different characters.
            EXPECT_TRUE(ours[0].ends_with("Matching network written by ostrelic " OSTRELIC_VERSION)) << ours[0];
            ours.erase(ours.begin());
            tools.erase(tools.begin());
            EXPECT_EQ(ours, tools) << window;
        }
    }
}

// The matched export of lossy parts names them, as the tool's does.
TEST_F(Results, TheMatchedExportNamesTheLossyParts) {
    // The capacitor stays ideal, so the tool is given an inductor option and no capacitor option.
    form.partModels() = {PartModel{50, 900, 0.5}, std::nullopt};
    form.RefreshAll();
    const std::string path = out_ + "/window.s1p", cliPath = out_ + "/cli.s1p";
    ASSERT_TRUE(tools().exportMatchedTouchstone(QString::fromStdString(path)));
    const auto run = testing::runCliProgram(
        {"export", kExample, "--ladder", copiedLadder(), "--inductor-q", "50@900", "--out", cliPath});
    ASSERT_EQ(run.status, 0) << run.err;
    auto window = splitLines(testing::readWholeFile(path)), cli = splitLines(testing::readWholeFile(cliPath));
    window.erase(window.begin());
    cli.erase(cli.begin());
    EXPECT_EQ(window, cli);
}

TEST_F(Results, TheChartImageIsTheToolsRenderAndTheLabelledOneHoldsItUnchanged) {
    const std::string path = out_ + "/window.png", labelledPath = out_ + "/labelled.png", cliPath = out_ + "/cli.png";
    ASSERT_TRUE(tools().saveChartImage(QString::fromStdString(path), false));
    ASSERT_TRUE(tools().saveChartImage(QString::fromStdString(labelledPath), true));
    const auto run = testing::runCliProgram({"render", kExample, "--ladder", copiedLadder(), "--display", "rl",
                                             "--band1", "824:894", "--out", cliPath});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage chart(QString::fromStdString(path)), cli(QString::fromStdString(cliPath));
    ASSERT_EQ(chart.size(), QSize(336, 336));
    EXPECT_EQ(chart, cli);

    // QImage equality takes the pixel format into account, so both sides are brought to one format
    // before the comparison.
    const QImage labelled = QImage(QString::fromStdString(labelledPath)).convertToFormat(QImage::Format_RGB32);
    // The labelled image may be wider than the chart, which is centred in it: at a width of 400
    // the chart would begin at column 32.
    const int left = (labelled.width() - 336) / 2;
    EXPECT_EQ(labelled.copy(left, 0, 336, 336), chart.convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(labelled.height(), 336 + 9 * 8) << "nine lines beneath the chart";
    const QImage beneath = labelled.copy(0, 336, labelled.width(), labelled.height() - 336);
    EXPECT_NE(beneath, QImage(beneath.size(), beneath.format())) << "text is written there";
}

TEST_F(Results, AnOutputThatCannotBeWrittenIsNotWrittenAndSaysWhy) {
    const std::string path = out_ + "/missing/window.s1p", image = out_ + "/missing/window.png";
    EXPECT_FALSE(tools().exportMatchedTouchstone(QString::fromStdString(path)));
    EXPECT_FALSE(tools().saveChartImage(QString::fromStdString(image), false));
    ASSERT_EQ(answers.messages.size(), 2u);
    for (const auto& [message, target] : {std::pair{answers.messages[0], path}, std::pair{answers.messages[1], image}}) {
        const std::string head = "The file cannot be written: " + target + "\n";
        EXPECT_TRUE(message.starts_with(head)) << message;
        // The reason's wording comes from the system, so the test asks only that some text follows
        // the heading.
        EXPECT_GT(message.size(), head.size()) << "with the system's reason";
    }
    EXPECT_FALSE(fs::exists(out_ + "/missing"));
    // An existing longer file is replaced whole, nothing of it left at the end.
    const std::string replaced = out_ + "/replaced.s1p";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the export. The filler byte does not occur in a text export, so a single one left over would
    // be found.
    std::ofstream(replaced) << std::string(100000, '\x01');
    ASSERT_TRUE(tools().exportMatchedTouchstone(QString::fromStdString(replaced)));
    EXPECT_EQ(testing::readWholeFile(replaced).find('\x01'), std::string::npos);
}

// A result is never written over the measurement it was made from, under whatever name, also
// when the load of another file has failed since (the measurement is still on show).
TEST_F(Results, TheMeasurementFileItselfIsRefusedAsATarget) {
    const std::string measurement = out_ + "/antenna.s1p", link = out_ + "/link.s1p";
    // Works on a copy, so that a failing test would overwrite this one and not the shipped
    // example.
    fs::copy_file(kExample, measurement);
    fs::create_symlink(measurement, link);
    ASSERT_TRUE(form.openDataFile(measurement));
    const std::string before = testing::readWholeFile(measurement);
    struct Target {
        const char* name;
        std::string path;
        bool afterAFailedLoad;
    };
    // The failed load comes last because its effect cannot be undone for a case after it.
    const Target targets[] = {
        {"its own name", measurement, false},
        {"another spelling", out_ + "/./antenna.s1p", false},
        {"a link", link, false},
        {"after a failed load of another file", measurement, true},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        if (target.afterAFailedLoad) {
            EXPECT_FALSE(form.openDataFile(kRefused));
        }
        // Cleared after the failed load, whose own message would otherwise be counted with the two
        // refusals.
        answers.messages.clear();
        EXPECT_FALSE(tools().exportMatchedTouchstone(QString::fromStdString(target.path)));
        EXPECT_FALSE(tools().saveChartImage(QString::fromStdString(target.path), false));
        ASSERT_EQ(answers.messages.size(), 2u);
        // The message repeats the path as it was given, so for the link it names the link and not
        // the file behind it.
        EXPECT_EQ(answers.messages[0], "The file cannot be written: " + target.path +
                                           "\nIt is the measurement file; it would be overwritten.");
    }
    EXPECT_EQ(testing::readWholeFile(measurement), before);
    EXPECT_TRUE(fs::is_symlink(link));
}

// What names the measurement in an output follows the one on show, not a file that failed to
// load after it: the suggested name and folder, the source line of the export and the file
// line of the labelled image.
TEST_F(Results, AfterAFailedLoadTheOutputsNameTheMeasurementOnShow) {
    EXPECT_FALSE(form.openDataFile(kRefused));
    std::vector<std::pair<QString, QString>> asked;  // suggested name, folder
    // The chosen path differs from the suggested one, so the suggestion can be checked while the
    // file goes to the temporary folder.
    tools().askSavePath = [&](const SaveRequest& request, const QString& folder) {
        asked.emplace_back(request.suggestedName, folder);
        return QString::fromStdString(out_ + "/matched.s1p");
    };
    action("exportAction")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, QStringLiteral("dualband_antenna_ri_matched.s1p"));
    // Nothing has been saved in this window yet, so the dialog starts in the folder of the
    // measurement on show.
    EXPECT_EQ(asked[0].second, QFileInfo(QString::fromStdString(kExample)).absolutePath());
    EXPECT_EQ(splitLines(testing::readWholeFile(out_ + "/matched.s1p"))[1], "! Source: " + kExample);
    EXPECT_EQ(chartLabelLines(form)[0], "File: " + kExample);
}

// What cannot hold a result is refused with the reason, as the tool refuses it: nothing pours
// into a device or waits on a FIFO, and a device is never replaced by a file.
TEST_F(Results, WhatCannotHoldTheResultIsRefusedWithTheReason) {
    const std::string pipe = out_ + "/pipe.s1p", imagePipe = out_ + "/pipe.png";
    // Opening a FIFO for writing normally waits for a reader. There is none here, so a save that
    // opened the target before checking its kind would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(imagePipe.c_str(), 0600), 0);
    const std::pair<std::string, const char*> targets[] = {
        {"/dev/full", "Not a regular file."}, {"/dev/null", "Not a regular file."}, {pipe, "Not a regular file."},
        {out_, "Is a folder."}};
    for (const auto& [target, reason] : targets) {
        SCOPED_TRACE(target);
        answers.messages.clear();
        EXPECT_FALSE(tools().exportMatchedTouchstone(QString::fromStdString(target)));
        EXPECT_EQ(answers.messages, std::vector<std::string>{"The file cannot be written: " + target + "\n" + reason});
    }
    answers.messages.clear();
    EXPECT_FALSE(tools().saveChartImage(QString::fromStdString(imagePipe), false));
    EXPECT_EQ(answers.messages,
              std::vector<std::string>{"The file cannot be written: " + imagePipe + "\nNot a regular file."});
    // Checks that the targets are still what they were: a save that renames a finished file over
    // its target would have turned them into regular files.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_fifo(imagePipe));
}

// A full disk is named as the tool names it, and the earlier file stays.
TEST_F(Results, AFullDiskSaysSoAndLeavesTheEarlierFile) {
    const testing::FilledTmpfs full(std::map<std::string, std::string>{{"matched.s1p", "the earlier file\n"}});
    // Where the full file system cannot be set up, the test is skipped with the reason and does
    // not fail.
    if (!full.unavailable.empty()) GTEST_SKIP() << full.unavailable;
    const std::string target = full.folder + "/matched.s1p";
    EXPECT_FALSE(tools().exportMatchedTouchstone(QString::fromStdString(target)));
    EXPECT_EQ(answers.messages,
              std::vector<std::string>{"The file cannot be written: " + target + "\nNo space left on device."});
    EXPECT_EQ(testing::readWholeFile(target), "the earlier file\n");
    // Two entries are expected, the earlier file among them; a partly written file left beside the
    // target would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(full.folder), fs::directory_iterator()), 2) << "and nothing else";
}

// A link to a name not there yet gets the file it names, and stays a link, as in the tool.
TEST_F(Results, ADanglingLinkGetsTheFileItNames) {
    fs::create_directory(out_ + "/real");
    // A relative link target is resolved from the link's own folder, so this names new.s1p in the
    // real folder made above, whatever the current folder is.
    fs::create_symlink("real/new.s1p", out_ + "/matched.s1p");
    ASSERT_TRUE(tools().exportMatchedTouchstone(QString::fromStdString(out_ + "/matched.s1p")));
    EXPECT_TRUE(fs::is_symlink(out_ + "/matched.s1p"));
    EXPECT_EQ(testing::readWholeFile(out_ + "/real/new.s1p").rfind("! Matched reflection", 0), 0u);
}

// The image is written in the format its name's extension names; an unknown one is refused.
TEST_F(Results, TheImageFormatFollowsTheExtension) {
    const std::string jpeg = out_ + "/chart.jpg", bmp = out_ + "/chart.BMP", unknown = out_ + "/chart.xyz";
    ASSERT_TRUE(tools().saveChartImage(QString::fromStdString(jpeg), false));
    ASSERT_TRUE(tools().saveChartImage(QString::fromStdString(bmp), false));
    // The first bytes show the format really written; the name alone would prove nothing. The
    // upper-case BMP checks that the extension's case does not matter.
    EXPECT_TRUE(testing::readWholeFile(jpeg).starts_with("\xFF\xD8\xFF"));
    EXPECT_TRUE(testing::readWholeFile(bmp).starts_with("BM"));
    EXPECT_FALSE(tools().saveChartImage(QString::fromStdString(unknown), false));
    EXPECT_FALSE(fs::exists(unknown));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].starts_with("The file cannot be written: " + unknown + "\n")) << answers.messages[0];
}

// Every save dialog starts in the folder it last chose a file in; Load File's dialog too.
TEST_F(Results, EachDialogStartsInItsLastFolder) {
    std::vector<std::pair<QString, QString>> asked;  // dialog, folder
    // The dialog function below refers to this variable, so assigning to it between two triggers
    // changes what the next dialog answers.
    QString answer = QString::fromStdString(out_ + "/first.s1p");
    tools().askSavePath = [&](const SaveRequest& request, const QString& folder) {
        asked.emplace_back(request.dialog, folder);
        return answer;
    };
    action("exportAction")->trigger();
    EXPECT_TRUE(fs::exists(out_ + "/first.s1p"));
    fs::create_directories(out_ + "/images");
    answer = QString::fromStdString(out_ + "/images/chart.png");
    action("saveImageAction")->trigger();
    answer = QString::fromStdString(out_ + "/images/labelled.png");
    action("saveLabelledImageAction")->trigger();
    answer.clear();  // Cancel
    action("exportAction")->trigger();
    // The constant ends in a slash and the dialog's folder does not, so the last character is
    // dropped.
    const QString examples = QString::fromStdString(kExamples).chopped(1);
    const QString out = QString::fromStdString(out_);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], std::pair(QStringLiteral("export"), examples)) << "first: the data file's folder";
    EXPECT_EQ(asked[1], std::pair(QStringLiteral("image"), examples));
    EXPECT_EQ(asked[2], std::pair(QStringLiteral("image"), out + "/images"));
    // The export dialog returns to the folder of its own first file although two images were saved
    // elsewhere since. Both image actions share one memory, as the third entry shows.
    EXPECT_EQ(asked[3], std::pair(QStringLiteral("export"), out));
    EXPECT_TRUE(fs::exists(out_ + "/images/labelled.png"));

    const std::string copy = out_ + "/images/copy.s1p";
    fs::copy_file(kExample, copy);
    // The two clicks take these files in order. The first load moves the dialog's folder to that
    // of the copy, and the second click shows it.
    answers.files = {QString::fromStdString(copy), QString::fromStdString(kExample)};
    form.Command1.userClick();
    form.Command1.userClick();
    ASSERT_EQ(answers.dialogFolders.size(), 2u);
    EXPECT_EQ(answers.dialogFolders[1], out + "/images");
    EXPECT_EQ(form.state.NPoints, 151);
}

}  // namespace
}  // namespace ostrelic
