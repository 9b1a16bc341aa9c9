#include "charts/image_surface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/smith_picture.h"

namespace ostrelic {
namespace {

constexpr int kArea = PlotSurface::kAreaPixels;
// Segments are cut to the area widened by this margin (pixels) before they are rasterised,
// so that a point far off the chart, even at the limits of a float, costs nothing.
constexpr double kClipMargin = 4;
// The dotted style: one pixel set, then two left clear.
constexpr int kDotPeriod = 3;

// Cuts the segment p0-p1 to the clip square (Liang-Barsky). False when nothing is left.
bool clipSegment(double& x0, double& y0, double& x1, double& y1) {
    const double lo = -kClipMargin, hi = kArea + kClipMargin;
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo, hi - x0, y0 - lo, hi - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

}  // namespace

ImageSurface::ImageSurface() : image_(kArea, kArea, QImage::Format_RGB32) { pictureChanged(); }

void ImageSurface::pictureChanged() {
    background_ = QImage(kArea, kArea, QImage::Format_RGB32);
    background_.fill(Qt::white);
    if (Picture() == Background::SmithChart) {
        QPainter p(&background_);
        p.drawImage(0, 0, smithChartPicture());  // unscaled, top-left on top-left
    }
    drawClear();
}

void ImageSurface::drawClear() {
    image_ = background_;  // shared until the first pixel is set
}

// Callers keep p within a few areas of the drawing area, so truncating after the shift is
// the floor.
int ImageSurface::penCorner(double p) const {
    constexpr int kShift = 8 * kArea;
    return static_cast<int>(p - (std::max(DrawWidth, 1) - 1) / 2.0 + kShift) - kShift;
}

ImageSurface::Pen ImageSurface::pen() {
    const Rgb c = paletteColour(ForeColor);
    // bits() detaches the image from a copy someone holds, so the copy is never drawn on.
    return {reinterpret_cast<QRgb*>(image_.bits()), static_cast<int>(image_.bytesPerLine() / 4),
            std::max(DrawWidth, 1), qRgb(c.r, c.g, c.b)};
}

void ImageSurface::Pen::plot(int ix, int iy) const {
    if (width == 1) {
        if (ix >= 0 && ix < kArea && iy >= 0 && iy < kArea) bits[iy * stride + ix] = colour;
        return;
    }
    for (int y = std::max(iy, 0); y < std::min(iy + width, kArea); ++y)
        for (int x = std::max(ix, 0); x < std::min(ix + width, kArea); ++x) bits[y * stride + x] = colour;
}

void ImageSurface::drawLine(float x1, float y1, float x2, float y2) {
    double ax = toPixelX(x1), ay = toPixelY(y1), bx = toPixelX(x2), by = toPixelY(y2);
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
    if (!clipSegment(ax, ay, bx, by)) return;
    // Bresenham between the pen corners of the two ends, both ends included.
    int x = penCorner(ax), y = penCorner(ay);
    const int ex = penCorner(bx), ey = penCorner(by);
    const int dx = std::abs(ex - x), dy = -std::abs(ey - y);
    const int sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
    const bool dotted = Style == DrawStyle::Dotted;
    const Pen p = pen();
    int err = dx + dy;
    for (int step = 0;; ++step) {
        if (!dotted || step % kDotPeriod == 0) p.plot(x, y);
        if (x == ex && y == ey) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void ImageSurface::drawPoint(float x, float y) {
    const double px = toPixelX(x), py = toPixelY(y);
    if (!std::isfinite(px) || !std::isfinite(py)) return;
    if (px < -kClipMargin || px > kArea + kClipMargin || py < -kClipMargin || py > kArea + kClipMargin) return;
    pen().plot(penCorner(px), penCorner(py));
}

// Midpoint circle around the pixel of the centre, the radius rounded to whole pixels.
void ImageSurface::drawCircle(float x, float y, float r) {
    const double pcx = toPixelX(x), pcy = toPixelY(y);
    const double pr = std::abs(static_cast<double>(r) * kArea / ScaleWidth);
    if (!std::isfinite(pr) || pr > 4.0 * kArea || !(std::abs(pcx) < 5.0 * kArea) || !(std::abs(pcy) < 5.0 * kArea))
        return;  // no part of it could reach the area
    const int cx = penCorner(pcx), cy = penCorner(pcy);
    const Pen p = pen();
    int dx = static_cast<int>(std::lround(pr)), dy = 0, err = 1 - dx;
    while (dx >= dy) {
        for (const auto& [ox, oy] : {std::pair{dx, dy}, {dy, dx}, {-dy, dx}, {-dx, dy}, {-dx, -dy}, {-dy, -dx},
                                    {dy, -dx}, {dx, -dy}})
            p.plot(cx + ox, cy + oy);
        ++dy;
        if (err < 0) {
            err += 2 * dy + 1;
        } else {
            --dx;
            err += 2 * (dy - dx) + 1;
        }
    }
}

}  // namespace ostrelic
