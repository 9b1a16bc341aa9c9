// Where `ostrelic-cli` puts its results: never over the measurement, a file replaced whole or
// not at all with the system's reason, nothing that blocks, an image in the format its name
// asks for, standard output for "-", and a reason when standard output fails.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/cli_run.h"
#include "support/full_folder.h"

namespace ostrelic::testing {
namespace {

namespace fs = std::filesystem;

const char* const kMeasurement = "# MHz S RI R 50\n800 0.2 -0.3\n900 -0.5 0.1\n1000 0.6 0.2\n";

std::vector<std::string> exportTo(const std::string& in, const std::string& out) {
    return {"export", in, "--ladder", "series-l=10", "--out", out};
}
std::vector<std::string> renderTo(const std::string& in, const std::string& out) {
    return {"render", in, "--display", "smith", "--out", out};
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The names in a folder, to see that a failed write leaves nothing behind.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ---- Never over the measurement -------------------------------------------------------------

TEST(CliOutput, TheMeasurementFileIsNeverTheOutput) {
    const std::string folder = makeTempFolder();
    const std::string input = folder + "/ant.s1p";
    writeText(input, kMeasurement);
    fs::create_directory(folder + "/sub");
    fs::create_symlink(input, folder + "/link.s1p");
    fs::create_hard_link(input, folder + "/hard.s1p");
    const std::string spellings[] = {input, folder + "/./ant.s1p", folder + "/sub/../ant.s1p",
                                     folder + "/link.s1p", folder + "/hard.s1p"};
    for (const std::string& out : spellings) {
        const std::vector<std::string> network = {"export", input, "--ladder", "series-l=10", "--network", out},
                                       netlist = {"export", input, "--ladder", "series-l=10", "--out", folder + "/m.s1p",
                                                  "--netlist", out};
        for (const auto& args :
             {exportTo(input, out), renderTo(input, out), exportTo(folder + "/link.s1p", out), network, netlist}) {
            SCOPED_TRACE(args[0] + " --out " + out);
            const CliRun run = runCliProgram(args);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, "ostrelic-cli: the output '" + out + "' is the measurement file '" + args[1] +
                                   "'; it would be overwritten\n");
            EXPECT_EQ(readWholeFile(input), kMeasurement);
            EXPECT_FALSE(fs::exists(folder + "/m.s1p")) << "no output is written when one is refused";
        }
    }
}

// ---- Replaced whole or not at all -----------------------------------------------------------

TEST(CliOutput, AnEarlierFileIsReplacedWholeAndKeepsItsPermissions) {
    const std::string folder = makeTempFolder();
    const std::string input = writeTempFile("ant.s1p", kMeasurement);
    const std::string out = folder + "/matched.s1p";
    writeText(out, std::string(100000, 'x'));  // longer than what replaces it
    ::chmod(out.c_str(), 0640);
    const CliRun run = runCliProgram(exportTo(input, out));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = readWholeFile(out);
    EXPECT_EQ(written.rfind("! Matched reflection", 0), 0u);
    EXPECT_EQ(written.find("xxxxxxxx"), std::string::npos) << "nothing of the longer file is left";
    EXPECT_EQ(fs::status(out).permissions(), fs::perms(0640));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"matched.s1p"});
}

TEST(CliOutput, ThroughALinkTheFileItNamesIsReplacedAndTheLinkStays) {
    const std::string folder = makeTempFolder();
    const std::string input = writeTempFile("ant.s1p", kMeasurement);
    fs::create_directory(folder + "/real");
    writeText(folder + "/real/chart.png", "old");
    fs::create_symlink(folder + "/real/chart.png", folder + "/chart.png");
    const CliRun run = runCliProgram(renderTo(input, folder + "/chart.png"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(folder + "/chart.png"));
    EXPECT_EQ(readWholeFile(folder + "/real/chart.png").substr(0, 4), "\x89PNG");
}

// A folder whose disk is full, holding an earlier result of each kind.
class FullFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (!full.unavailable.empty()) GTEST_SKIP() << full.unavailable;
        folder = full.folder;
    }
    FilledTmpfs full{{{"matched.s1p", "the earlier file\n"}, {"chart.png", "the earlier chart\n"}}};
    std::string folder;
};

TEST_F(FullFolder, AFailedWriteLeavesTheEarlierFileAndNothingElse) {
    const std::string input = writeTempFile("ant.s1p", kMeasurement);
    const auto before = namesIn(folder);
    for (const auto& [args, out] : {std::pair{exportTo(input, folder + "/matched.s1p"), folder + "/matched.s1p"},
                                    std::pair{renderTo(input, folder + "/chart.png"), folder + "/chart.png"}}) {
        SCOPED_TRACE(args[0]);
        const CliRun run = runCliProgram(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "ostrelic-cli: cannot write '" + out + "': No space left on device.\n");
        EXPECT_EQ(namesIn(folder), before) << "no file left half written";
    }
    EXPECT_EQ(readWholeFile(folder + "/matched.s1p"), "the earlier file\n");
    EXPECT_EQ(readWholeFile(folder + "/chart.png"), "the earlier chart\n");
}

// Past a file-size limit (ulimit -f 20: 20 KiB) an output is refused with the reason, as on a
// full disk: an export with the earlier file kept and nothing else left; standard output (a
// file of the shell's) with the same reason.
TEST(CliOutput, AFileSizeLimitIsAFailedWrite) {
    std::string measurement = "# MHz S RI R 50\n";
    for (int f = 800; f < 2400; ++f) measurement += std::to_string(f) + " 0.2 -0.3\n";
    const std::string input = writeTempFile("ant.s1p", measurement);
    const std::string folder = makeTempFolder(), out = folder + "/matched.s1p";
    writeText(out, "the earlier file\n");
    const auto limited = [](const std::vector<std::string>& command) {
        std::vector<std::string> args = {"-c", "ulimit -f 20 && exec \"$0\" \"$@\"", OSTRELIC_CLI_PATH};
        args.insert(args.end(), command.begin(), command.end());
        return args;
    };
    const CliRun exported = runCliProgram(limited(exportTo(input, out)), {}, "", "/bin/sh");
    EXPECT_EQ(exported.status, 1);
    EXPECT_EQ(exported.err, "ostrelic-cli: cannot write '" + out + "': File too large.\n");
    EXPECT_EQ(readWholeFile(out), "the earlier file\n");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"matched.s1p"});

    const CliRun table = runCliProgram(limited({"table", input}), {}, makeTempFolder() + "/table.csv", "/bin/sh");
    EXPECT_EQ(table.status, 1);
    EXPECT_EQ(table.err, "ostrelic-cli: cannot write to standard output: File too large.\n");
}

// ---- Outputs that cannot be written ---------------------------------------------------------

// Refused before the measurement is even loaded, so that nothing waits on a FIFO or pours
// into a device.
TEST(CliOutput, WhatCannotHoldTheResultIsRefusedAtOnceWithTheReason) {
    const std::string input = writeTempFile("ant.s1p", kMeasurement);
    const std::string folder = makeTempFolder();
    ASSERT_EQ(::mkfifo((folder + "/pipe.png").c_str(), 0600), 0);  // writing would wait for a reader
    const std::pair<std::string, const char*> cases[] = {
        {"/dev/full", "Not a regular file."},
        {"/dev/null", "Not a regular file."},
        {folder + "/pipe.png", "Not a regular file."},
        {folder, "Is a folder."},
        {folder + "/no/such/folder/out.png", "No such folder."},
        {input + "/out.png", "Not a folder."},
    };
    for (const auto& [out, reason] : cases) {
        for (const auto& args : {exportTo(input, out), renderTo(input, out)}) {
            SCOPED_TRACE(args[0] + " --out " + out);
            const CliRun run = runCliProgram(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "ostrelic-cli: cannot write '" + out + "': " + reason + "\n");
        }
    }
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"pipe.png"});
}

// Root writes into every folder, so the tool runs as an unprivileged user then. The build may
// lie in a folder closed to others (a clone in root's home, say): that user runs a copy of the
// tool in a folder open to all.
TEST(CliOutput, AFolderWithoutWritePermissionGivesTheReason) {
    const std::string input = writeTempFile("ant.s1p", kMeasurement);
    ::chmod(fs::path(input).parent_path().c_str(), 0755);
    std::string program = OSTRELIC_CLI_PATH;
    if (::geteuid() == 0) {
        const std::string open = makeTempFolder();
        ::chmod(open.c_str(), 0755);
        program = open + "/ostrelic-cli";
        fs::copy_file(OSTRELIC_CLI_PATH, program);
    }
    const std::string folder = makeTempFolder();
    ::chmod(folder.c_str(), 0555);
    const std::string expected = "ostrelic-cli: cannot write '" + folder + "/m.s1p': Permission denied.\n";
    constexpr int kUnreachable = 77;
    const int result = asUnprivilegedUser([&] {
        if (::access(program.c_str(), X_OK) != 0) return kUnreachable;
        const CliRun run = runCliProgram(exportTo(input, folder + "/m.s1p"), {}, "", program);
        return run.status == 1 && run.err == expected ? 0 : 1;
    });
    ::chmod(folder.c_str(), 0700);
    if (result == kUnreachable) GTEST_SKIP() << "the unprivileged user cannot run " << program;
    EXPECT_EQ(result, 0);
}

// A link to a name not there yet: the file it names is made, and the link stays; a link into
// a folder that is not there says so and stays as it was.
TEST(CliOutput, ADanglingLinkGetsTheFileItNames) {
    const std::string input = writeTempFile("ant.s1p", kMeasurement);
    const std::string folder = makeTempFolder();
    fs::create_directory(folder + "/real");
    fs::create_symlink("real/new.s1p", folder + "/matched.s1p");
    fs::create_symlink(folder + "/real/chart.png", folder + "/chart.png");
    fs::create_symlink(folder + "/gone/m.s1p", folder + "/lost.s1p");
    for (const auto& [args, written] : {std::pair{exportTo(input, folder + "/matched.s1p"), folder + "/real/new.s1p"},
                                        std::pair{renderTo(input, folder + "/chart.png"), folder + "/real/chart.png"}}) {
        SCOPED_TRACE(args[0]);
        const CliRun run = runCliProgram(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(args.back()));
        EXPECT_TRUE(fs::is_regular_file(written));
        EXPECT_EQ(readWholeFile(args.back()), readWholeFile(written));
    }
    EXPECT_EQ(readWholeFile(folder + "/real/new.s1p").rfind("! Matched reflection", 0), 0u);
    const CliRun lost = runCliProgram(exportTo(input, folder + "/lost.s1p"));
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.err, "ostrelic-cli: cannot write '" + folder + "/lost.s1p': No such folder.\n");
    EXPECT_TRUE(fs::is_symlink(folder + "/lost.s1p"));
    EXPECT_EQ(namesIn(folder + "/real"), (std::vector<std::string>{"chart.png", "new.s1p"}));
}

// ---- Standard output --------------------------------------------------------------------------

TEST(CliOutput, ExportToStandardOutput) {
    const std::string input = writeTempFile("ant.s1p", kMeasurement);
    const CliRun run = runCliProgram(exportTo(input, "-"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("! Matched reflection written by ostrelic-cli", 0), 0u);
    EXPECT_NE(run.out.find("\n# GHz S RI R 50\n0.8 "), std::string::npos) << run.out;
}

// Everything written to standard output (the table, an export to "-", the help and the
// version) says why when standard output cannot take it: full, or closed.
TEST(CliOutput, AFullOrClosedStandardOutputIsReported) {
    const std::string input = writeTempFile("ant.s1p", kMeasurement);
    const std::vector<std::string> commands[] = {{"table", input}, exportTo(input, "-"), {"--help"}, {"table", "--help"},
                                                 {"--version"}};
    const std::pair<std::string, const char*> outputs[] = {{"/dev/full", "No space left on device."},
                                                           {kClosedOutput, "Bad file descriptor."}};
    for (const auto& args : commands) {
        for (const auto& [output, reason] : outputs) {
            SCOPED_TRACE(args[0] + " to " + output);
            const CliRun run = runCliProgram(args, {}, output);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, std::string("ostrelic-cli: cannot write to standard output: ") + reason + "\n");
        }
    }
}

// ---- The image format of the name ---------------------------------------------------------

TEST(CliOutput, TheExtensionNamesTheImageFormat) {
    const std::string input = writeTempFile("ant.s1p", kMeasurement);
    const std::string folder = makeTempFolder();
    const std::pair<const char*, std::string> formats[] = {
        {"chart.png", "\x89PNG"}, {"chart.PNG", "\x89PNG"}, {"chart.jpg", "\xFF\xD8\xFF"},
        {"chart.jpeg", "\xFF\xD8\xFF"}, {"chart.bmp", "BM"}, {"chart.ppm", "P6"},
    };
    for (const auto& [name, magic] : formats) {
        SCOPED_TRACE(name);
        const CliRun run = runCliProgram(renderTo(input, folder + "/" + name));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readWholeFile(folder + "/" + name).substr(0, magic.size()), magic);
    }
    for (const char* name : {"chart.xyz", "chart", "chart.png.txt"}) {
        SCOPED_TRACE(name);
        const CliRun run = runCliProgram(renderTo(input, folder + "/" + name));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("ostrelic-cli: the extension names no image format that can be written (", 0), 0u)
            << run.err;
        EXPECT_NE(run.err.find(".png"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(folder + "/" + name));
    }
}

}  // namespace
}  // namespace ostrelic::testing
