#include "matching/limits.h"

#include <cmath>
#include <numbers>

#include "matching/reflection.h"

namespace ostrelic {

std::optional<std::size_t> bandCentre(std::span<const double> freq, const BandEdgesGHz& band) {
    if (freq.size() < 3) return std::nullopt;
    const double middle = (band.low + band.high) / 2;
    std::size_t best = 1;
    // Strictly nearer only, so that a tie keeps the lower point.
    for (std::size_t k = 2; k + 1 < freq.size(); ++k)
        if (std::fabs(freq[k] - middle) < std::fabs(freq[best] - middle)) best = k;
    return best;
}

double antennaQ(const AntennaPoints& p, std::size_t centre) {
    const std::size_t below = centre - 1, above = centre + 1;
    const double dw = p.omega[above] - p.omega[below];
    const double dr = (p.r[above] - p.r[below]) / dw;
    const double dx = (p.x[above] - p.x[below]) / dw;
    const double w0 = p.omega[centre];
    const double tuned = dx + std::fabs(p.x[centre]) / w0;
    return w0 * std::hypot(dr, tuned) / (2 * p.r[centre]);
}

namespace {

double levelReflection(double level) { return (level - 1) / (level + 1); }

}  // namespace

double singleTunedBandwidth(double q, double level) { return (level - 1) / (q * std::sqrt(level)); }

double fanoBandwidth(double q, double level) {
    return std::numbers::pi / (q * std::log(1 / levelReflection(level)));
}

double fanoVswrBound(double q, double fractionalBandwidth) {
    const double gm = std::exp(-std::numbers::pi / (q * fractionalBandwidth));
    return (1 + gm) / (1 - gm);
}

BandLimitsResult bandLimits(const AntennaPoints& points, const BandEdgesGHz& band, double level) {
    const auto freq = points.freq;
    if (band.low > band.high) return {std::nullopt, "has its low edge above its high edge"};
    // NaN edges hold nothing, and are refused with the band that holds too little.
    if (freq.empty() || band.low < freq.front() || band.high > freq.back()) return {std::nullopt, "reaches beyond the measurement"};
    if (pointsWithin(freq, band).count < 3) return {std::nullopt, "holds fewer than three points"};
    // The band holds three points, so the measurement has them too, and the centre is one of
    // the band's: a point outside lies further than half the band's width from its middle.
    const std::size_t centre = *bandCentre(freq, band);
    const double q = antennaQ(points, centre);
    if (!(q > 0 && std::isfinite(q)))
        return {std::nullopt, std::string(kNoAntennaQ)};
    const double width = (band.high - band.low) / freq[centre];
    return {BandLimits{centre, q, singleTunedBandwidth(q, level), fanoBandwidth(q, level), fanoVswrBound(q, width)},
            {}};
}

}  // namespace ostrelic
