#include "form/search_options.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numtext.h"
#include "core/valuelist.h"
#include "form/added_measurements.h"
#include "form/antenna_points.h"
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

// A band's own refusal, naming it: "Band 3: the low edge lies above the high edge."
std::string bandProblem(const std::string& name, const std::string& why) { return name + ": " + why + "."; }

// The measurements a search of these options takes, by their labels, in its order.
std::vector<std::string> searchedLabels(const Form1& form, const SearchOptions& options) {
    std::vector<std::string> labels{"the loaded measurement"};
    if (options.allMeasurements)
        for (const AddedMeasurement& added : form.addedMeasurements())
            if (added.on) labels.push_back("'" + added.label + "'");
    return labels;
}

// The efficiency file of each measurement searched, in its order (nullptr for none).
std::vector<const EfficiencyFile*> searchedEfficiencies(const Form1& form, const SearchOptions& options) {
    std::vector<const EfficiencyFile*> files{options.loadedEfficiency ? &*options.loadedEfficiency : nullptr};
    if (options.allMeasurements)
        for (const AddedMeasurement& added : form.addedMeasurements())
            if (added.on) files.push_back(added.efficiency ? &*added.efficiency : nullptr);
    return files;
}

}  // namespace

namespace {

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
    if (options.perCount && !options.fewer)
        return std::string("The best of each number of parts needs \"Also fewer parts\".");
    if (options.yieldSamples > kMaxYieldSamples)
        return "The yield takes 1 to " + std::to_string(kMaxYieldSamples) + " samples.";
    if (auto why = searchBandsProblem(form, options)) return why;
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
    // The further bands are scored with the window's own; bands that cannot be read are
    // refused before any search (searchUnavailable).
    if (!options.bands.empty()) {
        const auto bands = searchBandsOf(form, options);
        if (const auto* list = std::get_if<std::vector<BandTarget>>(&bands))
            scoreBands(in.measurements, searchedFrequencies(form, options), *list);
    }
    return in;
}

std::string searchBandName(std::size_t b) {
    constexpr const char* kNames[] = {"BAND I", "BAND II"};
    return b < 2 ? kNames[b] : "Band " + std::to_string(b + 1);
}

std::vector<std::string> searchBandNames(const Form1& form, const SearchOptions& options) {
    std::vector<std::string> names;
    for (std::size_t b = 0; b < 2; ++b)
        if (form.bandOn(static_cast<int>(b))) names.push_back(searchBandName(b));
    for (std::size_t i = 0; i < options.bands.size(); ++i) names.push_back(searchBandName(2 + i));
    return names;
}

std::optional<std::string> searchBandsProblem(const Form1& form, const SearchOptions& options) {
    const auto bands = searchBandsOf(form, options);
    if (const auto* why = std::get_if<std::string>(&bands)) return *why;
    const auto& list = std::get<std::vector<BandTarget>>(bands);
    const auto names = searchBandNames(form, options);
    const auto targeted = std::count_if(list.begin(), list.end(), [](const BandTarget& b) { return b.target; });
    if (targeted > 0 && targeted != static_cast<std::ptrdiff_t>(list.size()))
        return std::string("Targets on some bands only: give every band that is searched a target, or none.");
    const TargetUnit unit = options.objective == Objective::Power ? TargetUnit::Decibel : TargetUnit::Vswr;
    for (std::size_t b = 0; b < list.size(); ++b)
        if (list[b].target && list[b].unit != unit)
            return bandProblem(names[b], unit == TargetUnit::Vswr ? "a target in dB needs the delivered power objective"
                                                           : "with the delivered power objective a target is a "
                                                             "level in dB, e.g. -1.5dB");
    if (options.yieldSamples > 0 && targeted == 0)
        return std::string("The yield needs a target on every band.");
    const auto freqs = searchedFrequencies(form, options);
    const auto labels = searchedLabels(form, options);
    for (std::size_t m = 0; m < freqs.size(); ++m)
        for (std::size_t b = 0; b < list.size(); ++b)
            if (pointsWithin(freqs[m], list[b].edgesGHz()).count == 0)
                return bandProblem(names[b], "it holds no point of " + labels[m]);
    return std::nullopt;
}

std::variant<std::vector<BandTarget>, std::string> searchBandsOf(const Form1& form, const SearchOptions& options) {
    std::vector<BandTarget> bands;
    // A target typed for a band is read as the tool reads LO:HI@T, the edges put in front.
    const auto withTarget = [&](std::size_t b, BandTarget band, const std::string& target) -> std::optional<std::string> {
        if (!target.empty()) {
            const auto parsed = parseBandTarget("1:1@" + target);
            if (const auto* why = std::get_if<std::string>(&parsed)) return bandProblem(searchBandName(b), *why);
            band.target = std::get<BandTarget>(parsed).target;
            band.unit = std::get<BandTarget>(parsed).unit;
        }
        bands.push_back(std::move(band));
        return std::nullopt;
    };
    const auto on = form.bandEdgesOn();
    for (std::size_t b = 0; b < 2; ++b) {
        if (!on[b]) continue;
        // The edges as the window takes them (bandEdgesOn): the same points, bit for bit.
        BandTarget band;
        band.lowText = form.Text1[2 * b].Text();
        band.highText = form.Text1[2 * b + 1].Text();
        band.lowMHz = strictParse(band.lowText, form.locale).value_or(std::numeric_limits<double>::quiet_NaN());
        band.highMHz = strictParse(band.highText, form.locale).value_or(std::numeric_limits<double>::quiet_NaN());
        if (auto why = withTarget(b, std::move(band), options.bandTargets[b])) return *why;
    }
    for (std::size_t i = 0; i < options.bands.size(); ++i) {
        const SearchBand& typed = options.bands[i];
        const std::size_t b = 2 + i;
        const auto parsed = parseBandTarget(typed.low + ":" + typed.high);
        if (const auto* why = std::get_if<std::string>(&parsed)) return bandProblem(searchBandName(b), *why);
        if (auto why = withTarget(b, std::get<BandTarget>(parsed), typed.target)) return *why;
    }
    return bands;
}

std::vector<std::vector<double>> searchedFrequencies(const Form1& form, const SearchOptions& options) {
    const auto loaded = antennaPoints(form.state).freq;
    std::vector<std::vector<double>> out = {std::vector<double>(loaded.begin(), loaded.end())};
    if (options.allMeasurements)
        for (const AddedMeasurement& added : form.addedMeasurements())
            if (added.on) out.push_back(frequenciesOf(added));
    return out;
}

std::variant<BandJudging, std::string> judgingOf(const Form1& form, const SearchOptions& options,
                                                 const SearchInput& search) {
    BandJudging judging;
    auto bands = searchBandsOf(form, options);
    if (const auto* why = std::get_if<std::string>(&bands)) return *why;
    judging.bands = std::move(std::get<std::vector<BandTarget>>(bands));
    judging.yieldSamples = options.yieldSamples;
    judging.seed = options.seed;
    judging.threads = search.threads;
    auto efficiency = scoredEfficienciesOf(form, options, search);
    if (const auto* why = std::get_if<std::string>(&efficiency)) return *why;
    judging.efficiency = std::move(std::get<std::vector<double>>(efficiency));
    return judging;
}

std::variant<std::vector<double>, std::string> scoredEfficienciesOf(const Form1& form, const SearchOptions& options,
                                                                    const SearchInput& search) {
    const auto files = searchedEfficiencies(form, options);
    const auto labels = searchedLabels(form, options);
    const auto none = std::count(files.begin(), files.end(), nullptr);
    if (none == static_cast<std::ptrdiff_t>(files.size())) return std::vector<double>{};
    std::vector<const EfficiencyCurve*> curves;
    for (std::size_t m = 0; m < files.size(); ++m) {
        if (!files[m])
            return "No efficiency file for " + labels[m] + ": choose one for every measurement searched, or none.";
        curves.push_back(&files[m]->curve);
    }
    auto at = scoredEfficiencies(curves, scoredFrequencies(search, searchedFrequencies(form, options)));
    if (const auto* gap = std::get_if<EfficiencyGap>(&at))
        return "The efficiency file '" + files[gap->measurement]->path + "' " + gap->why + ", a point of " +
               labels[gap->measurement] + " that is scored.";
    return std::get<std::vector<double>>(at);
}

std::optional<std::vector<Combination>> runSearch(bool perCount, const SearchInput& search,
                                                  std::stop_token stop, const SearchProgress& progress,
                                                  SearchNotes* notes) {
    return perCount ? bestPerCount(search, stop, progress, notes)
                            : findBestValues(search, stop, progress, notes);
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
    in.reducible = options.reducible;
    in.objective = options.objective;
    in.inductorTolerance = toleranceOf(options.inductorTolerance);
    in.capacitorTolerance = toleranceOf(options.capacitorTolerance);
    return in;
}

SearchMeasurement searchedMeasurementOf(const Form1& form, const AddedMeasurement& added) {
    SearchMeasurement m;
    for (const MeasuredPoint& p : added.points) {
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

double rankedFigure(const SearchInput& input, const Combination& combination) {
    const Figures& f = combination.figures;
    const double figure = f.robustWorst ? *f.robustWorst
                                        : (input.objective == Objective::Power ? f.worstDelivered : f.worstVswr);
    return input.objective == Objective::Power ? 10 * std::log10(figure) : figure;
}

std::vector<std::string> differenceCells(const SearchInput& input, const std::vector<Combination>& found) {
    std::vector<std::string> cells;
    if (found.empty()) return cells;
    const double first = rankedFigure(input, found.front());
    const auto cellsAt = [&](int decimals) {
        std::vector<std::string> out;
        for (const Combination& c : found) out.push_back(fixedDecimals(rankedFigure(input, c) - first, decimals));
        return out;
    };
    const auto apart = [&](const std::vector<std::string>& shown) {
        for (std::size_t r = 1; r < found.size(); ++r)
            if (rankedFigure(input, found[r]) != rankedFigure(input, found[r - 1]) && shown[r] == shown[r - 1])
                return false;
        return true;
    };
    constexpr int kFewest = 3, kMost = 17;
    for (int decimals = kFewest;; ++decimals) {
        cells = cellsAt(decimals);
        if (decimals == kMost || apart(cells)) return cells;
    }
}

std::vector<std::string> judgedColumns(const BandJudging& judging) {
    std::vector<std::string> columns;
    if (!judging.efficiency.empty()) columns.insert(columns.end(), {"Worst total (dB)", "Mean total (dB)"});
    if (allTargeted(judging.bands)) {
        columns.push_back(judging.bands.front().unit == TargetUnit::Decibel ? "Margin (dB)" : "Margin");
        if (judging.yieldSamples > 0) columns.push_back("Yield (%)");
    }
    return columns;
}

std::vector<std::string> judgedCells(const BandJudging& judging, const TargetFigures& f, int decimals) {
    std::vector<std::string> cells;
    if (f.worstTotal) cells.push_back(decibels(*f.worstTotal, decimals));
    if (f.meanTotal) cells.push_back(decibels(*f.meanTotal, decimals));
    if (f.margin) cells.push_back(fixedDecimals(*f.margin, decimals));
    // A share of n samples is a whole count over n: its percentage ends within the digits of n.
    if (f.yield) {
        const int digits = static_cast<int>(std::to_string(judging.yieldSamples).size());
        cells.push_back(fixedDecimals(100 * *f.yield, std::max(0, digits - 3)));
    }
    return cells;
}

std::string resultLine(const SearchInput& input, const Combination& combination) {
    const auto cells = resultCells(input, combination, 1);
    std::string line = cells[1] + ": worst VSWR " + cells[3] + ", mean " + cells[4] + "; worst delivered " + cells[5] +
                       " dB, mean " + cells[6] + " dB";
    if (!cells[7].empty()) line += "; robust worst " + cells[7];
    return line;
}

}  // namespace ostrelic
