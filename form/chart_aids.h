#pragma once
// What the window draws over the chart on request: the added measurements' traces, a legend,
// frequency marks at the band edges, the admittance grid, a target VSWR circle, a frequency
// axis and the Search window's further bands, drawn over the matched trace as the chart draws
// BAND I and II. The chart
// image itself (what the tool renders and "Save chart image…" writes) never holds any of it.
#include <string>
#include <vector>

#include "charts/overlay.h"
#include "matching/search_points.h"
#include "form/chart_aids_state.h"

namespace ostrelic {

class Form1;

// The runs of points of the loaded measurement within each further band of the Search window
// (those beside BAND I and II whose texts can be read), as positions 0..; none with the aid off.
std::vector<PointRun> searchBandRuns(const Form1& form);

// A frequency mark: a band edge's point on a trace of the Smith display, in drawing-area pixels.
struct FrequencyMark {
    double x = 0, y = 0;
    double freqMHz = 0;
    bool operator==(const FrequencyMark&) const = default;
};
// The marks at the first and last scored point of each band that is on, on the measured and
// on the matched trace; none outside the Smith display or with the marks off.
std::vector<FrequencyMark> frequencyMarks(const Form1& form);

// The frequency axis aid's texts for the display shown; none with the aid off or without data.
// The frequencies are the multiples of the smallest step of 1, 2 or 5 times a power of ten MHz
// of which at most six lie in the loaded range (the rectangular displays) or on the points of the
// matched trace nearest at most five of them (the Smith display, in the points' own MHz). The
// captions go on the grid lines 7 to 11 of the VSWR display and 5 to 25 dB of the return-loss one.
std::vector<AxisLabel> frequencyAxisLabels(const Form1& form);

// The legend's entries, top to bottom: the chart's traces, the bands that are on, the added
// measurements that are on and the target circle.
std::vector<LegendEntry> legendEntries(const Form1& form);

// What the window draws over the chart for the aids that are on and the added measurements that
// are on; nothing without data.
ChartOverlay chartOverlay(const Form1& form);

}  // namespace ostrelic
