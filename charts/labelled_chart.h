#pragma once
// The chart with lines of text beneath it, for a picture that explains itself: the chart
// image unchanged at the top, the lines in black on white below, the image widened when a
// line needs more room than the chart's width.
#include <QImage>
#include <string>
#include <vector>

namespace ostrelic {

// Where the chart lies in the labelled image: centred horizontally, at the top.
int labelledChartLeft(const QImage& labelled, const QImage& chart);

QImage labelledChart(const QImage& chart, const std::vector<std::string>& lines);

}  // namespace ostrelic
