#pragma once
// The plot surface realised on a 336 × 336 image: what the window shows and what the
// command-line tool writes. Lines, dots and circles are set pixel by pixel, without
// smoothing, so that a pen of width 1 or 2 and the dotted style look as the chart
// expects and a whole chart of a few thousand segments draws in well under a millisecond.
#include <QImage>

#include "charts/surface.h"

namespace ostrelic {

class ImageSurface : public PlotSurface {
public:
    ImageSurface();
    const QImage& image() const { return image_; }

protected:
    void drawClear() override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawPoint(float x, float y) override;
    void drawCircle(float x, float y, float r) override;
    void pictureChanged() override;

private:
    // The current colour and width over the image's pixels, for one drawing call.
    struct Pen {
        QRgb* bits;
        int stride;  // pixels per row
        int width;
        QRgb colour;
        // Sets the width × width block of pixels with its top-left corner at (ix, iy);
        // whatever falls outside the area is clipped.
        void plot(int ix, int iy) const;
    };
    Pen pen();
    // The pixel the pen's top-left corner falls on for the fractional pixel coordinate p.
    int penCorner(double p) const;

    QImage background_;  // white, or the Smith chart picture on white
    QImage image_;
};

}  // namespace ostrelic
