#include "matching/search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <queue>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "core/system_reason.h"
#include "core/valuelist.h"
#include "matching/ladder.h"
#include "matching/lanes.h"
#include "matching/lossy.h"

namespace ostrelic {

std::vector<Candidate> candidatesOf(std::span<const Entry> list, const NumberLocale& locale) {
    std::vector<Candidate> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const auto v = strictParse(listText(list[i], locale), locale)) out.push_back({static_cast<int>(i), *v});
    return out;
}

namespace {

constexpr std::size_t kMaxSlots = 4;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
template <class T>
using PerSlot = std::array<T, kMaxSlots>;

bool isSeries(PartKind kind) { return kind == PartKind::SeriesL || kind == PartKind::SeriesC; }

// An impedance at the ladder's input and the share of the power entering it that reaches the
// antenna (the accepted share of the antenna times each part's).
struct Reached {
    Impedance z;
    double eta = 1;
};

double vswrOf(const Reflection& g) { return exactVswrOfMagnitude(magnitudeOf(g.re, g.im)); }

// Lower is better: the exact VSWR, or the delivered power negated (exact, so the order holds).
double badnessOf(Objective objective, const Reached& at) {
    const Reflection g = reflectionOf(at.z);
    return objective == Objective::Vswr ? vswrOf(g) : -powerFractions(g, at.eta).delivered;
}

// One kind a slot may hold and its distinct values. Equal values (bit for bit) give equal
// ladders, so each is scored once, and its entries, ascending, are expanded in the answer.
// The values are held in rising order (which value comes first changes no answer: the ranking
// goes by entries), so that at every point the parameters of the positive ones rise, or for the
// series capacitor fall, with their index.
struct Option {
    PartKind kind = PartKind::SeriesL;
    std::vector<double> values;
    std::vector<std::vector<int>> entries;  // per value
    std::vector<int> allowed;               // every entry, ascending
    std::size_t firstPositive = 0;          // values[firstPositive..] are above 0
    bool single = true;                     // every value has one entry
};

Option optionOf(const KindValues& k) {
    std::map<double, std::vector<int>> byValue;  // NaN never comes: every candidate is a number
    std::map<std::uint64_t, double> seen;        // equal bit for bit: -0 is not 0
    Option o{k.kind, {}, {}, {}, 0, true};
    for (const Candidate& c : k.candidates) {
        seen.try_emplace(std::bit_cast<std::uint64_t>(c.value), c.value);
        o.allowed.push_back(c.entry);
    }
    std::vector<double> distinct;
    for (const auto& [bits, v] : seen) distinct.push_back(v);
    std::stable_sort(distinct.begin(), distinct.end());
    for (double v : distinct) {
        o.values.push_back(v);
        auto& e = o.entries.emplace_back();
        for (const Candidate& c : k.candidates)
            if (std::bit_cast<std::uint64_t>(c.value) == std::bit_cast<std::uint64_t>(v)) e.push_back(c.entry);
        std::sort(e.begin(), e.end());
        o.single = o.single && e.size() == 1;
        if (!(v > 0)) ++o.firstPositive;
    }
    std::sort(o.allowed.begin(), o.allowed.end());
    return o;
}

// A part as the order of a run compares it: its kind in list order, then its entry.
struct PartKey {
    int kind = 0, entry = 0;
    auto operator<=>(const PartKey&) const = default;
};

// A ladder shape: how many slots it uses and which kind each holds.
struct Topology {
    std::size_t size = 0;
    PerSlot<int> option{};     // per slot, the index of its Option
    PerSlot<std::size_t> runStart{};  // the first slot of the run of series (or shunt) parts it lies in
    PerSlot<bool> closesRun{};        // the slot is the last of its run
};

struct Problem {
    Objective objective;
    std::vector<double> w;      // per target, every measurement's in turn
    std::vector<Impedance> z0;  // measured, settled, per target
    PartModels models;
    std::vector<PointLoss> loss;  // per target, for lossy parts
    std::vector<double> accepted; // per target: the antenna's accepted share
    std::vector<std::vector<Option>> slots;
    std::vector<Topology> topologies;
    std::array<std::optional<Tolerance>, 2> tolerance;  // inductors, capacitors
    // per slot, per option: the leaf parameter of each target and value, target-major
    std::vector<std::vector<std::vector<double>>> leafTables;
    std::size_t best = 0;
    std::vector<std::size_t> firstTried;  // every target, in the order the prunes first try them

    const Option& option(const Topology& t, std::size_t m) const { return slots[m][static_cast<std::size_t>(t.option[m])]; }
    PartKind kind(const Topology& t, std::size_t m) const { return option(t, m).kind; }
    std::size_t targets() const { return w.size(); }
    bool lossy() const { return !models.ideal(); }

    // A part on what the slots before it reach at target t.
    Reached apply(PartKind kind, const Reached& before, std::size_t t, double value) const {
        if (!lossy()) return {applyPart(kind, before.z, w[t], value), before.eta};
        double step = 1;
        const Impedance z = applyLossyPart(kind, before.z, w[t], value, loss[t], step);
        return {z, before.eta * step};
    }
    Reached start(std::size_t t) const { return {z0[t], accepted[t]}; }
    const std::optional<Tolerance>& toleranceOf(PartKind k) const { return tolerance[isCapacitor(k) ? 1 : 0]; }

    // Whether the slot may hold the part: per slot and kind, a flag per entry (a fixed part's
    // first).
    std::vector<std::array<std::vector<char>, 4>> allowTable;
    bool allows(std::size_t m, PartKey part) const {
        const auto& flags = allowTable[m][static_cast<std::size_t>(part.kind)];
        const auto at = static_cast<std::size_t>(part.entry + 1);
        return at < flags.size() && flags[at];
    }
};

// Whether no order of the run's parts that the slots allow comes before theirs.
bool firstOrder(const Problem& p, std::size_t first, std::size_t last, const PerSlot<PartKey>& parts) {
    if (first == last) return true;
    if (last == first + 1)  // the one other order: the two swapped
        return !(parts[last] < parts[first] && p.allows(first, parts[last]) && p.allows(last, parts[first]));
    PerSlot<std::size_t> perm{};
    for (std::size_t i = first; i <= last; ++i) perm[i] = i;
    while (std::next_permutation(perm.begin() + static_cast<std::ptrdiff_t>(first),
                                 perm.begin() + static_cast<std::ptrdiff_t>(last) + 1)) {
        bool allowed = true;
        for (std::size_t i = first; i <= last && allowed; ++i) allowed = p.allows(i, parts[perm[i]]);
        if (!allowed) continue;
        for (std::size_t i = first; i <= last; ++i) {
            if (parts[perm[i]] == parts[i]) continue;
            if (parts[perm[i]] < parts[i]) return false;
            break;
        }
    }
    return true;
}

// The first (in entry order) of the entries behind the values chosen for slots first..last of a
// run that is in its first order; nullopt when none is.
std::optional<PerSlot<int>> firstEntries(const Problem& p, const Topology& t, std::size_t first, std::size_t last,
                                         const PerSlot<int>& values) {
    PerSlot<std::size_t> at{};
    PerSlot<PartKey> parts{};
    PerSlot<const std::vector<int>*> groups{};
    for (std::size_t m = first; m <= last; ++m) groups[m] = &p.option(t, m).entries[static_cast<std::size_t>(values[m])];
    while (true) {
        for (std::size_t m = first; m <= last; ++m) parts[m] = {listIndexOf(p.kind(t, m)), (*groups[m])[at[m]]};
        if (firstOrder(p, first, last, parts)) {
            PerSlot<int> entries{};
            for (std::size_t m = first; m <= last; ++m) entries[m] = parts[m].entry;
            return entries;
        }
        std::size_t m = last + 1;
        while (m-- > first && ++at[m] == groups[m]->size()) at[m] = 0;
        if (m + 1 == first) return std::nullopt;
    }
}

// A shape some of whose ladders are in their first order: none is when two neighbours of a
// run hold kinds out of list order that the slots would also take swapped, with every value.
bool mayHoldFirstOrders(const Problem& p, const Topology& t) {
    const auto covers = [&](std::size_t m, const Option& o) {
        return std::all_of(o.allowed.begin(), o.allowed.end(),
                           [&](int e) { return p.allows(m, {listIndexOf(o.kind), e}); });
    };
    for (std::size_t m = 0; m + 1 < t.size; ++m) {
        if (t.closesRun[m]) continue;
        const Option &a = p.option(t, m), &b = p.option(t, m + 1);
        if (listIndexOf(a.kind) > listIndexOf(b.kind) && covers(m, b) && covers(m + 1, a)) return false;
    }
    return true;
}

Topology shapeOf(const Problem& p, std::size_t size, const PerSlot<int>& option) {
    Topology t;
    t.size = size;
    t.option = option;
    for (std::size_t m = 0; m < size; ++m) {
        const bool joins = m > 0 && isSeries(p.kind(t, m)) == isSeries(p.kind(t, m - 1));
        t.runStart[m] = joins ? t.runStart[m - 1] : m;
        if (joins) t.closesRun[m - 1] = false;
        t.closesRun[m] = true;
    }
    return t;
}

// Every shape of the space: the kinds each slot allows, for each length tried. The longer
// ones first: they usually reach the lowest worst figures, which tightens the shared bound
// early for all the others. The order changes no answer, only how soon the bound falls.
std::vector<Topology> shapesOf(const Problem& p, bool fewer) {
    std::vector<Topology> out;
    const std::size_t n = p.slots.size();
    for (std::size_t size = n; size >= (fewer ? 1 : n) && size > 0; --size) {
        PerSlot<int> option{};
        while (true) {
            const Topology t = shapeOf(p, size, option);
            if (mayHoldFirstOrders(p, t)) out.push_back(t);
            std::size_t m = size;
            while (m-- > 0 && ++option[m] == static_cast<int>(p.slots[m].size())) option[m] = 0;
            if (m == static_cast<std::size_t>(-1)) break;
        }
    }
    return out;
}

// Every target, those the prunes try first spread over the frequencies: the lowest, the
// highest, then each time the one farthest from those taken, so that the few points a prune
// looks at differ as much as the sweep allows (neighbours would drop nearly the same values).
// The order changes no answer, only how soon a ladder is dropped.
std::vector<std::size_t> spreadOrder(const std::vector<double>& w) {
    constexpr std::size_t kSpread = 8;
    std::vector<std::size_t> order(w.size());
    for (std::size_t t = 0; t < w.size(); ++t) order[t] = t;
    std::vector<double> gap(w.size(), kInfinity);  // to the nearest taken
    for (std::size_t taken = 0; taken < std::min(kSpread, w.size()); ++taken) {
        std::size_t pick = taken;
        for (std::size_t i = taken; i < w.size(); ++i) {
            const std::size_t t = order[i];
            const bool lower = taken == 0 && w[t] < w[order[pick]], upper = taken == 1 && w[t] > w[order[pick]];
            if (taken > 1 ? gap[t] > gap[order[pick]] : lower || upper) pick = i;
        }
        std::swap(order[taken], order[pick]);
        for (std::size_t t = 0; t < w.size(); ++t) gap[t] = std::min(gap[t], std::fabs(w[t] - w[order[taken]]));
    }
    return order;
}

Problem problemOf(const SearchInput& in) {
    Problem p{in.objective, {}, {}, in.models, {}, {}, {}, {}, {in.inductorTolerance, in.capacitorTolerance}, {},
              std::min(in.best, kMaxBest), {}, {}};
    for (const SearchMeasurement& meas : in.measurements)
        for (std::size_t t : meas.targets) {
            p.w.push_back(meas.omega[t]);
            p.z0.push_back(settled({meas.r[t], meas.x[t]}));
            p.loss.push_back(pointLossAt(in.models, meas.omega[t]));
            p.accepted.push_back(acceptedShare(p.z0.back()));
        }
    for (const SearchSlot& slot : in.ladder) {
        p.slots.emplace_back();
        for (const KindValues& k : slot.kinds)
            if (!k.candidates.empty()) p.slots.back().push_back(optionOf(k));
    }
    // A slot that can hold nothing ends every ladder there.
    const auto empty = std::find_if(p.slots.begin(), p.slots.end(), [](const auto& s) { return s.empty(); });
    const bool cut = empty != p.slots.end();
    p.slots.erase(empty, p.slots.end());
    if (p.slots.empty() || (cut && !in.fewer)) {
        p.slots.clear();
        return p;
    }
    for (const auto& slot : p.slots) {
        auto& table = p.allowTable.emplace_back();
        for (const Option& o : slot) {
            auto& flags = table[static_cast<std::size_t>(listIndexOf(o.kind))];
            flags.assign(static_cast<std::size_t>(o.allowed.back() + 2), 0);
            for (int e : o.allowed) flags[static_cast<std::size_t>(e + 1)] = 1;
        }
    }
    p.topologies = shapesOf(p, in.fewer);
    p.firstTried = spreadOrder(p.w);
    for (std::size_t m = 0; m < p.slots.size(); ++m) {
        p.leafTables.emplace_back();
        for (const Option& o : p.slots[m]) {
            auto& table = p.leafTables.back().emplace_back();
            for (double wt : p.w)
                for (double v : o.values) table.push_back(leafParameter(o.kind, wt, v));
        }
    }
    return p;
}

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
bool better(const Scored& a, const Scored& b) {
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

// Which squared reflection magnitudes m2 surely give a figure above a bound, which surely do
// not, and which must be worked out. Both figures never fall as m2 rises (the VSWR's every
// rounding keeps the order; 1 − m2 is one rounded subtraction), so the m2 within the bound
// are those up to the largest such, M. The root's rounding moves the VSWR's M by far less than
// a relative 1e-14, so m2 that far from M are decided by the square alone.
struct Thresholds {
    double bound = kInfinity;
    lanes::LeafLimits limits{kInfinity, 0, kInfinity, 0};
    double m2 = kInfinity;  // M: every square above it is beyond the bound (slack included)

    static Thresholds forBound(Objective objective, double bound) {
        Thresholds t;
        t.bound = bound;
        if (bound == kInfinity) return t;
        const auto within = [&](double m2) {
            if (objective == Objective::Vswr) return exactVswrOfMagnitude(powHalf(m2)) <= bound;
            const double entering = m2 < 1 ? 1 - m2 : 0;  // as powerFractions forms it, with η = 1
            return -(entering * 1.0) <= bound;
        };
        if (!within(0)) {
            t.limits = {-1, kInfinity, -1, kInfinity};  // nothing passes; NaN is worked out
            t.m2 = -1;
            return t;
        }
        // Every m2 of a passive load lies below 4; a screen only has to reject soundly, since
        // a value that passes is scored exactly at every point.
        if (within(4.0)) return t;
        std::uint64_t lo = 0, hi = std::bit_cast<std::uint64_t>(4.0);
        while (hi - lo > 1) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            (within(std::bit_cast<double>(mid)) ? lo : hi) = mid;
        }
        const double m = std::bit_cast<double>(lo);
        t.limits = {m * (1 + 1e-14), kInfinity, m * (1 - 1e-14), kInfinity};
        t.m2 = m * (1 + 1e-14);
        return t;
    }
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

    explicit Pieces(const Problem& p) {
        std::size_t firsts = 0;
        for (const Topology& t : p.topologies) firsts += t.size > 1 ? p.option(t, 0).values.size() : 0;
        const std::size_t block = std::max<std::size_t>(1, firsts / kWantedPieces);
        const std::size_t perFirst = firsts > 0 ? (kWantedPieces + firsts - 1) / firsts : 1;
        for (std::size_t i = 0; i < p.topologies.size(); ++i) {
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

// How many target points the leaf interval is taken at before the kernel goes on.
constexpr std::size_t kIntervalPoints = 6;

// The leaf interval. A last part moves the impedance along a straight line: a series part of
// parameter s > 0 adds s·(δ ± j) to z, a shunt one s·(δ ± j) to y = 1/z (δ = 1/Q, 0 for an
// ideal part; the sign that of its reactance or susceptance). |Γ|² ≤ M is, in either plane, the
// disc (u − C)² + v² ≤ C² − 1 with C = (1 + M)/(1 − M) (Γ of y is −Γ of z), so at a point the
// parameter that can pass lies in one closed-form interval, the roots of a quadratic in s; none
// when it has none (with ideal parts: no series part brings a resistance u below VSWR
// max(u, 1/u)). The interval is taken for a slightly larger disc (relative 1e-7 on |Γ|, far
// beyond the rounding of the ladder's arithmetic, about 1e-15) and widened a little more, so
// that every value the exact arithmetic would pass lies inside; the values inside are still
// judged by it. It is none (nullopt) where it does not hold soundly: an open, a resistance not
// above 0, a point at 0 Hz, an impedance far from the line's, a loss without bound.
std::optional<std::pair<double, double>> leafInterval(PartKind kind, Impedance z, double w, double m2,
                                                      const FamilyLoss& loss) {
    constexpr std::pair<double, double> kNone{kInfinity, -kInfinity};
    if (!(m2 >= 0)) return kNone;  // nothing passes
    const double rho = std::sqrt(m2) * (1 + 1e-7) + 1e-10;
    if (z.open || !(w > 0) || !(rho < 0.999) || !(z.r > 1e-6) || !(z.r < 1e6) || !(std::fabs(z.x) < 1e6) ||
        !(loss.delta >= 0 && loss.delta < 1e3) || !(loss.k > 0))
        return std::nullopt;
    const double c = (1 + rho * rho) / (1 - rho * rho);
    const bool series = isSeries(kind);
    const double m = z.r * z.r + z.x * z.x;
    const double u = series ? z.r : z.r / m, v = series ? z.x : -z.x / m;  // z, or y
    const double dir = kind == PartKind::SeriesL || kind == PartKind::ShuntC ? 1 : -1;
    // |(u − C) + s·δ + j(v + s·dir)|² ≤ C² − 1: a·s² + 2·b·s + q ≤ 0.
    const double a = loss.delta * loss.delta + 1, b = (u - c) * loss.delta + v * dir;
    const double q = (u - c) * (u - c) + v * v - (c * c - 1);
    const double disc = b * b - a * q;
    if (disc < -1e-9 * (b * b + std::fabs(a * q) + 1)) return kNone;
    const double root = std::sqrt(std::max(disc, 0.0)), slack = 1e-7 * (std::fabs(b) + root + a) / a;
    const double lo = (-b - root) / a - slack, hi = (-b + root) / a + slack;
    switch (kind) {
        case PartKind::SeriesL:  // s = t
        case PartKind::SeriesC: return std::pair{lo, hi};  // s = 20/(W·V)
        case PartKind::ShuntC: return std::pair{lo / loss.k, hi / loss.k};  // s = b·k
        case PartKind::ShuntL:  // s = k/t
            if (hi <= 0) return kNone;
            return std::pair{loss.k / hi, lo > 0 ? loss.k / lo : kInfinity};
    }
    return std::nullopt;
}

// A superset of the values v > 0 whose parameter at w (leafParameter) lies in [lo, hi]: the
// parameter is W·V scaled (20/(W·V) for the series capacitor, which falls as V rises), each
// step rounded once, so a relative 1e-12 more on either side covers every rounding.
std::pair<double, double> valuesOfParameters(PartKind kind, double w, double lo, double hi) {
    double a = 0, b = kInfinity;
    switch (kind) {
        case PartKind::SeriesL:
        case PartKind::ShuntL: a = lo * 50 / w, b = hi * 50 / w; break;
        case PartKind::ShuntC: a = lo * 20 / w, b = hi * 20 / w; break;
        case PartKind::SeriesC:
            if (!(hi > 0)) return {kInfinity, -kInfinity};
            a = 20 / (w * hi), b = lo > 0 ? 20 / (w * lo) : kInfinity;
            break;
    }
    return {a * (a > 0 ? 1 - 1e-12 : 1 + 1e-12) - 1e-300, b * (b > 0 ? 1 + 1e-12 : 1 - 1e-12) + 1e-300};
}

// Closed intervals of values, rising and disjoint. Only the first n are set.
struct Intervals {
    static constexpr std::size_t kMost = kIntervalPoints + 2;  // each point cuts one more at most
    std::array<std::pair<double, double>, kMost> r;
    std::size_t n = 0;
    // Keeps what also lies in one of the two, the first below the second, and holds one of
    // the values (rising).
    void keep(const std::array<std::pair<double, double>, 2>& two, std::span<const double> values) {
        std::array<std::pair<double, double>, kMost> next;
        std::size_t count = 0;
        for (std::size_t i = 0; i < n; ++i)
            for (const auto& [c, d] : two) {
                const double a = std::max(r[i].first, c), b = std::min(r[i].second, d);
                if (a > b) continue;
                const auto at = std::lower_bound(values.begin(), values.end(), a);
                if (at == values.end() || *at > b) continue;
                if (count > 0 && a <= next[count - 1].second) next[count - 1].second = std::max(next[count - 1].second, b);
                else next[count++] = {a, b};
            }
        std::copy_n(next.begin(), count, r.begin());
        n = count;
    }
};

class Worker {
public:
    Worker(const Problem& p, SharedBound& shared) : p_(p), shared_(shared), best_(p.best) {
        for (std::size_t m = 0; m + 1 < kMaxSlots; ++m) {
            cache_[m].resize(p.targets());
            stamp_[m].assign(p.targets(), 0);
        }
        order_ = p.firstTried;
        std::size_t widest = 0;
        for (const auto& slot : p.slots)
            for (const Option& o : slot) widest = std::max(widest, o.values.size());
        survivors_.resize(widest);
        params_.resize(widest);
        m2_.resize(widest);
        verdict_.resize(widest);
        leafEntries_.resize(widest);
    }

    // Every ladder of the piece: its shape with the values of its first two slots in its ranges.
    void run(const Pieces::Piece& piece) {
        const std::size_t topology = piece.topology;
        if (topology != topology_ || !started_) {
            started_ = true;
            topology_ = topology;
            t_ = &p_.topologies[topology];
            primed_ = {};
            for (auto& g : generation_) ++g;
        }
        for (std::size_t m = 0; m < t_->size; ++m) within_[m] = {0, p_.option(*t_, m).values.size()};
        within_[0] = piece.within[0];
        if (t_->size > 1) within_[1] = piece.within[1];
        walk(0);
    }
    std::vector<Scored> take() { return best_.take(); }

private:
    // Sets slot m's value; false when the run it closes is in no first order.
    bool choose(std::size_t m, int index) {
        if (choice_[m] != index || !primed_[m]) {
            primed_[m] = true;
            choice_[m] = index;
            for (std::size_t later = m; later + 1 < kMaxSlots; ++later) ++generation_[later];
        }
        if (!t_->closesRun[m]) return true;
        if (t_->runStart[m] == m) {  // alone in its run: in its first order with any value
            entries_[m] = p_.option(*t_, m).entries[static_cast<std::size_t>(index)].front();
            return true;
        }
        const auto entries = firstEntries(p_, *t_, t_->runStart[m], m, choice_);
        if (!entries) return false;
        for (std::size_t i = t_->runStart[m]; i <= m; ++i) entries_[i] = (*entries)[i];
        return true;
    }

    // Every ladder with slot m's value within the piece's range and the choices before it. With
    // ideal parts only the values whose point can still reach the bound's disc through the
    // slots after it (see reaching) are tried, and those of 0 or below.
    void walk(std::size_t m) {
        const auto [from, to] = within_[m];
        if (m + 1 == t_->size) return leaf();
        const Option& o = p_.option(*t_, m);
        Intervals kept;
        kept.r[0] = {-kInfinity, kInfinity};
        kept.n = 1;
        refreshBound();
        if (const auto q = reaching(m)) valuesReaching(m, *q, kept);  // the walk below only tightens the bound
        for (std::size_t i = from; i < std::min(to, o.firstPositive); ++i)
            if (choose(m, static_cast<int>(i))) walk(m + 1);
        for (std::size_t r = 0; r < kept.n; ++r) {
            const auto [a, b] = valuesWithin(m, kept.r[r].first, kept.r[r].second);
            for (std::size_t i = std::max(a, from); i < std::min(b, to); ++i)
                if (choose(m, static_cast<int>(i))) walk(m + 1);
        }
    }

    double value(std::size_t m) const { return p_.option(*t_, m).values[static_cast<std::size_t>(choice_[m])]; }

    // The impedance at target t after slots 0..m, worked out once per choice of those slots.
    const Reached& prefix(std::size_t m, std::size_t t) {
        if (stamp_[m][t] != generation_[m]) {
            const Reached before = m == 0 ? p_.start(t) : prefix(m - 1, t);
            cache_[m][t] = p_.apply(p_.kind(*t_, m), before, t, value(m));
            stamp_[m][t] = generation_[m];
        }
        return cache_[m][t];
    }
    Reached beforeLeaf(std::size_t t) { return t_->size == 1 ? p_.start(t) : prefix(t_->size - 2, t); }
    double leafBadness(std::size_t t, std::size_t j) {
        const Option& o = p_.option(*t_, t_->size - 1);
        return badnessOf(p_.objective, p_.apply(o.kind, beforeLeaf(t), t, o.values[j]));
    }

    void refreshBound() {
        const double bound = std::min(best_.bound(), shared_.get());
        if (bound != thresholds_.bound) thresholds_ = Thresholds::forBound(p_.objective, bound);
    }

    // Keeps the survivors whose run is in a first order with the slots before, with their
    // first entries. A last slot alone in its run is in its first order with every value.
    void keepFirstOrders() {
        const std::size_t last = t_->size - 1, first = t_->runStart[last];
        if (first == last) return;
        const Option& leafOption = p_.option(*t_, last);
        bool single = leafOption.single;
        PerSlot<PartKey> parts{};
        for (std::size_t m = first; m < last; ++m) {
            const auto& group = p_.option(*t_, m).entries[static_cast<std::size_t>(choice_[m])];
            single = single && group.size() == 1;
            parts[m] = {listIndexOf(p_.kind(*t_, m)), group.front()};
        }
        std::size_t n = 0;
        for (std::size_t i = 0; i < survivorCount_; ++i) {
            const std::size_t j = survivors_[i];
            if (single) {  // one ladder per value: its order is the only one to check
                parts[last] = {listIndexOf(leafOption.kind), leafOption.entries[j].front()};
                if (!firstOrder(p_, first, last, parts)) continue;
                for (std::size_t m = first; m <= last; ++m) leafEntries_[j][m] = parts[m].entry;
            } else {
                choice_[last] = static_cast<int>(j);
                const auto entries = firstEntries(p_, *t_, first, last, choice_);
                if (!entries) continue;
                leafEntries_[j] = *entries;
            }
            survivors_[n++] = j;
        }
        survivorCount_ = n;
    }

    // The values of the last slot that can pass at target t, as an interval (a superset of
    // them): the closed-form interval of the leaf below, or every value where it does not hold.
    std::pair<double, double> passing(std::size_t t) {
        const Option& o = p_.option(*t_, t_->size - 1);
        // For the power the square's bound holds whatever the parts lose: the antenna never
        // receives more than enters the ladder.
        const PointLoss& loss = p_.loss[t];
        const auto range = leafInterval(o.kind, beforeLeaf(t).z, p_.w[t], thresholds_.m2,
                                        isCapacitor(o.kind) ? loss.capacitor : loss.inductor);
        if (!range) return {-kInfinity, kInfinity};
        return valuesOfParameters(o.kind, p_.w[t], range->first, range->second);
    }

    // The positive values of slot m in [lo, hi], as a range of their indexes (they rise).
    std::pair<std::size_t, std::size_t> valuesWithin(std::size_t m, double lo, double hi) const {
        const std::vector<double>& v = p_.option(*t_, m).values;
        const auto from = v.begin() + static_cast<std::ptrdiff_t>(p_.option(*t_, m).firstPositive);
        const auto a = std::lower_bound(from, v.end(), lo), b = std::upper_bound(a, v.end(), hi);
        return {static_cast<std::size_t>(a - v.begin()), static_cast<std::size_t>(b - v.begin())};
    }

    // What the point after slot m must satisfy for the ideal parts after it to bring it within
    // |Γ| ≤ ρ: its resistance (series) or conductance (shunt) in [1/K, K], K = (1 + ρ)/(1 − ρ),
    // or in [0, K] when not `bounded`.
    struct Reach {
        bool series = true, bounded = true;
    };
    // A lossless last part keeps the resistance (series) or the conductance (shunt) and reaches
    // |Γ| ≤ ρ only where that lies in [1/K, K]. Going back one slot: a part of the same
    // orientation keeps that coordinate too; one of the other sets it to u/(u² + (v + s)²) from
    // the u + jv it acts on in its own plane, at most 1/u for any s, so it can reach a lower end
    // 1/K only from u ≤ K. Through a second part of the other orientation that lower end is 0:
    // nothing is left to require. A part of 0 or at 0 Hz that opens or shorts puts the point on
    // the rim, which no lossless part leaves, so these needs hold for every value of the slots
    // after m. nullopt: nothing is required.
    // With lossy parts only the slot before last is pruned (see lossyBand).
    std::optional<Reach> reaching(std::size_t m) const {
        Reach q{isSeries(p_.kind(*t_, t_->size - 1)), true};
        if (p_.lossy()) return m + 2 == t_->size ? std::optional(q) : std::nullopt;
        for (std::size_t j = t_->size - 1; j-- > m + 1;) {
            if (isSeries(p_.kind(*t_, j)) == q.series) continue;
            if (!q.bounded) return std::nullopt;
            q = {!q.series, false};
        }
        return q;
    }

    // The values of slot m whose point meets q at the first few target points, kept in `kept`
    // (a superset of them; only its positive values count). A part of q's orientation
    // leaves the coordinate as it is: all or none. One of the other meets it for |v + s| in
    // [h2, h1], h1² = u·K − u² (unbounded when q is not bounded), h2² = u/K − u²: at most two
    // intervals of its parameter. When the last part comes next and moves the point one way
    // only (direction), a point it moves away from the disc must lie in the disc already:
    // on that side |v + s| is also at most the disc's half chord h3, and a part of the same
    // orientation may take the point no further on than h3. Likewise, two slots before the
    // leaf, when the next part moves one way only (`after`): moving away from v = 0 it gives
    // the other plane's coordinate at most where it starts, which must then be at least 1/K:
    // u² + v² ≤ u·K in its own plane, or u ≥ 1/K seen from the other one. Taken as for the
    // leaf interval on a slightly larger disc and widened; the values kept are still judged by
    // the exact arithmetic.
    void valuesReaching(std::size_t m, Reach q, Intervals& kept) {
        const Option& o = p_.option(*t_, m);
        const double rho = std::sqrt(thresholds_.m2) * (1 + 1e-7) + 1e-10;
        if (!(thresholds_.m2 >= 0) || !(rho < 0.999)) return;
        const double k = (1 + rho) / (1 - rho), c = (1 + rho * rho) / (1 - rho * rho);
        const bool slotSeries = isSeries(o.kind);
        const int leafWay = direction(t_->size - 1), toward = m + 2 == t_->size && !p_.lossy() ? leafWay : 0;
        if (p_.lossy() && leafWay == 0) return;
        const int after = m + 3 == t_->size && !q.bounded && !p_.lossy() ? direction(m + 1) : 0;
        for (std::size_t pos = 0; pos < std::min<std::size_t>(order_.size(), kIntervalPoints) && kept.n > 0; ++pos) {
            const std::size_t t = order_[pos];
            const Impedance z = m == 0 ? p_.z0[t] : prefix(m - 1, t).z;
            if (z.open || !(p_.w[t] > 0) || !(z.r > 1e-6) || !(z.r < 1e6) || !(std::fabs(z.x) < 1e6)) continue;
            const double mm = z.r * z.r + z.x * z.x;
            const double u = slotSeries ? z.r : z.r / mm, v = slotSeries ? z.x : -z.x / mm;
            if (p_.lossy()) {
                if (const auto here = lossyBand(o.kind, t, u, v, c, 2 * rho / (1 - rho * rho), leafWay))
                    kept.keep(*here, std::span(o.values).subspan(o.firstPositive));
                continue;
            }
            // The disc's half chord at u in the slot's plane, h3² = 2·u·C − u² − 1 (C the
            // disc's centre), with the same slack; below 0 where u misses the disc.
            const auto chord = [&] {
                const double h3sq = 2 * u * c - u * u - 1;
                if (h3sq < -1e-9 * (2 * u * c + u * u + 1)) return -1.0;
                const double h3 = std::sqrt(std::max(h3sq, 0.0));
                return h3 + 1e-7 * (std::fabs(v) + h3 + 1);
            };
            constexpr std::pair<double, double> kNoSide{1, -1};
            std::array<std::pair<double, double>, 2> sides{kNoSide, kNoSide};  // of v + s
            const double h1sq = q.bounded ? u * k - u * u : kInfinity;
            if (slotSeries == q.series) {
                const bool meets = (!q.bounded || u >= (1 / k) * (1 - 1e-7)) && u <= k * (1 + 1e-7);
                if (meets && toward == 0 && after == 0) continue;
                if (toward == 0 && meets) {  // the next part moves v + s on the way `after`
                    const double h1 = std::sqrt(std::max(u * k - u * u, 0.0)), wide = h1 + 1e-7 * (std::fabs(v) + h1 + 1);
                    sides[0] = after > 0 ? std::pair{-kInfinity, wide} : std::pair{-wide, kInfinity};
                } else if (const double h3 = meets ? chord() : -1; h3 >= 0) {  // the leaf goes on the same way
                    sides[0] = toward > 0 ? std::pair{-kInfinity, h3} : std::pair{-h3, kInfinity};
                }
            } else if (h1sq >= -1e-9 * (u * k + 1)) {
                const double h2sq = u / k - u * u;
                const double eps = 1e-7 * (std::fabs(v) + std::sqrt(std::max(q.bounded ? h1sq : h2sq, 0.0)) + 1);
                const double h1 = q.bounded ? std::sqrt(std::max(h1sq, 0.0)) + eps : kInfinity;
                const double h2 = h2sq > 0 ? std::max(std::sqrt(h2sq) - eps, 0.0) : 0.0;
                sides = {std::pair{-h1, -h2}, std::pair{h2, h1}};
                if (toward != 0) {  // on the side the leaf moves away from, only the disc itself
                    const double h3 = std::min(chord(), h1);
                    sides[toward > 0 ? 0 : 1] = h3 < h2 ? kNoSide : toward > 0 ? std::pair{-h3, -h2} : std::pair{h2, h3};
                }
                if (after != 0 && u < (1 / k) * (1 - 1e-7))  // the next part moves away from 0 there
                    sides[after > 0 ? 0 : 1] = after > 0 ? std::pair{-eps, -h2} : std::pair{h2, eps};
            }
            std::array<std::pair<double, double>, 2> here{};  // empty: [0, 0] holds no positive value
            for (std::size_t side = 0; side < 2; ++side) {
                const auto [a, b] = sides[side];
                if (a > b) continue;
                // v + s in [a, b]: the slot's parameter
                double lo = a - v, hi = b - v;  // series L: t = s; shunt C: b = s
                if (o.kind == PartKind::SeriesC) lo = v - b, hi = v - a;  // s = −20/(W·V)
                if (o.kind == PartKind::ShuntL) {  // s = −1/t, t > 0
                    if (v - a <= 0) continue;
                    lo = 1 / (v - a), hi = v - b > 0 ? 1 / (v - b) : kInfinity;
                }
                here[side] = valuesOfParameters(o.kind, p_.w[t], lo, hi);
            }
            // The two sides rise (the first begins no later than the second) as values.
            kept.keep(here, std::span(o.values).subspan(o.firstPositive));
        }
    }

    // Lossy parts, the slot before last. The last part steps its plane's point by s·(δ + j·d),
    // s ≥ 0 (series L: t; series C: 20/(W·V), d = −1; shunt C: b·k; shunt L: k/t, d = −1) when
    // no value of it is below 0, so it reaches the disc (centre C, radius R) only from the band
    // of points whose line in that direction passes within R of the centre: Re(w·(1 + j·ε)) in
    // [C − R', C + R'], ε = d·δ, R' = R·√(1 + δ²). A part of the other orientation in this
    // slot steps the u + jv of its own plane by s'·(δ' + j·d') and gives the last part's plane
    // w = 1/(u' + jv'), whose functional is (u' + ε·v')/(u'² + v'²): within the band for s'
    // between the roots of one quadratic (at the lower edge, when above 0) and outside those
    // of another, at most two intervals, taken with the leaf interval's slack. The values of
    // each, rising; nullopt where every value stays (the same orientation, an unsound loss).
    std::optional<std::array<std::pair<double, double>, 2>> lossyBand(PartKind kind, std::size_t t, double u, double v,
                                                                      double c, double radius, int leafWay) const {
        const PartKind leafKind = p_.kind(*t_, t_->size - 1);
        if (isSeries(kind) == isSeries(leafKind)) return std::nullopt;
        const PointLoss& loss = p_.loss[t];
        const FamilyLoss &mine = isCapacitor(kind) ? loss.capacitor : loss.inductor,
                         &last = isCapacitor(leafKind) ? loss.capacitor : loss.inductor;
        const auto sound = [](const FamilyLoss& f) { return f.delta >= 0 && f.delta < 1e3 && f.k > 0; };
        if (!sound(mine) || !sound(last)) return std::nullopt;
        const double eps = leafWay * last.delta, reach = radius * std::sqrt(1 + last.delta * last.delta);
        const double d = kind == PartKind::SeriesL || kind == PartKind::ShuntC ? 1 : -1, dm = mine.delta;
        // The roots in s' of e·|u' + jv'|² − (u' + ε·v'), widened by `widen` times the slack.
        const auto roots = [&](double e, double widen) -> std::optional<std::pair<double, double>> {
            const double a = e * (dm * dm + 1), b = 2 * e * (u * dm + v * d) - dm - eps * d,
                         q = e * (u * u + v * v) - u - eps * v;
            const double disc = b * b - 4 * a * q;
            if (disc < -1e-9 * (b * b + std::fabs(4 * a * q) + 1)) return std::nullopt;
            const double root = std::sqrt(std::max(disc, 0.0)), slack = widen * 1e-7 * (std::fabs(b) + root + a) / a;
            return std::pair{(-b - root) / (2 * a) - slack, (-b + root) / (2 * a) + slack};
        };
        constexpr std::pair<double, double> kNone{0, 0};  // holds no positive value
        std::pair<double, double> within{-kInfinity, kInfinity};
        if (const double lo = c - reach; lo > 0) {
            const auto r = roots(lo, 1);
            if (!r) return std::array{kNone, kNone};
            within = *r;
        }
        std::array<std::pair<double, double>, 2> steps{within, std::pair{1.0, -1.0}};
        if (const auto r = roots(c + reach, -1); r && r->first < r->second)
            steps = {std::pair{within.first, std::min(within.second, r->first)},
                     std::pair{std::max(within.first, r->second), within.second}};
        std::array<std::pair<double, double>, 2> here{kNone, kNone};
        for (std::size_t side = 0; side < 2; ++side) {
            const auto [lo, hi] = steps[side];
            if (lo > hi) continue;
            switch (kind) {
                case PartKind::SeriesL:
                case PartKind::SeriesC: here[side] = valuesOfParameters(kind, p_.w[t], lo, hi); break;
                case PartKind::ShuntC: here[side] = valuesOfParameters(kind, p_.w[t], lo / mine.k, hi / mine.k); break;
                case PartKind::ShuntL:  // t = k/s'
                    if (hi > 0) here[side] = valuesOfParameters(kind, p_.w[t], mine.k / hi, lo > 0 ? mine.k / lo : kInfinity);
                    break;
            }
        }
        if (kind == PartKind::SeriesC || kind == PartKind::ShuntL) std::swap(here[0], here[1]);  // values fall as s' rises
        return here;
    }

    // The way the part of slot j moves the imaginary part of its plane (reactance for a series
    // part, susceptance for a shunt one) when no value of it is below 0: +1 or −1; 0 when
    // some value is, which can move it either way. A value of 0 leaves the point or puts it on
    // the rim.
    int direction(std::size_t j) const {
        const Option& o = p_.option(*t_, j);
        if (!o.values.empty() && o.values.front() < 0) return 0;
        return o.kind == PartKind::SeriesL || o.kind == PartKind::ShuntC ? 1 : -1;
    }

    // All values of the last slot behind the chosen ones. The leaf interval at the first few
    // target points (those that dropped the most lately first) keeps the values that can pass
    // there, values of 0 or below always; then each target point drops the values already
    // beaten there, until none or no point is left.
    void leaf() {
        refreshBound();
        const Option& o = p_.option(*t_, t_->size - 1);
        double from = -kInfinity, to = kInfinity;
        auto first = o.values.begin() + static_cast<std::ptrdiff_t>(o.firstPositive);  // the lowest value from on
        if (thresholds_.m2 < kInfinity)
            for (std::size_t pos = 0; pos < std::min<std::size_t>(order_.size(), kIntervalPoints) && first != o.values.end(); ++pos) {
                const auto [a, b] = passing(order_[pos]);
                if (a > from) first = std::lower_bound(first, o.values.end(), from = a);
                if ((to = std::min(to, b)) < from || (first != o.values.end() && *first > to)) first = o.values.end();
            }
        const auto [lo, hi] = first != o.values.end() ? valuesWithin(t_->size - 1, from, to) : std::pair{o.firstPositive, o.firstPositive};
        survivorCount_ = 0;
        for (std::size_t j = 0; j < o.firstPositive; ++j) survivors_[survivorCount_++] = j;
        for (std::size_t j = lo; j < hi; ++j) survivors_[survivorCount_++] = j;
        keepFirstOrders();
        const std::size_t all = survivorCount_;
        std::size_t mostRejected = 0, mostAt = 0;
        for (std::size_t pos = 0; pos < order_.size() && survivorCount_ > 0; ++pos) {
            const std::size_t before = survivorCount_;
            screen(order_[pos], survivorCount_ == all && all == o.values.size());
            if (before - survivorCount_ > mostRejected) mostRejected = before - survivorCount_, mostAt = pos;
        }
        if (mostAt > 0) std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(mostAt),
                                    order_.begin() + static_cast<std::ptrdiff_t>(mostAt) + 1);
        const std::size_t n = survivorCount_;
        for (std::size_t i = 0; i < n; ++i) score(survivors_[i]);
    }

    // Keeps the survivors whose figure at target t is within the bound.
    void screen(std::size_t t, bool whole) {
        const Reached before = beforeLeaf(t);
        const Impedance& z = before.z;
        const std::size_t last = t_->size - 1, n = survivorCount_;
        const Option& o = p_.option(*t_, last);
        const double* row = &p_.leafTables[last][static_cast<std::size_t>(t_->option[last])][t * o.values.size()];
        const double* params = row;
        if (!whole) {
            for (std::size_t i = 0; i < n; ++i) params_[i] = row[survivors_[i]];
            params = params_.data();
        }
        // The kernel knows the ideal parts only. Its rejections are sound for the power too, for
        // any share the antenna takes (see passing); what passes is scored exactly.
        if (z.open || p_.lossy()) std::fill_n(verdict_.begin(), n, lanes::kLeafExact);
        else lanes::active().leaf(listIndexOf(o.kind), z.r, z.x, params, n, thresholds_.limits, m2_.data(),
                                  verdict_.data());
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = survivors_[i];
            survivors_[kept] = j;
            kept += verdict_[i] == lanes::kLeafPass ? 1 : 0;
            if (verdict_[i] == lanes::kLeafExact) [[unlikely]]
                kept += leafBadness(t, j) <= thresholds_.bound ? 1 : 0;
        }
        survivorCount_ = kept;
    }

    // The worst figure over the corners of the tolerance grid, abandoned above the bound: the
    // points that dropped the most lately first, at each the corners as a tree, each choice of
    // the first slots' corners applied once. A part without a tolerance has one corner: its
    // three would be the same ladder.
    double robustWorst(std::size_t j) {
        const std::size_t n = t_->size;
        for (std::size_t m = 0; m < n; ++m) {
            const PartKind kind = p_.kind(*t_, m);
            const double v = m + 1 == n ? p_.option(*t_, m).values[j] : value(m);
            const auto& tol = p_.toleranceOf(kind);
            const double d = tol ? tol->of(v) : 0;
            corner_[m] = {v, v - d < 0 ? 0 : v - d, v + d};
            ways_[m] = d == 0 ? 1 : 3;
        }
        double worst = -kInfinity;
        for (std::size_t t : order_)
            if (!corners(0, p_.start(t), t, worst)) return worst;
        return worst;
    }
    // false once a corner is above the bound (worst then holds its figure)
    bool corners(std::size_t m, const Reached& before, std::size_t t, double& worst) {
        for (std::size_t c = 0; c < ways_[m]; ++c) {
            const Reached at = p_.apply(p_.kind(*t_, m), before, t, corner_[m][c]);
            if (m + 1 < t_->size) {
                if (!corners(m + 1, at, t, worst)) return false;
                continue;
            }
            worst = std::max(worst, badnessOf(p_.objective, at));
            if (worst > thresholds_.bound) return false;
        }
        return true;
    }

    // The exact figures of one ladder over every target point, abandoned at the first point
    // above the bound; with a tolerance, the corners only for a ladder whose nominal figures
    // pass, since the nominal ladder is one of its corners.
    void score(std::size_t j) {
        double worst = -kInfinity, sum = 0;
        for (std::size_t t = 0; t < p_.targets(); ++t) {
            const double b = leafBadness(t, j);
            if (b > thresholds_.bound) return;
            worst = std::max(worst, b);
            sum += b;
        }
        const bool tolerant = p_.tolerance[0] || p_.tolerance[1];
        if (tolerant && (worst = robustWorst(j)) > thresholds_.bound) return;
        Scored s{worst, sum / static_cast<double>(p_.targets()), t_->size, {}, entries_, topology_, choice_};
        const std::size_t last = t_->size - 1;
        s.values[last] = static_cast<int>(j);
        if (t_->runStart[last] == last) s.entries[last] = p_.option(*t_, last).entries[j].front();
        else
            for (std::size_t m = t_->runStart[last]; m <= last; ++m) s.entries[m] = leafEntries_[j][m];
        for (std::size_t m = 0; m < t_->size; ++m) s.kinds[m] = listIndexOf(p_.kind(*t_, m));
        for (std::size_t m = t_->size; m < kMaxSlots; ++m) s.entries[m] = s.values[m] = 0;
        best_.offer(s);
        if (best_.full()) shared_.lower(best_.bound());
        refreshBound();
    }

    const Problem& p_;
    SharedBound& shared_;
    Best best_;
    bool started_ = false;
    std::size_t topology_ = 0;
    const Topology* t_ = nullptr;
    PerSlot<int> choice_{}, entries_{};
    PerSlot<bool> primed_{};  // choice_[m] has been made
    PerSlot<IndexRange> within_{};  // the values of each slot the piece takes
    PerSlot<std::uint32_t> generation_{1, 1, 1, 1};  // the stamps start at 0: nothing cached
    std::array<std::vector<Reached>, kMaxSlots - 1> cache_;
    std::array<std::vector<std::uint32_t>, kMaxSlots - 1> stamp_;
    std::vector<std::size_t> order_, survivors_;  // survivors_: the first survivorCount_ are the values left
    std::size_t survivorCount_ = 0;
    std::vector<double> params_, m2_;
    std::vector<std::int64_t> verdict_;
    std::vector<PerSlot<int>> leafEntries_;  // per value of the last slot
    PerSlot<std::array<double, 3>> corner_{};  // the values of a tolerance corner, nominal first
    PerSlot<std::size_t> ways_{};
    Thresholds thresholds_;
};

// The cores this process may run on (a taskset can leave it fewer than the machine has).
unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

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

Figures figuresOf(const Problem& p, const Scored& s) {
    const Topology& t = p.topologies[s.topology];
    Figures f{0, 0, kInfinity, 0, std::nullopt};
    double sumVswr = 0, sumDelivered = 0;
    for (std::size_t k = 0; k < p.targets(); ++k) {
        Reached z = p.start(k);
        for (std::size_t m = 0; m < t.size; ++m)
            z = p.apply(p.kind(t, m), z, k, p.option(t, m).values[static_cast<std::size_t>(s.values[m])]);
        const Reflection g = reflectionOf(z.z);
        const double vswr = vswrOf(g), delivered = powerFractions(g, z.eta).delivered;
        f.worstVswr = std::max(f.worstVswr, vswr);
        f.worstDelivered = std::min(f.worstDelivered, delivered);
        sumVswr += vswr;
        sumDelivered += delivered;
    }
    f.meanVswr = sumVswr / static_cast<double>(p.targets());
    f.meanDelivered = sumDelivered / static_cast<double>(p.targets());
    if (p.tolerance[0] || p.tolerance[1]) f.robustWorst = p.objective == Objective::Vswr ? s.worst : -s.worst;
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

std::vector<Combination> answerOf(const Problem& p, std::vector<Scored> all) {
    std::sort(all.begin(), all.end(), better);
    if (all.size() > p.best) all.resize(p.best);
    // Each choice stands for its ladders of equal figures; the best p.best of those are merged
    // in the order of the answer. A choice ranks as its first ladder, so the best p.best
    // ladders all come from the best p.best choices.
    std::vector<Expansion> streams;
    for (const Scored& s : all) streams.emplace_back(p, s);
    const auto later = [&](std::size_t a, std::size_t b) { return better(streams[b].current(), streams[a].current()); };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> queue(later);
    for (std::size_t i = 0; i < streams.size(); ++i) queue.push(i);
    std::vector<Figures> figures(streams.size());
    std::vector<bool> known(streams.size(), false);
    std::vector<Combination> out;
    while (!queue.empty() && out.size() < p.best) {
        const std::size_t i = queue.top();
        queue.pop();
        const Scored& s = streams[i].current();
        const Topology& t = p.topologies[s.topology];
        if (!known[i]) figures[i] = figuresOf(p, s), known[i] = true;
        Combination c{{}, figures[i]};
        for (std::size_t m = 0; m < t.size; ++m)
            c.ladder.push_back({p.kind(t, m), {s.entries[m], p.option(t, m).values[static_cast<std::size_t>(s.values[m])]}});
        out.push_back(std::move(c));
        if (streams[i].next()) queue.push(i);
    }
    return out;
}

}  // namespace

std::optional<std::vector<Combination>> findBestValues(const SearchInput& in, std::stop_token stop,
                                                       const SearchProgress& progress, SearchNotes* notes) {
    if (in.ladder.empty() || in.ladder.size() > kMaxSlots || in.best == 0) return std::vector<Combination>{};
    const Problem problem = problemOf(in);
    if (problem.topologies.empty() || problem.targets() == 0) return std::vector<Combination>{};
    const Pieces pieces(problem);
    SharedBound shared;
    std::atomic<std::size_t> next{0}, done{0};
    std::mutex mutex;
    std::condition_variable finished;
    const std::size_t threads = threadsFor(problem, pieces, in.threads);
    std::vector<std::vector<Scored>> kept(threads);
    using Clock = std::chrono::steady_clock;
    const auto work = [&](std::size_t i, bool reports) {
        Worker worker(problem, shared);
        auto lastReport = Clock::now();
        for (std::size_t piece; !stop.stop_requested() && (piece = next++) < pieces.count;) {
            worker.run(pieces.piece(piece));
            ++done;
            if (reports && progress && Clock::now() - lastReport > std::chrono::milliseconds(50)) {
                lastReport = Clock::now();
                progress(static_cast<double>(done.load()) / static_cast<double>(pieces.count));
            }
        }
        kept[i] = worker.take();
    };
    {
        std::vector<std::jthread> pool;
        // A process that may start no more threads (a limit on its processes) searches on
        // those it could start, or on the calling thread.
        // A search for one thread runs on the calling one: starting one would only add its cost.
        try {
            for (std::size_t i = 0; i < threads && threads > 1; ++i)
                pool.emplace_back([&, i] {
                    work(i, false);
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
            work(0, true);
        } else {
            std::unique_lock lock(mutex);
            const auto allDone = [&] { return done.load() == pieces.count || stop.stop_requested(); };
            while (!finished.wait_for(lock, std::chrono::milliseconds(50), allDone))
                if (progress) progress(static_cast<double>(done.load()) / static_cast<double>(pieces.count));
        }
    }
    if (stop.stop_requested() && done.load() < pieces.count) return std::nullopt;
    if (progress) progress(1.0);
    std::vector<Scored> all;
    for (const auto& k : kept) all.insert(all.end(), k.begin(), k.end());
    return answerOf(problem, std::move(all));
}

}  // namespace ostrelic
