// A person's actions on the window: each reaches the window through its control's handler as
// often as the control raises it (a change raises it once, the same value again only where a
// person's click would raise it again), and what it set reads back in the work's words; an
// edge typed into a box of a band that is off is taken without a check, one of a band that is
// on is checked as a person's leaving the box checks it.
#include "form/actions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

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

// A band read back is what its check box and boxes hold, and the window's edges are those the
// texts give: the readout, the work and the window's own bands read it the same way.
TEST_F(Loaded, ABandReadsBackAsItsControlsHoldIt) {
    switchBand(form, 1, true);
    enterBandEdge(form, 1, BandEdge::Low, "1850");
    enterBandEdge(form, 1, BandEdge::High, "1990");
    enterBandEdge(form, 0, BandEdge::Low, "824");
    EXPECT_EQ(bandAt(form, 0), (WorkBand{false, "824", bandEdgeText(form, 0, BandEdge::High)}));
    EXPECT_EQ(bandAt(form, 1), (WorkBand{true, "1850", "1990"}));
    const auto edges = form.bandEdgesOn();
    EXPECT_FALSE(edges[0]);
    ASSERT_TRUE(edges[1]);
    EXPECT_EQ(edges[1]->low, 1.85);
    EXPECT_EQ(edges[1]->high, 1.99);
}

struct EdgesCase {
    const char* name;
    std::array<WorkBand, 2> bands;
    char decimalSeparator;
    // Each band's edges in GHz, none for a band that is off; NaN for an edge that is no number.
    std::array<std::optional<std::pair<double, double>>, 2> expected;
};
void PrintTo(const EdgesCase& c, std::ostream* os) { *os << c.name; }

class EdgesOfBandsOn : public ::testing::TestWithParam<EdgesCase> {};

TEST_P(EdgesOfBandsOn, AreTheTextsOfTheBandsThatAreOnInGHz) {
    const EdgesCase& c = GetParam();
    const auto edges = edgesOfBandsOn(c.bands, NumberLocale{c.decimalSeparator});
    for (std::size_t b = 0; b < 2; ++b) {
        ASSERT_EQ(edges[b].has_value(), c.expected[b].has_value()) << b;
        if (!edges[b]) continue;
        const auto same = [](double a, double e) { return std::isnan(e) ? std::isnan(a) : a == e; };
        EXPECT_TRUE(same(edges[b]->low, c.expected[b]->first)) << b << ": " << edges[b]->low;
        EXPECT_TRUE(same(edges[b]->high, c.expected[b]->second)) << b << ": " << edges[b]->high;
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Texts, EdgesOfBandsOn,
    ::testing::Values(
        EdgesCase{"BothOn", {{{true, "824", "894"}, {true, "1850", "1990"}}}, '.',
                  {{std::pair{0.824, 0.894}, std::pair{1.85, 1.99}}}},
        EdgesCase{"OffBandsHaveNoneWhateverTheirTexts", {{{false, "824", "894"}, {true, "900.5", "960"}}}, '.',
                  {{std::nullopt, std::pair{0.9005, 0.96}}}},
        EdgesCase{"ReadInTheLocale", {{{true, "824,5", "894"}, {false, "", ""}}}, ',',
                  {{std::pair{0.8245, 0.894}, std::nullopt}}},
        EdgesCase{"APointInACommaLocaleIsNoNumber", {{{true, "824.5", "894"}, {false, "", ""}}}, ',',
                  {{std::pair{kNaN, 0.894}, std::nullopt}}},
        EdgesCase{"ReversedEdgesStayAsTyped", {{{true, "894", "824"}, {false, "", ""}}}, '.',
                  {{std::pair{0.894, 0.824}, std::nullopt}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrelic
