#pragma once
// The display formats: what a rectangular display plots, and the surface's scale.
#include <array>
#include <cfloat>
#include <cstdint>
#include <string_view>

#include "charts/scale.h"
#include "matching/reflection.h"

namespace ostrelic {

// The displays, numbered as the window's format option buttons.
enum class Display { Smith = 0, Vswr = 1, ReturnLoss = 2 };

// Each display's word on the command line and in a session file, in the same order.
inline constexpr std::array<std::string_view, 3> kDisplayWords = {"smith", "vswr", "rl"};

class PlotSurface;

// A coordinate in single precision, as the surface takes it. A number beyond the range of a
// float (only absurd data gives one) becomes the largest float of its sign, far off the area.
inline float toSingle(double v) {
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

// The quantity a rectangular display plots, numbered as the window state holds it.
enum class PlotKind : std::int16_t { Vswr = 1, ReturnLoss = 2 };

// What a rectangular display draws for a VSWR s: s itself for the VSWR, otherwise (also
// before start-up has chosen) its return loss in dB.
inline double plottedValue(double s, PlotKind kind) { return kind == PlotKind::Vswr ? s : returnLossOfVswr(s); }

// The horizontal scale of a rectangular display: FMin at the left edge, FMax at the right,
// the width taken in double precision and written in single. Data of a single frequency
// gets a span of kSinglePointSpan GHz centred on it, so that its point shows.
inline constexpr double kSinglePointSpan = 0.1;
void applyFrequencyScale(PlotSurface& surface, double fMin, double fMax);

// A scale given in double precision, as the window's fields hold it, written in single.
Scale scaleOf(double left, double top, double width, double height);

}  // namespace ostrelic
