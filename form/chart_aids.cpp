#include "form/chart_aids.h"
#include "form/added_measurements.h"
#include "form/shown_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "charts/display.h"
#include "form/form.h"
#include "form/ladder_slots.h"
#include "core/numtext.h"
#include "form/readout.h"
#include "form/search_options.h"

namespace ostrelic {
namespace {

constexpr int kLegendLeft = 3, kLegendTop = 3, kLegendRow = 12, kSwatchWidth = 12, kLegendPad = 3;
// The chart's own colours, for the legend.
constexpr Rgb kMeasuredColour{0x00, 0x00, 0x00}, kMatchedColour{0x00, 0x80, 0x80};
constexpr Rgb kBandColours[] = {{0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}};

QColor qcolour(Rgb c) { return QColor(c.r, c.g, c.b); }

bool smith(const Form1& form) { return form.state.DisplayMode == Display::Smith; }

// A pixel coordinate the painter can take: far-off points (absurd data) are held a little
// beyond the area, where they are clipped.
int pixel(double p) { return static_cast<int>(std::floor(std::clamp(p, -1000.0, 1336.0))); }

// Where a point of a trace is drawn, as the chart places its own: the reflection in the Smith
// display, the plotted VSWR or return loss over frequency in the others.
QPoint placeOf(const Form1& form, const Scale& scale, double freq, double re, double im, double swr) {
    if (smith(form)) return {pixel(scale.toPixelX(toSingle(re))), pixel(scale.toPixelY(toSingle(im)))};
    return {pixel(scale.toPixelX(toSingle(freq))),
            pixel(scale.toPixelY(toSingle(plottedValue(swr, form.state.PlotKind))))};
}

void drawPolyline(QPainter& p, const std::vector<QPoint>& points, Rgb colour) {
    p.setPen(QPen(qcolour(colour), 1));
    if (points.size() == 1) p.drawPoint(points.front());
    else p.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void drawAddedTraces(const Form1& form, const Scale& scale, QPainter& p) {
    const auto ladder = ladderOn(form);
    for (std::size_t i = 0; i < form.addedMeasurements().size(); ++i) {
        const AddedMeasurement& m = form.addedMeasurements()[i];
        if (!m.on) continue;
        const AddedTrace t = addedTrace(m, ladder, form.partModels());
        std::vector<QPoint> measured, matched;
        for (std::size_t k = 0; k < t.freq.size(); ++k) {
            measured.push_back(placeOf(form, scale, t.freq[k], t.gamReMeas[k], t.gamImMeas[k], t.swrMeas[k]));
            matched.push_back(placeOf(form, scale, t.freq[k], t.gamRe[k], t.gamIm[k], t.swr[k]));
        }
        drawPolyline(p, measured, lighterColour(addedColour(i)));
        drawPolyline(p, matched, addedColour(i));
    }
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

void drawTargetCircle(const Form1& form, const Scale& scale, QPainter& p) {
    const double s = form.chartAids().targetVswr;
    if (!(s > 1) || !std::isfinite(s)) return;
    const double r = smithRadiusPixels(scale, (s - 1) / (s + 1));
    p.setPen(QPen(qcolour(kTargetColour), 1));
    p.drawEllipse(smithCentre(scale), r, r);
}

void drawMarks(const Form1& form, QPainter& p) {
    p.setPen(QPen(qcolour(kMarkColour), 1));
    for (const FrequencyMark& m : frequencyMarks(form)) {
        const QPoint at(pixel(m.x), pixel(m.y));
        p.drawLine(at - QPoint(3, 0), at + QPoint(3, 0));
        p.drawLine(at - QPoint(0, 3), at + QPoint(0, 3));
    }
}

QFont legendFont() {
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(7.5);
    return font;
}

void drawLegend(const Form1& form, QPainter& p) {
    const auto entries = legendEntries(form);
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

// A step of the frequency axis: mantissa × 10^exponent MHz.
struct AxisStep {
    int mantissa = 1, exponent = 0;
};

// m steps in GHz, formed as the grid forms its multiples of 0.1 GHz: a whole number divided by
// an exact power of ten, so that the marks fall where the grid's lines fall.
double stepFrequency(const AxisStep& s, double m) {
    const double whole = m * s.mantissa;
    const int shift = s.exponent - 3;  // MHz to GHz
    return shift >= 0 ? whole * std::pow(10.0, shift) : whole / std::pow(10.0, -shift);
}

// m steps in MHz as decimal text, from the whole number alone: no rounding can creep in.
std::string stepText(const AxisStep& s, long long m) {
    std::string digits = std::to_string(m * s.mantissa);
    if (s.exponent >= 0) return digits == "0" ? digits : digits + std::string(static_cast<std::size_t>(s.exponent), '0');
    const std::size_t decimals = static_cast<std::size_t>(-s.exponent);
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    return digits;
}

// The whole numbers m whose step frequencies lie within fMin..fMax, for the smallest step that
// gives at most `most` of them (one candidate either side, as for the grid).
std::pair<AxisStep, std::vector<long long>> axisFrequencies(double fMin, double fMax, std::size_t most) {
    std::pair<AxisStep, std::vector<long long>> found;
    for (int exponent = -3; exponent <= 9; ++exponent)
        for (int mantissa : {1, 2, 5}) {
            const AxisStep s{mantissa, exponent};
            const double unit = stepFrequency(s, 1);
            const double first = std::ceil(fMin / unit) - 1, last = std::floor(fMax / unit) + 1;
            if (!std::isfinite(first) || !std::isfinite(last) || last - first + 1 > static_cast<double>(most) + 2) continue;
            std::vector<long long> multiples;
            for (double m = first; m <= last; ++m) {
                const double f = stepFrequency(s, m);
                if (f >= fMin && f <= fMax) multiples.push_back(static_cast<long long>(m));
            }
            if (multiples.size() <= most) return {s, multiples};
        }
    return found;
}

// A point's frequency in MHz, to the kHz, without trailing zeros.
std::string pointMHz(double freqGHz) {
    std::string text = fixedDecimals(freqGHz * 1000, 3);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

void drawAxisLabels(const Form1& form, QPainter& p) {
    QFont font = legendFont();
    font.setStyleStrategy(QFont::NoAntialias);  // the aid's one colour, nothing between
    const QFontMetrics metrics(font);
    p.setFont(font);
    p.setPen(QPen(qcolour(kMarkColour), 1));
    constexpr int kTick = 4, kArea = Scale::kAreaPixels;
    const int textHeight = metrics.height();
    for (const AxisLabel& label : frequencyAxisLabels(form)) {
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

// The matched trace two pixels wide within each further band, as the chart draws its bands.
void drawSearchBands(const Form1& form, const Scale& scale, QPainter& p) {
    const WindowState& s = form.state;
    p.setPen(QPen(qcolour(kSearchBandColour), 2));
    for (const PointRun& run : searchBandRuns(form)) {
        std::vector<QPoint> points;
        for (std::size_t i = run.first + 1; i <= run.first + run.count; ++i)
            points.push_back(placeOf(form, scale, s.Freq[i], s.GamReMatched[0][i], s.GamImMatched[0][i], s.SwrMatched[0][i]));
        if (points.size() == 1) p.drawPoint(points.front());
        else p.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
}

bool anyAddedOn(const Form1& form) {
    return std::any_of(form.addedMeasurements().begin(), form.addedMeasurements().end(),
                       [](const AddedMeasurement& m) { return m.on; });
}

}  // namespace

double smithRadiusPixels(const Scale& scale, double rho) {
    return std::fabs(scale.toPixelX(static_cast<float>(rho)) - scale.toPixelX(0));
}

QImage shownChart(const Form1& form, const QImage& chart) {
    const ChartAids& aids = form.chartAids();
    if (pointCount(form.state) == 0) return chart;
    const bool smithAids = smith(form) && (aids.admittanceGrid || aids.targetCircle || aids.frequencyMarks);
    const bool searchBandsAid = aids.searchBands && !form.searchOptions().bands.empty();
    if (!anyAddedOn(form) && !aids.legend && !aids.frequencyAxis && !smithAids && !searchBandsAid) return chart;
    QImage shown = chart.copy();
    const Scale scale = form.Picture1_0.scale();
    if (smith(form) && aids.admittanceGrid) drawAdmittanceGrid(scale, shown);
    QPainter p(&shown);
    p.setRenderHint(QPainter::Antialiasing, false);
    drawAddedTraces(form, scale, p);
    if (searchBandsAid) drawSearchBands(form, scale, p);
    if (smith(form) && aids.targetCircle) drawTargetCircle(form, scale, p);
    if (smith(form) && aids.frequencyMarks) drawMarks(form, p);
    if (aids.frequencyAxis) drawAxisLabels(form, p);
    if (aids.legend) drawLegend(form, p);
    return shown;
}

std::vector<PointRun> searchBandRuns(const Form1& form) {
    std::vector<PointRun> runs;
    if (!form.chartAids().searchBands || pointCount(form.state) == 0) return runs;
    const auto freq = loadedPoints(form.state, form.state.Freq);
    // The further bands alone, each read on its own: BAND I and II are the chart's own, and a
    // band the Search window refuses leaves the others drawn.
    const std::array<BandTexts, 2> none{};
    for (const SearchBand& typed : form.searchOptions().bands) {
        SearchOptions one;
        one.bands = {SearchBand{typed.low, typed.high, ""}};
        const auto band = searchBands(none, one, form.locale);
        if (const auto* list = std::get_if<std::vector<BandTarget>>(&band))
            if (const PointRun run = pointsWithin(freq, list->front().edgesGHz()); run.count > 0) runs.push_back(run);
    }
    return runs;
}

std::vector<FrequencyMark> frequencyMarks(const Form1& form) {
    std::vector<FrequencyMark> marks;
    if (!form.chartAids().frequencyMarks || !smith(form) || pointCount(form.state) == 0) return marks;
    const WindowState& s = form.state;
    const Scale scale = form.Picture1_0.scale();
    const auto freq = loadedPoints(s, s.Freq);
    for (const auto& band : form.bandEdgesOn()) {
        if (!band) continue;
        // The band's scored points: those within its edges.
        const PointRun run = pointsWithin(freq, *band);
        if (run.count == 0) continue;
        for (const std::size_t i : {run.first + 1, run.first + run.count}) {
            for (const auto* trace : {&s.GamReMeas, &s.GamReMatched}) {
                const auto& im = trace == &s.GamReMeas ? s.GamImMeas : s.GamImMatched;
                marks.push_back({scale.toPixelX(toSingle((*trace)[0][i])), scale.toPixelY(toSingle(im[0][i])),
                                 s.Freq[i] * 1000});
            }
        }
    }
    return marks;
}

std::vector<AxisLabel> frequencyAxisLabels(const Form1& form) {
    std::vector<AxisLabel> labels;
    const WindowState& s = form.state;
    const int n = pointCount(s);
    if (!form.chartAids().frequencyAxis || n == 0 || !(s.FMax > s.FMin)) return labels;
    const Scale scale = form.Picture1_0.scale();
    if (smith(form)) {
        const auto [step, multiples] = axisFrequencies(s.FMin, s.FMax, 5);
        const auto freq = loadedPoints(s, s.Freq);
        int last = 0;
        for (const long long m : multiples) {
            const double f = stepFrequency(step, static_cast<double>(m));
            // The nearest point, the lower on a tie; freq rises.
            const auto above = std::lower_bound(freq.begin(), freq.end(), f);
            auto at = above == freq.end() ? above - 1 : above;
            if (at != freq.begin() && f - *(at - 1) <= *at - f) --at;
            const int k = static_cast<int>(at - freq.begin()) + 1;
            if (k == last) continue;
            last = k;
            const PixelPoint p = matchedPixel(s, scale, k);
            labels.push_back({AxisLabel::Kind::Trace, p.x, p.y, pointMHz(s.Freq[static_cast<std::size_t>(k)])});
        }
        return labels;
    }
    const auto [step, multiples] = axisFrequencies(s.FMin, s.FMax, 6);
    for (const long long m : multiples)
        labels.push_back({AxisLabel::Kind::Frequency, scale.toPixelX(toSingle(stepFrequency(step, static_cast<double>(m)))),
                          Scale::kAreaPixels, stepText(step, m) + (m == multiples.back() ? " MHz" : "")});
    const bool vswr = form.state.PlotKind == PlotKind::Vswr;
    for (int line = 6; line <= 10; ++line) {  // Label7 captions the lines 0 to 5
        const double value = vswr ? line + 1 : 5 * (line - 5);
        labels.push_back({AxisLabel::Kind::Caption, 0, scale.toPixelY(toSingle(value)),
                          spacedNumberText(value) + (vswr ? ":1" : "dB")});
    }
    return labels;
}

std::vector<LegendEntry> legendEntries(const Form1& form) {
    std::vector<LegendEntry> entries{{"Measured", kMeasuredColour}, {"Matched", kMatchedColour}};
    const char* const names[] = {"BAND I", "BAND II"};
    for (std::size_t b = 0; b < 2; ++b)
        if (form.bandOn(static_cast<int>(b))) entries.push_back({names[b], kBandColours[b]});
    for (std::size_t i = 0; i < form.addedMeasurements().size(); ++i)
        if (form.addedMeasurements()[i].on) entries.push_back({form.addedMeasurements()[i].label, addedColour(i)});
    if (smith(form) && form.chartAids().targetCircle)
        entries.push_back({"Target VSWR " + roundTripText(form.chartAids().targetVswr), kTargetColour});
    return entries;
}

SwatchPlace legendSwatch(std::size_t entry) {
    return {kLegendLeft + kLegendPad + kSwatchWidth / 2,
            kLegendTop + kLegendPad + kLegendRow / 2 + kLegendRow * static_cast<int>(entry)};
}

}  // namespace ostrelic
