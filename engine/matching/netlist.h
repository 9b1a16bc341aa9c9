#pragma once
// The ladder as a SPICE subcircuit, to carry a match into a circuit simulator.
#include <span>
#include <string>

#include "matching/ladder_text.h"
#include "matching/part_model.h"

namespace ostrelic {

inline constexpr const char* kSubcircuitName = "OSTRELIC_MATCH";

// ".SUBCKT OSTRELIC_MATCH SRC ANT" with port 1 (the source side) at node SRC, port 2 (the
// antenna side) at ANT and the ground at node 0, after the comment lines given (each escaped on
// its one line). Each part with a value is an L or C named after its slot (L1 for slot 0),
// valued in henry or farad with the very decimal digits of its nH or pF; a port joined to the
// other by shunt parts alone is joined by a 0 V source. A family with a model puts a resistor
// (R1 for slot 0) in series with each of its parts, in the part's branch: the part's loss
// X/Q at the model's F0, where Q is Q0. That resistance is the model's at every frequency for an
// inductor of exponent 1 and a capacitor of exponent -1 (the default); for any other exponent
// it holds at F0 alone, and a comment says so. A capacitor's ESL is an inductor LS1 in series
// after them, an inductor's Cp a capacitor CP1 across its branch. Library parts are
// measurements, which a netlist cannot hold.
std::string spiceSubcircuit(const Ladder& ladder, const PartModels& models, std::span<const std::string> comments);

// A number of base units given as its text times 10^exponent, written with the same decimal
// digits: 4.7 (nH) with -9 is "4.7e-9" (H).
std::string spiceNumber(double value, int exponent);

}  // namespace ostrelic
