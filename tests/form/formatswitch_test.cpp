/*
 * Drives the display choice and the data range through a form built on fakes, and checks the
 * scale, picture, captions and plot kind that result. The fixture's references all point into one
 * FormFixture, so what a handler on the form changes is read back directly from the state and the
 * surface. SetUp puts in 11 points from 0.824 to 0.96 before a test starts. Tests that need
 * another range call setMeasured again, before the click or the followDataRange that has to pick
 * it up.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "charts/display.h"
#include "support/data.h"
#include "support/fakes.h"

namespace ostrelic::testing {
namespace {

class FormatSwitch : public ::testing::Test {
protected:
    // Must stay declared before the references below: members are initialised in declaration
    // order, and the references bind into this object.
    FormFixture fx;
    Form1& form = fx.form;
    WindowState& s = fx.form.state;
    PlotSurface& surface = fx.surface;

    void SetUp() override {
        setStartupDisplay(form);
        setMeasured(s, sweep(11, 0.824, 0.96));
    }
    // A whole array is compared at once, so a mismatch prints all six captions together.
    std::array<std::string, 6> captions() const {
        std::array<std::string, 6> out;
        for (int i = 0; i < 6; ++i) out[i] = form.Label7[i].Caption();
        return out;
    }
    // Compares for exact equality. The parameters are floats, so an expected width has to be
    // subtracted in double first and rounded to single once.
    void expectScale(float left, float width, float top, float height) const {
        EXPECT_EQ(surface.ScaleLeft, left);
        EXPECT_EQ(surface.ScaleWidth, width);
        EXPECT_EQ(surface.ScaleTop, top);
        EXPECT_EQ(surface.ScaleHeight, height);
    }
};

TEST_F(FormatSwitch, VswrDisplay) {
    form.Option1_Click(1);
    EXPECT_EQ(s.DisplayMode, Display::Vswr);
    EXPECT_EQ(s.PlotKind, PlotKind::Vswr);
    EXPECT_EQ(surface.Picture(), Background::None);
    // The height is negative because values rise towards the top: 11 at the top edge, 11 - 10 = 1
    // at the bottom.
    expectScale(0.824f, static_cast<float>(0.96 - 0.824), 11, -10);
    EXPECT_EQ(form.Label2.Caption(), "VSWR");
    EXPECT_EQ(captions(), (std::array<std::string, 6>{" 1:1", " 2:1", " 3:1", " 4:1", " 5:1", " 6:1"}));
    EXPECT_EQ(form.refreshCount, 1);
}

TEST_F(FormatSwitch, ReturnLossDisplay) {
    form.Option1_Click(2);
    EXPECT_EQ(s.DisplayMode, Display::ReturnLoss);
    EXPECT_EQ(s.PlotKind, PlotKind::ReturnLoss);
    EXPECT_EQ(surface.Picture(), Background::None);
    // Same frequency axis as for VSWR, but the vertical range is centred on zero: 25 at the top,
    // 25 - 50 = -25 at the bottom.
    expectScale(0.824f, static_cast<float>(0.96 - 0.824), 25, -50);
    EXPECT_EQ(form.Label2.Caption(), "Return Loss");
    EXPECT_EQ(captions(), (std::array<std::string, 6>{"-25dB", "-20dB", "-15dB", "-10dB", "-5dB", " 0dB"}));
}

// The return-loss display keeps the measured trace's plotted values from one refresh to the
// next; whatever changes what they come from, or them, has them worked out again.
TEST_F(FormatSwitch, ReturnLossPlotFollowsEveryChangeOfTheMeasuredVswr) {
    // One edit made between two refreshes; the name appears in the failure text.
    struct Case {
        const char* name;
        std::function<void(WindowState&)> change;
    };
    const Case cases[] = {
        {"nothing", [](WindowState&) {}},
        {"a measured VSWR", [](WindowState& w) { w.SwrMeas[0][4] = 3.5; }},
        {"the last measured VSWR", [](WindowState& w) { w.SwrMeas[0][11] = 1.25; }},
        {"a plotted value", [](WindowState& w) { w.PlotMeas[0][2] = 99; }},
        {"the number of points", [](WindowState& w) { w.NPoints = 9; }},
        {"the second slot", [](WindowState& w) {
             // LastSlot is the index of the last slot in use, so 1 means two slots. Points count
             // from 1 and get 1.1 up to 2.1 here.
             w.LastSlot = 1;
             for (int k = 1; k <= 11; ++k) w.SwrMeas[1][k] = 1 + 0.1 * k;
         }},
        {"the kind of plot", [](WindowState& w) { w.PlotKind = PlotKind::Vswr; }},
    };
    for (const Case& c : cases) {
        // The cases share one form, so the display and the sweep are set again for each; otherwise
        // the 9 points of one case would still hold in the next.
        SetUp();
        form.Option1_Click(2);
        c.change(s);
        // The loop below works each value out afresh from SwrMeas, so a kept value that should
        // have been dropped shows up as a difference.
        form.RefreshAll();
        for (int slot = 0; slot <= s.LastSlot; ++slot)
            for (int k = 1; k <= s.NPoints; ++k)
                ASSERT_EQ(s.PlotMeas[slot][k], plottedValue(s.SwrMeas[slot][k], s.PlotKind))
                    << c.name << ", slot " << slot << ", point " << k;
    }
}

TEST_F(FormatSwitch, SmithAfterReturnLossKeepsPlotKind) {
    form.Option1_Click(2);
    form.Option1_Click(0);
    EXPECT_EQ(s.DisplayMode, Display::Smith);
    // Choosing the Smith display changes DisplayMode only; the plot kind of the last rectangular
    // display stays.
    EXPECT_EQ(s.PlotKind, PlotKind::ReturnLoss);
    EXPECT_EQ(surface.Picture(), Background::SmithChart);
    expectScale(-1.03f, 2.05f, 1.03f, -2.05f);
    EXPECT_EQ(form.Label2.Caption(), "Smith Chart");
    // A value-initialised array holds six empty strings: the Smith display blanks the scale
    // labels.
    EXPECT_EQ(captions(), (std::array<std::string, 6>{}));
    EXPECT_EQ(form.refreshCount, 2);
}

TEST_F(FormatSwitch, WidthIsTheDoubleDifferenceWrittenAsSingle) {
    // Both frequencies round to the same single, 1.0, so subtracting singles would give a width of
    // 0. Subtracting in double first leaves about 1e-9, which a single can hold.
    setMeasured(s, {{1.000000001, 1, 0}, {1.000000002, 1, 0}});
    form.Option1_Click(1);
    EXPECT_EQ(surface.ScaleWidth, static_cast<float>(1.000000002 - 1.000000001));
    EXPECT_GT(surface.ScaleWidth, 0);
}

TEST_F(FormatSwitch, SingleFrequencyGetsASpanAroundIt) {
    // With one point the lowest and highest frequency are equal and the plain difference would be
    // a width of 0. The fixed span is used instead, half of it on each side of 1.5.
    setMeasured(s, {{1.5, 1, 0}});
    form.Option1_Click(2);
    EXPECT_EQ(surface.ScaleWidth, static_cast<float>(kSinglePointSpan));
    EXPECT_EQ(surface.ScaleLeft, static_cast<float>(1.5 - kSinglePointSpan / 2));
}

TEST_F(FormatSwitch, ALoadInARectangularDisplayFollowsTheNewRange) {
    form.Option1_Click(1);
    setMeasured(s, sweep(11, 1.2, 2.5));
    form.followDataRange();
    expectScale(1.2f, static_cast<float>(2.5 - 1.2), 11, -10);
    form.Option1_Click(0);
    setMeasured(s, sweep(11, 0.824, 0.96));
    form.followDataRange();
    expectScale(-1.03f, 2.05f, 1.03f, -2.05f);  // the Smith display has no frequency axis
}

TEST_F(FormatSwitch, TheLoadButtonRederivesTheScaleBeforeItsRefresh) {
    form.Option1_Click(2);
    setMeasured(s, sweep(11, 1.2, 2.5));  // what a successful load leaves
    // The surface was scaled for 0.824 to 0.96 by the earlier click, so a left edge of 1.2 shows
    // that this click derived the scale again.
    form.Command1_Click();
    expectScale(1.2f, static_cast<float>(2.5 - 1.2), 25, -50);
}

}  // namespace
}  // namespace ostrelic::testing
