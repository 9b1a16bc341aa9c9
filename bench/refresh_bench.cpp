// The speed of one recalculation and of one whole refresh on a full sweep of 1601 points,
// the work that runs on every step of a value stepper.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "sweep_fixture.h"

namespace ostrelic {
namespace {

// The sweep with the display format chosen.
struct Bench : bench::Sweep {
    using Sweep::Sweep;
    void display(int mode) { form.Option1_Click(mode); }
};

void BM_CalcMatching(benchmark::State& st) {
    Bench b(static_cast<int>(st.range(0)));
    WindowState& s = b.form.state;
    for (auto _ : st) {
        b.form.CalcMatching(s.CompValue, s.GamReMatched, s.GamImMatched, s.SwrMatched);
        benchmark::DoNotOptimize(s.SwrMatched[0][1]);
    }
}
BENCHMARK(BM_CalcMatching)->Arg(1601)->Unit(benchmark::kMicrosecond);

void refreshIn(benchmark::State& st, int mode) {
    Bench b(static_cast<int>(st.range(0)));
    b.display(mode);
    for (auto _ : st) {
        b.form.RefreshAll();
        benchmark::DoNotOptimize(b.surface.image().constBits());
    }
}

void BM_RefreshAll_Smith(benchmark::State& st) { refreshIn(st, 0); }
void BM_RefreshAll_Vswr(benchmark::State& st) { refreshIn(st, 1); }
void BM_RefreshAll_ReturnLoss(benchmark::State& st) { refreshIn(st, 2); }
BENCHMARK(BM_RefreshAll_Smith)->Arg(1601)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAll_Vswr)->Arg(1601)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAll_ReturnLoss)->Arg(1601)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ostrelic

// The Smith chart picture draws text, which needs a (headless) GUI application.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
