#pragma once
// The space a search walks, as the walk uses it: each slot's kinds with their distinct values,
// the shapes of ladder worth walking, the scored points with what the ladder needs of them,
// and the rule that keeps one order of each run of commuting parts.
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "matching/built_parts.h"
#include "matching/ladder.h"
#include "matching/lossy.h"
#include "matching/search.h"

namespace ostrelic::searching {

constexpr std::size_t kMaxSlots = 4;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
template <class T>
using PerSlot = std::array<T, kMaxSlots>;

// An impedance at the ladder's input and the share of the power entering it that reaches the
// antenna (the accepted share of the antenna times each part's).
struct Reached {
    Impedance z;
    double eta = 1;
};

inline double vswrOf(const Reflection& g) { return exactVswrOfMagnitude(magnitudeOf(g.re, g.im)); }

// Lower is better: the exact VSWR, or the delivered power negated (exact, so the order holds),
// from the squared magnitude |Γ|² = re² + im² and the share η the parts pass on, each step as
// vswrOf (magnitudeOf is the root of that square) and powerFractions take it.
inline double badnessOfSquare(Objective objective, double m2, double eta) {
    if (objective == Objective::Vswr) return exactVswrOfMagnitude(powHalf(m2));
    const double entering = m2 < 1 ? 1 - m2 : 0;
    return -(entering * eta);
}

// How the ranking takes the figures of a point: with targets (margin), the point's target (NaN
// for none) and, with the power objective, its radiation efficiency (1 for none). Points of one
// scale share the thresholds of a bound.
struct PointScale {
    bool margin = false;
    double goal = 0, efficiency = 1;
    bool operator==(const PointScale&) const = default;
};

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

// A run of a part's values at one point, each adding a = g + j·b in its plane, held as a slanted
// box: b in [bLo, bHi] and g − slope·b in [pLo, pHi]; scale bounds |g| + |b| over the run. A block
// with endless bounds (and scale 0) holds every addition.
struct AdditionBlock {
    double slope = 0, pLo = 0, pHi = 0, bLo = 0, bHi = 0, scale = 0;
};

// The cover of one row of n additions (re and im as a BuiltTable holds them), its blocks
// appended to out. A block holds the additions of a run of values in their order, as long as its
// box stays thin (g − slope·b within 0.01 of the line's 50 ohm; the slope that of the chord from
// its first addition to its last), at most 12 of them, the last taking what is left. Additions
// that cannot pass (NaN) are left out; a row with one not finite, or above 1e12, is one block
// that holds everything. How the runs are cut changes no answer: every addition lies in the box
// of its run.
void coverRow(const double* re, const double* im, std::size_t n, std::vector<AdditionBlock>& out);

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
    bool lossy() const { return lossyModels; }
    // Whether the kind's parts have a Cp, an ESL or a library (matching/built_parts.h): their
    // impedance follows no straight line as the value grows, so no prune of the closed forms
    // (which assume the ideal or the Q-law parts) is taken for them, only those built from
    // their tables (BuiltTable).
    bool built(PartKind kind) const { return builtFamilies[isCapacitor(kind) ? 1 : 0]; }

    // A part on what the slots before it reach at target t.
    Reached apply(PartKind kind, const Reached& before, std::size_t t, double value) const {
        if (!lossy()) return {applyPart(kind, before.z, w[t], value), before.eta};
        double step = 1;
        const Impedance z = built(kind) ? applyBuiltPart(kind, before.z, w[t], value, models, loss[t], step)
                                        : applyLossyPart(kind, before.z, w[t], value, loss[t], step);
        return {z, before.eta * step};
    }
    // apply for value j of slot m's option, a part as built from its table.
    Reached applyValue(const Topology& shape, std::size_t m, const Reached& before, std::size_t t, std::size_t j) const {
        const Option& o = option(shape, m);
        if (!built(o.kind)) return apply(o.kind, before, t, o.values[j]);
        const auto& zp = builtTables[m][static_cast<std::size_t>(shape.option[m])].part[t * o.values.size() + j];
        double step = 0;
        const Impedance z = zp ? applyPartImpedance(isSeries(o.kind), before.z, *zp, step) : kOpen;
        return {z, before.eta * step};
    }
    Reached start(std::size_t t) const { return {z0[t], accepted[t]}; }

    // A point's own figure, lower better: badnessOfSquare, the power times the point's radiation
    // efficiency (1 without one: the product is the power bit for bit). Its mean ranks ties.
    double figureOfSquare(std::size_t t, double m2, double eta) const {
        const double b = badnessOfSquare(objective, m2, eta);
        return objective == Objective::Power ? efficiency[t] * b : b;  // −(e·p), as e·p negated
    }
    double figureOf(std::size_t t, const Reached& at) const {
        const Reflection g = reflectionOf(at.z);
        return figureOfSquare(t, sq(g.re) + sq(g.im), at.eta);
    }
    // What the ranking's worst takes from a point's figure: the figure itself, or with targets
    // the point's margin (see search.h), −∞ at a point without a target (it bounds nothing).
    // Both forms are those of band_targets.h's pointMargin, step for step.
    double rankOf(std::size_t t, double figure) const {
        if (!byMargin) return figure;
        const double g = goal[t];
        if (g != g) return -kInfinity;
        return objective == Objective::Vswr ? figure / g : g - 10 * std::log10(-figure);
    }
    // The figure a front end shows for a ranked worst (Figures::robustWorst): the margin as it
    // is, a power (which ranks negated) as the power.
    double shownOf(double worst) const { return byMargin || objective == Objective::Vswr ? worst : -worst; }
    const std::optional<Tolerance>& toleranceOf(PartKind k) const { return tolerance[isCapacitor(k) ? 1 : 0]; }

    // Whether the slot may hold the part: per slot and kind, a flag per entry (a fixed part's
    // first).
    std::vector<std::array<std::vector<char>, 4>> allowTable;
    bool allows(std::size_t m, PartKey part) const {
        const auto& flags = allowTable[m][static_cast<std::size_t>(part.kind)];
        const auto at = static_cast<std::size_t>(part.entry + 1);
        return at < flags.size() && flags[at];
    }
    // Per slot, per option, when a family's parts are as built: at each target, for each value,
    // what the part adds in its plane (a series part's impedance, a shunt part's admittance,
    // formed as applyPartImpedance forms it), target-major: 0 for a shunt part that carries no
    // current, NaN where the part blocks, shorts or has no impedance (no ladder through it passes
    // any bound), infinite where its admittance is too large to form. Then whether over the
    // positive values the imaginary part rises with them (+1), falls (−1) or neither (0, also
    // where one is not finite); for a kind as built the part's own impedance (partImpedance;
    // none where a library has none), which the walk applies as applyBuiltPart would; and per
    // target the cover of the additions (AdditionBlock), blocksAt[t] to blocksAt[t + 1].
    struct BuiltTable {
        std::vector<double> re, im;
        std::vector<signed char> direction;
        std::vector<std::optional<Impedance>> part;
        std::vector<AdditionBlock> blocks;
        std::vector<std::size_t> blocksAt;
    };
    std::vector<std::vector<BuiltTable>> builtTables{};

    // Of the models, worked out once (every part the walk applies asks): !models.ideal(), and
    // builtFamily of the inductors and of the capacitors.
    bool lossyModels = false;
    std::array<bool, 2> builtFamilies{};

    bool byMargin = false;           // some point has a target: the worst is the margin
    std::vector<double> goal{};        // per target: its target, NaN for none (by margin only)
    std::vector<double> efficiency{};  // per target: its radiation efficiency, 1 for none
    std::vector<PointScale> scales{};  // the distinct scales of the targets
    std::vector<std::size_t> scaleOf{};  // per target, its scale
};

// Whether no order of the run's parts that the slots allow comes before theirs.
inline bool firstOrder(const Problem& p, std::size_t first, std::size_t last, const PerSlot<PartKey>& parts) {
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
                                         const PerSlot<int>& values);

// Of the values `survivors` of shape t's last slot, behind the values chosen for the slots
// before it, those whose run is in a first order with the slots before, at the front (their
// count returned), each with its run's first entries in entries[value]. A last slot alone in
// its run is in its first order with every value.
std::size_t keepFirstOrders(const Problem& p, const Topology& t, PerSlot<int> choice, std::span<std::size_t> survivors,
                            std::vector<PerSlot<int>>& entries);

// The space of the input: its slots, shapes and points. No slot, when no slot can hold a part.
// spaceOf leaves out the tables per value (leafTables, builtTables), which tabulate works out
// and which are the bulk of a space; problemOf is both.
Problem spaceOf(const SearchInput& in);
void tabulate(Problem& p);
Problem problemOf(const SearchInput& in);

// The space (without its tables) with every stride-th value of each kind of each slot alone
// (the first among them), each with its entries in the whole space, the same points, tabulated.
// Each of its ladders is a ladder of the whole space, and scored the same, bit for bit: its
// tables hold each value's figures worked out as the whole space's are.
Problem coarseOf(const Problem& space, std::size_t stride);

}  // namespace ostrelic::searching
