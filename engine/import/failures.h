#pragma once
// The reasons a load fails that more than one step of it can give.
#include <string>

#include "core/limits.h"
#include "import/measurement.h"

namespace ostrelic {

inline LoadFailure failAt(long number, const std::string& reason) {
    return {"Line " + std::to_string(number) + ": " + reason};
}
inline LoadFailure tooManyPoints() { return {"More than " + std::to_string(kMaxPoints) + " points."}; }
inline LoadFailure lineTooLong(long number) {
    return failAt(number, "longer than " + std::to_string(kMaxLineLength) + " characters.");
}
inline LoadFailure noDataPoints() { return {"No data points found."}; }

}  // namespace ostrelic
