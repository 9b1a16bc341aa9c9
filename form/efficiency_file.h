#pragma once
// A measurement's radiation efficiency, as its file read when it was chosen: plain state, so
// that it can be saved.
#include <string>

#include "matching/efficiency.h"

namespace ostrelic {

struct EfficiencyFile {
    std::string path;  // as it was chosen
    EfficiencyCurve curve;
    bool operator==(const EfficiencyFile&) const = default;
};

}  // namespace ostrelic
