#pragma once
// Reflection against the 50-ohm line, shared by the import and the matching ladder.
#include <cmath>
#include <limits>

namespace ostrelic {

// How an open circuit (reflection 1 + j0) is held in a normalised resistance: the largest
// finite number. Its square overflows, which is how the ladder recognises it.
inline constexpr double kOpenResistance = std::numeric_limits<double>::max();

// VSWR of a reflection magnitude a: (1 + a)/(1.001 - a), never below 1.001. Total
// reflection gives about 2000. A magnitude of 1.001 or more, which only a measurement whose
// reflection exceeds 1 produces, has no meaningful VSWR and gets the floor.
inline double vswrOfMagnitude(double a) {
    const double swr = (1 + a) / (1.001 - a);
    return std::isfinite(swr) && swr >= 1.001 ? swr : 1.001;
}

}  // namespace ostrelic
