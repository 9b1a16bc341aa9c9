#pragma once
// The loaded measurement of trace slot 0 as the limits and the potential take it.
#include "form/state.h"
#include "matching/limits.h"

namespace ostrelic {

inline AntennaPoints antennaPoints(const WindowState& s) {
    return {loadedPoints(s, s.Freq), loadedPoints(s, s.Omega), loadedPoints(s, s.RMeas[0]), loadedPoints(s, s.XMeas[0])};
}

}  // namespace ostrelic
