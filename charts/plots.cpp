#include "charts/plots.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrelic {
namespace {

constexpr int kBlack = 0, kCyan = 3, kLightBlue = 9, kLightRed = 12;

// The dotted vertical lines at the whole multiples of 0.1 GHz within FMin..FMax. Over a
// range so wide that they would lie closer than a pixel, only every n-th is drawn: the
// area looks the same and the drawing stays bounded.
void drawFrequencyGrid(PlotSurface& surface, double fMin, double fMax) {
    // One multiple either side of the range, in case fMin * 10 rounds across a whole number;
    // the test on f itself decides.
    const double first = std::ceil(fMin * 10) - 1, last = std::floor(fMax * 10) + 1;
    const double count = last - first + 1;
    if (!(count >= 1) || !std::isfinite(count)) return;
    const double stride = std::max(1.0, std::ceil(count / PlotSurface::kAreaPixels));
    const float bottom = surface.ScaleTop + surface.ScaleHeight, top = surface.ScaleTop;
    for (int j = 0; j * stride < count; ++j) {
        const double f = (first + j * stride) / 10;
        if (f >= fMin && f <= fMax) surface.Line(toSingle(f), bottom, toSingle(f), top);
    }
}

// The eleven dotted horizontal lines from the bottom edge up to the top edge.
void drawLevelGrid(PlotSurface& surface, double fMin, double fMax) {
    const double bottom = surface.ScaleTop + surface.ScaleHeight;  // single precision sum
    const double top = surface.ScaleTop;
    const double step = -0.1 * static_cast<double>(surface.ScaleHeight);
    if (!(step > 0)) return;
    for (double y = bottom; y <= top; y += step) surface.Line(toSingle(fMin), toSingle(y), toSingle(fMax), toSingle(y));
}

// Points first..last (numbers from 1) of a trace, in user coordinates, each converted once: the
// reflection in the Smith display, the plotted value over frequency in the rectangular ones.
std::vector<UserPoint> pointsOf(Display display, const Trace& trace, int first, int last) {
    const auto from = static_cast<std::size_t>(first - 1), count = static_cast<std::size_t>(std::max(last - first + 1, 0));
    const bool smith = display == Display::Smith;
    const std::span<const double> xs = smith ? trace.gamRe : trace.freq, ys = smith ? trace.gamIm : trace.plotted;
    std::vector<UserPoint> points(count);
    for (std::size_t i = 0; i < count; ++i) points[i] = {toSingle(xs[from + i]), toSingle(ys[from + i])};
    return points;
}

// A trace from a dot at point first through every further point up to last (numbers from 1).
void drawTrace(PlotSurface& surface, Display display, const Trace& trace, int first, int last) {
    if (first > last) return;
    const std::vector<UserPoint> points = pointsOf(display, trace, first, last);
    surface.PSet(points[0].x, points[0].y);
    surface.Polyline(points);
}

// Lines between neighbouring points.
void drawSegments(PlotSurface& surface, Display display, const Trace& trace) {
    surface.Polyline(pointsOf(display, trace, 1, static_cast<int>(trace.freq.size())));
}

int pointCountOf(const Trace& trace) { return static_cast<int>(trace.freq.size()); }

}  // namespace

void drawMeasured(PlotSurface& surface, Display display, const Trace& measured, double fMin, double fMax) {
    surface.Cls();
    if (display == Display::Smith) {
        surface.ForeColor = kLightRed;
        surface.Circle(0, 0, 0.333f);  // reflection 0.333: VSWR 2
        surface.ForeColor = kBlack;
        drawSegments(surface, display, measured);
        return;
    }
    surface.ForeColor = kBlack;
    surface.Style = DrawStyle::Dotted;
    drawFrequencyGrid(surface, fMin, fMax);
    drawLevelGrid(surface, fMin, fMax);
    surface.Style = DrawStyle::Solid;
    drawSegments(surface, display, measured);
    if (display == Display::ReturnLoss) surface.Line(toSingle(fMin), 0, toSingle(fMax), 0);  // 0 dB
}

void drawMatched(PlotSurface& surface, Display display, const Trace& matched) {
    surface.ForeColor = kCyan;
    drawTrace(surface, display, matched, 1, pointCountOf(matched));
}

void drawBands(PlotSurface& surface, Display display, const Trace& matched, const std::array<bool, 2>& bandOn,
               const std::array<std::int16_t, 4>& bandIdx) {
    surface.DrawWidth = 2;
    for (std::size_t b = 0; b < 2; ++b) {
        if (!bandOn[b]) continue;
        surface.ForeColor = kLightBlue + static_cast<int>(b);
        // An edge index of 0 lies outside the data (a load into another range can leave
        // one): such a band has no segment. Reversed edges draw nothing either.
        const int lo = bandIdx[2 * b], hi = bandIdx[2 * b + 1];
        if (lo < 1 || hi > pointCountOf(matched)) continue;
        drawTrace(surface, display, matched, lo, hi);
    }
    surface.DrawWidth = 1;
}

}  // namespace ostrelic
