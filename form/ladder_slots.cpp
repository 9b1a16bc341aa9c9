/*
 * Reads the ladder back from the window's controls and turns it into the parts that are applied.
 * Control state becomes WorkSlots first, and the ladder is built from those alone, so slots from
 * elsewhere go through the same rules. Value lists are fetched from the form on each call, not
 * kept.
 */
#include "form/ladder_slots.h"

#include "core/valuelist.h"
#include "form/form.h"
#include "matching/search.h"

namespace ostrelic {

WorkSlot slotAt(const Form1& form, std::size_t m) {
    return {form.Match[m].Value() == 1, form.kindAt(static_cast<int>(m)), form.Value[m].ListIndex(),
            form.state.CompValue[m]};
}

Slots slotsOf(const Form1& form) {
    Slots slots;
    for (std::size_t m = 0; m < slots.size(); ++m) slots[m] = slotAt(form, m);
    return slots;
}

std::optional<double> appliedValue(const WorkSlot& slot, const NumberLocale& locale) {
    return slot.kind ? numberOf(slot.value, locale) : std::nullopt;
}

Ladder ladderOfSlots(std::span<const WorkSlot> slots, const NumberLocale& locale) {
    Ladder ladder;
    for (const WorkSlot& slot : slots) {
        // Stops at the first slot that is off: with slots 0 and 2 on and slot 1 off, the ladder
        // has one part.
        if (!slot.on) break;
        // SeriesL is only a placeholder for a missing kind; appliedValue gives no number in that
        // case, so the part still has no value.
        ladder.push_back({slot.kind.value_or(PartKind::SeriesL), appliedValue(slot, locale)});
    }
    return ladder;
}

Ladder ladderOn(const Form1& form) { return ladderOfSlots(slotsOf(form), form.locale); }

const std::string& kindCaption(const Form1& form, PartKind kind) {
    return form.state.CompNames[static_cast<std::size_t>(listIndexOf(kind))];
}

Entry entryValue(const Form1& form, PartKind kind, int entry) { return valueListsOf(form).entryValue(kind, entry); }

// The list shows each entry as listText gives it, and Entry::of of that text gives it back
// unchanged, so the entries themselves are what the chosen texts read as.
KindValues ValueLists::valuesOf(PartKind kind) const {
    return {kind, candidatesOf(isCapacitor(kind) ? capacitors : inductors, locale)};
}

Entry ValueLists::entryValue(PartKind kind, int entry) const {
    const std::vector<Entry>& entries = isCapacitor(kind) ? capacitors : inductors;
    // The index is used unchecked, so the -1 of a slot without a chosen entry must not reach this
    // line.
    return Entry::of(listText(entries[static_cast<std::size_t>(entry)], locale));
}

ValueLists valueListsOf(const Form1& form) {
    return {form.valueListEntries(PartKind::SeriesL), form.valueListEntries(PartKind::SeriesC), form.locale};
}

KindValues kindValuesOf(const Form1& form, PartKind kind) { return valueListsOf(form).valuesOf(kind); }

}  // namespace ostrelic
