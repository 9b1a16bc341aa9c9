// The prunes' geometry held against the ladder itself: on random points, every value that the
// ladder's own arithmetic brings within the bound lies inside what each prune keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

#include "matching/ladder.h"
#include "matching/lossy.h"
#include "matching/built_parts.h"
#include "matching/search_prune.h"

namespace ostrelic::searching {
namespace {

double gamma2(Impedance z) {
    const Reflection g = reflectionOf(z);
    return sq(g.re) + sq(g.im);
}

// Log-uniform over [lo, hi].
double logUniform(std::mt19937_64& rng, double lo, double hi) {
    return lo * std::pow(hi / lo, std::uniform_real_distribution<double>(0, 1)(rng));
}

// Mostly an ordinary load, now and then a near-short or a near-open one.
Impedance randomLoad(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> x(-8, 8);
    return settled({rng() % 4 ? logUniform(rng, 0.02, 40) : logUniform(rng, 1e-5, 1e4), x(rng)});
}

// The squared magnitude of a VSWR bound between 1.05 and 6, now and then one up to 1e5 (a load
// that cannot be matched well).
double randomM2(std::mt19937_64& rng) {
    const double s = rng() % 4 ? logUniform(rng, 1.05, 6) : logUniform(rng, 6, 1e5), g = (s - 1) / (s + 1);
    return g * g;
}

bool within(double v, std::pair<double, double> range) { return range.first <= v && v <= range.second; }

// Each scale's figure written out at η = 1: the VSWR, the power (times an efficiency), or a
// point's margin against its target. Where the thresholds are exact (every scale but the margin
// in dB, whose threshold is a little wide) they also pass no square beyond the bound.
TEST(SearchThresholds, PassNoSquareBeyondTheBoundAndRejectNoneWithin) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> unit(0, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Objective objective;
        PointScale scale;
    };
    const Case cases[] = {
        {Objective::Vswr, {}},                      {Objective::Power, {}},
        {Objective::Vswr, {true, 2.5, 1}},          {Objective::Vswr, {true, 1.2, 1}},
        {Objective::Power, {false, 0, 0.37}},       {Objective::Power, {true, -1.5, 1}},
        {Objective::Power, {true, -6, 0.42}},       {Objective::Power, {true, -0.01, 1}},
        {Objective::Vswr, {true, nan, 1}},          {Objective::Power, {true, nan, 0.5}},
    };
    for (const Case& c : cases) {
        const PointScale& s = c.scale;
        const bool vswr = c.objective == Objective::Vswr, decibel = s.margin && !vswr;
        const auto figureOf = [&](double m2) {
            if (s.margin && s.goal != s.goal) return -std::numeric_limits<double>::infinity();
            const double v = exactVswrOfMagnitude(powHalf(m2)), p = s.efficiency * (m2 < 1 ? 1 - m2 : 0);
            if (vswr) return s.margin ? v / s.goal : v;
            return decibel ? s.goal - 10 * std::log10(p) : -p;
        };
        for (int i = 0; i < 200; ++i) {
            const double bound = vswr ? (s.margin ? logUniform(rng, 0.5, 8) : logUniform(rng, 1.001, 20))
                                      : (decibel ? 12 * unit(rng) - 6 : -unit(rng));
            const Thresholds t = Thresholds::forBound(c.objective, s, bound);
            for (int k = 0; k < 200; ++k) {
                // Near the edge as often as anywhere (a square, so not below 0 where nothing passes).
                const double m2 = k % 2 || t.m2 < 0 ? 4 * unit(rng) : t.m2 * (1 + 1e-13 * (unit(rng) - 0.5));
                const double figure = figureOf(m2);
                const bool rejected = t.limits.rejectAbove < m2 && m2 < t.limits.rejectBelow;
                const bool passed = m2 < t.limits.passBelow || m2 > t.limits.passAbove;
                if (figure <= bound) {
                    EXPECT_FALSE(rejected) << bound << " " << m2 << " " << s.goal;
                    EXPECT_LE(m2, t.m2) << bound << " " << m2 << " " << s.goal;
                } else if (!decibel) {
                    EXPECT_FALSE(passed) << bound << " " << m2 << " " << s.goal;
                }
            }
        }
    }
}

// A point open or at r = 0 stays so through ideal parts of any value, extreme ones included, and
// reflects within 1e-12 of everything: the floor's figures hold at it, worked out as the
// objectives do (VSWR (1 + a)/(1 − a), delivered power 1 − |Γ|²).
TEST(SearchWholeReflection, StaysThroughIdealPartsAndKeepsTheFloors) {
    std::mt19937_64 rng(43);
    const double values[] = {0, -2.2, 1e-300, 1e-30, 0.5, 3.3, 47, 1e30, 1e200, std::numeric_limits<double>::max()};
    for (int i = 0; i < 200000; ++i) {
        Impedance z = rng() % 5 == 0 ? kOpen : Impedance{rng() % 2 ? 0.0 : -0.0, (rng() % 2 ? 1 : -1) * logUniform(rng, 1e-30, 1e30)};
        for (int part = 0; part < 4; ++part) {
            const PartKind kind = kPartKinds[rng() % 4];
            const double w = rng() % 9 == 0 ? 0 : logUniform(rng, 0.1, 30), v = values[rng() % std::size(values)];
            z = applyPart(kind, z, w, rng() % 3 == 0 ? logUniform(rng, 0.01, 100) : v);
            ASSERT_TRUE(reflectsWhole(z)) << i;
        }
        const double m2 = gamma2(z), a = std::sqrt(m2);
        ASSERT_LE(std::fabs(m2 - 1), 1e-12) << z.r << " " << z.x;
        ASSERT_GT(a < 1 ? (1 + a) / (1 - a) : kInfinity, wholeReflectionFloor(Objective::Vswr)) << z.x;
        ASSERT_GT(-(m2 < 1 ? 1 - m2 : 0), wholeReflectionFloor(Objective::Power)) << z.x;
        // and at points of a target or an efficiency, in the ranking's terms there
        const double vswr = a < 1 ? (1 + a) / (1 - a) : kInfinity, power = m2 < 1 ? 1 - m2 : 0;
        ASSERT_GE(vswr / 2.5, wholeReflectionFloor(Objective::Vswr, {true, 2.5, 1})) << z.x;
        ASSERT_GE(-0.4 * power, wholeReflectionFloor(Objective::Power, {false, 0, 0.4})) << z.x;
        ASSERT_GE(-1 - 10 * std::log10(0.4 * power), wholeReflectionFloor(Objective::Power, {true, -1, 0.4})) << z.x;
    }
}

TEST(SearchValuesOfParameters, HoldEveryValueOfTheirParameter) {
    std::mt19937_64 rng(5);
    for (int i = 0; i < 20000; ++i) {
        const PartKind kind = kPartKinds[rng() % 4];
        const double w = logUniform(rng, 0.1, 30), v = logUniform(rng, 1e-3, 1e4);
        const double p = leafParameter(kind, w, v);
        EXPECT_TRUE(within(v, valuesOfParameters(kind, w, p, p))) << listIndexOf(kind) << " " << w << " " << v;
    }
}

// The leaf interval, as the search takes it at a point, ideal and lossy parts alike.
TEST(SearchLeafInterval, HoldsEveryValueTheLastPartBringsWithinTheBound) {
    std::mt19937_64 rng(7);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const PartKind kind = kPartKinds[rng() % 4];
        const Impedance z = randomLoad(rng);
        const double w = logUniform(rng, 0.5, 15), m2 = randomM2(rng);
        const FamilyLoss loss = rng() % 2 ? FamilyLoss{} : familyLossOf(logUniform(rng, 1e-3, 0.3));
        const PointLoss both{loss, loss};
        const auto range = leafInterval(kind, z, w, m2, loss);
        ASSERT_TRUE(range.has_value());
        const auto values = valuesOfParameters(kind, w, range->first, range->second);
        for (int k = 0; k < 100; ++k) {
            const double v = logUniform(rng, 1e-2, 1e3);
            double eta = 1;
            const Impedance after = loss.delta == 0 ? applyPart(kind, z, w, v) : applyLossyPart(kind, z, w, v, both, eta);
            if (gamma2(after) > m2) continue;
            ++hits;
            EXPECT_TRUE(within(v, values)) << "case " << i << ": kind " << listIndexOf(kind) << ", value " << v;
        }
    }
    EXPECT_GT(hits, 3000);
}

// The joint screen's window at one point, held against the ladder: at random loads, every pair
// of ideal parts whose ladder brings the point within the bound has the last part's value (or
// its reciprocal) inside the window the screen gives for the first part's value; and the
// window keeps out most values that do not.
TEST(SearchJointWindow, HoldsEveryValueOfTheLastPartThatReachesTheBound) {
    std::mt19937_64 rng(11);
    int hits = 0, misses = 0, kept = 0;
    for (int i = 0; i < 4000; ++i) {
        const PartKind slot = kPartKinds[rng() % 4], leaf = kPartKinds[rng() % 4];
        const Impedance z = randomLoad(rng);
        const double w = logUniform(rng, 0.5, 15), m2 = randomM2(rng);
        const auto disc = discOf(m2);
        const auto point = disc ? jointPointOf(slot, leaf, z, w, *disc) : std::nullopt;
        if (!point) continue;
        for (int k = 0; k < 60; ++k) {
            const double a = logUniform(rng, 1e-2, 1e3), b = logUniform(rng, 1e-2, 1e3);
            const auto window = jointWindow(*point, stepOf(slot, leafParameter(slot, w, a)));
            const double x = reciprocalLeaf(leaf) ? 1 / b : b;
            const bool inside = within(x, window);
            if (gamma2(applyPart(leaf, applyPart(slot, z, w, a), w, b)) > m2) {
                ++misses;
                kept += inside ? 1 : 0;
                continue;
            }
            ++hits;
            EXPECT_TRUE(inside) << "case " << i << ": kinds " << listIndexOf(slot) << " " << listIndexOf(leaf) << ", values "
                                << a << " " << b << ", window " << window.first << " " << window.second << ", x " << x;
        }
    }
    EXPECT_GT(hits, 1000);
    EXPECT_LT(kept, misses / 2);
}

// The joint screen of two series parts over a whole range of values, held against the ladder:
// at three random points (loads, frequencies and bounds of their own), every value of the slot
// with which some value of the last slot's list brings every point within its bound lies in the
// range it keeps; and the range leaves out most values that no value of the list serves.
TEST(SearchSeriesPairValues, HoldEveryValueThatOneValueOfTheLastPartServesEverywhere) {
    std::mt19937_64 rng(13);
    int served = 0, unserved = 0, keptUnserved = 0;
    for (int i = 0; i < 3000; ++i) {
        const PartKind slot = rng() % 2 ? PartKind::SeriesL : PartKind::SeriesC;
        const PartKind leaf = rng() % 2 ? PartKind::SeriesL : PartKind::SeriesC;
        std::vector<JointPoint> points;
        std::vector<std::pair<Impedance, double>> at;  // load, w
        std::vector<double> bounds;
        for (int k = 0; k < 3; ++k) {
            const Impedance z = randomLoad(rng);
            const double w = logUniform(rng, 0.5, 15), m2 = randomM2(rng);
            const auto disc = discOf(m2);
            const auto point = disc ? jointPointOf(slot, leaf, z, w, *disc) : std::nullopt;
            if (!point) break;
            points.push_back(*point), at.push_back({z, w}), bounds.push_back(m2);
        }
        if (points.size() < 3) continue;
        std::vector<double> list;
        for (int k = 0; k < 40; ++k) list.push_back(logUniform(rng, 1e-2, 1e3));
        std::sort(list.begin(), list.end());
        const bool reciprocal = reciprocalLeaf(leaf);
        const double xLo = reciprocal ? 1 / list.back() : list.front(), xHi = reciprocal ? 1 / list.front() : list.back();
        const double a = logUniform(rng, 1e-2, 1e3);
        const double alphaMost = slot == PartKind::SeriesC ? 1 / 1e-2 : 1e3;
        const auto range = seriesPairValues(slot, points, xLo, xHi, alphaMost);
        bool serves = false;
        for (const double b : list) {
            bool everywhere = true;
            for (std::size_t k = 0; k < at.size() && everywhere; ++k)
                everywhere = gamma2(applyPart(leaf, applyPart(slot, at[k].first, at[k].second, a), at[k].second, b)) <= bounds[k];
            serves = serves || everywhere;
        }
        if (serves) {
            ++served;
            EXPECT_TRUE(within(a, range)) << "case " << i << ": kinds " << listIndexOf(slot) << " " << listIndexOf(leaf)
                                          << ", value " << a << ", range " << range.first << " " << range.second;
        } else {
            ++unserved;
            keptUnserved += within(a, range) ? 1 : 0;
        }
    }
    EXPECT_GT(served, 30);
    EXPECT_LT(keptUnserved, unserved / 2);
}

TEST(SearchIntervals, KeepTheValuesInBothAndDropEmptyOnes) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> at(0, 10);
    for (int i = 0; i < 2000; ++i) {
        std::vector<double> values;
        for (int k = 0; k < 30; ++k) values.push_back(at(rng));
        std::sort(values.begin(), values.end());
        Intervals kept;
        kept.r[0] = {-kInfinity, kInfinity};
        kept.n = 1;
        std::vector<Sides> cuts;
        for (std::size_t c = 0; c < kIntervalPoints; ++c) {
            double a = at(rng), b = at(rng), d = at(rng), e = at(rng);
            if (a > b) std::swap(a, b);
            if (d > e) std::swap(d, e);
            const Sides two = b < d ? Sides{std::pair{a, b}, std::pair{d, e}} : Sides{std::pair{a, b}, std::pair{1.0, -1.0}};
            cuts.push_back(two);
            kept.keep(two, values);
            ASSERT_LE(kept.n, Intervals::kMost);
            for (std::size_t r = 0; r < kept.n; ++r) {
                EXPECT_LE(kept.r[r].first, kept.r[r].second);
                if (r > 0) {
                    EXPECT_LT(kept.r[r - 1].second, kept.r[r].first);
                }
                EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](double v) { return within(v, kept.r[r]); }));
            }
        }
        for (double v : values) {
            bool expected = true;
            for (const Sides& two : cuts) expected = expected && (within(v, two[0]) || within(v, two[1]));
            bool found = false;
            for (std::size_t r = 0; r < kept.n; ++r) found = found || within(v, kept.r[r]);
            EXPECT_EQ(found, expected) << v;
        }
    }
}

// A shape of single-kind slots with random positive values, over one point at z and w.
Problem shapeProblem(std::mt19937_64& rng, const std::vector<PartKind>& kinds, Impedance z, double w, bool lossy) {
    SearchInput in;
    in.measurements.push_back({{w}, {z.r}, {z.x}, {0}});
    for (PartKind k : kinds) {
        std::vector<Candidate> values;
        for (int e = 0; e < 3; ++e) values.push_back({e, logUniform(rng, 0.05, 50)});
        in.ladder.push_back({{{k, values}}});
    }
    if (lossy) in.models = {PartModel{logUniform(rng, 5, 200), 900, 0.5}, PartModel{logUniform(rng, 5, 400), 1800, -1}};
    return problemOf(in);
}

// The prune of the slots before the last: at random loads and shapes of two to four slots,
// every value of the first slot with which some values of the slots after it bring the point
// within the bound lies inside what the prune keeps of that slot. With lossy parts it prunes
// the slot before the last alone.
TEST(SearchReaching, HoldsEveryValueFromWhichTheLaterSlotsReachTheBound) {
    std::mt19937_64 rng(13);
    int hits = 0, pruned = 0;
    for (int i = 0; i < 4000; ++i) {
        const bool lossy = i % 3 == 0;
        const std::size_t size = lossy ? 2 : 2 + rng() % 3;
        std::vector<PartKind> kinds;
        for (std::size_t m = 0; m < size; ++m) kinds.push_back(kPartKinds[rng() % 4]);
        const Impedance z = randomLoad(rng);
        const double w = logUniform(rng, 0.5, 15), m2 = randomM2(rng);
        const Problem p = shapeProblem(rng, kinds, z, w, lossy);
        ASSERT_FALSE(p.topologies.empty());
        const Topology& t = p.topologies.front();
        const auto rule = reachRuleOf(p, t, 0);
        const auto disc = discOf(m2);
        if (!rule || !disc) continue;
        const auto sides = valuesReachingAt(*rule, *disc, p.z0[0], p.w[0], p.loss[0]);
        if (!sides) continue;
        ++pruned;
        for (int k = 0; k < 400; ++k) {
            Reached at = p.start(0);
            double first = 0;
            for (std::size_t m = 0; m < size; ++m) {
                const double v = logUniform(rng, 1e-2, 1e3);
                if (m == 0) first = v;
                at = p.apply(kinds[m], at, 0, v);
            }
            if (gamma2(at.z) > m2) continue;
            ++hits;
            EXPECT_TRUE(within(first, (*sides)[0]) || within(first, (*sides)[1]))
                << "case " << i << ", " << size << " slots, lossy " << lossy << ", value " << first;
        }
    }
    EXPECT_GT(pruned, 1000);
    EXPECT_GT(hits, 2000);
}


// The cover of a last part as built, held against the ladder: parts of every kind with a Cp
// across the inductors and an ESL in series with the capacitors, past their self-resonance for
// the larger values, lossy or not, some values left without an impedance (a library that lacks
// them); at random points of the part's plane every point that one of the parts brings within
// the bound is kept by a block of the cover, and most points no part brings there are not.
TEST(SearchCover, KeepsEveryPointFromWhichAPartReachesTheBound) {
    std::mt19937_64 rng(32);
    std::uniform_real_distribution<double> unit(0, 1);
    int hits = 0, misses = 0, dropped = 0;
    for (int i = 0; i < 600; ++i) {
        const PartKind kind = kPartKinds[rng() % 4];
        PartModels models;
        if (rng() % 2) models.inductor = PartModel{10 + 90 * unit(rng), 900, 0.5};
        if (rng() % 2) models.capacitor = PartModel{50 + 300 * unit(rng), 1000, -1};
        models.inductorCpPf = 0.05 + 0.3 * unit(rng);
        models.capacitorEslNh = 0.1 + unit(rng);
        const double w = logUniform(rng, 2, 20);
        const PointLoss loss = pointLossAt(models, w);
        std::vector<double> re, im;
        std::vector<std::optional<Impedance>> parts;
        for (int j = 0; j < 60; ++j) {
            auto zp = partImpedance(kind, w, 0.1 * std::pow(2000.0, j / 59.0), models,
                                    isCapacitor(kind) ? loss.capacitor : loss.inductor);
            if (rng() % 10 == 0) zp.reset();
            parts.push_back(zp);
            // What the part adds in its plane, by complex arithmetic.
            const std::complex<double> a = !zp || zp->open ? std::complex<double>(isSeries(kind) ? NAN : 0, 0)
                                           : isSeries(kind) ? std::complex<double>(zp->r, zp->x)
                                                            : 1.0 / std::complex<double>(zp->r, zp->x);
            re.push_back(a.real()), im.push_back(isSeries(kind) || zp ? a.imag() : NAN);
        }
        std::vector<AdditionBlock> cover;
        coverRow(re.data(), im.data(), re.size(), cover);
        const double m2 = randomM2(rng);
        const auto disc = discOf(m2);
        if (!disc) continue;
        std::vector<BlockBounds> bounds;
        for (const AdditionBlock& b : cover) bounds.push_back(boundsOf(b, *disc));
        for (int k = 0; k < 300; ++k) {
            // Near the disc's points less a part's addition as often as anywhere.
            const std::size_t near = rng() % parts.size();
            const double scale = k % 2 ? disc->radius * 1.5 : 10;
            const double u = (k % 2 ? disc->c - re[near] : disc->c) + scale * (2 * unit(rng) - 1),
                         v = (k % 2 ? -im[near] : 0) + scale * (2 * unit(rng) - 1);
            if (!std::isfinite(u) || !std::isfinite(v)) continue;
            const std::complex<double> point = isSeries(kind) ? std::complex<double>(u, v) : 1.0 / std::complex<double>(u, v);
            bool reaches = false;
            for (const auto& zp : parts) {
                double eta = 0;
                const Impedance z = zp ? applyPartImpedance(isSeries(kind), {point.real(), point.imag()}, *zp, eta) : kOpen;
                reaches = reaches || gamma2(z) <= m2;
            }
            const double sigma = 1e-9 * (1 + std::fabs(u) + std::fabs(v) + disc->c + disc->radius);
            bool kept = false;
            for (const BlockBounds& b : bounds) kept = kept || mayReach(b, u, v, sigma);
            if (reaches) {
                ++hits;
                EXPECT_TRUE(kept) << "case " << i << ", kind " << listIndexOf(kind) << ", point " << u << " " << v;
            } else {
                ++misses;
                dropped += kept ? 0 : 1;
            }
        }
    }
    EXPECT_GT(hits, 10000);
    EXPECT_GT(dropped, misses / 3);
}

}  // namespace
}  // namespace ostrelic::searching
