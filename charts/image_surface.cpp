#include "charts/image_surface.h"

#include <QPainter>
#include <QPen>

#include "charts/smith_picture.h"

namespace ostrelic {
namespace {

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

ImageSurface::ImageSurface() : image_(kAreaPixels, kAreaPixels, QImage::Format_RGB32) {
    drawClear();
}

void ImageSurface::drawClear() {
    image_.fill(Qt::white);
    if (Picture() == Background::SmithChart) {
        QPainter p(&image_);
        p.drawImage(0, 0, smithChartPicture());  // unscaled, top-left on top-left
    }
}

void ImageSurface::pictureChanged() { drawClear(); }

// TODO(charts): pen styles, widths and clipping checked against the pixel tests
void ImageSurface::drawLine(float x1, float y1, float x2, float y2) {
    QPainter p(&image_);
    QPen pen(toQColor(paletteColour(ForeColor)));
    pen.setWidth(DrawWidth);
    if (Style == DrawStyle::Dotted) pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.drawLine(QPointF(toPixelX(x1), toPixelY(y1)), QPointF(toPixelX(x2), toPixelY(y2)));
}

void ImageSurface::drawPoint(float x, float y) {
    QPainter p(&image_);
    p.fillRect(QRectF(toPixelX(x), toPixelY(y), DrawWidth, DrawWidth), toQColor(paletteColour(ForeColor)));
}

void ImageSurface::drawCircle(float x, float y, float r) {
    QPainter p(&image_);
    p.setPen(QPen(toQColor(paletteColour(ForeColor)), DrawWidth));
    const double rx = r * kAreaPixels / ScaleWidth;
    p.drawEllipse(QPointF(toPixelX(x), toPixelY(y)), rx, rx);
}

}  // namespace ostrelic
