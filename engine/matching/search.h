#pragma once
// The search for the best standard values: every combination of the slots' value lists tried
// with the ladder's own arithmetic, the best few kept. Exact and exhaustive; it is made quick
// only by methods that cannot change the answer.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "core/entry.h"
#include "core/numtext.h"
#include "matching/kind.h"

namespace ostrelic {

// A value a slot can take: its position in the value list and the number the ladder uses.
struct Candidate {
    int entry = 0;
    double value = 0;  // nH or pF
    bool operator==(const Candidate&) const = default;
};

// The entries of a value list as the ladder would use them once chosen: the list shows an entry
// as listText and the chosen text is read by the strict parse, so that is the value scored.
// Entries that give no number (empty ones, texts) are left out.
std::vector<Candidate> candidatesOf(std::span<const Entry> list, const NumberLocale& locale);

// The points scored, as positions 0.. of the loaded points: those of each band that is on,
// from its lower edge index to its upper one, both included (the points its thick segment is
// drawn over), each point once and in order; every point when no band gives one.
std::vector<std::size_t> targetPoints(const std::array<bool, 2>& bandOn, const std::array<std::int16_t, 4>& bandIdx,
                                      int pointCount);

struct SearchSlot {
    PartKind kind = PartKind::SeriesL;
    std::vector<Candidate> candidates;
};

struct SearchInput {
    std::vector<double> omega, r, x;      // every loaded point: rad/ns, measured impedance (an open as kOpenResistance)
    std::vector<std::size_t> targets;     // positions scored, ascending
    std::vector<SearchSlot> ladder;        // 1 to 4, slot 0 (at the antenna) first
    std::size_t best = 10;                // how many combinations to return
    unsigned threads = 0;                 // 0: one per core this process may run on
};

// The figures of a combination over the target points: the worst VSWR, and the mean as the
// sum in point order divided by the number of points.
struct Figures {
    double worst = 0, mean = 0;
    bool operator==(const Figures&) const = default;
};

struct Combination {
    std::vector<Candidate> ladder;  // the value chosen for each slot, slot 0 first
    Figures figures;
    bool operator==(const Combination&) const = default;
};

// Called now and then on the calling thread with the share of the work done, 0 to 1.
using SearchProgress = std::function<void(double)>;

// The best `best` combinations, best first: the lower worst VSWR first, then the lower mean,
// then the earlier entries, slot 0 first; fewer when there are fewer combinations, none when
// a slot has no candidate or there is no target point. nullopt when stopped before the end.
// The answer is the same for any number of threads.
std::optional<std::vector<Combination>> findBestValues(const SearchInput& input, std::stop_token stop,
                                                       const SearchProgress& progress = {});

}  // namespace ostrelic
