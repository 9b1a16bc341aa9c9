#include "matching/netlist.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/limits.h"
#include "core/line_text.h"
#include "core/numtext.h"
#include "matching/lossy.h"

namespace ostrelic {
namespace {

// The part's loss resistance in ohm at its model's F0, where Q = Q0; the reactance is formed as
// the ladder forms it, normalised, at the angular frequency the model's ratio takes as F0's.
double lossOhmsAtF0(const LadderPart& part, const PartModel& model) {
    const double w0 = (model.f0MHz / 1000) * (kPi * 2);
    const double x = isCapacitor(part.kind) ? 20 / (w0 * *part.value) : (w0 * *part.value) / 50;
    return 50 * lossResistance(x, lossTangentAt(model, w0));
}

// How the model's loss resistance goes with frequency: as f^(1 - exponent) for an inductor
// (X grows as f), as f^(-1 - exponent) for a capacitor.
double resistanceExponent(PartFamily family, const PartModel& model) {
    return family == PartFamily::Inductor ? 1 - model.exponent : -1 - model.exponent;
}

std::string modelLine(const char* name, PartFamily family, const PartModel& model) {
    const double exponent = resistanceExponent(family, model);
    std::string line = std::string("* ") + name + " Q " + partModelText(model) + ": each resistor R<slot> is its loss at " +
                       roundTripText(model.f0MHz) + " MHz, ";
    return line + (exponent == 0 ? "the same at every frequency, as the model's is"
                                 : "which the model scales as f^" + roundTripText(exponent) +
                                       " elsewhere: it holds there alone");
}

}  // namespace

std::string spiceNumber(double value, int exponent) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific).ptr;
    const std::string text(digits, end);  // "4.7e+00": the shortest digits that read back as value
    const auto e = text.find('e');
    return text.substr(0, e) + "e" + std::to_string(std::stoi(text.substr(e + 1)) + exponent);
}

std::string spiceSubcircuit(const Ladder& ladder, const PartModels& models, std::span<const std::string> comments) {
    std::string text;
    for (const std::string& comment : comments) text += "* " + escapedLine(comment) + "\n";
    text += "* Port 1 (SRC) is the source side, port 2 (ANT) the antenna side, node 0 the ground.\n";
    if (models.inductor) text += modelLine("Inductors", PartFamily::Inductor, *models.inductor) + "\n";
    if (models.capacitor) text += modelLine("Capacitors", PartFamily::Capacitor, *models.capacitor) + "\n";
    if (models.inductorCpPf != 0) text += "* Inductors: CP<slot> is the capacitance across each\n";
    if (models.capacitorEslNh != 0) text += "* Capacitors: LS<slot> is the inductance in series with each\n";
    text += std::string(".SUBCKT ") + kSubcircuitName + " SRC ANT\n";

    // From the source toward the antenna: the last slot first.
    std::vector<std::size_t> slots;
    for (std::size_t s = ladder.size(); s-- > 0;)
        if (ladder[s].value) slots.push_back(s);
    std::size_t seriesLeft = 0;
    for (const std::size_t s : slots) seriesLeft += isSeries(ladder[s].kind);
    if (seriesLeft == 0) text += "VTHRU SRC ANT 0\n";

    std::string node = "SRC";
    int inner = 0;
    const auto newNode = [&] { return "N" + std::to_string(++inner); };
    for (const std::size_t s : slots) {
        const LadderPart& part = ladder[s];
        const bool capacitor = isCapacitor(part.kind);
        const std::optional<PartModel>& model = capacitor ? models.capacitor : models.inductor;
        const std::string name = std::to_string(s + 1);
        const std::string value = spiceNumber(*part.value, capacitor ? -12 : -9);
        text += "* slot " + std::to_string(s) + ": " + std::string(kindWord(part.kind)) + "=" +
                roundTripText(*part.value) + (capacitor ? " pF\n" : " nH\n");
        // The far end of the branch: the next node toward the antenna for a series part (ANT
        // after the last one), the ground for a shunt part.
        const bool series = isSeries(part.kind);
        const std::string far = !series ? "0" : --seriesLeft == 0 ? "ANT" : newNode();
        // The part, its loss resistor and a capacitor's ESL in a chain from node to far; an
        // inductor's Cp across the whole chain.
        struct Element {
            std::string name, value;
        };
        std::vector<Element> chain = {{(capacitor ? "C" : "L") + name, value}};
        if (model) chain.push_back({"R" + name, roundTripText(lossOhmsAtF0(part, *model))});
        if (capacitor && models.capacitorEslNh != 0) chain.push_back({"LS" + name, spiceNumber(models.capacitorEslNh, -9)});
        std::string from = node;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const std::string to = i + 1 == chain.size() ? far : newNode();
            text += chain[i].name + " " + from + " " + to + " " + chain[i].value + "\n";
            from = to;
        }
        if (!capacitor && models.inductorCpPf != 0)
            text += "CP" + name + " " + node + " " + far + " " + spiceNumber(models.inductorCpPf, -12) + "\n";
        if (series) node = far;
    }
    text += std::string(".ENDS ") + kSubcircuitName + "\n";
    return text;
}

}  // namespace ostrelic
