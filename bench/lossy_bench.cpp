// The ladder with lossy parts (a model for the inductors and one for the capacitors) on the
// benchmarks' sweep, four slots on: the work of every step of a value stepper then, beside
// BM_CalcMatching's ideal ladder in the same run; and the window's whole refresh with the
// readout open over a point, whose power figures follow.
#include <benchmark/benchmark.h>

#include "matching/part_model.h"
#include "sweep_fixture.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/main_window.h"

namespace ostrelic {
namespace {

void useLossyParts(Form1& form) { form.partModels() = {PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}}; }

void BM_CalcMatching_Lossy(benchmark::State& st) {
    bench::Sweep b(static_cast<int>(st.range(0)));
    useLossyParts(b.form);
    WindowState& s = b.form.state;  // the window's own procedure, on its state, is what is timed
    for (auto _ : st) {
        b.form.CalcMatching(s.CompValue, s.GamReMatched, s.GamImMatched, s.SwrMatched);
        benchmark::DoNotOptimize(s.SwrMatched[0][1]);
    }
}
BENCHMARK(BM_CalcMatching_Lossy)->Arg(1601)->Unit(benchmark::kMicrosecond);

void BM_RefreshAll_Window_Lossy(benchmark::State& st) {
    MainWindow window;
    bench::setUpSweep(window.form(), static_cast<int>(st.range(0)));
    useLossyParts(window.form());
    pickDisplay(window.form(), Display::Smith);
    window.chartTools().setReadoutOpen(true);
    window.chartTools().readout().setPoint(800);
    for (auto _ : st) window.form().RefreshAll();
    benchmark::DoNotOptimize(window.form().refreshCount);
}
BENCHMARK(BM_RefreshAll_Window_Lossy)->Arg(1601)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ostrelic
