// The ladder text of the command line: reading it, its errors and its canonical form.
#include "matching/ladder_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace ostrelic {
namespace {

using enum PartKind;

// `expected` is compared as a whole ladder, so the kinds, their order and the exact double of each
// value all have to agree.
struct GoodLadder {
    const char* text;
    Ladder expected;
};

TEST(LadderSyntax, ReadsSlotsInOrderFromTheAntenna) {
    // Spaces around a slot, a kind or a value are dropped, and a value may have a plus sign, an
    // exponent or no digit before the point: 1e1 reads as 10, +.25 as 0.25.
    const GoodLadder cases[] = {
        {"series-l=10", {{SeriesL, 10.0}}},
        {"series-l=10,shunt-c=1.5", {{SeriesL, 10.0}, {ShuntC, 1.5}}},
        {"shunt-l=2.7,series-c=0.5,shunt-c=1e1,series-l=3", {{ShuntL, 2.7}, {SeriesC, 0.5}, {ShuntC, 10.0}, {SeriesL, 3.0}}},
        {" series-l = 10 , shunt-c=1.5 ", {{SeriesL, 10.0}, {ShuntC, 1.5}}},
        {"series-c=+.25", {{SeriesC, 0.25}}},
        {"shunt-l=5e-324", {{ShuntL, 5e-324}}},  // the least value above 0
    };
    for (const auto& c : cases) {
        const LadderResult r = parseLadder(c.text);
        ASSERT_TRUE(r.ok()) << c.text << ": " << r.error->reason;
        EXPECT_EQ(r.ladder, c.expected) << c.text;
    }
}

struct BadLadder {
    const char* text;
    const char* reason;
    // The piece of input the error points at: the kind, the value or the slot as typed, or the
    // whole text where a slot is empty and has nothing of its own to show.
    const char* word;
};

TEST(LadderSyntax, ErrorsNameTheBadWord) {
    // Range is judged before sign: -1e309 overflows and is out of range, while -3 is merely not
    // above 0. 1e-400 is well formed but too small for a double, so it is refused the way 0 is.
    const BadLadder cases[] = {
        {"", "empty ladder", ""},
        {"series-x=10", "unknown component kind", "series-x"},
        {"Series-L=10", "unknown component kind", "Series-L"},
        {"shunt-c=1.5,parallel-c=3", "unknown component kind", "parallel-c"},
        {"series-l=abc", "value is not a number", "abc"},
        {"series-l=10nH", "value is not a number", "10nH"},
        {"series-l=nan", "value is not a number", "nan"},
        {"series-l=inf", "value is not a number", "inf"},
        {"series-l=1e999", "value is out of range", "1e999"},
        {"series-l=-1e309", "value is out of range", "-1e309"},
        {"series-l=0x10", "value is not a number", "0x10"},
        {"shunt-c=1,series-l=-3", "a part's value must be above 0", "-3"},
        {"shunt-l=0", "a part's value must be above 0", "0"},
        {"series-c=-0", "a part's value must be above 0", "-0"},
        {"shunt-c=0e5", "a part's value must be above 0", "0e5"},
        {"series-l=1e-400", "a part's value must be above 0", "1e-400"},
        {"series-l", "expected KIND=VALUE", "series-l"},
        {"series-l=", "missing value", "series-l="},
        {"=5", "missing component kind", "=5"},
        {"series-l=1,5", "expected KIND=VALUE", "5"},  // a decimal comma splits the slot
        {"series-l=10,,shunt-c=1", "empty slot", "series-l=10,,shunt-c=1"},
        {"series-l=10,", "empty slot", "series-l=10,"},
        {"series-l=1,shunt-l=2,series-c=3,shunt-c=4,series-l=5", "more than four slots", "series-l=5"},
    };
    for (const auto& c : cases) {
        const LadderResult r = parseLadder(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error->reason, c.reason) << c.text;
        EXPECT_EQ(r.error->word, c.word) << c.text;
        // A refused text yields no partial ladder: in shunt-c=1,series-l=-3 the first slot is good
        // and is still not handed back.
        EXPECT_TRUE(r.ladder.empty()) << c.text;
    }
}

TEST(LadderSyntax, CanonicalTextReadsBackToTheSameLadder) {
    // 1/3 has no finite decimal form, so it reads back equal only if enough digits are written.
    const Ladder ladders[] = {
        {{SeriesL, 10.0}},
        {{ShuntL, 0.1}, {SeriesC, 1.0 / 3.0}, {ShuntC, 123456.789}, {SeriesL, 5e-300}},
        {{ShuntC, std::numeric_limits<double>::max()}},
    };
    for (const auto& ladder : ladders) {
        const LadderResult r = parseLadder(ladderText(ladder));
        ASSERT_TRUE(r.ok()) << ladderText(ladder);
        EXPECT_EQ(r.ladder, ladder) << ladderText(ladder);
    }
    EXPECT_EQ(ladderText({{SeriesL, 10.0}, {ShuntC, 1.5}}), "series-l=10,shunt-c=1.5");
}

// A slot of the window whose value is no number passes the impedance through: the text leaves
// it out and gives the same matched reflection.
TEST(LadderSyntax, TextLeavesOutPartsWithoutAValue) {
    // The slot without a value must take its comma with it, since parseLadder refuses two commas
    // in a row as an empty slot.
    EXPECT_EQ(ladderText({{ShuntC, 1.5}, {SeriesL, std::nullopt}, {SeriesL, 10.0}}), "shunt-c=1.5,series-l=10");
    // This text does not read back: parseLadder refuses it as an empty ladder.
    EXPECT_EQ(ladderText({{ShuntL, std::nullopt}}), "");
    EXPECT_EQ(ladderText({}), "");
}

}  // namespace
}  // namespace ostrelic
