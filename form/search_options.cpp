#include "form/search_options.h"

#include <algorithm>
#include <cmath>

#include "core/numtext.h"
#include "core/valuelist.h"
#include "form/added_measurements.h"
#include "form/best_values.h"
#include "form/form.h"
#include "form/ladder_slots.h"
#include "form/readout.h"
#include "matching/library_search.h"
#include "matching/tolerance_text.h"

namespace ostrelic {
namespace {

std::optional<std::string> toleranceProblem(const std::string& text, const char* part, const char* unit) {
    if (text.empty() || toleranceOfText(text)) return std::nullopt;
    return std::string("The ") + part + " tolerance must be N% or a number of " + unit + ", not below 0: '" + text + "'.";
}

std::optional<Tolerance> toleranceOf(const std::string& text) {
    return text.empty() ? std::nullopt : toleranceOfText(text);
}

bool anyAddedOn(const Form1& form) {
    return std::any_of(form.addedMeasurements().begin(), form.addedMeasurements().end(),
                       [](const AddedMeasurement& m) { return m.on; });
}

std::string slotName(std::size_t m) { return "Slot " + std::to_string(m); }

// Delivered power as a share, in dB.
std::string decibels(double share, int decimals) { return fixedDecimals(10 * std::log10(share), decimals); }

// The figures a row shows, as numbers: neighbours equal here read alike at any decimals.
std::array<std::string, 5> shownFigures(const std::array<std::string, 8>& cells) {
    return {cells[3], cells[4], cells[5], cells[6], cells[7]};
}

}  // namespace

std::size_t searchedSlots(const Form1& form, const SearchOptions& options) {
    return options.slotCount > 0 ? std::min(options.slotCount, options.slotOptions.size())
                                 : ladderOn(form).size();
}

// Slots that are off keep their kind and value in the main window, so a search that fills more
// slots than are on keeps what they show, as it does for those on.
std::optional<LadderPart> shownPart(const Form1& form, std::size_t m) {
    const WorkSlot slot = slotAt(form, m);
    const auto value = appliedValue(slot, form.locale);
    if (!value) return std::nullopt;
    return LadderPart{*slot.kind, value};
}

std::optional<std::string> shownPartText(const Form1& form, std::size_t m) {
    const auto part = shownPart(form, m);
    if (!part) return std::nullopt;
    return form.state.CompNames[static_cast<std::size_t>(listIndexOf(part->kind))] + " " + roundTripText(*part->value);
}

std::optional<std::string> searchUnavailable(const Form1& form, const SearchOptions& options) {
    if (auto why = measurementUnavailable(form)) return why;
    const std::size_t slots = searchedSlots(form, options);
    if (slots == 0) return "No matching slot is on: switch on the slots to search.";
    for (std::size_t m = 0; m < slots; ++m) {
        const SlotOption::Mode mode = options.slotOptions[m].mode;
        if (mode == SlotOption::Mode::Keep && !shownPart(form, m))
            return slotName(m) + " has no part to keep: choose its kind and value first.";
    }
    if (auto why = toleranceProblem(options.inductorTolerance, "inductor", "nH")) return why;
    if (auto why = toleranceProblem(options.capacitorTolerance, "capacitor", "pF")) return why;
    if (options.results < 1 || options.results > kMaxResults)
        return "The number of results must lie between 1 and " + std::to_string(kMaxResults) + ".";
    // A measurement that does not reach a band would be scored at fewer points than the others.
    if (options.allMeasurements && anyAddedOn(form))
        if (const auto shortOf = measurementsShortOfBands(form); !shortOf.empty())
            return "Not every measurement reaches the bands that are on: " + shortOf.front() +
                   ". Switch it off or search the loaded measurement alone.";
    // A library's parts must be measured at every point scored, and have no tolerance.
    SearchInput in = searchInputOf(form, options);
    if (const LibraryFit fit = fitToLibraries(in); !fit.refusal.empty()) return fit.refusal + ".";
    return unmatchable(scoredInputOf(form, options));
}

SearchInput scoredInputOf(const Form1& form, const SearchOptions& options) {
    SearchInput in;
    in.measurements.push_back(loadedMeasurementOf(form));
    if (options.allMeasurements)
        for (const AddedMeasurement& added : form.addedMeasurements())
            if (added.on) in.measurements.push_back(searchedMeasurementOf(form, added));
    in.models = form.partModels();
    return in;
}

SearchInput librarySearchInputOf(const Form1& form, const SearchOptions& options, unsigned threads) {
    SearchInput in = searchInputOf(form, options, threads);
    fitToLibraries(in);
    return in;
}

SearchInput searchInputOf(const Form1& form, const SearchOptions& options, unsigned threads) {
    SearchInput in = scoredInputOf(form, options);
    in.best = options.results;
    in.threads = threads;
    for (std::size_t m = 0; m < searchedSlots(form, options); ++m) in.ladder.push_back(searchSlotOf(form, m));
    for (std::size_t m = 0; m < in.ladder.size(); ++m) {
        const SlotOption& option = options.slotOptions[m];
        switch (option.mode) {
            case SlotOption::Mode::AsWindow: break;
            case SlotOption::Mode::Kind: in.ladder[m].kinds = {kindValuesOf(form, option.kind)}; break;
            case SlotOption::Mode::AnyKind:
                in.ladder[m].kinds.clear();
                for (PartKind kind : kPartKinds) in.ladder[m].kinds.push_back(kindValuesOf(form, kind));
                break;
            case SlotOption::Mode::Keep:
                if (const auto part = shownPart(form, m)) in.ladder[m] = SearchSlot::fixedPart(part->kind, *part->value);
                break;
        }
    }
    in.fewer = options.fewer;
    in.objective = options.objective;
    in.inductorTolerance = toleranceOf(options.inductorTolerance);
    in.capacitorTolerance = toleranceOf(options.capacitorTolerance);
    return in;
}

SearchMeasurement searchedMeasurementOf(const Form1& form, const AddedMeasurement& added) {
    SearchMeasurement m;
    for (const MeasuredPoint& p : added.points) {
        if (p.beyondUnit) m.beyondUnit.push_back(m.omega.size());
        m.omega.push_back(p.Omega);
        m.r.push_back(p.R);
        m.x.push_back(p.X);
    }
    m.targets = scoredPoints(frequenciesOf(added), form.bandEdgesOn()).positions;
    return m;
}

Ladder resultLadder(const Combination& combination) {
    Ladder ladder;
    for (const ChosenPart& part : combination.ladder) ladder.push_back({part.kind, part.candidate.value});
    return ladder;
}

std::array<std::string, 8> resultCells(const SearchInput& input, const Combination& combination, std::size_t rank,
                                       int decimals) {
    const Ladder ladder = resultLadder(combination);
    const Figures& f = combination.figures;
    std::string robust;
    if (f.robustWorst)
        robust = input.objective == Objective::Power ? decibels(*f.robustWorst, decimals) + " dB"
                                                     : fixedDecimals(*f.robustWorst, decimals);
    return {std::to_string(rank),
            ladderText(ladder),
            std::to_string(ladder.size()),
            fixedDecimals(f.worstVswr, decimals),
            fixedDecimals(f.meanVswr, decimals),
            decibels(f.worstDelivered, decimals),
            decibels(f.meanDelivered, decimals),
            robust};
}

int resultDecimals(const SearchInput& input, const std::vector<Combination>& found) {
    constexpr int kFewest = 3, kMost = 17;
    const auto alike = [&](const Combination& a, const Combination& b, int decimals) {
        return shownFigures(resultCells(input, a, 1, decimals)) == shownFigures(resultCells(input, b, 1, decimals));
    };
    // Every pair is tried again at each count: two figures apart at some decimals can round
    // alike at one more (1.23449 and 1.23451 read 1.234 and 1.235, then both 1.2345).
    const auto apart = [&](int decimals) {
        for (std::size_t r = 1; r < found.size(); ++r)
            if (!(found[r].figures == found[r - 1].figures) && alike(found[r - 1], found[r], decimals)) return false;
        return true;
    };
    int decimals = kFewest;
    while (decimals < kMost && !apart(decimals)) ++decimals;
    return decimals;
}

std::string resultLine(const SearchInput& input, const Combination& combination) {
    const auto cells = resultCells(input, combination, 1);
    std::string line = cells[1] + ": worst VSWR " + cells[3] + ", mean " + cells[4] + "; worst delivered " + cells[5] +
                       " dB, mean " + cells[6] + " dB";
    if (!cells[7].empty()) line += "; robust worst " + cells[7];
    return line;
}

}  // namespace ostrelic
