#include "matching/reflection.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace ostrelic {
namespace {

void expectSameBits(double x) {
    const double expected = std::pow(x, 0.5);
    const double got = powHalf(x);
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << x;
    } else {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << std::hexfloat << x;
    }
}

TEST(PowHalf, GivesThePowerOperationsResultAtTheEdges) {
    for (double x : {0.0, -0.0, 1.0, 4.0, 2.0, 0.25, DBL_MIN, DBL_TRUE_MIN, 1e-320, DBL_MAX, 0x1p-1000, 0x1p1000,
                     -1.0, -DBL_MIN, HUGE_VAL, -HUGE_VAL, std::nan("")})
        expectSameBits(x);
}

// Arguments on which powHalf differs from pow, out of 3 × rounds: the squared magnitudes the
// program feeds it (sums of two squares up to a little over 1), plain fractions, and doubles
// of every exponent.
long long mismatchesOver(long long rounds, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.2);
    long long mismatches = 0;
    for (long long i = 0; i < rounds; ++i) {
        const double a = unit(random), b = unit(random);
        const double any = std::bit_cast<double>(random() & 0x7FFFFFFFFFFFFFFFull);
        for (double x : {std::pow(a, 2) + std::pow(b, 2), a, any})
            mismatches += std::bit_cast<std::uint64_t>(powHalf(x)) != std::bit_cast<std::uint64_t>(std::pow(x, 0.5)) &&
                          !std::isnan(x);
    }
    return mismatches;
}

TEST(PowHalf, GivesThePowerOperationsResultBitForBit) { EXPECT_EQ(mismatchesOver(1'000'000, 20261221), 0); }

// The long run behind the width of powHalf's band: 600 million arguments, over five threads
// (about half a minute). Run with --gtest_also_run_disabled_tests --gtest_filter='*Long*'.
TEST(PowHalf, DISABLED_LongRunGivesThePowerOperationsResultBitForBit) {
    constexpr int kThreads = 5;
    constexpr long long kRounds = 200'000'000 / kThreads;
    std::array<long long, kThreads> mismatches{};
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&mismatches, t] { mismatches[t] = mismatchesOver(kRounds, 1000 + t); });
    }
    const long long total = std::accumulate(mismatches.begin(), mismatches.end(), 0LL);
    std::printf("powHalf against pow: %lld arguments, %lld mismatches\n", 3 * kRounds * kThreads, total);
    EXPECT_EQ(total, 0);
}

}  // namespace
}  // namespace ostrelic
