/*
 * Builds a new image that holds the chart with lines of text under it. The size is worked out
 * first, with the same font that later draws the text, so the image has room for the widest line.
 */
#include "charts/labelled_chart.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace ostrelic {
namespace {

constexpr int kMargin = 6;

// The band figures are laid out in columns, so the lines are written in a fixed-width font.
QFont labelFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(8);
    return font;
}

}  // namespace

// Has to stay the same expression as the x passed to drawImage in labelledChart. A 336 pixel chart
// in a 412 pixel image starts at column 38.
int labelledChartLeft(const QImage& labelled, const QImage& chart) { return (labelled.width() - chart.width()) / 2; }

QImage labelledChart(const QImage& chart, const std::vector<std::string>& lines) {
    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    int textWidth = 0;
    for (const auto& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(QString::fromStdString(line)));
    const int width = std::max(chart.width(), textWidth + 2 * kMargin);
    const int height = chart.height() + 2 * kMargin + metrics.lineSpacing() * static_cast<int>(lines.size());

    QImage labelled(width, height, QImage::Format_RGB32);
    labelled.fill(Qt::white);
    QPainter painter(&labelled);
    painter.drawImage((width - chart.width()) / 2, 0, chart);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline and not the top of the text, so the ascent is added below the
    // margin.
    int baseline = chart.height() + kMargin + metrics.ascent();
    for (const auto& line : lines) {
        painter.drawText(kMargin, baseline, QString::fromStdString(line));
        baseline += metrics.lineSpacing();
    }
    return labelled;
}

}  // namespace ostrelic
