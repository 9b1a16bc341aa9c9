// The matching slots: switching them on in order, their kind, their value and its scroll bar,
// with the event cascades between them and the refreshes those cascades run.
#include <gtest/gtest.h>

#include "support/fakes.h"
#include "support/loaded.h"
#include "support/snapshot.h"

namespace ostrelic {
namespace {

using testing::FormFixture;

Entry txt(const char* t) { return Entry::of(std::string(t)); }

// How many slots from slot 0 are on: the ladder a refresh applies.
int runOfCheckedSlots(const Form1& form) {
    int n = 0;
    while (n < 4 && form.Match[static_cast<std::size_t>(n)].Value() == 1) ++n;
    return n;
}

// Start-up with inductors 1, 2.2, 4.7, 10 nH and capacitors 0.5, 1, 2.2 pF, then data at
// 1, 1.5 and 2 GHz. Every refresh records the ladder it ran with.
class Topology : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::startWithFewValues(form));
        form.addRefreshListener([this] {
            laddersRefreshed.push_back(runOfCheckedSlots(form));
            valuesRefreshed.push_back(form.state.CompValue);
        });
    }
    void load() { testing::loadSyntheticData(form, {1.0, 1.5, 2.0}); }

    // Checks the first n boxes, one user click each.
    void switchOn(int n) {
        for (int m = 0; m < n; ++m) form.Match[static_cast<std::size_t>(m)].userClick();
        ASSERT_EQ(runOfCheckedSlots(form), n);
    }
    void forgetRefreshes() {
        laddersRefreshed.clear();
        valuesRefreshed.clear();
    }

    // After every handler, each slot's scroll bar stands at its chosen entry.
    void expectInStep() const {
        for (std::size_t m = 0; m < 4; ++m) {
            if (form.Value[m].ListCount() == 0) continue;
            EXPECT_EQ(form.VScroll1[m].Value(), form.Value[m].ListIndex()) << "slot " << m;
            EXPECT_EQ(form.VScroll1[m].Max(), form.Value[m].ListCount() - 1) << "slot " << m;
        }
    }

    FormFixture f;
    Form1& form = f.form;
    std::vector<int> laddersRefreshed;
    std::vector<std::array<Entry, 4>> valuesRefreshed;
};

struct MatchCase {
    const char* name;
    int onBefore;  // slots 0..onBefore-1 checked first
    int clicked;
    int onAfter;
    std::vector<int> laddersRefreshed;  // the run of checked slots at each refresh
};

class MatchClick : public Topology, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchClick, KeepsAnUnbrokenRunFromSlotZero) {
    const MatchCase& c = GetParam();
    load();
    switchOn(c.onBefore);
    forgetRefreshes();
    form.Match[static_cast<std::size_t>(c.clicked)].userClick();
    EXPECT_EQ(laddersRefreshed, c.laddersRefreshed);
    for (int m = 0; m < 4; ++m) {
        const auto k = static_cast<std::size_t>(m);
        const bool on = m < c.onAfter;
        EXPECT_EQ(form.Match[k].Value(), on ? 1 : 0) << "slot " << m;
        EXPECT_EQ(form.Component[k].Enabled(), on) << "slot " << m;
        EXPECT_EQ(form.Value[k].Enabled(), on) << "slot " << m;
        EXPECT_EQ(form.VScroll1[k].Enabled(), on) << "slot " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchClick,
    ::testing::Values(MatchCase{"CheckFirst", 0, 0, 1, {1}},
                      MatchCase{"CheckNext", 1, 1, 2, {2}},
                      MatchCase{"CheckTwoWhileOneIsOff", 1, 2, 1, {1, 1}},
                      MatchCase{"CheckLastWhileNoneIsOn", 0, 3, 0, {0, 0}},
                      MatchCase{"UncheckLastOfFour", 4, 3, 3, {3}},
                      MatchCase{"UncheckOneWithAllOn", 4, 1, 1, {1, 1, 1}},
                      MatchCase{"UncheckZeroWithAllOn", 4, 0, 0, {0, 0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Topology, BeforeTheFirstLoadOnlyTheOuterMatchBoxesReact) {
    const testing::FormSnapshot before = testing::snapshot(form);
    // Inside the disabled Frame3 or disabled themselves: no effect.
    form.Match[0].userClick();
    form.Component[0].userPick(2);
    form.Value[0].userPick(1);
    form.VScroll1[0].userStep(1);
    form.Check1[0].userClick();
    form.Option1Group.userPick(1);
    EXPECT_EQ(testing::snapshot(form), before);
    // Raised from code, the Component and Value handlers return at once.
    for (int m = 0; m < 4; ++m) {
        form.Component_Click(m);
        form.Value_Click(m);
    }
    EXPECT_EQ(testing::snapshot(form), before);
    EXPECT_EQ(form.state.CompValue[0], Entry::of(1.0)) << "the start-up value, not a list text";

    // Slot 1's box lies outside Frame3: checking it is undone at once, and the empty chart
    // is refreshed.
    form.Match[1].userClick();
    EXPECT_EQ(form.Match[1].Value(), 0);
    EXPECT_EQ(laddersRefreshed, (std::vector<int>{0, 0}));
    testing::FormSnapshot after = testing::snapshot(form);
    after.refreshCount = before.refreshCount;
    EXPECT_EQ(after, before);
}

TEST_F(Topology, FirstSlotRightAfterLoadIsTheStartUpInductor) {
    load();
    form.Match[0].userClick();
    ASSERT_EQ(valuesRefreshed.size(), 1u);
    EXPECT_EQ(valuesRefreshed[0][0], Entry::of(1.0));
    EXPECT_EQ(form.Component[0].ListIndex(), 0);
}

struct KindCase {
    int kind;
    std::vector<std::string> values;
    int startIndex;
    const char* startValue;
};

class KindChoice : public Topology, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindChoice, RefillsTheListAndStartsAtTheKindsStartingEntry) {
    const KindCase& c = GetParam();
    load();
    switchOn(1);
    form.Value[0].userPick(2);  // somewhere in the middle first: the new kind does not keep it
    forgetRefreshes();
    form.Component[0].userPick(c.kind);
    EXPECT_EQ(form.Value[0].items(), c.values);
    EXPECT_EQ(form.Value[0].ListIndex(), c.startIndex);
    EXPECT_EQ(form.VScroll1[0].Value(), c.startIndex);
    EXPECT_EQ(form.VScroll1[0].Max(), static_cast<int>(c.values.size()) - 1);
    EXPECT_EQ(form.state.CompValue[0], txt(c.startValue));
    ASSERT_FALSE(valuesRefreshed.empty());
    EXPECT_EQ(valuesRefreshed.back()[0], txt(c.startValue)) << "the last refresh uses the new value";
    expectInStep();
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindChoice,
                         ::testing::Values(KindCase{0, {"1", "2.2", "4.7", "10"}, 0, "1"},
                                           KindCase{1, {"1", "2.2", "4.7", "10"}, 3, "10"},
                                           KindCase{2, {"0.5", "1", "2.2"}, 2, "2.2"},
                                           KindCase{3, {"0.5", "1", "2.2"}, 0, "0.5"}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

TEST_F(Topology, PickingAValueBringsTheScrollBarAlong) {
    load();
    switchOn(1);
    forgetRefreshes();
    form.Value[0].userPick(2);
    EXPECT_EQ(form.state.CompValue[0], txt("4.7"));
    EXPECT_EQ(form.VScroll1[0].Value(), 2);
    EXPECT_EQ(laddersRefreshed.size(), 1u) << "the list does not click again for an unchanged index";
    expectInStep();
}

struct StepCase {
    const char* name;
    int from;
    int delta;  // +1 the lower arrow, -1 the upper arrow
    int to;
    std::size_t refreshes;
};

class ScrollStep : public Topology, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ScrollStep, SelectsTheNeighbourAndStopsAtTheEnds) {
    const StepCase& c = GetParam();
    load();
    switchOn(1);
    form.Value[0].userPick(c.from);
    forgetRefreshes();
    form.VScroll1[0].userStep(c.delta);
    EXPECT_EQ(form.Value[0].ListIndex(), c.to);
    EXPECT_EQ(form.state.CompValue[0], txt(form.Value[0].items()[static_cast<std::size_t>(c.to)].c_str()));
    EXPECT_EQ(laddersRefreshed.size(), c.refreshes);
    expectInStep();
}

INSTANTIATE_TEST_SUITE_P(Arrows, ScrollStep,
                         ::testing::Values(StepCase{"LowerArrowAtFirst", 0, +1, 1, 1},
                                           StepCase{"UpperArrowInMiddle", 2, -1, 1, 1},
                                           StepCase{"UpperArrowAtFirst", 0, -1, 0, 0},
                                           StepCase{"LowerArrowAtLast", 3, +1, 3, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Topology, SwitchingASlotOffAndOnKeepsItsKindAndValue) {
    load();
    switchOn(2);
    form.Component[1].userPick(2);    // series C, starts at 2.2 pF
    form.VScroll1[1].userStep(-1);    // 1 pF
    const testing::SlotSnapshot kept = testing::snapshot(form).slots[1];
    form.Match[1].userClick();
    EXPECT_FALSE(form.Value[1].Enabled());
    form.Match[1].userClick();
    EXPECT_EQ(testing::snapshot(form).slots[1], kept);
    EXPECT_EQ(form.state.CompValue[1], txt("1"));
}

TEST_F(Topology, ControlsOfASlotThatIsOffTakeNoInput) {
    load();
    switchOn(1);
    const testing::FormSnapshot before = testing::snapshot(form);
    form.Component[1].userPick(3);
    form.Value[1].userPick(1);
    form.VScroll1[1].userStep(1);
    EXPECT_EQ(testing::snapshot(form), before);
}

// C_value.txt without entries: a capacitor kind leaves the slot without a value, and the
// slot passes the impedance through.
class NoCapacitors : public Topology {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::startWithLists(form, testing::kFewInductors, ""));
        testing::loadSyntheticData(form, {1.0, 1.5}, 2, 0.5);
        switchOn(1);
        form.Value[0].userPick(3);  // scroll bar at 3 before the list empties
    }
};

TEST_F(NoCapacitors, CapacitorKindLeavesTheSlotEmptyAndPassesThrough) {
    for (int kind : {2, 3}) {
        form.Component[0].userPick(kind);
        EXPECT_EQ(form.Value[0].ListCount(), 0) << kind;
        EXPECT_EQ(form.Value[0].ListIndex(), -1) << kind;
        EXPECT_EQ(form.Value[0].Text(), "") << kind;
        EXPECT_EQ(form.VScroll1[0].Value(), 0) << kind;
        EXPECT_EQ(form.VScroll1[0].Max(), 0) << kind;
        EXPECT_TRUE(form.state.CompValue[0].isEmpty()) << kind;
        for (std::size_t k = 1; k <= 2; ++k) {
            EXPECT_DOUBLE_EQ(form.state.GamReMatched[0][k], form.state.GamReMeas[0][k]) << kind;
            EXPECT_DOUBLE_EQ(form.state.GamImMatched[0][k], form.state.GamImMeas[0][k]) << kind;
        }
        const int refreshes = form.refreshCount;
        form.VScroll1[0].userStep(1);
        form.VScroll1[0].userStep(-1);
        EXPECT_EQ(form.refreshCount, refreshes) << "an empty list has nothing to step to";
    }
    form.Component[0].userPick(1);  // back to an inductor kind: its list and its last entry
    EXPECT_EQ(form.Value[0].ListCount(), 4);
    EXPECT_EQ(form.state.CompValue[0], txt("10"));
    expectInStep();
}

}  // namespace
}  // namespace ostrelic
