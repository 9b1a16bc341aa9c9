#include "ui/qt/plot_view.h"

#include <QPainter>

#include "ui/qt/focus_ring.h"

namespace ostrelic {

PlotView::PlotView(const ImageSurface& surface, QWidget* parent) : QFrame(parent), surface_(surface) {
    // A window panel frame is always two pixels wide, whatever the style.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    p.drawImage(contentsRect().topLeft(), shownImage());
    if (marker_) paintMarker(p);
    p.end();
    paintFocusRing(*this, frameWidth());
}

void PlotView::paintMarker(QPainter& p) {
    // A ring with a cross, in a colour the chart never uses, clipped to the drawing area.
    p.setClipRect(contentsRect());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC0, 0x00, 0xC0), 1.5));
    const QPointF centre = contentsRect().topLeft() + *marker_;
    p.drawEllipse(centre, 5.0, 5.0);
    p.drawLine(centre - QPointF(8, 0), centre + QPointF(8, 0));
    p.drawLine(centre - QPointF(0, 8), centre + QPointF(0, 8));
}

void PlotView::setShown(const QImage& shown) {
    shown_ = shown;
    update();
}

void PlotView::setMarker(std::optional<QPointF> pixel) {
    if (pixel == marker_) return;
    marker_ = pixel;
    update();
}

}  // namespace ostrelic
