#include "form/ladder_choice.h"

#include "form/form.h"
#include "core/numtext.h"
#include "matching/search.h"

namespace ostrelic {
namespace {

// An entry already chosen raises no Click of its own, yet its value may be the one start-up
// put there; so it is clicked as a person would click it.
void choose(ComboList& list, int index) {
    if (list.ListIndex() != index) list.setListIndex(index);
    else if (list.Click) list.Click();
}

std::string kindCaption(const Form1& form, PartKind kind) {
    return form.state.CompNames[static_cast<std::size_t>(listIndexOf(kind))];
}

}  // namespace

LadderChoice currentChoice(const Form1& form) {
    LadderChoice c;
    for (std::size_t m = 0; m < 4; ++m) {
        c.on[m] = form.Match[m].Value();
        c.kind[m] = form.Component[m].ListIndex();
        c.entry[m] = form.Value[m].ListIndex();
    }
    c.value = form.state.CompValue;
    return c;
}

void restoreChoice(Form1& form, const LadderChoice& choice) {
    // Slots switch on from slot 0 up and off from slot 3 down, as a person's clicks keep the
    // run of slots that are on unbroken.
    for (std::size_t m = 0; m < 4; ++m)
        if (choice.on[m] == 1) form.Match[m].setValue(1);
    for (std::size_t m = 4; m-- > 0;)
        if (choice.on[m] != 1) form.Match[m].setValue(0);
    for (std::size_t m = 0; m < 4; ++m) form.Component[m].setListIndex(choice.kind[m]);
    for (std::size_t m = 0; m < 4; ++m) choose(form.Value[m], choice.entry[m]);
    // Picking an entry holds its text; a value start-up put there, the same number, is put back.
    if (form.state.CompValue != choice.value) {
        form.state.CompValue = choice.value;
        form.RefreshAll();
    }
}

std::optional<int> entryOf(const Form1& form, PartKind kind, double value) {
    std::vector<Entry> shown;
    for (const std::string& item : form.valueListTexts(kind)) shown.push_back(Entry::of(item));
    for (const Candidate& candidate : candidatesOf(shown, form.locale))
        if (candidate.value == value) return candidate.entry;
    return std::nullopt;
}

ChoiceOrWhy choiceOf(const Form1& form, const Ladder& ladder) {
    if (ladder.size() > 4) return {std::nullopt, "A ladder has at most four parts."};
    LadderChoice c = currentChoice(form);
    for (std::size_t m = 0; m < 4; ++m) {
        c.on[m] = m < ladder.size() ? 1 : 0;
        if (m >= ladder.size()) continue;
        const LadderPart& slot = ladder[m];
        if (!slot.value) return {std::nullopt, "A part of the result has no value: it cannot be applied."};
        const std::optional<int> entry = entryOf(form, slot.kind, *slot.value);
        if (!entry)
            return {std::nullopt, "The value " + roundTripText(*slot.value) + " is not in the current list of " +
                                      kindCaption(form, slot.kind) + ": the result cannot be applied."};
        c.kind[m] = listIndexOf(slot.kind);
        c.entry[m] = *entry;
        c.value[m] = Entry::of(form.valueListTexts(slot.kind)[static_cast<std::size_t>(*entry)]);
    }
    return {c, {}};
}

std::optional<std::string> applyResult(Form1& form, const Ladder& ladder) {
    const ChoiceOrWhy chosen = choiceOf(form, ladder);
    if (!chosen.choice) return chosen.why;
    form.ladderUndo.push_back(currentChoice(form));
    restoreChoice(form, *chosen.choice);
    return std::nullopt;
}

bool undoResult(Form1& form) {
    if (form.ladderUndo.empty()) return false;
    const LadderChoice before = form.ladderUndo.back();
    form.ladderUndo.pop_back();
    restoreChoice(form, before);
    return true;
}

}  // namespace ostrelic
