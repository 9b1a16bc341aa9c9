/*
 * Checks how the slots of the form become a ladder and which values a slot can apply. The first
 * group hands plain slot records and a decimal separator to ladderOfSlots and compares the kinds
 * and values it returns. The later tests go through a form's controls instead: they choose a kind
 * in slot 0, then compare kindValuesOf and kindCaption with what the slot's own lists yield. The
 * kind has to be chosen before the value list is walked.
 */
#include "form/ladder_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matching/search.h"
#include "support/fakes.h"
#include "support/loaded.h"

namespace ostrelic {
namespace {

const Entry kText = Entry::of(std::string("abc"));
const Entry kComma = Entry::of(std::string("2,2"));

struct SlotsCase {
    const char* name;
    Slots slots;
    char separator;
    Ladder ladder;
};

void PrintTo(const SlotsCase& c, std::ostream* os) { *os << c.name; }

class LadderOfSlots : public ::testing::TestWithParam<SlotsCase> {};

TEST_P(LadderOfSlots, IsTheRunOfSlotsThatAreOnEachWithTheNumberItApplies) {
    const SlotsCase& c = GetParam();
    EXPECT_EQ(ladderOfSlots(c.slots, NumberLocale{c.separator}), c.ladder);
}

constexpr auto kSeriesL = PartKind::SeriesL, kShuntC = PartKind::ShuntC, kSeriesC = PartKind::SeriesC;

// Being off ends the run, while a missing value does not. In the second case slot 3, counting from
// 0, is on with 2.0, but slot 2 is off, so the ladder stops after 1.5 and 10. In the fourth both
// slots stay in the ladder, each with nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cases, LadderOfSlots,
    ::testing::Values(
        SlotsCase{"none on", {}, '.', {}},
        SlotsCase{"ends at the first slot off",
                  {{{true, kShuntC, 0, Entry::of(1.5)}, {true, kSeriesL, 2, Entry::of(10.0)},
                    {false, kSeriesL, 0, Entry::of(1.0)}, {true, kSeriesC, 0, Entry::of(2.0)}}},
                  '.',
                  {{kShuntC, 1.5}, {kSeriesL, 10.0}}},
        SlotsCase{"a slot without a kind applies nothing, whatever its value",
                  {{{true, std::nullopt, -1, Entry::of(3.3)}}}, '.', {{kSeriesL, std::nullopt}}},
        SlotsCase{"a text that is no number applies nothing",
                  {{{true, kSeriesC, 1, kText}, {true, kSeriesL, 0, Entry::empty()}}},
                  '.',
                  {{kSeriesC, std::nullopt}, {kSeriesL, std::nullopt}}},
        SlotsCase{"a text is read in the locale", {{{true, kShuntC, 1, kComma}}}, ',', {{kShuntC, 2.2}}},
        SlotsCase{"a text of another locale is no number", {{{true, kShuntC, 1, kComma}}}, '.', {{kShuntC, std::nullopt}}}));

// What choosing each entry of the slot's list makes the slot apply, through its controls.
std::vector<Candidate> chosenValues(Form1& form, PartKind kind) {
    form.Component[0].setListIndex(listIndexOf(kind));
    std::vector<Candidate> chosen;
    for (int i = 0; i < form.Value[0].ListCount(); ++i) {
        form.Value[0].setListIndex(i);
        // An entry that applies nothing is skipped, yet i still counts it, so each candidate
        // carries its position in the list and not its rank among the usable entries.
        if (const auto value = appliedValue(slotAt(form, 0), form.locale)) chosen.push_back({i, *value});
    }
    return chosen;
}

TEST(KindValues, AreWhatChoosingEachEntryOfTheSlotsListApplies) {
    for (const char separator : {'.', ','}) {
        testing::FormFixture f(NumberLocale{separator});
        ASSERT_TRUE(testing::startWithLists(f.form, "1\n2,2\nabc\n4.7\n10\n", "0.5\n\n1,5\n2.2\n"));
        testing::loadSyntheticData(f.form, {0.8, 0.9, 1.0});
        f.form.Match[0].setValue(1);
        for (const PartKind kind : kPartKinds) {
            const KindValues values = kindValuesOf(f.form, kind);
            EXPECT_EQ(values.kind, kind);
            EXPECT_EQ(values.candidates, chosenValues(f.form, kind)) << separator << " kind " << listIndexOf(kind);
            // Two empty lists would compare equal above, so this rules out a pass in which neither
            // side found a value.
            EXPECT_FALSE(values.candidates.empty());
        }
    }
}

TEST(KindCaption, IsWhatTheKindListShows) {
    testing::FormFixture f;
    ASSERT_TRUE(testing::startWithFewValues(f.form));
    for (const PartKind kind : kPartKinds) {
        f.form.Component[0].setListIndex(listIndexOf(kind));
        EXPECT_EQ(kindCaption(f.form, kind), f.form.Component[0].Text()) << listIndexOf(kind);
    }
}

}  // namespace
}  // namespace ostrelic
