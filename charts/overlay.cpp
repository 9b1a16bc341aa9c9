#include "charts/overlay.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "charts/window_font.h"

namespace ostrelic {
namespace {

constexpr int kLegendLeft = 3, kLegendTop = 3, kLegendRow = 12, kSwatchWidth = 12, kLegendPad = 3;

QColor qcolour(Rgb c) { return QColor(c.r, c.g, c.b); }

// A pixel coordinate the painter can take: far-off points (absurd data) are held a little
// beyond the area, where they are clipped. Only a finite coordinate has one.
int pixel(double p) { return static_cast<int>(std::floor(std::clamp(p, -1000.0, 1336.0))); }
QPoint pixelOf(const PixelPoint& p) { return {pixel(p.x), pixel(p.y)}; }

// A point whose place is no number (the reflection of a load of exactly -50 ohm) is drawn
// nowhere, as the chart leaves out its own segments to such a point: a pixel of it would be
// undefined.
bool placed(const PixelPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The trace drawn in runs between the points that have no place; a run of one point is a dot.
void drawTrace(QPainter& p, const OverlayTrace& trace) {
    p.setPen(QPen(qcolour(trace.colour), trace.width));
    std::vector<QPoint> run;
    const auto drawRun = [&] {
        if (run.size() == 1) p.drawPoint(run.front());
        else p.drawPolyline(run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    for (const PixelPoint& at : trace.points) {
        if (placed(at)) run.push_back(pixelOf(at));
        else drawRun();
    }
    drawRun();
}

QPointF smithCentre(const Scale& scale) { return {scale.toPixelX(0), scale.toPixelY(0)}; }

// Constant-conductance circles and constant-susceptance arcs inside the unit circle.
QImage admittanceGrid(const Scale& scale, QSize size) {
    QImage grid(size, QImage::Format_ARGB32);
    grid.fill(Qt::transparent);
    {
        QPainter p(&grid);
        const QPointF c = smithCentre(scale);
        const double unit = smithRadiusPixels(scale, 1);
        QPainterPath inside;
        inside.addEllipse(c, unit, unit);
        p.setClipPath(inside);
        p.setPen(QPen(qcolour(kAdmittanceColour), 1));
        const double yScale = (scale.toPixelY(1) - scale.toPixelY(0)) / (scale.toPixelX(1) - scale.toPixelX(0));
        for (double g : {0.2, 0.5, 1.0, 2.0, 5.0}) {
            const double r = 1 / (1 + g);  // centre at -g/(1 + g): the circle touches -1
            p.drawEllipse(QPointF(c.x() - unit * g / (1 + g), c.y()), unit * r, unit * r);
        }
        for (double b : {0.2, 0.5, 1.0, 2.0, 5.0})
            for (double sign : {-1.0, 1.0}) {
                const double r = 1 / b;  // centre at -1 + j·(sign/b), through -1
                p.drawEllipse(QPointF(c.x() - unit, c.y() + yScale * unit * sign * r), unit * r, unit * r);
            }
    }
    return grid;
}

// The grid drawn where the chart is white. It depends on the scale alone, which changes only
// with the display, so the last one drawn is kept for the refreshes that follow.
void drawAdmittanceGrid(const Scale& scale, QImage& image) {
    static Scale kept;
    static QImage keptGrid;
    if (keptGrid.size() != image.size() || !(kept == scale)) keptGrid = admittanceGrid(scale, image.size()), kept = scale;
    const QImage& grid = keptGrid;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* over = reinterpret_cast<const QRgb*>(grid.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(over[x]) != 0 && (row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = over[x] | 0xFF000000;
    }
}

void drawCircle(QPainter& p, const OverlayCircle& circle) {
    p.setPen(QPen(qcolour(circle.colour), 1));
    p.drawEllipse(QPointF(circle.centre.x, circle.centre.y), circle.radius, circle.radius);
}

void drawMarks(const std::vector<PixelPoint>& marks, QPainter& p) {
    p.setPen(QPen(qcolour(kMarkColour), 1));
    for (const PixelPoint& m : marks) {
        if (!placed(m)) continue;
        const QPoint at = pixelOf(m);
        p.drawLine(at - QPoint(3, 0), at + QPoint(3, 0));
        p.drawLine(at - QPoint(0, 3), at + QPoint(0, 3));
    }
}

QFont legendFont() { return windowFont(7.5); }

void drawLegend(const std::vector<LegendEntry>& entries, QPainter& p) {
    const QFont font = legendFont();
    const QFontMetrics metrics(font);
    int textWidth = 0;
    for (const LegendEntry& e : entries)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(QString::fromStdString(e.text)));
    const int width = kLegendPad * 3 + kSwatchWidth + textWidth, height = kLegendPad * 2 + kLegendRow * static_cast<int>(entries.size());
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::white);
    p.drawRect(kLegendLeft, kLegendTop, width, height);
    p.setBrush(Qt::NoBrush);
    p.setFont(font);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SwatchPlace s = legendSwatch(i);
        p.fillRect(s.x - kSwatchWidth / 2, s.y - 1, kSwatchWidth, 3, qcolour(entries[i].colour));
        p.setPen(Qt::black);
        p.drawText(QRect(s.x + kSwatchWidth / 2 + kLegendPad, s.y - kLegendRow / 2, textWidth + 1, kLegendRow),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(entries[i].text));
    }
}

void drawAxisLabels(const std::vector<AxisLabel>& labels, QPainter& p) {
    QFont font = legendFont();
    font.setStyleStrategy(QFont::NoAntialias);  // the aid's one colour, nothing between
    const QFontMetrics metrics(font);
    p.setFont(font);
    p.setPen(QPen(qcolour(kMarkColour), 1));
    constexpr int kTick = 4, kArea = Scale::kAreaPixels;
    const int textHeight = metrics.height();
    for (const AxisLabel& label : labels) {
        if (!placed({label.x, label.y})) continue;
        const QString text = QString::fromStdString(label.text);
        const int width = metrics.horizontalAdvance(text) + 1;
        const int x = pixel(label.x), y = pixel(label.y);
        QRect box;
        switch (label.kind) {
            case AxisLabel::Kind::Frequency:
                p.drawLine(x, kArea - 1, x, kArea - kTick);
                box = QRect(x - width / 2, kArea - kTick - textHeight, width, textHeight);
                break;
            case AxisLabel::Kind::Caption: box = QRect(2, y - textHeight / 2, width, textHeight); break;
            case AxisLabel::Kind::Trace:
                p.drawEllipse(QPoint(x, y), 2, 2);
                box = QRect(x + 4, y - textHeight, width, textHeight);
                break;
        }
        // Wholly on the area: a text at an edge is moved in, not cut.
        box.moveLeft(std::clamp(box.left(), 0, kArea - width));
        box.moveTop(std::clamp(box.top(), 0, kArea - textHeight));
        p.drawText(box, Qt::AlignCenter, text);
    }
}

}  // namespace

SwatchPlace legendSwatch(std::size_t entry) {
    return {kLegendLeft + kLegendPad + kSwatchWidth / 2,
            kLegendTop + kLegendPad + kLegendRow / 2 + kLegendRow * static_cast<int>(entry)};
}

double smithRadiusPixels(const Scale& scale, double rho) {
    return std::fabs(scale.toPixelX(static_cast<float>(rho)) - scale.toPixelX(0));
}

bool ChartOverlay::empty() const {
    return !admittanceGrid && traces.empty() && circles.empty() && marks.empty() && axisLabels.empty() && legend.empty();
}

QImage overlaid(const QImage& chart, const ChartOverlay& overlay) {
    if (overlay.empty()) return chart;
    QImage shown = chart.copy();
    if (overlay.admittanceGrid) drawAdmittanceGrid(*overlay.admittanceGrid, shown);
    QPainter p(&shown);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const OverlayTrace& trace : overlay.traces) drawTrace(p, trace);
    for (const OverlayCircle& circle : overlay.circles) drawCircle(p, circle);
    drawMarks(overlay.marks, p);
    drawAxisLabels(overlay.axisLabels, p);
    if (!overlay.legend.empty()) drawLegend(overlay.legend, p);
    return shown;
}

}  // namespace ostrelic
