/*
 * Passes the public drawing calls on to protected virtual primitives that a subclass supplies.
 * Polyline reaches the subclass as one drawLine per neighbouring pair unless it overrides
 * drawPolyline.
 */
#include "charts/surface.h"

namespace ostrelic {

Rgb paletteColour(int index) {
    switch (index) {
        case 3: return {0x00, 0x80, 0x80};   // cyan
        case 9: return {0x00, 0x00, 0xFF};   // light blue
        case 10: return {0x00, 0xFF, 0x00};  // light green
        case 12: return {0xFF, 0x00, 0x00};  // light red
        default: return {0x00, 0x00, 0x00};  // black
    }
}

void PlotSurface::setPicture(Background picture) {
    // Stored before the hook runs, so pictureChanged already sees the new value through Picture().
    picture_ = picture;
    pictureChanged();
}

void PlotSurface::setScale(const Scale& scale) {
    ScaleLeft = scale.left;
    ScaleTop = scale.top;
    ScaleWidth = scale.width;
    ScaleHeight = scale.height;
}

void PlotSurface::Cls() { drawClear(); }

void PlotSurface::Line(float x1, float y1, float x2, float y2) { drawLine(x1, y1, x2, y2); }

void PlotSurface::Polyline(std::span<const UserPoint> points) {
    // An overriding drawPolyline is therefore called with at least one point.
    if (points.empty()) return;
    drawPolyline(points);
}

void PlotSurface::drawPolyline(std::span<const UserPoint> points) {
    // Starts at 1, so a single point draws nothing.
    for (std::size_t k = 1; k < points.size(); ++k) drawLine(points[k - 1].x, points[k - 1].y, points[k].x, points[k].y);
}

void PlotSurface::PSet(float x, float y) { drawPoint(x, y); }

void PlotSurface::Circle(float x, float y, float r) { drawCircle(x, y, r); }

}  // namespace ostrelic
