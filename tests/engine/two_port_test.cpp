// The ladder as a two-port: held against the ABCD matrices of its parts multiplied out, and
// against the ladder itself: port 2 terminated with an antenna gives the ladder's reflection.
#include "matching/two_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "core/limits.h"
#include "matching/lossy.h"

namespace ostrelic {
namespace {

using enum PartKind;
using C = std::complex<double>;

C toComplex(Complex c) { return {c.re, c.im}; }

// The part's series impedance or shunt admittance from its reactance, written out again:
// a reactance X with loss tangent δ is |X|·δ + jX, an admittance the reciprocal.
C branch(PartKind kind, double w, double v, double delta) {
    const double x = kind == SeriesL || kind == ShuntL ? w * v / 50 : -1000 / (w * v) / 50;
    const C z(std::abs(x) * delta, x);
    return kind == SeriesL || kind == SeriesC ? z : 1.0 / z;
}

// S from the product of the parts' ABCD matrices, source side first.
std::array<C, 4> byAbcd(const std::vector<LadderPart>& ladder, double w, const PartModels& models) {
    C a = 1, b = 0, c = 0, d = 1;
    for (auto part = ladder.rbegin(); part != ladder.rend(); ++part) {
        const double delta = lossTangentAt(isCapacitor(part->kind) ? models.capacitor : models.inductor, w);
        const C e = branch(part->kind, w, *part->value, delta);
        const bool series = part->kind == SeriesL || part->kind == SeriesC;
        // [a b; c d] · [1 e; 0 1] or · [1 0; e 1]
        if (series) b = a * e + b, d = c * e + d;
        else a = a + b * e, c = c + d * e;
    }
    const C delta = a + b + c + d;
    return {(a + b - c - d) / delta, 2.0 / delta, 2.0 * (a * d - b * c) / delta, (-a + b - c + d) / delta};
}

void expectClose(C got, C want, const char* what) {
    EXPECT_LE(std::abs(got - want), 1e-12 * std::max(1.0, std::abs(want))) << what << ": " << got << " " << want;
}

const std::vector<LadderPart> kLadders[] = {
    {},
    {{SeriesL, 10.0}},
    {{ShuntC, 1.5}},
    {{ShuntC, 1.5}, {SeriesL, 3.3}},
    {{ShuntL, 6.8}, {SeriesC, 2.2}, {ShuntC, 0.5}, {SeriesL, 1.0}},
    {{SeriesC, 0.3}, {ShuntL, 120.0}, {SeriesL, 47.0}, {ShuntC, 8.2}},
    {{ShuntC, 2.2}, {ShuntC, 1.0}, {SeriesL, 3.3}, {SeriesL, 0.1}},
};

const PartModels kModels[] = {
    {},
    {PartModel{50, 900, 0.5}, std::nullopt},
    {PartModel{30, 1800, 0.5}, PartModel{300, 1000, -1}},
    {std::nullopt, PartModel{2, 500, 0.3}},
};

TEST(TwoPort, IsTheProductOfThePartsAbcdMatrices) {
    for (const auto& ladder : kLadders)
        for (const auto& models : kModels)
            for (const double f : {0.01, 0.824, 1.9, 6.0, 40.0}) {
                const double w = f * (kPi * 2);
                SCOPED_TRACE(testing::Message() << ladder.size() << " parts at " << f << " GHz");
                const SParameters s = ladderTwoPort(ladder, w, models, pointLossAt(models, w));
                const auto want = byAbcd(ladder, w, models);
                expectClose(toComplex(s.s11), want[0], "S11");
                expectClose(toComplex(s.s21), want[1], "S21");
                expectClose(toComplex(s.s12), want[2], "S12");
                expectClose(toComplex(s.s22), want[3], "S22");
                // Parts of one terminal pair each: the network is reciprocal.
                expectClose(toComplex(s.s12), toComplex(s.s21), "S12 = S21");
                if (models.ideal()) {  // and ideal parts lose nothing
                    EXPECT_NEAR(std::norm(toComplex(s.s11)) + std::norm(toComplex(s.s21)), 1, 1e-12);
                    EXPECT_NEAR(std::norm(toComplex(s.s22)) + std::norm(toComplex(s.s12)), 1, 1e-12);
                }
            }
}

// Γin = S11 + S12·S21·ΓL/(1 − S22·ΓL) is what the ladder makes of the antenna ΓL.
TEST(TwoPort, TerminatedWithTheAntennaGivesTheMatchedReflection) {
    const Reflection antennas[] = {{0, 0}, {0.5, 0.3}, {-0.7, 0.1}, {0.2, -0.95}, {1, 0}, {-1, 0}, {0, 1}, {0.6, 0.8}};
    for (const auto& ladder : kLadders)
        for (const auto& models : kModels)
            for (const double f : {0.0, 0.3, 0.9, 2.45, 12.0})
                for (const Reflection g : antennas) {
                    const double w = f * (kPi * 2);
                    SCOPED_TRACE(testing::Message() << ladder.size() << " parts at " << f << " GHz, antenna " << g.re
                                                    << " " << g.im);
                    const PointLoss loss = pointLossAt(models, w);
                    const SParameters s = ladderTwoPort(ladder, w, models, loss);
                    const C gl(g.re, g.im);
                    // Where nothing passes, port 1 sees its side alone (the formula's 0/0 at an
                    // open behind an open).
                    const C through = toComplex(s.s12) * toComplex(s.s21);
                    const C in = through == 0.0 ? toComplex(s.s11)
                                                : toComplex(s.s11) + through * gl / (1.0 - toComplex(s.s22) * gl);
                    const Impedance z = impedanceOf(g);
                    const Impedance matched =
                        models.ideal() ? evaluateLadder(ladder, z, w) : evaluateLossyLadder(ladder, z, w, loss).z;
                    const Reflection want = reflectionOf(matched);
                    if (want.re == kPoleReflection) continue;  // a short behind a lossless ladder: the pole
                    EXPECT_NEAR(in.real(), want.re, 1e-12);
                    EXPECT_NEAR(in.imag(), want.im, 1e-12);
                }
}

// Where a part blocks or shorts the line nothing passes, and each port sees its own side.
TEST(TwoPort, APartThatBlocksOrShortsSplitsTheNetwork) {
    const struct {
        const char* what;
        std::vector<LadderPart> ladder;
        double w;
        SParameters want;
    } cases[] = {
        {"a series capacitor at 0 Hz", {{SeriesC, 1.0}}, 0, {{1, 0}, {}, {}, {1, 0}}},
        {"a shunt inductor at 0 Hz", {{ShuntL, 1.0}}, 0, {{-1, 0}, {}, {}, {-1, 0}}},
        {"a series inductor at 0 Hz passes", {{SeriesL, 1.0}}, 0, {{}, {1, 0}, {1, 0}, {}}},
        {"a shunt capacitor at 0 Hz passes", {{ShuntC, 1.0}}, 0, {{}, {1, 0}, {1, 0}, {}}},
        {"nothing passes the line through", {}, 1, {{}, {1, 0}, {1, 0}, {}}},
        {"an open behind a short: each port sees its own", {{SeriesC, 1.0}, {ShuntL, 2.0}}, 0,
         {{-1, 0}, {}, {}, {1, 0}}},
        {"two opens", {{SeriesC, 1.0}, {SeriesC, 2.0}}, 0, {{1, 0}, {}, {}, {1, 0}}},
        {"two shorts", {{ShuntL, 1.0}, {ShuntL, 2.0}}, 0, {{-1, 0}, {}, {}, {-1, 0}}},
        {"an endless capacitance shorts", {{ShuntC, std::numeric_limits<double>::max()}}, 1e10,
         {{-1, 0}, {}, {}, {-1, 0}}},
        {"an endless inductance blocks", {{SeriesL, std::numeric_limits<double>::max()}}, 1e10,
         {{1, 0}, {}, {}, {1, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ladderTwoPort(c.ladder, c.w, {}, {}), c.want) << c.what;
    }
    // A series capacitor at 0 Hz between two inductors: port 1 sees the short of the shunt
    // inductor through the series one.
    const SParameters s = ladderTwoPort(std::vector<LadderPart>{{SeriesL, 5.0}, {SeriesC, 1.0}, {ShuntL, 3.0}}, 0, {}, {});
    EXPECT_EQ(s.s11, (Complex{-1, 0}));
    EXPECT_EQ(s.s22, (Complex{1, 0}));
}

// Reactances whose products leave the range of a double still give the limits' numbers.
TEST(TwoPort, HugeReactancesDoNotOverflow) {
    const std::vector<LadderPart> ladder = {{SeriesL, 1e300}, {ShuntC, 1e300}, {SeriesL, 1e300}, {ShuntC, 1e300}};
    for (const double w : {1e-6, 1.0, 1e6}) {
        const SParameters s = ladderTwoPort(ladder, w, {}, {});
        for (const Complex c : {s.s11, s.s21, s.s12, s.s22}) {
            EXPECT_TRUE(std::isfinite(c.re) && std::isfinite(c.im)) << w;
            EXPECT_LE(std::hypot(c.re, c.im), 1 + 1e-12) << w;
        }
        EXPECT_NEAR(std::norm(toComplex(s.s11)) + std::norm(toComplex(s.s21)), 1, 1e-12) << w;
    }
}

}  // namespace
}  // namespace ostrelic
