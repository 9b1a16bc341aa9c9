#include <vector>

#include "form/form.h"
#include "matching/ladder.h"

namespace ostrelic {
namespace {

std::optional<double> numberOf(const Entry& e, const NumberLocale& locale) {
    if (e.isNumber()) return e.number;
    if (e.isText()) return strictParse(e.text, locale);
    return std::nullopt;
}

}  // namespace

// The run of checked slots, ending at the first unchecked one. A slot with no kind chosen,
// or whose value is not a number in the user's locale, has no part to apply.
std::vector<LadderPart> Form1::checkedLadder(const std::array<Entry, 4>& values) const {
    std::vector<LadderPart> ladder;
    for (std::size_t m = 0; m < 4; ++m) {
        if (Match[m].Value() != 1) break;
        const auto kind = partKindAt(Component[m].ListIndex());
        ladder.push_back({kind.value_or(PartKind::SeriesL), kind ? numberOf(values[m], locale) : std::nullopt});
    }
    return ladder;
}

// The ladder is read once per call: nothing changes the controls while it runs. RWork and
// XWork are left holding the matched impedance of the last trace slot calculated.
void Form1::CalcMatching(std::array<Entry, 4>& values, SlotPointArray& gamRe, SlotPointArray& gamIm,
                         SlotPointArray& swr) {
    const std::vector<LadderPart> ladder = checkedLadder(values);
    for (int s = 0; s <= state.LastSlot && s <= 1; ++s) {
        const auto si = static_cast<std::size_t>(s);
        const LadderPoints points{loadedPoints(state, state.Omega), loadedPoints(state, state.RMeas[si]),
                                  loadedPoints(state, state.XMeas[si]), loadedPoints(state, state.RWork),
                                  loadedPoints(state, state.XWork), loadedPoints(state, gamRe[si]),
                                  loadedPoints(state, gamIm[si]), loadedPoints(state, swr[si])};
        if (partModels.ideal()) {
            applyLadder(ladder, points);
            continue;
        }
        applyLossyLadder(ladder, partModels, points,
                         {loadedPoints(state, lossyPower.delivered[si]), loadedPoints(state, lossyPower.reflected[si]),
                          loadedPoints(state, lossyPower.dissipated[si])});
    }
}

}  // namespace ostrelic
