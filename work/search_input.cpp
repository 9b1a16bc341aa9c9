#include "work/search_input.h"

#include <algorithm>
#include <array>

#include "form/added_measurements.h"
#include "form/best_values.h"
#include "form/search_options.h"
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

std::array<std::optional<BandEdgesGHz>, 2> bandEdgesOn(const Work& work, const NumberLocale& locale) {
    std::array<std::optional<BandEdgesGHz>, 2> edges;
    for (std::size_t b = 0; b < edges.size(); ++b)
        if (work.bands[b].on) edges[b] = bandEdgesOfText(work.bands[b].low, work.bands[b].high, locale);
    return edges;
}

bool anyAddedOn(const Work& work) {
    return std::any_of(work.measurements.begin() + 1, work.measurements.end(), [](const Sweep& m) { return m.on; });
}

std::string slotName(std::size_t m) { return "Slot " + std::to_string(m); }

// Slot m as the search takes it from the main window: its kind over its list's values, or no
// kind at all. A slot without a kind applies no part, whatever its value: there is nothing to
// choose.
SearchSlot searchSlotOf(const WorkSlot& slot, const ValueLists& lists) {
    SearchSlot searched;
    if (slot.kind) searched.kinds.push_back(lists.valuesOf(*slot.kind));
    return searched;
}

}  // namespace

std::size_t searchedSlots(const Work& work, const NumberLocale& locale) {
    const SearchOptions& options = work.search;
    return options.slotCount > 0 ? std::min(options.slotCount, options.slotOptions.size())
                                 : ladderOfSlots(work.ladder, locale).size();
}

SearchMeasurement searchedMeasurementOf(const Work& work, const Sweep& sweep, const NumberLocale& locale) {
    SearchMeasurement m;
    std::vector<double> freq;
    for (const MeasuredPoint& p : sweep.data.points) {
        freq.push_back(p.Freq);
        m.omega.push_back(p.Omega);
        m.r.push_back(p.R);
        m.x.push_back(p.X);
    }
    m.targets = scoredPoints(freq, bandEdgesOn(work, locale)).positions;
    return m;
}

SearchInput scoredInputOf(const Work& work, const NumberLocale& locale) {
    SearchInput in;
    in.measurements.push_back(searchedMeasurementOf(work, work.loaded(), locale));
    if (work.search.allMeasurements)
        for (auto added = work.measurements.begin() + 1; added != work.measurements.end(); ++added)
            if (added->on) in.measurements.push_back(searchedMeasurementOf(work, *added, locale));
    in.models = work.parts;
    return in;
}

SearchInput searchInputOf(const Work& work, const ValueLists& lists, unsigned threads) {
    const SearchOptions& options = work.search;
    SearchInput in = scoredInputOf(work, lists.locale);
    in.best = options.results;
    in.threads = threads;
    for (std::size_t m = 0; m < searchedSlots(work, lists.locale); ++m) in.ladder.push_back(searchSlotOf(work.ladder[m], lists));
    for (std::size_t m = 0; m < in.ladder.size(); ++m) {
        const SlotOption& option = options.slotOptions[m];
        switch (option.mode) {
            case SlotOption::Mode::AsWindow: break;
            case SlotOption::Mode::Kind: in.ladder[m].kinds = {lists.valuesOf(option.kind)}; break;
            case SlotOption::Mode::AnyKind:
                in.ladder[m].kinds.clear();
                for (PartKind kind : kPartKinds) in.ladder[m].kinds.push_back(lists.valuesOf(kind));
                break;
            case SlotOption::Mode::Keep:
                if (const auto part = shownPart(work.ladder[m], lists.locale))
                    in.ladder[m] = SearchSlot::fixedPart(part->kind, *part->value);
                break;
        }
    }
    in.fewer = options.fewer;
    in.objective = options.objective;
    in.inductorTolerance = toleranceOf(options.inductorTolerance);
    in.capacitorTolerance = toleranceOf(options.capacitorTolerance);
    return in;
}

SearchInput librarySearchInputOf(const Work& work, const ValueLists& lists, unsigned threads) {
    SearchInput in = searchInputOf(work, lists, threads);
    fitToLibraries(in);
    return in;
}

Work searchedWork(const Form1& form, const SearchOptions& options) {
    Work work = workOf(form);
    work.search = options;
    return work;
}

std::size_t searchedSlots(const Form1& form, const SearchOptions& options) {
    return searchedSlots(searchedWork(form, options), form.locale);
}

SearchInput searchInputOf(const Form1& form, const SearchOptions& options, unsigned threads) {
    return searchInputOf(searchedWork(form, options), valueListsOf(form), threads);
}

SearchInput librarySearchInputOf(const Form1& form, const SearchOptions& options, unsigned threads) {
    return librarySearchInputOf(searchedWork(form, options), valueListsOf(form), threads);
}

std::optional<std::string> searchUnavailable(const Form1& form, const SearchOptions& options) {
    if (auto why = measurementUnavailable(form)) return why;
    const Work work = searchedWork(form, options);
    const std::size_t slots = searchedSlots(work, form.locale);
    if (slots == 0) return "No matching slot is on: switch on the slots to search.";
    for (std::size_t m = 0; m < slots; ++m) {
        const SlotOption::Mode mode = options.slotOptions[m].mode;
        if (mode == SlotOption::Mode::Keep && !shownPart(work.ladder[m], form.locale))
            return slotName(m) + " has no part to keep: choose its kind and value first.";
    }
    if (auto why = toleranceProblem(options.inductorTolerance, "inductor", "nH")) return why;
    if (auto why = toleranceProblem(options.capacitorTolerance, "capacitor", "pF")) return why;
    if (options.results < 1 || options.results > kMaxResults)
        return "The number of results must lie between 1 and " + std::to_string(kMaxResults) + ".";
    // A measurement that does not reach a band would be scored at fewer points than the others.
    if (options.allMeasurements && anyAddedOn(work))
        if (const auto shortOf = measurementsShortOfBands(form); !shortOf.empty())
            return "Not every measurement reaches the bands that are on: " + shortOf.front() +
                   ". Switch it off or search the loaded measurement alone.";
    // A library's parts must be measured at every point scored, and have no tolerance.
    SearchInput in = searchInputOf(work, valueListsOf(form));
    if (const LibraryFit fit = fitToLibraries(in); !fit.refusal.empty()) return fit.refusal + ".";
    return unmatchable(scoredInputOf(work, form.locale));
}

}  // namespace ostrelic
