/*
 * Pins down how text becomes numbers and numbers become text. One reader takes the leading number
 * out of nearly any text and yields 0 when there is none, while the other accepts only a whole
 * text in the user's decimal style. The writers split the same way: display texts are rounded and
 * spelt without an exponent, and round-trip texts must give back the same double. The last test
 * joins both halves by passing written text through the lenient reader.
 */
#include "core/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace ostrelic {
namespace {

struct LenientCase {
    const char* text;
    double expected;
};

class LenientParse : public ::testing::TestWithParam<LenientCase> {};

TEST_P(LenientParse, ReadsTheLongestLeadingNumber) {
    EXPECT_EQ(lenientParse(GetParam().text), GetParam().expected) << GetParam().text;
}

// Blanks inside a number are dropped, so "1 2" reads as 12, and an exponent without digits is
// ignored, so "1e+" reads as 1. Words such as "nan" and "inf" count as no number. Cases are named
// by index because test names cannot hold characters like "+" or ".".
INSTANTIATE_TEST_SUITE_P(Texts, LenientParse, ::testing::Values(
    LenientCase{"824", 824}, LenientCase{"  -1.25e3 ", -1250}, LenientCase{"1 2", 12},
    LenientCase{"1\t2.5", 12.5}, LenientCase{"+.5", 0.5}, LenientCase{"5.", 5},
    LenientCase{"900abc", 900}, LenientCase{"1e", 1}, LenientCase{"1e+", 1}, LenientCase{"2E-2x", 0.02},
    LenientCase{"", 0}, LenientCase{"abc", 0}, LenientCase{".", 0}, LenientCase{"-", 0},
    LenientCase{"nan", 0}, LenientCase{"inf", 0}, LenientCase{"-infinity", 0}, LenientCase{"0x10", 0},
    LenientCase{"1,5", 1}, LenientCase{"1.2.3", 1.2}, LenientCase{"-0", -0.0},
    LenientCase{"0000500000", 500000}, LenientCase{"+1.2252435857E-001", 0.12252435857}),
    [](const ::testing::TestParamInfo<LenientCase>& info) { return "case" + std::to_string(info.index); });

TEST(LenientParseRange, OverflowIsFlaggedAndFinite) {
    const ParsedNumber big = lenientParseEx("1e400");
    EXPECT_TRUE(big.outOfRange);
    EXPECT_EQ(big.value, DBL_MAX);
    EXPECT_EQ(lenientParseEx("-1e400").value, -DBL_MAX);
    // 1e-320 lies below the smallest normal double, about 2.2e-308, yet still fits as a subnormal,
    // so it is kept and not flagged.
    const ParsedNumber tiny = lenientParseEx("1e-320");
    EXPECT_FALSE(tiny.outOfRange);
    EXPECT_GT(tiny.value, 0.0);
    EXPECT_LT(tiny.value, 1e-300);
}

TEST(StrictParse, WholeTextInTheUserLocale) {
    const NumberLocale point{'.'}, comma{','};
    EXPECT_EQ(strictParse(" 824 ", point), 824.0);
    EXPECT_EQ(strictParse("2.2", point), 2.2);
    EXPECT_EQ(strictParse("2,2", comma), 2.2);
    EXPECT_EQ(strictParse("-1e3", point), -1000.0);
    // Several of these pass the lenient reader: "900abc" gives 900 there and "1e400" a clamped
    // value, but here each yields no value.
    for (const char* bad : {"", " ", "900abc", "2,2", "1 2", "nan", "inf", "0x10", "1e400", "."})
        EXPECT_FALSE(strictParse(bad, point).has_value()) << bad;
    EXPECT_FALSE(strictParse("2.2", comma).has_value());
}

TEST(NumberTexts, SpacedAndPlain) {
    const NumberLocale point{'.'}, comma{','};
    EXPECT_EQ(spacedNumberText(824), " 824");
    EXPECT_EQ(spacedNumberText(0), " 0");
    // The leading blank stands where a minus would go; negative zero takes the blank too.
    EXPECT_EQ(spacedNumberText(-0.0), " 0");
    EXPECT_EQ(spacedNumberText(-25), "-25");
    EXPECT_EQ(spacedNumberText(0.824 * 1000), " 824");
    EXPECT_EQ(spacedNumberText(2500), " 2500");
    // Fifteen significant digits are kept, which also turns 0.1 + 0.2, stored as
    // 0.30000000000000004, into 0.3 below.
    EXPECT_EQ(spacedNumberText(1.0 / 3.0), " 0.333333333333333");
    EXPECT_EQ(spacedNumberText(1e-5), " 0.00001");
    EXPECT_EQ(spacedNumberText(1.5e17), " 150000000000000000");
    EXPECT_EQ(spacedNumberText(13.65), " 13.65");
    EXPECT_EQ(plainNumberText(1.50, point), "1.5");
    EXPECT_EQ(plainNumberText(2.2, comma), "2,2");
    EXPECT_EQ(plainNumberText(-0.5, comma), "-0,5");
    EXPECT_EQ(plainNumberText(850, point), "850");
    EXPECT_EQ(plainNumberText(0.1 + 0.2, point), "0.3");
}

TEST(RoundTripText, ShortestFormReadsBackExactly) {
    const double values[] = {0.0, -0.0, 1.0, 0.1, 1.0 / 3.0, -2.0 / 3.0, 1e-5, 123456789012345678.0,
                             0.824 * (3.14159265358979 * 2), std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                             std::nextafter(1.0, 2.0)};
    for (double v : values) {
        const std::string text = roundTripText(v);
        // from_chars leaves its target alone on failure, so an unreadable text would show up as 0.
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, v) << text;
        // The == above treats 0.0 and -0.0 as equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
        // The program's own file reader gets the same number back.
        EXPECT_EQ(lenientParse(text), v) << text;
        EXPECT_EQ(text.find(','), std::string::npos) << text;
    }
    EXPECT_EQ(roundTripText(0.1), "0.1");
    EXPECT_EQ(roundTripText(1e-5), "1e-05");
    EXPECT_EQ(roundTripText(2000.0), "2000");
}

}  // namespace
}  // namespace ostrelic
