// The settings file is the user's and may hold anything (offscreen): a remembered place far off
// or larger than any screen opens the readout wholly on the screen; a file that is no regular
// file, or is far larger than the window ever writes, is left alone with one line on stderr;
// and a companion window beside a window at the screen's edge still opens wholly on the screen.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "support/loaded.h"
#include "support/started_window.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/main_window.h"
#include "ui/qt/settings.h"

namespace ostrelic {
namespace {

namespace fs = std::filesystem;

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Replaces the settings file with these bytes, as a person or a program might.
void writeSettings(const std::string& bytes) {
    const fs::path path = settingsFile().toStdString();
    fs::create_directories(path.parent_path());
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

// The lines of what was written to stderr that are the window's own (Qt's platform plugin
// adds notes of its own).
std::vector<std::string> ownLines(const std::string& said) {
    std::vector<std::string> lines;
    std::istringstream in(said);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("ostrelic:")) lines.push_back(line);
    return lines;
}

class HostileSettings : public ::testing::Test {
protected:
    void TearDown() override {
        fs::remove(settingsFile().toStdString());
        fs::remove_all(folder_);
    }
    // Starts the window as a run of the program does, with the readout restored on show.
    void start(const QPoint& at = {20, 20}) { window = testing::startedAsARun(folder_, at); }
    ReadoutWindow& readout() { return window->chartTools().readout(); }

    std::unique_ptr<MainWindow> window;

private:
    std::string folder_ = testing::writeValueLists(testing::kFewInductors, testing::kFewCapacitors);
};

struct PlaceCase {
    const char* name;
    const char* geometry;  // the readout's remembered place, as the file holds it
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase kPlaces[] = {
    {"LargerThanAnyScreen", "@Rect(0 0 100000 100000)"},
    {"FarAboveAndLeft", "@Rect(-50000 -50000 300 200)"},
    {"FarBelowAndRight", "@Rect(90000 90000 300 200)"},
    {"HugeAndFarOff", "@Rect(2147483000 2147483000 2147483 2147483)"},
    {"NoRectangle", "nonsense"},
    {"EmptyRectangle", "@Rect(10 10 0 0)"},
};

class RememberedPlace : public HostileSettings, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(RememberedPlace, OpensTheReadoutWhollyOnTheScreen) {
    writeSettings(std::string("[readout]\nopen=true\ngeometry=") + GetParam().geometry + "\n");
    start();
    ASSERT_TRUE(readout().isVisible());
    EXPECT_TRUE(available().contains(readout().frameGeometry())) << readout().frameGeometry().x() << ","
                                                               << readout().frameGeometry().y() << " "
                                                               << readout().frameGeometry().width() << "x"
                                                               << readout().frameGeometry().height();
    EXPECT_GT(readout().width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RememberedPlace, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// The readout opens beside the window's right edge; with the window at the screen's right
// edge that place is moved onto the screen.
TEST_F(HostileSettings, ACompanionBesideAWindowAtTheScreensEdgeOpensOnTheScreen) {
    fs::remove(settingsFile().toStdString());
    start({available().right() - MainWindow::kClientWidth, 0});
    window->chartTools().setReadoutOpen(true);
    EXPECT_TRUE(available().contains(readout().frameGeometry()));
}

// A file the window cannot have written is neither read nor replaced: nothing of it is used,
// one line on stderr says why, and it is still there as it was after the run.
TEST_F(HostileSettings, AFileBeyondASaneSizeIsLeftAlone) {
    std::string bytes = "[readout]\nopen=true\n";
    bytes += "[junk]\n" + std::string(kMaxSettingsBytes, 'x') + "=1\n";
    writeSettings(bytes);
    ::testing::internal::CaptureStderr();
    start();
    EXPECT_FALSE(readout().isVisible()) << "the file's open=true is not read";
    window->chartTools().setReadoutOpen(true);
    window->close();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(QFile(settingsFile()).size(), static_cast<qint64>(bytes.size()));
    EXPECT_EQ(ownLines(said), std::vector<std::string>{"ostrelic: the settings file '" + settingsFile().toStdString() +
                                                       "' is ignored: it is larger than 1024 KiB."});
}

// A FIFO would block the read for ever; a link to a device would never end.
TEST_F(HostileSettings, AFileThatIsNoRegularFileIsLeftAlone) {
    const std::string path = settingsFile().toStdString();
    fs::create_directories(fs::path(path).parent_path());
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ::testing::internal::CaptureStderr();
    start();
    window->chartTools().setReadoutOpen(true);
    window->close();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(ownLines(said),
              std::vector<std::string>{"ostrelic: the settings file '" + path + "' is ignored: it is not a regular file."});
}

}  // namespace
}  // namespace ostrelic
