// The speed of one recalculation and of one whole refresh on a full sweep of 1601 points,
// the work that runs on every step of a value stepper; and the refresh of the window itself,
// with the readout window closed and open.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <complex>

#include "charts/image_surface.h"
#include "form/form.h"
#include "matching/reflection.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/main_window.h"

namespace ostrelic {
namespace {

class NoServices : public FormServices {
public:
    std::optional<std::string> ShowOpen(const std::string&, int) override { return std::nullopt; }
    void MsgBox(const std::string&) override {}
};

// A loaded sweep of a resonant antenna over 0.7..2.7 GHz, four slots on, both bands on.
void setUpSweep(Form1& form, int n) {
    WindowState& s = form.state;
    s.NPoints = static_cast<std::int16_t>(n);
    for (int k = 1; k <= n; ++k) {
        const double f = 0.7 + 2.0 * (k - 1) / (n - 1);
        const std::complex<double> z(0.4 + 0.3 * f, 1.5 * std::sin(3 * f)), g = (z - 1.0) / (z + 1.0);
        s.Freq[k] = f;
        s.Omega[k] = 2 * kPi * f;
        s.RMeas[0][k] = z.real();
        s.XMeas[0][k] = z.imag();
        s.GamReMeas[0][k] = g.real();
        s.GamImMeas[0][k] = g.imag();
        s.SwrMeas[0][k] = vswrOfMagnitude(std::abs(g));
    }
    s.FMin = s.Freq[1];
    s.FMax = s.Freq[n];
    s.SmithLeft = -1.03, s.SmithTop = 1.03, s.SmithWidth = 2.05, s.SmithHeight = -2.05;
    s.PlotKind = 1;
    const char* kinds[] = {"Series L (nH)", "Shunt L (nH)", "Series C (pF)", "Shunt C (pF)"};
    const double values[] = {3.3, 12, 1.5, 0.8};
    for (int m = 0; m < 4; ++m) {
        form.Component[m].Click = nullptr;
        form.Component[m].Clear();
        for (const char* kind : kinds) form.Component[m].AddItem(kind);
        form.Component[m].setListIndex(m);
        form.Match[m].Click = nullptr;  // only the procedures under test run
        form.Match[m].setValue(1);
        s.CompValue[m] = Entry::of(values[m]);
    }
    for (int b = 0; b < 2; ++b) {
        form.Check1[b].Click = nullptr;
        form.Check1[b].setValue(1);
    }
    s.BandIdx = {100, 400, 900, 1300};
}

struct Bench {
    NoServices services;
    ImageSurface surface;
    Form1 form{services, surface};

    explicit Bench(int n) { setUpSweep(form, n); }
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

// The window's refresh in the Smith display, with the readout open or not; open, the mouse
// has been over the chart, so that the point's figures, the band figures and the marker
// follow every refresh.
void refreshWindow(benchmark::State& st, bool readoutOpen) {
    MainWindow window;
    setUpSweep(window.form(), static_cast<int>(st.range(0)));
    window.form().Option1_Click(0);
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
