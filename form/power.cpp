/*
 * Gives the power shares per point from the arrays the window state and the form hold. Ideal parts
 * have their shares derived on the spot from impedance and reflection, while lossy ones are looked
 * up in lossyPower, so matched shares are only as current as the last refresh. The text line for
 * the part models is built here too.
 */
#include "form/power.h"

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
    // The impedance passed is still the measured one, the antenna's own; only the reflection is
    // that seen through the ladder.
    if (form.partModels.ideal())
        return idealPowerFractions(measuredImpedance(s, i), {s.GamReMatched[0][i], s.GamImMatched[0][i]});
    const Form1::PowerArrays& p = form.lossyPower;
    return {p.delivered[0][i], p.reflected[0][i], p.dissipated[0][i]};
}

PowerColumns powerColumns(const Form1& form) {
    PowerColumns columns;
    // Points count from 1 and the vectors from 0, so point k lands at index k - 1 of both columns.
    for (int k = 1; k <= pointCount(form.state); ++k) {
        columns.measured.push_back(measuredPower(form.state, k));
        columns.matched.push_back(matchedPower(form, k));
    }
    return columns;
}

std::string partsLine(const PartModels& models) {
    if (models.ideal()) return "Ideal parts";
    const auto family = [](const char* name, const std::optional<PartModel>& model) {
        return std::string(name) + (model ? " Q " + partModelText(*model) : " ideal");
    };
    return "Lossy parts: " + family("inductors", models.inductor) + ", " + family("capacitors", models.capacitor);
}

}  // namespace ostrelic
