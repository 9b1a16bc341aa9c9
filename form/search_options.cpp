#include "form/search_options.h"

#include <algorithm>

#include "form/best_values.h"
#include "form/form.h"
#include "form/readout.h"

namespace ostrelic {
namespace {

// The kind the search puts in slot m: the option's, or the main window's.
std::optional<PartKind> kindOf(const Form1& form, const SearchOptions& options, std::size_t m) {
    const SlotOption& slot = options.slotOptions[m];
    if (slot.mode == SlotOption::Mode::Kind) return slot.kind;
    return form.kindAt(static_cast<int>(m));
}

std::vector<Entry> entriesOf(const std::vector<std::string>& texts) {
    std::vector<Entry> entries;
    for (const std::string& text : texts) entries.push_back(Entry::of(text));
    return entries;
}

bool anyAddedOn(const Form1& form) {
    return std::any_of(form.addedMeasurements.begin(), form.addedMeasurements.end(),
                       [](const AddedMeasurement& m) { return m.on; });
}

std::optional<std::string> notOffered(const char* what) {
    return std::string("The search does not offer ") + what + " yet.";
}

}  // namespace

std::optional<std::string> searchUnavailable(const Form1& form, const SearchOptions& options) {
    if (auto why = bestValuesUnavailable(form)) return why;
    const std::size_t on = form.checkedLadder(form.state.CompValue).size();
    for (std::size_t m = 0; m < on; ++m) {
        if (options.slotOptions[m].mode == SlotOption::Mode::AnyKind) return notOffered("any kind in a slot");
        if (options.slotOptions[m].mode == SlotOption::Mode::Keep) return notOffered("keeping a part");
    }
    if (options.fewer) return notOffered("fewer parts");
    if (options.objective == SearchObjective::Power) return notOffered("the delivered power as objective");
    if (!options.inductorTolerance.empty() || !options.capacitorTolerance.empty()) return notOffered("tolerances");
    if (options.allMeasurements && anyAddedOn(form)) {
        if (const auto shortOf = measurementsShortOfBands(form); !shortOf.empty())
            return "Not every measurement reaches the bands that are on: " + shortOf.front() + ".";
        return notOffered("several measurements at once");
    }
    if (options.results < 1 || options.results > kMaxResults)
        return "The number of results must lie between 1 and " + std::to_string(kMaxResults) + ".";
    return std::nullopt;
}

SearchInput searchInputOf(const Form1& form, const SearchOptions& options, unsigned threads) {
    SearchInput in = bestValuesSearch(form, options.results, threads);
    for (std::size_t m = 0; m < in.ladder.size(); ++m) {
        if (options.slotOptions[m].mode != SlotOption::Mode::Kind) continue;
        const auto kind = kindOf(form, options, m);
        in.ladder[m] = {*kind, candidatesOf(entriesOf(form.valueListTexts(kind)), form.locale)};
    }
    return in;
}

Ladder ladderOf(const SearchInput& input, const Combination& combination) {
    Ladder ladder;
    for (std::size_t m = 0; m < combination.ladder.size() && m < input.ladder.size(); ++m)
        ladder.push_back({input.ladder[m].kind, combination.ladder[m].value});
    return ladder;
}

}  // namespace ostrelic

namespace ostrelic {

std::array<std::string, 8> resultCells(const SearchInput& input, const Combination& combination, std::size_t rank) {
    const Ladder ladder = ladderOf(input, combination);
    return {std::to_string(rank),
            ladderText(ladder),
            std::to_string(ladder.size()),
            fixedDecimals(combination.figures.worst, 3),
            fixedDecimals(combination.figures.mean, 3),
            "",
            "",
            ""};
}

std::string resultLine(const SearchInput& input, const Combination& combination) {
    const auto cells = resultCells(input, combination, 1);
    return cells[1] + ": worst VSWR " + cells[3] + ", mean " + cells[4];
}

}  // namespace ostrelic
