#pragma once
// What standard values cost: a combination of the search moved to the continuous values of
// the same topology that minimise the objective's worst figure, each part within the range of
// its slot's value list for its kind, started from the combination's values.
//
// A local optimiser (NLopt's COBYLA on the minimax form: minimise t with every scored point's
// reflection magnitude, or its delivered power negated, at most t) does the work over the
// logarithms of the values; the best point it visits is kept, so the result is never worse than
// the start. Then single-part moves of ±2 % are tried until none improves the worst figure by
// more than 0.1 %, after which the optimiser runs again from there, a few rounds at most.
#include <vector>

#include "matching/ladder_score.h"
#include "matching/ladder_text.h"
#include "matching/search.h"

namespace ostrelic {

// The share a move of one part changes its value by, and the share of the worst figure by
// which a move must improve it to be taken.
inline constexpr double kPolishMove = 0.02;
inline constexpr double kPolishGain = 0.001;

struct Polished {
    Ladder ladder;  // the combination's parts, slot 0 first, with the polished values
    Figures figures;
};

// The range of a part in slot m: the smallest positive and the largest value of its kind's
// candidates there; a fixed part, or a part whose value is not positive, is kept as it is.
struct PartRange {
    double low = 0, high = 0;
    bool fixed = true;
};
std::vector<PartRange> polishRanges(const SearchInput& input, const Combination& combination);

// Whether `candidate` improves on `current` by more than kPolishGain of it, in the objective's
// terms: a lower worst VSWR, or a higher worst delivered power.
bool clearlyBetter(Objective objective, const Figures& candidate, const Figures& current);

// The measurements' scored points and the part models come from the search's input.
Polished polishCombination(const SearchInput& input, const LadderScore& score, const Combination& combination);
// Each of them, on up to input.threads threads (0: one per core), the same for any number.
std::vector<Polished> polishAll(const SearchInput& input, const std::vector<Combination>& best);

}  // namespace ostrelic
