#pragma once
// What is drawn over the chart on request, as plain figures in drawing-area pixels, and their
// painting over the chart image. The form says what there is to draw (it knows the traces, the
// bands and the aids that are on); this piece alone knows how it is painted, so the form stays
// headless and the chart image itself is never touched. The figures are plain data: a header
// that only makes them needs no Qt.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "charts/scale.h"
#include "charts/surface.h"

class QImage;

namespace ostrelic {

// The colours of the aids; the chart itself uses none of them.
inline constexpr Rgb kAdmittanceColour{0xA8, 0xDC, 0xA8};
inline constexpr Rgb kTargetColour{0xC8, 0xA0, 0x00};
inline constexpr Rgb kMarkColour{0x50, 0x50, 0x50};
inline constexpr Rgb kSearchBandColour{0xC0, 0x00, 0xC0};

// A trace drawn from point to point, a lone point as a dot.
struct OverlayTrace {
    std::vector<PixelPoint> points;
    Rgb colour;
    int width = 1;
};

// A circle about a centre that may lie between pixels.
struct OverlayCircle {
    PixelPoint centre;
    double radius = 0;
    Rgb colour;
};

// A text of the frequency axis aid and the drawing-area pixel it is anchored at.
struct AxisLabel {
    // Frequency: a frequency under the rectangular plot, centred over x with its tick up from the
    // bottom edge. Caption: a grid line's caption above the chart's own ones, at the left edge,
    // centred on the line's y. Trace: a frequency beside its mark at a point of the matched
    // Smith trace.
    enum class Kind { Frequency, Caption, Trace };
    Kind kind = Kind::Frequency;
    double x = 0, y = 0;
    std::string text;
    bool operator==(const AxisLabel&) const = default;
};

// A legend entry, top to bottom, and where entry i's colour swatch lies (its centre, in
// drawing-area pixels).
struct LegendEntry {
    std::string text;
    Rgb colour;
    bool operator==(const LegendEntry&) const = default;
};
struct SwatchPlace {
    int x = 0, y = 0;
};
SwatchPlace legendSwatch(std::size_t entry);

// The radius in pixels of the circle of reflection magnitude rho in the Smith display.
double smithRadiusPixels(const Scale& scale, double rho);

// Everything drawn over the chart, each kind over the ones before it.
struct ChartOverlay {
    // The Smith display's scale when its admittance grid is drawn: on the chart's white pixels
    // alone, so under everything the chart draws.
    std::optional<Scale> admittanceGrid;
    std::vector<OverlayTrace> traces;
    std::vector<OverlayCircle> circles;
    std::vector<PixelPoint> marks;  // small crosses in kMarkColour
    std::vector<AxisLabel> axisLabels;
    std::vector<LegendEntry> legend;  // a boxed legend at the top left

    bool empty() const;
};

// The chart with the overlay drawn over it; the chart image itself when there is nothing to
// draw.
QImage overlaid(const QImage& chart, const ChartOverlay& overlay);

}  // namespace ostrelic
