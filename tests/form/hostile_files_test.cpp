// Files no instrument writes but people choose anyway: huge, endless, binary, missing,
// unreadable, changing under the reader, or full of numbers at the edges of what a double
// holds. Each load ends one clean way: the measurement is taken whole, or one message is
// shown and the window keeps everything it had.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "import/measurement.h"
#include "support/fakes.h"
#include "support/invariants.h"
#include "support/loaded.h"

namespace ostrelic::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotSupported = "File format is not supported !!!";
constexpr long kHugeBytes = 50L * 1000 * 1000;
constexpr long kLongLineBytes = 1000L * 1000;
const std::string kOptionLine = "# MHz S RI R 50\n";

// Writes head, then `unit` again and again (the last one cut short) until the file holds
// exactly `bytes`, then tail; the file is built piece by piece, never held in memory whole.
void writeRepeated(const fs::path& path, const std::string& head, const std::string& unit, long bytes,
                   const std::string& tail = "") {
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string block;
    while (block.size() < 64 * 1024) block += unit;
    for (long left = bytes - static_cast<long>(head.size()); left > 0;) {
        const long piece = std::min(left, static_cast<long>(block.size()));
        out.write(block.data(), piece);
        left -= piece;
    }
    out << tail;
}

// Bytes of a literal, NUL bytes included.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
    return {literal, N - 1};
}

std::string touchstone(int points, double startMHz = 100, double stepMHz = 1) {
    std::string text = "# MHz S RI R 50\n";
    for (int i = 0; i < points; ++i)
        text += std::to_string(startMHz + stepMHz * i) + " 0.1 0.2\n";
    return text;
}

std::string citiWithSegment(const std::string& segCount, int dataLines) {
    std::string text = "CITIFILE A.01.00\nNAME DATA\nVAR FREQ MAG 5\nDATA S[1,1] RI\n"
                       "SEG_LIST_BEGIN\nSEG 1000000000 2000000000 " + segCount + "\nSEG_LIST_END\nBEGIN\n";
    for (int i = 0; i < dataLines; ++i) text += "0.1,0.2\n";
    return text + "END\n";
}

// A started window that already shows a good measurement, so that "nothing changed" means
// something.
class HostileLoad : public ::testing::Test {
protected:
    void SetUp() override {
        folder = writeValueLists(kFewInductors, kFewCapacitors);
        f.form.valueListFolders = {folder};
        ASSERT_TRUE(f.form.Form_Load());
        load(write("reference.s1p", touchstone(35, 800, 50)));
        ASSERT_TRUE(f.services.messages.empty()) << f.services.messages.front();
        ASSERT_EQ(f.form.state.NPoints, 35);
        before = snapshotMeasured(f.form);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string write(const std::string& name, const std::string& text) {
        const auto path = fs::path(folder) / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::string pathOf(const std::string& name) const { return (fs::path(folder) / name).string(); }

    void load(const std::string& path) {
        f.services.messages.clear();
        f.surface.calls.clear();
        f.services.dialogAnswers.push_back(path);
        f.form.Command1.userClick();
    }

    // One message, and the measurement, its labels and the controls as they were.
    void expectRefused(const std::string& messagePart = "") {
        ASSERT_EQ(f.services.messages.size(), 1u) << "one message for a refused file";
        EXPECT_NE(f.services.messages[0].find(messagePart), std::string::npos) << f.services.messages[0];
        EXPECT_TRUE(snapshotMeasured(f.form) == before) << "a refused file changed the window";
        EXPECT_EQ(violationReport(f.form, f.surface), "");
    }

    // No message, the new points in the window, every invariant intact.
    void expectLoaded(int points) {
        EXPECT_TRUE(f.services.messages.empty()) << f.services.messages.front();
        EXPECT_EQ(f.form.state.NPoints, points);
        EXPECT_EQ(violationReport(f.form, f.surface), "");
    }

    FormFixture f;
    std::string folder;
    MeasuredSnapshot before;
};

// ---- Size -------------------------------------------------------------------------------

TEST_F(HostileLoad, FiftyMegabytesOfCommentsAreRefusedAsUnsupported) {
    const auto path = pathOf("comments.s1p");
    writeRepeated(path, "", "! a comment line that never turns into an option line\n", kHugeBytes);
    load(path);
    expectRefused(kNotSupported);
}

// Rising points up to past the limit, then more data than any file holds.
TEST_F(HostileLoad, FiftyMegabytesOfDataStopAtThePointLimit) {
    const auto path = pathOf("data.s1p");
    writeRepeated(path, touchstone(1700), "1000.000 0.100000 0.200000\n", kHugeBytes);
    load(path);
    expectRefused("1601");
}

// A file larger than any measurement is refused before a byte of it is read: a sparse file
// of many gigabytes takes no longer than a small one.
TEST_F(HostileLoad, AFileLargerThan64MiBIsRefusedAtOnce) {
    struct Case {
        const char* name;
        std::uint64_t bytes;
        const char* message;
    };
    const Case cases[] = {
        {"one byte over", kMaxMeasurementBytes + 1, "The file is larger than 64 MiB; no measurement file is that large."},
        {"twenty gigabytes", std::uint64_t{20} << 30, "The file is larger than 64 MiB; no measurement file is that large."},
        {"exactly the limit, read and refused for what it holds", kMaxMeasurementBytes, "Line 1: longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = write("sparse.s1p", "");
        fs::resize_file(path, c.bytes);
        load(path);
        expectRefused(c.message);
    }
}

// A file that keeps growing while it is read (a log being written, say) ends at the limit.
TEST(EndlessInput, StopsAtTheSizeLimit) {
    class Endless : public std::streambuf {
        std::string block_ = std::string(64 * 1024 - 1, '!') + "\n";
        int_type underflow() override {
            setg(block_.data(), block_.data(), block_.data() + block_.size());
            return traits_type::to_int_type(block_[0]);
        }
    };
    const auto outcome = loadMeasurement(inputLines([](TextInput& in) -> std::optional<LoadFailure> {
        in.attach(std::make_unique<Endless>());
        return std::nullopt;
    }));
    ASSERT_TRUE(std::holds_alternative<LoadFailure>(outcome));
    EXPECT_EQ(std::get<LoadFailure>(outcome).message, "The file is larger than 64 MiB; no measurement file is that large.");
}

// Reading stops where the line outgrows any real one, not at the end of the file.
TEST_F(HostileLoad, FiftyMegabytesWithoutALineBreakAreRefusedAtTheLineLimit) {
    const auto path = pathOf("one_line.s1p");
    writeRepeated(path, "", "0123456789", kHugeBytes);
    load(path);
    expectRefused("Line 1: longer than 1048576 characters.");
}

TEST_F(HostileLoad, OneMegabyteLines) {
    struct Case {
        const char* name;
        std::string head, unit, tail;
        int points;  // 0: refused
    };
    const std::vector<Case> cases = {
        {"a long comment before the data", "# MHz S RI R 50\n!", "comment ", "\n" + touchstone(3).substr(16), 3},
        {"one number a megabyte long", "# MHz S RI R 50\n", "1", " 0.1 0.2\n", 0},
        {"a data line with a megabyte of fields", "# MHz S RI R 50\n", "900 0.1 0.2 ", "\n", 0},
        {"a megabyte of blanks before the fields", "# MHz S RI R 50\n", " ", "900 0.1 0.2\n", 1},
        {"a long line and no option line", "", "x", "\n", 0},
        {"a comment one character over the line limit", kOptionLine, "!",
         std::string(kMaxLineLength + 1 - (kLongLineBytes - kOptionLine.size()), '!') + "\n900 0.1 0.2\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = pathOf("long.s1p");
        writeRepeated(path, c.head, c.unit, kLongLineBytes, c.tail);
        load(path);
        if (c.points == 0) {
            expectRefused();
        } else {
            expectLoaded(c.points);
            load(pathOf("reference.s1p"));  // back to the reference for the next case
        }
    }
}

// ---- Bytes that are not text ---------------------------------------------------------------

TEST_F(HostileLoad, NulBytesAndInvalidUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        int points;  // 0: refused
    };
    const std::vector<Case> cases = {
        {"only NUL bytes", std::string(4096, '\0'), 0},
        {"NUL bytes in the option line", bytes("#\0 MHz S RI R 50\n800 0.1 0.2\n"), 1},
        {"NUL bytes inside the numbers", bytes("# MHz S RI R 50\n800\0 0.1 0.2\n900 0.1\0 0.2\n"), 0},
        {"invalid UTF-8 in a comment", "! \xff\xfe\xc3\x28\n# MHz S RI R 50\n800 0.1 0.2\n", 1},
        {"invalid UTF-8 after a number", "# MHz S RI R 50\n800\xa0 0.1 0.2\n", 0},
        {"random binary", bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x01\x02\xff\xfe"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(write("binary.s1p", c.bytes));
        if (c.points == 0) {
            expectRefused();
        } else {
            expectLoaded(c.points);
            load(pathOf("reference.s1p"));
        }
    }
}

TEST_F(HostileLoad, AFileNameOfInvalidUtf8IsShownWithoutBreakingTheLabel) {
    const std::string name = std::string(60, '\xe9') + "\xff.s1p";
    load(write(name, touchstone(3)));
    expectLoaded(3);
    const std::string& caption = f.form.Label1[0].Caption();
    EXPECT_FALSE(caption.empty());
    EXPECT_TRUE(f.form.state.FileName.ends_with(caption)) << caption;
}

// ---- Things that are not a readable file --------------------------------------------------

TEST_F(HostileLoad, WhatIsNotARegularFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(pathOf("pipe.s1p").c_str(), 0600), 0);  // opening it would wait for a writer
    for (const std::string& path : {folder, std::string("/dev/zero"), pathOf("pipe.s1p"), pathOf("missing.s1p")}) {
        SCOPED_TRACE(path);
        load(path);
        expectRefused("cannot be opened");
    }
}

// A UTF-8 byte-order mark written by an editor in front of either format.
TEST_F(HostileLoad, AByteOrderMarkAtTheStartIsPassedOver) {
    load(write("bom.s1p", "\xEF\xBB\xBF" + touchstone(3)));
    expectLoaded(3);
    load(write("bom.cti", "\xEF\xBB\xBF" + citiWithSegment("5", 5)));
    expectLoaded(5);
}

// The kernel's own read error (this process's memory cannot be read at address 0), behind a
// name that looks like any measurement.
TEST_F(HostileLoad, AReadErrorIsRefusedWithItsReason) {
    if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
    fs::create_symlink("/proc/self/mem", pathOf("unreadable.s1p"));
    load(pathOf("unreadable.s1p"));
    expectRefused("The file cannot be read. Input/output error.");
}

TEST_F(HostileLoad, AFileWithoutReadPermissionIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const auto path = write("locked.s1p", touchstone(3));
    ::chmod(path.c_str(), 0);
    load(path);
    expectRefused("cannot be opened");
}

// ---- Numbers at the edges ------------------------------------------------------------------

TEST_F(HostileLoad, NumbersBeyondADoubleAreRefused) {
    for (const char* line : {"800 1e400 0.2", "800 0.1 -1e400", "1e400 0.1 0.2"}) {
        SCOPED_TRACE(line);
        load(write("big.s1p", std::string("# MHz S RI R 50\n") + line + "\n900 0.1 0.2\n"));
        expectRefused("Line 2");
    }
}

TEST_F(HostileLoad, NegativeZeroAndSubnormalNumbersLoad) {
    load(write("edges.s1p", "# MHz S RI R 50\n1e-320 0.1 0.2\n800 -0 -0\n900 1e-320 -1e-320\n"));
    expectLoaded(3);
    EXPECT_GT(f.form.state.Freq[1], 0.0);
    EXPECT_EQ(f.form.state.GamReMeas[0][2], 0.0);
    EXPECT_EQ(f.form.state.RMeas[0][2], 1.0);
    EXPECT_EQ(f.form.state.SwrMeas[0][3], 1.001);
}

TEST_F(HostileLoad, AReflectionOfOneIsAnOpenNotAnInfinity) {
    load(write("open.s1p", "# GHz S RI R 50\n1 1 0\n2 1 1e-170\n3 0.5 0\n"));
    expectLoaded(3);
}

// Far out, adding a grid step to a frequency changes nothing; the grid must still end.
TEST_F(HostileLoad, AFrequencyFarBeyondTheGridStepsDrawsABoundedGrid) {
    load(write("far.s1p", "# GHz S RI R 50\n1e32 0 0\n1.0000000000000002e32 0.5 0.5\n"));
    expectLoaded(2);
    for (int mode : {1, 2}) {
        f.surface.calls.clear();
        f.form.Option1Group.userPick(mode);
        EXPECT_LT(f.surface.calls.size(), 1000u) << "display " << mode;
        EXPECT_EQ(violationReport(f.form, f.surface), "");
    }
}

// ---- Point counts -------------------------------------------------------------------------

TEST_F(HostileLoad, PointCountsAroundTheLimits) {
    struct Case {
        int lines;
        int points;  // 0: refused
    };
    for (const Case c : {Case{1, 1}, Case{1601, 1601}, Case{1602, 0}, Case{2000, 0}, Case{2001, 0}}) {
        SCOPED_TRACE(c.lines);
        load(write("count.s1p", touchstone(c.lines)));
        if (c.points == 0) {
            expectRefused("1601");
        } else {
            expectLoaded(c.points);
            load(pathOf("reference.s1p"));
        }
    }
}

TEST_F(HostileLoad, SegmentCounts) {
    struct Case {
        const char* count;
        int dataLines;
        int points;  // 0: refused
    };
    const std::vector<Case> cases = {
        {"0", 5, 0}, {"1", 1, 1}, {"5", 5, 5}, {"5", 3, 0}, {"2000", 2000, 0},
        {"2001", 2001, 0}, {"1000000000", 5, 0}, {"1e9", 5, 0}, {"2.5", 5, 0}, {"-3", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("SEG count ") + c.count + ", data lines " + std::to_string(c.dataLines));
        load(write("seg.cti", citiWithSegment(c.count, c.dataLines)));
        if (c.points == 0) {
            expectRefused();
        } else {
            expectLoaded(c.points);
            load(pathOf("reference.s1p"));
        }
    }
}

// A mirrored frequency axis would give bands that can never be set.
TEST_F(HostileLoad, FallingFrequenciesAreRefused) {
    load(write("falling.s1p", touchstone(35, 2500, -50)));
    expectRefused("Line 3: the frequency is not above the one before");
}

// ---- Read errors -----------------------------------------------------------------------------

// A disk or share that fails part way: wherever the error falls, also between two lines of
// either pass, the load fails with the reason instead of keeping the points before it.
TEST(ReadError, AnywhereFailsTheLoad) {
    const std::string text = touchstone(10);
    std::vector<std::size_t> lineStarts{0};  // the error falls right after a line break
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\n') lineStarts.push_back(i + 1);
    for (std::size_t goodBytes : lineStarts) {
        SCOPED_TRACE(goodBytes);
        int pass = 0;
        const auto outcome = loadMeasurement(inputLines([&](TextInput& in) -> std::optional<LoadFailure> {
            // The first pass reads the option line only; the second meets the error.
            in.attach(failingAfter(text, ++pass == 1 ? text.size() : goodBytes));
            return std::nullopt;
        }));
        ASSERT_TRUE(std::holds_alternative<LoadFailure>(outcome));
        EXPECT_EQ(std::get<LoadFailure>(outcome).message, "The file cannot be read. Input/output error.");
    }
    const auto whole = loadMeasurement(inputLines([&](TextInput& in) -> std::optional<LoadFailure> {
        in.attach(failingAfter(text, text.size()));
        return std::nullopt;
    }));
    EXPECT_EQ(std::get<Measurement>(whole).points.size(), 10u) << "an error after the last byte is never met";
}

// ---- A file that changes between the two passes -------------------------------------------

// The import reads the file twice, recognition first; whatever the file became in between,
// the outcome is a complete measurement of finite values or a reason.
void replaceFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class ChangingFile : public ::testing::Test {
protected:
    void SetUp() override { path = writeTempFile("changing.s1p", touchstone(5)); }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(fs::path(path).parent_path(), ignored);
    }

    // The file's lines, with `change` applied to the file right after the first pass.
    Outcome<Measurement> loadChangingAfterRecognition(const std::function<void()>& change) {
        LineSource lines = fileLines(path);
        int passes = 0;
        return loadMeasurement([&](const LineVisitor& visit) {
            auto result = lines(visit);
            if (++passes == 1) change();
            return result;
        });
    }
    std::string path;
};

TEST_F(ChangingFile, EveryChangeEndsInAMeasurementOrAReason) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"removed", [](const std::string& p) { fs::remove(p); }, false},
        {"emptied", [](const std::string& p) { replaceFile(p, ""); }, false},
        {"replaced by a directory", [](const std::string& p) { fs::remove(p); fs::create_directory(p); }, false},
        {"cut inside a line", [](const std::string& p) { replaceFile(p, "# MHz S RI R 50\n100 0."); }, false},
        {"replaced by a CITIFILE", [](const std::string& p) { replaceFile(p, citiWithSegment("5", 5)); }, false},
        {"grown past the limit", [](const std::string& p) { replaceFile(p, touchstone(2001)); }, false},
        {"replaced by other points", [](const std::string& p) { replaceFile(p, touchstone(7, 900)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto outcome = loadChangingAfterRecognition([&] { c.change(path); });
        if (const auto* failure = std::get_if<LoadFailure>(&outcome)) {
            EXPECT_FALSE(c.loads) << failure->message;
            EXPECT_FALSE(failure->message.empty());
        } else {
            EXPECT_TRUE(c.loads);
            const auto& m = std::get<Measurement>(outcome);
            EXPECT_EQ(m.points.size(), 7u);
            for (const auto& p : m.points) EXPECT_TRUE(std::isfinite(p.R) && std::isfinite(p.Swr));
        }
        TearDown();
    }
}

}  // namespace
}  // namespace ostrelic::testing
