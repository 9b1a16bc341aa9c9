// A result applied through the window's own handlers, and undone: the slots, kinds and entries
// are exactly as the ladder says (the values applied, scroll bars and the matched trace following), each
// with one refresh; undo restores the controls exactly, once per result, and a value not in the
// list changes nothing.
#include <gtest/gtest.h>

#include "form/actions.h"
#include "work/results.h"
#include "work/work.h"
#include "support/fakes.h"
#include "support/loaded.h"
#include "support/snapshot.h"

namespace ostrelic {
namespace {

using testing::FormFixture;
using testing::FormSnapshot;

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

// The snapshot without the refresh count, which every handler raises.
FormSnapshot controls(const Form1& form) {
    FormSnapshot s = testing::snapshot(form);
    s.refreshCount = 0;
    return s;
}

class Choice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::startWithFewValues(form));
        ASSERT_TRUE(form.openDataFile(kExample));
        switchSlot(form, 0, true);
        pickKind(form, 0, PartKind::SeriesC);
        pickEntry(form, 0, 1);
    }
    Ladder parsed(const char* text) {
        const LadderResult r = parseLadder(text);
        EXPECT_TRUE(r.ok()) << text;
        return r.ladder;
    }
    FormFixture f;
    Form1& form = f.form;
    ResultUndo results;
};

struct ApplyCase {
    const char* ladder;
    std::array<int, 4> entries;  // the Value list positions expected, -1 for a slot off
};
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.ladder; }

class ChoiceApply : public Choice, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ChoiceApply, SetsTheWindowAsTheLadderSays) {
    const ApplyCase& c = GetParam();
    const Ladder ladder = parsed(c.ladder);
    const int refreshes = form.refreshCount;
    ASSERT_EQ(results.apply(form, ladder), std::nullopt);
    EXPECT_EQ(form.refreshCount, refreshes + 1);
    EXPECT_EQ(ladderOn(form), ladder);
    for (std::size_t m = 0; m < 4; ++m) {
        const WorkSlot slot = slotAt(form, m);
        EXPECT_EQ(slot.on, m < ladder.size()) << m;
        if (m >= ladder.size()) continue;
        EXPECT_EQ(slot.kind, ladder[m].kind) << m;
        EXPECT_EQ(slot.entry, c.entries[m]) << m;
        // The slot's scroll bar, which no work holds, follows its list.
        EXPECT_EQ(form.VScroll1[m].Value(), c.entries[m]) << m;
        EXPECT_EQ(slot.value, entryValue(form, ladder[m].kind, c.entries[m])) << m;
    }
    // The chart followed: the window's own matched trace, by the state's name, is that of the ladder.
    const std::vector<LadderPart>& parts = ladder;
    const std::vector<MeasuredPoint> points = workOf(form).loaded().data.points;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Impedance z = evaluateLadder(parts, {points[k].R, points[k].X}, points[k].Omega);
        EXPECT_EQ(form.state.SwrMatched[0][k + 1], vswrOf(z)) << k;
    }
}

// Lists: inductors 1, 2.2, 4.7, 10 nH; capacitors 0.5, 1, 2.2 pF.
INSTANTIATE_TEST_SUITE_P(Ladders, ChoiceApply,
                         ::testing::Values(ApplyCase{"shunt-c=2.2", {2, -1, -1, -1}},
                                           ApplyCase{"series-l=1,shunt-c=0.5", {0, 0, -1, -1}},
                                           ApplyCase{"series-c=1", {1, -1, -1, -1}},  // the entry already chosen
                                           ApplyCase{"shunt-l=10,series-c=0.5,shunt-c=1,series-l=4.7", {3, 0, 1, 2}}));

TEST_F(Choice, UndoRestoresTheControlsExactlyOncePerResult) {
    const FormSnapshot before = controls(form);
    ASSERT_EQ(results.apply(form, parsed("series-l=2.2,shunt-c=1")), std::nullopt);
    const FormSnapshot first = controls(form);
    ASSERT_EQ(results.apply(form, parsed("shunt-l=10,series-c=0.5,shunt-c=1")), std::nullopt);
    const int refreshes = form.refreshCount;
    ASSERT_TRUE(results.undo(form));
    EXPECT_EQ(form.refreshCount, refreshes + 1);
    EXPECT_EQ(controls(form), first);
    ASSERT_TRUE(results.undo(form));
    EXPECT_EQ(form.refreshCount, refreshes + 2);
    EXPECT_EQ(controls(form), before);
    EXPECT_FALSE(results.undo(form));
    EXPECT_EQ(form.refreshCount, refreshes + 2);
    EXPECT_EQ(controls(form), before);
}

TEST_F(Choice, AValueNotInTheListIsRefusedAndChangesNothing) {
    const FormSnapshot before = testing::snapshot(form);
    const auto why = results.apply(form, parsed("series-l=1,shunt-c=0.47"));
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("0.47"), std::string::npos);
    EXPECT_NE(why->find("Shunt C"), std::string::npos);
    EXPECT_EQ(testing::snapshot(form), before);
    EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace ostrelic
