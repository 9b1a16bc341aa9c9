/*
 * Turns the search's results into the texts of the Search window, and the window's bands into the
 * targets a search scores. A row's cells come from resultCells; resultDecimals runs it on
 * neighbouring results at rising decimals until they can be told apart, so the count has to be
 * known before the rows are finally formatted. differenceCells does the same for the one figure
 * that rankedFigure picks. The functions share no state: they work from what they are passed.
 */
#include "form/search_options.h"

#include <algorithm>
#include <cmath>

#include "core/numtext.h"
#include "core/valuelist.h"
#include "form/captions.h"
#include "form/form.h"
#include "form/ladder_slots.h"
#include "form/readout.h"
#include "matching/search_points.h"

namespace ostrelic {
namespace {

// Delivered power as a share, in dB.
std::string decibels(double share, int decimals) { return fixedDecimals(10 * std::log10(share), decimals); }

// The figures a row shows, as numbers: neighbours equal here read alike at any decimals.
std::array<std::string, 5> shownFigures(const std::array<std::string, 8>& cells) {
    // Rank, ladder text and part count stay out: they would make two rows differ whose figures
    // read the same. The indices follow the cell order of resultCells.
    return {cells[3], cells[4], cells[5], cells[6], cells[7]};
}

}  // namespace

// Slots that are off keep their kind and value in the main window, so a search that fills more
// slots than are on keeps what they show, as it does for those on.
std::optional<LadderPart> shownPart(const WorkSlot& slot, const NumberLocale& locale) {
    // The kind is dereferenced below without a test of its own, so appliedValue has to give
    // nothing for a slot that has no kind.
    const auto value = appliedValue(slot, locale);
    if (!value) return std::nullopt;
    return LadderPart{*slot.kind, value};
}

std::optional<LadderPart> shownPart(const Form1& form, std::size_t m) { return shownPart(slotAt(form, m), form.locale); }

std::optional<std::string> shownPartText(const Form1& form, std::size_t m) {
    const auto part = shownPart(form, m);
    if (!part) return std::nullopt;
    return kindCaption(form, part->kind) + " " + roundTripText(*part->value);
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
    // Stays empty without a robust worst, which resultLine tests for.
    std::string robust;
    // With targets the robust worst is a margin: a ratio to VSWR targets, dB to power ones.
    if (f.robustWorst)
        robust = input.objective != Objective::Power ? fixedDecimals(*f.robustWorst, decimals)
                 : ranksByMargin(input)              ? fixedDecimals(*f.robustWorst, decimals) + " dB"
                                                     : decibels(*f.robustWorst, decimals) + " dB";
    // The order is that of kResultColumns, and shownFigures and resultLine pick cells by index, so
    // all of them change together. Delivered power is a share here: 0.5 reads -3.010 at 3
    // decimals.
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
        // Neighbours with equal figures are passed over, since no number of decimals could part
        // them and the search would run to kMost for nothing. With fewer than two results the loop
        // does not run and kFewest stands.
        for (std::size_t r = 1; r < found.size(); ++r)
            if (!(found[r].figures == found[r - 1].figures) && alike(found[r - 1], found[r], decimals)) return false;
        return true;
    };
    int decimals = kFewest;
    while (decimals < kMost && !apart(decimals)) ++decimals;
    return decimals;
}

bool ranksByMargin(const SearchInput& input) {
    // One measurement with goals is enough; with no measurements the answer is false.
    return std::any_of(input.measurements.begin(), input.measurements.end(),
                       [](const SearchMeasurement& m) { return !m.goals.empty(); });
}

double rankedFigure(const SearchInput& input, const Combination& combination, const TargetFigures& judged) {
    const Figures& f = combination.figures;
    const bool power = input.objective == Objective::Power;
    // The same choice of unit as in resultCells: only a robust worst that is a share of power is
    // turned into dB, while a margin or a VSWR is returned as it is.
    if (f.robustWorst) return power && !ranksByMargin(input) ? 10 * std::log10(*f.robustWorst) : *f.robustWorst;
    if (ranksByMargin(input) && judged.margin) return *judged.margin;
    if (!power) return f.worstVswr;
    // The total efficiency, where it was judged, takes the place of the delivered power; both are
    // shares, so one conversion serves.
    return 10 * std::log10(judged.worstTotal ? *judged.worstTotal : f.worstDelivered);
}

std::vector<std::string> differenceCells(const SearchInput& input, const std::vector<Combination>& found,
                                         const std::vector<TargetFigures>& judged) {
    std::vector<std::string> cells;
    if (found.empty()) return cells;
    std::vector<double> ranked;
    // judged runs parallel to found and must have an entry for each result, as the index is not
    // checked.
    for (std::size_t r = 0; r < found.size(); ++r) ranked.push_back(rankedFigure(input, found[r], judged[r]));
    const auto cellsAt = [&](int decimals) {
        std::vector<std::string> out;
        // The difference is taken before rounding. Ranked figures 1.2344 and 1.2346 both give
        // 0.000 at 3 decimals, so 4 are tried, which give 0.0000 and 0.0002.
        for (const double figure : ranked) out.push_back(fixedDecimals(figure - ranked.front(), decimals));
        return out;
    };
    const auto apart = [&](const std::vector<std::string>& shown) {
        // Only the ranked figure counts here, so results that tie on it may read alike even where
        // their other figures differ.
        for (std::size_t r = 1; r < found.size(); ++r)
            if (ranked[r] != ranked[r - 1] && shown[r] == shown[r - 1]) return false;
        return true;
    };
    constexpr int kFewest = 3, kMost = 17;
    for (int decimals = kFewest;; ++decimals) {
        cells = cellsAt(decimals);
        // At kMost the cells are returned whether or not they are apart, which ends the loop.
        if (decimals == kMost || apart(cells)) return cells;
    }
}

std::vector<std::string> judgedColumns(const BandJudging& judging) {
    std::vector<std::string> columns;
    // Columns are chosen from the judging but judgedCells goes by the figures present, so a row
    // lines up only if its figures hold exactly what the judging asked for. The order must match
    // too.
    if (!judging.efficiency.empty()) columns.insert(columns.end(), {"Worst total (dB)", "Mean total (dB)"});
    if (allTargeted(judging.bands)) {
        // The first band's unit stands for all of them in the heading.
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
        // 1000 samples have 4 digits, so 1 decimal, and a share of 0.987 reads 98.7. Below 100
        // samples the difference is negative, which max turns into no decimals.
        const int digits = static_cast<int>(std::to_string(judging.yieldSamples).size());
        cells.push_back(fixedDecimals(100 * *f.yield, std::max(0, digits - 3)));
    }
    return cells;
}

std::string searchBandName(std::size_t b) {
    return b < kBandCaptions.size() ? kBandCaptions[b] : "Band " + std::to_string(b + 1);
}

std::string searchSlotName(std::size_t m) { return "Slot " + std::to_string(m); }

std::variant<std::vector<BandTarget>, std::string> searchBands(std::span<const WorkBand> window, const SearchOptions& options,
                                                               const NumberLocale& locale) {
    std::vector<BandTarget> bands;
    // A target typed for a band is read as the tool reads LO:HI@T, the edges put in front.
    const auto withTarget = [&](std::size_t b, BandTarget band, const std::string& target) -> std::optional<std::string> {
        if (!target.empty()) {
            // The edges 1:1 only complete the syntax: target and unit alone are taken over, and
            // the band keeps its own edges.
            const auto parsed = parseBandTarget("1:1@" + target);
            if (const auto* why = std::get_if<std::string>(&parsed)) return searchBandName(b) + ": " + *why + ".";
            band.target = std::get<BandTarget>(parsed).target;
            band.unit = std::get<BandTarget>(parsed).unit;
        }
        bands.push_back(std::move(band));
        return std::nullopt;
    };
    for (std::size_t b = 0; b < window.size(); ++b) {
        const WorkBand& on = window[b];
        // A band that is off is skipped while b still counts it, so the next one keeps its own
        // name and target.
        if (!on.on) continue;
        // MHz as bandEdgesOfText reads them before it divides by 1000: the same edges, bit for bit.
        const BandEdgesGHz edges = bandEdgesOfText(on.low, on.high, locale);
        BandTarget band;
        band.lowText = on.low;
        band.highText = on.high;
        band.lowMHz = strictParse(on.low, locale).value_or(edges.low);
        band.highMHz = strictParse(on.high, locale).value_or(edges.high);
        // bandTargets is indexed by window position, so window may not be longer than that array.
        // The first target that fails to parse ends the whole call with its message.
        if (auto why = withTarget(b, std::move(band), options.bandTargets[b])) return *why;
    }
    for (std::size_t i = 0; i < options.bands.size(); ++i) {
        const SearchBand& typed = options.bands[i];
        // Numbering goes on after all window bands, on or off: with two of them the first further
        // band has b = 2 and is called Band 3.
        const std::size_t b = window.size() + i;
        const auto parsed = parseBandTarget(typed.low + ":" + typed.high);
        if (const auto* why = std::get_if<std::string>(&parsed)) return searchBandName(b) + ": " + *why + ".";
        if (auto why = withTarget(b, std::get<BandTarget>(parsed), typed.target)) return *why;
    }
    return bands;
}

std::string resultLine(const SearchInput& input, const Combination& combination) {
    // The rank passed is a filler, as its cell is not used; the figures get the default 3
    // decimals.
    const auto cells = resultCells(input, combination, 1);
    std::string line = cells[1] + ": worst VSWR " + cells[3] + ", mean " + cells[4] + "; worst delivered " + cells[5] +
                       " dB, mean " + cells[6] + " dB";
    // This cell already carries its dB where it has one, so no unit is added.
    if (!cells[7].empty()) line += "; robust worst " + cells[7];
    return line;
}

}  // namespace ostrelic
