#pragma once
// The options of the Search window as plain state, and the one mapping of them (with what the
// main window shows: the slots that are on, their kinds and lists, the bands that are on, the
// measurements) to the engine's search input. "Find best values" runs the same options.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "form/search_options_state.h"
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

// One line on a result applied: its ladder and figures.
std::string resultLine(const SearchInput& input, const Combination& combination);

}  // namespace ostrelic
