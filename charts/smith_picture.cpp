#include "charts/smith_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/numtext.h"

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
const QColor kReactanceText(160, 0, 0);

constexpr std::array<double, 6> kResistances = {0.2, 0.5, 1.0, 2.0, 5.0, 10.0};
constexpr std::array<double, 5> kReactances = {0.2, 0.5, 1.0, 2.0, 5.0};

// Reflection coefficient to picture coordinates. The painter draws unantialiased, so a
// point at integer coordinates fills the pixel of that number.
QPointF toPixel(double re, double im) { return {kCentre + kRadius * re, kCentre - kRadius * im}; }

double scaled(double length) { return kRadius * length; }

// Values are written in a pixel font of our own, 3 x 5 pixels a character, so that the
// picture needs no font machinery (it is drawn without a GUI application too) and comes
// out the same on every machine.
constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;
constexpr int kGlyphAdvance = kGlyphWidth + 1;

// Each row of a glyph is three bits, the leftmost pixel in the highest bit.
std::array<std::uint8_t, kGlyphHeight> glyph(char c) {
    switch (c) {
        case '0':
            return {7, 5, 5, 5, 7};
        case '1':
            return {2, 6, 2, 2, 7};
        case '2':
            return {7, 1, 7, 4, 7};
        case '3':
            return {7, 1, 3, 1, 7};
        case '4':
            return {5, 5, 7, 1, 1};
        case '5':
            return {7, 4, 7, 1, 7};
        case '6':
            return {7, 4, 7, 5, 7};
        case '7':
            return {7, 1, 1, 2, 2};
        case '8':
            return {7, 5, 7, 5, 7};
        case '9':
            return {7, 5, 7, 1, 7};
        case '.':
            return {0, 0, 0, 0, 2};
        case '-':
            return {0, 0, 7, 0, 0};
        default:
            return {0, 0, 0, 0, 0};
    }
}

std::string valueText(double v) { return plainNumberText(v, NumberLocale{}); }

int textWidth(const std::string& text) { return static_cast<int>(text.size()) * kGlyphAdvance - 1; }

// Writes text with its top-left pixel at (left, top).
void writeText(QImage& image, int left, int top, const std::string& text, QColor colour) {
    for (char c : text) {
        const auto rows = glyph(c);
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < kGlyphWidth; ++x)
                if (rows[static_cast<std::size_t>(y)] & (4 >> x))
                    image.setPixelColor(left + x, top + y, colour);
        left += kGlyphAdvance;
    }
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
void writeResistanceValues(QImage& image) {
    for (double r : kResistances) {
        const std::string text = valueText(r);
        const QPointF crossing = toPixel((r - 1) / (r + 1), 0);
        writeText(image, static_cast<int>(crossing.x()) - textWidth(text) - 1, kCentre - 1 - kGlyphHeight - 1,
                  text, kAxisColour);
    }
}

// Reactance values just inside the rim, where each arc meets the outer circle.
void writeReactanceValues(QImage& image) {
    for (double x : kReactances) {
        for (double sign : {1.0, -1.0}) {
            const double xs = sign * x;
            const double d = std::pow(xs, 2) + 1;
            const double re = (std::pow(xs, 2) - 1) / d;
            const double im = 2 * xs / d;
            const std::string text = valueText(xs);
            // Step inwards along the radius so the text stays on the chart.
            const QPointF inner = toPixel(re * 0.92, im * 0.92);
            writeText(image, static_cast<int>(std::lround(inner.x() - textWidth(text) / 2.0)),
                      static_cast<int>(std::lround(inner.y() - kGlyphHeight / 2.0)), text, kReactanceText);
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
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        drawResistanceCircles(p);
        drawReactanceArcs(p);
    }
    writeResistanceValues(image);
    writeReactanceValues(image);
    QPainter p(&image);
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
