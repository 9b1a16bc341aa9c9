#pragma once
// A model antenna whose quality factor is known: a resistance in series with an inductor and a
// capacitor, sampled at evenly spaced frequencies, as points and as a Touchstone file.
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/numtext.h"
#include "matching/limits.h"

namespace ostrelic::testing {

struct SeriesRlc {
    double ohms = 50, resonanceGHz = 1, q = 10;

    double resonanceOmega() const { return 2 * std::numbers::pi * resonanceGHz; }  // rad/ns
    // Q = ωr·L/R, and ωr² = 1/(L·C): L in nH, C in pF (1000/(ω·C) ohm).
    double inductanceNH() const { return q * ohms / resonanceOmega(); }
    double capacitancePF() const { return 1000 / (resonanceOmega() * resonanceOmega() * inductanceNH()); }
    // The impedance normalised to 50 ohm at w rad/ns.
    double r() const { return ohms / 50; }
    double x(double w) const { return (w * inductanceNH() - 1000 / (w * capacitancePF())) / 50; }
};

struct SampledAntenna {
    std::vector<double> freq, omega, r, x;
    AntennaPoints points() const { return {freq, omega, r, x}; }
};

// n points from fromGHz to toGHz, evenly spaced.
inline SampledAntenna sampled(const SeriesRlc& antenna, double fromGHz, double toGHz, int n) {
    SampledAntenna s;
    for (int k = 0; k < n; ++k) {
        const double f = fromGHz + (toGHz - fromGHz) * k / (n - 1);
        const double w = 2 * std::numbers::pi * f;
        s.freq.push_back(f);
        s.omega.push_back(w);
        s.r.push_back(antenna.r());
        s.x.push_back(antenna.x(w));
    }
    return s;
}

// The antenna as a one-port Touchstone file in GHz, reflection as real and imaginary parts.
inline std::string touchstoneOf(const SeriesRlc& antenna, double fromGHz, double toGHz, int n) {
    const SampledAntenna s = sampled(antenna, fromGHz, toGHz, n);
    std::ostringstream text;
    text << "# GHz S RI R 50\n";
    for (std::size_t k = 0; k < s.freq.size(); ++k) {
        const double r = s.r[k], x = s.x[k], den = (r + 1) * (r + 1) + x * x;
        text << roundTripText(s.freq[k]) << ' ' << roundTripText((r * r + x * x - 1) / den) << ' '
             << roundTripText(2 * x / den) << '\n';
    }
    return text.str();
}

}  // namespace ostrelic::testing
