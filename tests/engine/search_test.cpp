// The search for the best values against plain brute force: every ladder of the space built
// slot by slot, each order of a run of series (or shunt) parts checked against every other
// order the slots allow, every ladder run through the ladder as CalcMatching runs it, at every
// corner of its tolerances, with ideal or lossy parts, scored and sorted. The same best ones with the same figures, bit
// for bit, for any number of threads; a stopped search gives nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <stop_token>
#include <string>
#include <thread>

#include "core/valuelist.h"
#include "matching/ladder.h"
#include "matching/lossy.h"
#include "matching/part_library.h"
#include "matching/search.h"
#include "matching/search_points.h"
#include "support/fakes.h"
#include "work/work.h"

namespace ostrelic::testing {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

bool series(PartKind k) { return k == PartKind::SeriesL || k == PartKind::SeriesC; }

bool allows(const SearchSlot& slot, const ChosenPart& part) {
    for (const KindValues& k : slot.kinds)
        if (k.kind == part.kind)
            for (const Candidate& c : k.candidates)
                if (c.entry == part.candidate.entry) return true;
    return false;
}

// Whether some other order of a run of series (or shunt) parts that the slots allow comes
// first, slot by slot, kind in list order, then entry.
bool anotherOrderComesFirst(const SearchInput& in, const std::vector<ChosenPart>& ladder) {
    for (std::size_t first = 0; first < ladder.size();) {
        std::size_t end = first + 1;
        while (end < ladder.size() && series(ladder[end].kind) == series(ladder[first].kind)) ++end;
        std::vector<std::size_t> perm;
        for (std::size_t i = first; i < end; ++i) perm.push_back(i);
        while (std::next_permutation(perm.begin(), perm.end())) {
            bool allowed = true;
            for (std::size_t i = first; i < end; ++i) allowed = allowed && allows(in.ladder[i], ladder[perm[i - first]]);
            if (!allowed) continue;
            std::vector<std::pair<int, int>> mine, other;
            for (std::size_t i = first; i < end; ++i) {
                mine.push_back({listIndexOf(ladder[i].kind), ladder[i].candidate.entry});
                const ChosenPart& p = ladder[perm[i - first]];
                other.push_back({listIndexOf(p.kind), p.candidate.entry});
            }
            if (other < mine) return true;
        }
        first = end;
    }
    return false;
}

struct PointFigures {
    double vswr, delivered;
    double total, goal;  // delivered power times the radiation efficiency; the point's target or NaN
};

// The figures of a ladder at every scored point of every measurement, in order.
std::vector<PointFigures> pointFigures(const SearchInput& in, const std::vector<LadderPart>& ladder) {
    std::vector<PointFigures> out;
    for (const SearchMeasurement& m : in.measurements) {
        const std::size_t n = m.r.size();
        std::vector<double> r(n), x(n), re(n), im(n), swr(n), delivered(n), reflected(n), dissipated(n);
        applyLossyLadder(ladder, in.models, {m.omega, m.r, m.x, r, x, re, im, swr}, {delivered, reflected, dissipated});
        for (std::size_t k = 0; k < m.targets.size(); ++k) {
            const std::size_t t = m.targets[k];
            const double a = magnitudeOf(re[t], im[t]);
            const double e = m.efficiency.empty() ? 1 : m.efficiency[k];
            const double goal = m.goals.empty() ? std::numeric_limits<double>::quiet_NaN() : m.goals[k];
            out.push_back({a < 1 ? (1 + a) / (1 - a) : kInf, delivered[t], e * delivered[t], goal});
        }
    }
    return out;
}

bool byMargin(const SearchInput& in) {
    return std::any_of(in.measurements.begin(), in.measurements.end(), [](const auto& m) { return !m.goals.empty(); });
}

// What a point adds to the ranking's worst (lower better): its VSWR or its power (total
// efficiency with the power objective) negated; with targets its margin, its VSWR over the
// target or the target less the power in dB, and nothing at a point without one.
double rankedAt(const SearchInput& in, const PointFigures& f) {
    const bool vswr = in.objective == Objective::Vswr;
    if (!byMargin(in)) return vswr ? f.vswr : -f.total;
    if (std::isnan(f.goal)) return -kInf;
    return vswr ? f.vswr / f.goal : f.goal - 10 * std::log10(f.total);
}

struct Ranked {
    Combination c;
    double worst, mean;  // lower is better
};

// The ladder's figures, and its worst over every corner of the tolerances when there are any.
Ranked rank(const SearchInput& in, const std::vector<ChosenPart>& parts) {
    const bool vswr = in.objective == Objective::Vswr;
    Ranked r{{parts, {0, 0, kInf, 0, std::nullopt}}, -kInf, 0};
    std::vector<LadderPart> ladder;
    for (const ChosenPart& p : parts) ladder.push_back({p.kind, p.candidate.value});
    const auto nominal = pointFigures(in, ladder);
    double sumV = 0, sumD = 0, sumT = 0;
    for (const PointFigures& f : nominal) {
        r.c.figures.worstVswr = std::max(r.c.figures.worstVswr, f.vswr);
        r.c.figures.worstDelivered = std::min(r.c.figures.worstDelivered, f.delivered);
        sumV += f.vswr;
        sumD += f.delivered;
        sumT += f.total;
        r.worst = std::max(r.worst, rankedAt(in, f));
    }
    r.c.figures.meanVswr = sumV / static_cast<double>(nominal.size());
    r.c.figures.meanDelivered = sumD / static_cast<double>(nominal.size());
    r.mean = vswr ? r.c.figures.meanVswr : -(sumT / static_cast<double>(nominal.size()));
    if (!in.inductorTolerance && !in.capacitorTolerance) return r;
    double robust = -kInf;
    for (std::size_t corner = 0, count = static_cast<std::size_t>(std::pow(3, parts.size())); corner < count; ++corner) {
        std::vector<LadderPart> at = ladder;
        for (std::size_t m = 0, c = corner; m < at.size(); ++m, c /= 3) {
            const auto& tol = isCapacitor(at[m].kind) ? in.capacitorTolerance : in.inductorTolerance;
            const double v = *at[m].value, d = !tol ? 0 : tol->percent ? std::abs(v) * tol->amount / 100 : tol->amount;
            at[m].value = c % 3 == 0 ? v : c % 3 == 1 ? std::max(v - d, 0.0) : v + d;
        }
        for (const PointFigures& f : pointFigures(in, at)) robust = std::max(robust, rankedAt(in, f));
    }
    r.c.figures.robustWorst = vswr || byMargin(in) ? robust : -robust;
    r.worst = robust;
    return r;
}

// Every ladder of the space, ranked as the search ranks them.
std::vector<Combination> bruteForce(const SearchInput& in) {
    std::vector<Ranked> all;
    const std::size_t n = in.ladder.size();
    for (std::size_t size = in.fewer ? 1 : n; size <= n; ++size) {
        std::vector<std::vector<ChosenPart>> choices(size);
        for (std::size_t m = 0; m < size; ++m)
            for (const KindValues& k : in.ladder[m].kinds)
                for (const Candidate& c : k.candidates) choices[m].push_back({k.kind, c});
        if (std::any_of(choices.begin(), choices.end(), [](const auto& c) { return c.empty(); })) continue;
        std::vector<std::size_t> at(size, 0);
        while (true) {
            std::vector<ChosenPart> ladder;
            for (std::size_t m = 0; m < size; ++m) ladder.push_back(choices[m][at[m]]);
            const bool reducible = std::adjacent_find(ladder.begin(), ladder.end(), [](const auto& a, const auto& b) {
                                       return a.kind == b.kind;
                                   }) != ladder.end();
            if (!anotherOrderComesFirst(in, ladder) && (in.reducible || !reducible)) all.push_back(rank(in, ladder));
            std::size_t m = size;
            while (m-- > 0 && ++at[m] == choices[m].size()) at[m] = 0;
            if (m == static_cast<std::size_t>(-1)) break;
        }
    }
    const auto key = [](const Ranked& r) {
        std::vector<int> kinds, entries;
        for (const ChosenPart& p : r.c.ladder) kinds.push_back(listIndexOf(p.kind)), entries.push_back(p.candidate.entry);
        return std::make_tuple(r.worst, r.c.ladder.size(), r.mean, kinds, entries);
    };
    std::sort(all.begin(), all.end(), [&](const Ranked& a, const Ranked& b) { return key(a) < key(b); });
    std::vector<Combination> out;
    for (std::size_t i = 0; i < all.size() && i < in.best; ++i) out.push_back(all[i].c);
    return out;
}

// A random antenna: a smooth resonance with a few odd points (an open, a short, 0 Hz,
// a reflection above 1).
SearchMeasurement randomSweep(std::mt19937_64& rng) {
    SearchMeasurement m;
    const std::size_t n = 2 + rng() % 20;
    std::uniform_real_distribution<double> u(0, 1);
    const double a = 0.2 + u(rng), b = 2 * u(rng), c = 1 + 4 * u(rng);
    std::vector<double> freq;
    for (std::size_t k = 0; k < n; ++k) {
        const double f = 0.5 + 2.0 * static_cast<double>(k) / static_cast<double>(n);
        freq.push_back(f);
        m.omega.push_back(2 * kPi * f);
        m.r.push_back(a + 0.3 * f);
        m.x.push_back(b * std::sin(c * f));
    }
    switch (rng() % 5) {
        case 0: m.r[rng() % n] = kOpenResistance; break;
        case 1: m.r[rng() % n] = 0, m.x[rng() % n] = 0; break;
        case 2: m.omega[0] = 0; break;
        case 3: m.r[rng() % n] = -0.2; break;
        default: break;
    }
    // Bands with edges on points, between points (one point inside) or none on.
    std::array<std::optional<BandEdgesGHz>, 2> bands;
    for (auto& band : bands)
        if (rng() % 2 == 0) {
            const double lo = freq[rng() % n] - (rng() % 2 ? 0.01 : 0), hi = lo + 0.1 * static_cast<double>(rng() % 8);
            band = BandEdgesGHz{lo, hi};
        }
    ScoredPoints points = scoredPoints(freq, bands);
    m.targets = points.emptyBand ? scoredPoints(freq, {}).positions : points.positions;
    return m;
}

// A small list of values, with repeats (ties), a zero now and then, an entry that is text
// and an empty one (both left out).
std::vector<Candidate> randomList(std::mt19937_64& rng, std::size_t most) {
    std::vector<Entry> list;
    const std::size_t n = 1 + rng() % most;
    for (std::size_t i = 0; i < n; ++i) {
        const auto roll = rng() % 10;
        if (roll == 0) list.push_back(Entry::of(std::string("n/a")));
        else if (roll == 1) list.push_back(Entry::empty());
        else if (roll <= 3 && !list.empty()) list.push_back(list[rng() % list.size()]);
        else list.push_back(Entry::of(roll == 4 ? 0.0 : 0.1 * static_cast<double>(1 + rng() % 150)));
    }
    return candidatesOf(list, NumberLocale{});
}

std::size_t spaceSize(const SearchInput& in) {
    std::size_t total = 0;
    for (std::size_t size = in.fewer ? 1 : in.ladder.size(); size <= in.ladder.size(); ++size) {
        std::size_t n = 1;
        for (std::size_t m = 0; m < size; ++m) {
            std::size_t c = 0;
            for (const KindValues& k : in.ladder[m].kinds) c += k.candidates.size();
            n *= c;
        }
        total += n;
    }
    return total;
}

// Slots of a kind, a set, any or a fixed part; the lists of the inductors and capacitors
// shared by the slots, as in the window, now and then one of a slot's own.
SearchInput randomProblem(std::mt19937_64& rng) {
    SearchInput in;
    for (std::size_t i = 0, n = 1 + rng() % 3; i < n; ++i) in.measurements.push_back(randomSweep(rng));
    const std::size_t slots = 1 + rng() % 4, most = slots == 4 ? 3 : 5;
    const std::vector<Candidate> lists[2] = {randomList(rng, most), randomList(rng, most)};
    for (std::size_t m = 0; m < slots; ++m) {
        SearchSlot slot;
        const auto roll = rng() % 6;
        if (roll == 0) {
            slot = SearchSlot::fixedPart(kPartKinds[rng() % 4], 0.1 * static_cast<double>(rng() % 60));
        } else {
            for (PartKind k : kPartKinds)
                if (roll == 1 || rng() % 3 == 0)
                    slot.kinds.push_back({k, rng() % 8 == 0 ? randomList(rng, most) : lists[isCapacitor(k) ? 1 : 0]});
            if (slot.kinds.empty()) slot.kinds.push_back({kPartKinds[rng() % 4], lists[rng() % 2]});
        }
        in.ladder.push_back(slot);
    }
    in.fewer = rng() % 3 == 0;
    in.objective = rng() % 2 ? Objective::Vswr : Objective::Power;
    if (rng() % 3 == 0) in.models.inductor = PartModel{5.0 + static_cast<double>(rng() % 60), 900, rng() % 2 ? 0.5 : 0.0};
    if (rng() % 3 == 0) in.models.capacitor = PartModel{20.0 + static_cast<double>(rng() % 200), 1800, -1};
    if (rng() % 3 == 0) in.inductorTolerance = Tolerance{rng() % 2 ? 5.0 : 0.3, rng() % 2 == 0};
    if (rng() % 3 == 0) in.capacitorTolerance = Tolerance{rng() % 2 ? 10.0 : 0.05, rng() % 2 == 0};
    in.best = 1 + rng() % 12;
    in.reducible = rng() % 3 != 0;
    return in;
}

// The next random problem of at most `most` ladders (300 with a tolerance), for brute force.
SearchInput smallProblem(std::mt19937_64& rng, std::size_t most) {
    while (true) {
        SearchInput in = randomProblem(rng);
        if (spaceSize(in) <= (in.inductorTolerance || in.capacitorTolerance ? 300u : most)) return in;
    }
}

TEST(Search, EqualsBruteForceForAnyNumberOfThreads) {
    std::mt19937_64 rng(2026);
    for (int i = 0; i < 300; ++i) {
        SearchInput in = smallProblem(rng, 3000);
        const auto expected = bruteForce(in);
        for (unsigned threads : {1u, 2u, 8u}) {
            in.threads = threads;
            const auto found = runSearch(in, {});
            ASSERT_TRUE(found.has_value());
            ASSERT_EQ(*found, expected) << "problem " << i << ", " << threads << " threads, " << in.ladder.size()
                                        << " slots";
        }
    }
}

// The ranking by the margin and by total efficiency: targets on runs of neighbouring points (a
// band each; now and then points of no band, which only add to the mean), each measurement with
// its own efficiency, equal targets and efficiencies on some points so that scales are shared;
// with and without tolerances, reducible ladders and fewer parts, as the random problems come.
// Per count: each number of parts searched alone, as the tool's --per-count does.
TEST(Search, EqualsBruteForceRankingByTheMarginAndTotalEfficiency) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Mode {
        const char* name;
        Objective objective;
        bool goals, efficiency, perCount;
    };
    const Mode modes[] = {
        {"VSWR targets", Objective::Vswr, true, false, false},
        {"VSWR targets, efficiency unused", Objective::Vswr, true, true, false},
        {"dB targets", Objective::Power, true, false, false},
        {"total efficiency", Objective::Power, false, true, false},
        {"dB targets on total efficiency", Objective::Power, true, true, false},
        {"VSWR targets per count", Objective::Vswr, true, false, true},
        {"dB targets on total efficiency per count", Objective::Power, true, true, true},
    };
    std::mt19937_64 rng(33);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const Mode& mode : modes)
        for (int i = 0; i < 60; ++i) {
            SearchInput in = smallProblem(rng, 2000);
            in.objective = mode.objective;
            const bool vswr = mode.objective == Objective::Vswr;
            const double levels[] = {vswr ? 1.5 : -0.5, vswr ? 2.5 : -1.5, vswr ? 4.0 : -3.0, nan};
            for (SearchMeasurement& m : in.measurements) {
                // cut bands of neighbouring points, their levels taken in turn from `first` on
                const std::size_t n = m.targets.size(), cut = 1 + rng() % 3, first = rng() % 4, kinds = rng() % 5 ? 3 : 4;
                for (std::size_t k = 0; k < n && mode.goals; ++k) m.goals.push_back(levels[(first + k * cut / n) % kinds]);
                for (std::size_t k = 0; k < n && mode.efficiency; ++k)
                    m.efficiency.push_back(rng() % 3 ? 0.2 + 0.8 * unit(rng) : 0.5);
                if (mode.goals && rng() % 6 == 0) m.goals.clear();  // a measurement without targets
            }
            for (std::size_t size = mode.perCount ? 1 : in.ladder.size(); size <= in.ladder.size(); ++size) {
                SearchInput group = in;
                group.ladder.resize(size);
                group.fewer = group.fewer && !mode.perCount;
                const auto expected = bruteForce(group);
                for (unsigned threads : {1u, 2u, 8u}) {
                    group.threads = threads;
                    const auto found = runSearch(group, {});
                    ASSERT_TRUE(found.has_value());
                    ASSERT_EQ(*found, expected) << mode.name << ", problem " << i << ", " << threads << " threads, "
                                                << size << " slots";
                }
            }
        }
}

// A library of made-up measured parts for the values given, over 0 to 3 GHz: each a reactance
// of the value's sign law that changes sign at a frequency falling with the value (so the
// larger parts are past their self-resonance over part of the sweep) and some resistance; a
// value now and then left out, which the ladder then cannot use (it blocks).
std::shared_ptr<const PartLibrary> madeUpLibrary(PartFamily family, const std::vector<double>& values,
                                                 std::mt19937_64& rng) {
    std::vector<LibraryPart> parts;
    for (const double v : values) {
        if (rng() % 6 == 0) continue;
        LibraryPart part;
        part.value = v;
        const double resonance = 2 * kPi * (1 + 4 / (1 + std::fabs(v)));  // rad/ns
        for (int k = 0; k <= 12; ++k) {
            const double w = 2 * kPi * 0.25 * k;
            const double x = family == PartFamily::Inductor ? w * v / 50 : (w == 0 ? -1e6 : -20 / (w * v));
            part.omega.push_back(w);
            part.r.push_back(0.01 * static_cast<double>(rng() % 5));
            part.x.push_back(x * (1 - (w / resonance) * (w / resonance)) + (v == 0 ? 0.1 : 0));
        }
        parts.push_back(std::move(part));
    }
    return std::make_shared<const PartLibrary>(family, "made-up", std::move(parts));
}

std::vector<double> valuesOfFamily(const SearchInput& in, PartFamily family) {
    std::vector<double> values;
    for (const SearchSlot& slot : in.ladder)
        for (const KindValues& k : slot.kinds)
            if (isCapacitor(k.kind) == (family == PartFamily::Capacitor))
                for (const Candidate& c : k.candidates) values.push_back(c.value);
    return values;
}

// Parts as built: a Cp across the inductors, an ESL in series with the capacitors (each large
// enough to put the larger values past their self-resonance in the sweep), or a family's parts
// from a library whose reactances change sign; with or without the Q law of the other family.
TEST(Search, EqualsBruteForceWithPartsAsBuilt) {
    std::mt19937_64 rng(32);
    int built = 0;
    for (int i = 0; i < 200; ++i) {
        SearchInput in = randomProblem(rng);
        switch (rng() % 4) {
            case 0: in.models.inductorCpPf = 0.05 + 0.1 * static_cast<double>(rng() % 5); break;
            case 1: in.models.capacitorEslNh = 0.2 + 0.5 * static_cast<double>(rng() % 4); break;
            case 2:
                in.models.inductor.reset();
                in.inductorTolerance.reset();  // the tolerance of a library family is refused
                in.models.inductorLibrary = madeUpLibrary(PartFamily::Inductor, valuesOfFamily(in, PartFamily::Inductor), rng);
                break;
            default:
                in.models.capacitor.reset();
                in.capacitorTolerance.reset();
                in.models.capacitorLibrary =
                    madeUpLibrary(PartFamily::Capacitor, valuesOfFamily(in, PartFamily::Capacitor), rng);
                if (rng() % 2 == 0) in.models.inductorCpPf = 0.15;
                break;
        }
        const bool tolerant = in.inductorTolerance || in.capacitorTolerance;
        if (spaceSize(in) > (tolerant ? 300u : 3000u)) {
            --i;
            continue;
        }
        ++built;
        const auto expected = bruteForce(in);
        for (unsigned threads : {1u, 3u}) {
            in.threads = threads;
            const auto found = runSearch(in, {});
            ASSERT_TRUE(found.has_value());
            ASSERT_EQ(*found, expected) << "problem " << i << ", " << threads << " threads, " << in.ladder.size()
                                        << " slots";
        }
    }
    EXPECT_EQ(built, 200);
}

// Long lists of close values and a tight bound (the best one to three): the prunes that drop
// a value on a closed form (the leaf interval, the two slots before it) decide near their
// edges. Now and then a value below 0 (a part that moves the point either way), a 0, an equal
// value, a slot of two kinds, a fixed part, fewer parts, a second measurement.
SearchInput closeValuesProblem(std::mt19937_64& rng) {
    SearchInput in;
    for (std::size_t k = 0, n = 1 + rng() % 3 / 2; k < n; ++k) in.measurements.push_back(randomSweep(rng));
    const std::size_t slots = 2 + rng() % 3, count = slots == 4 ? 11 : 24;
    std::vector<Candidate> close;
    const double start = 0.05 * static_cast<double>(1 + rng() % 20), step = 0.01 * static_cast<double>(1 + rng() % 20);
    for (std::size_t e = 0; e < count; ++e) close.push_back({static_cast<int>(e), start + step * static_cast<double>(e)});
    if (rng() % 4 == 0) close[rng() % count].value = -close[rng() % count].value;
    if (rng() % 2 == 0) close[rng() % count].value = 0;
    if (rng() % 4 == 0) close[rng() % count].value = close[rng() % count].value;
    for (std::size_t m = 0; m < slots; ++m) {
        const auto roll = rng() % 8;
        if (roll == 0) in.ladder.push_back(SearchSlot::fixedPart(kPartKinds[rng() % 4], close[rng() % count].value));
        else if (roll == 1) in.ladder.push_back({{{kPartKinds[rng() % 2], close}, {kPartKinds[2 + rng() % 2], close}}});
        else in.ladder.push_back({{{kPartKinds[rng() % 4], close}}});
    }
    in.fewer = rng() % 4 == 0;
    in.objective = rng() % 2 ? Objective::Vswr : Objective::Power;
    if (rng() % 2 == 0) in.models.inductor = PartModel{2.0 + static_cast<double>(rng() % 40), 900, 0.5};
    if (rng() % 2 == 0) in.models.capacitor = PartModel{2.0 + static_cast<double>(rng() % 100), 1800, -1};
    in.best = 1 + rng() % 3;
    return in;
}

void expectBruteForce(SearchInput in, std::initializer_list<unsigned> threads, const std::string& what) {
    const auto expected = bruteForce(in);
    for (unsigned n : threads) {
        in.threads = n;
        ASSERT_EQ(runSearch(in, {}), expected) << what << ", " << n << " threads";
    }
}

TEST(Search, EqualsBruteForceWithCloseValues) {
    std::mt19937_64 rng(31);
    for (int i = 0; i < 48; ++i) expectBruteForce(closeValuesProblem(rng), {1u, 2u}, "problem " + std::to_string(i));
}

// The same with parts as built, where the slot before the last is screened through the cover of
// the last slot's parts: a Cp or an ESL that puts the larger values past their self-resonance
// within the sweep, or both, or a library whose reactances change sign (and which lacks a
// value now and then); lossy or not, now and then a tolerance of a family that has no library.
TEST(Search, EqualsBruteForceWithCloseValuesOfPartsAsBuilt) {
    std::mt19937_64 rng(3232);
    for (int i = 0; i < 40; ++i) {
        SearchInput in = closeValuesProblem(rng);
        const auto roll = rng() % 4;
        if (roll != 1) in.models.inductorCpPf = 0.5 + 0.5 * static_cast<double>(rng() % 4);
        if (roll != 0) in.models.capacitorEslNh = 0.5 + 0.5 * static_cast<double>(rng() % 4);
        if (roll == 3) {
            const PartFamily family = rng() % 2 ? PartFamily::Inductor : PartFamily::Capacitor;
            (family == PartFamily::Inductor ? in.models.inductorCpPf : in.models.capacitorEslNh) = 0;
            (family == PartFamily::Inductor ? in.models.inductor : in.models.capacitor).reset();
            (family == PartFamily::Inductor ? in.models.inductorLibrary : in.models.capacitorLibrary) =
                madeUpLibrary(family, valuesOfFamily(in, family), rng);
        }
        // Not beside a value below 0: a part of a family without a tolerance then has corners of
        // its own in the brute force (the value, and 0), which the search leaves out.
        std::vector<double> values = valuesOfFamily(in, PartFamily::Inductor);
        for (double v : valuesOfFamily(in, PartFamily::Capacitor)) values.push_back(v);
        const bool signless = std::none_of(values.begin(), values.end(), [](double v) { return v < 0; });
        if (rng() % 8 == 0 && signless && !in.models.inductorLibrary) in.inductorTolerance = Tolerance{2, true};
        if (rng() % 8 == 0 && signless && !in.models.capacitorLibrary) in.capacitorTolerance = Tolerance{0.05, false};
        expectBruteForce(in, {1u, 3u}, "problem " + std::to_string(i));
    }
}

// Many shapes and a long list in the first slot, few values after it: the first slot's values
// are handed out to the threads several at a time.
TEST(Search, EqualsBruteForceWhenTheFirstSlotIsHandedOutInBlocks) {
    std::mt19937_64 rng(5);
    for (int i = 0; i < 3; ++i) {
        SearchInput in;
        in.measurements.push_back(randomSweep(rng));
        std::vector<Candidate> first;
        for (int e = 0; e < 48; ++e) first.push_back({e, 0.1 * (e + 1) + 0.01 * static_cast<double>(rng() % 5)});
        for (std::size_t m = 0; m < 4; ++m) {
            SearchSlot& slot = in.ladder.emplace_back();
            for (PartKind k : kPartKinds)
                slot.kinds.push_back({k, m == 0 ? first : std::vector<Candidate>{{0, 0.1 * static_cast<double>(1 + rng() % 150)}}});
        }
        in.fewer = true;
        in.objective = i == 1 ? Objective::Power : Objective::Vswr;
        if (i == 2) in.models.capacitor = PartModel{50, 1800, -1};
        in.best = 1 + rng() % 12;
        const auto expected = bruteForce(in);
        for (unsigned threads : {1u, 2u, 8u}) {
            in.threads = threads;
            ASSERT_EQ(runSearch(in, {}), expected) << "problem " << i << ", " << threads << " threads";
        }
    }
}

SearchMeasurement loaded(const std::filesystem::path& file) {
    FormFixture fx;
    EXPECT_TRUE(fx.form.openDataFile(file.string()));
    SearchMeasurement m;
    const std::vector<MeasuredPoint> points = workOf(fx.form).loaded().data.points;
    for (std::size_t k = 0; k < points.size(); ++k) {
        m.omega.push_back(points[k].Omega);
        m.r.push_back(points[k].R);
        m.x.push_back(points[k].X);
        if ((k + 1) % 7 == 0) m.targets.push_back(k);
    }
    return m;
}

std::vector<Candidate> spread(std::mt19937_64& rng, int count) {
    std::vector<Candidate> values;
    for (int i = 0; i < count; ++i) values.push_back({i, 0.2 + 0.7 * static_cast<double>(rng() % 40)});
    return values;
}

// The shipped examples, three slots that take any kind, over every seventh point.
TEST(Search, EqualsBruteForceOnTheShippedExamples) {
    std::mt19937_64 rng(7);
    for (const auto& file : std::filesystem::directory_iterator(OSTRELIC_SOURCE_DIR "/assets/examples")) {
        SearchInput in;
        in.measurements.push_back(loaded(file.path()));
        const auto inductors = spread(rng, 3), capacitors = spread(rng, 3);
        for (int m = 0; m < 3; ++m) {
            SearchSlot& slot = in.ladder.emplace_back();
            for (PartKind k : kPartKinds) slot.kinds.push_back({k, isCapacitor(k) ? capacitors : inductors});
        }
        in.fewer = true;
        in.threads = 4;
        EXPECT_EQ(runSearch(in, {}), bruteForce(in)) << file.path();
    }
}

// Antennas that leave the prunes little to stand on: a lossless one (a pure reactance: with
// ideal parts every ladder's worst VSWR is infinite), a near-short (1 mΩ) and a near-open
// (100 kΩ). Any kind in three slots with fewer parts, both objectives, ideal and lossy parts.
TEST(Search, EqualsBruteForceOnAntennasThatCannotBeMatchedWell) {
    const std::vector<std::pair<const char*, double>> antennas = {{"lossless", 0}, {"near-short", 2e-5}, {"near-open", 2000}};
    std::mt19937_64 rng(17);
    for (std::size_t round = 0; round < 3 * antennas.size(); ++round) {
        const auto& [name, r] = antennas[round % antennas.size()];
        // Close values now and then, where the prunes decide near their edges.
        const auto list = [&](double low) {
            std::vector<Candidate> out;
            const double step = rng() % 2 ? 1.05 : 1.5 + static_cast<double>(rng() % 3);
            for (int e = 0; e < 5; ++e) out.push_back({e, low * (1 + 0.3 * static_cast<double>(rng() % 4)) * std::pow(step, e)});
            return out;
        };
        const std::vector<Candidate> inductors = list(0.8), capacitors = list(0.3);
        SearchInput in;
        SearchMeasurement& m = in.measurements.emplace_back();
        for (int k = 0; k < 12; ++k) {
            const double f = 0.8 + 0.1 * k;
            m.omega.push_back(2 * kPi * f);
            m.r.push_back(r);
            m.x.push_back(r > 1 ? 0 : 0.3 + 0.4 * std::sin(2 * f));
            m.targets.push_back(static_cast<std::size_t>(k));
        }
        for (int slot = 0; slot < 3; ++slot) {
            SearchSlot& s = in.ladder.emplace_back();
            for (PartKind kind : kPartKinds) s.kinds.push_back({kind, isCapacitor(kind) ? capacitors : inductors});
        }
        in.fewer = true;
        in.best = 1 + rng() % 7;
        for (const Objective objective : {Objective::Vswr, Objective::Power})
            for (const bool lossy : {false, true}) {
                in.objective = objective;
                in.models = lossy ? PartModels{PartModel{40, 900, 0.5}, PartModel{150, 1800, -1}} : PartModels{};
                const auto expected = bruteForce(in);
                for (unsigned threads : {1u, 4u}) {
                    in.threads = threads;
                    EXPECT_EQ(runSearch(in, {}), expected)
                        << name << (lossy ? ", lossy" : ", ideal") << ", " << threads << " threads";
                }
            }
    }
}

// n points from 0.8 GHz on, `step` GHz apart, every one scored: a smooth antenna.
SearchMeasurement smoothSweep(int n, double step) {
    SearchMeasurement m;
    for (int k = 0; k < n; ++k) {
        const double f = 0.8 + step * k;
        m.omega.push_back(2 * kPi * f);
        m.r.push_back(0.4 + 0.3 * f);
        m.x.push_back(1.5 * std::sin(3 * f));
        m.targets.push_back(static_cast<std::size_t>(k));
    }
    return m;
}

struct ExtremeCase {
    const char* name;
    std::vector<double> inductors, capacitors;
};

// Lists of values so large or so small that a part opens, shorts or leaves the point as it is
// (every ladder reflecting everything somewhere, or many ladders tying to the last bit), and
// such values among ordinary ones: four fixed kinds, and any kind in three slots with fewer
// parts, both objectives, ideal and lossy parts, with and without a tolerance, ranked by the
// worst figure, or by the margin over targets (a point without one among them) with and
// without an efficiency.
TEST(Search, EqualsBruteForceWithListsOfExtremeValues) {
    const double most = std::numeric_limits<double>::max();
    const std::vector<ExtremeCase> cases = {
        {"huge", {1e200, 2.2e200, 4.7e200}, {1e200, 3.3e200, 6.8e200}},
        {"tiny", {1e-300, 2.2e-300, 4.7e-300}, {1.5e-300, 3.3e-300, 6.8e-300}},
        {"huge and tiny", {1e-300, 5e307, most}, {1e-300, 1e300, most}},
        {"among ordinary ones", {0, 1e-300, 3.3, 1e300}, {2.2, 5e307, 0, 1.5}},
        // entries falling as the values rise: a later twin's entries come before its earlier one's
        {"huge, falling entries", {4.7e200, 2.2e200, 1e200}, {6.8e200, 3.3e200, 1e200}},
        {"tiny, falling entries", {4.7e-300, 2.2e-300, 1e-300}, {6.8e-300, 3.3e-300, 1.5e-300}},
        // equal values: one value with two entries, some of them before a larger value's
        {"huge, equal values", {2.2e200, 1e200, 2.2e200}, {1e200, 3.3e200, 1e200}},
    };
    const auto candidates = [](const std::vector<double>& values) {
        std::vector<Candidate> out;
        for (std::size_t e = 0; e < values.size(); ++e) out.push_back({static_cast<int>(e), values[e]});
        return out;
    };
    for (const ExtremeCase& c : cases)
        for (const bool anyKind : {false, true}) {
            SearchInput in;
            SearchMeasurement& m = in.measurements.emplace_back(smoothSweep(8, 0.15));
            const auto inductors = candidates(c.inductors), capacitors = candidates(c.capacitors);
            for (std::size_t slot = 0; slot < (anyKind ? 3u : 4u); ++slot) {
                SearchSlot& s = in.ladder.emplace_back();
                if (!anyKind) s.kinds.push_back(slot % 2 == 0 ? KindValues{PartKind::SeriesL, inductors}
                                                              : KindValues{PartKind::ShuntC, capacitors});
                else
                    for (PartKind kind : kPartKinds) s.kinds.push_back({kind, isCapacitor(kind) ? capacitors : inductors});
            }
            in.fewer = anyKind;
            in.reducible = false;
            for (const Objective objective : {Objective::Vswr, Objective::Power})
                for (const bool lossy : {false, true})
                    for (const bool tolerant : {false, true})
                        // by the worst; by the margin; by the margin of the total efficiency
                        for (const int ranked : {0, 1, 2}) {
                            const bool vswr = objective == Objective::Vswr;
                            m.goals.clear();
                            m.efficiency.clear();
                            for (std::size_t k = 0; k < m.targets.size() && ranked > 0; ++k) {
                                m.goals.push_back(k == 3  ? std::numeric_limits<double>::quiet_NaN()
                                                  : k < 4 ? (vswr ? 2.5 : -1.0)
                                                          : (vswr ? 3.0 : -3.0));
                                if (ranked == 2) m.efficiency.push_back(0.3 + 0.1 * static_cast<double>(k));
                            }
                            in.objective = objective;
                            in.models = lossy ? PartModels{PartModel{40, 900, 0.5}, PartModel{150, 1800, -1}}
                                              : PartModels{};
                            in.inductorTolerance =
                                tolerant ? std::optional(Tolerance{5, true}) : std::nullopt;
                            in.best = tolerant ? 3 : 7;
                            const auto expected = bruteForce(in);
                            for (unsigned threads : {1u, 3u}) {
                                in.threads = threads;
                                EXPECT_EQ(runSearch(in, {}), expected)
                                    << c.name << (anyKind ? ", any kind" : ", fixed kinds")
                                    << (objective == Objective::Power ? ", power" : ", vswr")
                                    << (lossy ? ", lossy" : ", ideal") << (tolerant ? ", tolerance" : "")
                                    << ", ranked " << ranked << ", " << threads << " threads";
                            }
                        }
        }
}

// Lists of tiny values, every ladder the antenna itself, with answers long enough that a
// subtree of the first slots keeps more ladders than its record takes: fixed kinds and any
// kind (with runs of the same kind, whose order follows the entries), the values rising with
// their entries or falling, on 1 and 3 threads.
TEST(Search, EqualsBruteForceWhenTwinsKeepLongAnswers) {
    using enum PartKind;
    struct Case {
        const char* name;
        std::vector<PartKind> kinds;  // per slot; none: any kind in three slots, with fewer parts
        bool falling;
        int values;
        std::size_t best;
    };
    const Case cases[] = {{"fixed kinds", {SeriesL, ShuntC, SeriesL, ShuntC}, false, 17, 300},
                          {"fixed kinds, falling", {SeriesL, ShuntC, SeriesL, ShuntC}, true, 17, 300},
                          {"fixed kinds, short", {SeriesL, ShuntC, SeriesL, ShuntC}, false, 9, 40},
                          {"a run of one kind", {ShuntC, SeriesL, SeriesL}, false, 9, 30},
                          {"any kind", {}, false, 7, 300},
                          {"any kind, falling", {}, true, 7, 120}};
    for (const Case& c : cases) {
        SearchInput in;
        in.measurements.push_back(smoothSweep(5, 0.2));
        std::vector<Candidate> tiny;
        for (int e = 0; e < c.values; ++e) tiny.push_back({e, (c.falling ? c.values - e : 1 + e) * 1e-300});
        const bool anyKind = c.kinds.empty();
        for (std::size_t slot = 0; slot < (anyKind ? 3u : c.kinds.size()); ++slot) {
            SearchSlot& s = in.ladder.emplace_back();
            if (!anyKind) s.kinds.push_back({c.kinds[slot], tiny});
            else
                for (PartKind kind : kPartKinds) s.kinds.push_back({kind, tiny});
        }
        in.fewer = anyKind;
        in.reducible = true;
        in.best = c.best;
        const auto expected = bruteForce(in);
        ASSERT_EQ(expected.size(), c.best) << c.name;
        for (unsigned threads : {1u, 3u}) {
            in.threads = threads;
            EXPECT_EQ(runSearch(in, {}), expected) << c.name << ", " << threads << " threads";
        }
    }
}

// A list long enough that the walk starts from the bound of a coarse pass over every few of
// its values: on ordinary, near-short and near-open antennas, with tolerances, fewer parts,
// equal values in the long list, and answers longer than the coarse space holds.
TEST(Search, EqualsBruteForceWhenTheWalkStartsFromACoarsePass) {
    struct Case {
        const char* name;
        double r;
        bool tolerant, built;
        std::size_t best;
    };
    const Case cases[] = {{"ordinary", 0.7, false, false, 5},
                          {"near-short", 2e-5, false, false, 3},
                          {"near-open", 2000, false, false, 12},
                          {"ordinary, tolerances", 0.7, true, false, 4},
                          {"near-open, tolerances", 2000, true, false, 2},
                          {"parts as built", 0.7, false, true, 6},
                          {"longer than the coarse space", 0.7, false, false, 400}};
    std::mt19937_64 rng(41);
    for (const Case& c : cases) {
        std::vector<Candidate> longList;
        for (int e = 0; e < 70; ++e) longList.push_back({e, 0.3 * std::pow(1.06, e)});
        longList[17].value = longList[16].value;
        const auto shortList = [&](double low) {
            std::vector<Candidate> out;
            for (int e = 0; e < 4; ++e) out.push_back({e, low * (1 + 0.3 * static_cast<double>(rng() % 4)) * std::pow(2.0, e)});
            return out;
        };
        SearchInput in;
        SearchMeasurement& m = in.measurements.emplace_back();
        for (int k = 0; k < 9; ++k) {
            const double f = 0.8 + 0.15 * k;
            m.omega.push_back(2 * kPi * f);
            m.r.push_back(c.r);
            m.x.push_back(c.r > 1 ? 0 : 0.3 + 0.4 * std::sin(2 * f));
            m.targets.push_back(static_cast<std::size_t>(k));
        }
        for (int slot = 0; slot < 3; ++slot) {
            SearchSlot& s = in.ladder.emplace_back();
            const auto inductors = shortList(0.8), capacitors = shortList(0.3);
            for (PartKind kind : kPartKinds)
                s.kinds.push_back({kind, slot == 1 ? longList : isCapacitor(kind) ? capacitors : inductors});
        }
        in.fewer = true;
        in.best = c.best;
        if (c.tolerant) {
            in.inductorTolerance = Tolerance{5, true};
            in.capacitorTolerance = Tolerance{0.05, false};
        }
        if (c.built) in.models = {PartModel{40, 900, 0.5}, PartModel{150, 1800, -1}, 0.2, 0.4};
        const auto expected = bruteForce(in);
        for (unsigned threads : {1u, 4u}) {
            in.threads = threads;
            EXPECT_EQ(runSearch(in, {}), expected) << c.name << ", " << threads << " threads";
        }
    }
}

// The coarse pass holds the best ladder itself (the lowest value of a list whose every value
// overshoots the match): the walk starts from that ladder's own figure, and must still keep it.
TEST(Search, KeepsTheLadderWhoseFigureIsTheBoundItStartsFrom) {
    SearchInput in;
    SearchMeasurement& m = in.measurements.emplace_back();
    for (int k = 0; k < 5; ++k) {
        m.omega.push_back(2 * kPi * (0.9 + 0.05 * k));
        m.r.push_back(1);
        m.x.push_back(-1);
        m.targets.push_back(static_cast<std::size_t>(k));
    }
    std::vector<Candidate> overshooting;
    for (int e = 0; e < 70; ++e) overshooting.push_back({e, 12 * std::pow(1.04, e)});
    in.ladder.push_back({{{PartKind::SeriesL, overshooting}}});
    in.best = 1;
    const auto found = runSearch(in, {});
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(*found, bruteForce(in));
    EXPECT_EQ(found->front().ladder.front().candidate.entry, 0);
}

// With lossless parts the delivered power is 1 − |Γ|², which falls as the VSWR rises: both
// objectives put the same ladder first.
TEST(Search, BothObjectivesPutTheSameLadderFirst) {
    std::mt19937_64 rng(11);
    for (const auto& file : std::filesystem::directory_iterator(OSTRELIC_SOURCE_DIR "/assets/examples")) {
        SearchInput in;
        in.measurements.push_back(loaded(file.path()));
        const auto inductors = spread(rng, 12), capacitors = spread(rng, 12);
        in.ladder = {{{{PartKind::ShuntC, capacitors}, {PartKind::SeriesL, inductors}}},
                     {{{PartKind::SeriesL, inductors}, {PartKind::ShuntC, capacitors}}}};
        in.best = 1;
        const auto vswr = runSearch(in, {});
        in.objective = Objective::Power;
        const auto power = runSearch(in, {});
        ASSERT_EQ(vswr->size(), 1u);
        EXPECT_EQ(vswr->front().ladder, power->front().ladder) << file.path();
        EXPECT_EQ(vswr->front().figures, power->front().figures) << file.path();
    }
}

// Equal values are one ladder's figures: each is found, in list order, also when every value
// of every slot is the same.
TEST(Search, EqualValuesComeInListOrder) {
    SearchInput in;
    in.measurements.push_back({{2 * kPi, 4 * kPi}, {0.5, 2}, {0.3, -0.4}, {0, 1}});
    std::vector<Candidate> same;
    for (int i = 0; i < 6; ++i) same.push_back({i, 2.2});
    for (PartKind k : {PartKind::SeriesL, PartKind::ShuntC, PartKind::SeriesL}) in.ladder.push_back({{{k, same}}});
    in.best = 50;
    const auto found = runSearch(in, {});
    ASSERT_EQ(*found, bruteForce(in));
    ASSERT_EQ(found->size(), 50u);
    EXPECT_EQ(found->at(7).ladder[1].candidate.entry, 1);
    EXPECT_EQ(found->at(7).ladder[2].candidate.entry, 1);
}

TEST(Search, NothingToSearchGivesNoCombination) {
    SearchInput in;
    in.measurements.push_back({{1}, {1}, {0}, {0}});
    in.ladder = {{{{PartKind::SeriesL, {}}}}};  // a list without a number
    EXPECT_EQ(runSearch(in, {}), std::vector<Combination>{});
    in.ladder = {{}};  // a slot of no kind
    EXPECT_EQ(runSearch(in, {}), std::vector<Combination>{});
    in.ladder = {{{{PartKind::SeriesL, {{0, 1.0}}}}}};
    in.measurements[0].targets.clear();
    EXPECT_EQ(runSearch(in, {}), std::vector<Combination>{});
}

// A smooth antenna over 0.7 to 2.7 GHz, every point scored.
SearchMeasurement smoothSweep(int points) {
    SearchMeasurement m;
    for (int k = 0; k < points; ++k) {
        const double f = 0.7 + 2.0 * k / (points - 1);
        m.omega.push_back(2 * kPi * f);
        m.r.push_back(0.4 + 0.3 * f);
        m.x.push_back(1.5 * std::sin(3 * f));
        m.targets.push_back(static_cast<std::size_t>(k));
    }
    return m;
}

// A search of every shape of four slots stopped at its first report of progress ends at once
// with nothing.
TEST(Search, StoppedSearchReturnsNothing) {
    SearchInput in;
    in.measurements.push_back(smoothSweep(400));
    std::vector<Candidate> values;
    for (int i = 0; i < 101; ++i) values.push_back({i, 0.5 + 0.2 * i});
    for (int m = 0; m < 4; ++m) {
        SearchSlot& slot = in.ladder.emplace_back();
        for (PartKind kind : kPartKinds) slot.kinds.push_back({kind, values});
    }
    in.fewer = true;
    in.threads = 2;
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(runSearch(in, stop.get_token()), std::nullopt);
    std::stop_source later;
    int reports = 0;
    EXPECT_EQ(runSearch(in, later.get_token(), [&](double) { ++reports, later.request_stop(); }), std::nullopt);
    EXPECT_GE(reports, 1);
}

// 101 values from first to last, evenly spread on a log scale.
std::vector<Candidate> logValues(double first, double last) {
    std::vector<Candidate> out;
    for (int i = 0; i <= 100; ++i) out.push_back({i, first * std::pow(last / first, i / 100.0)});
    return out;
}

// The heaviest search the window can be asked for: 1601 points all scored, 101-entry lists,
// any kind in four slots with fewer parts too, ±5 % on the inductors and ±0.1 pF on the
// capacitors, lossy parts, the power objective. It runs for many minutes.
SearchInput heaviestSearch() {
    SearchInput in;
    in.measurements.push_back(smoothSweep(1601));
    const auto inductors = logValues(0.5, 100), capacitors = logValues(0.1, 20);
    for (int slot = 0; slot < 4; ++slot) {
        SearchSlot& s = in.ladder.emplace_back();
        for (PartKind kind : kPartKinds) s.kinds.push_back({kind, isCapacitor(kind) ? capacitors : inductors});
    }
    in.fewer = true;
    in.objective = Objective::Power;
    in.models = {PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}};
    in.inductorTolerance = Tolerance{5, true};
    in.capacitorTolerance = Tolerance{0.1, false};
    return in;
}

// A stop is honoured inside a piece of work, not only between pieces: the heaviest search,
// stopped at several moments on several threads and on the calling one, gives nothing within
// 100 ms of the stop (400 ms under the sanitizers, which slow every evaluation severalfold).
// Each moment is tried up to three times and the quickest stop counts: a loaded machine can
// keep a thread off its core for longer than the bound, but not on every try, while a piece
// of work that ignores the stop is long on every try.
TEST(Search, AStopIsHonouredAtOnceInTheHeaviestSearch) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr auto kBound = std::chrono::milliseconds(400);
#else
    constexpr auto kBound = std::chrono::milliseconds(100);
#endif
    using Clock = std::chrono::steady_clock;
    const SearchInput heaviest = heaviestSearch();
    for (const auto& [threads, after] : std::vector<std::pair<unsigned, int>>{{4, 5}, {4, 80}, {4, 400}, {4, 1500}, {1, 600}}) {
        auto quickest = Clock::duration::max();
        for (int attempt = 0; attempt < 3 && quickest >= kBound; ++attempt) {
            SearchInput in = heaviest;
            in.threads = threads;
            std::stop_source stop;
            std::optional<std::vector<Combination>> found;
            std::thread search([&] { found = runSearch(in, stop.get_token()); });
            std::this_thread::sleep_for(std::chrono::milliseconds(after));
            const auto stoppedAt = Clock::now();
            stop.request_stop();
            search.join();
            quickest = std::min(quickest, Clock::now() - stoppedAt);
            EXPECT_EQ(found, std::nullopt) << threads << " threads, stopped after " << after << " ms";
        }
        EXPECT_LT(quickest, kBound) << threads << " threads, stopped after " << after << " ms: the quickest of three took "
                                    << std::chrono::duration_cast<std::chrono::milliseconds>(quickest).count() << " ms";
    }
}

struct UnmatchableCase {
    const char* name;
    std::vector<double> r, x;  // at 824 and 900 MHz
    std::vector<std::size_t> targets;
    bool lossy;
    std::optional<std::string> why;
    std::vector<std::size_t> beyondUnit = {};  // measured above 1
};

// A scored point that reflects everything is named, the first one, when the parts are ideal.
TEST(SearchUnmatchable, NamesTheFirstScoredPointThatReflectsEverything) {
    const std::string at824 = "The measurement is lossless at 824.0 MHz: no lossless ladder can match it";
    const std::string at900 = "The measurement is lossless at 900.0 MHz: no lossless ladder can match it";
    const std::string above900 =
        "The measurement reflects more than it receives at 900.0 MHz (taken as all): no lossless ladder can match it";
    const std::vector<UnmatchableCase> cases = {
        {"a pure reactance", {1, 0}, {0, 0.7}, {0, 1}, false, at900},
        {"a short", {0, 1}, {0, 0}, {0, 1}, false, at824},
        {"an open", {kOpenResistance, 0}, {0, -2}, {0, 1}, false, at824},
        {"the first of two", {0, 0}, {3, -3}, {0, 1}, false, at824},
        {"not scored", {0, 1}, {0.5, 0}, {1}, false, std::nullopt},
        {"a near-short, 1 milliohm", {2e-5, 1}, {0, 0}, {0, 1}, false, std::nullopt},
        {"a near-open, 100 kilohm", {2000, 1}, {0, 0}, {0, 1}, false, std::nullopt},
        {"lossy parts", {0, 1}, {0.5, 0}, {0, 1}, true, std::nullopt},
        {"measured above 1", {1, 0}, {0, 0.7}, {0, 1}, false, above900, {1}},
        {"measured above 1, after a lossless point", {0, 0}, {0.3, 0.7}, {0, 1}, false, at824, {1}},
        {"measured above 1 elsewhere", {0, 0}, {0.3, 0.7}, {1}, false, at900, {0}},
    };
    for (const UnmatchableCase& c : cases) {
        SearchInput in;
        in.measurements.push_back({{2 * kPi * 0.824, 2 * kPi * 0.9}, c.r, c.x, c.targets});
        in.measurements.back().beyondUnit = c.beyondUnit;
        in.ladder = {{{{PartKind::SeriesL, {{0, 1.0}}}}}};
        if (c.lossy) in.models.inductor = PartModel{50, 900, 0.5};
        EXPECT_EQ(unmatchable(in), c.why) << c.name;
    }
}

TEST(SearchCandidates, AreTheValuesTheListShowsWhenChosen) {
    const NumberLocale comma{','};
    const std::vector<Entry> list = {Entry::of(2.2), Entry::empty(), Entry::of(std::string("tbd")),
                                     Entry::of(1.23456789012345678), Entry::of(std::string("3,3"))};
    const std::vector<Candidate> expected = {{0, 2.2}, {3, 1.23456789012346}, {4, 3.3}};
    EXPECT_EQ(candidatesOf(list, comma), expected);
    EXPECT_EQ(candidatesOf(list, NumberLocale{}), (std::vector<Candidate>{{0, 2.2}, {3, 1.23456789012346}}));
}

struct PointsCase {
    std::array<std::optional<BandEdgesGHz>, 2> bands;
    std::vector<std::size_t> expected;
    std::optional<std::size_t> emptyBand;
};

TEST(SearchPoints, AreThoseWithinTheEdges) {
    const std::vector<double> freq = {0.80, 0.81, 0.82, 0.83, 0.84, 0.85};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto on = [](double lo, double hi) { return std::optional<BandEdgesGHz>(BandEdgesGHz{lo, hi}); };
    const std::optional<BandEdgesGHz> off;
    const std::optional<std::size_t> none, first = 0, second = 1;
    const std::vector<PointsCase> cases = {
        {{off, off}, {0, 1, 2, 3, 4, 5}, none},                      // no band on: every point
        {{on(0.81, 0.83), off}, {1, 2, 3}, none},                    // edges on points: both included
        {{on(0.805, 0.835), off}, {1, 2, 3}, none},                  // the point below the edge is not
        {{on(0.80, 0.82), on(0.82, 0.84)}, {0, 1, 2, 3, 4}, none},   // each point once
        {{off, on(0.845, 0.85)}, {5}, none},                         // one point
        {{on(0.811, 0.819), on(0.8, 0.9)}, {}, first},               // between two points: refused
        {{on(0.8, 0.9), on(0.84, 0.82)}, {}, second},                // reversed edges hold none
        {{on(nan, 0.82), off}, {}, first},                           // an edge that is no number
    };
    for (const PointsCase& c : cases) {
        const ScoredPoints p = scoredPoints(freq, c.bands);
        EXPECT_EQ(p.positions, c.expected);
        EXPECT_EQ(p.emptyBand, c.emptyBand);
    }
    EXPECT_EQ(pointsWithin(freq, {0.815, 0.84}).first, 2u);
    EXPECT_EQ(pointsWithin(freq, {0.815, 0.84}).count, 3u);
}

}  // namespace
}  // namespace ostrelic::testing
