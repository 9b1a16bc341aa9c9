#pragma once
// A result of the search applied to the window as the slots that give its ladder, set up
// through applyWork (so with one refresh), and undone the same way.
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "form/ladder_slots.h"
#include "matching/ladder_text.h"

namespace ostrelic {

class Form1;

// The first entry of the kind's value list that reads as value, as the ladder would use it
// once the entry is chosen; nullopt when no entry does.
std::optional<int> entryOf(const Form1& form, PartKind kind, double value);

// The slots that make the window apply the ladder: its slots on with their kinds, every
// further slot off as it is, each value at the first entry of its kind's list that reads as
// it; else the message for the user when a value is not in the current list.
std::variant<Slots, std::string> slotsOfLadder(const Form1& form, const Ladder& ladder);

// The results applied to one window, each undone once, the last first.
class ResultUndo {
public:
    // Applies the ladder as a result, remembering the slots before it; why not when it cannot
    // be (nothing changed then).
    std::optional<std::string> apply(Form1& form, const Ladder& ladder);
    // Sets the slots back to those before the last result applied; false when none is left.
    bool undo(Form1& form);
    bool empty() const { return before_.empty(); }

private:
    std::vector<Slots> before_;
};

}  // namespace ostrelic
