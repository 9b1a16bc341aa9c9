#pragma once
// The reasons a load fails that more than one step of it can give.
#include <string>
#include <string_view>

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
inline LoadFailure cannotRead(const std::string& reason) { return {cannotReadMessage(reason)}; }
inline LoadFailure tooLarge() {
    return {"The file is larger than " + std::to_string(kMaxMeasurementBytes >> 20) +
            " MiB; no measurement file is that large."};
}
inline LoadFailure outOfRange(long number) { return failAt(number, "a number is out of range."); }
inline LoadFailure notRising(long number) {
    return failAt(number, "the frequency is not above the one before; the frequencies must rise.");
}

// A field that should be a number and is not; a long one is shown by its start, control
// characters as "?".
inline LoadFailure notANumber(long number, std::string_view field) {
    constexpr std::size_t kShown = 40;
    std::string shown(field.substr(0, kShown));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    if (field.size() > kShown) shown += "...";
    std::string reason = "'" + shown + "' is not a number";
    if (field.find(',') != std::string_view::npos) reason += " (the decimal separator must be a point)";
    return failAt(number, reason + ".");
}

}  // namespace ostrelic
