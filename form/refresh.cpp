// The refresh: the ladder applied to every loaded point, then the chart drawn whole from the
// state.
#include <algorithm>
#include <cstring>
#include <vector>

#include "charts/plots.h"
#include "form/form.h"
#include "form/ladder_slots.h"
#include "matching/ladder.h"
#include "matching/lossy.h"

namespace ostrelic {
namespace {

// Fills plot(s, k) with the plotted value of swr(s, k) for every loaded point of every slot.
void fillPlotted(const WindowState& s, const SlotPointArray& swr, SlotPointArray& plot) {
    for (int slot = 0; slot <= s.LastSlot && slot <= 1; ++slot)
        for (int k = 1; k <= pointCount(s); ++k) plot[slot][k] = plottedValue(swr[slot][k], s.PlotKind);
}

// The plotted values of one slot's VSWR at points first..last, for a trace that is drawn but
// not kept. The Smith display plots reflections, so it needs none.
void plotInto(PointArray& plot, const WindowState& s, const PointArray& swr, int first, int last) {
    if (s.DisplayMode == Display::Smith) return;
    for (int k = std::max(first, 1); k <= std::min(last, pointCount(s)); ++k)
        plot[k] = plottedValue(swr[k], s.PlotKind);
}

Trace traceOf(const WindowState& s, const PointArray& gamRe, const PointArray& gamIm, const PointArray& plotted) {
    return {loadedPoints(s, s.Freq), loadedPoints(s, gamRe), loadedPoints(s, gamIm), loadedPoints(s, plotted)};
}

}  // namespace

// Calculation first, then the measured drawing (which clears the surface), the matched trace
// and the band segments over it.
void Form1::RefreshAll() {
    if (refreshHolds_ > 0) {
        refreshOwed_ = true;
        return;
    }
    CalcMatching(state.CompValue, state.GamReMatched, state.GamImMatched, state.SwrMatched);
    PlotMeasured();
    PlotMatched();
    PlotBands(state.SwrMatched);
    ++refreshCount;
    for (const auto& listener : refreshListeners_) listener();
}

RefreshHold::~RefreshHold() {
    if (--form_.refreshHolds_ > 0 || !form_.refreshOwed_) return;
    form_.refreshOwed_ = false;
    form_.RefreshAll();
}

// The ladder is read once per call, the slots as their controls hold them with the values
// given: nothing changes the controls while it runs. RWork and XWork are left holding the matched impedance of the last trace slot calculated.
void Form1::CalcMatching(std::array<Entry, 4>& values, SlotPointArray& gamRe, SlotPointArray& gamIm,
                         SlotPointArray& swr) {
    Slots slots = slotsOf(*this);
    for (std::size_t m = 0; m < slots.size(); ++m) slots[m].value = values[m];
    const Ladder ladder = ladderOfSlots(slots, locale);
    for (int s = 0; s <= state.LastSlot && s <= 1; ++s) {
        const auto si = static_cast<std::size_t>(s);
        const LadderPoints points{loadedPoints(state, state.Omega), loadedPoints(state, state.RMeas[si]),
                                  loadedPoints(state, state.XMeas[si]), loadedPoints(state, state.RWork),
                                  loadedPoints(state, state.XWork), loadedPoints(state, gamRe[si]),
                                  loadedPoints(state, gamIm[si]), loadedPoints(state, swr[si])};
        if (partModels().ideal()) {
            applyLadder(ladder, points);
            continue;
        }
        applyLossyLadder(ladder, partModels(), points,
                         {loadedPoints(state, lossyPower.delivered[si]), loadedPoints(state, lossyPower.reflected[si]),
                          loadedPoints(state, lossyPower.dissipated[si])});
    }
}

bool MeasuredPlotMemo::holds(const SlotPointArray& swr, const SlotPointArray& plotted, int slots, int points) const {
    if (slots != slots_ || points != points_) return false;
    const auto bytes = static_cast<std::size_t>(points) * sizeof(double);
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(slots); ++slot)
        if (std::memcmp(&swr[slot][1], &swr_[slot][1], bytes) != 0 ||
            std::memcmp(&plotted[slot][1], &plotted_[slot][1], bytes) != 0)
            return false;
    return true;
}

void MeasuredPlotMemo::keep(const SlotPointArray& swr, const SlotPointArray& plotted, int slots, int points) {
    swr_ = swr;
    plotted_ = plotted;
    slots_ = slots;
    points_ = points;
}

void Form1::PlotMeasured() {
    // The slots and points fillPlotted fills.
    const int slots = std::clamp(state.LastSlot + 1, 0, 2), points = pointCount(state);
    if (state.PlotKind != PlotKind::ReturnLoss) {
        fillPlotted(state, state.SwrMeas, state.PlotMeas);
    } else if (!measuredReturnLoss_.holds(state.SwrMeas, state.PlotMeas, slots, points)) {
        fillPlotted(state, state.SwrMeas, state.PlotMeas);
        measuredReturnLoss_.keep(state.SwrMeas, state.PlotMeas, slots, points);
    }
    drawMeasured(Picture1_0, state.DisplayMode,
                 traceOf(state, state.GamReMeas[0], state.GamImMeas[0], state.PlotMeas[0]), state.FMin, state.FMax);
}

void Form1::PlotMatched() {
    PointArray plotted{};
    plotInto(plotted, state, state.SwrMatched[0], 1, pointCount(state));
    drawMatched(Picture1_0, state.DisplayMode, traceOf(state, state.GamReMatched[0], state.GamImMatched[0], plotted));
}

// The segments follow the matched reflection in the Smith display and the given VSWR in the
// rectangular ones; only the points of the bands that are on are worked out.
void Form1::PlotBands(const SlotPointArray& swr) {
    const std::array<bool, 2> on = bandsOn();
    PointArray plotted{};
    for (std::size_t b = 0; b < 2; ++b)
        if (on[b]) plotInto(plotted, state, swr[0], state.BandIdx[2 * b], state.BandIdx[2 * b + 1]);
    drawBands(Picture1_0, state.DisplayMode, traceOf(state, state.GamReMatched[0], state.GamImMatched[0], plotted), on,
              state.BandIdx);
}

}  // namespace ostrelic
