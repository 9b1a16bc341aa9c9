#pragma once
// What the window draws over the chart on request: the added measurements' traces, a legend,
// frequency marks at the band edges, the admittance grid and a target VSWR circle. The chart
// image itself (what the tool renders and "Save chart image…" writes) never holds any of it.
#include <string>
#include <vector>

#include "charts/scale.h"
#include "charts/surface.h"

namespace ostrelic {

class Form1;

struct ChartAids {
    bool legend = false;
    bool frequencyMarks = false;
    bool admittanceGrid = false;
    bool targetCircle = false;
    double targetVswr = 2;  // the target circle's VSWR, above 1
    bool operator==(const ChartAids&) const = default;
};

// The colours of the aids; the chart itself uses none of them.
inline constexpr Rgb kAdmittanceColour{0xA8, 0xDC, 0xA8};
inline constexpr Rgb kTargetColour{0xC8, 0xA0, 0x00};
inline constexpr Rgb kMarkColour{0x50, 0x50, 0x50};

// A frequency mark: a band edge's point on a trace of the Smith display, in drawing-area pixels.
struct FrequencyMark {
    double x = 0, y = 0;
    double freqMHz = 0;
    bool operator==(const FrequencyMark&) const = default;
};
// The marks at the first and last scored point of each band that is on, on the measured and
// on the matched trace; none outside the Smith display or with the marks off.
std::vector<FrequencyMark> frequencyMarks(const Form1& form);

// The legend's entries, top to bottom, and where entry i's colour swatch lies (its centre, in
// drawing-area pixels).
struct LegendEntry {
    std::string text;
    Rgb colour;
    bool operator==(const LegendEntry&) const = default;
};
std::vector<LegendEntry> legendEntries(const Form1& form);
struct SwatchPlace {
    int x = 0, y = 0;
};
SwatchPlace legendSwatch(std::size_t entry);

// The radius in pixels of the circle of reflection magnitude rho in the Smith display.
double smithRadiusPixels(const Scale& scale, double rho);

}  // namespace ostrelic
