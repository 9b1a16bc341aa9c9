/*
 * Converts chart bounds from double to single precision for the surface; the frequency scale sets
 * only the horizontal fields.
 */
#include "charts/display.h"

#include "charts/surface.h"

namespace ostrelic {

void applyFrequencyScale(PlotSurface& surface, double fMin, double fMax) {
    const float width = toSingle(fMax - fMin);
    if (width != 0) {
        surface.ScaleLeft = toSingle(fMin);
        surface.ScaleWidth = width;
        return;
    }
    // At fMin = 2 the left edge is 1.95, leaving the point mid-width.
    surface.ScaleLeft = toSingle(fMin - kSinglePointSpan / 2);
    surface.ScaleWidth = toSingle(kSinglePointSpan);
}

Scale scaleOf(double left, double top, double width, double height) {
    return {toSingle(left), toSingle(top), toSingle(width), toSingle(height)};
}

}  // namespace ostrelic
