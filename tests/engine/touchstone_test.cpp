// Touchstone data lines and files: the field rule, version 2.0 keywords, the point limit,
// agreement with the positional line reading wherever that reading comes out right, and the
// writer read back by the reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/numtext.h"
#include "import/measurement.h"
#include "import/touchstone_writer.h"

namespace ostrelic {
namespace {

// ---- The positional reading, kept here only to compare against ----------------------------
// Positions count from 1; a blank search gives 0 when there is none at or after p.
long firstBlankFrom(const std::string& s, long p) {
    // A start below 1 is raised to 1, and a start past the end runs no iteration and gives 0, so
    // callers may pass any sum without checking it first.
    for (long i = std::max(p, 1L); i <= static_cast<long>(s.size()); ++i)
        if (s[static_cast<std::size_t>(i - 1)] == ' ') return i;
    return 0;
}

std::string piece(const std::string& s, long p, long k) {
    // The count is tested before the position, so a negative count throws even when p lies past
    // the end. This is how a failed blank search ends the reading: with b2 = 0, the count b2 - b1
    // - 1 comes out below zero.
    if (k < 0) throw std::runtime_error("negative count");
    if (p > static_cast<long>(s.size()) || k == 0) return {};
    // substr shortens a count that runs past the end, so a caller may ask for more characters than
    // are left.
    return s.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(k));
}

// Tabs become blanks, then three sweeps each turn every pair of blanks into one.
std::string squeezed(std::string s) {
    for (char& c : s)
        if (c == '\t') c = ' ';
    // Each sweep halves a run of blanks, rounding up. Eight blanks go 8, 4, 2, 1 and end as one,
    // while nine go 9, 5, 3, 2 and leave two. Eight is therefore the longest run that three sweeps
    // bring down to a single blank.
    for (int sweep = 0; sweep < 3; ++sweep) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            out += s[i];
            // Skipping the second blank of a pair means the next pair starts after it. That makes
            // a sweep halve a run instead of collapsing it at once.
            if (s[i] == ' ' && i + 1 < s.size() && s[i + 1] == ' ') ++i;
        }
        s = out;
    }
    return s;
}

// nullopt: the line is passed over; throws where the reading ends the load.
std::optional<std::array<double, 3>> positionalRead(const std::string& line) {
    // The length is that of the raw line, before tabs and runs of blanks are squeezed. Testing it
    // first also guarantees that line[0] exists. A comment mark counts only in the first column,
    // so an indented one goes on to be read as data.
    if (line.size() <= 5 || line[0] == '!' || line[0] == '#') return std::nullopt;
    const std::string s = squeezed(line);
    // Starting at 2 steps over one leading blank, which is what up to eight of them are squeezed
    // to. The blank then stays at the front of the first piece.
    const long b1 = firstBlankFrom(s, 2);
    // The + 3 takes for granted that a field has at least two characters: they fill b1 + 1 and b1
    // + 2, so the next blank can come at b1 + 3 at the earliest. A one-character field puts its
    // blank at b1 + 2, where this search misses it.
    const long b2 = firstBlankFrom(s, b1 + 3);
    long b3 = firstBlankFrom(s, b2 + 3);
    // With no blank after the third field, the piece takes up to 49 characters, cut at the end of
    // the line. A comment stuck to the number, as in "0.3!comment", is then part of the text
    // handed to lenientParse.
    if (b3 == 0) b3 = b2 + 50;
    // The elements of a braced list are evaluated from left to right, so the first piece with a
    // negative count throws before the later ones are cut.
    return std::array<double, 3>{lenientParse(piece(s, 1, b1 - 1)),
                                 lenientParse(piece(s, b1 + 1, b2 - b1 - 1)),
                                 lenientParse(piece(s, b2 + 1, b3 - b2 - 1))};
}

// ---- Lines both readings read right ------------------------------------------------------

struct AgreedLine {
    const char* line;
    double expected[3];
};

// GoogleTest finds this overload through the namespace of its argument and uses it to show the
// parameter, so a failing case is listed by its line of text instead of its bytes. It has to stay
// in the same namespace as the struct.
void PrintTo(const AgreedLine& c, std::ostream* os) { *os << c.line; }

class LinesReadRight : public ::testing::TestWithParam<AgreedLine> {};

TEST_P(LinesReadRight, GiveTheVerySameNumbers) {
    const AgreedLine& c = GetParam();
    const auto positional = positionalRead(c.line);
    // The optional is dereferenced below, so a line that is passed over must stop the test here.
    ASSERT_TRUE(positional.has_value());
    const TouchstoneLine mended = readTouchstoneLine(c.line);
    ASSERT_EQ(mended.kind, TouchstoneLine::Kind::Point);
    // The first check shows that the positional reading is right for this line, and so that the
    // line belongs in this table; the second ties the field rule to it. Both compare exactly, with
    // no tolerance, so a difference in the last bit fails.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*positional)[static_cast<std::size_t>(i)], c.expected[i]) << c.line;
        EXPECT_EQ(mended.values[i], (*positional)[static_cast<std::size_t>(i)]) << c.line;
    }
}

// A new row must come out right under the positional reading too: second and third fields of at
// least two characters, more than five characters in the whole line, and no long runs of blanks.
// Lines that break these conditions go in the LinesMended table.
INSTANTIATE_TEST_SUITE_P(
    Table, LinesReadRight,
    ::testing::Values(
        AgreedLine{"1.0 0.5 0.3", {1.0, 0.5, 0.3}}, AgreedLine{"1.0\t0.5\t0.3", {1.0, 0.5, 0.3}},
        AgreedLine{"75.0\t0.1\t-0.2\t", {75.0, 0.1, -0.2}},
        AgreedLine{"1.0        0.5        0.3", {1.0, 0.5, 0.3}},
        AgreedLine{"        1.0 0.5 0.3", {1.0, 0.5, 0.3}}, AgreedLine{" 1.0 0.5 0.3", {1.0, 0.5, 0.3}},
        AgreedLine{"  13.650000  -0.559230  0.618695", {13.65, -0.55923, 0.618695}},
        AgreedLine{"1.0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8", {1.0, 0.1, 0.2}},
        AgreedLine{"000500000    -3.33238E-001    1.80018E-004", {500000, -0.333238, 0.000180018}},
        AgreedLine{"1.5E9 -3.3e-1 2.5e-2 9 9", {1.5e9, -0.33, 0.025}},
        AgreedLine{"+1.4E+011 +1.2252435857E-001 -1.0E+000  +1 +2", {1.4e11, 0.12252435857, -1.0}},
        AgreedLine{"1.0 0.5 0.3 ! comment", {1.0, 0.5, 0.3}},
        AgreedLine{"140000000 -0.72 -0.07  ! just a test comment", {140000000, -0.72, -0.07}},
        AgreedLine{"1.0 0.5 0.3!comment", {1.0, 0.5, 0.3}}, AgreedLine{"1.0 0.5 0.3 ", {1.0, 0.5, 0.3}},
        AgreedLine{"12.5 10 20", {12.5, 10, 20}}));

// ---- Lines the positional reading gets wrong, and what the field rule gives ----------------

struct MendedLine {
    const char* line;
    TouchstoneLine::Kind kind;
    // Compared for points alone; rows of another kind leave it empty.
    double expected[3];
};

void PrintTo(const MendedLine& c, std::ostream* os) { *os << c.line; }

class LinesMended : public ::testing::TestWithParam<MendedLine> {};

TEST_P(LinesMended, FollowTheFieldRule) {
    const MendedLine& c = GetParam();
    const TouchstoneLine read = readTouchstoneLine(c.line);
    ASSERT_EQ(read.kind, c.kind) << c.line;
    // Kinds other than Point have no expected numbers, so the test ends once the kind matches.
    if (c.kind != TouchstoneLine::Kind::Point) return;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(read.values[i], c.expected[i]) << c.line;
}

using K = TouchstoneLine::Kind;
// The rows also fix which rule wins. Three fields make a point even in five characters ("1 0 0"),
// while "1 2" and "12345" are skipped for their length. A comment is cut before the fields are
// counted, so "1.0 2.0 ! 3.0" has two. Too few fields is reported ahead of a field that is no
// number, as "[Version] 2.0" shows. Fields after the third are checked as well, although their
// values are not kept.
INSTANTIATE_TEST_SUITE_P(
    Table, LinesMended,
    ::testing::Values(
        MendedLine{"1.0 0 0.5", K::Point, {1.0, 0, 0.5}},                     // one-character second field
        MendedLine{"1.0 0.5 0 0.7 0.1", K::Point, {1.0, 0.5, 0}},             // one-character third field
        MendedLine{"1 0 0", K::Point, {1, 0, 0}},                             // short, but three fields
        MendedLine{"                 1 0.5 0.25", K::Point, {1, 0.5, 0.25}},  // 17 leading blanks
        MendedLine{"1.0         0.5 0.3", K::Point, {1.0, 0.5, 0.3}},         // 9 blanks
        MendedLine{" ! an indented comment", K::Skip, {}}, MendedLine{"!freq ReS11 ImS11", K::Skip, {}},
        MendedLine{"", K::Skip, {}}, MendedLine{"   \t ", K::Skip, {}},
        MendedLine{"1 2", K::Skip, {}},  // 5 characters or fewer
        MendedLine{"12345", K::Skip, {}}, MendedLine{"123456", K::TooFewNumbers, {}},
        MendedLine{"[Version] 2.0", K::TooFewNumbers, {}}, MendedLine{"1.0 2.0 ! 3.0", K::TooFewNumbers, {}},
        MendedLine{"1e999 0 0", K::OutOfRange, {}}, MendedLine{"1 2 -1e400", K::OutOfRange, {}},
        // Every field wholly a number: what the lenient reading took for 800 / 0 / 0 and the like.
        MendedLine{"800,5 0,1 0,2", K::NotANumber, {}}, MendedLine{"800 nan 0.2", K::NotANumber, {}},
        MendedLine{"800 0.1 inf", K::NotANumber, {}}, MendedLine{"0x320 0.1 0.2", K::NotANumber, {}},
        MendedLine{"--800 0.1 0.2", K::NotANumber, {}}, MendedLine{"800 0.1 0.2 0.3x", K::NotANumber, {}},
        MendedLine{"800 0.1 0.2 1e400", K::OutOfRange, {}}, MendedLine{"800 1.5d-3 0.2", K::NotANumber, {}}));

TEST(TouchstoneLineFields, TheBadFieldIsNamed) {
    // The bad field is the fifth, beyond the three values that are kept. In the next line all
    // three fields are bad and the first one is named.
    EXPECT_EQ(readTouchstoneLine("800 0.1 0.2 0.3 nan 0.5").badField, "nan");
    EXPECT_EQ(readTouchstoneLine("800,5 0,1 0,2").badField, "800,5");
}

TEST(PositionalReading, FailsOrMisreadsTheMendedLines) {
    // The blanks are at 4 and 6, but the second search starts at 7 and finds none. b2 is then 0
    // and the second count is 0 - 4 - 1 = -5, which throws.
    EXPECT_THROW(positionalRead("1.0 0 0.5"), std::runtime_error);
    // Here b1 = 4 and b2 = 8. The third search starts at 11, past the blank at 10, and stops at
    // 14, so the third piece is "0 0.7" and the value that belongs to the next field comes out.
    EXPECT_EQ((*positionalRead("1.0 0.5 0 0.7 0.1"))[2], 0.7);
    EXPECT_FALSE(positionalRead("1 0 0").has_value());
    // The mark is in the second column, so the line is not taken for a comment; its first piece is
    // " !", which gives 0.
    EXPECT_EQ((*positionalRead(" ! an indented comment"))[0], 0);
}

// ---- Whole files -------------------------------------------------------------------------

const Recognition kTouchstone{FileFormat::Touchstone, 1, DataFormat::RealImaginary, 0};

// The format is handed over ready-made, so these tests do not depend on recognition. The numbers
// come back as written in the file, which is why the files below with an MA option line can be
// checked against their raw values.
Outcome<std::vector<RawPoint>> readText(std::vector<std::string> lines) {
    return readPoints(textLines(std::move(lines)), kTouchstone);
}

std::string messageOf(const Outcome<std::vector<RawPoint>>& o) {
    // A successful load gives an empty string, so a test that expects a message fails with a
    // readable comparison instead of an exception from std::get.
    return std::holds_alternative<LoadFailure>(o) ? std::get<LoadFailure>(o).message : "";
}

TEST(TouchstoneFile, ReadsPointsWithTheirLines) {
    const auto o = readText({"! header", "# GHz S RI R 50", "1 0.1 0.2", "", "2 0.3 0.4 ! c"});
    const auto& points = std::get<std::vector<RawPoint>>(o);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (RawPoint{1, 0.1, 0.2, 3}));
    EXPECT_EQ(points[1], (RawPoint{2, 0.3, 0.4, 5}));
}

struct FailingFile {
    std::vector<std::string> lines;
    const char* message;
};

void PrintTo(const FailingFile& c, std::ostream* os) { *os << c.message; }

class TouchstoneFailure : public ::testing::TestWithParam<FailingFile> {};

TEST_P(TouchstoneFailure, NamesTheReason) {
    // The whole message is compared, line number included, so any change of wording in the reader
    // has to be made in the table too.
    EXPECT_EQ(messageOf(readText(GetParam().lines)), GetParam().message);
}

// In version 1 the first data line sets the width, 3 or 9 numbers, and later lines are held to it.
// The width is judged before the frequency: in the four-port case the second line starts with 0.1,
// below the 1 before it, yet the message is about its 8 numbers. The hint about the decimal
// separator comes with fields that hold a comma, not with 'nan' or '0x320'.
INSTANTIATE_TEST_SUITE_P(
    Files, TouchstoneFailure,
    ::testing::Values(FailingFile{{"# GHz S RI R 50", "1 0.1 0.2", "1.5 0.25", "2 0.3 0.4"},
                                  "Line 3: fewer than three numbers."},
                      FailingFile{{"# GHz S RI R 50", "1 0.1 1e500"}, "Line 2: a number is out of range."},
                      FailingFile{{"# GHz S RI R 50", "! nothing"}, "No data points found."},
                      FailingFile{{"[Version] 2.0", "# GHz S MA R 50", "[Number of Ports] 3",
                                   "[Network Data]", "0 1 0 1 0 1 0"},
                                  "Line 3: more than two ports; only one- and two-port files can be read."},
                      FailingFile{{"[Version] 2.0", "# GHz S MA R 50", "[Number of Ports] 1",
                                   "[Network Data]", "[End]"},
                                  "No data points found."},
                      // Fields that are not numbers.
                      FailingFile{{"# MHz S RI R 50", "800,5 0,1 0,2"},
                                  "Line 2: '800,5' is not a number (the decimal separator must be a point)."},
                      FailingFile{{"# MHz S RI R 50", "800 0.1 0.2", "900 nan 0.2"}, "Line 3: 'nan' is not a number."},
                      FailingFile{{"# MHz S RI R 50", "0x320 0.1 0.2"}, "Line 2: '0x320' is not a number."},
                      FailingFile{{"# MHz S RI R 50", "--800 0.1 0.2"}, "Line 2: '--800' is not a number."},
                      FailingFile{{"# MHz S RI R 50", "800 0.1 0.2 ! fine", "900 0.1 0.2dB"},
                                  "Line 3: '0.2dB' is not a number."},
                      FailingFile{{"[Version] 2.0", "# GHz S RI R 50", "[Network Data]", "1 0,1 0,2"},
                                  "Line 4: '0,1' is not a number (the decimal separator must be a point)."},
                      // Frequencies that fall, repeat or go back.
                      FailingFile{{"# GHz S RI R 50", "2 0.1 0.2", "1 0.1 0.2"},
                                  "Line 3: the frequency is not above the one before; the frequencies must rise."},
                      FailingFile{{"# GHz S RI R 50", "1 0.1 0.2", "1 0.3 0.4"},
                                  "Line 3: the frequency is not above the one before; the frequencies must rise."},
                      FailingFile{{"# GHz S RI R 50", "1 0.1 0.2", "2 0.1 0.2", "! c", "1.5 0.1 0.2"},
                                  "Line 5: the frequency is not above the one before; the frequencies must rise."},
                      FailingFile{{"[Version] 2.0", "# GHz S RI R 50", "[Network Data]", "2 0.1 0.2", "2 0.1 0.2"},
                                  "Line 5: the frequency is not above the one before; the frequencies must rise."},
                      // One record a line in version 1: a wrapped 3-port file, a 4-port file
                      // (its first line holds 9 numbers), a continued or a short line.
                      FailingFile{{"# GHz S RI R 50", "1 0.1 0.2 0.3 0.4 0.5 0.6", "  0.3 0.4 0.1 0.2 0.5 0.6",
                                   "  0.5 0.6 0.5 0.6 0.1 0.2", "2 0.1 0.2 0.3 0.4 0.5 0.6"},
                                  "Line 2: 7 numbers on the first data line; a line holds one point, 3 numbers in a "
                                  "one-port file and 9 in a two-port file."},
                      FailingFile{{"# GHz S RI R 50", "1 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8",
                                   "  0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8"},
                                  "Line 3: 8 numbers, but every data line of this two-port file holds 9 (one point a "
                                  "line)."},
                      FailingFile{{"# GHz S RI R 50", "1 0.1 0.2", "2 0.1 0.2 0.3 0.4"},
                                  "Line 3: 5 numbers, but every data line of this one-port file holds 3 (one point a "
                                  "line)."},
                      FailingFile{{"# GHz S RI R 50", "1 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8", "2 0.1 0.2"},
                                  "Line 3: 3 numbers, but every data line of this two-port file holds 9 (one point a "
                                  "line)."}));

TEST(TouchstoneFile, Version2ReadsOnlyTheNetworkData) {
    // Keywords are matched whatever their case. The numbers under [Reference] come before the
    // network data and must not be taken for short data lines. The noise line has five numbers and
    // a frequency below the last point, so it would fail the load if the [Noise Data] keyword did
    // not end the section.
    const auto o =
        readText({"[version] 2.0", "# GHz S RI R 50", "[Number of Ports] 2", "[Two-Port Data Order] 12_21",
                  "[Reference]", "  50  ! Port[1]", "  50 50", "[NETWORK DATA]", "1 0.1 0.2 0 0 0 0 0 0",
                  "2 0.3 0.4 0 0 0 0 0 0", "[Noise Data]", "1 2 3 4 5", "[End]"});
    const auto& points = std::get<std::vector<RawPoint>>(o);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (RawPoint{1, 0.1, 0.2, 9}));
    EXPECT_EQ(points[1], (RawPoint{2, 0.3, 0.4, 10}));
}

// Noise parameters start over at a low frequency, five numbers a line. Only a two-port file
// has them: in a one-port file, or above the last network frequency, five numbers are a
// line that holds no record.
TEST(TouchstoneFile, TwoPortNoiseParametersAreNoPoints) {
    const std::vector<std::string> twoPort{"# GHz S MA R 50", "1 0.1 10 0 0 0 0 0.1 20", "2 0.2 30 0 0 0 0 0.2 40",
                                           "! noise parameters", "1 1.2 0.5 30 0.2", "2 1.4 0.4 40 0.3"};
    // The line "1 1.2 0.5 30 0.2" has five numbers and a frequency below the last one, 2. In a
    // two-port file that ends the network data without a failure, so the two points before it are
    // kept.
    const auto network = readText(twoPort);
    const auto& points = std::get<std::vector<RawPoint>>(network);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], (RawPoint{2, 0.2, 30, 3}));

    EXPECT_EQ(messageOf(readText({"# GHz S MA R 50", "2 0.1 10", "1 1.2 0.5 30 0.2"})),
              "Line 3: 5 numbers, but every data line of this one-port file holds 3 (one point a line).");
    EXPECT_EQ(messageOf(readText({"# GHz S MA R 50", "1 0.1 10 0 0 0 0 0.1 20", "3 1.2 0.5 30 0.2"})),
              "Line 3: 5 numbers, but every data line of this two-port file holds 9 (one point a line).");
}

TEST(TouchstoneFile, Version2StopsAtEnd) {
    // The line after [End] would be a valid point with a rising frequency, so nothing but the
    // keyword keeps it out.
    const auto o =
        readText({"[Version] 2.0", "# GHz S RI R 50", "[Network Data]", "1 0.1 0.2", "[End]", "2 0.3 0.4"});
    EXPECT_EQ(std::get<std::vector<RawPoint>>(o).size(), 1u);
}

// A source that makes up point lines on demand and counts how many were asked for.
LineSource generatedPoints(long count, long* asked) {
    // The pointer is captured as it is, so the counter must outlive the source. It is set to zero
    // at the start of each run, so a second pass would not add to the first.
    return [count, asked](const LineVisitor& visit) -> std::optional<LoadFailure> {
        *asked = 0;
        // A visitor that returns false wants no more lines. That is not a failure of the source,
        // so the result is still nullopt.
        if (!visit("# MHz S RI R 50", 1)) return std::nullopt;
        for (long i = 1; i <= count; ++i) {
            // Counted before the visitor is called, so the line at which the reader stops is
            // included.
            ++*asked;
            if (!visit(std::to_string(i) + " 0.1 0.2", i + 1)) break;
        }
        return std::nullopt;
    };
}

TEST(TouchstoneFile, KeepsExactly1601Points) {
    long asked = 0;
    const auto o = readPoints(generatedPoints(1601, &asked), kTouchstone);
    ASSERT_TRUE(std::holds_alternative<std::vector<RawPoint>>(o));
    // Frequencies equal the point's number, so a last frequency of 1601 shows that the final point
    // was kept.
    EXPECT_EQ(std::get<std::vector<RawPoint>>(o).back().freq, 1601);
}

TEST(TouchstoneFile, StopsReadingAtThe1602ndPoint) {
    long asked = 0;
    const auto o = readPoints(generatedPoints(100000, &asked), kTouchstone);
    EXPECT_EQ(messageOf(o), "More than 1601 points.");
    // The point that breaks the limit has to be seen before it can be refused, hence 1602 and not
    // 1601. The other 98398 lines on offer are not asked for, so a huge file is given up early.
    EXPECT_EQ(asked, 1602);
}

// ---- The writer --------------------------------------------------------------------------

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline takes the newline that ends the text as the end of the last line, so no empty line
    // is added after it.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(TouchstoneWriter, CommentsOptionLineThenOnePointALine) {
    const double freq[] = {0.9, 1}, re[] = {0.01, -0.02}, im[] = {1.0 / 3, 0};
    // A real line break here would put the rest of the comment on a line of its own, without the
    // leading mark, where a reader would take it for data. The expected text has a backslash and a
    // letter in place of the break and the tab.
    const std::string comments[] = {"first", "a name\nwith\ta break"};
    std::ostringstream out;
    writeTouchstone(out, comments, {freq, {re, im}});
    EXPECT_EQ(out.str(),
              "! first\n"
              "! a name\\nwith\\ta break\n"
              "# GHz S RI R 50\n"
              "0.9 0.01 0.3333333333333333\n"
              "1 -0.02 0\n");
}

// Whatever the numbers, the file loads back to the very same points.
TEST(TouchstoneWriter, ReadsBackBitForBit) {
    // The frequencies must rise or the reader refuses the file. The values are picked to be hard
    // to print and read back: thirds, a negative zero, the smallest denormal, the smallest normal
    // number and the double just below 1. The tiny ones must also not be turned away as out of
    // range.
    const double freq[] = {1e-9, 1.0 / 3, 0.7, 2.7, 1e6};
    const double re[] = {-0.0, std::numeric_limits<double>::denorm_min(), -1, std::nextafter(1.0, 0.0), 0.1};
    const double im[] = {std::numeric_limits<double>::min(), 0.5, 0, -1e-300, -0.7};
    std::ostringstream out;
    writeTouchstone(out, {}, {freq, {re, im}});
    // This goes through the whole load, recognition included, unlike readText, so the checks on
    // the format below show that the written option line is understood.
    const auto loaded = loadMeasurement(textLines(linesOf(out.str())));
    // The message is evaluated only when the assertion fails, and then the variant holds the
    // failure, so std::get does not throw.
    ASSERT_TRUE(std::holds_alternative<Measurement>(loaded)) << std::get<LoadFailure>(loaded).message;
    const Measurement& m = std::get<Measurement>(loaded);
    EXPECT_EQ(m.format.FileFormat, FileFormat::Touchstone);
    EXPECT_EQ(m.format.DataFormat, DataFormat::RealImaginary);
    EXPECT_EQ(m.format.FreqDivisor, 1);
    // The loop below indexes the source arrays by the number of points loaded, so a different
    // count must stop the test first.
    ASSERT_EQ(m.raw.size(), std::size(freq));
    for (std::size_t k = 0; k < m.raw.size(); ++k) {
        EXPECT_EQ(m.raw[k].freq, freq[k]) << k;
        EXPECT_EQ(m.raw[k].a, re[k]) << k;
        EXPECT_EQ(m.raw[k].b, im[k]) << k;
        // Negative zero compares equal to zero, so the equality check above would not notice a
        // lost sign.
        EXPECT_EQ(std::signbit(m.raw[k].a), std::signbit(re[k])) << k;
    }
}

}  // namespace
}  // namespace ostrelic
