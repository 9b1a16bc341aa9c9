#pragma once
// The plot surface on screen: a sunken 2-pixel border around the 336 × 336 drawing area,
// which shows the image the chart code draws on, and optionally a marker painted over it on
// screen alone (the image itself never holds it).
#include <QFrame>
#include <QPointF>
#include <optional>

#include "charts/image_surface.h"

namespace ostrelic {

class PlotView : public QFrame {
public:
    PlotView(const ImageSurface& surface, QWidget* parent);

    // The marker's centre in drawing-area pixels; nullopt hides it.
    void setMarker(std::optional<QPointF> pixel);
    std::optional<QPointF> marker() const { return marker_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ImageSurface& surface_;
    std::optional<QPointF> marker_;
};

}  // namespace ostrelic
