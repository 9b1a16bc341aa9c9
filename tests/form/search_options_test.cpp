// The Search window's options mapped to the engine's search input: one table of cases, each
// input against the one put together here from what the window shows (the slots that are on,
// the kinds' lists as the Value lists show them, the points within the bands, the added
// measurements); the options that cannot be searched with the line that says why; the cells
// of a result row.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "matching/part_library.h"
#include "form/added_measurements.h"
#include "form/window_search.h"
#include "form/ladder_slots.h"
#include "form/search_options.h"
#include "work/search_input.h"
#include "support/fakes.h"
#include "support/loaded.h"

namespace ostrelic {
namespace {

using testing::FormFixture;

// The macro has to expand to a string literal, because the path is joined to it as adjacent
// literals at compile time. The cases load this file as the measurement; the other one is added
// beside it.
const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";
const std::string kOther = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_seg.cti";

// The kind with the candidates of its list as the window fills a slot's Value list.
KindValues listOf(const Form1& form, PartKind kind) {
    // The entries are parsed from the texts the list shows and then read in the form's locale, so
    // an expected candidate has the value as displayed. This route does not use valueListsOf,
    // which the tested input is built from, so the two sides of a comparison come about
    // separately.
    std::vector<Entry> entries;
    for (const std::string& text : form.valueListTexts(kind)) entries.push_back(Entry::of(text));
    return {kind, candidatesOf(entries, form.locale)};
}

// The input of the window's work searched with these options, as its windows set it up.
SearchInput windowInputOf(const Form1& form, const SearchOptions& options, unsigned threads = 0) {
    // The options enter through searchedWork and the lists through valueListsOf, the same pair
    // that unavailable below uses. A test can therefore ask first whether a search is refused and
    // then look at the input of that very search.
    return searchInputOf(searchedWork(form, options), valueListsOf(form), threads);
}

// Why the window's work cannot be searched with these options.
std::optional<std::string> unavailable(const Form1& form, const SearchOptions& options) {
    // An empty optional means that the work can be searched; otherwise it holds the line shown to
    // the user.
    return searchUnavailable(searchedWork(form, options), valueListsOf(form));
}

// Slot 0 a shunt C at its second entry (1 pF), slot 1 a series L, both on; BAND I on.
class TwoSlotsOn {
protected:
    // The ASSERT lines return from start alone, not from the test. It is called from SetUp,
    // though, and GoogleTest skips the body of a test whose SetUp failed fatally, so no case runs
    // on a half-prepared form.
    void start() {
        ASSERT_TRUE(testing::startWithFewValues(form));
        ASSERT_TRUE(form.openDataFile(kExample));
        form.Match[0].setValue(1);
        form.Match[1].setValue(1);
        // The kind is picked before the value because the value is an index into the list of the
        // chosen kind: index 1 is the second capacitor only once the slot is a shunt C. Slot 1
        // gets no value pick and stays at the entry it has.
        form.Component[0].userPick(3);
        form.Value[0].userPick(1);
        form.Component[1].userPick(0);
        // The edges are typed in MHz, while the tests compare points in GHz: 824 and 894 here are
        // 0.824 and 0.894 in the expected bands.
        form.Text1[0].setText("824");
        form.Text1[1].setText("894");
        form.Check1[0].setValue(1);
    }
    // The fixture must stay declared before the reference, since members are initialised in
    // declaration order and the reference is bound to a part of the fixture.
    FormFixture f;
    Form1& form = f.form;
};

// What a case changes in the options, and in the input expected from the defaults' input.
struct MappingCase {
    const char* name;
    // Both functions start from defaults and state just the difference, so a case stays right when
    // an unrelated default changes on both sides. The second one also gets the form, because an
    // expected ladder needs the lists of the window.
    std::function<void(SearchOptions&)> options;
    std::function<void(SearchInput&, Form1&)> expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. It makes a failure show the case's name instead of the raw bytes of the two
// std::function members.
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class Mapping : public ::testing::TestWithParam<MappingCase>, protected TwoSlotsOn {
protected:
    void SetUp() override { start(); }
};

TEST_P(Mapping, GivesTheSearchOfTheWindowWithTheOptions) {
    const MappingCase& c = GetParam();
    SearchOptions options;
    c.options(options);
    // The refusal is ruled out first: a work that cannot be searched has no input worth comparing,
    // and the reason is then what the failure shows.
    ASSERT_EQ(unavailable(form, options), std::nullopt);
    // The defaults: the slots that are on with their kinds and lists, the loaded measurement
    // at its points within BAND I, the lowest worst VSWR, ideal parts, ten results.
    SearchInput expected;
    const auto freq = loadedPoints(form.state, form.state.Freq);
    // The loaded arrays are copied into vectors of double, the form in which the search input
    // holds them. The later comparison is exact, which works because the numbers are carried over
    // and not computed again.
    const auto copy = [&](const PointArray& a) {
        const auto p = loadedPoints(form.state, a);
        return std::vector<double>(p.begin(), p.end());
    };
    // The band is a contiguous run of points, given as a first index and a count. The targets
    // spell it out: a run with first 5 and count 3 becomes 5, 6, 7, counted from 0 within the
    // copied vectors.
    const PointRun band = pointsWithin(freq, {0.824, 0.894});
    std::vector<std::size_t> targets(band.count);
    for (std::size_t i = 0; i < band.count; ++i) targets[i] = band.first + i;
    expected.measurements = {{copy(form.state.Omega), copy(form.state.RMeas[0]), copy(form.state.XMeas[0]), targets}};
    // Each slot that is on becomes a search slot with one kind, and that kind brings its whole
    // list. The value picked in slot 0 plays no part here; it matters only when the slot is kept.
    expected.ladder = {{{listOf(form, PartKind::ShuntC)}}, {{listOf(form, PartKind::SeriesL)}}};
    // Three differs from the helper's default of 0, so a thread count that was dropped on the way
    // would show.
    expected.threads = 3;
    // The case's change comes last, on a finished default input, so it may replace a slot or a
    // field without building the rest.
    c.expected(expected, form);

    const SearchInput in = windowInputOf(form, options, 3);
    // The sizes are asserted before the loop, because the loop indexes the expected measurements
    // by the positions of the actual ones.
    ASSERT_EQ(in.measurements.size(), expected.measurements.size());
    for (std::size_t i = 0; i < in.measurements.size(); ++i) {
        EXPECT_EQ(in.measurements[i].omega, expected.measurements[i].omega) << i;
        EXPECT_EQ(in.measurements[i].r, expected.measurements[i].r) << i;
        EXPECT_EQ(in.measurements[i].x, expected.measurements[i].x) << i;
        EXPECT_EQ(in.measurements[i].targets, expected.measurements[i].targets) << i;
    }
    // The fields are compared one by one, so that a failing case tells which option was mapped
    // wrongly.
    EXPECT_EQ(in.ladder, expected.ladder);
    EXPECT_EQ(in.fewer, expected.fewer);
    EXPECT_EQ(in.objective, expected.objective);
    EXPECT_EQ(in.inductorTolerance, expected.inductorTolerance);
    EXPECT_EQ(in.capacitorTolerance, expected.capacitorTolerance);
    EXPECT_EQ(in.best, expected.best);
    EXPECT_EQ(in.threads, expected.threads);
}

void none(SearchOptions&) {}
void same(SearchInput&, Form1&) {}

// The added measurement at its own points within BAND I.
void addedToo(SearchInput& in, Form1& form) {
    // The call to at throws when nothing was added, so a test has to add a measurement before it
    // calls this.
    const AddedMeasurement& added = form.addedMeasurements().at(0);
    SearchMeasurement m;
    std::vector<double> freq;
    for (const MeasuredPoint& p : added.points) {
        m.omega.push_back(p.Omega), m.r.push_back(p.R), m.x.push_back(p.X);
        freq.push_back(p.Freq);
    }
    // The targets are indices into this measurement's own points. The run found for the loaded
    // measurement cannot be used again, since another file may have other frequencies.
    const PointRun band = pointsWithin(freq, {0.824, 0.894});
    for (std::size_t i = 0; i < band.count; ++i) m.targets.push_back(band.first + i);
    in.measurements.push_back(m);
}

// The last argument turns the case names into test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Options, Mapping,
    ::testing::Values(
        MappingCase{"Defaults", none, same},
        MappingCase{"SlotZeroAShuntL", [](SearchOptions& o) { o.slotOptions[0] = {SlotOption::Mode::Kind, PartKind::ShuntL}; },
                    [](SearchInput& in, Form1& form) { in.ladder[0] = {{listOf(form, PartKind::ShuntL)}}; }},
        MappingCase{"SlotOneAnyKind", [](SearchOptions& o) { o.slotOptions[1].mode = SlotOption::Mode::AnyKind; },
                    [](SearchInput& in, Form1& form) {
                        // The order of the kinds is part of what is expected: the ladders are
                        // compared as they stand, series L first and shunt C last.
                        in.ladder[1] = {{listOf(form, PartKind::SeriesL), listOf(form, PartKind::ShuntL),
                                         listOf(form, PartKind::SeriesC), listOf(form, PartKind::ShuntC)}};
                    }},
        MappingCase{"SlotZeroKept", [](SearchOptions& o) { o.slotOptions[0].mode = SlotOption::Mode::Keep; },
                    [](SearchInput& in, Form1&) { in.ladder[0] = SearchSlot::fixedPart(PartKind::ShuntC, 1); }},
        MappingCase{"AnOptionForASlotThatIsOff",
                    [](SearchOptions& o) { o.slotOptions[2] = {SlotOption::Mode::Kind, PartKind::ShuntL}; }, same},
        MappingCase{"AlsoFewerParts", [](SearchOptions& o) { o.fewer = true; }, [](SearchInput& in, Form1&) { in.fewer = true; }},
        MappingCase{"DeliveredPower", [](SearchOptions& o) { o.objective = Objective::Power; },
                    [](SearchInput& in, Form1&) { in.objective = Objective::Power; }},
        MappingCase{"Tolerances",
                    [](SearchOptions& o) {
                        o.inductorTolerance = "2%";
                        o.capacitorTolerance = "0.05";
                    },
                    [](SearchInput& in, Form1&) {
                        // The second member says whether the number is a percentage: "2%" becomes
                        // 2 with true, while "0.05" has no sign and becomes 0.05 with false, an
                        // absolute amount.
                        in.inductorTolerance = Tolerance{2, true};
                        in.capacitorTolerance = Tolerance{0.05, false};
                    }},
        MappingCase{"ThreeResults", [](SearchOptions& o) { o.results = 3; }, [](SearchInput& in, Form1&) { in.best = 3; }}),
    [](const auto& info) { return std::string(info.param.name); });

class Window : public ::testing::Test, protected TwoSlotsOn {
protected:
    void SetUp() override { start(); }
};

// The search of the slots that are on, each its kind over its list, at the loaded measurement's
// scored points.
TEST_F(Window, DefaultsAreTheSearchOfFindBestValues) {
    const Work work = workOf(form);
    const ValueLists lists = valueListsOf(form);
    SearchInput slotsOn;
    slotsOn.measurements = {searchedMeasurementOf(work, work.loaded(), lists.locale)};
    // The work holds every slot, on or off, so the loop stops at the number of slots that are on
    // and takes them from slot 0. Running over the whole ladder would add slots the window has
    // switched off.
    for (std::size_t m = 0; m < ladderOn(form).size(); ++m) slotsOn.ladder.push_back(searchSlotOf(work.ladder[m], lists));
    EXPECT_EQ(searchInputsChanged(slotsOn, windowInputOf(form, {})), std::nullopt);
}

// With a library of series L parts the window searches the list values it holds, and refuses a
// tolerance of its family.
TEST_F(Window, ALibraryFamilyIsSearchedOverTheValuesItHolds) {
    // This input is made before the library is set, so its slot 1 still holds the full inductor
    // list to choose a part from.
    const SearchInput plain = windowInputOf(form, {});
    const std::vector<Candidate>& all = plain.ladder[1].kinds[0].candidates;
    ASSERT_GE(all.size(), 2u);
    LibraryPart part;
    // The part takes the exact value of the second entry. The library then holds one value of the
    // list, and the search of slot 1 must shrink to that one candidate.
    part.value = all[1].value;
    part.omega = {0, 1000};
    part.r = {0, 0};
    part.x = {0, 1};
    form.partModels().inductorLibrary = std::make_shared<const PartLibrary>(PartFamily::Inductor, "lib", std::vector{part});
    EXPECT_EQ(unavailable(form, {}), std::nullopt);
    const SearchInput held = librarySearchInputOf(workOf(form), valueListsOf(form));
    EXPECT_EQ(held.ladder[1].kinds[0].candidates, std::vector<Candidate>{all[1]});
    // Slot 0 is a shunt C, which a library of inductors does not touch, so its list stays whole.
    EXPECT_EQ(held.ladder[0], plain.ladder[0]);
    SearchOptions tolerant;
    tolerant.inductorTolerance = "2%";
    EXPECT_EQ(unavailable(form, tolerant),
              std::optional<std::string>("a tolerance of the inductors cannot apply to the measured parts of the library lib."));
}

// The input is made from the work and the lists alone: the window changed since changes
// nothing in it.
TEST_F(Window, TheInputOfAWorkIsItsOwnWhateverTheWindowHoldsSince) {
    ASSERT_TRUE(addMeasurement(form, kOther));
    // The work and the lists are taken before the window is changed and are all that the second
    // input is built from.
    const Work work = workOf(form);
    const ValueLists lists = valueListsOf(form);
    const SearchInput before = windowInputOf(form, {});
    form.Check1[0].setValue(0);
    form.Component[0].userPick(0);
    form.Match[1].setValue(0);
    setMeasurementOn(form, 0, false);
    // This guards the test itself: if the four changes above left the window's input alike, the
    // comparison below would pass without proving anything.
    ASSERT_NE(searchInputsChanged(before, windowInputOf(form, {})), std::nullopt);
    const SearchInput again = searchInputOf(work, lists);
    EXPECT_EQ(searchInputsChanged(before, again), std::nullopt);
    EXPECT_EQ(again.ladder, before.ladder);
}

TEST_F(Window, AllMeasurementsAddsThoseThatAreOnAtTheirOwnBandPoints) {
    ASSERT_TRUE(addMeasurement(form, kOther));
    // The lambda is called on the spot to get options that leave the added measurements out. The
    // expected input thus starts with the loaded measurement alone, and addedToo appends the other
    // by hand.
    SearchInput expected = windowInputOf(form, [] {
        SearchOptions o;
        o.allMeasurements = false;
        return o;
    }());
    ASSERT_EQ(expected.measurements.size(), 1u);
    addedToo(expected, form);
    const SearchInput in = windowInputOf(form, {});
    ASSERT_EQ(in.measurements.size(), 2u);
    EXPECT_EQ(in.measurements[1].omega, expected.measurements[1].omega);
    EXPECT_EQ(in.measurements[1].r, expected.measurements[1].r);
    EXPECT_EQ(in.measurements[1].targets, expected.measurements[1].targets);
    // Two empty target lists would also compare equal, so the test insists that the added
    // measurement has points in the band.
    EXPECT_FALSE(in.measurements[1].targets.empty());
    EXPECT_EQ(searchInputsChanged(in, expected), std::nullopt);
    // Switching the measurement off takes it out of the input, which goes from two measurements
    // back to one. Against the input of a search already running, that counts as a change and
    // gives the line that cancels it.
    setMeasurementOn(form, 0, false);
    EXPECT_EQ(windowInputOf(form, {}).measurements.size(), 1u);
    EXPECT_EQ(searchInputsChanged(in, windowInputOf(form, {})),
              std::optional<std::string>("The added measurements changed while the search ran: it was cancelled."));
}

struct RefusedCase {
    const char* name;
    // It gets the form as well as the options, since some refusals come from an option and others
    // from what the window holds. An ASSERT inside such a function leaves only that function; the
    // test then goes on to compare the reason.
    std::function<void(SearchOptions&, Form1&)> set;
    const char* why;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase>, protected TwoSlotsOn {
protected:
    void SetUp() override { start(); }
};

TEST_P(Refused, SaysWhy) {
    SearchOptions options;
    GetParam().set(options, form);
    EXPECT_EQ(unavailable(form, options), std::optional<std::string>(GetParam().why));
}

INSTANTIATE_TEST_SUITE_P(
    Options, Refused,
    ::testing::Values(
        RefusedCase{"NoResults", [](SearchOptions& o, Form1&) { o.results = 0; },
                    "The number of results must lie between 1 and 1000."},
        RefusedCase{"TooManyResults", [](SearchOptions& o, Form1&) { o.results = 1001; },
                    "The number of results must lie between 1 and 1000."},
        RefusedCase{"InductorToleranceNoNumber", [](SearchOptions& o, Form1&) { o.inductorTolerance = "2 %x"; },
                    "The inductor tolerance must be N% or a number of nH, not below 0: '2 %x'."},
        RefusedCase{"CapacitorToleranceBelowZero", [](SearchOptions& o, Form1&) { o.capacitorTolerance = "-0.1"; },
                    "The capacitor tolerance must be N% or a number of pF, not below 0: '-0.1'."},
        RefusedCase{"KeepASlotWithoutAValue",
                    [](SearchOptions& o, Form1& form) {
                        // The value is emptied directly in the state, not through the Value list.
                        // Keeping a slot needs a value to hold fixed, so this is refused, while a
                        // search over the slot's list would not need one.
                        o.slotOptions[1].mode = SlotOption::Mode::Keep;
                        form.state.CompValue[1] = Entry::empty();
                    },
                    "Slot 1 has no part to keep: choose its kind and value first."},
        RefusedCase{"AnAddedMeasurementShortOfABand",
                    [](SearchOptions&, Form1& form) {
                        // The added file ends at 850 MHz, below the upper edge of 894, although
                        // one of its points lies within the band. Reaching a band means covering
                        // both edges, and the refusal names the measurement and the band.
                        ASSERT_TRUE(addMeasurement(
                            form, testing::writeTempFile("hand.s1p", "# MHz S RI R 50\n700 0.1 0.2\n850 0.1 0.3\n")));
                    },
                    "Not every measurement reaches the bands that are on: hand (BAND I). Switch it off or search the "
                    "loaded measurement alone."},
        RefusedCase{"ABandBetweenTwoPoints",  // BAND I, 824 to 894 MHz, between 800 and 900
                    [](SearchOptions&, Form1& form) {
                        ASSERT_TRUE(form.openDataFile(
                            testing::writeTempFile("sparse.s1p", "# MHz S RI R 50\n800 0.1 0.2\n900 0.1 0.3\n")));
                    },
                    "BAND I holds no point of the measurement: nothing to score there."},
        RefusedCase{"NoSlotOn", [](SearchOptions&, Form1& form) { form.Match[0].setValue(0); },
                    "No matching slot is on: switch on the slots to search."},
        RefusedCase{"ALosslessMeasurement",  // |S11| = 1 at every point, 850 MHz within BAND I
                    [](SearchOptions&, Form1& form) {
                        // The middle point gives 0.28² + 0.96² = 0.0784 + 0.9216 = 1. The outer
                        // points have magnitude 1 too, but they lie outside the band, so the line
                        // names 850 MHz.
                        ASSERT_TRUE(form.openDataFile(testing::writeTempFile(
                            "cable.s1p", "# MHz S RI R 50\n800 0.6 0.8\n850 -0.28 0.96\n900 0.6 -0.8\n")));
                    },
                    "The measurement is lossless at 850.0 MHz: no lossless ladder can match it"},
        RefusedCase{"AMeasurementReflectingMoreThanItReceives",  // |S11| = 1.2 at 850 MHz
                    [](SearchOptions&, Form1& form) {
                        // Here 0.72² + 0.96² = 0.5184 + 0.9216 = 1.44, whose root is 1.2. The
                        // outer points stay well below 1, so the point in the band alone causes
                        // the refusal.
                        ASSERT_TRUE(form.openDataFile(testing::writeTempFile(
                            "active.s1p", "# MHz S RI R 50\n800 0.1 0.2\n850 0.72 0.96\n900 0.2 -0.1\n")));
                    },
                    "The measurement reflects more than it receives at 850.0 MHz (taken as all): no lossless ladder "
                    "can match it"}),
    [](const auto& info) { return std::string(info.param.name); });

// A work read off a window before any load holds no measurement to search.
TEST_F(Window, AWorkWithoutAMeasurementIsRefused) {
    Work work = workOf(form);
    // The first measurement of a work is the loaded one. Its place stays and only its contents are
    // cleared.
    work.measurements.front() = {};
    EXPECT_EQ(searchUnavailable(work, valueListsOf(form)), std::optional<std::string>("No data: load a measurement first."));
}

TEST_F(Window, AnAddedMeasurementShortOfABandIsNoHindranceToTheLoadedOneAlone) {
    // This is the file that the refused case above adds. With the added measurements left out of
    // the search, its short range no longer counts.
    ASSERT_TRUE(addMeasurement(form, testing::writeTempFile("hand.s1p", "# MHz S RI R 50\n700 0.1 0.2\n850 0.1 0.3\n")));
    SearchOptions loadedOnly;
    loadedOnly.allMeasurements = false;
    EXPECT_EQ(unavailable(form, loadedOnly), std::nullopt);
}

TEST_F(Window, ResultCellsNameTheLadderAndItsFigures) {
    SearchInput in = windowInputOf(form, {});
    // The figures are the worst and mean VSWR, then the worst and mean share of power delivered,
    // then the optional robust figure. Shares are shown in dB: 10·log10(0.5) = -3.010 and
    // 10·log10(0.8) = -0.969. The third cell is the number of parts, and the last is empty without
    // a robust figure.
    const Combination c{{{PartKind::ShuntC, {1, 1.0}}, {PartKind::SeriesL, {2, 4.7}}}, {2.5, 1.75, 0.5, 0.8, std::nullopt}};
    const auto cells = resultCells(in, c, 4);
    const std::array<std::string, 8> expected = {"4", "shunt-c=1,series-l=4.7", "2", "2.500", "1.750",
                                                 "-3.010", "-0.969", ""};
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(resultLine(in, c),
              "shunt-c=1,series-l=4.7: worst VSWR 2.500, mean 1.750; worst delivered -3.010 dB, mean -0.969 dB");
    Combination robust = c;
    robust.figures.robustWorst = 2.75;
    EXPECT_EQ(resultCells(in, robust, 1)[7], "2.750");
    in.objective = Objective::Power;
    // The same field is read by the objective: under VSWR 2.75 is printed as it is, under power
    // 0.25 is a share and becomes 10·log10(0.25) = -6.021 dB.
    robust.figures.robustWorst = 0.25;
    EXPECT_EQ(resultCells(in, robust, 1)[7], "-6.021 dB");
}

// The figures get the decimals that tell neighbouring ranks apart; rows equal in every figure
// need none more. Each case is held against the texts: at the decimals given the neighbours
// that differ read apart, at one fewer (from 4) some read alike.
TEST_F(Window, ResultsGetTheDecimalsThatTellRanksApart) {
    const SearchInput in = windowInputOf(form, {});
    // Only the worst VSWR and the worst share vary between rows; the two means are fixed, so they
    // can never be what tells two rows apart.
    const auto row = [](double worst, double worstShare) {
        return Combination{{{PartKind::ShuntC, {1, 1.0}}}, {worst, 1.5, worstShare, 0.9, std::nullopt}};
    };
    struct Case {
        const char* name;
        std::vector<Combination> rows;
        int decimals;
    };
    // More decimals do not separate rows step by step. In "apart then alike" three decimals give
    // 1.234, 1.235, 1.235 and four give 1.2345, 1.2345, 1.2346; only five separate both pairs. In
    // "in the power only" the shares differ by less than a millionth of a dB, which shows at the
    // sixth decimal.
    const Case cases[] = {
        {"apart at three", {row(1.2, 0.5), row(1.3, 0.4)}, 3},
        {"equal rows", {row(1.2341, 0.5), row(1.2341, 0.5)}, 3},
        {"fourth decimal", {row(1.2341, 0.5), row(1.2344, 0.5)}, 4},
        {"apart then alike", {row(1.23449, 0.5), row(1.23451, 0.5), row(1.23461, 0.5)}, 5},
        {"in the power only", {row(1.5, 0.5), row(1.5, 0.5000001)}, 6},
        {"one double apart", {row(1.5, 0.5), row(std::nextafter(1.5, 2.0), 0.5)}, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resultDecimals(in, c.rows), c.decimals) << c.name;
        // The first three cells, the rank, the ladder and the number of parts, are left out, since
        // they do not depend on the decimals. What remains is the text of the figures.
        const auto texts = [&](const Combination& r, int d) {
            const auto cells = resultCells(in, r, 1, d);
            return std::vector<std::string>(cells.begin() + 3, cells.end());
        };
        // Only neighbours are compared, and a pair with equal figures is passed over, because no
        // number of decimals could tell it apart.
        const auto allApart = [&](int d) {
            for (std::size_t r = 1; r < c.rows.size(); ++r)
                if (!(c.rows[r].figures == c.rows[r - 1].figures) && texts(c.rows[r], d) == texts(c.rows[r - 1], d))
                    return false;
            return true;
        };
        EXPECT_TRUE(allApart(c.decimals)) << c.name;
        // Three decimals are the least that is given, so the check that one fewer would not do
        // applies only above that.
        if (c.decimals > 3) {
            EXPECT_FALSE(allApart(c.decimals - 1)) << c.name;
        }
    }
}

}  // namespace
}  // namespace ostrelic
