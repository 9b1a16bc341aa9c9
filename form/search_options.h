#pragma once
// What the Search window shows beside the search: the part a slot keeps, and the results as
// rows and lines. The search's input is made from the work (work/search_input.h).
#include <array>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "form/actions.h"
#include "form/ladder_slots.h"
#include "form/search_options_state.h"
#include "matching/band_search.h"
#include "matching/kind.h"
#include "matching/ladder_text.h"
#include "matching/search.h"

namespace ostrelic {

class Form1;

// The part slot m's lists show (its kind and value), which "Keep this part" keeps; nullopt when
// the slot has no kind or its value is no number.
std::optional<LadderPart> shownPart(const WorkSlot& slot, const NumberLocale& locale);
std::optional<LadderPart> shownPart(const Form1& form, std::size_t m);
// That part as the Search window names it, e.g. "Series L (nH) 3.3".
std::optional<std::string> shownPartText(const Form1& form, std::size_t m);

// The ladder a combination of the search's answer stands for, in the terms of the ladder text.
Ladder resultLadder(const Combination& combination);

// A row of the results table: rank, the ladder text, the parts, worst and mean VSWR, worst and
// mean delivered power in dB, the robust worst (empty without a tolerance).
inline constexpr std::array<const char*, 8> kResultColumns = {
    "Rank", "Ladder", "Parts", "Worst VSWR", "Mean VSWR", "Worst delivered (dB)", "Mean delivered (dB)", "Robust worst"};
// Figures with `decimals` decimals (3 unless resultDecimals gave more).
std::array<std::string, 8> resultCells(const SearchInput& input, const Combination& combination, std::size_t rank,
                                       int decimals = 3);
// The fewest decimals, from 3 up to 17, at which no two neighbouring results whose figures
// differ show the same figures: ranks that differ never read alike.
int resultDecimals(const SearchInput& input, const std::vector<Combination>& found);

// Whether the search ranks by the margin over targets at its points.
bool ranksByMargin(const SearchInput& input);
// The figure a result ranks by, in the objective's unit: the robust worst with a tolerance, else
// the margin with targets, else the worst VSWR, or the worst total efficiency (delivered power
// without efficiencies) in dB; judged: the result's figures of targetFigures.
double rankedFigure(const SearchInput& input, const Combination& combination, const TargetFigures& judged);
// Each result's ranked figure less the first result's, with the fewest decimals (3 up to 17)
// at which neighbouring results whose figures differ never read alike.
std::vector<std::string> differenceCells(const SearchInput& input, const std::vector<Combination>& found,
                                         const std::vector<TargetFigures>& judged);

// The columns of what the rows are judged by, when they apply: the worst and mean total
// efficiency in dB, the margin (a ratio to VSWR targets, dB to power ones), the yield in %.
std::vector<std::string> judgedColumns(const BandJudging& judging);
// A row's cells of those columns; the yield to as many decimals as its samples can tell.
std::vector<std::string> judgedCells(const BandJudging& judging, const TargetFigures& figures, int decimals);

// What a band of the search is called: BAND I and II, then Band 3, 4, ... for the further bands
// (numbered so whether BAND I and II are on or not).
std::string searchBandName(std::size_t band);
// What slot m (0 to 3, as the window numbers its slots) is called: Slot 0 to Slot 3.
std::string searchSlotName(std::size_t m);

// The bands a search scores and judges: BAND I and II where they are on, each with its target
// from the options, then the options' further bands; one line why not otherwise, e.g. "Band 3:
// the low edge lies above the high edge." (the engine's wording). The edges of BAND I and II
// are read as the window reads its boxes, so that they hold the same points.
std::variant<std::vector<BandTarget>, std::string> searchBands(std::span<const WorkBand> window,
                                                               const SearchOptions& options, const NumberLocale& locale);

// One line on a result applied: its ladder and figures.
std::string resultLine(const SearchInput& input, const Combination& combination);

}  // namespace ostrelic
