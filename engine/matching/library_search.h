#pragma once
// A search over a family whose parts come from a library: its candidates are the list's values
// the library holds, each measured at every scored point.
#include <span>
#include <string>
#include <vector>

#include "matching/ladder.h"
#include "matching/search.h"

namespace ostrelic {

struct LibraryFit {
    std::vector<std::string> notes;  // per library: how many of the list's values it left out
    std::string refusal;             // what makes the search impossible; empty when nothing does
    bool unmeasured = false;         // the refusal is a point outside a part's file, not the request
};

// Leaves out of the input the candidates a library does not hold, and refuses a fixed part it
// does not hold, a tolerance of its family (a measured part has no values around its own), and
// a candidate whose file does not reach a scored point.
LibraryFit fitToLibraries(SearchInput& in);

// The ladder as a bill of materials: one CSV line per slot with a part, slot 0 (at the antenna)
// first: "slot,position,kind,value,part_number", e.g. "0,shunt,inductor,4.3 nH,IND-4N3"; the
// part number is empty where its family has no library.
std::string billOfMaterials(std::span<const LadderPart> ladder, const PartModels& models);

// The part numbers of the ladder's slots in slot order, ";" between them, empty for a part of
// a family without a library.
std::string partNumbersOf(const std::vector<ChosenPart>& ladder, const PartModels& models);
std::string partNumbersOf(std::span<const LadderPart> ladder, const PartModels& models);  // slots with a value

}  // namespace ostrelic
