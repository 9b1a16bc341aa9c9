#pragma once
// The benchmarks' sweep: a resonant antenna over 0.7..2.7 GHz, loaded into a form with four
// slots on (series L, shunt L, series C, shunt C) and both bands on, 824..894 and 1850..1990 MHz.
#include <cmath>
#include <complex>

#include "charts/image_surface.h"
#include "core/numtext.h"
#include "form/form.h"
#include "matching/reflection.h"

namespace ostrelic::bench {

class NoServices : public FormServices {
public:
    std::optional<std::string> ShowOpen(const std::string&, int) override { return std::nullopt; }
    void MsgBox(const std::string&) override {}
};

// Only the procedures under test run: no handler reacts to the set-up, so the window's state and
// controls are set as a load and the clicks would leave them, by their own names.
inline void setUpSweep(Form1& form, int n) {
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
    s.PlotKind = PlotKind::Vswr;
    const char* kinds[] = {"Series L (nH)", "Shunt L (nH)", "Series C (pF)", "Shunt C (pF)"};
    const double values[] = {3.3, 12, 1.5, 0.8};
    for (int m = 0; m < 4; ++m) {
        form.Component[m].Click = nullptr;
        form.Component[m].Clear();
        for (const char* kind : kinds) form.Component[m].AddItem(kind);
        form.Component[m].setListIndex(m);
        form.Match[m].Click = nullptr;
        form.Match[m].setValue(1);
        s.CompValue[m] = Entry::of(values[m]);
    }
    for (int b = 0; b < 2; ++b) {
        form.Check1[b].Click = nullptr;
        form.Check1[b].setValue(1);
    }
    const double edgesMHz[] = {824, 894, 1850, 1990};
    for (std::size_t i = 0; i < 4; ++i) {
        form.Text1[i].setText(roundTripText(edgesMHz[i]));
        s.BandIdx[i] = form.FreqToIndex(edgesMHz[i] / 1000);
    }
}

struct Sweep {
    NoServices services;
    ImageSurface surface;
    Form1 form{services, surface};

    explicit Sweep(int n) { setUpSweep(form, n); }
    void display(int mode) { form.Option1_Click(mode); }
};

}  // namespace ostrelic::bench
