/*
 * Turns a SearchInput into the Problem the search walks: the targets, the distinct values and
 * entries each slot can hold, the shapes a ladder can take, and tables of what each value does at
 * each target. spaceOf builds all but the tables, tabulate adds those, and problemOf runs both;
 * coarseOf thins the values of a finished space and tabulates again. Rows are indexed by target,
 * then value, so the order of w and of an option's values must stay fixed once tables exist.
 * firstEntries and keepFirstOrders then serve the walk itself, picking one ladder to stand for all
 * that differ only in order within a run.
 */
#include "matching/search_space.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <tuple>
#include <utility>

namespace ostrelic::searching {

namespace {

// Groups the candidates by value, so that the search tries a value once however many entries share
// it. Values end up rising, with entries[i] holding the entries of values[i]. For example, entries
// 4, 2 and 9 with values 10, 5 and 10 give values {5, 10} and entries {{2}, {4, 9}}.
Option optionOf(const KindValues& k) {
    // NaN never comes: every candidate is a number.
    std::map<std::uint64_t, double> seen;  // equal bit for bit: -0 is not 0
    Option o{k.kind, {}, {}, {}, 0, true};
    for (const Candidate& c : k.candidates) {
        seen.try_emplace(std::bit_cast<std::uint64_t>(c.value), c.value);
        o.allowed.push_back(c.entry);
    }
    std::vector<double> distinct;
    for (const auto& [bits, v] : seen) distinct.push_back(v);
    // The map runs in the order of the bits, which puts negative numbers after positive ones, so
    // the values still need sorting. 0 and -0 compare equal, and the stable sort leaves them as
    // the map had them, 0 first.
    std::stable_sort(distinct.begin(), distinct.end());
    for (double v : distinct) {
        o.values.push_back(v);
        auto& e = o.entries.emplace_back();
        for (const Candidate& c : k.candidates)
            if (std::bit_cast<std::uint64_t>(c.value) == std::bit_cast<std::uint64_t>(v)) e.push_back(c.entry);
        // Rising, because firstEntries tries a group from its front and Expansion finds its place
        // in it by binary search.
        std::sort(e.begin(), e.end());
        o.single = o.single && e.size() == 1;
        // The values rise, so those not above 0 all come first and their count is the index of the
        // first positive one.
        if (!(v > 0)) ++o.firstPositive;
    }
    // spaceOf sizes its flags by allowed.back(), which must therefore be the largest entry.
    std::sort(o.allowed.begin(), o.allowed.end());
    return o;
}

}  // namespace

// Finds the lowest entries, compared slot by slot from `first`, that put the chosen values of
// slots first to last in their first order; nullopt when no choice of entries does. Slots outside
// that range are 0 in the result. It counts like an odometer with the last slot turning fastest:
// groups {3, 7} and {5, 6} are tried as 3 5, 3 6, 7 5, 7 6.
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
        // When all the slots have rolled over, m has stepped one below `first`. With first at 0 it
        // wraps round, and adding 1 brings it back to 0, so the test holds there too.
        if (m + 1 == first) return std::nullopt;
    }
}

namespace {

// A shape some of whose ladders are in their first order: none is when two neighbours of a
// run hold kinds out of list order that the slots would also take swapped, with every value.
bool mayHoldFirstOrders(const Problem& p, const Topology& t) {
    const auto covers = [&](std::size_t m, const Option& o) {
        return std::all_of(o.allowed.begin(), o.allowed.end(),
                           [&](int e) { return p.allows(m, {listIndexOf(o.kind), e}); });
    };
    for (std::size_t m = 0; m + 1 < t.size; ++m) {
        // The next slot belongs to another run, and parts change places only within a run.
        if (t.closesRun[m]) continue;
        const Option &a = p.option(t, m), &b = p.option(t, m + 1);
        // Neighbours of one kind pass this strict test; hasAdjacentKinds is what drops them when
        // reducible ladders are not wanted.
        if (listIndexOf(a.kind) > listIndexOf(b.kind) && covers(m, b) && covers(m + 1, a)) return false;
    }
    return true;
}

// Marks the runs, the longest stretches of slots that are all series or all shunt. Series, series,
// shunt gives runStart 0, 0, 2 and closesRun false, true, true. The options must be set before the
// loop, since p.kind reads them from t.
Topology shapeOf(const Problem& p, std::size_t size, const PerSlot<int>& option) {
    Topology t;
    t.size = size;
    t.option = option;
    for (std::size_t m = 0; m < size; ++m) {
        const bool joins = m > 0 && isSeries(p.kind(t, m)) == isSeries(p.kind(t, m - 1));
        t.runStart[m] = joins ? t.runStart[m - 1] : m;
        // The slot before was marked as closing its run on its own turn; a slot that joins the run
        // takes that back.
        if (joins) t.closesRun[m - 1] = false;
        t.closesRun[m] = true;
    }
    return t;
}

// Every shape of the space: the kinds each slot allows, for each length tried. The longer
// ones first: they usually reach the lowest worst figures, which tightens the shared bound
// early for all the others. The order changes no answer, only how soon the bound falls.
// Whether two neighbours of a shape hold the same kind: every ladder of it is reducible.
bool hasAdjacentKinds(const Problem& p, const Topology& t) {
    for (std::size_t m = 0; m + 1 < t.size; ++m)
        if (p.kind(t, m) == p.kind(t, m + 1)) return true;
    return false;
}

// Counts through the options of the first `size` slots like an odometer: slots of 2 and 3 options
// give 6 shapes of length 2, then with `fewer` 2 of length 1, before any are dropped. Each slot
// needs at least one option, or its counter would never roll over; spaceOf sees to that.
std::vector<Topology> shapesOf(const Problem& p, bool fewer, bool reducible) {
    std::vector<Topology> out;
    const std::size_t n = p.slots.size();
    for (std::size_t size = n; size >= (fewer ? 1 : n) && size > 0; --size) {
        PerSlot<int> option{};
        while (true) {
            const Topology t = shapeOf(p, size, option);
            if (mayHoldFirstOrders(p, t) && (reducible || !hasAdjacentKinds(p, t))) out.push_back(t);
            std::size_t m = size;
            while (m-- > 0 && ++option[m] == static_cast<int>(p.slots[m].size())) option[m] = 0;
            // m wraps below 0 only when all the slots have rolled over, which ends this length.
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
    // The first `taken` places of the order are settled, and the rest still hold the others.
    // Frequencies 1, 2, 3, 10 are taken as 1, then 10, then 3 (its gap is 2, against 1 for the 2),
    // then 2. Past kSpread the targets stay wherever the swaps left them.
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

// What a part of impedance zp adds in its plane (see Problem::BuiltTable).
std::pair<double, double> additionOf(bool series, const std::optional<Impedance>& zp) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    // NaN marks a value that cannot be used here, such as an open part in series, and coverRow
    // leaves it out.
    if (!zp || (series && zp->open)) return {kNone, kNone};
    if (series) return {zp->r, zp->x};
    if (zp->open) return {0, 0};
    const double m = sq(zp->r) + sq(zp->x);
    // A shunt part of zero impedance has no finite admittance.
    if (m == 0) return {kNone, kNone};
    const double d = 1 / m;
    // The admittance 1 / (r + jx): 3 + 4j has m = 25 and gives 0.12 − 0.16j.
    return {zp->r * d, -zp->x * d};
}

// The slanted box of a row's additions at the indexes `at`, rising: the slope is that of the
// chord from the first to the last, kept within [−1, 1].
AdditionBlock blockOf(const double* re, const double* im, std::span<const std::size_t> at) {
    // The box is measured in p = re − slope · im and in im, so points along a slanted line make it
    // thin: (0, 0) and (1, 2) give slope 0.5 and p = 0 for both. `at` must not be empty. A chord
    // with no rise in im gets slope 0.
    const double db = im[at.back()] - im[at.front()];
    const double chord = db != 0 ? (re[at.back()] - re[at.front()]) / db : 0;
    AdditionBlock block{std::clamp(std::isfinite(chord) ? chord : 0.0, -1.0, 1.0), kInfinity, -kInfinity, kInfinity,
                        -kInfinity, 0};
    for (const std::size_t j : at) {
        const double p = re[j] - block.slope * im[j];
        block.pLo = std::min(block.pLo, p), block.pHi = std::max(block.pHi, p);
        block.bLo = std::min(block.bLo, im[j]), block.bHi = std::max(block.bHi, im[j]);
        block.scale = std::max(block.scale, std::fabs(re[j]) + std::fabs(im[j]));
    }
    return block;
}

}  // namespace

// Appends blocks that together hold all the row's additions but the NaN ones; a row of NaN alone
// appends none. Each block grows greedily, value by value, until its spread in p would pass kThin
// or it has kLongest members.
void coverRow(const double* re, const double* im, std::size_t n, std::vector<AdditionBlock>& out) {
    constexpr double kThin = 0.01, kLargest = 1e12;
    constexpr std::size_t kMostBlocks = 12, kLongest = 48;
    std::vector<std::size_t> at;
    for (std::size_t j = 0; j < n; ++j) {
        if (std::isnan(re[j])) continue;
        // One addition too large, infinite or with a NaN im makes the whole row a single unbounded
        // block. None of the row's other blocks has been appended yet at this point.
        if (!(std::fabs(re[j]) <= kLargest && std::fabs(im[j]) <= kLargest))
            return out.push_back({0, -kInfinity, kInfinity, -kInfinity, kInfinity, 0});
        at.push_back(j);
    }
    for (std::size_t first = 0, blocks = 0; first < at.size(); ++blocks) {
        // The last block allowed takes all that is left, however wide, so a row never makes more
        // than kMostBlocks and no value is lost.
        std::size_t end = blocks + 1 == kMostBlocks ? at.size() : first + 1;
        AdditionBlock block = blockOf(re, im, std::span(at).subspan(first, end - first));
        while (end < at.size() && end - first < kLongest) {
            // Worked out afresh, since a new last member changes the chord and with it the slope
            // and p of all the members.
            const AdditionBlock wider = blockOf(re, im, std::span(at).subspan(first, end + 1 - first));
            if (wider.pHi - wider.pLo > kThin) break;
            block = wider, ++end;
        }
        out.push_back(block);
        first = end;
    }
}

namespace {

std::vector<std::vector<Problem::BuiltTable>> builtTablesOf(const Problem& p) {
    std::vector<std::vector<Problem::BuiltTable>> tables;
    for (const auto& slot : p.slots) {
        auto& perOption = tables.emplace_back();
        for (const Option& o : slot) {
            auto& table = perOption.emplace_back();
            // The table stays empty but keeps its place, so the indexes by slot and option still
            // match p.slots.
            if (p.models.qLawOnly()) continue;
            const std::size_t n = o.values.size();
            const bool built = p.built(o.kind);
            table.re.resize(p.targets() * n);
            table.im.resize(p.targets() * n);
            table.direction.assign(p.targets(), 0);
            if (built) table.part.resize(p.targets() * n);
            // With this leading 0, the blocks of target t are those from blocksAt[t] up to
            // blocksAt[t + 1].
            table.blocksAt.push_back(0);
            for (std::size_t t = 0; t < p.targets(); ++t) {
                const PointLoss& loss = p.loss[t];
                double *re = &table.re[t * n], *im = &table.im[t * n];
                for (std::size_t j = 0; j < n; ++j) {
                    const auto zp = partImpedance(o.kind, p.w[t], o.values[j], p.models,
                                                  isCapacitor(o.kind) ? loss.capacitor : loss.inductor);
                    if (built) table.part[t * n + j] = zp;
                    std::tie(re[j], im[j]) = additionOf(isSeries(o.kind), zp);
                }
                coverRow(re, im, n, table.blocks);
                table.blocksAt.push_back(table.blocks.size());
                // The direction speaks for the positive values alone: im of −3, −1, 2 gives 1; 5,
                // 2 gives −1; 1, 3, 2 stays 0, as does a row with an addition that is not finite.
                const auto positive = std::span<const double>(im + o.firstPositive, im + n);
                if (!std::all_of(positive.begin(), positive.end(), [](double v) { return std::isfinite(v); })) continue;
                if (std::is_sorted(positive.begin(), positive.end())) table.direction[t] = 1;
                else if (std::is_sorted(positive.begin(), positive.end(), std::greater<>())) table.direction[t] = -1;
            }
        }
    }
    return tables;
}

// Each target's goal and efficiency, and the distinct scales they make (equal bit for bit).
void scalesOf(const SearchInput& in, Problem& p) {
    const auto at = [](const std::vector<double>& v, std::size_t k, double none) { return k < v.size() ? v[k] : none; };
    // Goals in one measurement switch all the targets to margins; a target without a goal then
    // gets NaN.
    p.byMargin = std::any_of(in.measurements.begin(), in.measurements.end(), [](const auto& m) { return !m.goals.empty(); });
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> seen;
    for (const SearchMeasurement& meas : in.measurements)
        for (std::size_t k = 0; k < meas.targets.size(); ++k) {
            const double goal = p.byMargin ? at(meas.goals, k, std::numeric_limits<double>::quiet_NaN()) : 0;
            const double e = in.objective == Objective::Power ? at(meas.efficiency, k, 1) : 1;
            p.goal.push_back(goal);
            p.efficiency.push_back(e);
            // Keyed by bits because NaN goals would break an order of doubles, while here they
            // share one scale. Goals 5, 5, 7 at equal efficiency make two scales, with scaleOf 0,
            // 0, 1.
            const auto [it, added] =
                seen.try_emplace({std::bit_cast<std::uint64_t>(goal), std::bit_cast<std::uint64_t>(e)}, p.scales.size());
            if (added) p.scales.push_back({p.byMargin, goal, e});
            p.scaleOf.push_back(it->second);
        }
}

}  // namespace

// Keeps those of the last slot's values in `survivors` that have a ladder in first order with the
// values chosen before them, and returns how many; the kept ones move to the front in their old
// order. The entries found go to entries[j], where j is the index of the value, not its place in
// survivors.
std::size_t keepFirstOrders(const Problem& p, const Topology& t, PerSlot<int> choice, std::span<std::size_t> survivors,
                            std::vector<PerSlot<int>>& entries) {
    const std::size_t last = t.size - 1, first = t.runStart[last];
    // A run of one slot has no order to check, so nothing is dropped and `entries` is left
    // untouched.
    if (first == last) return survivors.size();
    const Option& leafOption = p.option(t, last);
    // True only when all the values in play have one entry, which spares the search through groups
    // in firstEntries.
    bool single = leafOption.single;
    PerSlot<PartKey> parts{};
    for (std::size_t m = first; m < last; ++m) {
        const auto& group = p.option(t, m).entries[static_cast<std::size_t>(choice[m])];
        single = single && group.size() == 1;
        parts[m] = {listIndexOf(p.kind(t, m)), group.front()};
    }
    std::size_t n = 0;
    for (const std::size_t j : survivors) {
        if (single) {  // one ladder per value: its order is the only one to check
            parts[last] = {listIndexOf(leafOption.kind), leafOption.entries[j].front()};
            if (!firstOrder(p, first, last, parts)) continue;
            for (std::size_t m = first; m <= last; ++m) entries[j][m] = parts[m].entry;
        } else {
            choice[last] = static_cast<int>(j);
            const auto e = firstEntries(p, t, first, last, choice);
            if (!e) continue;
            entries[j] = *e;
        }
        survivors[n++] = j;
    }
    return n;
}

Problem spaceOf(const SearchInput& in) {
    Problem p{in.objective, {}, {}, in.models, {}, {}, {}, {}, {in.inductorTolerance, in.capacitorTolerance}, {},
              std::min(in.best, kMaxBest), {}, {}};
    p.lossyModels = !in.models.ideal();
    p.builtFamilies = {builtFamily(in.models, PartFamily::Inductor), builtFamily(in.models, PartFamily::Capacitor)};
    for (const SearchMeasurement& meas : in.measurements)
        for (std::size_t t : meas.targets) {
            p.w.push_back(meas.omega[t]);
            p.z0.push_back(settled({meas.r[t], meas.x[t]}));
            p.loss.push_back(pointLossAt(in.models, meas.omega[t]));
            p.accepted.push_back(acceptedShare(p.z0.back()));
        }
    // Walks the measurements and their targets in the same order as the loop above, so goal,
    // efficiency and scaleOf line up with w and z0.
    scalesOf(in, p);
    for (const SearchSlot& slot : in.ladder) {
        p.slots.emplace_back();
        for (const KindValues& k : slot.kinds)
            if (!k.candidates.empty()) p.slots.back().push_back(optionOf(k));
    }
    // A slot that can hold nothing ends every ladder there.
    const auto empty = std::find_if(p.slots.begin(), p.slots.end(), [](const auto& s) { return s.empty(); });
    const bool cut = empty != p.slots.end();
    p.slots.erase(empty, p.slots.end());
    // Without `fewer` a ladder must fill all its slots, so one empty slot leaves no ladder at all.
    // With it, the slots before the gap still make shorter ladders.
    if (p.slots.empty() || (cut && !in.fewer)) {
        p.slots.clear();
        return p;
    }
    for (const auto& slot : p.slots) {
        auto& table = p.allowTable.emplace_back();
        for (const Option& o : slot) {
            auto& flags = table[static_cast<std::size_t>(listIndexOf(o.kind))];
            // Flags are shifted by one so that entry −1 has a place: allowed −1 and 3 make five
            // flags, with 0 and 4 set.
            flags.assign(static_cast<std::size_t>(o.allowed.back() + 2), 0);
            for (int e : o.allowed) flags[static_cast<std::size_t>(e + 1)] = 1;
        }
    }
    p.topologies = shapesOf(p, in.fewer, in.reducible);
    p.firstTried = spreadOrder(p.w);
    return p;
}

// Replaces whatever tables p held, so it can be run on a copy whose values have changed, as
// coarseOf does.
void tabulate(Problem& p) {
    p.builtTables = builtTablesOf(p);
    p.leafTables.clear();
    for (std::size_t m = 0; m < p.slots.size(); ++m) {
        p.leafTables.emplace_back();
        for (const Option& o : p.slots[m]) {
            auto& table = p.leafTables.back().emplace_back();
            table.reserve(p.w.size() * o.values.size());
            for (double wt : p.w)
                for (double v : o.values) table.push_back(leafParameter(o.kind, wt, v));
        }
    }
}

Problem problemOf(const SearchInput& in) {
    Problem p = spaceOf(in);
    tabulate(p);
    return p;
}

// Keeps the values at 0, stride, 2 · stride and so on, so value j here is value j · stride of the
// whole space. stride must be at least 1, or the loop never ends. Shapes, allowed entries and
// `single` stay those of the whole space; the options keep their places, so the shapes still fit.
Problem coarseOf(const Problem& space, std::size_t stride) {
    Problem c = space;
    for (std::size_t m = 0; m < c.slots.size(); ++m)
        for (std::size_t k = 0; k < c.slots[m].size(); ++k) {
            const Option& whole = space.slots[m][k];
            Option& o = c.slots[m][k];
            o.values.clear();
            o.entries.clear();
            o.firstPositive = 0;
            for (std::size_t j = 0; j < whole.values.size(); j += stride) {
                o.values.push_back(whole.values[j]);
                o.entries.push_back(whole.entries[j]);
                // Recounted among the values kept: of 7 values with firstPositive 4, stride 3
                // keeps 0, 3 and 6, and firstPositive becomes 2.
                o.firstPositive += j < whole.firstPositive ? 1 : 0;
            }
        }
    tabulate(c);
    return c;
}

}  // namespace ostrelic::searching
