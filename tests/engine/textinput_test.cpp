/*
 * Feeds small temporary files, special paths and sources that fail on purpose to a TextInput, then
 * checks the lines or fields that come out, the reason given when an open is refused, and how a
 * read error shows. The readLines and readFields helpers drain an input until atEnd() turns true
 * and ignore the cut flag, so the test of the length limit calls readLine itself. open() hands
 * back a failure or nothing, which is why a successful open is written as EXPECT_FALSE. After a
 * drain the input is still usable for questions such as failed() and bytesRead().
 */
#include "core/textinput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/fakes.h"

namespace ostrelic {
namespace {

namespace fs = std::filesystem;

// atEnd() is asked before each read, so an empty input gives an empty list. A line longer than
// 1000 would come back as several entries, since cut is not looked at.
std::vector<std::string> readLines(TextInput& in) {
    std::vector<std::string> lines;
    bool cut = false;
    while (!in.atEnd()) lines.push_back(in.readLine(1000, cut));
    return lines;
}

std::vector<std::string> readLines(const std::string& text) {
    TextInput in;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return one.
    EXPECT_FALSE(in.open(testing::writeTempFile("lines.txt", text)));
    return readLines(in);
}

std::vector<Entry> readFields(const std::string& text) {
    TextInput in;
    EXPECT_FALSE(in.open(testing::writeTempFile("fields.txt", text)));
    std::vector<Entry> fields;
    bool cut = false;
    while (!in.atEnd()) fields.push_back(in.readField(1000, cut));
    return fields;
}

TEST(TextInputLines, EveryLineEndingEndsALine) {
    const std::vector<std::string> expected{"a", "b", "", "c"};
    // The blank line counts as a line, but the break at the very end does not open another one
    // after "c".
    EXPECT_EQ(readLines("a\nb\n\nc\n"), expected);
    EXPECT_EQ(readLines("a\r\nb\r\n\r\nc"), expected);
    EXPECT_EQ(readLines("a\rb\r\rc\r"), expected);
    // "\r\n" is one break, while "\n\r" is two: the "\n" ends "b" and the "\r" ends an empty line.
    EXPECT_EQ(readLines("a\r\nb\n\rc"), expected);
    EXPECT_TRUE(readLines("").empty());
}

TEST(TextInputLines, ALineLongerThanTheLimitIsCutAndTheRestStays) {
    TextInput in;
    ASSERT_FALSE(in.open(testing::writeTempFile("long.txt", "abcd\nabcdef\nxy")));
    // Starts as true so that the first call has to clear it; a readLine that sets the flag solely
    // on a cut would fail here.
    bool cut = true;
    EXPECT_EQ(in.readLine(4, cut), "abcd");
    EXPECT_FALSE(cut) << "a line of exactly the limit is whole";
    // With a limit of 4, "abcdef" comes out as "abcd" with cut set, then as "ef" with cut cleared,
    // because the second piece reaches the line's end.
    EXPECT_EQ(in.readLine(4, cut), "abcd");
    EXPECT_TRUE(cut);
    EXPECT_EQ(in.readLine(4, cut), "ef");
    EXPECT_FALSE(cut);
    EXPECT_EQ(in.readLine(4, cut), "xy");
    EXPECT_FALSE(cut);
    EXPECT_TRUE(in.atEnd());
}

// Lines and breaks that straddle the pieces the file is read in come out the same.
TEST(TextInputLines, LinesAcrossTheReadBuffer) {
    std::string text;
    std::vector<std::string> expected;
    // Gives about 269,000 bytes. The 0 to 6 added letters and the two-byte break on each third
    // line keep shifting where the breaks fall.
    for (int i = 0; i < 30000; ++i) {
        expected.push_back(std::to_string(i) + std::string(static_cast<std::size_t>(i % 7), 'x'));
        text += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
    }
    EXPECT_EQ(readLines(text), expected);
}

TEST(TextInputFields, CommasAndLineBreaksGiveTheSameEntries) {
    const std::vector<Entry> expected{Entry::of(1.0), Entry::of(2.2), Entry::of(10.0)};
    EXPECT_EQ(readFields("1\n2.2\n10\n"), expected);
    // Blanks on either side of a comma belong to no field, so " 2.2 " is still the number 2.2.
    EXPECT_EQ(readFields("1, 2.2 ,10"), expected);
    EXPECT_EQ(readFields("1,2.2\r\n10"), expected);
}

TEST(TextInputFields, EmptyFieldsTakeAnIndexAndTextStaysText) {
    EXPECT_EQ(readFields("1\n\n2"), (std::vector<Entry>{Entry::of(1.0), Entry{}, Entry::of(2.0)}));
    EXPECT_EQ(readFields("1,,2"), (std::vector<Entry>{Entry::of(1.0), Entry{}, Entry::of(2.0)}));
    // The first break ends "2" and the second ends an empty field, which counts. A single final
    // break, as in "1\n2.2\n10\n" above, adds nothing.
    EXPECT_EQ(readFields("1\n2\n\n"), (std::vector<Entry>{Entry::of(1.0), Entry::of(2.0), Entry{}}));
    // A field is a number only if the whole of it is one: "10nH" stays text, while "1.50" becomes
    // 1.5.
    EXPECT_EQ(readFields("10nH\n1.50"), (std::vector<Entry>{Entry::of(std::string("10nH")), Entry::of(1.5)}));
}

// An editor's UTF-8 byte-order mark opens the file, not its first line or field.
TEST(TextInputByteOrderMark, IsPassedOverAtTheStartOnly) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // Some literals are split after the mark because a hex escape takes in every hex digit that
    // follows: "\xBFb" would be one escape, not a byte and a letter.
    const Case cases[] = {
        {"before the first line", "\xEF\xBB\xBF# MHz S RI R 50\n1 2 3\n", {"# MHz S RI R 50", "1 2 3"}},
        {"alone", "\xEF\xBB\xBF", {}},
        {"inside the file", "a\n\xEF\xBB\xBF" "b\n", {"a", "\xEF\xBB\xBF" "b"}},
        {"twice", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", {"\xEF\xBB\xBF" "a"}},
        {"only its first two bytes", "\xEF\xBB" "a\n", {"\xEF\xBB" "a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(readLines(c.text), c.lines) << c.name;
    EXPECT_EQ(readFields("\xEF\xBB\xBF" "1.5,2"), (std::vector<Entry>{Entry::of(1.5), Entry::of(2.0)}));
}

struct OpenCase {
    const char* name;
    // Sets up the obstacle in the folder it is given, so each case starts from a folder of its
    // own.
    std::function<std::string(const std::string& folder)> make;  // returns the path to open
    const char* reason;
    // True for a missing file and for a path that leads through a plain file; false for a dangling
    // link, where the link itself exists.
    bool nothingThere;
};

TEST(TextInputOpen, RefusesWhatIsNotAReadableFileAndSaysWhy) {
    const OpenCase cases[] = {
        {"missing", [](const std::string& d) { return d + "/missing.txt"; }, "No such file.", true},
        {"a folder", [](const std::string& d) { return d; }, "Is a folder.", false},
        {"a device", [](const std::string&) { return std::string("/dev/null"); }, "Not a regular file.", false},
        {"a FIFO, without waiting for a writer",
         [](const std::string& d) {
             ::mkfifo((d + "/fifo").c_str(), 0600);
             // Opening a FIFO for reading normally blocks until something opens it for writing, so
             // such an open would hang the test here instead of failing it.
             return d + "/fifo";
         },
         "Not a regular file.", false},
        {"a link loop",
         [](const std::string& d) {
             fs::create_symlink(d + "/loop", d + "/loop");
             return d + "/loop";
         },
         "Too many levels of symbolic links.", false},
        {"a link to nothing",
         [](const std::string& d) {
             fs::create_symlink(d + "/gone", d + "/link");
             return d + "/link";
         },
         "A symbolic link to a file that does not exist.", false},
        {"an over-long name", [](const std::string& d) { return d + "/" + std::string(300, 'n'); },
         "File name too long.", false},
        {"inside a file",
         [](const std::string& d) {
             // The temporary stream is closed at the end of this statement, so the file is on disk
             // before the path is used.
             std::ofstream(d + "/plain.txt") << "1";
             return d + "/plain.txt/x";
         },
         "Not a folder.", true},
    };
    for (const OpenCase& c : cases) {
        TextInput in;
        const auto failure = in.open(c.make(testing::makeTempFolder()));
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(failure->reason, c.reason) << c.name;
        EXPECT_EQ(failure->nothingThere, c.nothingThere) << c.name;
        EXPECT_FALSE(in.isOpen()) << c.name;
    }
}

TEST(TextInputOpen, AFileWithoutReadPermissionIsThereButRefused) {
    // The folder is opened to other users below, so that the refusal comes from the file's own
    // mode and not from the way to it.
    const std::string path = testing::writeTempFile("locked.txt", "1\n");
    ::chmod(fs::path(path).parent_path().c_str(), 0755);
    ::chmod(path.c_str(), 0);
    // Root can read a file whatever its mode, so the check runs as another user and gives its
    // verdict as a number, 0 for a pass.
    EXPECT_EQ(testing::asUnprivilegedUser([&] {
                  TextInput in;
                  const auto failure = in.open(path);
                  return failure && failure->reason == "Permission denied." && !failure->nothingThere ? 0 : 1;
              }),
              0);
}

TEST(TextInputOpen, KnowsTheSizeAndCountsTheBytesRead) {
    TextInput in;
    ASSERT_FALSE(in.open(testing::writeTempFile("sized.txt", "\xEF\xBB\xBF" "ab\ncd\n")));
    // Three bytes of mark and two lines of three bytes each: the mark is passed over as text but
    // still counts in both figures.
    EXPECT_EQ(in.size(), 9u);
    readLines(in);
    EXPECT_EQ(in.bytesRead(), 9u);
}

// ---- Read errors ---------------------------------------------------------------------------

// A read error anywhere, also right after a line break, stops reading with the system's
// reason: it is never an end of file.
TEST(TextInputReadError, IsNeverAnEndOfFile) {
    // Each line is 10 bytes, 40 in all, so 20 good bytes end right after the second break and 25
    // end halfway through the third line.
    const std::string text = "1 0.1 0.2\n2 0.1 0.2\n3 0.1 0.2\n4 0.1 0.2\n";
    struct Case {
        const char* name;
        std::size_t goodBytes;
        bool fails;
    };
    const Case cases[] = {
        {"at the first byte", 0, true},       {"at a line boundary", 20, true},
        {"inside a line", 25, true},          {"before the last byte", text.size() - 1, true},
        {"after the last byte", text.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextInput in;
        in.attach(testing::failingAfter(text, c.goodBytes));
        const auto lines = readLines(in);
        // An error also has to make atEnd() true, or draining loops would never finish; failed()
        // is what tells the two endings apart.
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(in.failed(), c.fails);
        if (c.fails) {
            EXPECT_EQ(in.failure(), "Input/output error.");
            // Holds even with 39 good bytes, where just the final break is lost: the unfinished
            // fourth line must not be handed out as a line.
            EXPECT_LT(lines.size(), 4u);
        } else {
            EXPECT_EQ(lines.size(), 4u);
        }
    }
}

TEST(TextInputReadError, FieldsStopAtItToo) {
    TextInput in;
    // The four good bytes are "1,2,", so the error comes where the third field would begin.
    in.attach(testing::failingAfter("1,2,3,4,5,6", 4));
    bool cut = false;
    while (!in.atEnd()) in.readField(100, cut);
    EXPECT_TRUE(in.failed());
}

// The kernel's own read error: the memory of this process cannot be read at address 0.
TEST(TextInputReadError, FromTheSystem) {
    TextInput in;
    if (in.open("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
    // No line is asked for first: the error has to show by the time atEnd() has answered.
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(in.failure(), "Input/output error.");
}

}  // namespace
}  // namespace ostrelic
