/*
 * Checks TextInput by writing short texts to temporary files and reading them back as lines or as
 * fields. The two helpers read until atEnd with a limit of 1000, far above any text used here, so
 * cutting is tested separately with a limit of 4. The last test covers paths that open must
 * refuse.
 */
#include "core/textinput.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace ostrelic {
namespace {

std::vector<std::string> readLines(const std::string& text) {
    TextInput in;
    EXPECT_TRUE(in.open(testing::writeTempFile("lines.txt", text)));
    std::vector<std::string> lines;
    bool cut = false;
    while (!in.atEnd()) lines.push_back(in.readLine(1000, cut));
    return lines;
}

std::vector<Entry> readFields(const std::string& text) {
    TextInput in;
    EXPECT_TRUE(in.open(testing::writeTempFile("fields.txt", text)));
    std::vector<Entry> fields;
    bool cut = false;
    while (!in.atEnd()) fields.push_back(in.readField(1000, cut));
    return fields;
}

TEST(TextInputLines, EveryLineEndingEndsALine) {
    const std::vector<std::string> expected{"a", "b", "", "c"};
    EXPECT_EQ(readLines("a\nb\n\nc\n"), expected);
    EXPECT_EQ(readLines("a\r\nb\r\n\r\nc"), expected);
    EXPECT_EQ(readLines("a\rb\r\rc\r"), expected);
    // CR LF is one ending, but LF CR is two: after "b" the LF ends the line and the CR ends an
    // empty one. The missing break after "c" changes nothing.
    EXPECT_EQ(readLines("a\r\nb\n\rc"), expected);
    EXPECT_TRUE(readLines("").empty());
}

TEST(TextInputLines, ALineLongerThanTheLimitIsCutAndTheRestStays) {
    TextInput in;
    ASSERT_TRUE(in.open(testing::writeTempFile("long.txt", "abcd\nabcdef\nxy")));
    // Starting from true shows that readLine clears the flag itself for a whole line.
    bool cut = true;
    EXPECT_EQ(in.readLine(4, cut), "abcd");
    EXPECT_FALSE(cut) << "a line of exactly the limit is whole";
    EXPECT_EQ(in.readLine(4, cut), "abcd");
    EXPECT_TRUE(cut);
    // The six characters of "abcdef" come out as four and then two, and the rest counts as a whole
    // line.
    EXPECT_EQ(in.readLine(4, cut), "ef");
    EXPECT_FALSE(cut);
    EXPECT_EQ(in.readLine(4, cut), "xy");
    EXPECT_FALSE(cut);
    EXPECT_TRUE(in.atEnd());
}

TEST(TextInputFields, CommasAndLineBreaksGiveTheSameEntries) {
    const std::vector<Entry> expected{Entry::of(1.0), Entry::of(2.2), Entry::of(10.0)};
    EXPECT_EQ(readFields("1\n2.2\n10\n"), expected);
    EXPECT_EQ(readFields("1, 2.2 ,10"), expected);
    EXPECT_EQ(readFields("1,2.2\r\n10"), expected);
}

TEST(TextInputFields, EmptyFieldsTakeAnIndexAndTextStaysText) {
    EXPECT_EQ(readFields("1\n\n2"), (std::vector<Entry>{Entry::of(1.0), Entry{}, Entry::of(2.0)}));
    EXPECT_EQ(readFields("1,,2"), (std::vector<Entry>{Entry::of(1.0), Entry{}, Entry::of(2.0)}));
    // One final break adds no field, but a second one does: here it gives the empty third entry.
    EXPECT_EQ(readFields("1\n2\n\n"), (std::vector<Entry>{Entry::of(1.0), Entry::of(2.0), Entry{}}));
    EXPECT_EQ(readFields("10nH\n1.50"), (std::vector<Entry>{Entry::of(std::string("10nH")), Entry::of(1.5)}));
}

TEST(TextInputOpen, RefusesWhatIsNotAReadableFile) {
    TextInput in;
    std::string error;
    EXPECT_FALSE(in.open(testing::makeTempFolder() + "/missing.txt", &error));
    EXPECT_EQ(error, "No such file.");
    EXPECT_FALSE(in.open(testing::makeTempFolder(), &error));
    EXPECT_EQ(error, "Is a folder.");
    // The device exists and is not a folder, so it gets past the first two refusals and reaches
    // the third.
    EXPECT_FALSE(in.open("/dev/null", &error));
    EXPECT_EQ(error, "Not a regular file.");
}

}  // namespace
}  // namespace ostrelic
