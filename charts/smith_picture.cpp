#include "charts/smith_picture.h"

#include <QPainter>

namespace ostrelic {
namespace {

// TODO(window): the full artwork
QImage drawSmithChart() {
    QImage image(339, 340, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 255));
    p.drawEllipse(QPointF(169, 169), 164, 164);
    return image;
}

}  // namespace

const QImage& smithChartPicture() {
    static const QImage picture = drawSmithChart();
    return picture;
}

}  // namespace ostrelic
