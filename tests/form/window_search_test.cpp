// Whether a search's answer still fits the window: every input the answer depends on, changed
// alone, names what changed in one line; the thread count, which cannot change the answer, and
// an unchanged problem name nothing.
#include <gtest/gtest.h>

#include <functional>

#include "form/window_search.h"

namespace ostrelic {
namespace {

// The cases below index into this problem: the second measurement, the second point, the second
// slot and the second candidate must exist, so shrinking it would send their edits out of range.
// The expected texts count the first measurement as the loaded one and the second as added.
SearchInput aProblem() {
    SearchInput in;
    in.measurements.push_back({{1, 2, 3}, {0.5, 1, 2}, {0, 0.2, -0.3}, {0, 1, 2}});
    in.measurements.push_back({{1, 2}, {1, 1}, {0.1, 0.1}, {0, 1}});
    for (PartKind kind : {PartKind::SeriesL, PartKind::ShuntC})
        in.ladder.push_back({{{kind, {{0, 1.0}, {1, 2.2}}}}});
    return in;
}

// The edit works in place on a copy of the base problem, and what holds just the start of the
// expected message; the test appends the rest.
struct ChangeCase {
    const char* name;
    std::function<void(SearchInput&)> change;
    const char* what;  // "" for nothing
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure;
// without it the struct would show as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Where one edit touches several levels, the outermost is expected: AKindMore brings a candidate
// list of its own yet names the kind, and ASlotOff takes a kind and two values away yet names the
// slots. AValue turns 2.2 into 2.7 at the same index, so the value list alone differs.
const ChangeCase kChanges[] = {
    {"Nothing", [](SearchInput&) {}, ""},
    {"TheThreadCount", [](SearchInput& in) { in.threads = 3; }, ""},
    {"ALoadedPoint", [](SearchInput& in) { in.measurements[0].x[1] = 0.25; }, "The loaded measurement"},
    {"TheLoadedFrequencies", [](SearchInput& in) { in.measurements[0].omega.pop_back(); }, "The loaded measurement"},
    {"AnAddedMeasurement", [](SearchInput& in) { in.measurements[1].r[0] = 2; }, "The added measurements"},
    {"OneMeasurementMore", [](SearchInput& in) { in.measurements.push_back(in.measurements[1]); },
     "The added measurements"},
    {"ASlotOff", [](SearchInput& in) { in.ladder.pop_back(); }, "The slots that are on"},
    {"AKind", [](SearchInput& in) { in.ladder[1].kinds[0].kind = PartKind::ShuntL; }, "A slot's kind"},
    {"AKindMore", [](SearchInput& in) { in.ladder[0].kinds.push_back({PartKind::SeriesC, {{0, 1.0}}}); },
     "A slot's kind"},
    {"AValue", [](SearchInput& in) { in.ladder[0].kinds[0].candidates[1].value = 2.7; }, "A slot's value list"},
    {"AnEntryMore", [](SearchInput& in) { in.ladder[1].kinds[0].candidates.push_back({2, 4.7}); },
     "A slot's value list"},
    {"ScoredPoints", [](SearchInput& in) { in.measurements[0].targets = {1}; }, "The bands"},
    {"AnAddedMeasurementsPoints", [](SearchInput& in) { in.measurements[1].targets = {0}; }, "The bands"},
    {"PartLosses", [](SearchInput& in) { in.models.inductor = PartModel{50, 1000, 0.5}; }, "The parts' losses"},
    {"Fewer", [](SearchInput& in) { in.fewer = true; }, "The search's options"},
    {"Objective", [](SearchInput& in) { in.objective = Objective::Power; }, "The search's options"},
    {"Tolerance", [](SearchInput& in) { in.capacitorTolerance = Tolerance{2, true}; }, "The search's options"},
    {"HowMany", [](SearchInput& in) { in.best = 3; }, "The search's options"},
};

class SearchInputsChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SearchInputsChange, NamesWhatChanged) {
    const SearchInput was = aProblem();
    SearchInput now = was;
    GetParam().change(now);
    const auto why = searchInputsChanged(was, now);
    // An empty text starts with the terminator. Such a case must give nullopt, since even an empty
    // string would count as a reported change.
    if (!*GetParam().what) {
        EXPECT_EQ(why, std::nullopt);
        return;
    }
    EXPECT_EQ(why, std::string(GetParam().what) + " changed while the search ran: it was cancelled.");
}

// These names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SearchInputsChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrelic
