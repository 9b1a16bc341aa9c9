#pragma once
// The chart as the window shows it, with what is drawn over it on request.
#include <QImage>

namespace ostrelic {

class Form1;

// The chart as the window shows it: the added measurements that are on and the aids that are
// on drawn over the chart image (the grid only on its white pixels, so under everything
// drawn); the chart image itself when there is nothing to add.
QImage shownChart(const Form1& form, const QImage& chart);

}  // namespace ostrelic
