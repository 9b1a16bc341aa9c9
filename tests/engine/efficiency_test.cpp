// Radiation efficiency files: both headers, linear interpolation, and each fault refused with
// its line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "matching/efficiency.h"
#include "support/fakes.h"

namespace ostrelic::testing {
namespace {

// These tests read efficiency curves from text and from files, look them up by frequency, and
// check the wording of each refusal. The reader returns either a curve or a reason, and this
// helper takes the curve straight out, so it suits only text that must be accepted: std::get
// throws on a refusal. Curves hold frequencies in MHz and efficiencies as fractions, whichever
// header was used.
EfficiencyCurve curveOf(std::string_view text) { return std::get<EfficiencyCurve>(EfficiencyCurve::read(text)); }

TEST(EfficiencyCurve, InterpolatesLinearlyBetweenRows) {
    const EfficiencyCurve c = curveOf("frequency_mhz,efficiency\r\n700,0.4\r\n900,0.6\r\n1000,0.5\r\n");
    EXPECT_EQ(c.at(700), 0.4);
    EXPECT_EQ(c.at(900), 0.6);
    EXPECT_EQ(c.at(1000), 0.5);
    // 750 lies a quarter of the way from 700 to 900, so the value is 0.4 + 0.2 / 4 = 0.45.
    EXPECT_DOUBLE_EQ(*c.at(750), 0.4 + 0.2 * 50 / 200);
    EXPECT_DOUBLE_EQ(*c.at(950), 0.55);
    // There is no extrapolation: just outside either end the result is empty.
    EXPECT_FALSE(c.at(699.9));
    EXPECT_FALSE(c.at(1000.1));
    // NaN compares false with both ends, so a check that only asks for "below the first" or "above
    // the last" would let it through.
    EXPECT_FALSE(c.at(NAN));
}

TEST(EfficiencyCurve, ReadsDecibelsAsTheFractionsTheyStandFor) {
    const EfficiencyCurve db = curveOf("frequency_mhz,efficiency_db\n700,-3\n900,0\n");
    EXPECT_EQ(db.at(700), std::pow(10.0, -0.3));
    EXPECT_EQ(db.at(900), 1.0);
    // Decibels become fractions before interpolation. Halfway between about 0.501 and 1 the result
    // is about 0.751, whereas interpolating the decibels would give -1.5 dB, about 0.708.
    EXPECT_DOUBLE_EQ(*db.at(800), (std::pow(10.0, -0.3) + 1) / 2);
}

TEST(EfficiencyCurve, RefusesEachFaultNamingItsLine) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "the file is empty"},
        {"frequency_mhz,efficiency\n", "the file has no rows"},
        {"freq,eff\n700,0.5\n", "line 1: the header must be frequency_mhz,efficiency or frequency_mhz,efficiency_db"},
        {"frequency_mhz,efficiency\n700,1.2\n", "line 2: an efficiency must lie above 0 and at most 1"},
        {"frequency_mhz,efficiency\n700,0.5\n800,0\n", "line 3: an efficiency must lie above 0 and at most 1"},
        {"frequency_mhz,efficiency\n700,-0.5\n", "line 2: an efficiency must lie above 0 and at most 1"},
        {"frequency_mhz,efficiency_db\n700,0.5\n", "line 2: an efficiency in dB must be at most 0"},
        {"frequency_mhz,efficiency_db\n700,-1e9\n", "line 2: an efficiency in dB must be at most 0"},
        {"frequency_mhz,efficiency\n700,0.5\n700,0.6\n", "line 3: the frequencies must rise row after row"},
        {"frequency_mhz,efficiency\n700,0.5,1\n", "line 2: a row must be two numbers, frequency_mhz and the efficiency"},
        {"frequency_mhz,efficiency\n700,nan\n", "line 2: a row must be two numbers, frequency_mhz and the efficiency"},
        {"frequency_mhz,efficiency\n1e999,0.5\n", "line 2: a row must be two numbers, frequency_mhz and the efficiency"},
    };
    for (const auto& c : cases) {
        const auto result = EfficiencyCurve::read(c.text);
        // The assertion stops the test before std::get could throw on a curve that was wrongly
        // accepted.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
        EXPECT_EQ(std::get<std::string>(result), c.reason) << c.text;
    }
}

// A file is read whole up to the size an efficiency file can have; one that cannot be opened is
// told apart from one whose bytes are refused, so that a reader can say which.
TEST(EfficiencyCurve, ReadsAFileUpToItsSizeLimit) {
    const std::string folder = makeTempFolder();
    const std::string rows = "frequency_mhz,efficiency\n700,0.5\n900,0.7\n";
    // Blank lines are no rows: a curve padded to the limit is still the curve.
    const auto sized = [&](const std::string& name, std::int64_t bytes) {
        const std::string path = folder + "/" + name;
        // Binary mode keeps each newline at one byte, so the file has exactly the size asked for.
        // The temporary stream closes at the end of the statement, before the path is used. The
        // size must be at least that of the rows, or the unsigned subtraction wraps round.
        std::ofstream(path, std::ios::binary)
            << rows << std::string(static_cast<std::size_t>(bytes) - rows.size(), '\n');
        return path;
    };
    const struct {
        std::string path;
        // Empty means the file must load. Otherwise the flag is true if the file could not be
        // opened and false if its content or size was refused.
        std::optional<EfficiencyFileProblem> problem;
    } cases[] = {
        {sized("small.csv", static_cast<std::int64_t>(rows.size())), std::nullopt},
        {sized("limit.csv", kMaxEfficiencyBytes), std::nullopt},
        {sized("above.csv", kMaxEfficiencyBytes + 1), EfficiencyFileProblem{false, "it is larger than an efficiency file can be"}},
        {writeTempFile("bad.csv", "frequency_mhz,efficiency\n700,0.5\n600,0.5\n"),
         EfficiencyFileProblem{false, "line 3: the frequencies must rise row after row"}},
        {writeTempFile("empty.csv", ""), EfficiencyFileProblem{false, "the file is empty"}},
        {folder + "/absent.csv", EfficiencyFileProblem{true, "it cannot be read"}},
    };
    for (const auto& c : cases) {
        const auto read = EfficiencyCurve::readFile(c.path);
        if (c.problem) {
            ASSERT_TRUE(std::holds_alternative<EfficiencyFileProblem>(read)) << c.path;
            EXPECT_EQ(std::get<EfficiencyFileProblem>(read), *c.problem) << c.path;
        } else {
            ASSERT_TRUE(std::holds_alternative<EfficiencyCurve>(read)) << c.path;
            // The whole curve is compared, so padding that added or changed a row would show.
            EXPECT_EQ(std::get<EfficiencyCurve>(read), curveOf(rows)) << c.path;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(EfficiencyCurve, RefusesAPointItDoesNotCover) {
    const EfficiencyCurve c = curveOf("frequency_mhz,efficiency\n700,0.4\n900,0.6\n");
    // The points are given in GHz and the curve in MHz: 0.7 and 0.9 fall exactly on the first and
    // last rows and must count as covered.
    const auto inside = efficienciesAt(c, std::vector<double>{0.7, 0.8, 0.9});
    ASSERT_TRUE(std::holds_alternative<std::vector<double>>(inside));
    EXPECT_EQ(std::get<std::vector<double>>(inside).size(), 3u);
    // One uncovered point refuses the whole list, and the message names it in MHz.
    const auto outside = efficienciesAt(c, std::vector<double>{0.7, 0.95});
    EXPECT_EQ(std::get<std::string>(outside), "does not cover 950 MHz");
}

}  // namespace
}  // namespace ostrelic::testing
