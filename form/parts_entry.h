#pragma once
// What the parts window holds, read as the ladder's part models: whether the parts are ideal,
// and for each family what its parts are (ideal, a Q law, a Q law with a Cp or an ESL, or a
// library of measured parts), with the texts of Q0, f0 in MHz and the exponent, read by the
// same reading as the command line's Q0@F0MHZ^EXP, the Cp or ESL as the command line reads
// it, and the library's folder. An empty Q0 leaves a family without loss; an empty exponent is
// the family's default.
#include <array>
#include <functional>
#include <string>

#include "matching/part_library.h"
#include "matching/part_model.h"

namespace ostrelic {

enum class PartsChoice { Ideal, QLaw, QLawParasitic, Library };

struct PartsEntry {
    bool ideal = true;
    std::array<std::string, 3> inductor{"50", "900", "0.5"}, capacitor{"200", "1000", "-1"};  // Q0, f0, exponent
    // Per family, the inductors first: what its parts are, the Cp in pF or the ESL in nH of
    // QLawParasitic, and the folder of Library.
    std::array<PartsChoice, 2> choice{PartsChoice::QLaw, PartsChoice::QLaw};
    std::array<std::string, 2> parasitic{"0.12", "0.4"};
    std::array<std::string, 2> library{};
    bool operator==(const PartsEntry&) const = default;
};

inline std::size_t familyIndex(PartFamily family) { return family == PartFamily::Inductor ? 0 : 1; }

// The family's name as the Parts window's row and its problems give it: "Inductors" or
// "Capacitors".
const char* familyCaption(PartFamily family);

// Reads a library folder for a family; the window keeps what it read.
using LibraryReader = std::function<LibraryOutcome(const std::string& folder, PartFamily family)>;

struct PartsReading {
    PartModels models;    // valid when problem is empty
    std::string problem;  // e.g. "Inductors: Q0 must be a positive number"
    // Per family with the Library choice, one line: how many parts its library holds, or why
    // it cannot be read and that the family has ideal parts meanwhile. Empty otherwise.
    std::array<std::string, 2> library;
};

PartsReading readPartsEntry(const PartsEntry& entry, const LibraryReader& read = loadPartLibrary);

// The fields that read as these models (a session's, say), each number in its shortest exact
// text; what `shown` holds stays where the models say nothing (the fields of ideal parts, the
// Q fields of a library family, the f0 and exponent of a family without a Q law).
PartsEntry partsEntryOf(const PartModels& models, PartsEntry shown);

}  // namespace ostrelic
