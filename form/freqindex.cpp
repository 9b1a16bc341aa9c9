/*
 * Finds a frequency's point index, searching the loaded points only.
 */
#include "form/form.h"
#include "matching/freqindex.h"

namespace ostrelic {

std::int16_t Form1::FreqToIndex(double f) const {
    return frequencyIndex(loadedPoints(state, state.Freq), state.FMin, state.FMax, f);
}

}  // namespace ostrelic
