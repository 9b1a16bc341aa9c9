#pragma once
// How well any lossless network could match the antenna over a band, estimated from the
// antenna's quality factor at the band's centre: the single-tuned and the Bode–Fano
// bandwidths at a VSWR, and the flattest reflection the Bode–Fano integral allows over the
// band. The estimate takes the antenna as one resonance (a series RLC) near the band; for a
// measured load with more than that it is a guide, not a rigorous bound.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "matching/search_points.h"

namespace ostrelic {

// The default level, a VSWR.
inline constexpr double kDefaultLimitLevel = 3;

// A measurement's points: frequency in GHz, angular frequency in rad/ns and the measured
// impedance normalised to 50 ohm (an open as kOpenResistance), all of one length.
struct AntennaPoints {
    std::span<const double> freq, omega, r, x;
};

// The position of the point nearest to the middle of the band's edges among the points that
// have a neighbour on each side (all but the first and the last), the lower on a tie;
// nullopt for fewer than three points.
std::optional<std::size_t> bandCentre(std::span<const double> freq, const BandEdgesGHz& band);

// Q_Z = ω0·|Z′(ω0)|/(2·R(ω0)) at the point `centre`, which has a neighbour on each side: the
// antenna tuned to resonance at ω0 by an ideal series reactance, whose derivative adds
// |X(ω0)|/ω0 to X′; R′ and X′ by central differences over the two neighbours.
double antennaQ(const AntennaPoints& points, std::size_t centre);

// The limits over a band at a level s (a VSWR above 1), with Γs = (s − 1)/(s + 1).
struct BandLimits {
    std::size_t centre = 0;     // position of the centre point
    double q = 0;               // Q_Z there
    double singleTunedFbw = 0;  // (s − 1)/(Q·√s)
    double fanoFbw = 0;         // π/(Q·ln(1/Γs))
    double vswrBound = 0;       // (1 + Γm)/(1 − Γm), Γm = exp(−π/(Q·B)), B = (high − low)/f0
};

// The three fractions of a Q at a level, and the bound over a fractional bandwidth.
double singleTunedBandwidth(double q, double level);
double fanoBandwidth(double q, double level);
double fanoVswrBound(double q, double fractionalBandwidth);

// Why a band has no limits: it reaches beyond the measurement, holds fewer than three points,
// or the antenna's Q there is no finite positive number (no resistance, an open).
struct BandLimitsResult {
    std::optional<BandLimits> limits;
    std::string problem;  // e.g. "holds fewer than three points"
};
inline constexpr std::string_view kNoAntennaQ = "has no finite positive Q of the antenna at its centre point";

BandLimitsResult bandLimits(const AntennaPoints& points, const BandEdgesGHz& band, double level);

}  // namespace ostrelic
