#include <cmath>
#include <utility>

#include "charts/display.h"
#include "core/form.h"

namespace ostrelic {
namespace {

constexpr int kBlack = 0, kCyan = 3, kLightBlue = 9, kLightRed = 12;

int pointCount(const WindowState& s) { return std::min<int>(s.NPoints, kMaxPoints); }

// Fills plot(s, k) with the plotted value of swr(s, k) for every loaded point of every slot.
void fillPlotted(const WindowState& s, const SlotPointArray& swr, SlotPointArray& plot) {
    for (int slot = 0; slot <= s.LastSlot && slot <= 1; ++slot)
        for (int k = 1; k <= pointCount(s); ++k)
            plot[slot][k] = plottedValue(swr[slot][k], s.PlotKind);
}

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

// Point k of the matched trace: the reflection in the Smith display, the plotted value
// over frequency in the rectangular ones.
std::pair<float, float> matchedPoint(const WindowState& s, const SlotPointArray& plotWork, int k) {
    if (s.DisplayMode == 0) return {toSingle(s.GamReMatched[0][k]), toSingle(s.GamImMatched[0][k])};
    return {toSingle(s.Freq[k]), toSingle(plotWork[0][k])};
}

// A trace from a first dot through every further point, from the pen.
template <typename PointAt>
void drawTrace(PlotSurface& surface, int first, int last, PointAt pointAt) {
    for (int k = first; k <= last; ++k) {
        const auto [x, y] = pointAt(k);
        if (k == first) surface.PSet(x, y);
        else surface.LineTo(x, y);
    }
}

}  // namespace

void Form1::PlotMeasured() {
    WindowState& s = state;
    PlotSurface& surface = Picture1_0;
    const int n = pointCount(s);
    fillPlotted(s, s.SwrMeas, s.PlotMeas);
    surface.Cls();
    if (s.DisplayMode == 0) {
        surface.ForeColor = kLightRed;
        surface.Circle(0, 0, 0.333f);  // reflection 0.333: VSWR 2
        surface.ForeColor = kBlack;
        for (int k = 1; k <= n - 1; ++k)
            surface.Line(toSingle(s.GamReMeas[0][k]), toSingle(s.GamImMeas[0][k]), toSingle(s.GamReMeas[0][k + 1]),
                         toSingle(s.GamImMeas[0][k + 1]));
        return;
    }
    surface.ForeColor = kBlack;
    surface.Style = DrawStyle::Dotted;
    drawFrequencyGrid(surface, s.FMin, s.FMax);
    drawLevelGrid(surface, s.FMin, s.FMax);
    surface.Style = DrawStyle::Solid;
    for (int k = 1; k <= n - 1; ++k)
        surface.Line(toSingle(s.Freq[k]), toSingle(s.PlotMeas[0][k]), toSingle(s.Freq[k + 1]), toSingle(s.PlotMeas[0][k + 1]));
    if (s.DisplayMode == 2) surface.Line(toSingle(s.FMin), 0, toSingle(s.FMax), 0);  // 0 dB
}

void Form1::PlotMatched() {
    const WindowState& s = state;
    SlotPointArray plotWork{};
    fillPlotted(s, s.SwrMatched, plotWork);
    Picture1_0.ForeColor = kCyan;
    drawTrace(Picture1_0, 1, pointCount(s), [&](int k) { return matchedPoint(s, plotWork, k); });
}

void Form1::PlotBands(const SlotPointArray& swr) {
    const WindowState& s = state;
    SlotPointArray plotWork{};
    fillPlotted(s, swr, plotWork);
    PlotSurface& surface = Picture1_0;
    surface.DrawWidth = 2;
    for (int b = 0; b < 2; ++b) {
        if (Check1[b].Value() != 1) continue;
        surface.ForeColor = kLightBlue + b;
        // An edge index of 0 lies outside the data (a load into another range can leave
        // one): such a band has no segment. Reversed edges draw nothing either.
        const int lo = s.BandIdx[2 * b], hi = s.BandIdx[2 * b + 1];
        if (lo < 1 || hi > pointCount(s)) continue;
        drawTrace(surface, lo, hi, [&](int k) { return matchedPoint(s, plotWork, k); });
    }
    surface.DrawWidth = 1;
}

}  // namespace ostrelic
