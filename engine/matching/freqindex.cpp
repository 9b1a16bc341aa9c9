/*
 * Scans neighbouring pairs of points in order and returns the first interval that holds the
 * frequency.
 */
#include "matching/freqindex.h"

namespace ostrelic {

std::int16_t frequencyIndex(std::span<const double> freq, double fMin, double fMax, double f) {
    if (f < fMin || f > fMax) return 0;
    for (std::size_t i = 0; i + 1 < freq.size(); ++i) {
        // With points 1, 2 and 3, f = 2 fails at i = 0 and gives 2 at i = 1.
        if (freq[i] <= f && f < freq[i + 1]) return static_cast<std::int16_t>(i + 1);
    }
    return freq.empty() ? std::int16_t{1} : static_cast<std::int16_t>(freq.size());
}

}  // namespace ostrelic
