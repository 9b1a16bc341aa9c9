// The ladder with lossy parts (a model for the inductors and one for the capacitors) on the
// benchmarks' sweep, four slots on: the work of every step of a value stepper then, beside
// BM_CalcMatching's ideal ladder in the same run; and the window's whole refresh.
#include <benchmark/benchmark.h>

#include "sweep_fixture.h"

namespace ostrelic {
namespace {

void useLossyParts(Form1& form) { form.partModels = {PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}}; }

void BM_CalcMatching_Lossy(benchmark::State& st) {
    bench::Sweep b(static_cast<int>(st.range(0)));
    useLossyParts(b.form);
    WindowState& s = b.form.state;
    for (auto _ : st) {
        b.form.CalcMatching(s.CompValue, s.GamReMatched, s.GamImMatched, s.SwrMatched);
        benchmark::DoNotOptimize(s.SwrMatched[0][1]);
    }
}
BENCHMARK(BM_CalcMatching_Lossy)->Arg(1601)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ostrelic
