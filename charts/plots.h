#pragma once
// The chart's drawing procedures: the measured trace with its grid, the matched trace and the
// band segments over it, each drawn from the numbers it is given.
#include <array>
#include <cstdint>
#include <span>

#include "charts/display.h"
#include "charts/surface.h"

namespace ostrelic {

// One trace, one element per point (point 1 first), all spans of the same length: the
// frequency in GHz, the reflection, and the value a rectangular display plots.
struct Trace {
    std::span<const double> freq, gamRe, gamIm, plotted;
};

// Clears the surface and draws the measured trace: in the Smith display over the VSWR 2
// circle, in the rectangular ones over the dotted grid of FMin..FMax (and the 0 dB line of
// the return-loss display).
void drawMeasured(PlotSurface& surface, Display display, const Trace& measured, double fMin, double fMax);

// The matched trace, from a dot at its first point.
void drawMatched(PlotSurface& surface, Display display, const Trace& matched);

// The thick segments of the bands that are on, over the matched trace, from point
// bandIdx[2b] to point bandIdx[2b + 1] of band b (numbers from 1).
void drawBands(PlotSurface& surface, Display display, const Trace& matched, const std::array<bool, 2>& bandOn,
               const std::array<std::int16_t, 4>& bandIdx);

}  // namespace ostrelic
