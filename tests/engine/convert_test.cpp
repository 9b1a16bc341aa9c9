// Conversion of raw points into frequency axis, reflection, impedance and VSWR.
#include <gtest/gtest.h>

#include <cmath>

#include "import/measurement.h"
#include "matching/reflection.h"

namespace ostrelic {
namespace {

// These tests turn raw file points into reflection, impedance and VSWR and compare the results
// with expressions repeated here or with values worked out by hand. Raw points pass through
// convert() for a single point, through convertPoints() for a list, or from text lines through
// loadMeasurement(). The first half uses formats that state no reference resistance; the second
// states one and expects results renormalised to 50 ohm. Where a comparison is exact, the order of
// the arithmetic is part of what is tested.
const Recognition kRI{FileFormat::Touchstone, 1000, DataFormat::RealImaginary, 0};  // MHz, real and imaginary part
const Recognition kMA{FileFormat::Touchstone, 1000, DataFormat::MagnitudeAngle, 0};  // MHz, magnitude and angle

// The 7 is the source line a raw point carries for error messages. A failed conversion is recorded
// and a default point returned, so the calling test goes on without reading an empty optional.
MeasuredPoint convert(const Recognition& format, double a, double b, double freq = 1000) {
    const auto p = convertPoint({freq, a, b, 7}, format);
    EXPECT_TRUE(p.has_value());
    return p.value_or(MeasuredPoint{});
}

TEST(Conversion, FrequencyInGhzAndAngularFrequency) {
    const MeasuredPoint p = convert(kRI, 0, 0, 824);
    EXPECT_EQ(p.Freq, 824.0 / 1000);
    // Exact equality holds only if 2 pi is formed first and then multiplied by the frequency in
    // GHz; another grouping may differ in the last bit.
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

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class ConvertedPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(ConvertedPoint, GivesReflectionImpedanceAndVswr) {
    const PointCase& c = GetParam();
    const MeasuredPoint p = convert(*c.format, c.a, c.b);
    const double expected[] = {c.gamRe, c.gamIm, c.r, c.x, c.swr};
    const double actual[] = {p.GamRe, p.GamIm, p.R, p.X, p.Swr};
    const char* names[] = {"GamRe", "GamIm", "R", "X", "Swr"};
    for (int i = 0; i < 5; ++i) {
        // Zero picks exact comparison, so a case that goes through rounded scaling or trigonometry
        // has to state a tolerance.
        if (c.tolerance == 0)
            EXPECT_EQ(actual[i], expected[i]) << c.name << " " << names[i];
        else
            EXPECT_NEAR(actual[i], expected[i], c.tolerance) << c.name << " " << names[i];
    }
}

// 1.001 - 1.0 is not exactly 0.001 in binary, so the quotient is kept as an expression: the
// literal 2000 would fail the exact cases.
const double kTotalReflectionSwr = (1 + 1.0) / (1.001 - 1.0);  // about 2000

// RI(3,4) has magnitude 5 and is scaled to 0.6 + j0.8, which gives r = 0 and x = 0.8 * 2 / 0.8 =
// 2. MA(-3,0) keeps its -3, so r = (1 - 9) / 16 = -0.5. RI(0,0) would give a VSWR of 1 / 1.001,
// below the floor, and gets 1.001. In RI(1,1e-170) the square of the imaginary part underflows to
// zero, which leaves the same zero denominator as a true open.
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
    // The angle is divided by 180 before it is multiplied by kPi; the exact comparison depends on
    // that order.
    EXPECT_EQ(p.GamRe, std::cos(kPi * (180.0 / 180)) * 0.5);
    EXPECT_EQ(p.GamIm, std::sin(kPi * (180.0 / 180)) * 0.5);
    EXPECT_NE(p.GamIm, 0.0);  // kPi is not exactly pi
    EXPECT_NEAR(p.Swr, 2.994, 5e-4);
}

// A reflection above 1 is taken onto the unit circle, and the point says so; one of 1 is not
// above it.
TEST(Conversion, APointAboveTheUnitCircleIsMarked) {
    // 0.9 + j0.8 has magnitude of about 1.204 and is marked, while 0.6 + j0.8 lies on the circle
    // and must not be marked through rounding. In the magnitude and angle cases the first number
    // alone decides.
    const struct {
        const Recognition& format;
        double a, b;
        bool beyond;
    } cases[] = {{kRI, 0.9, 0.8, true}, {kRI, 0.6, 0.8, false}, {kRI, -1, 0, false}, {kRI, 0.3, 0.4, false},
                 {kMA, 1.2, 30, true}, {kMA, 1, 30, false},    {kMA, 0.5, 90, false}};
    for (const auto& c : cases) EXPECT_EQ(convert(c.format, c.a, c.b).beyondUnit, c.beyond) << c.a << " " << c.b;
}

TEST(Conversion, ImpedanceFollowsTheStatedGrouping) {
    const MeasuredPoint p = convert(kRI, 0.3, -0.4);
    // The reciprocal is taken once and multiplied into both parts. Here d = 1 / 0.65, so R is
    // about 1.154 and X about -1.231; dividing each part by 0.65 instead could change the last
    // bit.
    const double d = 1 / (std::pow(1 - 0.3, 2) + std::pow(-0.4, 2));
    EXPECT_EQ(p.R, (1 - std::pow(0.3, 2) - std::pow(-0.4, 2)) * d);
    EXPECT_EQ(p.X, -0.4 * (2 * d));
    const double g = std::pow(std::pow(0.3, 2) + std::pow(-0.4, 2), 0.5);
    EXPECT_EQ(p.Swr, (1 + g) / (1.001 - g));
}

TEST(Conversion, PointsWithoutAFiniteResultFailWithTheirLine) {
    // A negative magnitude is not brought onto the unit circle, so -1e200 reaches the squares and
    // overflows them.
    EXPECT_FALSE(convertPoint({1000, -1e200, 0, 3}, kMA).has_value());
    // With a divisor of 1 the frequency itself stays finite, but multiplying it by 2 pi overflows.
    // The reflection is zero, so the frequency alone causes the refusal.
    EXPECT_FALSE(convertPoint({1.7e308, 0, 0, 3}, Recognition{FileFormat::Touchstone, 1, DataFormat::RealImaginary, 0}).has_value());
    // One bad point refuses the whole list, and the message takes its line from that raw point,
    // not from its position in the list.
    const auto o = convertPoints({{1000, 0, 0, 3}, {1000, -1e200, 0, 4}}, kMA);
    EXPECT_EQ(std::get<LoadFailure>(o).message, "Line 4: the values of this point are out of range.");
}

TEST(Conversion, NoPointsOrTooManyAreRefused) {
    EXPECT_EQ(std::get<LoadFailure>(convertPoints({}, kRI)).message, "No data points found.");
    std::vector<RawPoint> many;
    // The loop makes one point more than the limit, with rising frequencies, so the count is the
    // only thing to refuse. Dropping the last point then shows that 1601 is still accepted.
    for (int k = 1; k <= 1602; ++k) many.push_back({1000.0 + k, 0, 0, k + 1});
    EXPECT_EQ(std::get<LoadFailure>(convertPoints(many, kRI)).message, "More than 1601 points.");
    many.pop_back();
    EXPECT_EQ(std::get<std::vector<MeasuredPoint>>(convertPoints(many, kRI)).size(), 1601u);
}

TEST(Conversion, AFileWithAnIdealOpenLoads) {
    // An ideal open at 0 Hz is a valid first point: neither the zero frequency nor the zero
    // denominator of the impedance may fail the load.
    const auto o = loadMeasurement(textLines({"# Hz S RI R 50.0 ", "0.0 1.0 0.0", "1e10 -0.3 0.9"}));
    const auto& m = std::get<Measurement>(o);
    ASSERT_EQ(m.points.size(), 2u);
    EXPECT_EQ(m.points[0].R, kOpenResistance);
    EXPECT_EQ(m.points[0].Freq, 0);
    EXPECT_EQ(m.points[1].Freq, 10);
}

}  // namespace
}  // namespace ostrelic

namespace ostrelic {
namespace {

// ---- Renormalisation to 50 ohm --------------------------------------------------------------

Recognition against(double reference, DataFormat dataFormat = DataFormat::RealImaginary) {
    // The last field is the reference resistance in ohms, which kRI and kMA leave at its default.
    return {FileFormat::Touchstone, 1000, dataFormat, 0, reference};
}

// r and x are multiples of 50 ohm whatever the reference, so a matched 75-ohm load has r = 1.5.
struct Renormalised {
    const char* name;
    double reference;
    double a, b;                  // RI as the file writes it
    double gamRe, gamIm, r, x;    // worked out by hand
};

void PrintTo(const Renormalised& c, std::ostream* os) { *os << c.name; }

class RenormalisedPoint : public ::testing::TestWithParam<Renormalised> {};

// z = R/50 (1 + Γ)/(1 − Γ), Γ50 = (z − 1)/(z + 1), written out by hand for each point.
TEST_P(RenormalisedPoint, IsTheReflectionThe50OhmLineSees) {
    const Renormalised& c = GetParam();
    const MeasuredPoint p = convert(against(c.reference), c.a, c.b);
    EXPECT_NEAR(p.GamRe, c.gamRe, 1e-15);
    EXPECT_NEAR(p.GamIm, c.gamIm, 1e-15);
    EXPECT_NEAR(p.R, c.r, 1e-14);
    EXPECT_NEAR(p.X, c.x, 1e-14);
    // The magnitude comes from the expected reflection, not from the converted one, so an error in
    // GamRe or GamIm cannot carry over into the expected VSWR.
    const double magnitude = std::hypot(c.gamRe, c.gamIm);
    EXPECT_NEAR(p.Swr, vswrOfMagnitude(magnitude), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Points, RenormalisedPoint,
    ::testing::Values(
        // A perfect 75-ohm load: z = 1.5, Γ50 = 0.5/2.5, VSWR 1.2/0.801 (about 1.5).
        Renormalised{"matched at 75 ohm", 75, 0, 0, 0.2, 0, 1.5, 0},
        // Γ = j0.5: z75 = (0.75 + j)/1.25 = 0.6 + j0.8, z = 0.9 + j1.2,
        // Γ50 = (-0.1 + j1.2)/(1.9 + j1.2) = (1.25 + j2.4)/5.05.
        Renormalised{"reactive at 75 ohm", 75, 0, 0.5, 1.25 / 5.05, 2.4 / 5.05, 0.9, 1.2},
        // Γ = 0.2 at 75 ohm: z75 = 1.2/0.8, z = 2.25, Γ50 = 1.25/3.25 = 5/13.
        Renormalised{"resistive at 75 ohm", 75, 0.2, 0, 5.0 / 13, 0, 2.25, 0},
        // A 25-ohm load matched at 25 ohm: z = 0.5, Γ50 = -1/3.
        Renormalised{"matched at 25 ohm", 25, 0, 0, -1.0 / 3, 0, 0.5, 0},
        // A 50-ohm load seen against 100 ohm: Γ = -1/3, z100 = 0.5, z = 1, Γ50 = 0.
        Renormalised{"50 ohm against 100 ohm", 100, -1.0 / 3, 0, 0, 0, 1, 0},
        Renormalised{"a short stays a short", 75, -1, 0, -1, 0, 0, 0}));

TEST(Renormalisation, AnOpenStaysAnOpen) {
    for (double reference : {1e-3, 25.0, 75.0, 1e6}) {
        // At Γ = 1 the impedance formula divides by zero, so an open has to come through as
        // exactly 1 for small and large references alike.
        const MeasuredPoint p = convert(against(reference), 1, 0);
        EXPECT_EQ(p.GamRe, 1);
        EXPECT_EQ(p.GamIm, 0);
        EXPECT_EQ(p.R, kOpenResistance);
        EXPECT_EQ(p.X, 0);
    }
    // So close to an open that the impedance, scaled up, cannot be squared.
    const MeasuredPoint nearlyOpen = convert(against(75), 1, 1e-154);
    // The square of 1e-154 is tiny but not zero, so unlike 1e-170 this point is not caught by a
    // zero denominator.
    EXPECT_EQ(nearlyOpen.GamRe, 1);
    EXPECT_EQ(nearlyOpen.R, kOpenResistance);
}

TEST(Renormalisation, MagnitudeAngleIsRenormalisedToo) {
    const MeasuredPoint p = convert(against(75, DataFormat::MagnitudeAngle), 0.5, 90);  // Γ = j0.5 (to kPi's accuracy)
    // This is the reactive 75-ohm case in polar form: the angle must be resolved into real and
    // imaginary parts before the reference is changed.
    EXPECT_NEAR(p.GamRe, 1.25 / 5.05, 1e-14);
    EXPECT_NEAR(p.GamIm, 2.4 / 5.05, 1e-14);
}

// 50 ohm, written or not, leaves the file's numbers as they are, to the bit; the round trip
// through the impedance would not.
TEST(Renormalisation, FiftyOhmFilesAreUnchanged) {
    for (const char* option : {"# MHz S RI R 50", "# MHz S RI R 50.0", "# MHz S RI", "# MHz S RI R 5e1"}) {
        const auto o = loadMeasurement(textLines({option, "800 0.3 -0.4", "900 0.1 0.7", "1000 -0.6 0.01"}));
        ASSERT_TRUE(std::holds_alternative<Measurement>(o)) << option;
        const auto& m = std::get<Measurement>(o);
        for (const MeasuredPoint& p : m.points) {
            // The index is recovered from the address of p, which works only because the loop
            // takes points by reference and raw holds the same points in the same order.
            const auto& raw = m.raw[static_cast<std::size_t>(&p - m.points.data())];
            EXPECT_EQ(p.GamRe, raw.a) << option;
            EXPECT_EQ(p.GamIm, raw.b) << option;
        }
    }
}

TEST(Renormalisation, A75OhmFileShowsTheMismatchOfItsLoad) {
    // Both files describe the same load. In the second, the [Reference] of 75 must win over the R
    // 50 of the option line.
    const std::vector<std::string> files[] = {
        {"# MHz S RI R 75", "800 0 0", "900 0 0.5"},
        {"[Version] 2.0", "# MHz S RI R 50", "[Number of Ports] 1", "[Reference] 75", "[Network Data]", "800 0 0",
         "900 0 0.5", "[End]"},
    };
    for (const auto& lines : files) {
        const auto o = loadMeasurement(textLines(lines));
        const auto& points = std::get<Measurement>(o).points;
        ASSERT_EQ(points.size(), 2u);
        EXPECT_NEAR(points[0].Swr, 1.2 / 0.801, 1e-12);
        EXPECT_NEAR(points[1].GamRe, 1.25 / 5.05, 1e-15);
    }
}

}  // namespace
}  // namespace ostrelic
