// The Search window's options mapped to the engine's search input, one table of cases: each
// case's input against the one built here from what the window shows, and the options that
// cannot be searched with the line that says why.
#include <gtest/gtest.h>

#include "form/best_values.h"
#include "form/search_options.h"
#include "support/fakes.h"
#include "support/loaded.h"

namespace ostrelic {
namespace {

using testing::FormFixture;

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

// The candidates of a kind's list as the window fills it.
std::vector<Candidate> listOf(const Form1& form, PartKind kind) {
    std::vector<Entry> entries;
    for (const std::string& text : form.valueListTexts(kind)) entries.push_back(Entry::of(text));
    return candidatesOf(entries, form.locale);
}

struct MappingCase {
    const char* name;
    SearchOptions options;
    std::vector<PartKind> kinds;  // the kinds searched, slot 0 first
    std::size_t best;
};
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

SearchOptions withSlot(std::size_t m, SlotOption option) {
    SearchOptions o;
    o.slotOptions[m] = option;
    return o;
}
SearchOptions withResults(std::size_t n) {
    SearchOptions o;
    o.results = n;
    return o;
}

// Slot 0 a shunt C, slot 1 a series L, both on; BAND I on.
class TwoSlotsOn {
protected:
    void start() {
        ASSERT_TRUE(testing::startWithFewValues(form));
        ASSERT_TRUE(form.openDataFile(kExample));
        form.Match[0].setValue(1);
        form.Match[1].setValue(1);
        form.Component[0].userPick(3);
        form.Component[1].userPick(0);
        form.Text1[0].setText("824");
        form.Text1[1].setText("894");
        form.Check1[0].setValue(1);
    }
    FormFixture f;
    Form1& form = f.form;
};

class Mapping : public ::testing::TestWithParam<MappingCase>, protected TwoSlotsOn {
protected:
    void SetUp() override { start(); }
};
class Window : public ::testing::Test, protected TwoSlotsOn {
protected:
    void SetUp() override { start(); }
};

TEST_P(Mapping, GivesTheSearchOfTheWindowWithTheOptions) {
    const MappingCase& c = GetParam();
    ASSERT_EQ(searchUnavailable(form, c.options), std::nullopt);
    const SearchInput in = searchInputOf(form, c.options, 3);
    const SearchInput window = bestValuesSearch(form, c.best, 3);
    EXPECT_EQ(in.omega, window.omega);
    EXPECT_EQ(in.r, window.r);
    EXPECT_EQ(in.x, window.x);
    EXPECT_EQ(in.targets, targetPoints(form.bandsOn(), form.state.BandIdx, pointCount(form.state)));
    EXPECT_EQ(in.best, c.best);
    EXPECT_EQ(in.threads, 3u);
    ASSERT_EQ(in.ladder.size(), c.kinds.size());
    for (std::size_t m = 0; m < c.kinds.size(); ++m) {
        EXPECT_EQ(in.ladder[m].kind, c.kinds[m]) << m;
        EXPECT_EQ(in.ladder[m].candidates, listOf(form, c.kinds[m])) << m;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, Mapping,
    ::testing::Values(MappingCase{"Defaults", {}, {PartKind::ShuntC, PartKind::SeriesL}, 10},
                      MappingCase{"SlotZeroAShuntL", withSlot(0, {SlotOption::Mode::Kind, PartKind::ShuntL}),
                                  {PartKind::ShuntL, PartKind::SeriesL}, 10},
                      MappingCase{"SlotOneASeriesC", withSlot(1, {SlotOption::Mode::Kind, PartKind::SeriesC}),
                                  {PartKind::ShuntC, PartKind::SeriesC}, 10},
                      MappingCase{"AnOptionForASlotThatIsOff", withSlot(2, {SlotOption::Mode::Kind, PartKind::ShuntL}),
                                  {PartKind::ShuntC, PartKind::SeriesL}, 10},
                      MappingCase{"ThreeResults", withResults(3), {PartKind::ShuntC, PartKind::SeriesL}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Window, DefaultsAreTheSearchOfFindBestValues) {
    const SearchInput in = searchInputOf(form, {});
    const SearchInput window = bestValuesSearch(form);
    EXPECT_EQ(searchInputsChanged(window, in), std::nullopt);
    EXPECT_EQ(in.best, window.best);
}

struct RefusedCase {
    const char* name;
    SearchOptions options;
    const char* why;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase>, protected TwoSlotsOn {
protected:
    void SetUp() override { start(); }
};

TEST_P(Refused, SaysWhy) {
    const RefusedCase& c = GetParam();
    EXPECT_EQ(searchUnavailable(form, c.options), std::optional<std::string>(c.why));
}

SearchOptions withCount(std::size_t n) {
    SearchOptions o;
    o.results = n;
    return o;
}

INSTANTIATE_TEST_SUITE_P(Options, Refused,
                         ::testing::Values(RefusedCase{"NoResults", withCount(0),
                                                       "The number of results must lie between 1 and 1000."},
                                           RefusedCase{"TooManyResults", withCount(1001),
                                                       "The number of results must lie between 1 and 1000."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Window, AnAddedMeasurementShortOfABandIsRefusedWithItsName) {
    form.Text1[0].setText("1850");
    form.Text1[1].setText("1990");
    form.Text1[0].LostFocus();
    const std::string path = testing::writeTempFile("short.s1p", "# MHz S RI R 50\n800 0.1 0.2\n900 0.1 0.3\n");
    ASSERT_TRUE(addMeasurement(form, path));
    setMeasurementLabel(form, 0, "hand");
    EXPECT_EQ(searchUnavailable(form, {}),
              std::optional<std::string>("Not every measurement reaches the bands that are on: hand (BAND I)."));
    SearchOptions loadedOnly;
    loadedOnly.allMeasurements = false;
    EXPECT_EQ(searchUnavailable(form, loadedOnly), std::nullopt);
}

TEST_F(Window, ResultRowsAndLineNameTheLadderAndItsFigures) {
    const SearchInput in = searchInputOf(form, {});
    const Combination c{{{1, 1.0}, {2, 4.7}}, {2.5, 1.75}};
    const auto cells = resultCells(in, c, 4);
    EXPECT_EQ(cells[0], "4");
    EXPECT_EQ(cells[1], "shunt-c=1,series-l=4.7");
    EXPECT_EQ(cells[2], "2");
    EXPECT_EQ(cells[3], "2.500");
    EXPECT_EQ(cells[4], "1.750");
    EXPECT_EQ(resultLine(in, c), "shunt-c=1,series-l=4.7: worst VSWR 2.500, mean 1.750");
}

}  // namespace
}  // namespace ostrelic
