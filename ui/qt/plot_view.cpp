#include "ui/qt/plot_view.h"

#include <QPainter>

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
    p.drawImage(contentsRect().topLeft(), surface_.image());
}

}  // namespace ostrelic
