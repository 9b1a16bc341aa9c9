#pragma once
// What standard values cost: a combination of the search moved to the continuous values of
// the same topology that minimise the worst figure the search ranks by (search.h: the worst
// VSWR or delivered power, the total efficiency with radiation efficiencies, the margin with
// targets), each part within the range of its slot's value list for its kind, started from the
// combination's values.
//
// A local optimiser (NLopt's COBYLA on the minimax form: minimise t with every scored point's
// own figure at most t — its reflection magnitude, its power negated, or its margin; a point
// without a target bounds no margin) does the work over the logarithms of the values; the best
// point it visits is kept, so the result is never worse than the start. Then single-part moves
// of ±2 % are tried until none improves the worst figure by more than 0.1 % (a margin in dB: by
// the 0.0043 dB of a power 0.1 % higher), after which the optimiser runs again from there, a
// few rounds at most.
#include <optional>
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
    // What it was polished by where the search ranks by neither the worst VSWR nor the worst
    // delivered power: the margin with targets, else the lowest total efficiency.
    std::optional<double> margin, worstTotal;
};

// The range of a part in slot m: the smallest positive and the largest value of its kind's
// candidates there; a fixed part, or a part whose value is not positive, is kept as it is.
struct PartRange {
    double low = 0, high = 0;
    bool fixed = true;
};
std::vector<PartRange> polishRanges(const SearchInput& input, const Combination& combination);

// The measurements' scored points and the part models come from the search's input.
Polished polishCombination(const SearchInput& input, const LadderScore& score, const Combination& combination);
// Each of them, on up to input.threads threads (0: one per core), the same for any number.
std::vector<Polished> polishAll(const SearchInput& input, const std::vector<Combination>& best);

}  // namespace ostrelic
