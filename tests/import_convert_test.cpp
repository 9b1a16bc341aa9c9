// Conversion of raw points into frequency axis, reflection, impedance and VSWR.
#include <gtest/gtest.h>

#include <cmath>

#include "import/measurement.h"
#include "matching/reflection.h"

namespace ostrelic {
namespace {

const Recognition kRI{2, 1000, 1, 0};  // MHz, real and imaginary part
const Recognition kMA{2, 1000, 2, 0};  // MHz, magnitude and angle

// A failed conversion is recorded as a test failure and a default point returned, so the caller
// goes on to its own checks and never reads an empty optional.
MeasuredPoint convert(const Recognition& format, double a, double b, double freq = 1000) {
    const auto p = convertPoint({freq, a, b, 7}, format);
    EXPECT_TRUE(p.has_value());
    return p.value_or(MeasuredPoint{});
}

TEST(Conversion, FrequencyInGhzAndAngularFrequency) {
    const MeasuredPoint p = convert(kRI, 0, 0, 824);
    EXPECT_EQ(p.Freq, 824.0 / 1000);
    // The brackets repeat the conversion's own order, since regrouped floating-point products can
    // differ in the last bit and EXPECT_EQ forgives none of that.
    EXPECT_EQ(p.Omega, (824.0 / 1000) * (kPi * 2));
    EXPECT_NEAR(p.Omega, 5.177345, 5e-7);
}

struct PointCase {
    const char* name;
    const Recognition* format;
    double a, b;
    double gamRe, gamIm, r, x, swr;
    double tolerance;  // 0: exact
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class ConvertedPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(ConvertedPoint, GivesReflectionImpedanceAndVswr) {
    const PointCase& c = GetParam();
    const MeasuredPoint p = convert(*c.format, c.a, c.b);
    const double expected[] = {c.gamRe, c.gamIm, c.r, c.x, c.swr};
    const double actual[] = {p.GamRe, p.GamIm, p.R, p.X, p.Swr};
    const char* names[] = {"GamRe", "GamIm", "R", "X", "Swr"};
    for (int i = 0; i < 5; ++i) {
        // The exact comparison takes -0.0 as equal to 0, which MA(-3,0) needs: sin(0) * -3 is
        // -0.0.
        if (c.tolerance == 0)
            EXPECT_EQ(actual[i], expected[i]) << c.name << " " << names[i];
        else
            EXPECT_NEAR(actual[i], expected[i], c.tolerance) << c.name << " " << names[i];
    }
}

// Kept as an expression because 1.001 - 1.0 is not exactly 0.001 in binary, so a literal 2000
// would fail the exact cases.
const double kTotalReflectionSwr = (1 + 1.0) / (1.001 - 1.0);  // about 2000

// RI pairs longer than 1 are scaled back to the unit circle: (3,4) has length 5 and becomes
// (0.6,0.8), so X = 1.6 / (0.16 + 0.64) = 2. MA magnitudes are capped from above only: 2 becomes 1
// but -3 stays, giving R = (1 - 9) / 16 = -0.5, and its negative VSWR quotient is raised to 1.001.
// With (1,1e-170) the square underflows to 0, so the denominator vanishes and the point counts as
// open, though GamIm is kept.
INSTANTIATE_TEST_SUITE_P(
    Points, ConvertedPoint,
    ::testing::Values(PointCase{"RI(0,0)", &kRI, 0, 0, 0, 0, 1, 0, 1.001, 0},
                      PointCase{"RI(0,1)", &kRI, 0, 1, 0, 1, 0, 1, kTotalReflectionSwr, 0},
                      PointCase{"RI(3,4)", &kRI, 3, 4, 0.6, 0.8, 0, 2.0, 2000, 1e-6},
                      PointCase{"RI(0.6,0.8)", &kRI, 0.6, 0.8, 0.6, 0.8, 0, 2.0, 2000, 1e-6},
                      PointCase{"MA(0.5,180)", &kMA, 0.5, 180, -0.5, 0, 1.0 / 3, 0, 1.5 / 0.501, 1e-9},
                      PointCase{"MA(2,90)", &kMA, 2, 90, 0, 1, 0, 1, 2000, 1e-6},
                      PointCase{"MA(-3,0)", &kMA, -3, 0, -3, 0, -0.5, 0, 1.001, 0},
                      PointCase{"RI(1,0) open", &kRI, 1, 0, 1, 0, kOpenResistance, 0, kTotalReflectionSwr, 0},
                      PointCase{"MA(1,0) open", &kMA, 1, 0, 1, 0, kOpenResistance, 0, kTotalReflectionSwr, 0},
                      PointCase{"MA(5,0) open", &kMA, 5, 0, 1, 0, kOpenResistance, 0, kTotalReflectionSwr, 0},
                      PointCase{"RI(1,1e-170) nearly open", &kRI, 1, 1e-170, 1, 1e-170, kOpenResistance, 0,
                                kTotalReflectionSwr, 0},
                      // A magnitude of exactly 1.001 has no VSWR: it gets the floor.
                      PointCase{"MA(-1.001,0)", &kMA, -1.001, 0, -1.001, 0, -0.0004997501249374558, 0, 1.001,
                                1e-15}));

TEST(Conversion, MagnitudeAngleUsesTheProgramsPi) {
    const MeasuredPoint p = convert(kMA, 0.5, 180);
    EXPECT_EQ(p.GamRe, std::cos(kPi * (180.0 / 180)) * 0.5);
    EXPECT_EQ(p.GamIm, std::sin(kPi * (180.0 / 180)) * 0.5);
    EXPECT_NE(p.GamIm, 0.0);  // kPi is not exactly pi
    EXPECT_NEAR(p.Swr, 2.994, 5e-4);
}

TEST(Conversion, ImpedanceFollowsTheStatedGrouping) {
    const MeasuredPoint p = convert(kRI, 0.3, -0.4);
    const double d = 1 / (std::pow(1 - 0.3, 2) + std::pow(-0.4, 2));
    EXPECT_EQ(p.R, (1 - std::pow(0.3, 2) - std::pow(-0.4, 2)) * d);
    EXPECT_EQ(p.X, -0.4 * (2 * d));
    const double g = std::pow(std::pow(0.3, 2) + std::pow(-0.4, 2), 0.5);
    EXPECT_EQ(p.Swr, (1 + g) / (1.001 - g));
}

TEST(Conversion, PointsWithoutAFiniteResultFailWithTheirLine) {
    // A negative magnitude is not capped, so its square, 1e400, overflows to infinity.
    EXPECT_FALSE(convertPoint({1000, -1e200, 0, 3}, kMA).has_value());
    // A divisor of 1 leaves the frequency itself finite, but 2 * pi times 1.7e308 overflows in
    // Omega.
    EXPECT_FALSE(convertPoint({1.7e308, 0, 0, 3}, Recognition{2, 1, 1, 0}).has_value());
    // One bad point refuses the whole list, and the message takes the line stored in that point,
    // not its position.
    const auto o = convertPoints({{1000, 0, 0, 3}, {1000, -1e200, 0, 4}}, kMA);
    EXPECT_EQ(std::get<LoadFailure>(o).message, "Line 4: the values of this point are out of range.");
}

TEST(Conversion, NoPointsOrTooManyAreRefused) {
    EXPECT_EQ(std::get<LoadFailure>(convertPoints({}, kRI)).message, "No data points found.");
    const std::vector<RawPoint> many(1602, RawPoint{1000, 0, 0, 1});
    EXPECT_EQ(std::get<LoadFailure>(convertPoints(many, kRI)).message, "More than 1601 points.");
    const std::vector<RawPoint> most(1601, RawPoint{1000, 0, 0, 1});
    EXPECT_EQ(std::get<std::vector<MeasuredPoint>>(convertPoints(most, kRI)).size(), 1601u);
}

// The open at 0 Hz must not stop the load, and 1e10 Hz must come out as 10 GHz.
TEST(Conversion, AFileWithAnIdealOpenLoads) {
    const auto o = loadMeasurement(textLines({"# Hz S RI R 50.0 ", "0.0 1.0 0.0", "1e10 -0.3 0.9"}));
    const auto& m = std::get<Measurement>(o);
    ASSERT_EQ(m.points.size(), 2u);
    EXPECT_EQ(m.points[0].R, kOpenResistance);
    EXPECT_EQ(m.points[0].Freq, 0);
    EXPECT_EQ(m.points[1].Freq, 10);
}

}  // namespace
}  // namespace ostrelic
