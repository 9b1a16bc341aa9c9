#pragma once
// The plot surface realised on a 336 × 336 image: what the window shows and what the
// command-line tool writes. Lines, dots and circles are set pixel by pixel, without
// smoothing, so that a pen of width 1 or 2 and the dotted style look as the chart
// expects and a whole chart of a few thousand segments draws in well under a millisecond.
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

#include "charts/surface.h"

namespace ostrelic {

class ImageSurface : public PlotSurface {
public:
    ImageSurface();
    const QImage& image() const { return image_; }

protected:
    void drawClear() override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawPolyline(std::span<const UserPoint> points) override;
    void drawPoint(float x, float y) override;
    void drawCircle(float x, float y, float r) override;
    void pictureChanged() override;

private:
    // The image is restored to its background in tiles of kTile pixels of one row: a bit per
    // tile, set by every pixel drawn into it since.
    static constexpr int kTile = 16;
    using RowTiles = std::uint32_t;

    // The current colour and width over the image's pixels, for one drawing call.
    struct Pen {
        QRgb* bits;
        int stride;  // pixels per row
        int width;
        double cornerOffset;  // from a point to the pen's top-left corner, in pixels
        QRgb colour;
        RowTiles* drawn;  // the tiles drawn on, by row
        // Sets the width × width block of pixels with its top-left corner at (ix, iy);
        // whatever falls outside the area is clipped.
        void plot(int ix, int iy) const;
        void plotBlock(int ix, int iy) const;
        // The pixel the pen's top-left corner falls on for the fractional pixel coordinate p.
        int corner(double p) const;
        // The segment between two points in pixel coordinates.
        void segment(double ax, double ay, double bx, double by, bool dotted) const;
    };
    Pen pen();
    // The image made the background again, sharing its pixels.
    void resetToBackground();

    QImage background_;  // white, or the Smith chart picture on white
    QImage image_;
    std::array<RowTiles, kAreaPixels> drawn_{};  // what differs from the background, while image_ is its own
    std::vector<double> pixels_;                 // a polyline's points in pixel coordinates, x and y in turn
};

}  // namespace ostrelic
