#pragma once
// "Ostrelic Potential": the bandwidth potential of the loaded antenna over frequency, at a VSWR
// chosen here (3 at first), with the bands that are on marked. It follows the form: a new
// measurement or new band edges are drawn at the next refresh while the window is open.
#include <QDoubleSpinBox>
#include <QLabel>
#include <QWidget>
#include <vector>

#include "form/form.h"
#include "matching/potential.h"

namespace ostrelic {

// The curve: potential in MHz over frequency in MHz, the bands as shaded strips behind it.
class PotentialPlot : public QWidget {
public:
    explicit PotentialPlot(QWidget* parent);
    // The points' frequencies and potentials (MHz), and the bands' edges (MHz).
    void show(std::vector<double> freqMHz, std::vector<double> potentialMHz, std::vector<std::pair<double, double>> bands);
    QSize sizeHint() const override { return {520, 300}; }

    // Where a frequency and a potential are drawn, in the widget's pixels.
    QPointF pixelOf(double freqMHz, double potentialMHz) const;

    static constexpr QRgb kCurve = 0xFF0000FF;  // light blue
    static constexpr QRgb kBand = 0xFFD8F0D8;   // a pale green strip

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF area() const;
    double top() const;  // the potential at the top of the area, a round number

    std::vector<double> freq_, potential_;
    std::vector<std::pair<double, double>> bands_;
};

class PotentialWindow : public QWidget {
public:
    static constexpr const char* kTitle = "Ostrelic Potential";

    PotentialWindow(const Form1& form, QWidget* parent);

    // Works the potential out anew when the measurement, the bands or the level changed.
    void follow();
    const std::vector<PointPotential>& potential() const { return potential_; }
    double level() const { return level_->value(); }
    QDoubleSpinBox* levelBox() const { return level_; }
    QString summary() const { return summary_->text(); }
    PotentialPlot* plot() const { return plot_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const Form1& form_;
    QDoubleSpinBox* level_;
    PotentialPlot* plot_;
    QLabel* summary_;
    std::vector<PointPotential> potential_;
    // What the shown potential was worked out from.
    std::vector<double> freq_, r_, x_;
    std::vector<std::pair<double, double>> bands_;
    double shownLevel_ = 0;
};

}  // namespace ostrelic
