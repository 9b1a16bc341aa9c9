/*
 * Finds the 1-based sweep interval holding a frequency by linear search, giving 0 outside FMin to
 * FMax.
 */
#include "core/form.h"

namespace ostrelic {

std::int16_t Form1::FreqToIndex(double f) const {
    const WindowState& s = state;
    if (f < s.FMin || f > s.FMax) return 0;
    for (int i = 1; i <= s.NPoints - 1; ++i) {
        if (s.Freq[static_cast<std::size_t>(i)] <= f && f < s.Freq[static_cast<std::size_t>(i + 1)])
            return static_cast<std::int16_t>(i);
    }
    // Reached when no interval matches, as for f exactly at the last point.
    return s.NPoints == 0 ? std::int16_t{1} : s.NPoints;
}

}  // namespace ostrelic
