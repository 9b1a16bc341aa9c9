// The two frequency bands: switching them, pulling their edges into the data, and checking a
// typed edge when the user leaves its box.
#include <gtest/gtest.h>

#include "form/captions.h"
#include "support/fakes.h"
#include "support/loaded.h"
#include "support/snapshot.h"

namespace ostrelic {
namespace {

using testing::FormFixture;

// The refusal of an edge typed outside the data 1.0 to 2.0 GHz: the window's text, then the
// edge and the range.
std::string outOfRange(const char* edge, const char* typed) {
    // The typed text goes into the message as it stands in the box, while the range is fixed, so
    // this answer fits only tests whose data run from 1.0 to 2.0 GHz.
    return "Out of frequency range!\nThe " + std::string(edge) + ", " + typed + " MHz, lies outside the measurement (" +
           frequencyRangeCaption(1.0, 2.0) + ").";
}
constexpr const char* kNotANumber = "The band edge must be a number in MHz!";

class Bands : public ::testing::Test {
protected:
    // The locale has to be known when the form is built, so a derived fixture hands it in here;
    // the default reads a decimal point.
    explicit Bands(NumberLocale locale = {}) : f(locale) {}
    void SetUp() override { ASSERT_TRUE(testing::startWithFewValues(form)); }
    void load(const std::vector<double>& freqs) { testing::loadSyntheticData(form, freqs); }

    // Types text into edge box i, the band's box checked, then presses Enter or leaves it.
    void typeEdge(int i, const std::string& text) {
        // Boxes 0 and 1 give band 0, boxes 2 and 3 give band 1.
        const auto b = static_cast<std::size_t>(i / 2);
        // The band is switched on before the text is set, because switching pulls edges into the
        // data: "2500" typed first would become "2000" on data ending at 2 GHz. A band already on
        // is not clicked, since that would clear it.
        if (form.Check1[b].Value() == 0) form.Check1[b].userClick();
        form.Text1[static_cast<std::size_t>(i)].setText(text);
    }
    void pressEnter(int i) {
        // KeyPress takes the key by reference and could change it, hence the variable and the
        // check after the call.
        int key = 13;
        form.Text1[static_cast<std::size_t>(i)].KeyPress(key);
        EXPECT_EQ(key, 13) << "the key goes on unchanged";
    }
    void leave(int i) { form.Text1[static_cast<std::size_t>(i)].LostFocus(); }

    FormFixture f;
    Form1& form = f.form;
};

// bandIdx holds point numbers counted from 1: the last point not above the edge, or 0 when the
// edge lies outside the data. It covers both bands, because switching one recomputes the indices
// of the other too.
struct SwitchCase {
    const char* name;
    std::vector<double> freqs;  // GHz
    int band;
    std::array<const char*, 2> edgesAfter;
    std::array<std::int16_t, 4> bandIdx;
};

class SwitchBand : public Bands, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchBand, PullsTheStartEdgesIntoTheData) {
    const SwitchCase& c = GetParam();
    load(c.freqs);
    const int refreshes = form.refreshCount;
    form.Check1[static_cast<std::size_t>(c.band)].userClick();
    const auto lo = static_cast<std::size_t>(2 * c.band);
    EXPECT_EQ(form.Text1[lo].Text(), c.edgesAfter[0]);
    EXPECT_EQ(form.Text1[lo + 1].Text(), c.edgesAfter[1]);
    EXPECT_TRUE(form.Text1[lo].Enabled());
    EXPECT_TRUE(form.Text1[lo + 1].Enabled());
    EXPECT_EQ(form.state.BandIdx, c.bandIdx);
    // One click gives one refresh, even when both edges are rewritten.
    EXPECT_EQ(form.refreshCount, refreshes + 1);
    EXPECT_TRUE(f.services.messages.empty());
}

// In InsideLeftAlone, 824 lies between 800 and 850 and gives point 1, and 894 lies between 850 and
// 900 and gives point 2. In BothRaisedToFMin the second band is off, yet its edges still get point
// 2, the one at 1500 MHz.
INSTANTIATE_TEST_SUITE_P(
    Examples, SwitchBand,
    ::testing::Values(
        SwitchCase{"LowerEdgeRaised", {0.85, 0.9, 0.95}, 0, {"850", "894"}, {1, 1, 0, 0}},
        SwitchCase{"BothRaisedToFMin", {1.0, 1.5, 2.0}, 0, {"1000", "1000"}, {1, 1, 2, 2}},
        SwitchCase{"BothLoweredToFMax", {0.5, 0.65, 0.8}, 0, {"800", "800"}, {3, 3, 0, 0}},
        SwitchCase{"InsideLeftAlone", {0.8, 0.85, 0.9, 2.5}, 0, {"824", "894"}, {1, 2, 3, 3}},
        SwitchCase{"UpperBandRaised", {1.9, 1.95, 2.0}, 1, {"1900", "1990"}, {0, 0, 1, 2}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Bands, ClearingABandDisablesItsBoxesAndStillPullsAndRecomputes) {
    load({1.0, 1.5, 2.0});
    form.Check1[0].userClick();
    form.Text1[0].setText("500");
    form.Text1[1].setText("3000");
    form.Text1[2].setText("1600");  // the other band's edge changes too
    form.Check1[0].userClick();
    EXPECT_FALSE(form.Text1[0].Enabled());
    EXPECT_FALSE(form.Text1[1].Enabled());
    EXPECT_EQ(form.Text1[0].Text(), "1000");
    EXPECT_EQ(form.Text1[1].Text(), "2000");
    // 1000 and 2000 are points 1 and 3; 1600 and the untouched 1990 both fall back to point 2 at
    // 1500 MHz.
    EXPECT_EQ(form.state.BandIdx, (std::array<std::int16_t, 4>{1, 3, 2, 2}));
}

TEST_F(Bands, SwitchingReadsEdgesLenientlyAndGivesAnUnreadableEdgeIndexZero) {
    load({0.85, 0.9, 0.95});
    form.Text1[0].setText("900abc");  // reads as 900 here, so it stays
    form.Text1[1].setText("abc");     // reads as 0, below the data
    form.Text1[2].setText("");        // the other band: not a number
    form.Check1[0].userClick();
    EXPECT_EQ(form.Text1[0].Text(), "900abc");
    EXPECT_EQ(form.Text1[1].Text(), "850");
    // The pull and the index read the same text differently. The pull takes the leading 900 of
    // "900abc" and leaves the box alone, but the index needs the whole text to be a number and
    // becomes 0. "abc" was replaced by "850", which is point 1.
    EXPECT_EQ(form.state.BandIdx, (std::array<std::int16_t, 4>{0, 1, 0, 0}));
    EXPECT_TRUE(f.services.messages.empty());
}

struct EdgeCase {
    const char* name;
    int box;
    std::string text;
    std::string message;  // empty: accepted
    std::int16_t index;   // when accepted
};

// Data 1.0, 1.5, 2.0 GHz; both bands on.
class TypedEdge : public Bands, public ::testing::WithParamInterface<EdgeCase> {
protected:
    // The data must come before the clicks, as the band boxes ignore clicks until something is
    // loaded.
    void SetUp() override {
        Bands::SetUp();
        load({1.0, 1.5, 2.0});
        form.Check1[0].userClick();
        form.Check1[1].userClick();
    }

    // The snapshot is taken after typing, so an unchanged window still shows the refused text for
    // the user to correct.
    void expectAnswer(const EdgeCase& c, const testing::FormSnapshot& before) {
        const auto i = static_cast<std::size_t>(c.box);
        if (!c.message.empty()) {
            EXPECT_EQ(f.services.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(form.focused, &form.Text1[i]) << "the focus goes back into the box";
            EXPECT_EQ(testing::snapshot(form), before) << "index, text and chart unchanged";
        } else {
            EXPECT_TRUE(f.services.messages.empty());
            // Comparing with a copy that differs in one index and one refresh also proves that the
            // other three indices were not recomputed to something else.
            testing::FormSnapshot expected = before;
            expected.bandIdx[i] = c.index;
            ++expected.refreshCount;
            EXPECT_EQ(testing::snapshot(form), expected) << "this edge alone, then a refresh";
        }
    }
};

TEST_P(TypedEdge, EnterChecksTheEdge) {
    const EdgeCase& c = GetParam();
    typeEdge(c.box, c.text);
    const testing::FormSnapshot before = testing::snapshot(form);
    pressEnter(c.box);
    expectAnswer(c, before);
}

TEST_P(TypedEdge, LeavingTheBoxChecksTheEdge) {
    const EdgeCase& c = GetParam();
    typeEdge(c.box, c.text);
    const testing::FormSnapshot before = testing::snapshot(form);
    leave(c.box);
    expectAnswer(c, before);
}

// Both ends of the data are accepted, and blanks around a number are ignored: " 1700 " gives point
// 2 at 1500 MHz. Unlike switching a band, this check refuses "1500abc" instead of reading its
// leading number.
INSTANTIATE_TEST_SUITE_P(
    Edges, TypedEdge,
    ::testing::Values(EdgeCase{"AboveTheData", 3, "2500", outOfRange("upper edge of BAND II", "2500"), 0},
                      EdgeCase{"BelowTheData", 0, "999.9", outOfRange("lower edge of BAND I", "999.9"), 0},
                      EdgeCase{"ExactlyFMax", 3, "2000", "", 3},
                      EdgeCase{"ExactlyFMin", 2, "1000", "", 1},
                      EdgeCase{"BetweenPoints", 1, " 1700 ", "", 2},
                      EdgeCase{"Empty", 1, "", kNotANumber, 0},
                      EdgeCase{"Letters", 2, "abc", kNotANumber, 0},
                      EdgeCase{"NumberThenText", 0, "1500abc", kNotANumber, 0},
                      EdgeCase{"TooLargeForADouble", 3, "1e999", kNotANumber, 0},
                      EdgeCase{"DecimalCommaUnderPointLocale", 0, "1500,5", kNotANumber, 0}),
    [](const auto& info) { return info.param.name; });

// The box holds an edge outside the data, so a check started by any of these keys would show up as
// a message.
TEST_F(Bands, OtherKeysAreLeftToTheBox) {
    load({1.0, 1.5, 2.0});
    typeEdge(3, "2500");
    const int refreshes = form.refreshCount;
    for (int key : {int{'5'}, 8, 27, 10}) {
        int passed = key;
        form.Text1[3].KeyPress(passed);
        EXPECT_EQ(passed, key);
    }
    EXPECT_TRUE(f.services.messages.empty());
    EXPECT_EQ(form.refreshCount, refreshes);
}

// Each edge is checked against the data alone, not against its partner: 1900 gives point 2 and
// 1200 gives point 1, so the lower index may exceed the upper.
TEST_F(Bands, AReversedBandIsAccepted) {
    load({1.0, 1.5, 2.0});
    typeEdge(2, "1900");
    leave(2);
    typeEdge(3, "1200");
    leave(3);
    EXPECT_TRUE(f.services.messages.empty());
    EXPECT_EQ(form.state.BandIdx[2], 2);
    EXPECT_EQ(form.state.BandIdx[3], 1);
}

// Enter and the later leaving are two attempts, so whatever holds back repeats during an open
// message must be over once it closes.
TEST_F(Bands, EachAttemptToLeaveARefusedBoxIsCheckedAgain) {
    load({1.0, 1.5, 2.0});
    typeEdge(3, "2500");
    pressEnter(3);
    leave(3);
    EXPECT_EQ(f.services.messages.size(), 2u);
    form.Text1[3].setText("1500");
    leave(3);
    EXPECT_EQ(f.services.messages.size(), 2u);
    EXPECT_EQ(form.state.BandIdx[3], 2);
}

// The message box takes the focus while it is open, so the window reports the box (or the
// box the user was moving to) as left once more; that is still the same attempt.
struct StolenFocusCase {
    const char* name;
    int refused;
    bool byEnter;
    int alsoLeft;  // the box whose LostFocus arrives while the message is open
};

class StolenFocus : public Bands, public ::testing::WithParamInterface<StolenFocusCase> {};

TEST_P(StolenFocus, OneAttemptShowsOneMessage) {
    const StolenFocusCase& c = GetParam();
    load({1.0, 1.5, 2.0});
    // Both boxes hold a refusable edge, so a nested check of either one would add a second
    // message.
    typeEdge(0, "5000");
    typeEdge(1, "5000");
    bool stolen = false;  // the box takes the focus once, when it opens
    f.services.whileMessageOpen = [&](const std::string&) {
        // The refusal is still in progress when this runs. Without the flag, a window that
        // answered the nested event would open message after message without end.
        if (stolen) return;
        stolen = true;
        leave(c.alsoLeft);
    };
    if (c.byEnter)
        pressEnter(c.refused);
    else
        leave(c.refused);
    ASSERT_EQ(f.services.messages.size(), 1u);
    EXPECT_TRUE(f.services.messages[0].starts_with("Out of frequency range!\n")) << f.services.messages[0];
    // The focus ends in the refused box even when the user was on the way to the next one.
    EXPECT_EQ(form.focused, &form.Text1[static_cast<std::size_t>(c.refused)]);
}

INSTANTIATE_TEST_SUITE_P(Attempts, StolenFocus,
                         ::testing::Values(StolenFocusCase{"EnterThenTheBoxLosesFocus", 0, true, 0},
                                           StolenFocusCase{"LeavingThenTheBoxLosesFocusAgain", 0, false, 0},
                                           StolenFocusCase{"TabToTheNextBoxWhichLosesFocus", 0, false, 1}),
                         [](const auto& info) { return info.param.name; });

class CommaLocaleBands : public Bands {
protected:
    CommaLocaleBands() : Bands(NumberLocale{','}) {}
};

// The first point, 850.5 MHz, tests the round trip: read only up to the comma, "850,5" would be
// 850, below the data, and its index would be 0 instead of 1. "925,5" lies between 900 and 950 and
// gives point 2.
TEST_F(CommaLocaleBands, EdgesAreWrittenAndReadWithTheUsersSeparator) {
    load({0.8505, 0.9, 0.95});
    form.Check1[0].userClick();
    EXPECT_EQ(form.Text1[0].Text(), "850,5");
    EXPECT_EQ(form.state.BandIdx[0], 1);
    typeEdge(1, "925,5");
    leave(1);
    EXPECT_TRUE(f.services.messages.empty());
    EXPECT_EQ(form.state.BandIdx[1], 2);
}

TEST_F(Bands, BeforeTheFirstLoadTheBandBoxesTakeNoInput) {
    const testing::FormSnapshot before = testing::snapshot(form);
    form.Check1[0].userClick();
    form.Check1[1].userClick();
    EXPECT_EQ(testing::snapshot(form), before);
}

}  // namespace
}  // namespace ostrelic
