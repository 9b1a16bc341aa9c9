#pragma once
// The ladder as the window's controls hold it, chosen and restored through the controls' own
// handlers (slots on or off, kinds, then entries), so that the scroll bars, CompValue, the
// chart and an open readout follow as after a person's clicks; and the undo of results applied.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/entry.h"
#include "matching/ladder_text.h"

namespace ostrelic {

class Form1;

// Per slot: whether it is on, its kind's list position, its value's list position and the
// value the ladder holds (start-up's number until a person picks an entry).
struct LadderChoice {
    std::array<int, 4> on{}, kind{}, entry{};
    std::array<Entry, 4> value{};
    bool operator==(const LadderChoice&) const = default;
};

LadderChoice currentChoice(const Form1& form);
// Sets the controls to the choice: slots on or off, kinds, then entries.
void restoreChoice(Form1& form, const LadderChoice& choice);

// The first entry of the kind's value list that reads as value, as the ladder would use it
// once the entry is chosen; nullopt when no entry does.
std::optional<int> entryOf(const Form1& form, PartKind kind, double value);

// The choice that makes the window apply the ladder: its slots on with their kinds, every
// further slot off, each value at the first entry of its kind's list that reads as it.
// The message for the user when a value is not in the current list.
struct ChoiceOrWhy {
    std::optional<LadderChoice> choice;
    std::string why;
};
ChoiceOrWhy choiceOf(const Form1& form, const Ladder& ladder);

// Applies the ladder as a result, remembering the ladder before it for undo; nullopt when
// applied, otherwise why not (and nothing changed).
std::optional<std::string> applyResult(Form1& form, const Ladder& ladder);
// Restores the ladder from before the last applied result, once per result; false when
// there is none left.
bool undoResult(Form1& form);

}  // namespace ostrelic
