#include "charts/image_surface.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
    resetToBackground();
}

void ImageSurface::resetToBackground() {
    image_ = background_;  // shared until the first pixel is set
    drawn_.fill(0);
}

// A chart sets a few thousand pixels, mostly along its traces: copying back the tiles drawn on
// is a small part of copying the whole background. That holds while the image's pixels are its
// own; shared (with the background, or with a copy someone holds) they are replaced whole.
void ImageSurface::drawClear() {
    if (!image_.isDetached()) return resetToBackground();
    auto* to = reinterpret_cast<QRgb*>(image_.bits());  // its own already: no copy
    const auto* from = reinterpret_cast<const QRgb*>(background_.constBits());
    const auto toStride = static_cast<std::size_t>(image_.bytesPerLine() / 4);
    const auto fromStride = static_cast<std::size_t>(background_.bytesPerLine() / 4);
    for (std::size_t y = 0; y < drawn_.size(); ++y) {
        for (RowTiles tiles = drawn_[y]; tiles != 0;) {  // each run of neighbouring tiles at once
            const int first = std::countr_zero(tiles), run = std::countr_one(tiles >> first);
            const std::size_t x = static_cast<std::size_t>(first) * kTile;
            std::memcpy(to + y * toStride + x, from + y * fromStride + x, static_cast<std::size_t>(run) * kTile * 4);
            tiles &= ~(((RowTiles{1} << run) - 1) << first);
        }
        drawn_[y] = 0;
    }
}

// Callers keep p within a few areas of the drawing area, so truncating after the shift is
// the floor.
inline int ImageSurface::Pen::corner(double p) const {
    constexpr int kShift = 8 * kArea;
    return static_cast<int>(p - cornerOffset + kShift) - kShift;
}

ImageSurface::Pen ImageSurface::pen() {
    const Rgb c = paletteColour(ForeColor);
    const int width = std::max(DrawWidth, 1);
    // bits() detaches the image from a copy someone holds, so the copy is never drawn on.
    return {reinterpret_cast<QRgb*>(image_.bits()), static_cast<int>(image_.bytesPerLine() / 4), width,
            (width - 1) / 2.0, qRgb(c.r, c.g, c.b), drawn_.data()};
}

// One pixel inline, as most of a trace's segments are a pixel or two long; a wider pen apart.
inline void ImageSurface::Pen::plot(int ix, int iy) const {
    if (width != 1) return plotBlock(ix, iy);
    if (ix >= 0 && ix < kArea && iy >= 0 && iy < kArea) {
        bits[iy * stride + ix] = colour;
        drawn[iy] |= RowTiles{1} << (ix / kTile);
    }
}

void ImageSurface::Pen::plotBlock(int ix, int iy) const {
    const int x0 = std::max(ix, 0), x1 = std::min(ix + width, kArea);
    if (x0 >= x1) return;
    const RowTiles tiles = ((RowTiles{2} << ((x1 - 1) / kTile)) - 1) & ~((RowTiles{1} << (x0 / kTile)) - 1);
    for (int y = std::max(iy, 0); y < std::min(iy + width, kArea); ++y) {
        for (int x = x0; x < x1; ++x) bits[y * stride + x] = colour;
        drawn[y] |= tiles;
    }
}

void ImageSurface::Pen::segment(double ax, double ay, double bx, double by, bool dotted) const {
    constexpr double lo = -kClipMargin, hi = kArea + kClipMargin;
    if (ax >= lo && ax <= hi && ay >= lo && ay <= hi && bx >= lo && bx <= hi && by >= lo && by <= hi) {
        // Within the clip square clipSegment keeps the whole segment: every quotient q/p it
        // forms is at most 0 or at least 1 (rounding keeps q ≥ p), so t0 = 0 and t1 = 1
        // exactly, and its ends are a + 0·d = a and a + 1·d, the sums formed here.
        bx = ax + (bx - ax);
        by = ay + (by - ay);
    } else if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by) ||
               !clipSegment(ax, ay, bx, by)) {
        return;
    }
    // Bresenham between the pen corners of the two ends, both ends included.
    int x = corner(ax), y = corner(ay);
    const int ex = corner(bx), ey = corner(by);
    const int dx = std::abs(ex - x), dy = -std::abs(ey - y);
    const int sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
    if (dx == 0 || dy == 0) {  // a row or a column (the grid): Bresenham moves one pixel along it a step
        const int ux = dx == 0 ? 0 : sx, uy = dy == 0 ? 0 : sy;
        for (int step = 0; step <= dx - dy; step += dotted ? kDotPeriod : 1) plot(x + ux * step, y + uy * step);
        return;
    }
    int err = dx + dy;
    for (int step = 0;; ++step) {
        if (!dotted || step % kDotPeriod == 0) plot(x, y);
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

void ImageSurface::drawLine(float x1, float y1, float x2, float y2) {
    pen().segment(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2), Style == DrawStyle::Dotted);
}

// Every point is turned into pixels once, and one pen serves the whole trace.
void ImageSurface::drawPolyline(std::span<const UserPoint> points) {
    const Scale s = scale();
    const std::size_t n = 2 * points.size();
    if (pixels_.size() < n) pixels_.resize(n);  // grown once, for the longest trace
    for (std::size_t k = 0; k < points.size(); ++k) {
        pixels_[2 * k] = s.toPixelX(points[k].x);
        pixels_[2 * k + 1] = s.toPixelY(points[k].y);
    }
    const Pen p = pen();
    const bool dotted = Style == DrawStyle::Dotted;
    for (std::size_t i = 2; i < n; i += 2) p.segment(pixels_[i - 2], pixels_[i - 1], pixels_[i], pixels_[i + 1], dotted);
}

void ImageSurface::drawPoint(float x, float y) {
    const double px = toPixelX(x), py = toPixelY(y);
    if (!std::isfinite(px) || !std::isfinite(py)) return;
    if (px < -kClipMargin || px > kArea + kClipMargin || py < -kClipMargin || py > kArea + kClipMargin) return;
    const Pen p = pen();
    p.plot(p.corner(px), p.corner(py));
}

// Midpoint circle around the pixel of the centre, the radius rounded to whole pixels.
void ImageSurface::drawCircle(float x, float y, float r) {
    const double pcx = toPixelX(x), pcy = toPixelY(y);
    const double pr = std::abs(static_cast<double>(r) * kArea / ScaleWidth);
    if (!std::isfinite(pr) || pr > 4.0 * kArea || !(std::abs(pcx) < 5.0 * kArea) || !(std::abs(pcy) < 5.0 * kArea))
        return;  // no part of it could reach the area
    const Pen p = pen();
    const int cx = p.corner(pcx), cy = p.corner(pcy);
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
