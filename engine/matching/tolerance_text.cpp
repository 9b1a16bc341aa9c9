/*
 * Reads a typed tolerance by taking off one trailing percent sign, parsing the rest as a number
 * and refusing negative or out-of-range values.
 */
#include "matching/tolerance_text.h"

#include "core/numtext.h"

namespace ostrelic {

std::optional<Tolerance> toleranceOfText(std::string_view text) {
    const bool percent = text.ends_with('%');
    const std::string_view number = percent ? text.substr(0, text.size() - 1) : text;
    const auto value = wholeNumber(trimBlanks(number));
    if (!value || value->outOfRange || value->value < 0) return std::nullopt;
    return Tolerance{value->value, percent};
}

}  // namespace ostrelic
