#pragma once
// The numeric texts of the program: how it reads numbers out of text and writes them back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrelic {

// The user's number conventions, injected so that nothing depends on the C locale
// (constructing a QApplication changes it) or on which locales a machine has installed.
struct NumberLocale {
    char decimalSeparator = '.';
    bool operator==(const NumberLocale&) const = default;
};

// The blanks of the program's texts: a space or a tab.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The text without the blanks at its start and end.
inline std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

struct ParsedNumber {
    double value = 0.0;
    bool outOfRange = false;  // the number overflowed a double; value is then ±DBL_MAX
};

// The pieces between the commas of a text, blanks around each taken off: "a, b,,c" gives
// "a", "b", "" and "c".
std::vector<std::string_view> splitAtCommas(std::string_view text);

// Removes every blank and tab, then reads the longest leading part that forms a number
// (sign, digits, "." as decimal point, exponent). Never fails: no number gives 0.
// Words such as "nan", "inf" or "0x10" are not numbers here ("0x10" reads as 0).
double lenientParse(std::string_view text);
ParsedNumber lenientParseEx(std::string_view text);

// The text is wholly a number with "." as decimal point, nothing before, after or inside it:
// its value, outOfRange set when it overflows a double. nullopt for anything else, such as
// "800,5", "nan", "inf", "0x320", "--800", "1 2" or "".
std::optional<ParsedNumber> wholeNumber(std::string_view text);

// The whole text, blanks around it allowed, must be a number in the user's locale;
// nullopt where the runtime would raise an error (also for a number too large for a double).
std::optional<double> strictParse(std::string_view text, const NumberLocale& locale);

// Decimal, up to 15 significant digits, "." as decimal point, a leading blank when the
// number is not negative: 824 -> " 824", -25 -> "-25", 0 -> " 0".
std::string spacedNumberText(double value);

// Decimal, up to 15 significant digits, the user's decimal separator, no leading blank.
std::string plainNumberText(double value, const NumberLocale& locale);

// The shortest text that reads back as the very same double, "." whatever the locale: how
// the tool and the files it writes give numbers.
std::string roundTripText(double value);

}  // namespace ostrelic
