// The number texts on arbitrary bytes: the parses never fail or misbehave, and a number
// written out reads back as itself to 15 significant digits.
#include <cmath>
#include <cstring>

#include "core/numtext.h"
#include "fuzz/fuzz_support.h"

using namespace ostrelic;
using namespace ostrelic::fuzzing;

namespace {

const NumberLocale kPoint{'.'};
const NumberLocale kComma{','};

bool sameTo15Digits(double a, double b) {
    if (a == b) return true;
    return std::fabs(a - b) <= 1e-14 * std::fmax(std::fabs(a), std::fabs(b));
}

// Fifteen digits round the largest doubles up past the largest double (1.79769313486232e308),
// and such a text overflows when read back: the round trip holds only below that.
constexpr double kLargestRoundTrip = 1.79769313486231e308;

void requireRoundTrips(double x) {
    if (!std::isfinite(x) || std::fabs(x) > kLargestRoundTrip) return;
    const std::string spaced = spacedNumberText(x);
    require(spaced.size() > 1 && (spaced[0] == ' ' || spaced[0] == '-'), "spaced text without its sign place: " + spaced);
    require(sameTo15Digits(lenientParse(spaced), x), "spaced text does not read back: " + spaced);
    for (const NumberLocale& locale : {kPoint, kComma}) {
        const std::string plain = plainNumberText(x, locale);
        const auto back = strictParse(plain, locale);
        require(back.has_value(), "plain text is not a number in its own locale: " + plain);
        require(sameTo15Digits(*back, x), "plain text does not read back: " + plain);
    }
}

void requireParsesBehave(std::string_view text) {
    const ParsedNumber lenient = lenientParseEx(text);
    require(std::isfinite(lenient.value), "lenient parse gave a value that is not finite");
    require(lenient.value == lenientParse(text), "the two lenient parses disagree");
    for (const NumberLocale& locale : {kPoint, kComma}) {
        if (const auto strict = strictParse(text, locale)) {
            require(std::isfinite(*strict), "strict parse gave a value that is not finite");
            requireRoundTrips(*strict);
        }
    }
    // Strict and lenient agree wherever the strict parse accepts a text with a point.
    if (const auto strict = strictParse(text, kPoint))
        require(*strict == lenient.value || (std::isnan(*strict) && std::isnan(lenient.value)),
                "strict and lenient parse read the same number differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    requireParsesBehave(bytesOf(data, size));
    if (size >= sizeof(double)) {
        double x;
        std::memcpy(&x, data, sizeof x);
        requireRoundTrips(x);
    }
    return 0;
}
