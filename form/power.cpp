/*
 * Works out how the available power splits at the points of slot 0, before and after the ladder,
 * and words the part models in one line. Measured shares are computed afresh on each call, while
 * matched ones with lossy parts are looked up in lossyPower, so these are as current as the
 * refresh that filled it. powerColumns gathers both for the whole sweep.
 */
#include "form/power.h"

#include "matching/part_library.h"

namespace ostrelic {
namespace {

Impedance measuredImpedance(const WindowState& s, std::size_t k) { return settled({s.RMeas[0][k], s.XMeas[0][k]}); }

}  // namespace

PowerFractions measuredPower(const WindowState& s, int k) {
    const auto i = static_cast<std::size_t>(k);
    return idealPowerFractions(measuredImpedance(s, i), {s.GamReMeas[0][i], s.GamImMeas[0][i]});
}

// Ideal parts lose nothing, so their shares follow from the matched reflection; lossy ones
// were worked out with it.
PowerFractions matchedPower(const Form1& form, int k) {
    const WindowState& s = form.state;
    const auto i = static_cast<std::size_t>(k);
    if (form.partModels().ideal())
        return idealPowerFractions(measuredImpedance(s, i), {s.GamReMatched[0][i], s.GamImMatched[0][i]});
    const Form1::PowerArrays& p = form.lossyPower;
    return {p.delivered[0][i], p.reflected[0][i], p.dissipated[0][i]};
}

PowerColumns powerColumns(const Form1& form) {
    PowerColumns columns;
    // Points count from 1 and the vectors from 0, so point k ends up at element k - 1. Without
    // points both columns stay empty.
    for (int k = 1; k <= pointCount(form.state); ++k) {
        columns.measured.push_back(measuredPower(form.state, k));
        columns.matched.push_back(matchedPower(form, k));
    }
    return columns;
}

std::string partsLine(const PartModels& models) {
    if (models.ideal()) return "Ideal parts";
    const auto family = [](const char* name, const std::optional<PartModel>& model, const char* parasitic,
                           double amount, const char* unit, const std::shared_ptr<const PartLibrary>& library) {
        // A library is named ahead of any Q law or parasitic of the same family.
        if (library)
            return std::string(name) + " measured, " + std::to_string(library->parts().size()) +
                   (library->parts().size() == 1 ? " part of " : " parts of ") + library->folder();
        // The word ideal appears when there is neither a law nor a parasitic. A Cp of 0.12 without
        // a law gives "inductors Cp 0.12 pF".
        std::string text = std::string(name) + (model ? " Q " + partModelText(*model) : amount == 0 ? " ideal" : "");
        if (amount != 0) text += std::string(" ") + parasitic + " " + roundTripText(amount) + " " + unit;
        return text;
    };
    return (models.qLawOnly() ? "Lossy parts: " : "Parts as built: ") +
           family("inductors", models.inductor, "Cp", models.inductorCpPf, "pF", models.inductorLibrary) + ", " +
           family("capacitors", models.capacitor, "ESL", models.capacitorEslNh, "nH", models.capacitorLibrary);
}

}  // namespace ostrelic
