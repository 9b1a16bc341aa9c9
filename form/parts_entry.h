#pragma once
// What the parts window holds, read as the ladder's part models: whether the parts are ideal,
// and for each family the texts of Q0, f0 in MHz and the exponent, read by the same reading as
// the command line's Q0@F0MHZ^EXP. An empty Q0 leaves that family ideal; an empty exponent
// is the family's default.
#include <array>
#include <string>

#include "matching/part_model.h"

namespace ostrelic {

struct PartsEntry {
    bool ideal = true;
    std::array<std::string, 3> inductor{"50", "900", "0.5"}, capacitor{"200", "1000", "-1"};  // Q0, f0, exponent
    bool operator==(const PartsEntry&) const = default;
};

struct PartsReading {
    PartModels models;    // valid when problem is empty
    std::string problem;  // e.g. "Inductors: Q0 must be a positive number"
};

PartsReading readPartsEntry(const PartsEntry& entry);

// The fields that read as these models (a session's, say), each number in its shortest exact
// text; what `shown` holds stays where the models say nothing (the fields of ideal parts, the
// f0 and exponent of a family left ideal).
PartsEntry partsEntryOf(const PartModels& models, PartsEntry shown);

}  // namespace ostrelic
