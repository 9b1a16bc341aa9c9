/*
 * Turns the form's antenna points into a curve of bandwidth potential over frequency, with a
 * one-line summary of its widest point. Showing the window or changing the VSWR level runs
 * follow(), which compares the form's present data with the copies kept from the last run and
 * recalculates what differs. It then hands the plot its own vectors in MHz, so painting never
 * reads the form. The plot scales everything, curve, bands and axis labels alike, through
 * pixelOf().
 */
#include "ui/qt/potential_window.h"

#include <QFormLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "form/antenna_points.h"
#include "form/readout.h"
#include "ui/qt/qt_services.h"

namespace ostrelic {
namespace {

// The left margin holds the potential labels, the bottom one two text rows of 16 pixels, at 2 and
// 18 below the area.
constexpr double kMarginLeft = 56, kMarginRight = 16, kMarginTop = 12, kMarginBottom = 36;

// 1, 2 or 5 times a power of ten, at or above v.
double roundUp(double v) {
    // Written as a negation so that NaN is caught along with zero and negatives, before log10 sees
    // them.
    if (!(v > 0)) return 1;
    // For 37 the power is 10, and the steps try 10, 20 and then 50, which is returned.
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    for (const double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= v) return step * power;
    return 10 * power;
}

std::vector<double> copied(std::span<const double> a) { return {a.begin(), a.end()}; }

}  // namespace

PotentialPlot::PotentialPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("potentialPlot"));
    setMinimumSize(360, 220);
}

// Both vectors must be equally long, with frequencies ascending: painting uses one index for both
// and takes the first and last as the axis ends.
void PotentialPlot::show(std::vector<double> freqMHz, std::vector<double> potentialMHz,
                         std::vector<std::pair<double, double>> bands) {
    freq_ = std::move(freqMHz);
    potential_ = std::move(potentialMHz);
    bands_ = std::move(bands);
    update();
}

QRectF PotentialPlot::area() const {
    return QRectF(kMarginLeft, kMarginTop, width() - kMarginLeft - kMarginRight, height() - kMarginTop - kMarginBottom);
}

double PotentialPlot::top() const {
    const auto widest = std::max_element(potential_.begin(), potential_.end());
    // Without points this gives 1, so pixelOf() still has a scale to divide by.
    return roundUp(widest == potential_.end() ? 0 : *widest);
}

QPointF PotentialPlot::pixelOf(double freqMHz, double potentialMHz) const {
    const QRectF a = area();
    const double low = freq_.empty() ? 0 : freq_.front(), high = freq_.empty() ? 1 : freq_.back();
    // A single frequency would make the span zero; with 1 instead, it lands on the left edge.
    const double span = high > low ? high - low : 1;
    // Pixel rows grow downwards, so the potential is subtracted from the bottom.
    return {a.left() + (freqMHz - low) / span * a.width(), a.bottom() - potentialMHz / top() * a.height()};
}

void PotentialPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRectF a = area();
    // The code below calls front() and back(), which need at least one point.
    if (freq_.empty()) {
        p.drawText(a, Qt::AlignCenter, QLatin1String(kNoDataText));
        return;
    }
    for (const auto& [low, high] : bands_) {
        // Bands are cut to the measured range: with points from 400 to 500 MHz, a band of 480 to
        // 520 fills the last fifth, and one at 600 gets no strip.
        const double left = std::max(pixelOf(low, 0).x(), a.left()), right = std::min(pixelOf(high, 0).x(), a.right());
        if (right > left) p.fillRect(QRectF(left, a.top(), right - left, a.height()), QColor::fromRgb(kBand));
    }
    p.setPen(palette().text().color());
    p.drawRect(a);
    // The axes' ends and middles, in MHz.
    const double low = freq_.front(), high = freq_.back(), peak = top();
    for (const double f : {low, (low + high) / 2, high}) {
        const QPointF at = pixelOf(f, 0);
        p.drawText(QRectF(at.x() - 40, a.bottom() + 2, 80, 16), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(f, 'f', 0));
    }
    for (const double v : {0.0, peak / 2, peak}) {
        const QPointF at = pixelOf(low, v);
        p.drawText(QRectF(0, at.y() - 8, kMarginLeft - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v, 'g', 4));
    }
    p.drawText(QRectF(a.left(), a.bottom() + 18, a.width(), 16), Qt::AlignHCenter,
               QStringLiteral("Frequency (MHz); potential in MHz"));
    QPolygonF curve;
    for (std::size_t k = 0; k < freq_.size(); ++k) curve << pixelOf(freq_[k], potential_[k]);
    p.setPen(QPen(QColor::fromRgb(kCurve), 2));
    p.drawPolyline(curve);
}

PotentialWindow::PotentialWindow(const Form1& form, QWidget* parent)
    : QWidget(parent, Qt::Tool), form_(form), level_(new QDoubleSpinBox(this)), plot_(new PotentialPlot(this)),
      summary_(plainLabel(this)) {
    setObjectName(QStringLiteral("potentialWindow"));
    setWindowTitle(QLatin1String(kTitle));
    level_->setObjectName(QStringLiteral("potentialLevel"));
    level_->setRange(1.01, 100);
    level_->setDecimals(2);
    level_->setSingleStep(0.1);
    level_->setValue(kDefaultLimitLevel);
    summary_->setObjectName(QStringLiteral("potentialSummary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setWordWrap(true);
    auto* options = new QFormLayout;
    options->addRow(QStringLiteral("At VSWR"), level_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(plot_, 1);
    layout->addWidget(summary_);
    // Connected last, so setting the starting value above does not run follow() during
    // construction.
    connect(level_, &QDoubleSpinBox::valueChanged, this, [this] { follow(); });
}

void PotentialWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    follow();
}

void PotentialWindow::follow() {
    const WindowState& s = form_.state;
    const AntennaPoints points = antennaPoints(s);
    std::vector<std::pair<double, double>> bands;
    // Entries without edges are skipped; the others are scaled by 1000 to MHz, so 0.868 becomes
    // 868.
    for (const auto& band : form_.bandEdgesOn())
        if (band) bands.emplace_back(1000 * band->low, 1000 * band->high);
    // The potential takes some milliseconds: it is worked out again only when what it depends
    // on changed, not at every step of a value.
    const bool same = shownLevel_ == level() && std::ranges::equal(freq_, points.freq) &&
                      std::ranges::equal(r_, points.r) && std::ranges::equal(x_, points.x);
    // The first call always gets past this, since shownLevel_ starts at 0, below the box's minimum
    // of 1.01. If the bands alone changed, the stored potential is drawn again.
    if (same && bands == bands_) return;
    if (!same) {
        potential_ = bandwidthPotential(points, level());
        freq_ = copied(points.freq);
        r_ = copied(points.r);
        x_ = copied(points.x);
        shownLevel_ = level();
    }
    bands_ = bands;
    std::vector<double> freqMHz, potentialMHz;
    for (std::size_t k = 0; k < potential_.size(); ++k) {
        freqMHz.push_back(1000 * points.freq[k]);
        potentialMHz.push_back(potential_[k].widthMHz);
    }
    plot_->show(freqMHz, potentialMHz, bands);
    const auto widest = std::max_element(potential_.begin(), potential_.end(),
                                         [](const PointPotential& a, const PointPotential& b) { return a.widthMHz < b.widthMHz; });
    // An empty result leaves no element to dereference below.
    if (widest == potential_.end()) {
        summary_->setText(QLatin1String(kNoDataText));
        return;
    }
    // The position doubles as an index into freqMHz, as do the widest point's first and last.
    const auto k = static_cast<std::size_t>(widest - potential_.begin());
    summary_->setText(QStringLiteral("Widest: %1 MHz around %2 MHz (%3 to %4 MHz), by %5")
                          .arg(fixedDecimals(widest->widthMHz, 3).c_str(), fixedDecimals(freqMHz[k], 3).c_str(),
                               fixedDecimals(freqMHz[widest->first], 3).c_str(),
                               fixedDecimals(freqMHz[widest->last], 3).c_str(),
                               QString::fromStdString(ladderText(widest->ladder))));
}

}  // namespace ostrelic
