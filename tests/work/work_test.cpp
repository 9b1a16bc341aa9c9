// applyWork reaches the window's handlers in its documented order — the bands, then the slots
// switched on from slot 0 up and off from slot 3 down, their kinds, their entries, then the
// display — each only where the window differs from the work, and the window refreshes once.
#include "work/work.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "form/actions.h"
#include "form/form.h"
#include "support/fakes.h"
#include "support/loaded.h"

namespace ostrelic {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

// Logs a handler's name each time its control raises it, before it runs.
void logged(std::function<void()>& handler, std::vector<std::string>& log, std::string name) {
    handler = [inner = handler, &log, name] {
        log.push_back(name);
        if (inner) inner();
    };
}

struct OrderCase {
    const char* name;
    std::function<void(Form1&)> before;  // what the window holds first, set up as a person would
    std::function<void(Work&)> change;   // the work applied, from the window's own
    std::vector<std::string> handlers;   // as they run, then each refresh
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ApplyOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ApplyOrder, RunsTheHandlersInTheDocumentedOrderWithOneRefresh) {
    const OrderCase& c = GetParam();
    testing::FormFixture f;
    Form1& form = f.form;
    ASSERT_TRUE(testing::startWithFewValues(form));
    ASSERT_TRUE(form.openDataFile(kExample));
    c.before(form);
    Work work = workOf(form);
    c.change(work);

    std::vector<std::string> log;
    for (std::size_t b = 0; b < form.Check1.size(); ++b) logged(form.Check1[b].Click, log, "band " + std::to_string(b));
    for (std::size_t m = 0; m < form.Match.size(); ++m) {
        logged(form.Match[m].Click, log, "slot " + std::to_string(m));
        logged(form.Component[m].Click, log, "kind " + std::to_string(m));
        logged(form.Value[m].Click, log, "entry " + std::to_string(m));
    }
    for (std::size_t i = 0; i < form.Option1.size(); ++i) logged(form.Option1[i].Click, log, "display " + std::to_string(i));
    form.addRefreshListener([&log] { log.push_back("refresh"); });

    applyWork(form, work);
    EXPECT_EQ(log, c.handlers);
    EXPECT_TRUE(workOf(form) == work);
    EXPECT_TRUE(f.services.messages.empty());
}

WorkSlot slot(PartKind kind, int entry) { return {true, kind, entry, Entry::empty()}; }

// Lists: inductors 1, 2.2, 4.7, 10 nH; capacitors 0.5, 1, 2.2 pF. Start-up leaves every slot
// off as a series L.
INSTANTIATE_TEST_SUITE_P(
    Work, ApplyOrder,
    ::testing::Values(
        // No handler runs; what the plain state shows is refreshed all the same.
        OrderCase{"NothingToChange", [](Form1&) {}, [](Work&) {}, {"refresh"}},
        OrderCase{"BandsThenSlotsThenKindsThenEntriesThenTheDisplay", [](Form1&) {},
                  [](Work& w) {
                      w.bands[0] = {true, "824", "894"};
                      w.ladder[0] = slot(PartKind::ShuntC, 1);
                      w.ladder[0].value = Entry::of(std::string("1"));
                      w.ladder[1] = slot(PartKind::SeriesL, 2);
                      w.ladder[1].value = Entry::of(std::string("4.7"));
                      w.display = Display::Vswr;
                  },
                  // A new kind starts its list at its first entry (entry 0 raised within kind 0);
                  // slot 1 is a series L already, so its kind is not picked again.
                  {"band 0", "slot 0", "slot 1", "kind 0", "entry 0", "entry 0", "entry 1", "display 1", "refresh"}},
        OrderCase{"SlotsSwitchOffFromTheLastDown",
                  [](Form1& form) {
                      switchSlot(form, 0, true);
                      switchSlot(form, 1, true);
                  },
                  [](Work& w) { w.ladder[0].on = w.ladder[1].on = false; },
                  {"slot 1", "slot 0", "refresh"}},
        OrderCase{"ABandSwitchedOffKeepsItsTextsUnchecked", [](Form1& form) { switchBand(form, 1, true); },
                  [](Work& w) { w.bands[1] = {false, "5", "abc"}; }, {"band 1", "refresh"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrelic
