#include "matching/search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "core/system_reason.h"
#include "core/valuelist.h"
#include "matching/search_rank.h"
#include "matching/search_space.h"
#include "matching/search_walk.h"

namespace ostrelic {

std::vector<Candidate> candidatesOf(std::span<const Entry> list, const NumberLocale& locale) {
    std::vector<Candidate> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const auto v = strictParse(listText(list[i], locale), locale)) out.push_back({static_cast<int>(i), *v});
    return out;
}

// The cores this process may run on (a taskset can leave it fewer than the machine has).
unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

using namespace searching;

// Threads for a search: a thread costs about as much to start as some 10^6 evaluations of a
// part at a point, so a small search keeps to fewer than it could use.
std::size_t threadsFor(const Problem& p, const Pieces& pieces, unsigned asked) {
    double work = 0;
    for (const Topology& t : p.topologies) {
        double n = static_cast<double>(p.targets());
        for (std::size_t m = 0; m < t.size; ++m) n *= static_cast<double>(p.option(t, m).values.size());
        work += n;
    }
    const auto worth = static_cast<std::size_t>(std::max(1.0, work / 4e6));
    const std::size_t cores = asked ? asked : std::min<std::size_t>(usableCores(), worth);
    return std::max<std::size_t>(1, std::min(cores, pieces.count));
}

// The worst figure of the N-th best ladder of the shapes from firstShape on, or the ceiling
// when that is lower (the ladders above it are not kept), walked on the calling thread.
double boundOf(const Problem& p, std::size_t firstShape, double ceiling, std::stop_token stop) {
    const Pieces pieces(p, firstShape);
    SharedBest kept(p.best, ceiling);
    std::atomic<std::size_t> next{0}, done{0};
    walkPieces({p, pieces, kept, next, done, stop}, nullptr);
    return kept.bound();
}

// A bound for the walk to start from, so that its prunes hold from its first pieces on, where
// they would otherwise wait for the list to fill with whatever those pieces hold (on an antenna
// far from any match, poor ladders by the thousand; with lists of extreme values, ladders that
// reflect everything): the worst figure of the N-th best ladder of the coarse space, every
// kStride-th value of each list, and of the shapes of one part, which the walk reaches last
// and which are few. Those N ladders are ladders of the whole space, scored the same bit for
// bit, so a ladder worse than the bound is beaten by N of them and cannot be in the answer; the
// walk scores them again (they are within the bound), so the answer is the walk's own.
// Infinite when neither part holds N. The coarse pass starts from the bound of the shapes of
// one part, keeping no ladder above it: its bound is the lower of the two as before, with
// fewer ladders scored on the way.
double seedBound(const Problem& p, const std::optional<Problem>& coarse, std::stop_token stop) {
    double bound = kInfinity;
    const auto single = std::find_if(p.topologies.begin(), p.topologies.end(), [](const Topology& t) { return t.size == 1; });
    if (single != p.topologies.begin() && single != p.topologies.end())  // the shapes are longest first
        bound = boundOf(p, static_cast<std::size_t>(single - p.topologies.begin()), kInfinity, stop);
    if (coarse) bound = boundOf(*coarse, 0, bound, stop);
    return bound;
}

// The coarse space of seedBound, made from the space before its tables are (a copy of them
// would cost more than the coarse pass saves); none for short lists, whose search is quick anyway.
std::optional<Problem> coarseSpaceOf(const Problem& space) {
    constexpr std::size_t kStride = 8, kFewest = 8 * kStride;
    std::size_t widest = 0;
    for (const auto& slot : space.slots)
        for (const Option& o : slot) widest = std::max(widest, o.values.size());
    if (widest < kFewest) return std::nullopt;
    return coarseOf(space, kStride);
}

}  // namespace

std::optional<std::string> unmatchable(const SearchInput& in) {
    if (!in.models.ideal()) return std::nullopt;
    for (const SearchMeasurement& m : in.measurements)
        for (std::size_t t : m.targets) {
            // Read from a file, a lossless point's |Γ| is 1 give or take the rounding of its
            // conversion, some 1e-16; 1e-12 is far beyond that and far below any load that
            // takes power (a resistance of some 1e-13 of the line's).
            const Reflection g = reflectionOf(settled({m.r[t], m.x[t]}));
            if (!(std::fabs(sq(g.re) + sq(g.im) - 1) <= 1e-12)) continue;
            char mhz[64];
            std::snprintf(mhz, sizeof mhz, "%.1f", m.omega[t] / (2 * kPi) * 1000);
            if (std::binary_search(m.beyondUnit.begin(), m.beyondUnit.end(), t))
                return "The measurement reflects more than it receives at " + std::string(mhz) +
                       " MHz (taken as all): no lossless ladder can match it";
            return "The measurement is lossless at " + std::string(mhz) + " MHz: no lossless ladder can match it";
        }
    return std::nullopt;
}

std::optional<std::vector<Combination>> runSearch(const SearchInput& in, std::stop_token stop,
                                                  const SearchProgress& progress, SearchNotes* notes) {
    if (in.ladder.empty() || in.ladder.size() > kMaxSlots || in.best == 0) return std::vector<Combination>{};
    Problem problem = spaceOf(in);
    if (problem.topologies.empty() || problem.targets() == 0) return std::vector<Combination>{};
    const std::optional<Problem> coarse = coarseSpaceOf(problem);
    tabulate(problem);
    const Pieces pieces(problem);
    SharedBest best(problem.best, seedBound(problem, coarse, stop));
    std::atomic<std::size_t> next{0}, done{0};
    std::mutex mutex;
    std::condition_variable finished;
    const std::size_t threads = threadsFor(problem, pieces, in.threads);
    using Clock = std::chrono::steady_clock;
    const Walk walk{problem, pieces, best, next, done, stop};
    const auto work = [&](bool reports) {
        auto lastReport = Clock::now();
        const auto report = [&] {
            if (Clock::now() - lastReport <= std::chrono::milliseconds(50)) return;
            lastReport = Clock::now();
            progress(static_cast<double>(done.load()) / static_cast<double>(pieces.count));
        };
        walkPieces(walk, reports && progress ? std::function<void()>(report) : nullptr);
    };
    {
        std::vector<std::jthread> pool;
        // A process that may start no more threads (a limit on its processes) searches on
        // those it could start, or on the calling thread.
        // A search for one thread runs on the calling one: starting one would only add its cost.
        try {
            for (std::size_t i = 0; i < threads && threads > 1; ++i)
                pool.emplace_back([&] {
                    work(false);
                    std::lock_guard lock(mutex);
                    finished.notify_all();
                });
        } catch (const std::system_error& e) {
            if (notes)
                notes->fewerThreads = (pool.empty() ? std::string("the calling thread alone")
                                                    : std::to_string(pool.size()) + " of " + std::to_string(threads) + " threads") +
                                      ": " + systemReason(e.code().value());
        }
        if (pool.empty()) {
            work(true);
        } else {
            std::unique_lock lock(mutex);
            const auto allDone = [&] { return done.load() == pieces.count || stop.stop_requested(); };
            while (!finished.wait_for(lock, std::chrono::milliseconds(50), allDone))
                if (progress) progress(static_cast<double>(done.load()) / static_cast<double>(pieces.count));
        }
    }
    if (stop.stop_requested() && done.load() < pieces.count) return std::nullopt;
    if (progress) progress(1.0);
    return answerOf(problem, best.take(), threads, stop);
}

}  // namespace ostrelic
