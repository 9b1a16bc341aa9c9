#include <cmath>

#include "import/failures.h"
#include "matching/reflection.h"

namespace ostrelic {
namespace {

// RI: a point outside the unit circle is pulled onto it along its own direction.
Reflection fromRealImaginary(double a, double b) {
    double m = 1;
    const double magnitude = magnitudeOf(a, b);
    if (magnitude > 1) m = magnitude;
    return {a / m, b / m};
}

// MA: the magnitude is capped at 1 (a negative one stays as it is); the angle is in degrees.
Reflection fromMagnitudeAngle(double a, double b) {
    double m = a;
    if (m > 1) m = 1;
    const double theta = kPi * (b / 180);
    return {std::cos(theta) * m, std::sin(theta) * m};
}

// z = R/50 · (1 + Γ)/(1 − Γ), then Γ50 = (z − 1)/(z + 1): the reflection against the reference
// resistance R as the 50-ohm line sees it. An open, or an impedance too large to square, stays
// an open.
Reflection renormalised(Reflection g, double reference) {
    const Impedance z = impedanceOf(g);
    if (z.open) return {1, 0};
    const double scale = reference / kLineResistance;
    return reflectionOf(Impedance{scale * z.r, scale * z.x});
}

bool allFinite(const MeasuredPoint& p) {
    for (double v : {p.Freq, p.Omega, p.GamRe, p.GamIm, p.R, p.X, p.Swr})
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

std::vector<double> frequenciesOf(std::span<const MeasuredPoint> points) {
    std::vector<double> freq;
    freq.reserve(points.size());
    for (const MeasuredPoint& p : points) freq.push_back(p.Freq);
    return freq;
}

std::optional<MeasuredPoint> convertPoint(const RawPoint& raw, const Recognition& format) {
    MeasuredPoint p;
    p.Freq = raw.freq / format.FreqDivisor;
    p.Omega = p.Freq * (kPi * 2);
    const bool ri = format.DataFormat == DataFormat::RealImaginary;
    Reflection g = ri ? fromRealImaginary(raw.a, raw.b) : fromMagnitudeAngle(raw.a, raw.b);
    p.beyondUnit = ri ? magnitudeOf(raw.a, raw.b) > 1 : raw.a > 1;
    // 50 ohm: the file's own numbers, to the bit.
    if (format.reference != kLineResistance) g = renormalised(g, format.reference);
    p.GamRe = g.re;
    p.GamIm = g.im;
    const Impedance z = impedanceOf(g);
    p.R = heldResistance(z);
    p.X = heldReactance(z);
    p.Swr = vswrOfMagnitude(magnitudeOf(g.re, g.im));
    if (!allFinite(p)) return std::nullopt;
    return p;
}

Outcome<std::vector<MeasuredPoint>> convertPoints(const std::vector<RawPoint>& raw,
                                                  const Recognition& format) {
    if (raw.empty()) return noDataPoints();
    if (raw.size() > static_cast<std::size_t>(kMaxPoints)) return tooManyPoints();
    if (format.DataFormat != DataFormat::RealImaginary && format.DataFormat != DataFormat::MagnitudeAngle)
        return LoadFailure{"The number format is neither RI nor MA."};
    std::vector<MeasuredPoint> points;
    points.reserve(raw.size());
    for (const RawPoint& r : raw) {
        auto point = convertPoint(r, format);
        if (!point) return failAt(r.line, "the values of this point are out of range.");
        // The file's frequencies rise; two that differ only in their last digits can still
        // meet once they are turned into GHz.
        if (!points.empty() && !(point->Freq > points.back().Freq)) return notRising(r.line);
        points.push_back(*point);
    }
    return points;
}

}  // namespace ostrelic
