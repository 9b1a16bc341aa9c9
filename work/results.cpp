/*
 * Turns a ladder found by the search into window slots and back again. slotsOfLadder looks each
 * value up in the form's current lists, ResultUndo::apply stores the present slots and sets the
 * new ones, and undo pops the stored ones. Only the ladder of the form's work is replaced, so
 * other settings changed in between survive an undo.
 */
#include "work/results.h"

#include "core/numtext.h"
#include "form/form.h"
#include "matching/search.h"
#include "work/work.h"

namespace ostrelic {
namespace {

void applySlots(Form1& form, const Slots& slots) {
    Work work = workOf(form);
    work.ladder = slots;
    applyWork(form, work);
}

}  // namespace

// The comparison is exact: a value rounded on its way here finds no entry.
std::optional<int> entryOf(const Form1& form, PartKind kind, double value) {
    for (const Candidate& candidate : kindValuesOf(form, kind).candidates)
        if (candidate.value == value) return candidate.entry;
    return std::nullopt;
}

std::variant<Slots, std::string> slotsOfLadder(const Form1& form, const Ladder& ladder) {
    if (ladder.size() > 4) return "A ladder has at most four parts.";
    Slots slots = workOf(form).ladder;
    // A two-part ladder rewrites slots 0 and 1; later ones only lose their on flag.
    for (std::size_t m = 0; m < slots.size(); ++m) {
        slots[m].on = m < ladder.size();
        if (m >= ladder.size()) continue;
        const LadderPart& part = ladder[m];
        if (!part.value) return "A part of the result has no value: it cannot be applied.";
        const std::optional<int> entry = entryOf(form, part.kind, *part.value);
        if (!entry)
            return "The value " + roundTripText(*part.value) + " is not in the current list of " +
                   kindCaption(form, part.kind) + ": the result cannot be applied.";
        slots[m] = {true, part.kind, *entry, entryValue(form, part.kind, *entry)};
    }
    return slots;
}

std::optional<std::string> ResultUndo::apply(Form1& form, const Ladder& ladder) {
    const auto slots = slotsOfLadder(form, ladder);
    if (const auto* why = std::get_if<std::string>(&slots)) return *why;
    // Reached only after a successful lookup, so a refused ladder adds no undo step.
    before_.push_back(workOf(form).ladder);
    applySlots(form, std::get<Slots>(slots));
    return std::nullopt;
}

bool ResultUndo::undo(Form1& form) {
    if (before_.empty()) return false;
    const Slots before = before_.back();
    before_.pop_back();
    applySlots(form, before);
    return true;
}

}  // namespace ostrelic
