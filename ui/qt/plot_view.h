#pragma once
// The plot surface on screen: a sunken 2-pixel border around the 336 × 336 drawing area,
// which shows the image the chart code draws on. Its context menu holds the actions added to it.
#include <QFrame>

#include "charts/image_surface.h"

namespace ostrelic {

class PlotView : public QFrame {
public:
    PlotView(const ImageSurface& surface, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const ImageSurface& surface_;
};

}  // namespace ostrelic
