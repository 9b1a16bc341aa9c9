/*
 * Prepares a ladder search from the work and the command line, and writes the combinations found
 * as CSV. unscoredRefusal checks the bands against the frequencies of the measurements,
 * optimizeSearch builds the search input, and optimizeJudging gathers the targets, efficiencies
 * and yield settings that go with it. When --band is given, the input and the judging both take
 * their bands from optimizeBands, which keeps them in agreement. targetColumns and
 * writeSearchResults then build headers and rows separately, so the two must follow the same
 * conditions and column order.
 */
#include "cli/optimize.h"

#include <algorithm>
#include <string>

#include "cli/efficiency_files.h"
#include "core/numtext.h"
#include "core/valuelist.h"
#include "form/captions.h"
#include "form/ladder_slots.h"
#include "matching/freqindex.h"
#include "matching/band_search.h"
#include "matching/efficiency.h"
#include "matching/ladder_score.h"
#include "matching/ladder_text.h"
#include "matching/library_search.h"
#include "work/search_input.h"

namespace ostrelic::cli {
namespace {

constexpr int kBarWidth = 40;

// The ladder in the --ladder syntax, each value as its list shows the entry.
std::string listedLadderText(const ValueLists& lists, const Combination& c) {
    std::string text;
    for (const ChosenPart& part : c.ladder) {
        if (!text.empty()) text += ',';
        text += kindWord(part.kind);
        text += '=';
        const int entry = part.candidate.entry;
        // A fixed part has no entry in a value list, so its number is written out in round-trip
        // form; looking it up by kFixedEntry would not name a list entry.
        text += entry == kFixedEntry ? roundTripText(part.candidate.value) : lists.entryValue(part.kind, entry).text;
    }
    return text;
}

// A CSV field, quoted when it holds a comma or a quote (a part number may).
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // A quote inside the field is doubled, so a"b,c becomes "a""b,c" once the outer quotes are
    // added.
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The refusal of a band that holds no point of a measurement of these frequencies.
std::optional<std::string> emptyBandRefusal(const Work& work, const NumberLocale& locale, std::span<const double> freq,
                                            const Arguments& arguments, const std::string& file) {
    const auto band = scoredPoints(freq, edgesOfBandsOn(work.bands, locale)).emptyBand;
    if (!band) return std::nullopt;
    // A band can be on in the work without having been given on the command line, as with a
    // session, so the optional must not be dereferenced directly.
    const BandEdges& edges = arguments.bands[*band].value_or(BandEdges{});
    return "band holds no point of '" + file + "': --band" + std::to_string(*band + 1) + " " + edges.low + ":" +
           edges.high + " MHz";
}

// The window's refusal of an edge of the command line outside an added measurement, as the
// window refuses one outside the loaded measurement when it is typed into its box.
std::optional<std::string> edgeRefusal(const NumberLocale& locale, std::span<const double> freq, const Arguments& arguments,
                                       const std::string& file) {
    for (std::size_t b = 0; b < arguments.bands.size(); ++b) {
        const auto& edges = arguments.bands[b];
        if (!edges) continue;
        // Boxes are numbered in pairs, low edge first: band index 0 has boxes 0 and 1, band index
        // 1 has boxes 2 and 3. An even box is therefore a low edge, and the low edge is the one
        // reported when both are outside.
        for (const int box : {static_cast<int>(2 * b), static_cast<int>(2 * b + 1)}) {
            const std::string& edge = box % 2 == 0 ? edges->low : edges->high;
            const auto mhz = strictParse(edge, locale);
            // frequencyIndex takes GHz, so 2400 typed in MHz is looked up as 2.4. An index of 0
            // counts as outside the measurement, and an edge that does not parse is refused the
            // same way. The frequencies must not be empty, since front and back are read.
            if (mhz && frequencyIndex(freq, freq.front(), freq.back(), *mhz / 1000) != 0) continue;
            std::string message = outOfRangeMessage(box, edge, freq.front(), freq.back());
            // The window's message may span several lines; the refusal is kept on one.
            std::replace(message.begin(), message.end(), '\n', ' ');
            return "band edge outside '" + file + "': " + message + " (--band" + std::to_string(b + 1) + ")";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> emptyTargetBandRefusal(const std::vector<std::vector<double>>& freqs,
                                                  const Arguments& arguments) {
    // Measurements form the outer loop, so the refusal names the earliest measurement that misses
    // a band, counted from 1, and within it the first such band in command line order.
    for (std::size_t m = 0; m < freqs.size(); ++m)
        for (const BandTarget& band : arguments.targetBands)
            if (pointsWithin(freqs[m], band.edgesGHz()).count == 0)
                return "band holds no point of measurement " + std::to_string(m + 1) + ": --band " + band.lowText + ":" +
                       band.highText + " MHz";
    return std::nullopt;
}

namespace {

// The radiation efficiency of --efficiency at every scored point of the search, in the order the
// ladder's score takes them; the line to refuse it with otherwise.
std::variant<std::vector<double>, std::string> pointEfficiencies(const Work& work, const Arguments& arguments,
                                                                 const SearchInput& search) {
    const auto files = readEfficiencyFiles(arguments, search.measurements.size());
    if (const auto* problem = std::get_if<std::string>(&files)) return *problem;
    // The efficiencies carry no labels and are matched to points by position alone, so the
    // frequencies have to come from the same search input that will be scored.
    return scoredEfficiencyOf(std::get<std::vector<EfficiencyFile>>(files),
                              scoredFrequencies(search, searchedFrequencies(work)));
}

}  // namespace

std::vector<BandTarget> optimizeBands(const Work& work, const NumberLocale& locale, const Arguments& arguments) {
    // Work is copied because the session's further bands are dropped below, and the caller's work
    // must keep them.
    Work searched = work;
    // Any --band replaces the session's further bands entirely, ranges and targets alike, while
    // the window's own bands that are on remain. Without --band the session's are kept.
    if (!arguments.targetBands.empty()) searched.search.bandTargets = {}, searched.search.bands.clear();
    auto bands = searchBandsOf(searched, locale);
    // A session's bands were checked when it was read, and those of the window's boxes take no target.
    std::vector<BandTarget> out = std::get_if<std::vector<BandTarget>>(&bands) ? std::get<std::vector<BandTarget>>(bands)
                                                                               : std::vector<BandTarget>{};
    // The command line's bands come last, after the window's, and the order is kept for both
    // scoring and judging.
    out.insert(out.end(), arguments.targetBands.begin(), arguments.targetBands.end());
    return out;
}

std::variant<BandJudging, std::string> optimizeJudging(const Work& work, const NumberLocale& locale,
                                                       const Arguments& arguments, const SearchInput& search) {
    const SearchOptions& options = work.search;
    BandJudging judging;
    judging.bands = optimizeBands(work, locale, arguments);
    judging.threads = arguments.threads;
    judging.yieldSamples = arguments.yieldSamples.value_or(options.yieldSamples);
    // The seed follows the sample count: the command line's seed counts only when its yield
    // samples are given too. Otherwise both come from the work's options, so a session's yield is
    // drawn with its own seed.
    judging.seed = arguments.yieldSamples ? arguments.seed : options.seed;
    // Files on the command line take the place of the efficiencies the work holds; the two are not
    // combined.
    auto efficiency = arguments.efficiencyFiles.empty() ? scoredEfficienciesOf(work, search)
                                                        : pointEfficiencies(work, arguments, search);
    if (const auto* why = std::get_if<std::string>(&efficiency)) return *why;
    judging.efficiency = std::move(std::get<std::vector<double>>(efficiency));
    return judging;
}

TargetColumns targetColumns(const SearchInput& search, const BandJudging& judging, const std::vector<Combination>& best,
                            const std::vector<std::vector<double>>& scoredGHz) {
    TargetColumns out;
    // Header and cells both stay empty here, and writeSearchResults relies on empty cells to skip
    // the target columns.
    if (!judges(judging)) return out;
    const auto figures = *targetFigures(search, scoredGHz, judging, best);  // never stopped
    if (!judging.efficiency.empty()) out.header += ",worst_total,mean_total";
    if (allTargeted(judging.bands)) out.header += ",margin";
    if (allTargeted(judging.bands) && judging.yieldSamples > 0) out.header += ",yield";
    for (const TargetFigures& f : figures) {
        std::string cells;
        // The order here must match the header built above: total efficiencies, margin, yield. A
        // figure that is not set writes no cell at all, not even an empty one, so each must be set
        // exactly when its header is added, or later columns shift.
        for (const auto& figure : {f.worstTotal, f.meanTotal, f.margin, f.yield})
            if (figure) cells += "," + roundTripText(*figure);
        out.cells.push_back(std::move(cells));
    }
    return out;
}

std::optional<std::string> unscoredRefusal(const Work& work, const NumberLocale& locale, const Arguments& arguments) {
    const Sweep& loaded = work.loaded();
    // The loaded measurement is checked first, then the --band ranges over all searched
    // measurements, and the added files last, so the first refusal met in that order is the one
    // shown.
    if (auto refusal =
            emptyBandRefusal(work, locale, frequenciesOf(loaded.data.points), arguments, loaded.path))
        return refusal;
    if (auto refusal = emptyTargetBandRefusal(searchedFrequencies(work), arguments)) return refusal;
    if (arguments.session.empty()) {
        // The first measurement is the loaded one, already checked above, so the loop starts at
        // the second. For each added file the edges come before the empty band test, which gives
        // an edge outside the file the more exact message.
        for (auto added = work.measurements.begin() + 1; added != work.measurements.end(); ++added) {
            const std::vector<double> freq = frequenciesOf(added->data.points);
            if (auto refusal = edgeRefusal(locale, freq, arguments, added->path)) return refusal;
            if (auto refusal = emptyBandRefusal(work, locale, freq, arguments, added->path)) return refusal;
        }
    } else if (work.search.allMeasurements) {
        if (const auto short_ = addedShortOfBands(work, locale); !short_.empty())
            return "an added measurement of the session does not reach a band that is on: " + short_.front();
    }
    return std::nullopt;
}

SearchInput optimizeSearch(const Work& work, const ValueLists& lists, const Arguments& arguments) {
    // The search the Search window runs with the session's options (the defaults without one),
    // over the loaded measurement and the added ones; the command line overrides each option.
    SearchInput in = searchInputOf(work, lists, arguments.threads);
    // Slots on the command line replace the whole ladder of the work, not single positions of it.
    if (!arguments.kindSlots.empty()) in.ladder.clear();
    for (const KindSlot& slot : arguments.kindSlots) {
        if (slot.fixed) {
            // A fixed slot uses only its first kind, so the slot must hold at least one.
            in.ladder.push_back(SearchSlot::fixedPart(slot.kinds.front(), *slot.fixed));
            continue;
        }
        SearchSlot& s = in.ladder.emplace_back();
        // A slot with several kinds receives the value list of each, so its candidates are those
        // of all the kinds together.
        for (PartKind kind : slot.kinds) s.kinds.push_back(lists.valuesOf(kind));
    }
    // These two switches can only turn an option on: without them the session's setting stands,
    // even when it is on.
    if (arguments.fewer) in.fewer = true;
    if (arguments.reducible) in.reducible = true;
    if (arguments.objective) in.objective = *arguments.objective;
    if (arguments.toleranceL) in.inductorTolerance = arguments.toleranceL;
    if (arguments.toleranceC) in.capacitorTolerance = arguments.toleranceC;
    if (arguments.top) in.best = *arguments.top;
    // --band stands for the session's further bands: the window's own that are on, and these.
    if (!arguments.targetBands.empty())
        scoreBands(in.measurements, searchedFrequencies(work), optimizeBands(work, lists.locale, arguments));
    return in;
}

void writeSearchResults(std::ostream& out, const ValueLists& lists, const PartModels& parts,
                        const std::vector<Combination>& best,
                        const std::vector<Polished>* polished, Objective objective,
                        const TargetColumns& targets, bool rankPerCount) {
    const bool power = objective == Objective::Power;
    out << kOptimizeHeader;
    // The figure a result was polished by, where the search ranks by another than those two.
    const Polished* first = polished && !polished->empty() ? &polished->front() : nullptr;
    // The header is decided from the first polished result, while each row writes the figures its
    // own result holds. All polished results must therefore have the same optional figures set,
    // and there must be one for each entry of best, in the same order.
    if (polished) out << ",polished_ladder,polished_worst_vswr" << (power ? ",polished_worst_delivered" : "");
    if (first && first->margin) out << ",polished_margin";
    if (first && first->worstTotal) out << ",polished_worst_total";
    out << targets.header << ',' << kPartNumbersColumn << '\n';
    std::size_t rank = 0;
    for (std::size_t i = 0; i < best.size(); ++i) {
        const Figures& f = best[i].figures;
        // Ranks restart at 1 when the part count differs from the row before, so best has to
        // arrive grouped by count. Ladders of 2, 2 and 3 parts get ranks 1, 2, 1 with
        // rankPerCount, and 1, 2, 3 without it.
        rank = rankPerCount && i > 0 && best[i].ladder.size() != best[i - 1].ladder.size() ? 1 : rank + 1;
        // A missing robust figure leaves its field empty but keeps the comma, because its column
        // is part of the fixed header.
        out << rank << ",\"" << listedLadderText(lists, best[i]) << "\"," << roundTripText(f.worstVswr) << ','
            << roundTripText(f.meanVswr) << ',' << best[i].ladder.size() << ',' << roundTripText(f.worstDelivered)
            << ',' << roundTripText(f.meanDelivered) << ',' << (f.robustWorst ? roundTripText(*f.robustWorst) : "");
        if (polished) {
            const Polished& p = (*polished)[i];
            out << ",\"" << ladderText(p.ladder) << "\"," << roundTripText(p.figures.worstVswr);
            if (power) out << ',' << roundTripText(p.figures.worstDelivered);
            for (const auto& figure : {p.margin, p.worstTotal})
                if (figure) out << ',' << roundTripText(*figure);
        }
        // Each cell text already begins with its own comma, so none is added here. The cells must
        // come from this same best list, as they are picked by index.
        if (!targets.cells.empty()) out << targets.cells[i];
        out << ',' << csvField(partNumbersOf(best[i].ladder, parts)) << '\n';
    }
}

SearchProgress progressBar(std::ostream& err) {
    // The callback holds err by reference, so the stream must outlive it.
    return [&err](double share) {
        // The share must lie between 0 and 1, or one of the two string lengths goes negative and
        // turns huge in the cast. A share of 0.5 draws 20 marks, 20 dots and 50%. The leading
        // carriage return redraws over the previous bar.
        const int filled = static_cast<int>(share * kBarWidth);
        err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] "
            << static_cast<int>(share * 100) << "%" << std::flush;
    };
}

// The longest bar is 47 characters: 40 for the bar, 3 for the brackets and the blank, 4 for 100%.
// The 48 blanks cover it, and the last carriage return lets the next message start at the left
// edge.
void clearProgress(std::ostream& err) { err << '\r' << std::string(kBarWidth + 8, ' ') << '\r' << std::flush; }

}  // namespace ostrelic::cli
