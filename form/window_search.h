#pragma once
// The search as the window holds it: the pieces of its input read from what the window shows
// (the loaded measurement within the bands that are on, a slot's kind over its Value list), and
// whether an answer found still fits the window's inputs now.
#include <optional>
#include <string>

#include "form/form.h"
#include "matching/search.h"

namespace ostrelic {

// Slot m as the search takes it from the main window: its kind over the entries of its Value
// list, or no kind at all.
SearchSlot searchSlotOf(const Form1& form, std::size_t m);

// The loaded measurement as the search scores it: its points, and those within the bands on.
SearchMeasurement loadedMeasurementOf(const Form1& form);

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
