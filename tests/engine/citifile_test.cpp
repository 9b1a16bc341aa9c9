// CITIFILE reading: the segment line, the frequency list, the data block and its failures.
#include <gtest/gtest.h>

#include "import/measurement.h"

namespace ostrelic {
namespace {

// The recognition is set by hand, so these tests do not depend on how a format is detected. The
// divisor 1e9 has no effect here: readPoints gives the frequencies as the file has them, which is
// why the tests expect 1e9 and not 1.
const Recognition kCitifile{FileFormat::Citifile, 1e9, DataFormat::RealImaginary, 2};

Outcome<std::vector<RawPoint>> readText(std::vector<std::string> lines) {
    return readPoints(textLines(std::move(lines)), kCitifile);
}

// A file with the given sweep lines before a data block of `points` lines and an END.
std::vector<std::string> citifile(std::vector<std::string> sweep, int points) {
    std::vector<std::string> lines{"CITIFILE A.01.00", "NAME DATA", "VAR FREQ MAG 3", "DATA S RI"};
    lines.insert(lines.end(), sweep.begin(), sweep.end());
    lines.push_back("BEGIN");
    // The values differ from line to line: i = 1 gives "1.5E-1,-1E-2", which is 0.15 and -0.01.
    for (int i = 1; i <= points; ++i)
        lines.push_back(std::to_string(i) + ".5E-1,-" + std::to_string(i) + "E-2");
    lines.push_back("END");
    return lines;
}

// std::get throws when the load failed, so a test that expects frequencies fails instead of
// comparing with an empty list.
std::vector<double> frequencies(const Outcome<std::vector<RawPoint>>& o) {
    std::vector<double> f;
    for (const RawPoint& p : std::get<std::vector<RawPoint>>(o)) f.push_back(p.freq);
    return f;
}

// A successful load gives an empty text, so it cannot match an expected message by accident.
std::string messageOf(const Outcome<std::vector<RawPoint>>& o) {
    return std::holds_alternative<LoadFailure>(o) ? std::get<LoadFailure>(o).message : "";
}

// The number of data lines is separate from the count in the SEG line, so that a block can be made
// too short on purpose. The message is compared only when no frequencies are expected.
struct SegmentCase {
    const char* line;
    int dataLines;
    std::vector<double> expected;  // frequencies; empty when the load fails
    const char* message;
};

// GoogleTest finds this function through the type's namespace and prints the SEG line when a case
// fails, instead of the bytes of the struct.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.line; }

class SegmentLine : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentLine, SpreadsItsPointsOrNamesTheFault) {
    const SegmentCase& c = GetParam();
    const auto o = readText(citifile({"SEG_LIST_BEGIN", c.line, "SEG_LIST_END"}, c.dataLines));
    if (c.expected.empty()) {
        EXPECT_EQ(messageOf(o), c.message) << c.line;
        return;
    }
    EXPECT_EQ(frequencies(o), c.expected) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SegmentLine,
    ::testing::Values(
        SegmentCase{"SEG 1000000000 2000000000 5", 5, {1e9, 1.25e9, 1.5e9, 1.75e9, 2e9}, ""},
        SegmentCase{"SEG 1E9 2E9 5", 5, {1e9, 1.25e9, 1.5e9, 1.75e9, 2e9}, ""},
        SegmentCase{"SEG 1E9 10 3", 3, {},
                    "Line 6: the stop frequency is not above the start; the frequencies must rise."},
        SegmentCase{"SEG 2E9 2E9 3", 3, {},
                    "Line 6: the stop frequency is not above the start; the frequencies must rise."},
        SegmentCase{"SEG 2E9 1E9 1", 1, {2e9}, ""},  // one point rises as it is
        SegmentCase{"SEG 1E9x 2E9 3", 3, {}, "Line 6: '1E9x' is not a number."},
        SegmentCase{"SEG 1E9 2E9 3 nan", 3, {}, "Line 6: 'nan' is not a number."},
        SegmentCase{"SEG 1E9\t\t2E9   3", 3, {1e9, 1.5e9, 2e9}, ""},
        SegmentCase{"SEG 1E9 2E9 000000000003", 3, {1e9, 1.5e9, 2e9}, ""},
        SegmentCase{"SEG 1E9 2E9 1", 1, {1e9}, ""},
        SegmentCase{
            "SEG\t1E9 2E9 3", 3, {}, "Line 8: no SEG line and no frequency list before the data block."},
        SegmentCase{"SEG 1E9 2E9 2000", 2, {}, "Line 11: the data block ends after 2 of 2000 points."},
        SegmentCase{"SEG 1E9 2E9 0",
                    3,
                    {},
                    "Line 6: the point count of the SEG line must be a whole number from 1 to 2000."},
        SegmentCase{"SEG 1E9 2E9 2001",
                    3,
                    {},
                    "Line 6: the point count of the SEG line must be a whole number from 1 to 2000."},
        SegmentCase{"SEG 1E9 2E9 2.5",
                    3,
                    {},
                    "Line 6: the point count of the SEG line must be a whole number from 1 to 2000."},
        SegmentCase{"SEG 1E9 2E9", 3, {}, "Line 6: the SEG line needs a start, a stop and a point count."},
        SegmentCase{"SEG 1E999 2E9 3", 3, {}, "Line 6: a number is out of range."},
        SegmentCase{"SEG 1E9 2E9 5", 3, {}, "Line 12: the data block ends after 3 of 5 points."}));

TEST(CitifileSegment, SpreadIsEvaluatedInTheStatedOrder) {
    // The span of 1676 MHz does not divide evenly by 6, so another order of multiplying, dividing
    // and adding could change the last bits. The second point is 1676000000 / 6 + 824000000, about
    // 1103333333.33.
    const auto f = frequencies(readText(citifile({"SEG 824000000 2500000000 7"}, 7)));
    ASSERT_EQ(f.size(), 7u);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(f[static_cast<std::size_t>(i - 1)],
                  ((2500000000.0 - 824000000.0) * (i - 1)) / (7 - 1) + 824000000.0);
}

TEST(CitifileSegment, ASegmentWithoutTheBlankIsNoSegmentLine) {
    // "SEG_LIST_BEGIN" alone gives no sweep.
    EXPECT_EQ(messageOf(readText(citifile({"SEG_LIST_BEGIN", "SEG_LIST_END"}, 2))),
              "Line 7: no SEG line and no frequency list before the data block.");
}

TEST(CitifileSegment, ASecondSegmentIsRefused) {
    EXPECT_EQ(messageOf(readText(citifile({"SEG 1 2 2", "SEG 3 4 2"}, 4))),
              "Line 6: a second SEG line; only one segment can be read.");
}

TEST(CitifileData, LinesGiveTheTwoNumbersAroundTheComma) {
    const auto o =
        readText({"CITIFILE A.01.00", "DATA S RI", "SEG 1 3 3", "BEGIN", "-1.234567E-01,2.345678E-01",
                  " 9.99E-01 , 1.77E+02 ", "      0.0517763713,    -0.00941470346", "END"});
    const auto& p = std::get<std::vector<RawPoint>>(o);
    ASSERT_EQ(p.size(), 3u);
    // The fourth number is the line the point came from, which later messages use. The frequencies
    // 1, 2 and 3 come from the SEG line, and the blanks around a number are dropped.
    EXPECT_EQ(p[0], (RawPoint{1, -0.1234567, 0.2345678, 5}));
    EXPECT_EQ(p[1], (RawPoint{2, 0.999, 177, 6}));
    EXPECT_EQ(p[2], (RawPoint{3, 0.0517763713, -0.00941470346, 7}));
}

TEST(CitifileData, ReadingStopsAtTheCountSoLaterArraysAreNotRead) {
    // Two points are announced and two are read, so the second block is never parsed; its text
    // would otherwise fail as a data line.
    auto lines = citifile({"SEG 1 2 2"}, 2);
    lines.insert(lines.end(), {"BEGIN", "not a data line", "END"});
    EXPECT_EQ(std::get<std::vector<RawPoint>>(readText(lines)).size(), 2u);
}

// Each data line holds two numbers and nothing else: decimal commas, words and extra fields
// fail the load with the line.
TEST(CitifileData, ALineThatIsNotTwoNumbersFails) {
    const std::pair<const char*, const char*> cases[] = {
        {"0.3 0.4", "Line 6: two numbers separated by a comma expected."},
        {"0,3,0,4", "Line 6: two numbers separated by a comma expected."},
        {"0.3,0.4,7", "Line 6: two numbers separated by a comma expected."},
        {"0.3,", "Line 6: '' is not a number."},
        {"0.3,abc", "Line 6: 'abc' is not a number."},
        {"nan, 0.4", "Line 6: 'nan' is not a number."},
        {"0.3 ,0.4x", "Line 6: '0.4x' is not a number."},
        {"0.3, 0 .4", "Line 6: '0 .4' is not a number."},
        {"1e400,0.4", "Line 6: a number is out of range."},
    };
    for (const auto& [line, message] : cases)
        EXPECT_EQ(messageOf(readText({"CITIFILE A.01.00", "DATA S RI", "SEG 1 3 3", "BEGIN", "0.1,0.2", line})),
                  message)
            << line;
}

TEST(CitifileData, AFileEndingInsideTheBlockKeepsThePointsRead) {
    const auto o =
        readText({"CITIFILE A.01.00", "DATA S RI", "SEG 1E9 2E9 2000", "BEGIN", "0.1,0.2", "0.3,0.4"});
    // The end of the file is no fault, unlike an END line that comes too early. The two points
    // keep the places they have in the full sweep of 2000, so the step is 1e9 / 1999.
    EXPECT_EQ(frequencies(o), (std::vector<double>{1e9, (1e9 * 1) / 1999 + 1e9}));
}

TEST(CitifileData, NoDataBlockMeansNoPoints) {
    EXPECT_EQ(messageOf(readText({"CITIFILE A.01.00", "DATA S RI", "SEG 1 3 3"})), "No data points found.");
}

TEST(CitifileList, FrequenciesComeFromTheListUpToItsEnd) {
    // Either END or VAR_LIST_END closes the list. The values may be indented with blanks or tabs,
    // and the second list also has an empty line, which gives no frequency.
    const auto plainEnd = readText(citifile({"VAR_LIST_BEGIN", "    1", "    2", "\t 3.5e9", "END"}, 3));
    EXPECT_EQ(frequencies(plainEnd), (std::vector<double>{1, 2, 3.5e9}));
    const auto listEnd =
        readText(citifile({"VAR_LIST_BEGIN ", "  12000000000 ", "", "  12500000000 ", "VAR_LIST_END "}, 2));
    EXPECT_EQ(frequencies(listEnd), (std::vector<double>{12e9, 12.5e9}));
}

TEST(CitifileList, FrequenciesMustRiseAndBeNumbers) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"VAR_LIST_BEGIN", "1", "3", "2", "VAR_LIST_END"},
         "Line 8: the frequency is not above the one before; the frequencies must rise."},
        {{"VAR_LIST_BEGIN", "1", "1", "VAR_LIST_END"},
         "Line 7: the frequency is not above the one before; the frequencies must rise."},
        {{"VAR_LIST_BEGIN", "1,5e9", "VAR_LIST_END"},
         "Line 6: '1,5e9' is not a number (the decimal separator must be a point)."},
        {{"VAR_LIST_BEGIN", "1 GHz", "VAR_LIST_END"}, "Line 6: '1 GHz' is not a number."},
    };
    for (const auto& [sweep, message] : cases) EXPECT_EQ(messageOf(readText(citifile(sweep, 3))), message);
}

TEST(CitifileList, DataBlockShorterThanTheListFails) {
    EXPECT_EQ(messageOf(readText(citifile({"VAR_LIST_BEGIN", "1", "2", "3", "VAR_LIST_END"}, 2))),
              "Line 13: the data block ends after 2 of 3 points.");
}

TEST(CitifileList, SeveralSweptVariablesAreRefused) {
    auto lines = citifile({"VAR_LIST_BEGIN", "1", "2", "VAR_LIST_END"}, 4);
    lines.insert(lines.begin() + 3, "VAR Cm MAG 2");
    EXPECT_EQ(messageOf(readText(lines)),
              "Line 4: the file sweeps more than one variable; only a frequency sweep can be read.");
}

// The same extra variable as in the test before, but here the SEG line alone gives the sweep, so
// the variable does not stop the load.
TEST(CitifileList, SeveralVariablesWithASegmentLineStillLoad) {
    auto lines = citifile({"SEG 1 2 2"}, 2);
    lines.insert(lines.begin() + 3, "VAR Cm MAG 2");
    EXPECT_EQ(std::get<std::vector<RawPoint>>(readText(lines)).size(), 2u);
}

TEST(CitifileList, ListLongerThanTheWindowHoldsIsRefused) {
    std::vector<std::string> sweep{"VAR_LIST_BEGIN"};
    // 1602 is one entry above the limit. The data block has only 3 lines, so the expected message
    // also shows that the length is checked before the block is found to be short.
    for (int i = 1; i <= 1602; ++i) sweep.push_back(std::to_string(i));
    sweep.push_back("VAR_LIST_END");
    EXPECT_EQ(messageOf(readText(citifile(sweep, 3))), "More than 1601 points.");
}

TEST(CitifileSegment, MorePointsThanTheWindowHoldsAreRefused) {
    // 1700 is within the 2000 a SEG line may state but above the 1601 points allowed. The block is
    // complete, so the failure can only come from that limit.
    EXPECT_EQ(messageOf(readText(citifile({"SEG 1 2 1700"}, 1700))), "More than 1601 points.");
}

}  // namespace
}  // namespace ostrelic
