#pragma once
// Whether a search's answer still fits the window's inputs now, and the line that says why not.
// (The input itself is made from the window's work: work/search_input.h.)
#include <optional>
#include <string>

#include "matching/search.h"

namespace ostrelic {

// Why the window no longer holds the inputs `was` was made from, as one line for the person who
// asked for the search; nullopt when `now` (the inputs as the window holds them now) is the same
// problem: the same measurements, slots, kinds, value lists, scored points, part losses and
// options (the thread count aside, which does not change the answer). A search's answer fits
// only the very inputs it was computed for.
std::optional<std::string> searchInputsChanged(const SearchInput& was, const SearchInput& now);

// Which measurements differ between the inputs was and now, "The loaded measurement" or "The
// added measurements"; nullopt when they are the same points. A result found for others would
// set a ladder that was never scored on these.
std::optional<std::string> changedMeasurements(const SearchInput& was, const SearchInput& now);

}  // namespace ostrelic
