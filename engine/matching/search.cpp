#include "matching/search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "core/valuelist.h"
#include "matching/ladder.h"
#include "matching/lanes.h"

namespace ostrelic {

std::vector<Candidate> candidatesOf(std::span<const Entry> list, const NumberLocale& locale) {
    std::vector<Candidate> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const auto v = strictParse(listText(list[i], locale), locale)) out.push_back({static_cast<int>(i), *v});
    return out;
}

std::vector<std::size_t> targetPoints(const std::array<bool, 2>& bandOn, const std::array<std::int16_t, 4>& bandIdx,
                                      int pointCount) {
    std::vector<bool> in(static_cast<std::size_t>(std::max(pointCount, 0)), false);
    for (std::size_t b = 0; b < 2; ++b) {
        if (!bandOn[b]) continue;
        // As the band segments are drawn: an edge outside the data, or reversed edges, give none.
        const int lo = bandIdx[2 * b], hi = bandIdx[2 * b + 1];
        if (lo < 1 || hi > pointCount) continue;
        for (int k = lo; k <= hi; ++k) in[static_cast<std::size_t>(k - 1)] = true;
    }
    std::vector<std::size_t> targets;
    for (std::size_t k = 0; k < in.size(); ++k)
        if (in[k]) targets.push_back(k);
    if (targets.empty())
        for (std::size_t k = 0; k < in.size(); ++k) targets.push_back(k);
    return targets;
}

namespace {

constexpr std::size_t kMaxSlots = 4;
using Choice = std::array<int, kMaxSlots>;  // candidate index per slot

struct Scored {
    Figures figures;
    Choice choice{};
};

// Candidates are in list order, so comparing their indexes compares the entries.
bool better(const Scored& a, const Scored& b) {
    if (a.figures.worst != b.figures.worst) return a.figures.worst < b.figures.worst;
    if (a.figures.mean != b.figures.mean) return a.figures.mean < b.figures.mean;
    return a.choice < b.choice;
}

// The best few seen so far, best first.
class Best {
public:
    explicit Best(std::size_t size) : size_(size) {}
    bool full() const { return kept_.size() == size_; }
    // The worst VSWR of the last kept: a combination worse than that cannot be among the best.
    double bound() const { return full() ? kept_.back().figures.worst : std::numeric_limits<double>::infinity(); }
    void offer(const Scored& s) {
        if (full() && !better(s, kept_.back())) return;
        kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), s, better), s);
        if (kept_.size() > size_) kept_.pop_back();
    }
    const std::vector<Scored>& kept() const { return kept_; }

private:
    std::size_t size_;
    std::vector<Scored> kept_;
};

// Which squared reflection magnitudes surely give a VSWR above a bound, which surely do not,
// and which must be worked out. The VSWR rises with the magnitude a up to a = 1.001 and is
// the floor beyond; the computed one never falls as a rises (each of its roundings keeps the
// order), so above the bound lie exactly the a in (A, 1.001), A the largest with a VSWR within
// the bound. The power operation's root lies within one unit in the last place of the exact
// one, so squared magnitudes a relative 1e-14 away from A² and 1.001² are decided by the
// square alone.
struct Thresholds {
    double bound = std::numeric_limits<double>::infinity();
    lanes::LeafLimits limits{std::numeric_limits<double>::infinity(), 0, std::numeric_limits<double>::infinity(), 0};

    static Thresholds forBound(double bound) {
        Thresholds t;
        t.bound = bound;
        if (bound == std::numeric_limits<double>::infinity()) return t;
        std::uint64_t lo = 0, hi = std::bit_cast<std::uint64_t>(1.001);  // the largest a below 1.001 within the bound
        while (hi - lo > 1) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            (vswrOfMagnitude(std::bit_cast<double>(mid)) <= bound ? lo : hi) = mid;
        }
        const double a = std::bit_cast<double>(lo), top = 1.001;
        t.limits = {a * a * (1 + 1e-14), top * top * (1 - 1e-14), a * a * (1 - 1e-14), top * top * (1 + 1e-14)};
        return t;
    }
};

// What every worker reads: the target points and the slots' values.
struct Problem {
    std::vector<double> w;      // per target
    std::vector<Impedance> z0;  // measured, settled, per target
    std::vector<PartKind> kinds;
    std::vector<std::vector<double>> values;  // per slot, per candidate
    std::vector<double> leafTable;            // per target, per candidate of the last slot: its parameter
    std::size_t leafCount = 0;
    std::size_t best = 0;

    explicit Problem(const SearchInput& in) : best(in.best) {
        for (std::size_t t : in.targets) {
            w.push_back(in.omega[t]);
            z0.push_back(settled({in.r[t], in.x[t]}));
        }
        for (const SearchSlot& slot : in.ladder) {
            kinds.push_back(slot.kind);
            values.emplace_back();
            for (const Candidate& c : slot.candidates) values.back().push_back(c.value);
        }
        leafCount = values.back().size();
        for (double wt : w)
            for (double v : values.back()) leafTable.push_back(leafParameter(kinds.back(), wt, v));
    }
    std::size_t slotCount() const { return kinds.size(); }
    std::size_t targets() const { return w.size(); }
};

// The smallest of the bounds every worker has reached: each is the worst VSWR of a combination
// that some kept ones beat, so a combination above it is beaten by enough others anywhere.
class SharedBound {
public:
    double get() const { return value_.load(std::memory_order_relaxed); }
    void lower(double v) {
        double now = get();
        while (v < now && !value_.compare_exchange_weak(now, v, std::memory_order_relaxed)) {
        }
    }

private:
    std::atomic<double> value_{std::numeric_limits<double>::infinity()};
};

class Worker {
public:
    Worker(const Problem& p, SharedBound& shared) : p_(p), shared_(shared), best_(p.best) {
        for (std::size_t m = 0; m + 1 < p.slotCount(); ++m) {
            cache_[m].resize(p.targets());
            stamp_[m].assign(p.targets(), 0);
        }
        for (std::size_t t = 0; t < p.targets(); ++t) order_.push_back(t);
        survivors_.resize(p.leafCount);
        params_.resize(p.leafCount);
        m2_.resize(p.leafCount);
        verdict_.resize(p.leafCount);
    }

    // Every combination whose first `fixed` slots are those of `choice`.
    void run(const Choice& choice, std::size_t fixed) {
        for (std::size_t m = 0; m < fixed; ++m) choose(m, choice[m]);
        walk(fixed);
    }
    const Best& best() const { return best_; }

private:
    void choose(std::size_t m, int index) {
        if (choice_[m] == index && primed_[m]) return;
        primed_[m] = true;
        choice_[m] = index;
        for (std::size_t later = m; later + 1 < p_.slotCount(); ++later) ++generation_[later];
    }

    void walk(std::size_t m) {
        if (m + 1 == p_.slotCount()) return leaf();
        for (std::size_t i = 0; i < p_.values[m].size(); ++i) {
            choose(m, static_cast<int>(i));
            walk(m + 1);
        }
    }

    // The impedance at target t after slots 0..m, worked out once per choice of those slots.
    const Impedance& prefix(std::size_t m, std::size_t t) {
        if (stamp_[m][t] != generation_[m]) {
            const Impedance before = m == 0 ? p_.z0[t] : prefix(m - 1, t);
            cache_[m][t] = applyPart(p_.kinds[m], before, p_.w[t], p_.values[m][static_cast<std::size_t>(choice_[m])]);
            stamp_[m][t] = generation_[m];
        }
        return cache_[m][t];
    }
    const Impedance& beforeLeaf(std::size_t t) {
        return p_.slotCount() == 1 ? p_.z0[t] : prefix(p_.slotCount() - 2, t);
    }
    double leafVswr(std::size_t t, std::size_t j) {
        return vswrOf(applyPart(p_.kinds.back(), beforeLeaf(t), p_.w[t], p_.values.back()[j]));
    }

    void refreshBound() {
        const double bound = std::min(best_.bound(), shared_.get());
        if (bound != thresholds_.bound) thresholds_ = Thresholds::forBound(bound);
    }

    // All values of the last slot behind the chosen ones: each target point, those that failed
    // most lately first, drops the values already beaten there, until none or no point is left.
    void leaf() {
        refreshBound();
        survivorCount_ = p_.leafCount;
        for (std::size_t j = 0; j < survivorCount_; ++j) survivors_[j] = j;
        std::size_t mostRejected = 0, mostAt = 0;
        for (std::size_t pos = 0; pos < order_.size() && survivorCount_ > 0; ++pos) {
            const std::size_t before = survivorCount_;
            screen(order_[pos]);
            if (before - survivorCount_ > mostRejected) mostRejected = before - survivorCount_, mostAt = pos;
        }
        if (mostAt > 0) std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(mostAt),
                                    order_.begin() + static_cast<std::ptrdiff_t>(mostAt) + 1);
        for (std::size_t i = 0; i < survivorCount_; ++i) score(survivors_[i]);
    }

    // Keeps the survivors whose VSWR at target t is within the bound.
    void screen(std::size_t t) {
        const Impedance& z = beforeLeaf(t);
        const std::size_t n = survivorCount_;
        const double* row = &p_.leafTable[t * p_.leafCount];
        const double* params = row;
        if (n != p_.leafCount) {
            for (std::size_t i = 0; i < n; ++i) params_[i] = row[survivors_[i]];
            params = params_.data();
        }
        if (z.open) std::fill_n(verdict_.begin(), n, lanes::kLeafExact);
        else lanes::active().leaf(listIndexOf(p_.kinds.back()), z.r, z.x, params, n, thresholds_.limits, m2_.data(),
                                  verdict_.data());
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = survivors_[i];
            survivors_[kept] = j;
            kept += verdict_[i] == lanes::kLeafPass ? 1 : 0;
            if (verdict_[i] == lanes::kLeafExact) [[unlikely]]
                kept += leafVswr(t, j) <= thresholds_.bound ? 1 : 0;
        }
        survivorCount_ = kept;
    }

    // The exact figures of one combination over every target point, abandoned at the first
    // point above the bound.
    void score(std::size_t j) {
        double worst = 0, sum = 0;
        for (std::size_t t = 0; t < p_.targets(); ++t) {
            const double swr = leafVswr(t, j);
            if (swr > thresholds_.bound) return;
            worst = std::max(worst, swr);
            sum += swr;
        }
        Scored s{{worst, sum / static_cast<double>(p_.targets())}, choice_};
        s.choice[p_.slotCount() - 1] = static_cast<int>(j);
        best_.offer(s);
        if (best_.full()) shared_.lower(best_.bound());
        refreshBound();
    }

    const Problem& p_;
    SharedBound& shared_;
    Best best_;
    Choice choice_{};
    std::array<bool, kMaxSlots> primed_{};  // choice_[m] has been made
    std::array<std::uint32_t, kMaxSlots> generation_{1, 1, 1, 1};  // the stamps start at 0: nothing cached
    std::array<std::vector<Impedance>, kMaxSlots - 1> cache_;
    std::array<std::vector<std::uint32_t>, kMaxSlots - 1> stamp_;
    std::vector<std::size_t> order_, survivors_;  // survivors_: the first survivorCount_ are the values left
    std::size_t survivorCount_ = 0;
    std::vector<double> params_, m2_;
    std::vector<std::int64_t> verdict_;
    Thresholds thresholds_;
};

// The work is split over the values of the first slots (all but the last, at most two), one
// piece per choice of them, handed out in turn to whichever thread is free.
struct Pieces {
    std::size_t fixed = 0, count = 1;
    std::array<std::size_t, kMaxSlots> sizes{};

    explicit Pieces(const Problem& p) : fixed(std::min<std::size_t>(p.slotCount() - 1, 2)) {
        for (std::size_t m = 0; m < fixed; ++m) {
            sizes[m] = p.values[m].size();
            count *= sizes[m];
        }
    }
    Choice choice(std::size_t piece) const {
        Choice c{};
        for (std::size_t m = fixed; m-- > 0;) {
            c[m] = static_cast<int>(piece % sizes[m]);
            piece /= sizes[m];
        }
        return c;
    }
};

// The cores this process may run on (a taskset can leave it fewer than the machine has).
unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<Combination> answerOf(const SearchInput& in, std::vector<Scored> all, std::size_t best) {
    std::sort(all.begin(), all.end(), better);
    if (all.size() > best) all.resize(best);
    std::vector<Combination> out;
    for (const Scored& s : all) {
        Combination c{{}, s.figures};
        for (std::size_t m = 0; m < in.ladder.size(); ++m)
            c.ladder.push_back(in.ladder[m].candidates[static_cast<std::size_t>(s.choice[m])]);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace

std::optional<std::vector<Combination>> findBestValues(const SearchInput& in, std::stop_token stop,
                                                       const SearchProgress& progress) {
    const bool empty = in.ladder.empty() || in.ladder.size() > kMaxSlots || in.targets.empty() || in.best == 0 ||
                       std::any_of(in.ladder.begin(), in.ladder.end(), [](const SearchSlot& s) { return s.candidates.empty(); });
    if (empty) return std::vector<Combination>{};
    const Problem problem(in);
    const Pieces pieces(problem);
    SharedBound shared;
    std::atomic<std::size_t> next{0}, done{0};
    std::mutex mutex;
    std::condition_variable finished;
    const unsigned cores = in.threads ? in.threads : usableCores();
    const std::size_t threads = std::min<std::size_t>(cores, pieces.count);
    std::vector<std::vector<Scored>> kept(threads);
    {
        std::vector<std::jthread> pool;
        for (std::size_t i = 0; i < threads; ++i)
            pool.emplace_back([&, i] {
                Worker worker(problem, shared);
                for (std::size_t piece; !stop.stop_requested() && (piece = next++) < pieces.count;) {
                    worker.run(pieces.choice(piece), pieces.fixed);
                    ++done;
                }
                kept[i] = worker.best().kept();
                std::lock_guard lock(mutex);
                finished.notify_all();
            });
        std::unique_lock lock(mutex);
        const auto allDone = [&] { return done.load() == pieces.count || stop.stop_requested(); };
        while (!finished.wait_for(lock, std::chrono::milliseconds(50), allDone))
            if (progress) progress(static_cast<double>(done.load()) / static_cast<double>(pieces.count));
    }
    if (stop.stop_requested() && done.load() < pieces.count) return std::nullopt;
    if (progress) progress(1.0);
    std::vector<Scored> all;
    for (const auto& k : kept) all.insert(all.end(), k.begin(), k.end());
    return answerOf(in, std::move(all), in.best);
}

}  // namespace ostrelic
