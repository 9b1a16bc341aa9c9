#pragma once
// The ladder as written on the command line: up to four slots, slot 0 (next to the antenna)
// first, each KIND=VALUE, e.g. "series-l=10,shunt-c=1.5": what the tool reads, writes in its
// files and results, and what the window copies for it.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "matching/kind.h"
#include "matching/ladder.h"

namespace ostrelic {

inline constexpr int kMaxLadderSlots = 4;

// The kind names, in the order of the window's kind list (its ListIndex).
inline constexpr std::array<std::string_view, 4> kKindWords = {"series-l", "shunt-l", "series-c",
                                                               "shunt-c"};
inline std::string_view kindWord(PartKind kind) { return kKindWords[static_cast<std::size_t>(listIndexOf(kind))]; }

// The parts of a ladder text, slot 0 first; every part read from a text has a value above 0.
using Ladder = std::vector<LadderPart>;

struct SyntaxError {
    std::string reason;  // what is wrong, e.g. "unknown component kind"
    std::string word;    // the offending word, exactly as written
    bool operator==(const SyntaxError&) const = default;
};

struct LadderResult {
    Ladder ladder;                     // valid when error is empty
    std::optional<SyntaxError> error;  // set when the text is not a ladder
    bool ok() const { return !error.has_value(); }
};

LadderResult parseLadder(std::string_view text);

// The slots of a search: each a kind ("series-l"), a set of kinds ("series-l|shunt-c"), "any"
// (all four) or a fixed part ("series-l=3.9"), e.g. "any,shunt-c,series-l=3.9".
struct KindSlot {
    std::vector<PartKind> kinds;  // in list order, each once; one for a fixed part
    std::optional<double> fixed;  // the fixed part's value
    bool operator==(const KindSlot&) const = default;
};

struct KindsResult {
    std::vector<KindSlot> kindSlots;   // valid when error is empty
    std::optional<SyntaxError> error;  // set when the text is not a list of slots
    bool ok() const { return !error.has_value(); }
};

KindsResult parseKinds(std::string_view text);

// What is wrong with a number on the command line, read strictly with "." as decimal point:
// "is not a number" ("nan", "inf" and "1,5" are none) or "is out of range" (too large for a
// double); nullopt for a number.
std::optional<std::string> numberProblem(std::string_view text);

// The canonical text of a ladder, values in their shortest round-trip form; parsing it gives
// the same ladder back. A part without a value passes the impedance through unchanged, so it
// is left out and the text gives the same matched reflection; empty when no part has one.
std::string ladderText(const Ladder& ladder);

}  // namespace ostrelic
