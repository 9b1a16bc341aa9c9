// A person's actions on the window: each reaches the window through its control's handler as
// often as the control raises it (a change raises it once, the same value again only where a
// person's click would raise it again), and what it set reads back in the work's words; an
// edge typed into a box of a band that is off is taken without a check, one of a band that is
// on is checked as a person's leaving the box checks it.
#include "form/actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "form/form.h"
#include "form/ladder_slots.h"
#include "support/fakes.h"
#include "support/loaded.h"

namespace ostrelic {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

// A started window with the example loaded.
class Loaded : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::startWithFewValues(form));
        ASSERT_TRUE(form.openDataFile(kExample));
        f.services.messages.clear();
    }
    testing::FormFixture f;
    Form1& form = f.form;
};

struct ActionCase {
    const char* name;
    std::function<void(Form1&)> act;
    // The refreshes by the action on the window as loaded, those of the handlers it sets off
    // included (a new kind picks its list's first entry, a slot switched on beyond the run
    // of slots that are on is switched off again).
    int refreshes;
    int refreshesAgain;  // by the same action once more
    std::function<bool(const Form1&)> holds;  // what the action set, read back
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class Action : public ::testing::WithParamInterface<ActionCase>, public Loaded {};

TEST_P(Action, RunsItsHandlerAsOftenAsTheControlRaisesItAndReadsBack) {
    const ActionCase& c = GetParam();
    int before = form.refreshCount;
    c.act(form);
    EXPECT_EQ(form.refreshCount - before, c.refreshes);
    EXPECT_TRUE(c.holds(form));
    before = form.refreshCount;
    c.act(form);
    EXPECT_EQ(form.refreshCount - before, c.refreshesAgain);
    EXPECT_TRUE(c.holds(form));
    EXPECT_TRUE(f.services.messages.empty());
}

const Entry kTyped = Entry::of(std::string("3.3"));

INSTANTIATE_TEST_SUITE_P(
    Window, Action,
    ::testing::Values(
        ActionCase{"SwitchASlotOn", [](Form1& w) { switchSlot(w, 0, true); }, 1, 0,
                   [](const Form1& w) { return slotAt(w, 0).on; }},
        ActionCase{"SwitchingASlotOnBeyondTheRunIsUndone", [](Form1& w) { switchSlot(w, 2, true); }, 2, 2,
                   [](const Form1& w) { return !slotAt(w, 2).on; }},
        ActionCase{"PickAKind", [](Form1& w) { pickKind(w, 0, PartKind::ShuntC); }, 2, 2,
                   [](const Form1& w) { return slotAt(w, 0).kind == PartKind::ShuntC && slotAt(w, 0).entry == 0; }},
        ActionCase{"ClearTheKind", [](Form1& w) { pickKind(w, 0, std::nullopt); }, 2, 0,
                   [](const Form1& w) { return !slotAt(w, 0).kind; }},
        ActionCase{"PickAnEntry", [](Form1& w) { pickEntry(w, 0, 2); }, 1, 1,
                   [](const Form1& w) { return slotAt(w, 0).entry == 2 && slotAt(w, 0).value == Entry::of(std::string("4.7")); }},
        ActionCase{"ApplyValuesNoEntryHolds",
                   [](Form1& w) { applySlotValues(w, {kTyped, kTyped, kTyped, kTyped}); }, 1, 0,
                   [](const Form1& w) { return slotAt(w, 3).value == kTyped; }},
        ActionCase{"SwitchABandOn", [](Form1& w) { switchBand(w, 1, true); }, 1, 0,
                   [](const Form1& w) { return w.bandOn(1); }},
        ActionCase{"PickADisplay", [](Form1& w) { pickDisplay(w, Display::ReturnLoss); }, 1, 1,
                   [](const Form1& w) { return shownDisplay(w) == Display::ReturnLoss; }},
        ActionCase{"ShowAChange", [](Form1& w) { showChange(w); }, 1, 1,
                   [](const Form1& w) { return !shownMeasurementPoints(w).empty(); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
    const char* name;
    bool bandOn;
    std::string mhz;
    int refreshes;
    bool refused;            // the window's message shown
    bool indexed;  // the low edge holds a point of the data afterwards (BandIdx 0 is none)
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class Edge : public ::testing::WithParamInterface<EdgeCase>, public Loaded {};

TEST_P(Edge, IsCheckedOnlyInABandThatIsOn) {
    const EdgeCase& c = GetParam();
    switchBand(form, 0, c.bandOn);
    const int before = form.refreshCount;
    enterBandEdge(form, 0, BandEdge::Low, c.mhz);
    EXPECT_EQ(bandEdgeText(form, 0, BandEdge::Low), c.mhz);
    EXPECT_EQ(form.refreshCount - before, c.refreshes);
    EXPECT_EQ(!f.services.messages.empty(), c.refused);
    EXPECT_EQ(form.state.BandIdx[0] != 0, c.indexed);
}

INSTANTIATE_TEST_SUITE_P(
    Window, Edge,
    ::testing::Values(EdgeCase{"OnWithinTheData", true, "824", 1, false, true},
                      EdgeCase{"OnOutsideTheData", true, "5", 0, true, true},
                      EdgeCase{"OnNoNumber", true, "abc", 0, true, true},
                      EdgeCase{"OffWithinTheData", false, "824", 0, false, true},
                      EdgeCase{"OffOutsideTheData", false, "5", 0, false, false},
                      EdgeCase{"OffNoNumber", false, "abc", 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrelic
