#include "matching/reflection.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <random>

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

// The squared magnitudes the program feeds it (sums of two squares up to a little over 1),
// plain fractions, and doubles of every exponent.
TEST(PowHalf, GivesThePowerOperationsResultBitForBit) {
    std::mt19937_64 random(20261221);
    std::uniform_real_distribution<double> unit(0.0, 1.2);
    int mismatches = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const double a = unit(random), b = unit(random);
        const double any = std::bit_cast<double>(random() & 0x7FFFFFFFFFFFFFFFull);
        for (double x : {std::pow(a, 2) + std::pow(b, 2), a, any})
            mismatches += std::bit_cast<std::uint64_t>(powHalf(x)) != std::bit_cast<std::uint64_t>(std::pow(x, 0.5)) &&
                          !std::isnan(x);
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace ostrelic
