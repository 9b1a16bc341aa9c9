/*
 * Converts between the text form of a quality-factor law and its numbers, and evaluates that law
 * as a loss tangent at a given frequency. Parsing splits the text at its separators and checks
 * each piece in turn, so the problem reported is the first one met.
 */
#include "matching/part_model.h"

#include <cmath>

#include "core/limits.h"
#include "core/numtext.h"
#include "matching/reflection.h"

namespace ostrelic {
namespace {

// A positive finite number, "." as decimal point.
std::optional<double> positiveNumber(std::string_view text) {
    const auto number = wholeNumber(trimBlanks(text));
    if (!number || number->outOfRange || !(number->value > 0)) return std::nullopt;
    return number->value;
}

// The text without a trailing unit word, compared without regard to case.
std::string_view withoutUnit(std::string_view text, std::string_view unit) {
    // Blanks before the unit stay in the result: "250 MHz" gives "250 ", which positiveNumber
    // trims. Setting bit 0x20 folds the case of ASCII letters.
    text = trimBlanks(text);
    if (text.size() < unit.size()) return text;
    const std::string_view tail = text.substr(text.size() - unit.size());
    for (std::size_t i = 0; i < unit.size(); ++i)
        if ((tail[i] | 0x20) != (unit[i] | 0x20)) return text;
    return text.substr(0, text.size() - unit.size());
}

}  // namespace

PartModelResult parsePartModel(std::string_view text, PartFamily family) {
    const auto at = text.find('@');
    if (at == std::string_view::npos) return {std::nullopt, "expected Q0@F0MHZ[^EXP]"};
    // Searched from the @ onward, so a caret before it stays in the Q0 piece.
    const auto caret = text.find('^', at);
    const std::string_view q0Text = text.substr(0, at);
    // In "100@250MHz^0.5" the @ is at 3 and the caret at 10, so 6 characters from 4 on give
    // "250MHz". Without a caret, npos as the count takes the rest.
    const std::string_view f0Text = text.substr(at + 1, caret == std::string_view::npos ? caret : caret - at - 1);
    PartModel model;
    const auto q0 = positiveNumber(q0Text);
    if (!q0) return {std::nullopt, "Q0 must be a positive number"};
    const auto f0 = positiveNumber(withoutUnit(f0Text, "MHz"));
    if (!f0) return {std::nullopt, "F0 must be a positive number of MHz"};
    model.q0 = *q0;
    model.f0MHz = *f0;
    model.exponent = defaultExponent(family);
    if (caret != std::string_view::npos) {
        const auto exponent = wholeNumber(trimBlanks(text.substr(caret + 1)));
        // Unlike Q0 and F0, the exponent may be zero or negative; a capacitor's default is −1.
        if (!exponent || exponent->outOfRange) return {std::nullopt, "the exponent must be a number"};
        model.exponent = exponent->value;
    }
    return {model, {}};
}

// Zero is accepted here, unlike in positiveNumber, and stands for no parasitic at all.
std::optional<double> parseParasitic(std::string_view text) {
    const auto number = wholeNumber(trimBlanks(text));
    if (!number || number->outOfRange || !(number->value >= 0)) return std::nullopt;
    return number->value;
}

std::string partModelText(const PartModel& model) {
    return roundTripText(model.q0) + "@" + roundTripText(model.f0MHz) + "^" + roundTripText(model.exponent);
}

double lossTangentAt(const std::optional<PartModel>& model, double w) {
    if (!model || w == 0) return 0;
    // f/f0 as the ratio of angular frequencies, f0's formed as a point's Omega is.
    const double ratio = std::fabs(w) / ((model->f0MHz / 1000) * (kPi * 2));
    // powHalf is pow's own result at the exponent 0.5 (reflection.h), at the cost of a root.
    const double scale = model->exponent == 0.5 ? powHalf(ratio) : std::pow(ratio, model->exponent);
    // With Q0 = 100 at 250 MHz and exponent 0.5, 1000 MHz gives a ratio of 4 and a scale of 2, so
    // Q is 200 and the result 0.005.
    return 1 / (model->q0 * scale);
}

}  // namespace ostrelic
