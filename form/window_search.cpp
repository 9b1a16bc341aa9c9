/*
 * Compares two search inputs one aspect at a time and names the first difference in a sentence, or
 * gives nullopt when none is found. Measurements come first, then slots, kinds, value lists,
 * bands, losses and options. The order matters: each comparison by index relies on an earlier
 * check having found the sizes equal.
 */
#include "form/window_search.h"

#include <algorithm>

namespace ostrelic {

std::optional<std::string> changedMeasurements(const SearchInput& was, const SearchInput& now) {
    const auto samePoints = [](const SearchMeasurement& a, const SearchMeasurement& b) {
        // The targets are left out, so a change of bands alone is not taken for another
        // measurement.
        return a.omega == b.omega && a.r == b.r && a.x == b.x;
    };
    // The first measurement is the loaded one; any after it were added beside it.
    if (was.measurements.empty() != now.measurements.empty() ||
        (!was.measurements.empty() && !samePoints(was.measurements[0], now.measurements[0])))
        return "The loaded measurement";
    // The sizes go first because std::equal with three iterators reads as many elements of now as
    // was has. Going from one measurement to two, with the first unchanged, ends here.
    if (was.measurements.size() != now.measurements.size() ||
        !std::equal(was.measurements.begin(), was.measurements.end(), now.measurements.begin(), samePoints))
        return "The added measurements";
    return std::nullopt;
}

std::optional<std::string> searchInputsChanged(const SearchInput& was, const SearchInput& now) {
    const auto changed = [](const std::string& what) {
        return std::optional<std::string>(what + " changed while the search ran: it was cancelled.");
    };
    const auto kinds = [](const SearchSlot& slot) {
        std::vector<PartKind> out;
        for (const KindValues& k : slot.kinds) out.push_back(k.kind);
        return out;
    };
    if (const auto measurements = changedMeasurements(was, now)) return changed(*measurements);
    if (was.ladder.size() != now.ladder.size()) return changed("The slots that are on");
    for (std::size_t m = 0; m < was.ladder.size(); ++m)
        if (kinds(was.ladder[m]) != kinds(now.ladder[m])) return changed("A slot's kind");
    // Kinds match slot by slot by now, so what still differs is put down to the values.
    if (was.ladder != now.ladder) return changed("A slot's value list");
    for (std::size_t i = 0; i < was.measurements.size(); ++i)
        if (was.measurements[i].targets != now.measurements[i].targets) return changed("The bands");
    if (was.models != now.models) return changed("The parts' losses");
    if (was.fewer != now.fewer || was.objective != now.objective || was.inductorTolerance != now.inductorTolerance ||
        was.capacitorTolerance != now.capacitorTolerance || was.best != now.best)
        return changed("The search's options");
    return std::nullopt;
}

}  // namespace ostrelic
