#pragma once
// The search set up from a work: the one mapping of a work and the value lists to the engine's
// input, which "Find best values", the Search window and the tool's optimize all search.
#include <cstddef>
#include <optional>
#include <string>

#include "form/ladder_slots.h"
#include "matching/search.h"
#include "work/work.h"

namespace ostrelic {

// How many slots the work's search fills: its slot count, or the slots that are on.
std::size_t searchedSlots(const Work& work, const NumberLocale& locale);

// A sweep as the search scores it: its points, and those within the work's bands that are on.
SearchMeasurement searchedMeasurementOf(const Work& work, const Sweep& sweep, const NumberLocale& locale);

// Of the search's input only what decides whether any ladder can match: the measurements it
// scores (the loaded one, then with the option the added ones that are on) and the part
// models, without the value lists.
SearchInput scoredInputOf(const Work& work, const NumberLocale& locale);

// The engine's input for the work: its measurements, the slots its search fills (each its
// kind over its list's values, or as its search option says), the part models and the search
// options.
SearchInput searchInputOf(const Work& work, const ValueLists& lists, unsigned threads = 0);
// The same without the list values a family's library does not hold: what the Search window
// searches (searchUnavailable refuses the rest of what a library cannot serve).
SearchInput librarySearchInputOf(const Work& work, const ValueLists& lists, unsigned threads = 0);

// The window's work, searched with these options in place of its own.
Work searchedWork(const Form1& form, const SearchOptions& options);

// The same for the window as it is now, searched with these options.
std::size_t searchedSlots(const Form1& form, const SearchOptions& options);
SearchInput searchInputOf(const Form1& form, const SearchOptions& options, unsigned threads = 0);
SearchInput librarySearchInputOf(const Form1& form, const SearchOptions& options, unsigned threads = 0);

// Why these options cannot be searched in the window as it is (no data, no slot on, a bad
// tolerance, an added measurement that does not reach a band, a measurement no ladder can
// match…), as one line; nullopt when they can.
std::optional<std::string> searchUnavailable(const Form1& form, const SearchOptions& options);

}  // namespace ostrelic
