// The speed of the search on the benchmarks' sweep, both bands on (824..894 and 1850..1990 MHz):
// lists of 101 values for 2, 3 and 4 slots of fixed kinds (series L, shunt C, series L, shunt C),
// the shipped lists, 101 equal values, every shape of 3 and 4 slots of any kind with fewer parts,
// three measurements at once, lossy parts with the power objective, and tolerance corners; the
// antennas that leave the prunes little (lossless, near-short, near-open) and a long result list.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/textinput.h"
#include "core/valuelist.h"
#include "form/antenna_points.h"
#include "matching/built_parts.h"
#include "matching/ladder_score.h"
#include "matching/ladder_text.h"
#include "matching/yield.h"
#include "matching/part_library.h"
#include "sweep_fixture.h"
#include "work/search_input.h"

namespace ostrelic {
namespace {

// 101 values from 0.5 to 100 (nH) or 0.1 to 20 (pF), evenly spread on a log scale and written
// with three digits, as a long list of standard values would be.
std::vector<Candidate> valueLadder(double first, double last) {
    std::vector<Candidate> out;
    for (int i = 0; i <= 100; ++i) {
        const double v = first * std::pow(last / first, i / 100.0);
        const double scale = std::pow(10.0, std::floor(std::log10(v)) - 2);
        out.push_back({i, std::round(v / scale) * scale});
    }
    return out;
}

std::vector<Candidate> shippedList(const std::string& name) {
    TextInput in;
    std::array<Entry, kMaxValues> values;
    if (in.open(OSTRELIC_SOURCE_DIR "/assets/" + name)) return {};  // a failure to open comes back
    const ValueListRead read = readValueList(in, values, {});
    return candidatesOf(std::span<const Entry>(values).first(static_cast<std::size_t>(read.count)), NumberLocale{});
}

const std::vector<Candidate>& inductors() {
    static const auto list = valueLadder(0.5, 100);
    return list;
}
const std::vector<Candidate>& capacitors() {
    static const auto list = valueLadder(0.1, 20);
    return list;
}

// n slots of series L, shunt C, series L, shunt C over the sweep, scored at the points of its
// bands as the window scores them; each measurement after the first is the sweep with its
// resistance and reactance scaled (a hand, a head).
SearchInput problem(int slotCount, const std::vector<Candidate>& l, const std::vector<Candidate>& c, int measurements = 1) {
    const bench::Sweep sweep(1601);
    const Work work = workOf(sweep.form);
    SearchInput in;
    in.measurements = {searchedMeasurementOf(work, work.loaded(), sweep.form.locale)};
    for (int m = 0; m < slotCount; ++m)
        in.ladder.push_back({{m % 2 == 0 ? KindValues{PartKind::SeriesL, l} : KindValues{PartKind::ShuntC, c}}});
    for (int k = 1; k < measurements; ++k) {
        SearchMeasurement other = in.measurements[0];
        for (std::size_t p = 0; p < other.r.size(); ++p) {
            other.r[p] *= 1 + 0.15 * k;
            other.x[p] *= 1 - 0.1 * k;
        }
        in.measurements.push_back(other);
    }
    return in;
}

// n slots of any kind, each kind with its list, and the ladders of fewer slots too.
SearchInput anyKinds(int slotCount) {
    SearchInput in = problem(slotCount, inductors(), capacitors());
    for (SearchSlot& slot : in.ladder) {
        slot.kinds.clear();
        for (PartKind k : kPartKinds) slot.kinds.push_back({k, isCapacitor(k) ? capacitors() : inductors()});
    }
    in.fewer = true;
    return in;
}

void run(benchmark::State& st, const SearchInput& in) {
    double combinations = 0;
    for (std::size_t size = in.fewer ? 1 : in.ladder.size(); size <= in.ladder.size(); ++size) {
        double n = 1;
        for (std::size_t m = 0; m < size; ++m) {
            double c = 0;
            for (const KindValues& k : in.ladder[m].kinds) c += static_cast<double>(k.candidates.size());
            n *= c;
        }
        combinations += n;
    }
    if (combinations == 0) return st.SkipWithError("a slot has no values to try");
    std::size_t found = 0;
    for (auto _ : st) found = runSearch(in, {})->size();
    st.counters["combinations"] = combinations;
    double targets = 0;
    for (const SearchMeasurement& m : in.measurements) targets += static_cast<double>(m.targets.size());
    st.counters["targets"] = targets;
    benchmark::DoNotOptimize(found);
}

void BM_Search(benchmark::State& st) { run(st, problem(static_cast<int>(st.range(0)), inductors(), capacitors())); }
BENCHMARK(BM_Search)->Arg(4)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yield of 10^4 sampled boards for each of the best 10 ladders of the 4-slot search, both
// bands with a target of VSWR 3, parts within 2% (L) and 0.05 pF (C); each board is scored at
// the bands' points alone, as the search scores them. The search runs once, outside the timing.
void BM_Yield(benchmark::State& st) {
    const SearchInput search = problem(static_cast<int>(st.range(0)), inductors(), capacitors());
    const auto best = runSearch(search, {});
    if (!best || best->empty()) return st.SkipWithError("the search found nothing");
    const bench::Sweep sweep(1601);
    std::vector<double> pointFreq;
    for (const std::size_t t : search.measurements[0].targets) pointFreq.push_back(antennaPoints(sweep.form.state).freq[t]);
    const std::vector<BandTarget> bands = {std::get<BandTarget>(parseBandTarget("824:894@3")),
                                           std::get<BandTarget>(parseBandTarget("1850:1990@3"))};
    const LadderScore score(search.measurements, search.models);
    YieldInput in;
    in.score = &score;
    in.bands = bands;
    in.members = bandMembers(pointFreq, bands);
    in.inductorTolerance = Tolerance{2, true};
    in.capacitorTolerance = Tolerance{0.05, false};
    in.samples = 10000;
    double met = 0;
    for (auto _ : st) {
        met = 0;
        for (const Combination& c : *best) {
            Ladder ladder;
            for (const ChosenPart& p : c.ladder) ladder.push_back({p.kind, p.candidate.value});
            met += static_cast<double>(yieldCount(in, ladder));
        }
    }
    st.counters["boards"] = static_cast<double>(best->size() * in.samples);
    st.counters["points"] = static_cast<double>(score.points());
    st.counters["mean_yield"] = met / static_cast<double>(best->size() * in.samples);
}
BENCHMARK(BM_Yield)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sweep as a pure reactance (no resistance at any point), which no ladder of ideal parts
// can match: the search as the tool and the Search window run it, refused before any ladder.
void BM_Search_Lossless(benchmark::State& st) {
    SearchInput in = problem(static_cast<int>(st.range(0)), inductors(), capacitors());
    for (double& r : in.measurements[0].r) r = 0;
    std::size_t refused = 0;
    for (auto _ : st) {
        const auto why = unmatchable(in);
        if (!why) benchmark::DoNotOptimize(runSearch(in, {}));
        refused += why ? 1 : 0;
    }
    st.counters["refused"] = static_cast<double>(refused) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_Search_Lossless)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Search_ShippedLists(benchmark::State& st) {
    run(st, problem(static_cast<int>(st.range(0)), shippedList("L_value.txt"), shippedList("C_value.txt")));
}
BENCHMARK(BM_Search_ShippedLists)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// 101 equal values in every slot: one distinct ladder, listed in entry order.
void BM_Search_EqualValues(benchmark::State& st) {
    std::vector<Candidate> same;
    for (int i = 0; i <= 100; ++i) same.push_back({i, 2.2});
    run(st, problem(static_cast<int>(st.range(0)), same, same));
}
BENCHMARK(BM_Search_EqualValues)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchTopology(benchmark::State& st) { run(st, anyKinds(static_cast<int>(st.range(0)))); }
BENCHMARK(BM_SearchTopology)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same shapes on the benchmarks' antenna swept over 0.6..3.9 GHz in 1601 points, scored
// over four bands at once (617..960, 1710..2200, 2300..2690 and 3300..3800 MHz), each with a
// VSWR target (3, 2.5, 2.5 and 3): ranked by the margin. _Untargeted: the same bands without
// targets, ranked by the worst VSWR.
SearchInput fourBands(bool targeted) {
    SearchInput in = anyKinds(4);
    SearchMeasurement& m = in.measurements[0];
    m = {};
    std::vector<double> freq;
    for (int k = 0; k < 1601; ++k) {
        const double f = 0.6 + 3.3 * k / 1600;
        freq.push_back(f);
        m.omega.push_back(2 * kPi * f);
        m.r.push_back(0.4 + 0.3 * f);
        m.x.push_back(1.5 * std::sin(3 * f));
    }
    std::vector<BandTarget> bands;
    for (const char* band : {"617:960@3", "1710:2200@2.5", "2300:2690@2.5", "3300:3800@3"})
        bands.push_back(std::get<BandTarget>(parseBandTarget(band)));
    std::vector<std::optional<BandEdgesGHz>> edges;
    for (const BandTarget& b : bands) edges.push_back(b.edgesGHz());
    m.targets = scoredPoints(freq, edges).positions;
    std::vector<double> scored;
    for (const std::size_t t : m.targets) scored.push_back(freq[t]);
    if (targeted) m.goals = pointGoals(scored, bands);
    return in;
}
void BM_SearchTopology_FourBands(benchmark::State& st) { run(st, fourBands(true)); }
void BM_SearchTopology_FourBandsUntargeted(benchmark::State& st) { run(st, fourBands(false)); }
BENCHMARK(BM_SearchTopology_FourBandsUntargeted)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchTopology_FourBands)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every shape of four slots with Q-law parts (50@900 for the inductors, 300@1000 for the
// capacitors); the same with a Cp of 0.12 pF across each inductor and an ESL of 0.4 nH in
// series with each capacitor; and with both families' parts from libraries measured from those
// very circuits at the sweep's frequencies.
const PartModels kLossyModels{PartModel{50, 900, 0.5}, PartModel{300, 1000, -1}};
PartModels parasiticModels() {
    PartModels models = kLossyModels;
    models.inductorCpPf = 0.12;
    models.capacitorEslNh = 0.4;
    return models;
}

// A library of the family's list, each part the circuit of the models at every point of the
// measurement.
std::shared_ptr<const PartLibrary> libraryOf(PartFamily family, const std::vector<Candidate>& list,
                                             const SearchMeasurement& sweep, const PartModels& models) {
    const PartKind kind = family == PartFamily::Inductor ? PartKind::SeriesL : PartKind::SeriesC;
    std::vector<LibraryPart> parts;
    for (const Candidate& c : list) {
        if (parts.size() > 0 && parts.back().value == c.value) continue;
        LibraryPart part;
        part.value = c.value;
        for (const double w : sweep.omega) {
            const PointLoss loss = pointLossAt(models, w);
            const Impedance z = *partImpedance(kind, w, c.value, models, isCapacitor(kind) ? loss.capacitor : loss.inductor);
            part.omega.push_back(w);
            part.r.push_back(z.r);
            part.x.push_back(z.x);
        }
        parts.push_back(std::move(part));
    }
    return std::make_shared<const PartLibrary>(family, "circuits", std::move(parts));
}

// Every shape of the slots with the parts the models give for the measurement.
void runTopologyWith(benchmark::State& st, PartModels (*models)(const SearchMeasurement&)) {
    SearchInput in = anyKinds(static_cast<int>(st.range(0)));
    in.models = models(in.measurements[0]);
    run(st, in);
}
PartModels lossyParts(const SearchMeasurement&) { return kLossyModels; }
PartModels parasiticParts(const SearchMeasurement&) { return parasiticModels(); }
PartModels libraryParts(const SearchMeasurement& sweep) {
    PartModels models;
    models.inductorLibrary = libraryOf(PartFamily::Inductor, inductors(), sweep, parasiticModels());
    models.capacitorLibrary = libraryOf(PartFamily::Capacitor, capacitors(), sweep, parasiticModels());
    return models;
}
void BM_SearchTopology_Lossy(benchmark::State& st) { runTopologyWith(st, lossyParts); }
BENCHMARK(BM_SearchTopology_Lossy)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_SearchTopology_Parasitic(benchmark::State& st) { runTopologyWith(st, parasiticParts); }
BENCHMARK(BM_SearchTopology_Parasitic)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_SearchTopology_Library(benchmark::State& st) { runTopologyWith(st, libraryParts); }
BENCHMARK(BM_SearchTopology_Library)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search with the antenna one resistance at every point: a near-short (1 mΩ) or a near-open
// (100 kΩ), whose best ladders stay far from a match, so that the bound the prunes work from
// is weak.
SearchInput withLoad(SearchInput in, double ohms) {
    for (double& r : in.measurements[0].r) r = ohms / 50;
    for (double& x : in.measurements[0].x) x = 0;
    return in;
}
void BM_Search_NearShort(benchmark::State& st) {
    run(st, withLoad(problem(static_cast<int>(st.range(0)), inductors(), capacitors()), 1e-3));
}
BENCHMARK(BM_Search_NearShort)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_Search_NearOpen(benchmark::State& st) {
    run(st, withLoad(problem(static_cast<int>(st.range(0)), inductors(), capacitors()), 1e5));
}
BENCHMARK(BM_Search_NearOpen)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_SearchTopology_NearShort(benchmark::State& st) { run(st, withLoad(anyKinds(static_cast<int>(st.range(0))), 1e-3)); }
BENCHMARK(BM_SearchTopology_NearShort)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_SearchTopology_NearOpen(benchmark::State& st) { run(st, withLoad(anyKinds(static_cast<int>(st.range(0))), 1e5)); }
BENCHMARK(BM_SearchTopology_NearOpen)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// A long result list: the best 100000 ladders of every shape.
void BM_SearchTopology_Top100k(benchmark::State& st) {
    SearchInput in = anyKinds(static_cast<int>(st.range(0)));
    in.best = kMaxBest;
    run(st, in);
}
BENCHMARK(BM_SearchTopology_Top100k)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Lists of 54 values 1.0, 1.1 … 6.3 times 10^e in every slot: with e = 200 every part opens or
// shorts the point, with e = -300 it leaves it as it is (e = 0: the same lists at ordinary
// values, beside them). Four fixed kinds, and any kind in four slots with fewer parts.
std::vector<Candidate> extremeList(int exponent) {
    std::vector<Candidate> out;
    for (int i = 0; i < 54; ++i) out.push_back({i, (1 + i / 10.0) * std::pow(10.0, exponent)});
    return out;
}
void BM_Search_ExtremeLists(benchmark::State& st) {
    const auto list = extremeList(static_cast<int>(st.range(0)));
    run(st, problem(4, list, list));
}
BENCHMARK(BM_Search_ExtremeLists)->Arg(0)->Arg(200)->Arg(-300)->Unit(benchmark::kMillisecond)->UseRealTime();
SearchInput anyKindsOfExtremeLists(int exponent) {
    const auto list = extremeList(exponent);
    SearchInput in = anyKinds(4);
    for (SearchSlot& slot : in.ladder)
        for (KindValues& k : slot.kinds) k.candidates = list;
    return in;
}
void BM_SearchTopology_ExtremeLists(benchmark::State& st) { run(st, anyKindsOfExtremeLists(static_cast<int>(st.range(0)))); }
BENCHMARK(BM_SearchTopology_ExtremeLists)->Arg(0)->Arg(200)->Arg(-300)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same with the Q-law parts of BM_SearchTopology_Lossy: a lossy part reflects nothing
// whole, yet extreme values still bring the points to the very same impedances.
void BM_SearchTopology_LossyExtremeLists(benchmark::State& st) {
    SearchInput in = anyKindsOfExtremeLists(static_cast<int>(st.range(0)));
    in.models = kLossyModels;
    run(st, in);
}
BENCHMARK(BM_SearchTopology_LossyExtremeLists)->Arg(0)->Arg(200)->Arg(-300)->Unit(benchmark::kMillisecond)->UseRealTime();

// The benchmarks' search with a hostile measurement: at each of its 1601 points a reflection
// drawn at random within the unit circle (a fixed seed), every point scored.
void BM_Search_Hostile(benchmark::State& st) {
    SearchInput in = problem(4, inductors(), capacitors());
    SearchMeasurement& m = in.measurements[0];
    std::uint64_t state = 12345;
    const auto uniform = [&] {  // a 64-bit linear congruential step, its top 53 bits
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    m.targets.clear();
    for (std::size_t k = 0; k < m.r.size(); ++k) {
        const double a = std::sqrt(uniform()) * 0.999, phase = 2 * kPi * uniform();
        const Impedance z = impedanceOf({a * std::cos(phase), a * std::sin(phase)});
        m.r[k] = z.r, m.x[k] = z.x;
        m.targets.push_back(k);
    }
    run(st, in);
}
BENCHMARK(BM_Search_Hostile)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// BM_SearchTolerance with the best 100000 ladders, ±5 % and ±0.1 pF, beside the best 10.
void BM_SearchTolerance_Top(benchmark::State& st) {
    SearchInput in = problem(3, inductors(), capacitors());
    in.inductorTolerance = Tolerance{5, true};
    in.capacitorTolerance = Tolerance{0.1, false};
    in.best = static_cast<std::size_t>(st.range(0));
    run(st, in);
}
BENCHMARK(BM_SearchTolerance_Top)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchJoint(benchmark::State& st) {
    run(st, problem(4, inductors(), capacitors(), static_cast<int>(st.range(0))));
}
BENCHMARK(BM_SearchJoint)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchPower(benchmark::State& st) {
    SearchInput in = problem(static_cast<int>(st.range(0)), inductors(), capacitors());
    in.objective = Objective::Power;
    in.models = {PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}};
    run(st, in);
}
BENCHMARK(BM_SearchPower)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Three slots, ±2 % on the inductors and ±0.05 pF on the capacitors: 27 corners.
void BM_SearchTolerance(benchmark::State& st) {
    SearchInput in = problem(static_cast<int>(st.range(0)), inductors(), capacitors());
    in.inductorTolerance = Tolerance{2, true};
    in.capacitorTolerance = Tolerance{0.05, false};
    run(st, in);
}
BENCHMARK(BM_SearchTolerance)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ostrelic
