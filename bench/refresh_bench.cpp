// The speed of one recalculation (on each instruction set, and after painting) and of one
// whole refresh on a full sweep of 1601 points, the work that runs on every step of a value
// stepper; and the refresh of the window itself, with the readout window closed and open.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>

#include "matching/lanes.h"
#include "sweep_fixture.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/main_window.h"

namespace ostrelic {
namespace {

using bench::setUpSweep;
using Bench = bench::Sweep;

// The window's own procedure is what is timed, on the state it works on, by their names.
void calcMatching(benchmark::State& st, lanes::Path path) {
    if (!lanes::runs(path)) return st.SkipWithError("this processor does not run the path");
    lanes::usePath(path);
    Bench b(static_cast<int>(st.range(0)));
    WindowState& s = b.form.state;
    for (auto _ : st) {
        b.form.CalcMatching(s.CompValue, s.GamReMatched, s.GamImMatched, s.SwrMatched);
        benchmark::DoNotOptimize(s.SwrMatched[0][1]);
    }
    lanes::usePath(lanes::bestPath());
}

// The path the processor runs best, then each path on its own.
void BM_CalcMatching(benchmark::State& st) { calcMatching(st, lanes::bestPath()); }
void BM_CalcMatching_Avx512(benchmark::State& st) { calcMatching(st, lanes::Path::Avx512); }
void BM_CalcMatching_Avx2(benchmark::State& st) { calcMatching(st, lanes::Path::Avx2); }
void BM_CalcMatching_Baseline(benchmark::State& st) { calcMatching(st, lanes::Path::Baseline); }
BENCHMARK(BM_CalcMatching)->Arg(1601)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcMatching_Avx512)->Arg(1601)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcMatching_Avx2)->Arg(1601)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcMatching_Baseline)->Arg(1601)->Unit(benchmark::kMicrosecond);

// What the window does at every step: the chart is painted, then the ladder calculated. A
// painter's fill and lines leave the upper halves of the vector registers in use, which
// slows legacy-SSE code after them; only the calculation is timed.
void BM_CalcMatching_AfterPainting(benchmark::State& st) {
    Bench b(static_cast<int>(st.range(0)));
    WindowState& s = b.form.state;
    QImage image(336, 336, QImage::Format_RGB32);
    for (auto _ : st) {
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            for (int i = 0; i < 20; ++i) painter.drawLine(0, 16 * i, 335, 335 - 16 * i);
        }
        const auto start = std::chrono::steady_clock::now();
        b.form.CalcMatching(s.CompValue, s.GamReMatched, s.GamImMatched, s.SwrMatched);
        benchmark::DoNotOptimize(s.SwrMatched[0][1]);
        st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_CalcMatching_AfterPainting)->Arg(1601)->UseManualTime()->Unit(benchmark::kMicrosecond);

void refreshIn(benchmark::State& st, Display display) {
    Bench b(static_cast<int>(st.range(0)));
    b.display(display);
    for (auto _ : st) {
        b.form.RefreshAll();
        benchmark::DoNotOptimize(b.surface.image().constBits());
    }
}

void BM_RefreshAll_Smith(benchmark::State& st) { refreshIn(st, Display::Smith); }
void BM_RefreshAll_Vswr(benchmark::State& st) { refreshIn(st, Display::Vswr); }
void BM_RefreshAll_ReturnLoss(benchmark::State& st) { refreshIn(st, Display::ReturnLoss); }
BENCHMARK(BM_RefreshAll_Smith)->Arg(1601)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAll_Vswr)->Arg(1601)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAll_ReturnLoss)->Arg(1601)->Unit(benchmark::kMicrosecond);

// The window's refresh in the Smith display, with the readout open or not; open, the mouse
// has been over the chart, so that the point's figures, the band figures and the marker
// follow every refresh.
void refreshWindow(benchmark::State& st, bool readoutOpen) {
    MainWindow window;
    setUpSweep(window.form(), static_cast<int>(st.range(0)));
    pickDisplay(window.form(), Display::Smith);
    if (readoutOpen) {
        window.chartTools().setReadoutOpen(true);
        window.chartTools().readout().setPoint(800);
    }
    for (auto _ : st) window.form().RefreshAll();
    benchmark::DoNotOptimize(window.form().refreshCount);
}

void BM_RefreshAll_Window_ReadoutClosed(benchmark::State& st) { refreshWindow(st, false); }
void BM_RefreshAll_Window_ReadoutOpen(benchmark::State& st) { refreshWindow(st, true); }
BENCHMARK(BM_RefreshAll_Window_ReadoutClosed)->Arg(1601)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAll_Window_ReadoutOpen)->Arg(1601)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ostrelic

// The Smith chart picture draws text, and the window needs widgets: a (headless) application,
// whose settings stay in a folder of their own.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
