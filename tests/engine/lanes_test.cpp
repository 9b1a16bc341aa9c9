// The lane kernels of every instruction set this processor runs give what the scalar parts
// give, bit for bit: on the shipped examples and on random impedances, opens, shorts and
// 0-Hz points included, for random ladders of every kind.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <vector>

#include "form/antenna_points.h"
#include "import/measurement.h"
#include "matching/ladder.h"
#include "matching/lanes.h"
#include "support/fakes.h"

namespace ostrelic::testing {
namespace {

using lanes::Path;

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

struct Points {
    std::string name;
    std::vector<double> omega, r, x;
};

std::vector<Points> shippedExamples() {
    std::vector<Points> all;
    for (const auto& entry : std::filesystem::directory_iterator(OSTRELIC_SOURCE_DIR "/assets/examples")) {
        FormFixture fx;
        if (!fx.form.openDataFile(entry.path().string())) continue;
        const AntennaPoints a = antennaPoints(fx.form.state);
        all.push_back({entry.path().filename().string(), {a.omega.begin(), a.omega.end()}, {a.r.begin(), a.r.end()},
                       {a.x.begin(), a.x.end()}});
    }
    return all;
}

// Impedances of every sort: ordinary ones, negative resistances (a reflection above 1),
// opens, shorts, pure reactances, tiny and huge ones; some points at 0 Hz.
Points randomPoints(std::mt19937_64& rng, std::size_t n) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double specials[] = {0, 1, -1, kOpenResistance, 1e-300, 1e200, -1e-10, 3e150};
    Points p{"random", {}, {}, {}};
    for (std::size_t k = 0; k < n; ++k) {
        const double u = unit(rng);
        const auto pick = [&] { return specials[rng() % std::size(specials)]; };
        const double r = u < 0.1 ? pick() : u < 0.2 ? -0.3 * unit(rng) : 5 * unit(rng) * unit(rng);
        const double x = unit(rng) < 0.15 ? pick() : 8 * (unit(rng) - 0.5);
        p.r.push_back(r);
        p.x.push_back(r == kOpenResistance ? 0 : x);
        p.omega.push_back(unit(rng) < 0.05 ? 0.0 : 2 * kPi * 3 * unit(rng));
    }
    return p;
}

std::vector<LadderPart> randomLadder(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double specials[] = {0, std::numeric_limits<double>::max(), 1e-300, 1e300};
    std::vector<LadderPart> ladder(rng() % 5);
    for (LadderPart& part : ladder) {
        part.kind = kPartKinds[rng() % 4];
        part.value = unit(rng) < 0.1 ? specials[rng() % std::size(specials)] : 30 * unit(rng);
    }
    return ladder;
}

// What the scalar parts give at each point: the reference.
struct Results {
    std::vector<double> r, x, gamRe, gamIm, swr;
};

Results scalarResults(const std::vector<LadderPart>& ladder, const Points& p) {
    Results out;
    for (std::size_t k = 0; k < p.r.size(); ++k) {
        const Impedance z = evaluateLadder(ladder, settled({p.r[k], p.x[k]}), p.omega[k]);
        const Reflection gam = reflectionOf(z);
        out.r.push_back(heldResistance(z));
        out.x.push_back(heldReactance(z));
        out.gamRe.push_back(gam.re);
        out.gamIm.push_back(gam.im);
        out.swr.push_back(vswrOf(z));
    }
    return out;
}

// The matched impedance written over the measured one (as CalcMatching's callers may) or into
// arrays of its own.
Results kernelResults(const std::vector<LadderPart>& ladder, const Points& p, bool inPlace) {
    const std::size_t n = p.r.size();
    Results out{inPlace ? p.r : std::vector<double>(n), inPlace ? p.x : std::vector<double>(n), std::vector<double>(n),
                std::vector<double>(n), std::vector<double>(n)};
    const auto& r = inPlace ? out.r : p.r;
    const auto& x = inPlace ? out.x : p.x;
    applyLadder(ladder, {p.omega, r, x, out.r, out.x, out.gamRe, out.gamIm, out.swr});
    return out;
}

int mismatches(const Results& a, const Results& b) {
    int count = 0;
    for (std::size_t k = 0; k < a.r.size(); ++k) {
        const bool same = sameBits(a.r[k], b.r[k]) && sameBits(a.x[k], b.x[k]) && sameBits(a.gamRe[k], b.gamRe[k]) &&
                          sameBits(a.gamIm[k], b.gamIm[k]) && sameBits(a.swr[k], b.swr[k]);
        count += same ? 0 : 1;
    }
    return count;
}

// Each path this processor runs, chosen for the duration of one test.
class EveryPath : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        if (!lanes::runs(GetParam())) GTEST_SKIP() << "this processor does not run the path";
        lanes::usePath(GetParam());
        ASSERT_EQ(&lanes::active(), &lanes::kernelsOf(GetParam()));
    }
    void TearDown() override { lanes::usePath(lanes::bestPath()); }
};

TEST_P(EveryPath, LadderOnShippedExamplesEqualsScalarParts) {
    std::mt19937_64 rng(11);
    const auto examples = shippedExamples();
    ASSERT_EQ(examples.size(), 3u);
    for (const Points& p : examples)
        for (int i = 0; i < 200; ++i) {
            const auto ladder = randomLadder(rng);
            ASSERT_EQ(mismatches(kernelResults(ladder, p, i % 2 == 0), scalarResults(ladder, p)), 0) << p.name;
        }
}

TEST_P(EveryPath, LadderOnRandomImpedancesEqualsScalarParts) {
    std::mt19937_64 rng(12);
    for (int i = 0; i < 3000; ++i) {
        const Points p = randomPoints(rng, 1 + rng() % 150);  // lengths that leave partial blocks
        const auto ladder = randomLadder(rng);
        ASSERT_EQ(mismatches(kernelResults(ladder, p, i % 2 == 0), scalarResults(ladder, p)), 0) << "ladder " << i;
    }
}

// A series part can bring an overflowing reactance back to a finite one; the scalar ladder
// has made the point an open by then, and so must the lanes. Each ladder overflows at its
// first part and cancels at its second, on a point at 1 rad/ns.
TEST_P(EveryPath, AnOverflowALaterSeriesPartUndoesStaysAnOpen) {
    struct Case {
        double r, x;
        std::vector<LadderPart> ladder;
    };
    const Case cases[] = {
        {1, 0, {{PartKind::SeriesL, 1.5e156}, {PartKind::SeriesC, 20 / 3e154}}},   // x = 3e154, then 0
        {1, 0, {{PartKind::SeriesL, 1.5e156}, {PartKind::SeriesL, -1.5e156}}},
        {1.34e154, 0, {{PartKind::SeriesL, 5e154}, {PartKind::SeriesL, -5e154}}},  // r² just below the limit
        {1, 0, {{PartKind::ShuntC, 1}, {PartKind::SeriesL, 1.5e156}, {PartKind::SeriesC, 20 / 3e154}}},
    };
    for (const Case& c : cases) {
        const Points p{"overflow", std::vector<double>(5, 1.0), std::vector<double>(5, c.r), std::vector<double>(5, c.x)};
        const Results expected = scalarResults(c.ladder, p);
        ASSERT_EQ(expected.r[0], kOpenResistance);
        EXPECT_EQ(mismatches(kernelResults(c.ladder, p, false), expected), 0) << c.ladder.size() << " parts";
    }
}

// The search's last-slot kernel: the squared magnitude of the scalar reflection, or NaN
// where the scalar computation takes a special branch, and its verdict against the limits.
TEST_P(EveryPath, LeafEqualsScalarPartsOrFlagsThePoint) {
    std::mt19937_64 rng(13);
    int flagged = 0, compared = 0;
    for (int i = 0; i < 2000; ++i) {
        const Points z = randomPoints(rng, 1);
        if (std::abs(z.r[0]) == kOpenResistance) continue;
        const PartKind kind = kPartKinds[rng() % 4];
        const double w = z.omega[0];
        std::vector<double> values, p;
        for (int j = 0; j < 1 + static_cast<int>(rng() % 40); ++j) values.push_back(j == 0 ? 0.0 : 0.3 * j);
        for (double v : values) p.push_back(leafParameter(kind, w, v));
        const double a = std::uniform_real_distribution<double>(0, 1)(rng);
        const lanes::LeafLimits limits{a * a, 1.0, a * a * 0.99, 1.1};
        std::vector<double> m2(values.size());
        std::vector<std::int64_t> verdict(values.size());
        lanes::active().leaf(listIndexOf(kind), z.r[0], z.x[0], p.data(), p.size(), limits, m2.data(), verdict.data());
        for (std::size_t j = 0; j < values.size(); ++j) {
            const bool reject = m2[j] > limits.rejectAbove && m2[j] < limits.rejectBelow;
            const bool pass = m2[j] < limits.passBelow || m2[j] > limits.passAbove;
            ASSERT_EQ(verdict[j], pass ? lanes::kLeafPass : reject ? lanes::kLeafReject : lanes::kLeafExact);
            if (std::isnan(m2[j])) {
                ++flagged;
                continue;
            }
            const Reflection gam = reflectionOf(applyPart(kind, {z.r[0], z.x[0]}, w, values[j]));
            ASSERT_TRUE(sameBits(m2[j], sq(gam.re) + sq(gam.im))) << "kind " << listIndexOf(kind);
            ++compared;
        }
    }
    EXPECT_GT(compared, 10 * flagged);
}

// The long run behind the width of the lanes' band of roots sent to pow: 100 million
// magnitudes of random passive impedances, each lane's VSWR against the one of pow's root.
// Run with --gtest_also_run_disabled_tests --gtest_filter='*LongRun*'.
TEST_P(EveryPath, DISABLED_LongRunMagnitudesArePowsRoot) {
    constexpr std::size_t kPoints = 1600, kRounds = 62'500;
    std::mt19937_64 rng(14);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> omega(kPoints, 1.0), r(kPoints), x(kPoints), mr(kPoints), mx(kPoints), re(kPoints),
        im(kPoints), swr(kPoints);
    long long mismatched = 0;
    for (std::size_t round = 0; round < kRounds; ++round) {
        for (std::size_t k = 0; k < kPoints; ++k) {
            r[k] = 4 * unit(rng) * unit(rng);
            x[k] = 8 * (unit(rng) - 0.5);
        }
        lanes::active().ladder(nullptr, 0, omega.data(), r.data(), x.data(),
                               {mr.data(), mx.data(), re.data(), im.data(), swr.data()}, kPoints);
        for (std::size_t k = 0; k < kPoints; ++k)
            mismatched += sameBits(swr[k], vswrOfMagnitude(std::pow(sq(re[k]) + sq(im[k]), 0.5))) ? 0 : 1;
    }
    std::printf("%s lanes against pow: %zu magnitudes, %lld mismatches\n", lanes::active().name, kPoints * kRounds,
                mismatched);
    EXPECT_EQ(mismatched, 0);
}

INSTANTIATE_TEST_SUITE_P(Lanes, EveryPath, ::testing::Values(Path::Baseline, Path::Avx2, Path::Avx512),
                         [](const auto& info) { return std::string(lanes::kernelsOf(info.param).name); });

}  // namespace
}  // namespace ostrelic::testing
