#pragma once
// The shares of the source's available power at each point of trace slot 0, for the measured
// antenna alone and through the ladder as the last refresh applied it.
#include <string>
#include <vector>

#include "form/form.h"
#include "matching/lossy.h"

namespace ostrelic {

// k is 1..NPoints.
PowerFractions measuredPower(const WindowState& state, int k);
PowerFractions matchedPower(const Form1& form, int k);

// Every point's shares, measured and matched, for the table.
struct PowerColumns {
    std::vector<PowerFractions> measured, matched;
};
PowerColumns powerColumns(const Form1& form);

// What the ladder's parts are, in a line: "Ideal parts", or e.g. "Lossy parts: inductors Q
// 50@900^0.5, capacitors ideal".
std::string partsLine(const PartModels& models);

}  // namespace ostrelic
