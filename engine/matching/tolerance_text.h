#pragma once
// A part tolerance as typed, on the command line and in the Search window: "N%" of the value
// or an amount in nH or pF, neither below 0.
#include <optional>
#include <string_view>

#include "matching/search.h"

namespace ostrelic {

// The tolerance the text gives (blanks around the number allowed); nullopt when it is none.
std::optional<Tolerance> toleranceOfText(std::string_view text);

}  // namespace ostrelic
