#pragma once
// Keyboard focus shown where the style shows none: the value scroll bars and the chart. A ring
// in the highlight colour along the widget's edge, drawn over what the widget drew, while it has
// the focus; for the chart it lies on the border alone, never on the drawing area.
#include <QScrollBar>
#include <QWidget>

namespace ostrelic {

// Draws the ring, `width` pixels wide, when widget has the focus; call at the end of its paint.
void paintFocusRing(QWidget& widget, int width);

// The window's value scroll bars: Fusion's, with the ring.
class FocusScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ostrelic
