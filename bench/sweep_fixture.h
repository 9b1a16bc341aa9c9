#pragma once
// The benchmarks' sweep: a resonant antenna over 0.7..2.7 GHz, loaded into a form with four
// slots on (series L, shunt L, series C, shunt C) and both bands on, 824..894 and 1850..1990 MHz.
#include <cmath>
#include <complex>

#include "charts/image_surface.h"
#include "core/numtext.h"
#include "form/actions.h"
#include "form/form.h"
#include "matching/reflection.h"
#include "work/work.h"

namespace ostrelic::bench {

class NoServices : public FormServices {
public:
    std::optional<std::string> ShowOpen(const std::string&, int) override { return std::nullopt; }
    void MsgBox(const std::string&) override {}
};

// The sweep as a work: the antenna's points, the four slots each at its part's value (a number,
// not an entry of a list) and both bands on.
inline Work sweepWork(int n) {
    Work work;
    std::vector<MeasuredPoint> points;
    for (int k = 1; k <= n; ++k) {
        const double f = 0.7 + 2.0 * (k - 1) / (n - 1);
        const std::complex<double> z(0.4 + 0.3 * f, 1.5 * std::sin(3 * f)), g = (z - 1.0) / (z + 1.0);
        points.push_back({f, 2 * kPi * f, g.real(), g.imag(), z.real(), z.imag(), vswrOfMagnitude(std::abs(g))});
    }
    work.measurements.front() = {"sweep.s1p", "", true, {{}, {}, std::move(points)}, std::nullopt};
    const PartKind kinds[] = {PartKind::SeriesL, PartKind::ShuntL, PartKind::SeriesC, PartKind::ShuntC};
    const double values[] = {3.3, 12, 1.5, 0.8};
    for (std::size_t m = 0; m < work.ladder.size(); ++m) work.ladder[m] = {true, kinds[m], -1, Entry::of(values[m])};
    work.bands = {{{true, roundTripText(824), roundTripText(894)}, {true, roundTripText(1850), roundTripText(1990)}}};
    return work;
}

// The window opened without the value lists (every value is the work's) and the sweep's work
// applied to it: what a load and a person's clicks would leave, set up before anything is timed.
inline void setUpSweep(Form1& form, int n) {
    form.readsValueLists = false;
    openWindow(form);
    applyWork(form, sweepWork(n));
}

struct Sweep {
    NoServices services;
    ImageSurface surface;
    Form1 form{services, surface};

    explicit Sweep(int n) { setUpSweep(form, n); }
    void display(Display display) { pickDisplay(form, display); }
};

}  // namespace ostrelic::bench
