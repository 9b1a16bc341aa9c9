// Where the window's controls stand, as the form defines them headless: each within its
// container (a frame, or the client area), none over another in the same container, and the
// chart within the client area clear of every control beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/layout.h"
#include "support/fakes.h"

namespace ostrelic {
namespace {

using testing::FormFixture;

// Points into the form that everyControl was given, so the list may be used just while that form
// lives.
struct Placed {
    std::string name;
    const Control* control;
};

// The names matter beyond the failure messages, since the tests pick out controls by the prefixes
// Frame and Label7_. Only controls listed here are checked, so one added to the form needs an
// entry here too.
std::vector<Placed> everyControl(const Form1& f) {
    std::vector<Placed> all;
    const auto add = [&all](std::string name, const Control& c) { all.push_back({std::move(name), &c}); };
    add("Frame1", f.Frame1), add("Frame2", f.Frame2), add("Frame3", f.Frame3), add("Frame4", f.Frame4);
    add("Label2", f.Label2), add("Label1_0", f.Label1[0]), add("Label4", f.Label4), add("Label9", f.Label9);
    add("Command1", f.Command1);
    for (std::size_t i = 0; i < 3; ++i) add("Option1_" + std::to_string(i), f.Option1[i]);
    for (std::size_t i = 0; i < 6; ++i) add("Label5_" + std::to_string(i), f.Label5[i]);
    for (std::size_t i = 0; i < 6; ++i) add("Label7_" + std::to_string(i), f.Label7[i]);
    for (std::size_t i = 0; i < 2; ++i) add("Check1_" + std::to_string(i), f.Check1[i]);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string k = std::to_string(i);
        add("Text1_" + k, f.Text1[i]), add("Match_" + k, f.Match[i]), add("Component_" + k, f.Component[i]);
        add("Value_" + k, f.Value[i]), add("VScroll1_" + k, f.VScroll1[i]);
    }
    return all;
}

// The comparisons are strict, so controls that merely share an edge do not overlap: with a at Left
// 0 and Width 10 and b at Left 10, b.Left < a.Left + a.Width is 10 < 10 and fails.
bool overlap(const Control& a, const Control& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

TEST(Layout, EveryControlLiesWithinItsContainerAndClearOfItsNeighbours) {
    FormFixture f;
    const std::vector<Placed> all = everyControl(f.form);
    for (const Placed& p : all) {
        SCOPED_TRACE(p.name);
        const Control& c = *p.control;
        EXPECT_GT(c.Width, 0);
        EXPECT_GT(c.Height, 0);
        // Positions count from the container's own corner, and a control with a null container
        // stands directly in the client area.
        const int width = c.container ? c.container->Width : kClientWidth;
        const int height = c.container ? c.container->Height : kClientHeight;
        EXPECT_GE(c.Left, 0);
        EXPECT_GE(c.Top, 0);
        // The axis captions of the rectangular displays may reach past the right edge, where the
        // window cuts them off.
        if (p.name.rfind("Label7_", 0) != 0) {
            EXPECT_LE(c.Left + c.Width, width);
        }
        EXPECT_LE(c.Top + c.Height, height);
        for (const Placed& q : all) {
            // Positions compare only between controls of one container. The addresses tell p from
            // q, as both loops run over the same vector, so each pair is tested from both sides.
            // Pairs with a frame on either side are left out.
            if (&q != &p && q.control->container == c.container && q.name.rfind("Frame", 0) != 0 &&
                p.name.rfind("Frame", 0) != 0) {
                EXPECT_FALSE(overlap(c, *q.control)) << "over " << q.name;
            }
        }
    }
}

TEST(Layout, TheChartLiesInTheClientAreaClearOfTheFramesAndTheLabelsBelowIt) {
    FormFixture f;
    const Form1& form = f.form;
    EXPECT_LE(kChartPlace.left + kChartPlace.width, kClientWidth);
    EXPECT_LE(kChartPlace.top + kChartPlace.height, kClientHeight);
    // The casts give the braced list one element type to deduce, whatever the controls' own types
    // are.
    for (const Control* c : {static_cast<const Control*>(&form.Frame1), static_cast<const Control*>(&form.Frame3),
                             static_cast<const Control*>(&form.Label1[0]), static_cast<const Control*>(&form.Command1),
                             static_cast<const Control*>(&form.Label2)}) {
        // One of three gaps is enough: the control ends left of the chart, ends above it or starts
        // below it. A shared edge counts as clear, but standing to the right of the chart does
        // not.
        const bool clear = c->Left + c->Width <= kChartPlace.left || c->Top + c->Height <= kChartPlace.top ||
                           c->Top >= kChartPlace.top + kChartPlace.height;
        EXPECT_TRUE(clear) << c->Left << ", " << c->Top;
    }
}

}  // namespace
}  // namespace ostrelic
