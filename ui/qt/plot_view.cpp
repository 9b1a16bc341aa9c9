#include "ui/qt/plot_view.h"

#include <QContextMenuEvent>
#include <QMenu>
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

namespace ostrelic {

void PlotView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setToolTipsVisible(true);  // a disabled entry says why
    menu.addActions(actions());
    menu.exec(event->globalPos());
}

}  // namespace ostrelic
