/*
 * Holds the calculated behaviour of real inductors and capacitors to independent complex
 * arithmetic, first part by part and then for whole ladders. The model cases pair the parameters
 * given to the code under test with an equivalent circuit from the test support, and both sides
 * are compared as impedances divided by 50 ohm. A second group writes a folder of part
 * measurements from known circuits before each test, loads it and checks that the loaded parts,
 * placed in the models, behave like those circuits. The remaining tests cover resonance, the texts
 * made from a ladder, and the refusal of faulty libraries.
 */
#include "matching/built_parts.h"

#include <gtest/gtest.h>

#include <complex>
#include <fstream>
#include <map>

#include "matching/library_search.h"
#include "matching/lossy.h"
#include "matching/part_library.h"
#include "matching/two_port.h"
#include "support/fakes.h"
#include "support/part_library_fixture.h"
#include "form/captions.h"

namespace ostrelic {
namespace {

using testing::CircuitPart;
using testing::LibraryEntry;
using testing::Ohms;
using enum PartKind;

double omegaOf(double fGHz) { return fGHz * (kPi * 2); }

// Cp 0.12 pF and ESL 0.4 nH, with the Q law or without; the frequencies reach past the
// self-resonance of the larger parts (100 nH: 1.45 GHz, 68 pF: 0.97 GHz).
struct ModelCase {
    std::string name;
    // The parameters as the code under test takes them.
    PartModels models;
    // The same part described for the test's own circuit calculation.
    CircuitPart inductor, capacitor;  // value filled in per part
};
// Each case states its numbers twice, once in the models and once in the two circuits, and a
// change to one side has to be made on the other. An inductor's circuit takes the Cp and a
// capacitor's the ESL. A nullopt in the models means a lossless family, and its circuit then has
// no Q numbers.
const std::vector<ModelCase> kModelCases = {
    {"Cp and ESL, lossless", {std::nullopt, std::nullopt, 0.12, 0.4}, {false, 0, 0.12}, {true, 0, 0.4}},
    {"Cp and ESL with the Q law",
     {PartModel{50, 900, 0.5}, PartModel{300, 1000, -1}, 0.12, 0.4},
     {false, 0, 0.12, 50, 900, 0.5},
     {true, 0, 0.4, 300, 1000, -1}},
    {"Cp alone, lossy capacitors", {std::nullopt, PartModel{300, 1000, -1}, 0.18, 0}, {false, 0, 0.18}, {true, 0, 0, 300, 1000, -1}},
    {"ESL alone, lossy inductors", {PartModel{40, 900, 0.5}, std::nullopt, 0, 0.45}, {false, 0, 0, 40, 900, 0.5}, {true, 0, 0.45}},
};
const double kFrequencies[] = {0.3, 0.9, 1.9, 2.6};

// Works on a copy, so the shared case keeps its value of 0 and can be used for the next part.
CircuitPart circuitOf(const ModelCase& c, PartKind kind, double v) {
    CircuitPart part = isCapacitor(kind) ? c.capacitor : c.inductor;
    part.value = v;
    return part;
}

// The allowance is relative to the size of the whole impedance and not to each component. A
// lossless part has r = 0, where a relative allowance on r alone would be zero: for 0 + 2j and
// 1e-12 both components may be off by 2e-12.
void expectClose(Impedance got, Ohms want, double relative, const std::string& what) {
    EXPECT_FALSE(got.open) << what;
    EXPECT_NEAR(got.r, want.real(), relative * std::abs(want)) << what;
    EXPECT_NEAR(got.x, want.imag(), relative * std::abs(want)) << what;
}

// One kind from each family is enough here, since this is about the impedance of the part itself.
// The other kinds and their place in a ladder come in the next test.
TEST(BuiltParts, EachPartIsItsEquivalentCircuit) {
    for (const ModelCase& c : kModelCases)
        for (const PartKind kind : {ShuntL, SeriesC})
            for (const double v : {1.0, 10.0, 100.0, 68.0})
                for (const double f : kFrequencies) {
                    const double w = omegaOf(f);
                    const PointLoss loss = pointLossAt(c.models, w);
                    // The loss at a frequency holds a figure for each family, and the one that
                    // belongs to the part has to be picked.
                    const auto z = partImpedance(kind, w, v, c.models, isCapacitor(kind) ? loss.capacitor : loss.inductor);
                    ASSERT_TRUE(z);
                    // The circuit gives ohms. Dividing by 50 brings it to the normalised form of
                    // the code under test.
                    expectClose(*z, circuitOf(c, kind, v).impedance(f) / 50.0, 1e-12,
                                c.name + ", " + std::to_string(v) + " at " + std::to_string(f) + " GHz");
                }
}

// The ladder as the product of the parts' ABCD matrices, source side first, each part the
// fixture's circuit.
struct Abcd {
    // The default is the identity matrix, a plain connection, from which the ladder's product
    // starts.
    Ohms a{1}, b{0}, c{0}, d{1};
};
// The matrix product, with the left operand nearer the source. Swapping the operands would
// describe another circuit.
Abcd operator*(const Abcd& m, const Abcd& n) {
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c, m.c * n.b + m.d * n.d};
}

TEST(BuiltParts, TheLadderAgreesWithTheAbcdFormOfItsCircuits) {
    // The values include parts that are past their resonance at the upper frequencies, where an
    // inductor acts as a capacitor and the other way round.
    const std::vector<std::vector<LadderPart>> ladders = {
        {{ShuntL, 4.3}, {SeriesC, 4.3}, {ShuntL, 3.6}, {ShuntC, 3.9}},
        {{SeriesL, 51.0}, {ShuntC, 68.0}},
        {{ShuntL, 100.0}, {SeriesL, 12.0}, {SeriesC, 100.0}},
    };
    const std::vector<Ohms> antennas = {{1, 0}, {0.3, 0.7}, {2.5, -1.2}, {0.05, 0.4}};
    for (const ModelCase& c : kModelCases)
        for (const auto& ladder : ladders)
            for (const double f : kFrequencies)
                for (const Ohms za : antennas) {
                    Abcd m;
                    for (const LadderPart& part : ladder) {
                        const Ohms zp = circuitOf(c, part.kind, *part.value).impedance(f) / 50.0;
                        // Each new part is multiplied on from the left, towards the source, so the
                        // first part of the list is the one next to the antenna. A series part
                        // enters as its impedance in b, a shunt part as its admittance in c.
                        m = (isSeries(part.kind) ? Abcd{1, zp, 0, 1} : Abcd{1, 0, 1.0 / zp, 1}) * m;
                    }
                    // Input impedance of the chain when it ends in the antenna.
                    const Ohms zin = (m.a * za + m.b) / (m.c * za + m.d);
                    // Share of the power available from a source of normalised impedance 1 that
                    // reaches the antenna. Without parts and with za = 0.3 + 0.7j it is 1.2 /
                    // (1.69 + 0.49), about 0.55, the same as 1 less the squared reflection.
                    const double delivered = 4 * za.real() / std::norm(m.a * za + m.b + m.c * za + m.d);

                    double w = omegaOf(f), r = za.real(), x = za.imag();
                    // Each result is handed over as a span of length 1. The first two outputs are
                    // the input r and x, the next two the reflection, and the first power figure
                    // is the share delivered to the antenna.
                    double out[5], power[3];
                    applyLossyLadder(ladder, c.models,
                                     {{&w, 1}, {&r, 1}, {&x, 1}, {out, 1}, {out + 1, 1}, {out + 2, 1}, {out + 3, 1}, {out + 4, 1}},
                                     {{power, 1}, {power + 1, 1}, {power + 2, 1}});
                    const std::string what = c.name + " at " + std::to_string(f) + " GHz";
                    expectClose({out[0], out[1]}, zin, 1e-11, what);
                    // The ladder as a two-port terminated by the antenna: the same input reflection.
                    const SParameters sp = ladderTwoPort(ladder, w, c.models, pointLossAt(c.models, w));
                    const Ohms ga = (za - 1.0) / (za + 1.0);
                    const Ohms s11{sp.s11.re, sp.s11.im}, s21{sp.s21.re, sp.s21.im}, s12{sp.s12.re, sp.s12.im},
                        s22{sp.s22.re, sp.s22.im};
                    // The standard formula for a two-port ended by a load: the direct reflection
                    // plus what passes through, is reflected by the antenna and comes back, with
                    // the repeated reflections in the denominator.
                    const Ohms gin = s11 + s12 * s21 * ga / (1.0 - s22 * ga);
                    EXPECT_NEAR(gin.real(), out[2], 1e-11) << what;
                    EXPECT_NEAR(gin.imag(), out[3], 1e-11) << what;
                    // The small fixed term keeps the allowance above rounding noise when hardly
                    // any power arrives.
                    EXPECT_NEAR(power[0], delivered, 1e-11 * delivered + 1e-15) << what;
                    // The three shares must account for all of the power, so an amount missed in
                    // one of them or counted twice shows up here even if the delivered share is
                    // right.
                    EXPECT_NEAR(power[0] + power[1] + power[2], 1, 1e-14) << what;
                }
}

// An inductor resonates with the Cp and a capacitor with the ESL, whether the part is in series or
// in shunt.
TEST(BuiltParts, SelfResonanceOfTheCircuits) {
    const PartModels models{std::nullopt, std::nullopt, 0.15, 0.45};
    // f = 1/(2π·√(L·C)) in SI units.
    const auto srfGHz = [](double henry, double farad) { return 1 / (2 * kPi * std::sqrt(henry * farad)) / 1e9; };
    const struct {
        PartKind kind;
        double value, want;
    } cases[] = {
        {ShuntL, 51, srfGHz(51e-9, 0.15e-12)},
        {SeriesL, 4.3, srfGHz(4.3e-9, 0.15e-12)},
        {SeriesC, 68, srfGHz(0.45e-9, 68e-12)},
        {ShuntC, 2.2, srfGHz(0.45e-9, 2.2e-12)},
    };
    for (const auto& c : cases) {
        const auto w = selfResonanceOmega(c.kind, c.value, models);
        ASSERT_TRUE(w);
        // Dividing by 2π turns the angular frequency back into GHz, the reverse of omegaOf.
        EXPECT_NEAR(*w / (kPi * 2), c.want, 1e-14 * c.want) << c.value;
    }
    EXPECT_EQ(gigahertzText(*selfResonanceOmega(ShuntL, 51, models)), "1.81966");
    // The Q law alone gives no resonance, which needs a Cp or an ESL. Nor does a part value of 0,
    // checked next.
    EXPECT_FALSE(selfResonanceOmega(ShuntL, 51, PartModels{PartModel{50, 900, 0.5}, std::nullopt}));
    EXPECT_FALSE(selfResonanceOmega(SeriesC, 0, models));
}

TEST(PartLibrary, TheFormulasUndoHandBuiltScatteringMatrices) {
    // The impedances range from nearly a short to 4000 ohm, and from purely resistive to almost
    // purely reactive, to show where the formulas lose accuracy.
    const std::vector<Ohms> parts = {{0.5, 30}, {2, -150}, {0, 1e-3}, {40, 0}, {1e-4, 4000}, {12, -0.2}};
    // The result is referred to 50 ohm whatever the port resistance was, hence the runs with 75
    // and 25.
    for (const double r0 : {50.0, 75.0, 25.0})
        for (const Ohms z : parts) {
            // The part in series between two R0 ports, and from one R0 port to ground.
            const Ohms s21 = 2 * r0 / (z + 2 * r0), s11 = (z - r0) / (z + r0);
            // Reverses the two expressions above: z = 2·R0·(1 - S21)/S21 in series and z = R0·(1 +
            // S11)/(1 - S11) to ground. For 40 ohm between 50 ohm ports S21 is 100/140 and S11 is
            // -10/90, and both must lead back to 0.8.
            const auto through = seriesThroughImpedance(s21.real(), s21.imag(), r0);
            const auto terminal = oneTerminalImpedance(s11.real(), s11.imag(), r0);
            ASSERT_TRUE(through && terminal);
            // The allowance grows with the impedance but never falls below the part set by R0,
            // because a small z comes out as the difference of much larger numbers.
            const double tolerance = 1e-10 * (std::abs(z) + r0) / 50;
            EXPECT_NEAR(through->r, z.real() / 50, tolerance) << z << " against " << r0;
            EXPECT_NEAR(through->x, z.imag() / 50, tolerance) << z << " against " << r0;
            EXPECT_NEAR(terminal->r, z.real() / 50, tolerance) << z << " against " << r0;
            EXPECT_NEAR(terminal->x, z.imag() / 50, tolerance) << z << " against " << r0;
        }
    EXPECT_FALSE(seriesThroughImpedance(0, 0, 50));  // blocks: no finite impedance
    // S11 = 1.5 gives 50·2.5/(-0.5) = -250 ohm. The formula passes the negative value on, and
    // setting it to 0 is left to the loading of the library.
    EXPECT_LT(oneTerminalImpedance(1.5, 0, 50)->r, 0);  // more power back than sent: read, then taken as 0
    EXPECT_FALSE(oneTerminalImpedance(1, 0, 50));    // an open to ground
}

// The steps are uneven on purpose of the interpolation check, and 1.8 and 1.9 enclose the
// resonance of the 51 nH part. Position 5 is 1.8 GHz, which a test below uses by its index.
const std::vector<double> kFileGHz = {0.5, 0.8, 1.0, 1.5, 1.7, 1.8, 1.9, 2.0, 2.2, 2.6, 3.0};

// Writes the same small inductor library into a new folder for each test, so the tests share no
// files. The entries are kept, as they are the circuits that the loaded parts are compared with.
class GeneratedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing::makeTempFolder() + "/lib";
        // The entries differ in what the tests need: two lossy parts with part numbers and
        // different Cp, and a lossless one without a part number in a one-port file.
        entries = {
            {{false, 4.3, 0.12, 50, 900, 0.5}, "L4N3.s2p", "IND-4N3"},
            {{false, 51, 0.15, 50, 900, 0.5}, "L51N.s2p", "IND-51N"},  // resonates near 1.82 GHz
            {{false, 12, 0.12}, "L12N.s1p", "", false},
        };
        testing::writePartLibrary(folder, entries, kFileGHz, 75);
    }
    std::string folder;
    std::vector<LibraryEntry> entries;
};

// Goes from circuits to files and back: what is loaded must match the circuits at the measured
// points, be interpolated between them and be absent outside them.
TEST_F(GeneratedLibrary, IsTheCircuitItCameFrom) {
    const LibraryOutcome loaded = loadPartLibrary(folder, PartFamily::Inductor);
    ASSERT_TRUE(loaded.library) << loadFailureText(loaded.problem);
    const PartLibrary& library = *loaded.library;
    ASSERT_EQ(library.parts().size(), entries.size());
    EXPECT_EQ(library.find(51)->partNumber, "IND-51N");
    EXPECT_EQ(library.find(12)->partNumber, "");
    // A value that is not listed is not replaced by a near one: 5.1 finds nothing although 4.3 is
    // there.
    EXPECT_EQ(library.find(5.1), nullptr);
    for (const LibraryEntry& e : entries) {
        const LibraryPart& part = *library.find(e.part.value);
        for (std::size_t k = 0; k < kFileGHz.size(); ++k) {
            const double f = kFileGHz[k];
            // The allowance is wider than for the models above, because these values have been
            // turned into scattering parameters, written as text and converted back.
            expectClose(*part.impedanceAt(omegaOf(f)), e.part.impedance(f) / 50.0, 1e-9, e.file + " at " + std::to_string(f));
            // The last point has no successor to interpolate towards.
            if (k + 1 == kFileGHz.size()) continue;
            // A third of the way to the next point: a third of the way in r and x alike.
            const double w0 = part.omega[k], w1 = part.omega[k + 1], w = w0 + (w1 - w0) / 3;
            const double t = (w - w0) / (w1 - w0);
            const Impedance between = *part.impedanceAt(w);
            // Interpolation is linear in angular frequency, so a third of the way takes two thirds
            // of the left value and one third of the right one.
            EXPECT_NEAR(between.r, part.r[k] * (1 - t) + part.r[k + 1] * t, 1e-14 * (part.r[k] + part.r[k + 1]));
            EXPECT_NEAR(between.x, part.x[k] * (1 - t) + part.x[k + 1] * t,
                        1e-14 * (std::fabs(part.x[k]) + std::fabs(part.x[k + 1])));
            EXPECT_GE(between.r, 0);
        }
        // The file covers 0.5 to 3 GHz. Just outside either end there is no value, so nothing is
        // extrapolated.
        EXPECT_FALSE(part.impedanceAt(omegaOf(0.49)));
        EXPECT_FALSE(part.impedanceAt(omegaOf(3.01)));
    }
    // The 51 nH part resonates between 1.8 and 1.9 GHz, where the interpolated reactance
    // passes through 0; the others keep their sign over the file.
    const LibraryPart& big = *library.find(51);
    ASSERT_TRUE(big.selfResonanceOmega);
    const double srf = *big.selfResonanceOmega;
    EXPECT_GT(srf, omegaOf(1.8));
    EXPECT_LT(srf, omegaOf(1.9));
    // The allowance is measured against the reactance at 1.8 GHz, the point just below the
    // resonance, as the expected value itself is 0.
    EXPECT_NEAR(big.impedanceAt(srf)->x, 0, 1e-9 * std::fabs(big.x[5]));
    EXPECT_FALSE(library.find(4.3)->selfResonanceOmega);
    PartModels models;
    models.inductorLibrary = loaded.library;
    // With a library in the models the resonance is the one found in the measurement, even though
    // these models have no Cp.
    EXPECT_EQ(selfResonanceOmega(ShuntL, 51, models), big.selfResonanceOmega);
}

TEST_F(GeneratedLibrary, ALadderOfLibraryPartsIsTheLadderOfTheirCircuits) {
    const LibraryOutcome loaded = loadPartLibrary(folder, PartFamily::Inductor);
    ASSERT_TRUE(loaded.library);
    // Inductors come from the library and capacitors keep their Q law, so the ladder mixes
    // measured and modelled parts.
    PartModels measured{std::nullopt, PartModel{300, 1000, -1}};
    measured.inductorLibrary = loaded.library;
    const std::vector<LadderPart> ladder = {{ShuntL, 51.0}, {SeriesC, 2.2}, {SeriesL, 4.3}, {ShuntC, 1.0}};
    for (const double f : kFileGHz) {
        // Only the 12 nH part is lossless; the 51 nH one's Q law is 50@900.
        const PartModels circuit{PartModel{50, 900, 0.5}, PartModel{300, 1000, -1}, 0.15, 0};
        // The two inductors were written with different Cp, 0.15 pF for 51 nH and 0.12 pF for 4.3
        // nH, while one PartModels holds a single Cp. The comparison side therefore needs a second
        // set.
        const PartModels circuit43{PartModel{50, 900, 0.5}, PartModel{300, 1000, -1}, 0.12, 0};
        double w = omegaOf(f);
        const PointLoss loss = pointLossAt(circuit, w);
        // Both walks start from the same antenna impedance and carry their result from part to
        // part.
        Impedance a{0.4, -0.3}, b = a;
        double etaA = 1, etaB = 1;
        for (const LadderPart& part : ladder) {
            double step = 1;
            // The call hands back the part's efficiency in step. The efficiency of the ladder is
            // the product over its parts.
            a = applyBuiltPart(part.kind, a, w, *part.value, measured, loss, step);
            etaA *= step;
            const PartModels& own = part.value == 4.3 ? circuit43 : circuit;
            b = applyBuiltPart(part.kind, b, w, *part.value, own, loss, step);
            etaB *= step;
        }
        EXPECT_NEAR(a.r, b.r, 1e-8 * std::hypot(b.r, b.x)) << f;
        EXPECT_NEAR(a.x, b.x, 1e-8 * std::hypot(b.r, b.x)) << f;
        EXPECT_NEAR(etaA, etaB, 1e-8) << f;
    }
}

// Two separate questions are asked of a ladder: whether the library holds the value at all, and
// whether the file of that part reaches the frequencies. An empty text means no objection.
TEST_F(GeneratedLibrary, ALadderItCannotScoreIsNamed) {
    PartModels models;
    models.inductorLibrary = loadPartLibrary(folder, PartFamily::Inductor).library;
    const std::vector<double> omega = {omegaOf(0.9), omegaOf(2.45), omegaOf(3.5)};
    const std::vector<LadderPart> held = {{ShuntL, 4.3}, {SeriesC, 2.2}};
    EXPECT_EQ(unheldValue(held, models), "");
    // Only the first two frequencies are passed, both within the file's range. The third, 3.5 GHz,
    // lies above it and is the one named below.
    EXPECT_EQ(uncoveredPoint(held, models, {omega.data(), 2}), "");
    // The 2.2 pF capacitor raises no objection, because only an inductor library is set.
    EXPECT_EQ(unheldValue(std::vector<LadderPart>{{SeriesC, 2.2}, {ShuntL, 4.7}}, models),
              "the inductor library " + folder + " holds no 4.7 nH part");
    EXPECT_EQ(uncoveredPoint(std::vector<LadderPart>{{ShuntL, 51.0}}, models, omega),
              "part IND-51N (51 nH, L51N.s2p) has no measurement at 3.5 GHz; its file covers 0.5 to 3 GHz");
    // A part without a part number is identified by its value and file alone.
    EXPECT_EQ(uncoveredPoint(std::vector<LadderPart>{{SeriesL, 12.0}}, models, omega),
              "part (12 nH, L12N.s1p) has no measurement at 3.5 GHz; its file covers 0.5 to 3 GHz");
}

TEST(PartLibrary, AMeasuredResistanceBelowZeroIsTakenAsZero) {
    const std::string folder = testing::makeTempFolder();
    // The stream is a temporary that is closed at the end of the statement, so the content is on
    // disk before the library is loaded.
    std::ofstream(folder + "/parts.csv") << "value,file\n2.2,a.s1p\n";
    // A reflection of 1.001 gives more power back than was sent, a normalised resistance of about
    // -0.001, while 0.999 gives about +0.001. Only the first is to be raised to 0, and the
    // reactance must be kept.
    std::ofstream(folder + "/a.s1p") << "# GHz S MA R 50\n1 1.001 -90\n2 0.999 -90\n";
    const LibraryOutcome loaded = loadPartLibrary(folder, PartFamily::Capacitor);
    ASSERT_TRUE(loaded.library) << loadFailureText(loaded.problem);
    const LibraryPart& part = loaded.library->parts()[0];
    EXPECT_EQ(part.r[0], 0);
    EXPECT_GT(part.r[1], 0);
    EXPECT_NEAR(part.x[0], -1, 1e-6);  // S11 near −j: about −50 ohm
}

TEST_F(GeneratedLibrary, TheBillOfMaterialsAndThePartNumbersNameTheLibrarysParts) {
    PartModels models;
    models.inductorLibrary = loadPartLibrary(folder, PartFamily::Inductor).library;
    // The third slot has no value. It is left out of the list, but the slots after it keep their
    // numbers, so the lines run 0, 1, 3.
    const std::vector<LadderPart> ladder = {{ShuntL, 51.0}, {SeriesC, 2.2}, {SeriesL, std::nullopt}, {SeriesL, 12.0}};
    EXPECT_EQ(billOfMaterials(ladder, models),
              "0,shunt,inductor,51 nH,IND-51N\n1,series,capacitor,2.2 pF,\n3,series,inductor,12 nH,\n");
    // The capacitor has no part number and leaves an empty place between the two separators, so
    // the position still tells which part a number belongs to. Without any library the text is
    // empty altogether.
    EXPECT_EQ(partNumbersOf({{ShuntL, {0, 4.3}}, {SeriesC, {3, 2.2}}, {SeriesL, {1, 51}}}, models), "IND-4N3;;IND-51N");
    EXPECT_EQ(partNumbersOf({{ShuntL, {0, 4.3}}}, PartModels{}), "");
}

// Each fault of a library, and the one line that names it.
TEST(PartLibrary, RefusesAFaultyLibraryNamingFileAndLine) {
    // A sound file for the cases in which the fault lies in parts.csv.
    const std::string good = "# GHz S RI R 50\n1 0.5 0.1\n2 0.4 0.2\n";
    const struct {
        std::string name;
        std::map<std::string, std::string> files;
        std::string problem;  // after the folder and "/"
    } cases[] = {
        {"no parts.csv", {{"a.s1p", good}}, "parts.csv: The file cannot be opened: No such file."},
        {"no table", {{"parts.csv", "hello there\n"}}, "parts.csv: Line 1: the header must be value,file,part_number."},
        {"a row too short", {{"parts.csv", "value,file,part_number\n4.3\n"}}, "parts.csv: Line 2: expected 3 fields."},
        {"a decimal comma", {{"parts.csv", "value,file\n4,3,a.s1p\n"}}, "parts.csv: Line 2: expected 2 fields."},
        {"a value not positive", {{"parts.csv", "value,file\n-1,a.s1p\n"}, {"a.s1p", good}},
         "parts.csv: Line 2: the value '-1' is not a positive number."},
        {"a duplicate value", {{"parts.csv", "value,file\n4.3,a.s1p\n\n4.30,a.s1p\n"}, {"a.s1p", good}},
         "parts.csv: Line 4: the value 4.30 is listed already on line 2."},
        {"no parts", {{"parts.csv", "value,file,part_number\n"}}, "parts.csv: no parts listed."},
        {"a missing file", {{"parts.csv", "value,file\n4.3,b.s1p\n"}}, "b.s1p: The file cannot be opened: No such file."},
        {"a three-port file", {{"parts.csv", "value,file\n4.3,a.s3p\n"}, {"a.s3p", "# GHz S RI R 50\n1 1 2 3 4 5 6\n"}},
         "a.s3p: Line 2: 7 numbers on the first data line; a line holds one point, 3 numbers in a one-port file and 9 "
         "in a two-port file."},
        {"no Touchstone file", {{"parts.csv", "value,file\n4.3,a.txt\n"}, {"a.txt", "just words\n"}},
         "a.txt: File format is not supported !!!"},
        {"a bad number", {{"parts.csv", "value,file\n4.3,a.s1p\n"}, {"a.s1p", "# GHz S RI R 50\n1 0.5 x\n"}},
         "a.s1p: Line 2: 'x' is not a number."},
        {"a blocking point", {{"parts.csv", "value,file\n4.3,a.s2p\n"}, {"a.s2p", "# GHz S RI R 50\n1 1 0 0 0 0 0 1 0\n"}},
         "a.s2p: Line 2: the values of this point are out of range."},
    };
    for (const auto& c : cases) {
        const std::string folder = testing::makeTempFolder();
        for (const auto& [name, text] : c.files) std::ofstream(folder + "/" + name) << text;
        const LibraryOutcome loaded = loadPartLibrary(folder, PartFamily::Capacitor);
        EXPECT_FALSE(loaded.library) << c.name;
        // The whole text is compared, starting with the folder, so the message must name the file
        // at fault as well as the reason.
        EXPECT_EQ(loadFailureText(loaded.problem), folder + "/" + c.problem) << c.name;
    }
}

}  // namespace
}  // namespace ostrelic
