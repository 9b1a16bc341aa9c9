#pragma once
// The plot surface realised on a 336 × 336 image: what the window shows and what the
// command-line tool writes.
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
    QImage image_;
};

}  // namespace ostrelic
