#pragma once
// The ladder's slots as their controls hold them, read back in one place: the refresh, the
// work and every feature that asks what the window applies read them here.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/entry.h"
#include "core/numtext.h"
#include "matching/kind.h"
#include "matching/ladder_text.h"

namespace ostrelic {

class Form1;
struct KindValues;

// One slot of the ladder as its controls hold it.
struct WorkSlot {
    bool on = false;
    std::optional<PartKind> kind;  // none: the kind list has no entry chosen
    int entry = -1;                // the chosen entry of its value list; -1 for none
    // What the slot applies: the chosen entry's text, the first entry's number from start-up
    // until a person picks one, or any number the tool was given.
    Entry value = Entry::empty();
    bool operator==(const WorkSlot&) const = default;
};

using Slots = std::array<WorkSlot, 4>;  // slot 0, next to the antenna, first

// Slot m as its controls hold it.
WorkSlot slotAt(const Form1& form, std::size_t m);
Slots slotsOf(const Form1& form);

// The number a slot applies, its value read in the locale; none without a kind or a number.
std::optional<double> appliedValue(const WorkSlot& slot, const NumberLocale& locale);

// The ladder the slots apply: the run of slots that are on, ending at the first that is off.
// A slot with no kind chosen, or whose value is no number in the locale, has no part to apply
// and passes the impedance through (ladderText leaves it out).
Ladder ladderOfSlots(std::span<const WorkSlot> slots, const NumberLocale& locale);

// The ladder the window applies now, as its refresh applies it.
Ladder ladderOn(const Form1& form);

// The kind's caption, as the slots' kind lists show it.
const std::string& kindCaption(const Form1& form, PartKind kind);

// The window's lists' entryValue(kind, entry).
Entry entryValue(const Form1& form, PartKind kind, int entry);

// The window's value lists, each family's entries, and the locale their texts are read in.
struct ValueLists {
    std::vector<Entry> inductors, capacitors;
    NumberLocale locale;
    // The values the kind offers a slot: the entries of its value list as the slot's list
    // shows them once the kind is chosen, each the number the ladder reads from the chosen
    // text. What the search tries for a slot of that kind, wherever the search is set up.
    KindValues valuesOf(PartKind kind) const;
    // The value a slot of the kind applies once entry `entry` of its list is chosen: the text
    // the list shows for it.
    Entry entryValue(PartKind kind, int entry) const;
};
ValueLists valueListsOf(const Form1& form);

// The window's lists' valuesOf(kind).
KindValues kindValuesOf(const Form1& form, PartKind kind);

}  // namespace ostrelic
