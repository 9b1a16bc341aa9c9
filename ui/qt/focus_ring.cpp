#include "ui/qt/focus_ring.h"

#include <QPainter>

namespace ostrelic {

void paintFocusRing(QWidget& widget, int width) {
    if (!widget.hasFocus()) return;
    QPainter p(&widget);
    const QColor colour = widget.palette().color(QPalette::Active, QPalette::Highlight);
    const QRect r = widget.rect();
    // Four bands, so that the ring covers exactly `width` pixels at each edge.
    p.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    p.fillRect(QRect(r.left(), r.bottom() + 1 - width, r.width(), width), colour);
    p.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
    p.fillRect(QRect(r.right() + 1 - width, r.top(), width, r.height()), colour);
}

void FocusScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    paintFocusRing(*this, 1);
}

}  // namespace ostrelic
