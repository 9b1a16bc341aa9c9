/*
 * Builds the search's input from a snapshot of the window's work and finds the first reason why a
 * search cannot run. searchedWork takes the snapshot, searchUnavailable checks it, and
 * searchInputOf or librarySearchInputOf then turns it into measurements, ladder choices and limits
 * for runChosenSearch; judgingOf gathers what the resulting rows are judged by. The builders pass
 * over unreadable bands, tolerances and efficiency files without a message, so searchUnavailable
 * has to come first. Frequencies, labels, efficiency files and measurements share one order, and
 * an index into one is used for the others.
 */
#include "work/search_input.h"

#include <algorithm>
#include <array>

#include "form/added_measurements.h"
#include "form/search_options.h"
#include "matching/library_search.h"
#include "matching/tolerance_text.h"
#include "matching/yield.h"

namespace ostrelic {
namespace {

// Empty text means no tolerance and is accepted; part and unit only fill the message.
std::optional<std::string> toleranceProblem(const std::string& text, const char* part, const char* unit) {
    if (text.empty() || toleranceOfText(text)) return std::nullopt;
    return std::string("The ") + part + " tolerance must be N% or a number of " + unit + ", not below 0: '" + text + "'.";
}

// Unreadable text gives nullopt just as empty text does, so toleranceProblem must have refused it
// before.
std::optional<Tolerance> toleranceOf(const std::string& text) {
    return text.empty() ? std::nullopt : toleranceOfText(text);
}

// The scan starts at the second measurement, like the other loops over added ones here, so
// work.measurements must hold at least one element.
bool anyAddedOn(const Work& work) {
    return std::any_of(work.measurements.begin() + 1, work.measurements.end(), [](const Sweep& m) { return m.on; });
}

// A band's own refusal, naming it: "Band 3: the low edge lies above the high edge."
std::string bandProblem(const std::string& name, const std::string& why) { return name + ": " + why + "."; }

// The measurements the work's search takes, in its order.
std::vector<const Sweep*> searchedSweeps(const Work& work) {
    // The loaded measurement comes first whatever its on flag says, then the added ones that are
    // on, in their own order. scoredInputOf builds its measurements in the same order; change both
    // together. The pointers refer into work and last only as long as it is unchanged.
    std::vector<const Sweep*> sweeps{&work.loaded()};
    if (work.search.allMeasurements)
        for (auto added = work.measurements.begin() + 1; added != work.measurements.end(); ++added)
            if (added->on) sweeps.push_back(&*added);
    return sweeps;
}

// Those measurements by name, as a line names them.
std::vector<std::string> searchedLabels(const Work& work) {
    std::vector<std::string> labels;
    // The loaded measurement is recognised by its address, so an added one with the same label is
    // still named by its label.
    for (const Sweep* sweep : searchedSweeps(work))
        labels.push_back(sweep == &work.loaded() ? "the loaded measurement" : "'" + sweep->label + "'");
    return labels;
}

// The efficiency file of each of them (nullptr for none).
std::vector<const EfficiencyFile*> searchedEfficiencies(const Work& work) {
    std::vector<const EfficiencyFile*> files;
    for (const Sweep* sweep : searchedSweeps(work)) {
        // The loaded measurement's file is kept with the search options, an added one's with its
        // own sweep.
        const auto& file = sweep == &work.loaded() ? work.search.loadedEfficiency : sweep->efficiency;
        files.push_back(file ? &*file : nullptr);
    }
    return files;
}

// Why the loaded measurement cannot be searched: none is loaded, or a band that is on holds
// none of its points.
std::optional<std::string> measurementUnavailable(const Work& work, const NumberLocale& locale) {
    // Tested before the bands, so that the message speaks of the missing data and not of an empty
    // band.
    if (work.loaded().data.points.empty()) return "No data: load a measurement first.";
    if (const auto band =
            scoredPoints(frequenciesOf(work.loaded().data.points), edgesOfBandsOn(work.bands, locale))
                .emptyBand)
        return searchBandName(*band) + " holds no point of the measurement: nothing to score there.";
    return std::nullopt;
}

}  // namespace

// One measurement can add several names, one for each band it falls short of. With no added
// measurement on, the list is empty.
std::vector<std::string> addedShortOfBands(const Work& work, const NumberLocale& locale) {
    std::vector<std::string> names;
    for (auto added = work.measurements.begin() + 1; added != work.measurements.end(); ++added)
        if (added->on)
            for (std::string& name : bandsShortOf(added->label, frequenciesOf(added->data.points),
                                                  edgesOfBandsOn(work.bands, locale)))
                names.push_back(std::move(name));
    return names;
}

// The slot's present value and its on flag are not looked at: the whole value list of its kind is
// offered to the search.
SearchSlot searchSlotOf(const WorkSlot& slot, const ValueLists& lists) {
    // A slot without a kind applies no part, whatever its value: there is nothing to choose.
    SearchSlot searched;
    if (slot.kind) searched.kinds.push_back(lists.valuesOf(*slot.kind));
    return searched;
}

// A slotCount of 0 takes the number of parts in the window's ladder. A larger one is capped by the
// slot options: 6 asked for with 4 options gives 4, which keeps the index into slotOptions within
// range.
std::size_t searchedSlots(const Work& work, const NumberLocale& locale) {
    const SearchOptions& options = work.search;
    return options.slotCount > 0 ? std::min(options.slotCount, options.slotOptions.size())
                                 : ladderOfSlots(work.ladder, locale).size();
}

SearchMeasurement searchedMeasurementOf(const Work& work, const Sweep& sweep, const NumberLocale& locale) {
    SearchMeasurement m;
    std::vector<double> freq;
    for (const MeasuredPoint& p : sweep.data.points) {
        // The index is taken before this point is appended, so it is the point's own position: for
        // the third point omega holds two entries and 2 is noted.
        if (p.beyondUnit) m.beyondUnit.push_back(m.omega.size());
        freq.push_back(p.Freq);
        m.omega.push_back(p.Omega);
        m.r.push_back(p.R);
        m.x.push_back(p.X);
    }
    // freq runs parallel to omega, r and x, so the positions found in it serve as indices into all
    // of them.
    m.targets = scoredPoints(freq, edgesOfBandsOn(work.bands, locale)).positions;
    return m;
}

// Fills in what is scored, without a ladder, result count or tolerances; searchInputOf adds those.
// searchUnavailable also uses it alone, for checks that need no slots.
SearchInput scoredInputOf(const Work& work, const NumberLocale& locale) {
    SearchInput in;
    in.measurements.push_back(searchedMeasurementOf(work, work.loaded(), locale));
    if (work.search.allMeasurements)
        for (auto added = work.measurements.begin() + 1; added != work.measurements.end(); ++added)
            if (added->on) in.measurements.push_back(searchedMeasurementOf(work, *added, locale));
    in.models = work.parts;
    // The further bands are scored with the window's own; bands that cannot be read are
    // refused before any search (searchUnavailable).
    const auto bands = searchBandsOf(work, locale);
    const auto* list = std::get_if<std::vector<BandTarget>>(&bands);
    // Without readable bands the input goes back with measurements and models only, and no ranking
    // is set.
    if (!list) return in;
    const std::vector<std::vector<double>> freqs = searchedFrequencies(work);
    // This has to precede the efficiency lookup and rankBy, which both work from the points scored
    // in these measurements. freqs has one list for each measurement, in the same order.
    if (!work.search.bands.empty()) scoreBands(in.measurements, freqs, *list);
    // It ranks by the margin over the bands' targets and by total efficiency, as the rows are
    // judged (judgingOf); efficiency files that do not serve are refused before any search.
    const auto efficiency = scoredEfficienciesOf(work, in);
    // A message instead of values is treated like no efficiency files at all: rankBy gets an empty
    // list.
    const auto* each = std::get_if<std::vector<double>>(&efficiency);
    rankBy(in, scoredFrequencies(in, freqs), *list, each ? *each : std::vector<double>{});
    return in;
}

std::variant<std::vector<BandTarget>, std::string> searchBandsOf(const Work& work, const NumberLocale& locale) {
    return searchBands(work.bands, work.search, locale);
}

// searchBandsProblem indexes these names by a band's position in the searched list, so both must
// run the same way: window bands that are on, then the further bands. Further bands are numbered
// after all window bands, on or off. With two window bands, only the second on, and one further
// band, the indices named are 1 and 2.
std::vector<std::string> searchBandNames(const Work& work) {
    std::vector<std::string> names;
    for (std::size_t b = 0; b < work.bands.size(); ++b)
        if (work.bands[b].on) names.push_back(searchBandName(b));
    for (std::size_t i = 0; i < work.search.bands.size(); ++i) names.push_back(searchBandName(work.bands.size() + i));
    return names;
}

std::optional<std::string> searchBandsProblem(const Work& work, const NumberLocale& locale) {
    const SearchOptions& options = work.search;
    const auto bands = searchBandsOf(work, locale);
    if (const auto* why = std::get_if<std::string>(&bands)) return *why;
    const auto& list = std::get<std::vector<BandTarget>>(bands);
    const auto names = searchBandNames(work);
    // Either no band has a target or all have: of three bands, 0 or 3 targets pass, while 1 or 2
    // are refused.
    const auto targeted = std::count_if(list.begin(), list.end(), [](const BandTarget& b) { return b.target; });
    if (targeted > 0 && targeted != static_cast<std::ptrdiff_t>(list.size()))
        return std::string("Targets on some bands only: give every band that is searched a target, or none.");
    // The objective fixes one unit for all targets: decibels for delivered power, VSWR otherwise.
    const TargetUnit unit = options.objective == Objective::Power ? TargetUnit::Decibel : TargetUnit::Vswr;
    for (std::size_t b = 0; b < list.size(); ++b)
        if (list[b].target && list[b].unit != unit)
            return bandProblem(names[b], unit == TargetUnit::Vswr ? "a target in dB needs the delivered power objective"
                                                                  : "with the delivered power objective a target is "
                                                                    "a level in dB, e.g. -1.5dB");
    // Mixed targets have already been refused, so a count of 0 is the only case left to catch.
    if (options.yieldSamples > 0 && targeted == 0) return std::string("The yield needs a target on every band.");
    const auto freqs = searchedFrequencies(work);
    const auto labels = searchedLabels(work);
    // Each measurement must have a point in each band, not just one of them; the first pair
    // without a point is reported.
    for (std::size_t m = 0; m < freqs.size(); ++m)
        for (std::size_t b = 0; b < list.size(); ++b)
            if (pointsWithin(freqs[m], list[b].edgesGHz()).count == 0)
                return bandProblem(names[b], "it holds no point of " + labels[m]);
    return std::nullopt;
}

std::vector<std::vector<double>> searchedFrequencies(const Work& work) {
    std::vector<std::vector<double>> out;
    for (const Sweep* sweep : searchedSweeps(work)) out.push_back(frequenciesOf(sweep->data.points));
    return out;
}

// An empty list means that no measurement has an efficiency file, which is no error. A message
// means that files are given for some measurements only, or that a file fails at a point scored.
// The points come from search, which must therefore be built from the same work.
std::variant<std::vector<double>, std::string> scoredEfficienciesOf(const Work& work, const SearchInput& search) {
    const auto files = searchedEfficiencies(work);
    const auto labels = searchedLabels(work);
    // The list always holds the loaded measurement's entry, so this never compares 0 with 0.
    if (std::count(files.begin(), files.end(), nullptr) == static_cast<std::ptrdiff_t>(files.size()))
        return std::vector<double>{};
    std::vector<const EfficiencyCurve*> curves;
    for (std::size_t m = 0; m < files.size(); ++m) {
        if (!files[m]) return "No efficiency file for " + labels[m] + ": choose one for every measurement searched, or none.";
        curves.push_back(&files[m]->curve);
    }
    // By now each measurement has its curve, so the index in a gap fits files and labels alike.
    auto at = scoredEfficiencies(curves, scoredFrequencies(search, searchedFrequencies(work)));
    if (const auto* gap = std::get_if<EfficiencyGap>(&at))
        return "The efficiency file '" + files[gap->measurement]->path + "' " + gap->why + ", a point of " +
               labels[gap->measurement] + " that is scored.";
    return std::get<std::vector<double>>(at);
}

// The thread count comes from search, the sample count and seed from the work's options. Bands are
// read before efficiencies, so a band's message comes first when both fail.
std::variant<BandJudging, std::string> judgingOf(const Work& work, const NumberLocale& locale, const SearchInput& search) {
    BandJudging judging;
    auto bands = searchBandsOf(work, locale);
    if (const auto* why = std::get_if<std::string>(&bands)) return *why;
    judging.bands = std::move(std::get<std::vector<BandTarget>>(bands));
    judging.yieldSamples = work.search.yieldSamples;
    judging.seed = work.search.seed;
    judging.threads = search.threads;
    auto efficiency = scoredEfficienciesOf(work, search);
    if (const auto* why = std::get_if<std::string>(&efficiency)) return *why;
    judging.efficiency = std::move(std::get<std::vector<double>>(efficiency));
    return judging;
}

std::optional<std::vector<Combination>> runChosenSearch(bool perCount, const SearchInput& search,
                                                        std::stop_token stop, const SearchProgress& progress,
                                                        SearchNotes* notes) {
    return perCount ? searchPerCount(search, stop, progress, notes) : runSearch(search, stop, progress, notes);
}

SearchInput searchInputOf(const Work& work, const ValueLists& lists, unsigned threads) {
    const SearchOptions& options = work.search;
    SearchInput in = scoredInputOf(work, lists.locale);
    in.best = options.results;
    in.threads = threads;
    // Each slot starts with what the window shows; the loop below then replaces the choices of
    // those whose option says so. The order of the slots is the order of the ladder.
    for (std::size_t m = 0; m < searchedSlots(work, lists.locale); ++m) in.ladder.push_back(searchSlotOf(work.ladder[m], lists));
    for (std::size_t m = 0; m < in.ladder.size(); ++m) {
        const SlotOption& option = options.slotOptions[m];
        // With slot 0 on AsWindow and showing an inductor, and slot 1 on AnyKind, the search gets
        // the inductor list for slot 0 and the lists of all kinds in kPartKinds for slot 1.
        switch (option.mode) {
            case SlotOption::Mode::AsWindow: break;
            case SlotOption::Mode::Kind: in.ladder[m].kinds = {lists.valuesOf(option.kind)}; break;
            case SlotOption::Mode::AnyKind:
                in.ladder[m].kinds.clear();
                for (PartKind kind : kPartKinds) in.ladder[m].kinds.push_back(lists.valuesOf(kind));
                break;
            case SlotOption::Mode::Keep:
                // Keep swaps the value lists for a single fixed part. If the slot shows no part it
                // stays as the window has it, a case searchUnavailable refuses beforehand.
                if (const auto part = shownPart(work.ladder[m], lists.locale))
                    in.ladder[m] = SearchSlot::fixedPart(part->kind, *part->value);
                break;
        }
    }
    in.fewer = options.fewer;
    in.reducible = options.reducible;
    in.objective = options.objective;
    in.inductorTolerance = toleranceOf(options.inductorTolerance);
    in.capacitorTolerance = toleranceOf(options.capacitorTolerance);
    return in;
}

// The result of the fit is not read here; searchUnavailable makes the same fit and reports its
// refusal.
SearchInput librarySearchInputOf(const Work& work, const ValueLists& lists, unsigned threads) {
    SearchInput in = searchInputOf(work, lists, threads);
    fitToLibraries(in);
    return in;
}

// The options replace those in the copy only; the form is not changed.
Work searchedWork(const Form1& form, const SearchOptions& options) {
    Work work = workOf(form);
    work.search = options;
    return work;
}

// Returns the first reason found, and the order matters: data and slots are settled before bands,
// and bands before anything that scores with them. A new check belongs after those whose outcome
// it relies on.
std::optional<std::string> searchUnavailable(const Work& work, const ValueLists& lists) {
    const SearchOptions& options = work.search;
    const NumberLocale& locale = lists.locale;
    if (auto why = measurementUnavailable(work, locale)) return why;
    const std::size_t slots = searchedSlots(work, locale);
    if (slots == 0) return "No matching slot is on: switch on the slots to search.";
    for (std::size_t m = 0; m < slots; ++m) {
        const SlotOption::Mode mode = options.slotOptions[m].mode;
        if (mode == SlotOption::Mode::Keep && !shownPart(work.ladder[m], locale))
            return searchSlotName(m) + " has no part to keep: choose its kind and value first.";
    }
    if (auto why = toleranceProblem(options.inductorTolerance, "inductor", "nH")) return why;
    if (auto why = toleranceProblem(options.capacitorTolerance, "capacitor", "pF")) return why;
    // Both limits are allowed values.
    if (options.results < 1 || options.results > kMaxResults)
        return "The number of results must lie between 1 and " + std::to_string(kMaxResults) + ".";
    if (options.perCount && !options.fewer)
        return std::string("The best of each number of parts needs \"Also fewer parts\".");
    // A sample count of 0 passes, as it asks for no yield.
    if (options.yieldSamples > kMaxYieldSamples)
        return "The yield takes 1 to " + std::to_string(kMaxYieldSamples) + " samples.";
    if (auto why = searchBandsProblem(work, locale)) return why;
    // The bands have just passed, so scoredInputOf gets beyond its early return. Declaring
    // efficiency inside the condition keeps it alive while why points into it.
    if (const auto efficiency = scoredEfficienciesOf(work, scoredInputOf(work, locale));
        const auto* why = std::get_if<std::string>(&efficiency))
        return *why;
    // A measurement that does not reach a band would be scored at fewer points than the others.
    if (options.allMeasurements && anyAddedOn(work))
        if (const auto shortOf = addedShortOfBands(work, locale); !shortOf.empty())
            return "Not every measurement reaches the bands that are on: " + shortOf.front() +
                   ". Switch it off or search the loaded measurement alone.";
    // A library's parts must be measured at every point scored, and have no tolerance.
    SearchInput in = searchInputOf(work, lists);
    // The fit is tried on a local input, so nothing of it reaches the caller but the refusal.
    if (const LibraryFit fit = fitToLibraries(in); !fit.refusal.empty()) return fit.refusal + ".";
    return unmatchable(scoredInputOf(work, locale));
}

}  // namespace ostrelic
