#pragma once
// Which point a frequency falls on.
#include <cstdint>
#include <span>

namespace ostrelic {

// The number (from 1) of the point whose interval [freq(i), freq(i + 1)) holds f, the last
// point for f at or above the last frequency, 0 for f outside fMin..fMax; 1 when there are
// no points. freq holds the points' frequencies, point 1 first.
std::int16_t frequencyIndex(std::span<const double> freq, double fMin, double fMax, double f);

}  // namespace ostrelic
