// The worst and the mean over the scored points, held to the direct form of each figure: the
// largest VSWR of the points (not that of the largest magnitude), the least delivered share
// and the sums in point order, bit for bit, on random points and on ties of VSWR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "matching/scored_figures.h"

namespace ostrelic {
namespace {

struct Direct {
    double worstVswr = 0, meanVswr = 0, worstDelivered = 0, meanDelivered = 0;
    std::size_t worstPoint = 0;
};

Direct direct(const std::vector<double>& magnitude, const std::vector<double>& delivered) {
    Direct d{0, 0, delivered[0], 0, 0};
    double sumVswr = 0, sumDelivered = 0;
    for (std::size_t k = 0; k < magnitude.size(); ++k) {
        const double vswr = exactVswrOfMagnitude(magnitude[k]);
        d.worstVswr = std::max(d.worstVswr, vswr);
        if (magnitude[k] > magnitude[d.worstPoint]) d.worstPoint = k;
        d.worstDelivered = std::min(d.worstDelivered, delivered[k]);
        sumVswr += vswr;
        sumDelivered += delivered[k];
    }
    d.meanVswr = sumVswr / static_cast<double>(magnitude.size());
    d.meanDelivered = sumDelivered / static_cast<double>(magnitude.size());
    return d;
}

TEST(ScoredFigures, AreTheDirectWorstAndMeanBitForBit) {
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> share(0, 1);
    for (int trial = 0; trial < 2000; ++trial) {
        const std::size_t n = 1 + random() % 40;
        std::vector<double> magnitude(n), delivered(n);
        for (std::size_t k = 0; k < n; ++k) {
            // Near a total reflection magnitudes a few ulps apart; near a match magnitudes so
            // small that 1 + a rounds to 1 and their VSWRs tie at 1; now and then 1 or above.
            const double a = trial % 3 == 0   ? std::nextafter(1.0, 0.0) - static_cast<double>(random() % 8) * 0x1p-53
                             : trial % 3 == 1 ? share(random) * 1e-16
                                              : share(random);
            magnitude[k] = random() % 50 == 0 ? 1 + share(random) : a;
            delivered[k] = share(random);
        }
        ScoredFigures scored;
        for (std::size_t k = 0; k < n; ++k) scored.add(magnitude[k], delivered[k]);
        const Figures f = scored.figures();
        const Direct d = direct(magnitude, delivered);
        SCOPED_TRACE(trial);
        EXPECT_EQ(f.worstVswr, d.worstVswr);
        EXPECT_EQ(f.meanVswr, d.meanVswr);
        EXPECT_EQ(f.worstDelivered, d.worstDelivered);
        EXPECT_EQ(f.meanDelivered, d.meanDelivered);
        EXPECT_EQ(scored.worstPoint(), d.worstPoint);
        EXPECT_EQ(scored.count(), n);
    }
}

TEST(ScoredFigures, WithoutAPointTheWorstVswrIsZeroAndTheMeansAreNoNumbers) {
    const Figures f = ScoredFigures{}.figures();
    EXPECT_EQ(f.worstVswr, 0);
    EXPECT_TRUE(std::isnan(f.meanVswr));
    EXPECT_TRUE(std::isinf(f.worstDelivered));
    EXPECT_TRUE(std::isnan(f.meanDelivered));
}

}  // namespace
}  // namespace ostrelic
