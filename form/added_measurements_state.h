#pragma once
// The measurements added beside the loaded one, as the window carries them: plain state, so
// that it can be saved. What the feature does with them is in added_measurements.h.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "form/efficiency_file.h"
#include "import/measurement.h"

namespace ostrelic {

// Measurements added beside the loaded one (free space, hand, head…).
inline constexpr std::size_t kMaxAddedMeasurements = 8;

struct AddedMeasurement {
    std::string path;   // as it was opened
    std::string label;  // what the legend and the band figures call it
    bool on = true;
    std::vector<MeasuredPoint> points;
    std::optional<EfficiencyFile> efficiency;
};

}  // namespace ostrelic
