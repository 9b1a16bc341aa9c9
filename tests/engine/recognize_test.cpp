// Recognition of the two formats: option lines, CITIFILE markers and the refusals.
#include <gtest/gtest.h>

#include "import/measurement.h"
#include "form/captions.h"

namespace ostrelic {
namespace {

// Runs recognize on lines held in memory and checks which alternative of the Outcome comes back: a
// Recognition, whose file format, frequency divisor, number format and reference are compared, or
// a LoadFailure, whose text is compared. The option lines and the CITIFILE markers are tables
// behind parameterized suites; the reference resistances are tables looped over inside one test
// each, and the rest are single cases. In the tables a 0 in the expected field marks a row that
// must be refused. Formats are compared as integers, so the tables depend on the numeric values of
// the enumerators.
Outcome<Recognition> recognizeText(std::vector<std::string> lines) {
    return recognize(textLines(std::move(lines)));
}

struct OptionCase {
    const char* line;
    // For an accepted line, the integer value of the FileFormat enumerator.
    int fileFormat;  // 0: refused with the not-supported message
    // What a frequency in the line's unit is divided by to give GHz: 1 for GHz, 1000 for MHz, 1e6
    // for kHz, 1e9 for Hz.
    double divisor;
    // The integer value of DataFormat: 1 for RI, 2 for MA. Like the divisor, it is not looked at
    // in a refused row.
    int dataFormat;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OptionCase; a failing row is then named by its option line.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.line; }

class OptionLine : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionLine, GivesUnitAndNumberFormatOrIsRefused) {
    const OptionCase& c = GetParam();
    // The option line stands second, so each row also shows that a leading "!" comment is skipped.
    const auto outcome = recognizeText({"! comment", c.line, "1.0 0.5 0.3"});
    if (c.fileFormat == 0) {
        ASSERT_TRUE(std::holds_alternative<LoadFailure>(outcome)) << c.line;
        EXPECT_EQ(loadFailureText(std::get<LoadFailure>(outcome)), "File format is not supported !!!");
        return;
    }
    // Has to come before std::get, which throws on the wrong alternative; ASSERT ends the test
    // with the offending line printed instead.
    ASSERT_TRUE(std::holds_alternative<Recognition>(outcome)) << c.line;
    const auto& r = std::get<Recognition>(outcome);
    EXPECT_EQ(static_cast<int>(r.FileFormat), c.fileFormat);
    EXPECT_EQ(r.FreqDivisor, c.divisor);
    EXPECT_EQ(static_cast<int>(r.DataFormat), c.dataFormat);
}

// Letter case does not matter: "# mhz s ma r 50" gives divisor 1000 and format 2. The DB number
// format and Y parameters are refused, as is a bare "#".
INSTANTIATE_TEST_SUITE_P(
    Lines, OptionLine,
    ::testing::Values(OptionCase{"# GHz S RI R 50", 2, 1, 1}, OptionCase{"# mhz s ma r 50", 2, 1000, 2},
                      OptionCase{"# HZ S MA R 50", 2, 1e9, 2}, OptionCase{"# KHZ S RI R 50", 2, 1e6, 1},
                      OptionCase{"# MHZ S DB R 50", 0, 0, 0}, OptionCase{"# GHZ Y RI R 50", 0, 0, 0},
                      OptionCase{"#", 0, 0, 0},
                      OptionCase{"# MHz S RI MA R 50", 2, 1000, 1},  // both formats: RI wins
                      OptionCase{"# GHZ S MA", 2, 1, 2},             // no reference field
                      OptionCase{"#\tHz\tS\tRI\tR\t50", 0, 0, 0},    // tabs are no " S "
                      OptionCase{"  # HZ S RI R 50", 0, 0, 0},       // must begin with "#"
                      OptionCase{"# Hz S RI R 50.0 ", 2, 1e9, 1}));

// The option line's reference resistance: any positive number, 50 when there is no R.
TEST(Recognition, ReferenceResistanceOfTheOptionLine) {
    struct Case {
        const char* line;
        double reference;  // 0: refused
    };
    // A missing R means 50, but an R followed by nothing, or only by a comment, is refused. The R
    // pair may precede the S, as in "# GHz R 25 S MA". The number must fill its whole field, so
    // "50ohm" and "7,5" fail, and 1e400 fails because it exceeds the range of a double.
    const Case cases[] = {
        {"# GHz S RI R 50", 50},       {"# GHz S RI R 75", 75},         {"# ghz s ri r 75.5", 75.5},
        {"# GHz S MA", 50},            {"# GHz S RI R 50.0 ", 50},      {"# GHz S RI R 1E2 ! 100 ohm", 100},
        {"# GHz R 25 S MA", 25},       {"# GHz S RI R 1e-3", 0.001},    {"# GHz S RI R 0", 0},
        {"# GHz S RI R -50", 0},       {"# GHz S RI R", 0},             {"# GHz S RI R ! 50", 0},
        {"# GHz S RI R 50ohm", 0},     {"# GHz S RI R nan", 0},         {"# GHz S RI R inf", 0},
        {"# GHz S RI R 1e400", 0},     {"# GHz S RI R 7,5", 0},
    };
    for (const Case& c : cases) {
        const auto outcome = recognizeText({"! comment", c.line, "1.0 0.5 0.3"});
        // 0 can stand for refusal because zero is itself a refused resistance.
        if (c.reference == 0) {
            ASSERT_TRUE(std::holds_alternative<LoadFailure>(outcome)) << c.line;
            EXPECT_EQ(std::get<LoadFailure>(outcome).message,
                      "Line 2: the reference resistance must be a positive number.")
                << c.line;
        } else {
            ASSERT_TRUE(std::holds_alternative<Recognition>(outcome)) << c.line;
            // Compared exactly, so "1e-3" must parse to the very double that the literal 0.001
            // gives.
            EXPECT_EQ(std::get<Recognition>(outcome).reference, c.reference) << c.line;
        }
    }
}

// In a version 2 file "[Reference]" gives each port its reference, port 1's first, and
// overrides the option line.
TEST(Recognition, Version2ReferenceOfPort1) {
    struct Case {
        std::vector<std::string> lines;
        double reference;     // 0: refused
        const char* refusal;  // when refused
    };
    const std::string v = "[Version] 2.0", option = "# GHz S RI R 50";
    // The values may follow on later lines, past comments: "[Reference]", "! ports", "  75  !
    // Port[1]" gives 75. A keyword after "[Network Data]" has no effect, so the option line's 60
    // stands. A refusal names the line holding the bad value: 3 when it is beside the keyword, 4
    // when it is on the next line.
    const Case cases[] = {
        {{v, option, "[Number of Ports] 1", "[Reference] 75", "[Network Data]", "1 0 0"}, 75, ""},
        {{v, option, "[Number of Ports] 2", "[Reference]", "! ports", "  75  ! Port[1]", "  60", "[Network Data]"}, 75, ""},
        {{v, option, "[Number of Ports] 2", "[reference] 25 50", "[Network Data]"}, 25, ""},
        {{v, "# GHz S RI R 60", "[Network Data]", "1 0 0", "[Reference] 75"}, 60, ""},
        {{v, option, "[Reference] 0", "[Network Data]"}, 0, "Line 3: the reference resistance must be a positive number."},
        {{v, option, "[Reference]", "  abc", "[Network Data]"}, 0,
         "Line 4: the reference resistance must be a positive number."},
        {{option, "[Reference] 75"}, 50, ""},  // version 1 has no keywords
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        const auto outcome = recognizeText(c.lines);
        if (c.reference == 0) {
            ASSERT_TRUE(std::holds_alternative<LoadFailure>(outcome));
            EXPECT_EQ(loadFailureText(std::get<LoadFailure>(outcome)), c.refusal);
        } else {
            // The streamed message is evaluated only when the assertion fails, which is when the
            // outcome does hold a LoadFailure.
            ASSERT_TRUE(std::holds_alternative<Recognition>(outcome)) << std::get<LoadFailure>(outcome).message;
            EXPECT_EQ(std::get<Recognition>(outcome).reference, c.reference);
        }
    }
}

TEST(Recognition, RefusedHashLineIsPassedOverForALaterValidOne) {
    // The first line starts with "#" but names neither unit nor parameter, so the search goes on
    // to the second, whose MHz gives 1000.
    const auto outcome = recognizeText({"#48066!Agilent", "# MHz S MA R 50", "1 2 3"});
    ASSERT_TRUE(std::holds_alternative<Recognition>(outcome));
    EXPECT_EQ(std::get<Recognition>(outcome).FreqDivisor, 1000);
    EXPECT_EQ(std::get<Recognition>(outcome).DataFormat, DataFormat::MagnitudeAngle);
}

TEST(Recognition, EmptyInputIsRefused) {
    EXPECT_EQ(loadFailureText(std::get<LoadFailure>(recognizeText({}))), kNotSupportedText);
}

struct CitiCase {
    std::vector<std::string> lines;
    // Otherwise the integer value of DataFormat, 1 for RI and 2 for MA.
    int dataFormat;       // 0: refused
    const char* refusal;  // the message when refused
};

// Names a row by its last line, so a row needs at least one line.
void PrintTo(const CitiCase& c, std::ostream* os) { *os << c.lines.back(); }

class CitiMarker : public ::testing::TestWithParam<CitiCase> {};

TEST_P(CitiMarker, SetsTheFormatOfTheFirstDataArray) {
    const CitiCase& c = GetParam();
    const auto outcome = recognizeText(c.lines);
    if (c.dataFormat == 0) {
        ASSERT_TRUE(std::holds_alternative<LoadFailure>(outcome));
        EXPECT_EQ(loadFailureText(std::get<LoadFailure>(outcome)), c.refusal);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<Recognition>(outcome));
    const auto& r = std::get<Recognition>(outcome);
    EXPECT_EQ(r.FileFormat, FileFormat::Citifile);
    // The divisor is 1e9 in every accepted row: CITIFILE frequencies are taken as hertz.
    EXPECT_EQ(r.FreqDivisor, 1e9);
    EXPECT_EQ(static_cast<int>(r.DataFormat), c.dataFormat);
}

// In the first row the RI of S[1,1] decides and the MA of S[2,1] is not used; "NAME DATA" is no
// DATA line. MAG and MAGANGLE both count as MA. DBANGLE on the first DATA line is refused even
// though a later one says RI.
INSTANTIATE_TEST_SUITE_P(
    Files, CitiMarker,
    ::testing::Values(CitiCase{{"CITIFILE A.01.00", "NAME DATA", "DATA S[1,1] RI", "DATA S[2,1] MA"}, 1, ""},
                      CitiCase{{"CITIFILE A.01.00", "DATA S[1,1] MAG"}, 2, ""},
                      CitiCase{{"CITIFILE A.01.00", "DATA S[1,1] MAGANGLE"}, 2, ""},
                      CitiCase{{"CITIFILE A.01.00", "DATA S RI"}, 1, ""},
                      // A "#" line before CITIFILE is passed over when it names no unit.
                      CitiCase{{"# Created Thu Mar 1", "CITIFILE A.01.00", "DATA S RI"}, 1, ""},
                      // The DATA line must name the format itself; "MAR" on a "#" line above does not count.
                      CitiCase{
                          {"# Hz Mar", "CITIFILE A.01.00", "VAR freq MAG 3", "DATA S DBANGLE", "DATA T RI"},
                          0,
                          "Line 4: the DATA line names neither RI nor MA."},
                      CitiCase{{"CITIFILE A.01.00", "VAR freq MAG 3"}, 0, "The CITIFILE has no DATA line."},
                      // Lower case does not mark a CITIFILE, and a DATA line before the marker is ignored.
                      CitiCase{{"citifile a.01.00", "DATA S RI"}, 0, "File format is not supported !!!"},
                      CitiCase{{"DATA S MA", "CITIFILE A.01.00", "DATA S RI"}, 1, ""}));

// The first accepted marker settles the format, so the order of the lines decides between the two.
TEST(Recognition, CitifileAfterAnAcceptedOptionLineIsNeverSeen) {
    const auto outcome = recognizeText({"# GHz S MA R 50", "CITIFILE A.01.00", "DATA S RI"});
    EXPECT_EQ(std::get<Recognition>(outcome).FileFormat, FileFormat::Touchstone);
}

TEST(Recognition, HashLinesAfterCitifileAreNotOptionLines) {
    // Had the "#" line been taken, the divisor would be 1 and the format MA, so each check below
    // would fail.
    const auto outcome = recognizeText({"CITIFILE A.01.00", "# GHz S MA R 50", "DATA S RI"});
    const auto& r = std::get<Recognition>(outcome);
    EXPECT_EQ(r.FileFormat, FileFormat::Citifile);
    EXPECT_EQ(r.FreqDivisor, 1e9);
    EXPECT_EQ(r.DataFormat, DataFormat::RealImaginary);
}

TEST(Recognition, CaptionsNameTheFormat) {
    EXPECT_EQ(formatCaption(Recognition{FileFormat::Citifile, 1e9, DataFormat::RealImaginary, 2}), "CITIFILE Format");
    EXPECT_EQ(formatCaption(Recognition{FileFormat::Touchstone, 1, DataFormat::RealImaginary, 0}), "TOUCHSTN Format");
}

TEST(Recognition, MissingFileGivesAReason) {
    // Goes through the file loader rather than textLines; a failure to open arrives as the same
    // LoadFailure alternative.
    const auto outcome = loadMeasurementFile("/nonexistent/folder/file.s1p");
    EXPECT_EQ(std::get<LoadFailure>(outcome).message, "The file cannot be opened: No such file.");
}

}  // namespace
}  // namespace ostrelic
