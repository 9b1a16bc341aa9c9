#pragma once
// The plot surface on screen: a sunken 2-pixel border around the 336 × 336 drawing area,
// which shows the image the chart code draws on, and optionally a marker painted over it on
// screen alone (the image itself never holds it). What is drawn over the chart on request
// (the chart aids, the added measurements) comes as a whole image shown instead of the chart.
#include <QFrame>
#include <QPainter>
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
    // The image shown in place of the chart's own; a null image shows the chart's.
    void setShown(const QImage& shown);
    // What the drawing area shows, without the marker.
    const QImage& shownImage() const { return shown_.isNull() ? surface_.image() : shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintMarker(QPainter& p);
    const ImageSurface& surface_;
    std::optional<QPointF> marker_;
    QImage shown_;
};

}  // namespace ostrelic
