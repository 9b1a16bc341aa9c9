// The lookup from a frequency to the point at or below it.
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace ostrelic {
namespace {

class FreqIndex : public ::testing::Test {
protected:
    // Stores the points from index 1 in the order given. FMin and FMax are the first and last of
    // them, not the smallest and largest, which the falling and swapped lists below depend on. The
    // list must not be empty.
    void setPoints(std::initializer_list<double> ghz) {
        WindowState& s = fx.form.state;
        s.NPoints = 0;
        for (double f : ghz) s.Freq[static_cast<std::size_t>(++s.NPoints)] = f;
        s.FMin = s.Freq[1];
        s.FMax = s.Freq[static_cast<std::size_t>(s.NPoints)];
    }
    std::int16_t at(double f) const { return fx.form.FreqToIndex(f); }
    testing::FormFixture fx;
};

TEST_F(FreqIndex, PointsBetweenAndOutside) {
    setPoints({0.8, 0.9, 1.0, 1.1});
    // An interval includes its lower end but not its upper: 0.99999 still gives 2 and 1.0 gives 3.
    // Outside the range the index is 0.
    const struct {
        double f;
        int index;
    } cases[] = {{0.8, 1}, {0.85, 1}, {0.9, 2},       {0.99999, 2},   {1.0, 3},
                 {1.1, 4}, {1.09, 3}, {0.7999999, 0}, {1.1000001, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(at(c.f), c.index) << c.f;
}

TEST_F(FreqIndex, OnePointGivesItsIndexAtItsFrequencyOnly) {
    setPoints({0.028});
    EXPECT_EQ(at(0.028), 1);
    EXPECT_EQ(at(0.0281), 0);
    EXPECT_EQ(at(0.0279), 0);
}

TEST_F(FreqIndex, NoDataGivesOneAtZeroAndZeroElsewhere) {
    EXPECT_EQ(at(0), 1);  // FMin = FMax = 0 and no point: the lookup's last rule
    EXPECT_EQ(at(0.824), 0);
}

TEST_F(FreqIndex, FallingFrequenciesGiveZeroEverywhere) {
    // FMin is 2.0 and FMax 1.0 here, so no frequency lies between them.
    setPoints({2.0, 1.5, 1.0});
    for (double f : {0.5, 1.0, 1.5, 2.0, 2.5}) EXPECT_EQ(at(f), 0) << f;
}

TEST_F(FreqIndex, SwappedPointsGiveTheFirstMatchingInterval) {
    setPoints({0.1400, 0.1403, 0.1409, 0.1406, 0.1415});
    // 0.1407 also lies between points 4 and 5, but the earlier interval wins.
    EXPECT_EQ(at(0.1407), 2);  // 0.1403 <= f < 0.1409
    EXPECT_EQ(at(0.1410), 4);  // 0.1406 <= f < 0.1415
}

}  // namespace
}  // namespace ostrelic
