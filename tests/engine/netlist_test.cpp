// The ladder as a SPICE subcircuit: its nodes, its values with the digits of the ladder's, and
// the loss resistors of the part models.
#include "matching/netlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace ostrelic {
namespace {

using enum PartKind;

TEST(Netlist, ValuesKeepTheirDigitsInBaseUnits) {
    // The exponent is the unit's power of ten, -9 for nH and -12 for pF. It has to be added to the
    // decimal exponent of the text, not multiplied in: 5e-324 pF becomes 5e-336, which as a double
    // would be 0.
    const struct {
        double value;
        int exponent;
        const char* text;
    } cases[] = {
        {4.7, -9, "4.7e-9"},       {10, -9, "1e-8"},        {0.3, -12, "3e-13"},
        {1.0 / 3, -12, "3.333333333333333e-13"}, {123456.789, -9, "1.23456789e-4"},
        {5e-324, -12, "5e-336"},   {1.7976931348623157e308, -9, "1.7976931348623157e299"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spiceNumber(c.value, c.exponent), c.text);
        // Shifting the exponent back gives the very double.
        const std::string text = spiceNumber(c.value, c.exponent);
        const auto e = text.find('e');
        // For 5e-336 with exponent -12 this computes -336 + 12 = -324 and rebuilds 5e-324. The
        // comparison below is exact, so one lost digit fails it.
        const std::string back = text.substr(0, e) + "e" + std::to_string(std::stoi(text.substr(e + 1)) - c.exponent);
        EXPECT_EQ(std::strtod(back.c_str(), nullptr), c.value) << text;
    }
}

TEST(Netlist, PartsRunFromTheSourceToTheAntenna) {
    // Slot 0 lies at the antenna, so slots are written from the highest down, and an element's
    // number is its slot plus one. A shunt part hangs from the current node; a series part moves
    // on to a new node, or to ANT if it is the last one. In the four-slot case L4 sits at SRC, C3
    // leads to N1, L2 from N1 to ANT, and C1 hangs at ANT. Without a series part, a 0 V source
    // joins the ports.
    const struct {
        const char* what;
        Ladder ladder;
        const char* body;  // the lines between .SUBCKT and .ENDS
    } cases[] = {
        {"a series part joins the ports", {{SeriesL, 4.3}}, "* slot 0: series-l=4.3 nH\nL1 SRC ANT 4.3e-9\n"},
        {"shunt parts alone: the ports are joined", {{ShuntC, 0.3}, {ShuntL, 12.0}},
         "VTHRU SRC ANT 0\n* slot 1: shunt-l=12 nH\nL2 SRC 0 1.2e-8\n* slot 0: shunt-c=0.3 pF\nC1 SRC 0 3e-13\n"},
        {"nothing at all", {}, "VTHRU SRC ANT 0\n"},
        {"four slots, slot 3 at the source",
         {{ShuntC, 0.3}, {SeriesL, 4.3}, {SeriesC, 2.2}, {ShuntL, 6.8}},
         "* slot 3: shunt-l=6.8 nH\nL4 SRC 0 6.8e-9\n* slot 2: series-c=2.2 pF\nC3 SRC N1 2.2e-12\n"
         "* slot 1: series-l=4.3 nH\nL2 N1 ANT 4.3e-9\n* slot 0: shunt-c=0.3 pF\nC1 ANT 0 3e-13\n"},
        {"a slot without a value passes through", {{SeriesL, std::nullopt}, {SeriesC, 1.5}},
         "* slot 1: series-c=1.5 pF\nC2 SRC ANT 1.5e-12\n"},
    };
    for (const auto& c : cases) {
        // The line break has to come out as a backslash and an n; written raw, it would put the
        // rest of the name on a netlist line of its own.
        const std::string comment = "a name\nwith a break";
        const std::string text = spiceSubcircuit(c.ladder, {}, std::span(&comment, 1));
        EXPECT_EQ(text, std::string("* a name\\nwith a break\n"
                                    "* Port 1 (SRC) is the source side, port 2 (ANT) the antenna side, node 0 the "
                                    "ground.\n.SUBCKT OSTRELIC_MATCH SRC ANT\n") +
                            c.body + ".ENDS OSTRELIC_MATCH\n")
            << c.what;
    }
}

// The value of the resistor named `name` in text.
double resistorValue(const std::string& text, const std::string& name) {
    // The newline before and the space after make the name match only as the first word of a line,
    // so R1 is not found inside R12 or in a comment.
    const auto at = text.find("\n" + name + " ");
    // No loss expected here is negative, so a missing resistor fails the comparison.
    if (at == std::string::npos) return -1;
    const auto end = text.find('\n', at + 1);
    const std::string line = text.substr(at + 1, end - at - 1);
    return std::strtod(line.substr(line.rfind(' ') + 1).c_str(), nullptr);
}

// Each part of a family with a model has its loss X/Q at F0 in series, in its own branch.
TEST(Netlist, ModelledPartsCarryTheirLossAtF0) {
    const Ladder ladder = {{ShuntC, 0.3}, {SeriesL, 4.3}, {ShuntL, 12.0}};
    // Inductors have Q 50 at 900 MHz, growing as f^0.5; capacitors have Q 200 at 1000 MHz, falling
    // as 1/f.
    const PartModels models{PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}};
    const std::string text = spiceSubcircuit(ladder, models, {});
    // A loss resistor needs an inner node between it and its part, in shunt branches too. These
    // nodes are numbered in the order written, not by slot: L3 gets N1, L2 gets N2 and C1 gets N3.
    EXPECT_NE(text.find("L3 SRC N1 1.2e-8\nR3 N1 0 "), std::string::npos) << text;
    EXPECT_NE(text.find("L2 SRC N2 4.3e-9\nR2 N2 ANT "), std::string::npos) << text;
    EXPECT_NE(text.find("C1 ANT N3 3e-13\nR1 N3 0 "), std::string::npos) << text;
    const double pi = std::numbers::pi;
    // In numbers: 12 nH at 900 MHz is 67.9 ohm, over 50 gives 1.36 ohm; 0.3 pF at 1000 MHz is
    // 530.5 ohm, over 200 gives 2.65 ohm.
    EXPECT_NEAR(resistorValue(text, "R3"), 2 * pi * 900e6 * 12e-9 / 50, 1e-12);
    EXPECT_NEAR(resistorValue(text, "R2"), 2 * pi * 900e6 * 4.3e-9 / 50, 1e-12);
    EXPECT_NEAR(resistorValue(text, "R1"), 1 / (2 * pi * 1000e6 * 0.3e-12) / 200, 1e-12);
    EXPECT_NE(text.find("* Inductors Q 50@900^0.5: each resistor R<slot> is its loss at 900 MHz, which the model "
                        "scales as f^0.5 elsewhere: it holds there alone\n"),
              std::string::npos)
        << text;
    // A capacitor's reactance falls as 1/f and so does this Q, so their quotient stays constant.
    EXPECT_NE(text.find("* Capacitors Q 200@1000^-1: each resistor R<slot> is its loss at 1000 MHz, the same at "
                        "every frequency, as the model's is\n"),
              std::string::npos)
        << text;
}

// An inductor's Cp lies across its whole branch, a capacitor's ESL in series after its loss
// resistor (or after the capacitor without a Q law); the rest of the netlist is as before.
TEST(Netlist, CpAcrossEachInductorAndEslAfterEachCapacitor) {
    const Ladder ladder = {{ShuntC, 0.3}, {SeriesL, 4.3}, {ShuntL, 12.0}};
    PartModels models{PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}};
    models.inductorCpPf = 0.12;
    models.capacitorEslNh = 0.4;
    const std::string text = spiceSubcircuit(ladder, models, {});
    EXPECT_NE(text.find("L3 SRC N1 1.2e-8\nR3 N1 0 "), std::string::npos) << text;
    // CP3 ends at ground and not at N1, so it bridges the coil and its loss resistor together.
    EXPECT_NE(text.find("\nCP3 SRC 0 1.2e-13\n"), std::string::npos) << text;
    EXPECT_NE(text.find("L2 SRC N2 4.3e-9\nR2 N2 ANT "), std::string::npos) << text;
    EXPECT_NE(text.find("\nCP2 SRC ANT 1.2e-13\n"), std::string::npos) << text;
    // With an inductance to follow, R1 ends at a further node N4 instead of at ground.
    EXPECT_NE(text.find("C1 ANT N3 3e-13\nR1 N3 N4 "), std::string::npos) << text;
    EXPECT_NE(text.find("\nLS1 N4 0 4e-10\n"), std::string::npos) << text;
    EXPECT_NE(text.find("* Inductors: CP<slot> is the capacitance across each\n"), std::string::npos) << text;
    models.capacitor.reset();
    EXPECT_NE(spiceSubcircuit(ladder, models, {}).find("C1 ANT N3 3e-13\nLS1 N3 0 4e-10\n"), std::string::npos);
    // Zero parasitics must leave neither elements nor notes behind. The capacitor's Q law was
    // reset above, so the text to match has the inductor's law alone.
    models.inductorCpPf = models.capacitorEslNh = 0;
    EXPECT_EQ(spiceSubcircuit(ladder, models, {}), spiceSubcircuit(ladder, PartModels{PartModel{50, 900, 0.5}, std::nullopt}, {}));
}

}  // namespace
}  // namespace ostrelic
