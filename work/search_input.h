#pragma once
// The search set up from a work: the one mapping of a work and the value lists to the engine's
// input, which "Find best values", the Search window and the tool's optimize all search.
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "form/ladder_slots.h"
#include "matching/band_search.h"
#include "matching/search.h"
#include "work/work.h"

namespace ostrelic {

// How many slots the work's search fills: its slot count, or the slots that are on.
std::size_t searchedSlots(const Work& work, const NumberLocale& locale);

// The added measurements that are on and do not reach a band that is on, each named with the
// band, e.g. "hand (BAND II)".
std::vector<std::string> addedShortOfBands(const Work& work, const NumberLocale& locale);

// A slot as the search takes it with the options' defaults: its kind over its list's values (as
// the slot's list shows them once the kind is chosen), or no kind at all.
SearchSlot searchSlotOf(const WorkSlot& slot, const ValueLists& lists);

// A sweep as the search scores it: its points, and those within the work's bands that are on.
SearchMeasurement searchedMeasurementOf(const Work& work, const Sweep& sweep, const NumberLocale& locale);

// The bands the work's search scores and judges: BAND I and II where they are on, each with its
// target from the search options, then the options' further bands; one line why not otherwise,
// e.g. "Band 3: the low edge lies above the high edge." (the engine's wording). The edges of
// BAND I and II are read as the window reads its boxes, so that they hold the same points.
std::variant<std::vector<BandTarget>, std::string> searchBandsOf(const Work& work, const NumberLocale& locale);
// Their names, in that order (searchBandName).
std::vector<std::string> searchBandNames(const Work& work);
// Why the work's bands cannot be searched, as one line: a band's texts, targets on some bands
// only or in another unit than the objective's, a yield without targets, a band that holds no
// point of a measurement searched.
std::optional<std::string> searchBandsProblem(const Work& work, const NumberLocale& locale);

// The frequencies (GHz) of the measurements the work's search takes, in its order: the loaded
// one, then with the option the added ones that are on.
std::vector<std::vector<double>> searchedFrequencies(const Work& work);

// The radiation efficiency at every scored point of the search, from each searched
// measurement's efficiency file (empty when none has one); one line why not otherwise: a
// measurement without one beside one with it, a curve that misses a scored point.
std::variant<std::vector<double>, std::string> scoredEfficienciesOf(const Work& work, const SearchInput& search);

// What the rows of the work's search are judged by beside their figures: its bands, each
// measurement's efficiency, the yield; one line why not otherwise.
std::variant<BandJudging, std::string> judgingOf(const Work& work, const NumberLocale& locale, const SearchInput& search);

// The search of the options: with perCount the best of each number of parts, else the engine's
// search itself.
std::optional<std::vector<Combination>> runChosenSearch(bool perCount, const SearchInput& search,
                                                        std::stop_token stop, const SearchProgress& progress,
                                                        SearchNotes* notes = nullptr);

// Of the search's input only what decides whether any ladder can match: the measurements it
// scores (the loaded one, then with the option the added ones that are on, each at its points
// of every band) and the part models, without the value lists.
SearchInput scoredInputOf(const Work& work, const NumberLocale& locale);

// The engine's input for the work: its measurements, the slots its search fills (each its
// kind over its list's values, or as its search option says), the part models and the search
// options.
SearchInput searchInputOf(const Work& work, const ValueLists& lists, unsigned threads = 0);
// The same without the list values a family's library does not hold: what the Search window
// searches (searchUnavailable refuses the rest of what a library cannot serve).
SearchInput librarySearchInputOf(const Work& work, const ValueLists& lists, unsigned threads = 0);

// The window's work, searched with these options in place of its own: what every search of the
// window is set up from.
Work searchedWork(const Form1& form, const SearchOptions& options);

// Why the work cannot be searched with its own options (no data, a band without a point of the
// loaded measurement, no slot on, a bad tolerance, an added measurement that does not reach a
// band, a measurement no ladder can match…), as one line; nullopt when it can.
std::optional<std::string> searchUnavailable(const Work& work, const ValueLists& lists);

}  // namespace ostrelic
