#include "matching/search_rank.h"

#include "matching/scored_figures.h"

#include <algorithm>
#include <atomic>
#include <queue>
#include <system_error>
#include <thread>

namespace ostrelic::searching {

namespace {

Figures figuresOf(const Problem& p, const Scored& s) {
    const Topology& t = p.topologies[s.topology];
    ScoredFigures scored;
    for (std::size_t k = 0; k < p.targets(); ++k) {
        Reached z = p.start(k);
        for (std::size_t m = 0; m < t.size; ++m)
            z = p.apply(p.kind(t, m), z, k, p.option(t, m).values[static_cast<std::size_t>(s.values[m])]);
        const Reflection g = reflectionOf(z.z);
        scored.add(magnitudeOf(g.re, g.im), powerFractions(g, z.eta).delivered);
    }
    Figures f = scored.figures();
    if (p.tolerance[0] || p.tolerance[1]) f.robustWorst = p.shownOf(s.worst);
    return f;
}

// The ladders behind one scored choice of values, in entry order, those in their first
// order only: every entry of each equal value, slot 0 first.
class Expansion {
public:
    Expansion(const Problem& p, const Scored& s) : p_(p), s_(s), t_(p.topologies[s.topology]) {
        for (std::size_t m = 0; m < t_.size; ++m) {
            const auto& g = group(m);
            at_[m] = static_cast<std::size_t>(std::lower_bound(g.begin(), g.end(), s.entries[m]) - g.begin());
        }
    }
    const Scored& current() const { return s_; }
    // Moves to the next ladder; false when there is none.
    bool next() {
        while (true) {
            std::size_t m = t_.size;
            while (m-- > 0 && ++at_[m] == group(m).size()) at_[m] = 0;
            if (m == static_cast<std::size_t>(-1)) return false;
            PerSlot<PartKey> parts{};
            for (std::size_t i = 0; i < t_.size; ++i) parts[i] = {s_.kinds[i], group(i)[at_[i]]};
            bool first = true;
            for (std::size_t i = 0; i < t_.size && first; ++i)
                if (t_.closesRun[i]) first = firstOrder(p_, t_.runStart[i], i, parts);
            if (!first) continue;
            for (std::size_t i = 0; i < t_.size; ++i) s_.entries[i] = parts[i].entry;
            return true;
        }
    }

private:
    const std::vector<int>& group(std::size_t m) const {
        return p_.option(t_, m).entries[static_cast<std::size_t>(s_.values[m])];
    }
    const Problem& p_;
    Scored s_;
    const Topology& t_;
    PerSlot<std::size_t> at_{};
};

// The figures of each choice, a long list of them shared out to `threads` threads (as many as
// could be started beside the calling one, which takes part); each choice's figures are worked
// out alone, so the same on any thread. nullopt when stopped.
std::optional<std::vector<Figures>> figuresOfAll(const Problem& p, const std::vector<Scored>& all, std::size_t threads,
                                                 std::stop_token stop) {
    constexpr std::size_t kWorthAThread = 1024;  // choices; fewer are done sooner than a thread starts
    std::vector<Figures> out(all.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; !stop.stop_requested() && (i = next++) < all.size();) out[i] = figuresOf(p, all[i]);
    };
    {
        std::vector<std::jthread> pool;
        try {
            for (std::size_t k = 1; k < std::min(threads, all.size() / kWorthAThread + 1); ++k) pool.emplace_back(work);
        } catch (const std::system_error&) {  // those started and the calling one share the work
        }
        work();
    }
    if (stop.stop_requested()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::vector<Combination>> answerOf(const Problem& p, std::vector<Scored> all, std::size_t threads,
                                                 std::stop_token stop) {
    std::sort(all.begin(), all.end(), [](const Scored& a, const Scored& b) { return better(a, b); });
    if (all.size() > p.best) all.resize(p.best);
    // Each choice stands for its ladders of equal figures; the best p.best of those are merged
    // in the order of the answer. A choice ranks as its first ladder, so the best p.best
    // ladders all come from the best p.best choices.
    std::vector<Expansion> streams;
    for (const Scored& s : all) streams.emplace_back(p, s);
    const auto later = [&](std::size_t a, std::size_t b) { return better(streams[b].current(), streams[a].current()); };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> queue(later);
    for (std::size_t i = 0; i < streams.size(); ++i) queue.push(i);
    const auto figures = figuresOfAll(p, all, threads, stop);
    if (!figures) return std::nullopt;
    std::vector<Combination> out;
    while (!queue.empty() && out.size() < p.best) {
        const std::size_t i = queue.top();
        queue.pop();
        const Scored& s = streams[i].current();
        const Topology& t = p.topologies[s.topology];
        Combination c{{}, (*figures)[i]};
        for (std::size_t m = 0; m < t.size; ++m)
            c.ladder.push_back({p.kind(t, m), {s.entries[m], p.option(t, m).values[static_cast<std::size_t>(s.values[m])]}});
        out.push_back(std::move(c));
        if (streams[i].next()) queue.push(i);
    }
    return out;
}

}  // namespace ostrelic::searching
