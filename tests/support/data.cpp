/*
 * Puts a form into a known state by writing its fields and controls directly. Measured points are
 * given as impedances, from which the reflection and VSWR fields are derived, so all of them
 * agree. The ladder and display helpers work on the same form state.
 */
#include "support/data.h"

#include <complex>

#include "matching/reflection.h"

namespace ostrelic::testing {

void setMeasured(WindowState& s, const std::vector<SweepPoint>& points) {
    s.NPoints = static_cast<std::int16_t>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The point arrays count from 1; entry 0 is left untouched.
        const std::size_t k = i + 1;
        const SweepPoint& p = points[i];
        const std::complex<double> z(p.r, p.x), gam = (z - 1.0) / (z + 1.0);
        s.Freq[k] = p.f;
        s.Omega[k] = 2 * kPi * p.f;
        s.RMeas[0][k] = p.r;
        s.XMeas[0][k] = p.x;
        s.GamReMeas[0][k] = gam.real();
        s.GamImMeas[0][k] = gam.imag();
        s.SwrMeas[0][k] = vswrOfMagnitude(std::abs(gam));
    }
    // The band limits are the first and last points, so the points must come in ascending
    // frequency.
    s.FMin = points.empty() ? 0 : points.front().f;
    s.FMax = points.empty() ? 0 : points.back().f;
}

std::vector<SweepPoint> sweep(int n, double fMin, double fMax, double r, double x) {
    std::vector<SweepPoint> points;
    // With n = 3 over 1..2 this gives 1, 1.5 and 2; n = 1 would divide 0 by 0.
    for (int i = 0; i < n; ++i) points.push_back({fMin + (fMax - fMin) * i / (n - 1), r, x});
    return points;
}

void setStartupDisplay(Form1& form) {
    WindowState& s = form.state;
    s.Pi = kPi;
    s.SmithLeft = -1.03;
    s.SmithTop = 1.03;
    s.SmithWidth = 2.05;
    s.SmithHeight = -2.05;
    s.PlotKind = PlotKind::Vswr;
    s.DisplayMode = Display::Smith;
    form.applySmithScale();
    form.Picture1_0.setPicture(Background::SmithChart);
}

void setLadderSlot(Form1& form, int m, int kind, Entry value) {
    const auto i = static_cast<std::size_t>(m);
    // The handlers go before any value is set, and they stay removed afterwards.
    form.Match[i].Click = nullptr;
    form.Component[i].Click = nullptr;
    form.Match[i].setValue(1);
    if (form.Component[i].ListCount() == 0)
        for (const char* name : kKindNames) form.Component[i].AddItem(name);
    form.Component[i].setListIndex(kind);
    form.state.CompValue[i] = std::move(value);
}

}  // namespace ostrelic::testing
