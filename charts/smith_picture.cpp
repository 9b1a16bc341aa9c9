#include "charts/smith_picture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace ostrelic {
namespace {

constexpr int kWidth = 339;
constexpr int kHeight = 340;
constexpr int kCentre = 169;  // pixel of reflection coefficient 0, in both directions
constexpr int kRadius = 164;  // pixels of reflection magnitude 1

const QColor kResistanceColour(96, 96, 255);
const QColor kReactanceColour(255, 96, 96);
const QColor kAxisColour(128, 0, 0);
const QColor kRimColour(0, 0, 192);

constexpr std::array<double, 6> kResistances = {0.2, 0.5, 1.0, 2.0, 5.0, 10.0};
constexpr std::array<double, 5> kReactances = {0.2, 0.5, 1.0, 2.0, 5.0};

// Reflection coefficient to picture coordinates. The painter draws unantialiased, so a
// point at integer coordinates fills the pixel of that number.
QPointF toPixel(double re, double im) { return {kCentre + kRadius * re, kCentre - kRadius * im}; }

double scaled(double length) { return kRadius * length; }

QString valueText(double v) { return QString::number(v, 'g', 3); }

QFont labelFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(8);
    return font;
}

// Constant-resistance circle r: centre r/(1+r) on the real axis, radius 1/(1+r).
void drawResistanceCircles(QPainter& p) {
    p.setPen(kResistanceColour);
    for (double r : kResistances)
        p.drawEllipse(toPixel(r / (1 + r), 0), scaled(1 / (1 + r)), scaled(1 / (1 + r)));
}

// Constant-reactance arc x: the circle centred on (1, 1/x) with radius 1/|x|, clipped to the
// unit disc.
void drawReactanceArcs(QPainter& p) {
    QPainterPath disc;
    disc.addEllipse(toPixel(0, 0), kRadius + 0.5, kRadius + 0.5);
    p.save();
    p.setClipPath(disc);
    p.setPen(kReactanceColour);
    for (double x : kReactances)
        for (double sign : {1.0, -1.0}) p.drawEllipse(toPixel(1, sign / x), scaled(1 / x), scaled(1 / x));
    p.restore();
}

// Resistance values just above the real axis, left of where each circle crosses it.
void drawResistanceValues(QPainter& p) {
    p.setPen(kAxisColour);
    const QFontMetrics metrics(p.font());
    for (double r : kResistances) {
        const QString text = valueText(r);
        const QPointF crossing = toPixel((r - 1) / (r + 1), 0);
        p.drawText(QPointF(crossing.x() - metrics.horizontalAdvance(text) - 1, kCentre - 2), text);
    }
}

// Reactance values just inside the rim, where each arc meets the outer circle.
void drawReactanceValues(QPainter& p) {
    p.setPen(kReactanceColour.darker(160));
    const QFontMetrics metrics(p.font());
    for (double x : kReactances) {
        for (double sign : {1.0, -1.0}) {
            const double xs = sign * x;
            const double d = std::pow(xs, 2) + 1;
            const double re = (std::pow(xs, 2) - 1) / d;
            const double im = 2 * xs / d;
            const QString text = valueText(xs);
            // Step inwards along the radius so the text stays on the chart.
            const QPointF inner = toPixel(re * 0.9, im * 0.9);
            const QRectF box(inner.x() - metrics.horizontalAdvance(text) / 2.0,
                             inner.y() - metrics.height() / 2.0, metrics.horizontalAdvance(text),
                             metrics.height());
            p.drawText(box, Qt::AlignCenter, text);
        }
    }
}

void drawAxisAndCentre(QPainter& p) {
    p.setPen(kAxisColour);
    p.drawLine(kCentre - kRadius, kCentre, kCentre + kRadius, kCentre);
    p.drawLine(kCentre, kCentre - 2, kCentre, kCentre + 2);
    p.fillRect(kCentre - 1, kCentre - 1, 3, 3, kAxisColour);
}

QImage drawSmithChart() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(labelFont());
    drawResistanceCircles(p);
    drawReactanceArcs(p);
    drawResistanceValues(p);
    drawReactanceValues(p);
    p.setPen(kRimColour);
    p.drawEllipse(toPixel(0, 0), kRadius, kRadius);
    drawAxisAndCentre(p);
    return image;
}

}  // namespace

const QImage& smithChartPicture() {
    static const QImage picture = drawSmithChart();
    return picture;
}

}  // namespace ostrelic
