#pragma once
// The options of the Search window as plain state, and the one mapping of them (with what the
// main window shows: the slots that are on, their kinds and lists, the bands that are on, the
// measurements) to the engine's search input. "Find best values" runs the same options.
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "form/search_options_state.h"
#include "matching/band_search.h"
#include "matching/kind.h"
#include "matching/ladder_text.h"
#include "matching/search.h"

namespace ostrelic {

struct AddedMeasurement;
class Form1;

// How many slots a search with these options fills.
std::size_t searchedSlots(const Form1& form, const SearchOptions& options);

// The part slot m's lists show (its kind and value), which "Keep this part" keeps; nullopt when
// the slot has no kind or its value is no number.
std::optional<LadderPart> shownPart(const Form1& form, std::size_t m);
// That part as the Search window names it, e.g. "Series L (nH) 3.3".
std::optional<std::string> shownPartText(const Form1& form, std::size_t m);

// Why these options cannot be searched in the window as it is (no data, no slot on, a bad
// tolerance, an added measurement that does not reach a band, a measurement no ladder can
// match…), as one line; nullopt when they can.
std::optional<std::string> searchUnavailable(const Form1& form, const SearchOptions& options);

// An added measurement as the search scores it: its points, and those within the bands on.
SearchMeasurement searchedMeasurementOf(const Form1& form, const AddedMeasurement& added);

// Of that input only what decides whether any ladder can match: the measurements it scores and
// the part models, without the value lists, whose reading would cost every refresh of the
// window that asks.
SearchInput scoredInputOf(const Form1& form, const SearchOptions& options);

// The bands a search of these options scores and judges: BAND I and II where they are on, each
// with its target from the options, then the options' further bands; one line why not
// otherwise, e.g. "Band 3: the low edge lies above the high edge." (the engine's wording).
std::variant<std::vector<BandTarget>, std::string> searchBandsOf(const Form1& form, const SearchOptions& options);

// Why the bands of the options cannot be searched, as one line: a band's texts, targets on some
// bands only or in another unit than the objective's, a yield without targets, a band that holds
// no point of a measurement searched.
std::optional<std::string> searchBandsProblem(const Form1& form, const SearchOptions& options);

// What the bands of the search are called: BAND I and II, then Band 3, 4, ... for the options'
// bands (numbered so whether BAND I and II are on or not); searchBandNames in the order of
// searchBandsOf.
std::string searchBandName(std::size_t band);
std::vector<std::string> searchBandNames(const Form1& form, const SearchOptions& options);

// The frequencies (GHz) of the measurements a search of these options takes, in its order: the
// loaded one, then the added ones that are on when the options search every measurement.
std::vector<std::vector<double>> searchedFrequencies(const Form1& form, const SearchOptions& options);

// What the rows of a search of these options are judged by beside their figures (the bands,
// each measurement's efficiency, the yield); one line why not, e.g. a measurement searched
// without an efficiency file beside one with it, or a curve that misses a scored point.
std::variant<BandJudging, std::string> judgingOf(const Form1& form, const SearchOptions& options,
                                                 const SearchInput& search);

// The radiation efficiency at every scored point of the search, from each searched measurement's
// efficiency file (empty when none has one); one line why not otherwise.
std::variant<std::vector<double>, std::string> scoredEfficienciesOf(const Form1& form, const SearchOptions& options,
                                                                    const SearchInput& search);

// The search of the options: with perCount the best of each number of parts, else the engine's
// search itself.
std::optional<std::vector<Combination>> runSearch(bool perCount, const SearchInput& search,
                                                  std::stop_token stop, const SearchProgress& progress,
                                                  SearchNotes* notes = nullptr);

// The engine's input for the options and the window as it is now.
SearchInput searchInputOf(const Form1& form, const SearchOptions& options, unsigned threads = 0);
// The same without the list values a family's library does not hold: what the Search window
// searches (searchUnavailable refuses the rest of what a library cannot serve).
SearchInput librarySearchInputOf(const Form1& form, const SearchOptions& options, unsigned threads = 0);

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

// The figure a result ranks by, in the objective's unit: the robust worst with a tolerance, else
// the worst VSWR, or the worst delivered power in dB.
double rankedFigure(const SearchInput& input, const Combination& combination);
// Each result's ranked figure less the first result's, with the fewest decimals (3 up to 17)
// at which neighbouring results whose figures differ never read alike.
std::vector<std::string> differenceCells(const SearchInput& input, const std::vector<Combination>& found);

// The columns of what the rows are judged by, when they apply: the worst and mean total
// efficiency in dB, the margin (a ratio to VSWR targets, dB to power ones), the yield in %.
std::vector<std::string> judgedColumns(const BandJudging& judging);
// A row's cells of those columns; the yield to as many decimals as its samples can tell.
std::vector<std::string> judgedCells(const BandJudging& judging, const TargetFigures& figures, int decimals);

// One line on a result applied: its ladder and figures.
std::string resultLine(const SearchInput& input, const Combination& combination);

}  // namespace ostrelic
