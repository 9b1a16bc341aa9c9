// Real parts: the text of a part model, the loss it gives at a frequency, the lossy ladder
// and its power figures held to the ABCD form of the same network and to values worked by
// hand, the lane kernels held to the scalar parts bit for bit, and ideal parts held to the
// ideal ladder bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

#include "core/limits.h"
#include "matching/lanes.h"
#include "matching/lossy.h"

namespace ostrelic::testing {
namespace {

using enum PartKind;
using Complex = std::complex<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Compares the representation, so 0 and -0 differ and a NaN equals a NaN of the same bits, neither
// of which == would give.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// ---- the text of a model

struct TextCase {
    std::string text;
    // The family matters when the text has no exponent: it supplies 0.5 for an inductor and -1 for
    // a capacitor.
    PartFamily family;
    std::optional<PartModel> model;  // nullopt: refused
};

TEST(PartModelText, ReadsModelsAndRefusesTheRest) {
    // A written exponent overrides the family's default, so 200@1000^-1 keeps -1 for an inductor
    // too. The unit MHz may be left out and its case is free, but another unit is refused. Q0 and
    // F0 must be finite and above 0, while an exponent of 0, a Q that is the same at any
    // frequency, is accepted.
    const std::vector<TextCase> cases = {
        {"50@900", PartFamily::Inductor, PartModel{50, 900, 0.5}},
        {"200@1000", PartFamily::Capacitor, PartModel{200, 1000, -1}},
        {"200@1000^-1", PartFamily::Inductor, PartModel{200, 1000, -1}},
        {" 40 @ 1700MHz ^ 0.6 ", PartFamily::Inductor, PartModel{40, 1700, 0.6}},
        {"1e3@2.4e3mhz", PartFamily::Capacitor, PartModel{1000, 2400, -1}},
        {"50@900^0", PartFamily::Inductor, PartModel{50, 900, 0}},
        {"50", PartFamily::Inductor, std::nullopt},
        {"0@900", PartFamily::Inductor, std::nullopt},
        {"-5@900", PartFamily::Inductor, std::nullopt},
        {"q@900", PartFamily::Inductor, std::nullopt},
        {"inf@900", PartFamily::Inductor, std::nullopt},
        {"1e999@900", PartFamily::Inductor, std::nullopt},
        {"50@0", PartFamily::Inductor, std::nullopt},
        {"50@-900", PartFamily::Inductor, std::nullopt},
        {"50@", PartFamily::Inductor, std::nullopt},
        {"50@900GHz", PartFamily::Inductor, std::nullopt},
        {"50@900^", PartFamily::Inductor, std::nullopt},
        {"50@900^x", PartFamily::Inductor, std::nullopt},
        {"50@900^nan", PartFamily::Inductor, std::nullopt},
        {"", PartFamily::Capacitor, std::nullopt},
    };
    for (const TextCase& c : cases) {
        const PartModelResult got = parsePartModel(c.text, c.family);
        EXPECT_EQ(got.model, c.model) << "'" << c.text << "'";
        // The problem text is empty exactly when a model was read, so a caller can test either
        // one.
        EXPECT_EQ(got.problem.empty(), c.model.has_value()) << "'" << c.text << "': " << got.problem;
    }
    EXPECT_EQ(parsePartModel("50", PartFamily::Inductor).problem, "expected Q0@F0MHZ[^EXP]");
    EXPECT_EQ(parsePartModel("0@900", PartFamily::Inductor).problem, "Q0 must be a positive number");
    EXPECT_EQ(parsePartModel("50@x", PartFamily::Inductor).problem, "F0 must be a positive number of MHz");
    EXPECT_EQ(parsePartModel("50@9^x", PartFamily::Inductor).problem, "the exponent must be a number");
}

TEST(PartModelText, PrintsWhatReadsBackToTheSameModel) {
    // The exponent is printed even where it is a family's default. Without it the text would read
    // back differently for the two families, since each fills in its own.
    for (const PartModel& m : {PartModel{50, 900, 0.5}, PartModel{0.1, 1e-3, -1}, PartModel{1.0 / 3, 2400.5, 0.123456789},
                               PartModel{1e300, 1e-300, 0}}) {
        const std::string text = partModelText(m);
        for (PartFamily family : {PartFamily::Inductor, PartFamily::Capacitor})
            EXPECT_EQ(parsePartModel(text, family).model, m) << text;
    }
    EXPECT_EQ(partModelText({50, 900, 0.5}), "50@900^0.5");
    EXPECT_EQ(partModelText({200, 1000, -1}), "200@1000^-1");
}

// ---- the loss at a frequency

double omegaAtMHz(double mhz) { return (mhz / 1000) * (kPi * 2); }

TEST(PartModelLoss, QFollowsThePowerOfTheFrequency) {
    // The loss tangent is 1/Q with Q = Q0·(f/f0)^α. The inductor at 3600 MHz has Q = 50·4^0.5 =
    // 100, the capacitor at 500 MHz has Q = 200·0.5^-1 = 400.
    const PartModel inductor{50, 900, 0.5}, capacitor{200, 1000, -1};
    EXPECT_EQ(lossTangentAt(inductor, omegaAtMHz(900)), 1.0 / 50);
    EXPECT_EQ(lossTangentAt(inductor, omegaAtMHz(3600)), 1.0 / 100);  // Q doubles at four times f0
    EXPECT_EQ(lossTangentAt(capacitor, omegaAtMHz(500)), 1.0 / 400);   // a constant series resistance
    EXPECT_EQ(lossTangentAt(inductor, -omegaAtMHz(3600)), 1.0 / 100);  // a negative frequency as its size
    EXPECT_EQ(lossTangentAt(inductor, 0), 0);                           // ideal at 0 Hz
    EXPECT_EQ(lossTangentAt(std::nullopt, omegaAtMHz(900)), 0);         // no model: ideal
    // The frequency ratio is 9e302 and its root 3e151, which times 1e300 exceeds the largest
    // double. Q becomes infinite and 1/Q is 0.
    EXPECT_EQ(lossTangentAt(PartModel{1e300, 1e-300, 0.5}, omegaAtMHz(900)), 0);     // Q overflows: no loss
    // Here (9e-298)^1.5 is too small for a double, so Q is 0 and its inverse infinite: the part is
    // all resistance.
    EXPECT_EQ(lossTangentAt(PartModel{1e-300, 1e300, 1.5}, omegaAtMHz(900)), kInf);  // Q underflows
    const FamilyLoss loss = familyLossOf(0.5);
    // k is 1/(1 + t²) for a loss tangent t, here 1/(1 + 0.25).
    EXPECT_EQ(loss.k, 1 / 1.25);
}

// ---- the ladder against the ABCD form

// The network as a two-port, source side first, each part's impedance formed here from the
// model's own definition: reactance X, Q = Q0·(f/f0)^α, R = |X|/Q.
struct Abcd {
    // The defaults are the identity matrix, a network without parts, from which abcdOf starts.
    Complex a{1}, b{0}, c{0}, d{1};
};

// The order matters: m is the section nearer the source and n the one nearer the antenna.
Abcd operator*(const Abcd& m, const Abcd& n) {
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c, m.c * n.b + m.d * n.d};
}

double qOf(const std::optional<PartModel>& model, double w) {
    // An infinite Q makes the resistance |X|/Q zero, so a family without a model is ideal here as
    // well.
    if (!model || w == 0) return kInf;
    return model->q0 * std::pow(std::fabs(w) / omegaAtMHz(model->f0MHz), model->exponent);
}

Complex partImpedance(PartKind kind, double w, double v, const PartModels& models) {
    const bool capacitor = isCapacitor(kind);
    // Normalised to 50 ohm, with w in rad/ns, inductance in nH and capacitance in pF. At 1 GHz 10
    // nH gives 6.283·10/50 = 1.257, and 1 pF gives -20/6.283 = -3.183. The 20 is 1000/50, from
    // 1/(w·C) in these units.
    const double x = capacitor ? -20 / (w * v) : w * v / 50;
    return {std::fabs(x) / qOf(capacitor ? models.capacitor : models.inductor, w), x};
}

Abcd abcdOf(const std::vector<LadderPart>& ladder, double w, const PartModels& models) {
    Abcd m;
    for (const LadderPart& part : ladder) {  // slot 0 at the antenna: the last factor
        // The value is dereferenced unchecked, so a ladder given to this function must have a
        // number in each slot, as those in kLadders do.
        const Complex zp = partImpedance(part.kind, w, *part.value, models);
        const bool series = part.kind == SeriesL || part.kind == SeriesC;
        // Multiplying from the left puts each later slot nearer the source. For a shunt C followed
        // by a series L the result is L·C, with the C next to the antenna.
        m = (series ? Abcd{1, zp, 0, 1} : Abcd{1, 0, 1.0 / zp, 1}) * m;
    }
    return m;
}

// G_T = 4·R0·Re(Z_A)/|A·Z_A + B + R0·(C·Z_A + D)|², R0 = 1 in normalised terms.
double abcdDelivered(const Abcd& m, Complex za) { return 4 * za.real() / std::norm(m.a * za + m.b + m.c * za + m.d); }
// The impedance seen from the source side, to be compared with the one the ladder reaches by
// stepping out from the antenna part by part.
Complex abcdInput(const Abcd& m, Complex za) { return (m.a * za + m.b) / (m.c * za + m.d); }

struct LadderCase {
    std::string name;
    std::vector<LadderPart> ladder;
};

// Slot 0 is at the antenna. The last two ladders hold the same four parts in opposite order, which
// makes different networks, so a mix-up of the order shows.
const std::vector<LadderCase> kLadders = {
    {"series L", {{SeriesL, 10.0}}},
    {"shunt L", {{ShuntL, 10.0}}},
    {"series C", {{SeriesC, 1.0}}},
    {"shunt C", {{ShuntC, 1.0}}},
    {"shunt C, series L", {{ShuntC, 0.4}, {SeriesL, 4.3}}},
    {"three", {{ShuntL, 4.7}, {SeriesC, 2.2}, {ShuntC, 0.8}}},
    {"four", {{SeriesL, 3.3}, {ShuntL, 12.0}, {SeriesC, 1.5}, {ShuntC, 0.8}}},
    {"four, reversed", {{ShuntC, 0.8}, {SeriesC, 1.5}, {ShuntL, 12.0}, {SeriesL, 3.3}}},
};

// Two of the sets leave one family ideal, so loss applied to the wrong family would show. A Q of
// 1e6 checks that small losses are not lost in rounding.
const std::vector<PartModels> kModels = {
    {PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}},
    {PartModel{15, 900, 0.5}, std::nullopt},
    {std::nullopt, PartModel{500, 1000, -1}},
    {PartModel{1, 1000, 0}, PartModel{1, 1000, 0}},  // as much resistance as reactance
    {PartModel{1e6, 1000, 0.5}, PartModel{1e6, 1000, -1}},
};

TEST(LossyLadder, AgreesWithTheAbcdFormOfTheNetwork) {
    // Each antenna has a resistance above 0, so some power is delivered and the relative tolerance
    // below has something to scale with.
    const std::vector<Complex> antennas = {{1, 0}, {0.3, 0.7}, {2.5, -1.2}, {0.05, 0.4}, {12, 3}, {1e-6, -0.2}};
    // Counts the combinations actually compared, 8·5·4·6 = 960, so that adding a ladder, model,
    // frequency or antenna also means changing the total at the end.
    int compared = 0;
    for (const LadderCase& c : kLadders)
        for (const PartModels& models : kModels)
            for (double mhz : {300.0, 900.0, 1900.0, 2600.0})
                for (Complex za : antennas) {
                    const double w = omegaAtMHz(mhz);
                    // The loss is worked out once for the frequency and then used by the ladder's
                    // parts. The result carries two things: the impedance after the last part, and
                    // eta, the share of the entering power that gets through to the antenna.
                    const LossyImpedance out = evaluateLossyLadder(c.ladder, {za.real(), za.imag()}, w, pointLossAt(models, w));
                    const PowerFractions p = powerFractions(reflectionOf(out.z), out.eta);
                    const Abcd m = abcdOf(c.ladder, w, models);
                    const double expected = abcdDelivered(m, za);
                    // 1 − |Γin|² carries the rounding of |Γin|², a few units in the last place of 1,
                    // which dominates where little enters (the nearly reactive antenna).
                    EXPECT_NEAR(p.delivered, expected, 1e-12 * expected + 1e-15) << c.name << " at " << mhz << " MHz, z " << za;
                    const Complex zin = abcdInput(m, za);
                    // Both components are held to the size of the whole impedance, since a
                    // resistance much smaller than the reactance carries rounding on the scale of
                    // the larger one.
                    EXPECT_NEAR(out.z.r, zin.real(), 1e-12 * std::abs(zin)) << c.name;
                    EXPECT_NEAR(out.z.x, zin.imag(), 1e-12 * std::abs(zin)) << c.name;
                    // What enters and is not delivered counts as dissipated, so the three shares
                    // must add up to the whole of the available power.
                    EXPECT_NEAR(p.delivered + p.reflected + p.dissipated, 1, 1e-15);
                    EXPECT_GE(p.dissipated, 0);
                    ++compared;
                }
    EXPECT_EQ(compared, 8 * 5 * 4 * 6);
}

// Worked by hand at 1 GHz on 50 ohm: the part's impedance from X and Q, the load after it,
// Γ = (z − 1)/(z + 1) and the share η = Re(Z)/Re(Z + z) or Re(Y)/Re(Y + y).
struct HandCase {
    std::string name;
    LadderPart part;
    PartModels models;
    double mhz;
    // The impedance after the part, then shares of the available power: reflected is |Γ|² and
    // delivered is η·(1 − |Γ|²). For the series L, η = 1/1.02513 = 0.97548, and 0.97548·(1 −
    // 0.27811) = 0.70419.
    double r, x, reflected, delivered;
};

TEST(LossyLadder, GivesTheValuesWorkedByHand) {
    const std::vector<HandCase> cases = {
        // X = 1.2566370614359172, Q = 50, R = X/50, η = 1/(1 + R)
        {"series L", {SeriesL, 10.0}, {PartModel{50, 1000, 0.5}, std::nullopt}, 1000,  //
         1.0251327412287183, 1.256637061435916, 0.2781135762062698, 0.7041882429084073},
        // b = 0.3141592653589795, y = 1/(1/(200·b) − j/b), η = 1/(1 + Re y)
        {"shunt C", {ShuntC, 1.0}, {std::nullopt, PartModel{200, 1000, -1}}, 1000,  //
         0.9090024137298889, -0.28511654257557006, 0.024042421229294668, 0.9744269906976895},
        // at 4 GHz Q = 50·√4 = 100
        {"shunt L", {ShuntL, 10.0}, {PartModel{50, 1000, 0.5}, std::nullopt}, 4000,  //
         0.9601708168582498, 0.19062162281304948, 0.009777472788497183, 0.9882566496637898},
    };
    for (const HandCase& c : cases) {
        const double w = omegaAtMHz(c.mhz);
        const std::vector<LadderPart> ladder = {c.part};
        // The antenna is a perfect 50 ohm, so whatever is reflected or lost comes from the single
        // part.
        const LossyImpedance out = evaluateLossyLadder(ladder, {1, 0}, w, pointLossAt(c.models, w));
        const PowerFractions p = powerFractions(reflectionOf(out.z), out.eta);
        EXPECT_NEAR(out.z.r, c.r, 1e-14) << c.name;
        EXPECT_NEAR(out.z.x, c.x, 1e-14) << c.name;
        EXPECT_NEAR(p.reflected, c.reflected, 1e-14) << c.name;
        EXPECT_NEAR(p.delivered, c.delivered, 1e-14) << c.name;
    }
}

// The limits, each written down in lossy.h.
struct LimitCase {
    std::string name;
    std::vector<LadderPart> ladder;
    Impedance antenna;
    // The angular frequency in rad/ns, not MHz as in HandCase.
    double w;
    PartModels models;
    Impedance z;       // the impedance after the ladder
    double delivered;  // the share the antenna receives
};

TEST(LossyLadder, GivesThePhysicalLimits) {
    const PartModels lossy{PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}};
    // The two families need opposite extremes to bring Q to 0: the inductor a huge f0 with a
    // positive exponent, the capacitor a tiny f0 with a negative one.
    const PartModels noQ{PartModel{1e-300, 1e300, 1.5}, PartModel{1e-300, 1e-300, -1.5}};  // Q underflows to 0
    // The name inf stands for the largest finite double, used as the value of an endless part. It
    // is not the infinity of kInf.
    const double w = omegaAtMHz(900), inf = std::numeric_limits<double>::max();
    const auto delivered = [&](const std::vector<LadderPart>& ladder, Impedance za, double at, const PartModels& m) {
        const LossyImpedance out = evaluateLossyLadder(ladder, za, at, pointLossAt(m, at));
        return std::pair{out.z, powerFractions(reflectionOf(out.z), out.eta)};
    };
    // Several cases meet a product such as 0 times infinity, which is NaN in plain arithmetic. A
    // series L of 0 nH without Q has reactance 0 and an infinite loss tangent, and must still pass
    // the antenna through unchanged. The exact comparisons below also fail on a NaN, since it
    // equals nothing.
    const std::vector<LimitCase> cases = {
        {"series C at 0 Hz blocks", {{SeriesC, 1.0}}, {1, 0}, 0, lossy, kOpen, 0},
        {"series C of 0 pF blocks", {{SeriesC, 0.0}}, {1, 0}, w, lossy, kOpen, 0},
        {"shunt L at 0 Hz shorts", {{ShuntL, 5.0}}, {1, 0}, 0, lossy, kShort, 0},
        {"shunt L of 0 nH shorts", {{ShuntL, 0.0}}, {1, 0}, w, lossy, kShort, 0},
        {"series L of 0 nH passes", {{SeriesL, 0.0}}, {1, 0}, w, noQ, {1, 0}, 1},
        {"endless shunt L passes", {{ShuntL, inf}}, {1, 0}, w, lossy, {1, 0}, 1},
        {"endless shunt C shorts", {{ShuntC, inf}}, {1, 0}, w, lossy, kShort, 0},
        {"shunt C at 0 Hz passes", {{ShuntC, 1.0}}, {1, 0}, 0, lossy, {1, 0}, 1},
        {"series L without Q blocks", {{SeriesL, 5.0}}, {1, 0}, w, noQ, kOpen, 0},
        {"series C without Q blocks", {{SeriesC, 1.0}}, {1, 0}, w, noQ, kOpen, 0},
        {"shunt L without Q passes", {{ShuntL, 5.0}}, {1, 0}, w, noQ, {1, 0}, 1},
        {"shunt C without Q passes", {{ShuntC, 1.0}}, {1, 0}, w, noQ, {1, 0}, 1},
        {"an open antenna receives nothing", {{SeriesL, 5.0}}, kOpen, w, lossy, kOpen, 0},
        {"a shorted antenna receives nothing", {{SeriesC, 1e9}}, kShort, w, PartModels{}, {0, -20 / (w * 1e9)}, 0},
        {"a pure reactance receives nothing", {{SeriesL, 1.0}}, {0, 0.7}, w, PartModels{}, {0, 0.7 + w / 50}, 0},
    };
    for (const LimitCase& c : cases) {
        const auto [z, p] = delivered(c.ladder, c.antenna, c.w, c.models);
        EXPECT_EQ(z.open, c.z.open) << c.name;
        // For an open the flag alone decides, so its r and x are not compared.
        if (!c.z.open) {
            EXPECT_EQ(z.r, c.z.r) << c.name;
            EXPECT_EQ(z.x, c.z.x) << c.name;
        }
        EXPECT_EQ(p.delivered, c.delivered) << c.name;
    }
    // A shunt part across an open is the part itself, resistance included.
    const auto [z, p] = delivered({{ShuntL, 10.0}}, kOpen, omegaAtMHz(3600), lossy);
    // The reactance is about 4.52. The frequency is four times f0, so Q is 100 and the resistance
    // is a hundredth of the reactance.
    const double t = (omegaAtMHz(3600) * 10.0) / 50;
    EXPECT_EQ(z.r, t / 100);
    EXPECT_EQ(z.x, t);
    EXPECT_EQ(p.delivered, 0);
    EXPECT_EQ(p.dissipated, 1 - p.reflected);  // all that enters is lost in the inductor
}

// ---- ideal parts

TEST(LossyLadder, IdealPartsAreTheIdealLadderBitForBit) {
    // The fixed seed repeats the same draws from run to run, so a reported index can be looked up
    // again.
    std::mt19937_64 rng(19);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 200; ++i) {
        const std::size_t n = 1 + rng() % 150;
        std::vector<double> omega(n), r(n), x(n);
        for (std::size_t k = 0; k < n; ++k) {
            // The first three points are set on purpose where the sweep is long enough: 0 Hz, an
            // open, and a resistance of 0. The others have resistances from -0.3 to 3.7, some of
            // them negative.
            omega[k] = k == 0 ? 0 : 2 * kPi * 3 * unit(rng);
            r[k] = k == 1 ? kOpenResistance : k == 2 ? 0 : 4 * unit(rng) - 0.3;
            x[k] = k == 1 ? 0 : 6 * (unit(rng) - 0.5);
        }
        std::vector<LadderPart> ladder(rng() % 5);
        for (LadderPart& part : ladder) part = {kPartKinds[rng() % 4], 20 * unit(rng)};
        // Each array holds five columns of n values one after another: resistance, reactance, the
        // two parts of the reflection, and VSWR. That is why the reflection is read at 2n + k and
        // 3n + k below.
        std::vector<double> a(5 * n), b(5 * n), delivered(n), reflected(n), dissipated(n);
        const auto span = [&](std::vector<double>& v, int column) { return std::span(v).subspan(column * n, n); };
        applyLadder(ladder, {omega, r, x, span(a, 0), span(a, 1), span(a, 2), span(a, 3), span(a, 4)});
        applyLossyLadder(ladder, PartModels{}, {omega, r, x, span(b, 0), span(b, 1), span(b, 2), span(b, 3), span(b, 4)},
                         {delivered, reflected, dissipated});
        for (std::size_t k = 0; k < 5 * n; ++k) ASSERT_TRUE(sameBits(a[k], b[k])) << k;
        for (std::size_t k = 0; k < n; ++k) {
            const double m2 = sq(b[2 * n + k]) + sq(b[3 * n + k]);
            // Without loss, whatever is not reflected reaches the antenna, so delivered must be 1
            // − |Γ|². An open or an antenna without positive resistance accepts nothing, and
            // neither does a point whose |Γ|² is 1 or more.
            const bool accepts = r[k] > 0 && r[k] != kOpenResistance;
            ASSERT_EQ(reflected[k], m2);
            ASSERT_EQ(delivered[k], accepts && m2 < 1 ? 1 - m2 : 0) << k;
            ASSERT_EQ(dissipated[k], 0);
        }
    }
}

// ---- the lanes

struct Sweep {
    // Parallel arrays: index k is the same point in the three of them.
    std::vector<double> omega, r, x;
};

// Impedances of every sort, some points at 0 Hz, and models whose Q is tiny, huge or
// underflows.
Sweep randomSweep(std::mt19937_64& rng, std::size_t n) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double specials[] = {0, 1, -1, kOpenResistance, 1e-300, 1e200, -1e-10, 3e150};
    Sweep s;
    for (std::size_t k = 0; k < n; ++k) {
        // A tenth of the resistances are special values, a tenth negative down to -0.3, and the
        // rest lie between 0 and 5, with the product of two draws favouring small ones.
        const double u = unit(rng);
        const auto pick = [&] { return specials[rng() % std::size(specials)]; };
        const double r = u < 0.1 ? pick() : u < 0.2 ? -0.3 * unit(rng) : 5 * unit(rng) * unit(rng);
        s.r.push_back(r);
        // An open is held as kOpenResistance with reactance 0, so it gets no random reactance.
        s.x.push_back(r == kOpenResistance ? 0 : unit(rng) < 0.15 ? pick() : 8 * (unit(rng) - 0.5));
        s.omega.push_back(unit(rng) < 0.05 ? 0.0 : 2 * kPi * 3 * unit(rng));
    }
    return s;
}

PartModels randomModels(std::mt19937_64& rng) {
    const PartModel choices[] = {{50, 900, 0.5}, {200, 1000, -1}, {1e-300, 1e300, 1.5}, {1e300, 1, 0.5},
                                 {0.5, 1000, 0}, {20, 1e-300, -2}, {1e-3, 1000, 1}};
    const auto pick = [&]() -> std::optional<PartModel> {
        if (rng() % 4 == 0) return std::nullopt;
        return choices[rng() % std::size(choices)];
    };
    PartModels m{pick(), pick()};
    // Two ideal families would test no loss, so the inductor then gets the first model. Ideal
    // parts have their own test above.
    if (m.ideal()) m.inductor = choices[0];
    return m;
}

class LossyLanes : public ::testing::TestWithParam<lanes::Path> {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, so a path the processor cannot run is not selected.
        if (!lanes::runs(GetParam())) GTEST_SKIP() << "this processor does not run the path";
        lanes::usePath(GetParam());
    }
    // The chosen path outlives the test, so the best one is put back for the tests that follow.
    void TearDown() override { lanes::usePath(lanes::bestPath()); }
};

TEST_P(LossyLanes, EqualTheScalarPartsBitForBit) {
    std::mt19937_64 rng(20);
    std::uniform_real_distribution<double> unit(0, 1);
    // Extreme part values, drawn for about one slot in ten, drive the reactances to zero, overflow
    // and underflow.
    const double values[] = {0, std::numeric_limits<double>::max(), 1e-300, 1e300};
    for (int i = 0; i < 2000; ++i) {
        // Lengths from 1 to 150 include many that do not fill whole vector blocks, so the handling
        // of the remainder is compared as well.
        const Sweep s = randomSweep(rng, 1 + rng() % 150);
        const PartModels models = randomModels(rng);
        std::vector<LadderPart> ladder(rng() % 5);
        for (LadderPart& part : ladder)
            part = {kPartKinds[rng() % 4], unit(rng) < 0.1 ? values[rng() % std::size(values)] : 30 * unit(rng)};
        const std::size_t n = s.r.size();
        std::vector<double> r(n), x(n), re(n), im(n), swr(n), delivered(n), reflected(n), dissipated(n);
        applyLossyLadder(ladder, models, {s.omega, s.r, s.x, r, x, re, im, swr}, {delivered, reflected, dissipated});
        for (std::size_t k = 0; k < n; ++k) {
            // The reference takes one point at a time. The arrays mark an open by its resistance,
            // so the inputs go through settled first, and the results through heldResistance and
            // heldReactance, to be compared in the arrays' form.
            const LossyImpedance out =
                evaluateLossyLadder(ladder, settled({s.r[k], s.x[k]}), s.omega[k], pointLossAt(models, s.omega[k]));
            const Reflection gam = reflectionOf(out.z);
            const PowerFractions p = powerFractions(gam, out.eta);
            const double expected[] = {heldResistance(out.z), heldReactance(out.z), gam.re, gam.im, vswrOf(out.z),
                                       p.delivered,           p.reflected,          p.dissipated};
            // The order must stay that of expected, as the two are compared by index and the
            // message names a figure by its index alone.
            const double got[] = {r[k], x[k], re[k], im[k], swr[k], delivered[k], reflected[k], dissipated[k]};
            for (std::size_t j = 0; j < std::size(got); ++j)
                ASSERT_TRUE(sameBits(got[j], expected[j])) << "ladder " << i << ", point " << k << ", figure " << j
                                                           << ": " << got[j] << " != " << expected[j];
        }
    }
}

// The kernels' names become part of the test names, so a failure shows which path it came from.
INSTANTIATE_TEST_SUITE_P(Lanes, LossyLanes,
                         ::testing::Values(lanes::Path::Baseline, lanes::Path::Avx2, lanes::Path::Avx512),
                         [](const auto& info) { return std::string(lanes::kernelsOf(info.param).name); });

// ---- the figures a person reads

TEST(ExactFigures, VswrAndS11OfAMagnitude) {
    // The ratio is (1 + m)/(1 − m), here 1.5/0.5 = 3.
    EXPECT_EQ(exactVswrOfMagnitude(0.5), 3);
    EXPECT_EQ(exactVswrOfMagnitude(0), 1);
    EXPECT_EQ(exactVswrOfMagnitude(1), kInf);
    // Above 1 the formula would turn negative, 2.2/(−0.2) = −11, so the result is held at infinity
    // as it is for 1.
    EXPECT_EQ(exactVswrOfMagnitude(1.2), kInf);
    EXPECT_EQ(s11DbOfMagnitude(1), 0);
    // The figure is 20·log10 of the magnitude, so a tenth gives -20 dB and 0 gives minus infinity.
    EXPECT_EQ(s11DbOfMagnitude(0.1), -20);
    EXPECT_EQ(s11DbOfMagnitude(0), -kInf);
    EXPECT_NEAR(s11DbOfMagnitude(0.5), -6.020599913279624, 1e-14);
}

}  // namespace
}  // namespace ostrelic::testing
