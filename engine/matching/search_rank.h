#pragma once
// How the search ranks what it scores and keeps the best: the order of the answer, the best
// few of one worker, the bound the workers share, and the answer made of what they kept.
#include <atomic>
#include <optional>
#include <queue>
#include <stop_token>
#include <vector>

#include "matching/search_space.h"

namespace ostrelic::searching {

// A ladder as the search ranks it: its figures in the objective's terms (lower better), its
// shape and its first entries; which shape and distinct values it is.
struct Scored {
    double worst = 0, mean = 0;  // worst: the robust worst with a tolerance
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
    double bound() const { return full() ? heap_.top().worst : kInfinity; }
    void offer(const Scored& s) {
        if (full() && !better(s, heap_.top())) return;
        heap_.push(s);
        if (heap_.size() > size_) heap_.pop();
    }
    std::vector<Scored> take() {
        std::vector<Scored> out;
        for (; !heap_.empty(); heap_.pop()) out.push_back(heap_.top());
        return out;
    }

private:
    std::size_t size_;
    std::priority_queue<Scored, std::vector<Scored>, decltype(&better)> heap_{&better};
};

// The smallest of the bounds every worker has reached: each is the worst figure of a ladder
// that enough kept ones beat, so a ladder above it is beaten by enough others anywhere.
class SharedBound {
public:
    double get() const { return value_.load(std::memory_order_relaxed); }
    void lower(double v) {
        double now = get();
        while (v < now && !value_.compare_exchange_weak(now, v, std::memory_order_relaxed)) {
        }
    }

private:
    std::atomic<double> value_{kInfinity};
};

// The answer of the best ladders scored: each scored choice of values expanded into the
// ladders of its equal values, in entry order, the best p.best of them with their figures;
// nullopt when stopped.
std::optional<std::vector<Combination>> answerOf(const Problem& p, std::vector<Scored> all, std::stop_token stop);

}  // namespace ostrelic::searching
