/*
 * Checks CalcMatching(), which carries a measured impedance through the ladder of parts and leaves
 * the resulting impedance, reflection and VSWR in the window's state. A test first stores measured
 * points, then sets slots, then runs the calculation and reads the results back; points count from
 * 1. Impedances are normalised to 50 ohms, with frequencies in GHz and values in nH or pF. The
 * cases go from printed reference values through the rules for walking the slots to inputs where a
 * formula would divide by zero or overflow. Many comparisons are exact, so the expected
 * expressions depend on their order of operations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "import/measurement.h"
#include "matching/reflection.h"
#include "support/data.h"
#include "support/fakes.h"

namespace ostrelic::testing {
namespace {

// v rounds to the printed value at its last printed digit: it agrees with "0.283043…".
::testing::AssertionResult agreesWith(double v, const char* printed) {
    // The number of printed decimals sets the tolerance, so trailing zeros count: "0.283043"
    // allows 0.0000005 either way, and "11.9710" is stricter than "11.971" would be.
    const std::string text(printed);
    const auto point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    const double halfDigit = 0.5 * std::pow(10.0, -decimals);
    if (std::abs(v - std::stod(text)) <= halfDigit) return ::testing::AssertionSuccess();
    char shown[64];
    // 17 significant digits identify a double uniquely, so a failure shows the exact value that
    // missed.
    std::snprintf(shown, sizeof shown, "%.17g", v);
    return ::testing::AssertionFailure() << shown << " does not round to " << printed;
}

enum Kind { SeriesL = 0, ShuntL = 1, SeriesC = 2, ShuntC = 3, None = -1 };

struct LadderCase {
    const char* name;
    double r, x;   // measured impedance at 1 GHz
    int slot;      // the checked slot (slots before it stay clear), or -1 for none
    int kind;
    double value;  // nH or pF
    // Expected results as printed; null where not given.
    const char *rWork, *xWork, *gamRe, *gamIm, *swr;
};

// Exactly 0 and 1, to the last digit a double carries near 1.
constexpr const char* kZero = "0.000000000000000";
// Fifteen decimals allow a deviation of 5e-16, which is about two steps between neighbouring
// doubles just above 1.
constexpr const char* kOne = "1.000000000000000";

class WorkedValues : public ::testing::TestWithParam<LadderCase> {
protected:
    FormFixture fx;
};

TEST_P(WorkedValues, AgreeToTheLastPrintedDigit) {
    const LadderCase& c = GetParam();
    WindowState& s = fx.form.state;
    setMeasured(s, {{1.0, c.r, c.x}});
    // Slot -1 leaves the ladder empty, so the measured impedance itself is judged.
    if (c.slot >= 0) setLadderSlot(fx.form, c.slot, c.kind, Entry::of(c.value));
    fx.form.CalcMatching(s.CompValue, s.GamReMatched, s.GamImMatched, s.SwrMatched);
    const std::pair<double, const char*> checks[] = {{s.RWork[1], c.rWork},
                                                     {s.XWork[1], c.xWork},
                                                     {s.GamReMatched[0][1], c.gamRe},
                                                     {s.GamImMatched[0][1], c.gamIm},
                                                     {s.SwrMatched[0][1], c.swr}};
    for (const auto& [value, printed] : checks)
        if (printed) {
            EXPECT_TRUE(agreesWith(value, printed));
        }
}

// For 10 nH at 1 GHz the reactance is 2 * pi * 10 / 50 = 1.256637. In series with 1 + j0 it gives
// a reflection of 0.283043 + j0.450477 with magnitude 0.532018, and a VSWR of 1.532018 / (1.001 -
// 0.532018) = 3.26669. In the last case slot 0 is clear, so the part in slot 1 has no effect.
INSTANTIATE_TEST_SUITE_P(
    OneGigahertz, WorkedValues,
    ::testing::Values(
        LadderCase{"NoSlotChecked", 1, 0, None, 0, 0, kOne, kZero, kZero, kZero, "1.001"},
        LadderCase{"SeriesL10nH", 1, 0, 0, SeriesL, 10, kOne, "1.256637", "0.283043", "0.450477", "3.26669"},
        LadderCase{"ShuntL10nH", 1, 0, 0, ShuntL, 10, "0.612273", "0.487232", nullptr, nullptr, "2.16964"},
        LadderCase{"SeriesC1pF", 1, 0, 0, SeriesC, 1, kOne, "-3.183099", nullptr, nullptr, "11.9710"},
        LadderCase{"ShuntC1pF", 1, 0, 0, ShuntC, 1, "0.910170", "-0.285938", nullptr, nullptr, "1.36574"},
        LadderCase{"PurelyReactive", 0, 1, None, 0, 0, nullptr, nullptr, kZero, kOne, "2000.0000000002"},
        LadderCase{"SlotZeroOffSlotOneOn", 1, 0, 1, SeriesL, 10, kOne, kZero, kZero, kZero, "1.001"}),
    [](const auto& info) { return std::string(info.param.name); });

class Ladder : public ::testing::Test {
protected:
    FormFixture fx;
    WindowState& s = fx.form.state;
    void calc() { fx.form.CalcMatching(s.CompValue, s.GamReMatched, s.GamImMatched, s.SwrMatched); }
    // Results of point 1 after the current ladder.
    struct Result {
        double r, x, re, im, swr;
    };
    Result at(int k = 1) const {
        return {s.RWork[k], s.XWork[k], s.GamReMatched[0][k], s.GamImMatched[0][k], s.SwrMatched[0][k]};
    }
};

TEST_F(Ladder, BeforeAnyLoadNothingChanges) {
    // Marker values that the calculation would overwrite if it ran without loaded data.
    s.GamReMatched[0][1] = 7;
    s.SwrMatched[0][0] = 8;
    s.RWork[1] = 9;
    setLadderSlot(fx.form, 0, SeriesL, Entry::of(10.0));
    calc();
    EXPECT_EQ(s.GamReMatched[0][1], 7);
    EXPECT_EQ(s.SwrMatched[0][0], 8);
    EXPECT_EQ(s.RWork[1], 9);
}

TEST_F(Ladder, WritesOnlyTheLoadedPoints) {
    setMeasured(s, sweep(3, 1, 2, 0.5, 0.2));
    // Entries 0 and 4 sit just outside the three loaded points and catch a loop that runs one step
    // too far at either end. The check of point 3 makes sure that the loop does reach the last
    // one.
    s.SwrMatched[0][0] = 5;
    s.SwrMatched[0][4] = 6;
    calc();
    EXPECT_EQ(s.SwrMatched[0][0], 5);
    EXPECT_EQ(s.SwrMatched[0][4], 6);
    EXPECT_GT(s.SwrMatched[0][3], 1.001);
}

TEST_F(Ladder, StopsAtTheFirstUncheckedSlot) {
    setMeasured(s, {{1.0, 1, 0}});
    setLadderSlot(fx.form, 0, SeriesL, Entry::of(10.0));
    calc();
    const Result alone = at();
    setLadderSlot(fx.form, 2, SeriesC, Entry::of(1.0));  // beyond the clear slot 1
    calc();
    EXPECT_EQ(at().x, alone.x);
    EXPECT_EQ(at().swr, alone.swr);
}

// The same two parts are swapped between the slots, and a result that ignored the order would come
// out equal.
TEST_F(Ladder, SlotsActInOrderFromTheAntenna) {
    setMeasured(s, {{1.0, 1, 0}});
    setLadderSlot(fx.form, 0, ShuntC, Entry::of(1.0));
    setLadderSlot(fx.form, 1, SeriesL, Entry::of(10.0));
    calc();
    const Result shuntFirst = at();
    setLadderSlot(fx.form, 0, SeriesL, Entry::of(10.0));
    setLadderSlot(fx.form, 1, ShuntC, Entry::of(1.0));
    calc();
    EXPECT_NE(at().swr, shuntFirst.swr);
    // series L then shunt C, by hand from the same formulas
    const double w = 2 * kPi, x1 = 0 + ((w * 10) / 50), b = (w * 1) * 0.05;
    // With x1 = 1.256637 and b = 0.314159, the denominator is 0.605216 squared plus 0.314159
    // squared, or 0.464982, so d is about 2.15. The factor 0.05 in b is 50 ohms times the GHz and
    // pF scales, 1e9 * 1e-12.
    const double d = 1 / (std::pow(1 - b * x1, 2) + std::pow(b * 1, 2));
    EXPECT_EQ(at().r, d * 1);
    EXPECT_EQ(at().x, d * (x1 - b * (std::pow(1, 2) + std::pow(x1, 2))));
}

TEST_F(Ladder, ValueHeldAsTextIsReadEachCall) {
    setMeasured(s, {{1.0, 1, 0}});
    setLadderSlot(fx.form, 0, SeriesL, Entry::of(10.0));
    calc();
    const Result number = at();
    s.CompValue[0] = Entry::of(std::string("10"));
    calc();
    EXPECT_EQ(at().x, number.x);
    // The text is replaced without setting the slot again, so a number kept from the previous call
    // would show up as the reactance of 10 nH.
    s.CompValue[0] = Entry::of(std::string("22"));
    calc();
    EXPECT_EQ(at().x, 0 + ((2 * kPi * 22) / 50));
}

// A slot whose value is no number has no component: the impedance passes unchanged and
// the later slots still act.
TEST_F(Ladder, SlotWithoutANumberPassesTheImpedanceThrough) {
    setMeasured(s, {{1.0, 1, 0}});
    setLadderSlot(fx.form, 0, SeriesL, Entry::of(10.0));
    calc();
    const Result seriesLAlone = at();
    // "1,5" belongs here because the fixture's default locale does not take a comma as the decimal
    // separator. The bad slot stays checked, unlike a clear one, which would end the walk before
    // slot 1.
    for (const Entry& notANumber : {Entry::of(std::string("abc")), Entry::of(std::string("")), Entry::empty(),
                                    Entry::of(std::string("1,5"))}) {
        setLadderSlot(fx.form, 0, ShuntC, notANumber);
        setLadderSlot(fx.form, 1, SeriesL, Entry::of(10.0));
        calc();
        EXPECT_EQ(at().r, seriesLAlone.r);
        EXPECT_EQ(at().x, seriesLAlone.x);
        EXPECT_EQ(at().swr, seriesLAlone.swr);
    }
}

// The VSWR at total reflection. It is computed and not written as 2000, because 1.001 - 1.0 is
// slightly less than 0.001 in a double and the quotient comes out near 2000.0000000002.
const double kOpenSwr = (1 + 1.0) / (1.001 - 1.0);

struct SingularCase {
    const char* name;
    double f, r, x;  // one measured point
    int kind;
    double value;
    double re, im, swr;  // expected reflection and VSWR
};

class SingularPoints : public Ladder, public ::testing::WithParamInterface<SingularCase> {};

// A zero denominator would leave an infinity or a NaN in the results, so all five are checked for
// being finite before the limits are compared.
TEST_P(SingularPoints, GiveTheirLimitValues) {
    const SingularCase& c = GetParam();
    setMeasured(s, {{c.f, c.r, c.x}});
    if (c.kind != None) setLadderSlot(fx.form, 0, c.kind, Entry::of(c.value));
    calc();
    const Result got = at();
    for (double v : {got.r, got.x, got.re, got.im, got.swr}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(got.re, c.re);
    EXPECT_EQ(got.im, c.im);
    EXPECT_EQ(got.swr, c.swr);
}

// t = 10 nH at 1 GHz, normalised; a purely reactive -jt resonates with it.
const double kT = (2 * kPi * 10) / 50;

// A series capacitor of 0 pF or at 0 Hz blocks and acts as an open, reflection 1. A shunt part
// that resonates with the reactance does the same, while 0 nH across a short stays a short,
// reflection -1. The square of 1e200 exceeds the range of a double, so that case needs its limit
// too. A magnitude of 1.02 is beyond the quotient's pole at 1.001, hence the VSWR of 1.001.
INSTANTIATE_TEST_SUITE_P(
    ZeroDenominators, SingularPoints,
    ::testing::Values(
        SingularCase{"SeriesCOfZeroPicofarad", 1, 1, 0, SeriesC, 0, 1, 0, kOpenSwr},
        SingularCase{"SeriesCAtZeroHertz", 0, 1, 0, SeriesC, 1, 1, 0, kOpenSwr},
        SingularCase{"ShuntLResonatesWithReactance", 1, 0, -kT, ShuntL, 10, 1, 0, kOpenSwr},
        SingularCase{"ShuntLOfZeroAcrossAShort", 1, 0, 0, ShuntL, 0, -1, 0, kOpenSwr},
        SingularCase{"ShuntCResonatesWithReactance", 20 / (2 * kPi), 0, 1, ShuntC, 1, 1, 0, kOpenSwr},
        SingularCase{"ReflectionPoleAtMinusOne", 1, -1, 0, None, 0, 1.02, 0, 1.001},
        SingularCase{"ResistanceTooLargeToSquare", 1, 1e200, 0, None, 0, 1, 0, kOpenSwr}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the test data: at 20 / (2 * pi) GHz the susceptance has to come out as exactly 1 after
// rounding. If it were off by one digit, the table's case would no longer reach the zero
// denominator.
TEST(SingularPointsCheck, ShuntCResonanceReallyHasAZeroDenominator) {
    const double w = 2 * kPi * (20 / (2 * kPi)), b = (w * 1) * 0.05;
    EXPECT_EQ(std::pow(1 - b * 1, 2) + std::pow(b * 0, 2), 0.0);
}

// A measured open (reflection 1 + j0) arrives as kOpenResistance.
struct OpenCase {
    const char* name;
    int kind;
    double value;
    bool staysOpen;
    double r, x;  // the impedance the ladder leaves when it does not stay open
};

class OnAnOpen : public Ladder, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OnAnOpen, GivesWhatTheCircuitGives) {
    const OpenCase& c = GetParam();
    setMeasured(s, {{1.0, 1, 0}});
    // Overwrites the ordinary point just stored, which was needed to have a loaded point at 1 GHz.
    s.RMeas[0][1] = kOpenResistance;
    s.XMeas[0][1] = 0;
    setLadderSlot(fx.form, 0, c.kind, Entry::of(c.value));
    calc();
    const Result got = at();
    for (double v : {got.r, got.x, got.re, got.im, got.swr}) EXPECT_TRUE(std::isfinite(v));
    if (c.staysOpen) {
        EXPECT_EQ(got.r, kOpenResistance);
        EXPECT_EQ(got.re, 1);
        EXPECT_EQ(got.im, 0);
        EXPECT_EQ(got.swr, kOpenSwr);
    } else {
        EXPECT_EQ(got.r, c.r);
        EXPECT_EQ(got.x, c.x);
    }
}

const double kB = (2 * kPi * 1) * 0.05;  // 1 pF at 1 GHz, normalised susceptance

// A finite series part cannot close an open, so both series kinds leave it unchanged. A shunt part
// across an open is all that remains: 10 nH gives a reactance of 1.256637, and 1 pF gives -1 /
// 0.314159 = -3.183099.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OnAnOpen,
    ::testing::Values(OpenCase{"SeriesL", SeriesL, 10, true, 0, 0}, OpenCase{"SeriesC", SeriesC, 1, true, 0, 0},
                      OpenCase{"ShuntL", ShuntL, 10, false, 0, kT},
                      OpenCase{"ShuntC", ShuntC, 1, false, 0, -1 / kB}),
    [](const auto& info) { return std::string(info.param.name); });

// The import's conversion of a reflection of 1 + j0 and the ladder agree: with no part
// acting the matched point lies exactly on the measured one.
TEST_F(Ladder, MeasuredOpenFromTheImportStaysOnTheMeasuredPoint) {
    const auto open = convertPoint({1e9, 1, 0, 1}, Recognition{FileFormat::Touchstone, 1e9, DataFormat::RealImaginary, 0});
    // Stops the test here if the conversion gave nothing, since the lines below read the
    // optional's content.
    ASSERT_TRUE(open.has_value());
    setMeasured(s, {{1.0, 1, 0}});
    s.RMeas[0][1] = open->R;
    s.XMeas[0][1] = open->X;
    calc();
    EXPECT_EQ(at().re, open->GamRe);
    EXPECT_EQ(at().im, open->GamIm);
    EXPECT_EQ(at().swr, open->Swr);
}

// At magnitude 0 the quotient would be 1 / 1.001, less than 1, so the floor of 1.001 applies.
// Beyond the pole it turns negative, as 2.5 / -0.499 for a magnitude of 1.5, and the floor applies
// again.
TEST(VswrRule, FloorAndTotalReflection) {
    EXPECT_EQ(vswrOfMagnitude(0), 1.001);
    EXPECT_EQ(vswrOfMagnitude(0.001), (1 + 0.001) / (1.001 - 0.001));
    EXPECT_EQ(vswrOfMagnitude(1), kOpenSwr);
    EXPECT_EQ(vswrOfMagnitude(1.001), 1.001);  // the quotient's pole
    EXPECT_EQ(vswrOfMagnitude(1.5), 1.001);
}

}  // namespace
}  // namespace ostrelic::testing
