#include "core/numtext.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ostrelic {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of s that forms a number: [sign] digits [sep digits]
// [e [sign] digits], with at least one digit in the mantissa. 0 when there is none.
std::size_t numberPrefixLength(std::string_view s, char separator) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) { ++i; ++digits; }
    if (i < s.size() && s[i] == separator) {
        ++i;
        while (i < s.size() && isDigit(s[i])) { ++i; ++digits; }
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && isDigit(s[j])) { ++j; ++expDigits; }
        if (expDigits > 0) i = j;
    }
    return i;
}

// Converts a text already known to form a number with "." as decimal point.
ParsedNumber convertNumber(std::string_view number) {
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    ParsedNumber result;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves value untouched: tell overflow from underflow by the exponent.
        std::string copy(number);
        double approx = std::strtod(copy.c_str(), nullptr);
        if (std::isinf(approx)) {
            result.outOfRange = true;
            value = DBL_MAX;
        } else {
            value = approx;  // underflow: strtod gives the nearest subnormal or 0
        }
    }
    result.value = negative ? -value : value;
    return result;
}

// The text is wholly a number with the given decimal separator.
std::optional<ParsedNumber> wholeNumberWith(std::string_view text, char separator) {
    const std::size_t n = numberPrefixLength(text, separator);
    if (n == 0 || n != text.size()) return std::nullopt;
    std::string number(text);
    for (char& c : number)
        if (c == separator) c = '.';
    return convertNumber(number);
}

// Positional decimal text of |value| rounded to 15 significant digits, "." as separator.
std::string decimalDigits(double value) {
    if (value == 0.0 || !std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (std::isinf(value) ? "Infinity" : "0");
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));  // d.dddddddddddddde±XX
    std::string mantissa;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (isDigit(*p)) mantissa += *p;
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

    const int pointPos = exponent + 1;  // digits before the decimal point
    std::string out;
    if (pointPos <= 0) {
        out = "0." + std::string(static_cast<std::size_t>(-pointPos), '0') + mantissa;
    } else if (static_cast<std::size_t>(pointPos) >= mantissa.size()) {
        out = mantissa + std::string(static_cast<std::size_t>(pointPos) - mantissa.size(), '0');
    } else {
        out = mantissa.substr(0, static_cast<std::size_t>(pointPos)) + "." +
              mantissa.substr(static_cast<std::size_t>(pointPos));
    }
    return out;
}

std::string signedNumberText(double value, char separator, const char* nonNegativePrefix) {
    std::string digits = decimalDigits(value);
    if (separator != '.') {
        for (char& c : digits)
            if (c == '.') c = separator;
    }
    const bool negative = value < 0.0 && decimalDigits(value) != "0";
    return (negative ? "-" : nonNegativePrefix) + digits;
}

}  // namespace

std::vector<std::string_view> splitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto comma = text.find(',');
        parts.push_back(trimBlanks(text.substr(0, comma)));
        if (comma == std::string_view::npos) return parts;
        text.remove_prefix(comma + 1);
    }
}

ParsedNumber lenientParseEx(std::string_view text) {
    std::string squeezed;
    squeezed.reserve(text.size());
    for (char c : text)
        if (!isBlank(c)) squeezed += c;
    const std::size_t n = numberPrefixLength(squeezed, '.');
    if (n == 0) return {};
    return convertNumber(std::string_view(squeezed).substr(0, n));
}

double lenientParse(std::string_view text) { return lenientParseEx(text).value; }

std::optional<ParsedNumber> wholeNumber(std::string_view text) { return wholeNumberWith(text, '.'); }

std::optional<double> strictParse(std::string_view text, const NumberLocale& locale) {
    const auto number = wholeNumberWith(trimBlanks(text), locale.decimalSeparator);
    if (!number || number->outOfRange) return std::nullopt;
    return number->value;
}

std::string spacedNumberText(double value) { return signedNumberText(value, '.', " "); }

std::string plainNumberText(double value, const NumberLocale& locale) {
    return signedNumberText(value, locale.decimalSeparator, "");
}

std::string roundTripText(double value) {
    char buffer[32];  // the longest shortest form of a double is 24 characters
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace ostrelic
