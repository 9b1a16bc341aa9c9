#pragma once
// The walk of the search's space: the work cut into pieces for the threads, and one thread's
// walk of the pieces it takes.
#include <atomic>
#include <functional>
#include <stop_token>
#include <utility>
#include <vector>

#include "matching/search_rank.h"
#include "matching/search_space.h"

namespace ostrelic::searching {

// Value indexes [first, second) of a slot.
using IndexRange = std::pair<std::size_t, std::size_t>;

// The work of the shapes split over the values of their first slot, a few at a time (a shape
// of one slot is one piece), or when there are few of those over each value of the first slot
// and a few of the second (when that is not the last): fine enough that the threads finish
// together, coarse enough that the prunes of the slots after the split see every value of
// them at once.
struct Pieces {
    struct Span {
        std::size_t topology, count;
        PerSlot<std::size_t> block, values;  // of slots 0 and 1: how many values a piece takes
        std::size_t perFirst;                // pieces for one value of the first slot
    };
    struct Piece {
        std::size_t topology;
        std::array<IndexRange, 2> within;  // of slots 0 and 1
    };
    std::vector<Span> spans;
    std::vector<std::size_t> ends;  // cumulative counts
    std::size_t count = 0;

    // The shapes from firstShape on.
    explicit Pieces(const Problem& p, std::size_t firstShape = 0) {
        std::size_t firsts = 0;
        for (std::size_t i = firstShape; i < p.topologies.size(); ++i) {
            const Topology& t = p.topologies[i];
            firsts += t.size > 1 ? p.option(t, 0).values.size() : 0;
        }
        const std::size_t block = std::max<std::size_t>(1, firsts / kWantedPieces);
        const std::size_t perFirst = firsts > 0 ? (kWantedPieces + firsts - 1) / firsts : 1;
        for (std::size_t i = firstShape; i < p.topologies.size(); ++i) {
            const Topology& t = p.topologies[i];
            Span s{i, 0, {}, {}, 1};
            for (std::size_t m = 0; m < std::min<std::size_t>(t.size, 2); ++m) s.values[m] = p.option(t, m).values.size();
            s.block = {t.size > 1 ? block : s.values[0], s.values[1]};
            if (t.size > 2 && perFirst > 1) {
                s.block = {1, (s.values[1] + perFirst - 1) / perFirst};
                s.perFirst = (s.values[1] + s.block[1] - 1) / s.block[1];
            }
            s.count = (s.values[0] + s.block[0] - 1) / s.block[0] * s.perFirst;
            spans.push_back(s);
            ends.push_back(count += s.count);
        }
    }
    Piece piece(std::size_t n) const {
        const auto at = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), n) - ends.begin());
        const Span& s = spans[at];
        const std::size_t local = n - (ends[at] - s.count);
        const std::size_t first = local / s.perFirst * s.block[0], second = local % s.perFirst * s.block[1];
        return {s.topology,
                {IndexRange{first, std::min(first + s.block[0], s.values[0])},
                 IndexRange{second, std::min(second + s.block[1], s.values[1])}}};
    }

private:
    static constexpr std::size_t kWantedPieces = 4096;
};

// What the threads of one search share: the pieces, the next one to take, how many are done,
// the best ladders and the stop.
struct Walk {
    const Problem& problem;
    const Pieces& pieces;
    SharedBest& best;
    std::atomic<std::size_t>& next;
    std::atomic<std::size_t>& done;
    std::stop_token stop;
};

// One thread's part: the pieces it takes until none is left or the search is stopped, with
// afterPiece (when set) called after each; what it scores is offered to the shared best.
void walkPieces(const Walk& walk, const std::function<void()>& afterPiece);

}  // namespace ostrelic::searching
