#include "charts/plots.h"
#include "form/form.h"

namespace ostrelic {
namespace {

// Fills plot(s, k) with the plotted value of swr(s, k) for every loaded point of every slot.
void fillPlotted(const WindowState& s, const SlotPointArray& swr, SlotPointArray& plot) {
    for (int slot = 0; slot <= s.LastSlot && slot <= 1; ++slot)
        for (int k = 1; k <= pointCount(s); ++k) plot[slot][k] = plottedValue(swr[slot][k], s.PlotKind);
}

// The plotted values of one slot's VSWR, for a trace that is drawn but not kept.
PointArray plottedOf(const WindowState& s, const PointArray& swr) {
    PointArray plot{};
    for (int k = 1; k <= pointCount(s); ++k) plot[k] = plottedValue(swr[k], s.PlotKind);
    return plot;
}

Display displayOf(const WindowState& s) { return static_cast<Display>(s.DisplayMode); }

Trace traceOf(const WindowState& s, const PointArray& gamRe, const PointArray& gamIm, const PointArray& plotted) {
    return {loadedPoints(s, s.Freq), loadedPoints(s, gamRe), loadedPoints(s, gamIm), loadedPoints(s, plotted)};
}

}  // namespace

void Form1::PlotMeasured() {
    fillPlotted(state, state.SwrMeas, state.PlotMeas);
    drawMeasured(Picture1_0, displayOf(state),
                 traceOf(state, state.GamReMeas[0], state.GamImMeas[0], state.PlotMeas[0]), state.FMin, state.FMax);
}

void Form1::PlotMatched() {
    const PointArray plotted = plottedOf(state, state.SwrMatched[0]);
    drawMatched(Picture1_0, displayOf(state), traceOf(state, state.GamReMatched[0], state.GamImMatched[0], plotted));
}

// The segments follow the matched reflection in the Smith display and the given VSWR in the
// rectangular ones.
void Form1::PlotBands(const SlotPointArray& swr) {
    const PointArray plotted = plottedOf(state, swr[0]);
    drawBands(Picture1_0, displayOf(state), traceOf(state, state.GamReMatched[0], state.GamImMatched[0], plotted),
              {Check1[0].Value() == 1, Check1[1].Value() == 1}, state.BandIdx);
}

}  // namespace ostrelic
