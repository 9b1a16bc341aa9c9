#pragma once
// How the search ranks what it scores and keeps the best: the order of the answer, the best
// few of one worker, the bound the workers share, and the answer made of what they kept.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "matching/search_space.h"

namespace ostrelic::searching {

// A ladder as the search ranks it: its figures in the objective's terms (lower better), its
// shape and its first entries; which shape and distinct values it is.
struct Scored {
    // worst: of the points' ranked figures (Problem::rankOf), the margin with targets, and the
    // robust worst with a tolerance; mean: of their own figures (Problem::figureOfSquare)
    double worst = 0, mean = 0;
    std::size_t parts = 0;
    PerSlot<int> kinds{}, entries{};  // unused slots hold 0
    std::size_t topology = 0;
    PerSlot<int> values{};
};

// The order of the answer: worst, fewer parts, mean, kinds, entries. Two ladders of the
// same kinds and entries are the same ladder, so this is a total order.
inline bool better(const Scored& a, const Scored& b) {
    if (a.worst != b.worst) return a.worst < b.worst;
    if (a.parts != b.parts) return a.parts < b.parts;
    if (a.mean != b.mean) return a.mean < b.mean;
    if (a.kinds != b.kinds) return a.kinds < b.kinds;
    return a.entries < b.entries;
}

// The best few seen so far in a heap whose top is the worst of them: an offer costs the
// logarithm of their number, however many are kept.
class Best {
public:
    explicit Best(std::size_t size) : size_(size) {}
    bool full() const { return heap_.size() == size_; }
    // The worst figure of the last kept: a ladder worse than that cannot be among the best.
    double bound() const { return full() ? heap_.front().worst : kInfinity; }
    // The last kept once full: a ladder that does not rank before it cannot be among the best.
    std::optional<Scored> last() const { return full() ? std::optional(heap_.front()) : std::nullopt; }
    void offer(const Scored& s) {
        if (!full()) {
            heap_.push_back(s);
            std::push_heap(heap_.begin(), heap_.end(), Better{});
        } else if (better(s, heap_.front())) {
            replaceWorst(s);
        }
    }
    std::vector<Scored> take() { return std::move(heap_); }

private:
    // A type rather than a pointer to better, so that the heap's comparisons compile inline.
    struct Better {
        bool operator()(const Scored& a, const Scored& b) const { return better(a, b); }
    };
    // The worst kept gives way to s, which sinks from the top to where it belongs: one pass
    // down the heap, where a pop and a push would take two.
    void replaceWorst(const Scored& s) {
        const std::size_t n = heap_.size();
        std::size_t at = 0;
        for (std::size_t child; (child = 2 * at + 1) < n; at = child) {
            if (child + 1 < n && better(heap_[child], heap_[child + 1])) ++child;  // the worse of the two
            if (!better(s, heap_[child])) break;
            heap_[at] = heap_[child];
        }
        heap_[at] = s;
    }
    std::size_t size_;
    std::vector<Scored> heap_;  // a heap whose top is the worst kept
};

// The best few of the ladders every thread has scored, one list for all: once it is full, a
// ladder whose worst figure is above its last kept one's is beaten by all it keeps, so it
// cannot be among the best of the whole space, whichever thread scored it. Which ladders are
// kept is decided by the order of the answer alone, so the answer is the same however the
// threads go. Offers are few beside the ladders tried (most fall to the bound before they are
// scored in full), so one lock serves them; the list's memory does not grow with the threads.
class SharedBest {
public:
    // ceiling: a figure that at least `size` ladders of the space are known to reach.
    explicit SharedBest(std::size_t size, double ceiling = kInfinity) : best_(size), ceiling_(ceiling), bound_(ceiling) {}
    // The worst figure of the last kept, or the ceiling while the list is not full.
    double bound() const { return bound_.load(std::memory_order_relaxed); }
    // Returns the last kept once the list is full (see Best::last). It only ever moves up the
    // order, so a ladder that does not rank before an earlier one does not before it either.
    std::optional<Scored> offer(std::span<const Scored> scored) {
        std::lock_guard lock(mutex_);
        for (const Scored& s : scored) best_.offer(s);
        if (best_.full()) bound_.store(std::min(best_.bound(), ceiling_), std::memory_order_relaxed);
        return best_.last();
    }
    std::vector<Scored> take() {
        std::lock_guard lock(mutex_);
        return best_.take();
    }

private:
    std::mutex mutex_;
    Best best_;
    double ceiling_;
    std::atomic<double> bound_;
};

// The answer of the best ladders scored: each scored choice of values expanded into the
// ladders of its equal values, in entry order, the best p.best of them with their figures
// (worked out on as many as `threads` threads); nullopt when stopped.
std::optional<std::vector<Combination>> answerOf(const Problem& p, std::vector<Scored> all, std::size_t threads,
                                                 std::stop_token stop);

}  // namespace ostrelic::searching
