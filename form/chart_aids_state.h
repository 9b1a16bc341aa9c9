#pragma once
// Which aids the window draws over the chart on request, as plain state, so that it can be
// saved. What each aid draws is in chart_aids.h.

namespace ostrelic {

struct ChartAids {
    bool legend = false;
    bool frequencyMarks = false;
    bool admittanceGrid = false;
    bool targetCircle = false;
    bool frequencyAxis = false;
    bool searchBands = false;  // the Search window's further bands over the matched trace
    double targetVswr = 2;  // the target circle's VSWR, above 1
    bool operator==(const ChartAids&) const = default;
};

}  // namespace ostrelic
