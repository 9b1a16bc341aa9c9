#pragma once
// The band figures of the loaded measurement and the added ones side by side: per band that
// is on (the whole sweep when none is), the matched figures of each measurement and of all of
// them together, for the readout and the labelled image.
#include <optional>
#include <string>
#include <vector>

#include "form/readout.h"

namespace ostrelic {

class Form1;

struct MeasurementRow {
    std::string label;                        // "Loaded" for the loaded measurement
    std::optional<StretchFigures> matched;   // nullopt: no point in the band
    bool covers = true;                       // whether its sweep reaches both band edges
};

struct JointBand {
    std::string name;
    std::vector<MeasurementRow> rows;     // the loaded measurement first, then the added ones that are on
    std::optional<StretchFigures> all;    // over every point of every row that covers the band
};

// Empty without data or when no added measurement is on.
std::vector<JointBand> jointBandFigures(const Form1& form);
std::string jointBandText(const std::vector<JointBand>& bands);

}  // namespace ostrelic
