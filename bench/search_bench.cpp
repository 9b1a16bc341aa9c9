// The speed of "Find best values" on the benchmarks' sweep, both bands on: lists of 101 values
// for 2, 3 and 4 slots (series L, shunt C, series L, shunt C), and the shipped lists for 4.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/textinput.h"
#include "core/valuelist.h"
#include "form/best_values.h"
#include "sweep_fixture.h"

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

// The sweep with slots 0..n-1 on as series L, shunt C, series L, shunt C.
SearchInput problem(int slotCount, const std::vector<Candidate>& inductors, const std::vector<Candidate>& capacitors) {
    bench::Sweep sweep(1601);
    for (int m = 0; m < 4; ++m) {
        sweep.form.Component[static_cast<std::size_t>(m)].setListIndex(m % 2 == 0 ? 0 : 3);
        sweep.form.Match[static_cast<std::size_t>(m)].setValue(m < slotCount ? 1 : 0);
    }
    SearchInput in = bestValuesSearch(sweep.form);
    for (std::size_t m = 0; m < in.ladder.size(); ++m) in.ladder[m].kinds[0].candidates = m % 2 == 0 ? inductors : capacitors;
    return in;
}

void run(benchmark::State& st, const SearchInput& in) {
    for (const SearchSlot& s : in.ladder)
        if (s.kinds.empty() || s.kinds[0].candidates.empty()) return st.SkipWithError("a slot has no values to try");
    std::size_t found = 0;
    for (auto _ : st) found = findBestValues(in, {})->size();
    st.counters["combinations"] = [&] {
        double n = 1;
        for (const SearchSlot& s : in.ladder) n *= static_cast<double>(s.kinds[0].candidates.size());
        return n;
    }();
    st.counters["targets"] = static_cast<double>(in.measurements[0].targets.size());
    benchmark::DoNotOptimize(found);
}

void BM_Search(benchmark::State& st) {
    run(st, problem(static_cast<int>(st.range(0)), valueLadder(0.5, 100), valueLadder(0.1, 20)));
}
BENCHMARK(BM_Search)->Arg(4)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Search_ShippedLists(benchmark::State& st) {
    run(st, problem(static_cast<int>(st.range(0)), shippedList("L_value.txt"), shippedList("C_value.txt")));
}
BENCHMARK(BM_Search_ShippedLists)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ostrelic
