#pragma once
// One slot of the ladder as the work holds it: all that applying a result or undoing one needs
// of the work, so that their users see none of its other parts.
#include <optional>

#include "core/entry.h"
#include "matching/kind.h"

namespace ostrelic {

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

}  // namespace ostrelic
