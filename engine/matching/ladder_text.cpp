/*
 * Reads ladders and search slots from comma-separated text and writes ladders back. Both parsers
 * split the text with the same helper and read KIND=VALUE slots with the same function, so a fixed
 * part in a search obeys the rules of a ladder part. The first error ends a parse, and the slots
 * read before it are dropped.
 */
#include "matching/ladder_text.h"

#include <algorithm>

#include "core/numtext.h"

namespace ostrelic {
namespace {

// A kind word, e.g. "shunt-c".
std::optional<PartKind> kindOfWord(std::string_view word) {
    // The position among the words serves as index into kPartKinds, so both arrays must keep the
    // same order.
    const auto known = std::find(kKindWords.begin(), kKindWords.end(), word);
    if (known == kKindWords.end()) return std::nullopt;
    return kPartKinds[static_cast<std::size_t>(known - kKindWords.begin())];
}

// The comma-separated slots of a ladder text, at most four; error set when there are none or
// more than four.
std::vector<std::string_view> slotsOf(std::string_view text, std::optional<SyntaxError>& error) {
    if (trimBlanks(text).empty()) {
        error = SyntaxError{"empty ladder", std::string(text)};
        return {};
    }
    auto slots = splitAtCommas(text);
    // The word named is the fifth slot, the first one too many. The slots are returned all the
    // same, so callers must test error before using them.
    if (slots.size() > static_cast<std::size_t>(kMaxLadderSlots))
        error = SyntaxError{"more than four slots", std::string(slots[kMaxLadderSlots])};
    return slots;
}

// One slot, KIND=VALUE; on failure the error names the word that is wrong.
std::optional<SyntaxError> parseSlot(std::string_view slot, std::string_view wholeText,
                                     LadderPart& out) {
    if (slot.empty()) return SyntaxError{"empty slot", std::string(wholeText)};
    // The split is at the first equals sign; a second one becomes part of the value text.
    const auto equals = slot.find('=');
    if (equals == std::string_view::npos) return SyntaxError{"expected KIND=VALUE", std::string(slot)};
    const std::string_view kind = trimBlanks(slot.substr(0, equals));
    const std::string_view value = trimBlanks(slot.substr(equals + 1));
    if (kind.empty()) return SyntaxError{"missing component kind", std::string(slot)};
    const auto known = kindOfWord(kind);
    if (!known) return SyntaxError{"unknown component kind", std::string(kind)};
    if (value.empty()) return SyntaxError{"missing value", std::string(slot)};
    // Once this check has passed, wholeNumber surely holds a value for the same trimmed text, so
    // the next line may dereference it unchecked.
    if (auto problem = numberProblem(value)) return SyntaxError{"value " + *problem, std::string(value)};
    const double number = wholeNumber(value)->value;
    // No part has a value of nothing or less: 0 nH or 0 pF is a short or an open, not a part.
    if (!(number > 0)) return SyntaxError{"a part's value must be above 0", std::string(value)};
    // out is written only here, after all checks, so a failed slot leaves it as it was.
    out = {*known, number};
    return std::nullopt;
}

}  // namespace

std::optional<std::string> numberProblem(std::string_view text) {
    const auto number = wholeNumber(trimBlanks(text));
    if (!number) return "is not a number";
    if (number->outOfRange) return "is out of range";
    return std::nullopt;
}

LadderResult parseLadder(std::string_view text) {
    LadderResult result;
    const auto slots = slotsOf(text, result.error);
    if (result.error) return result;
    for (const auto slot : slots) {
        LadderPart parsed;
        if (auto error = parseSlot(slot, text, parsed)) {
            result.error = std::move(error);
            result.ladder.clear();
            return result;
        }
        result.ladder.push_back(parsed);
    }
    return result;
}

// A slot is tried as empty, then as a fixed part, then as "any", then as a set of kinds. The
// branches just record an error; the test after them clears the result and returns.
KindsResult parseKinds(std::string_view text) {
    KindsResult result;
    const auto slots = slotsOf(text, result.error);
    if (result.error) return result;
    for (const auto slot : slots) {
        KindSlot parsed;
        if (slot.empty()) result.error = SyntaxError{"empty slot", std::string(text)};
        else if (slot.find('=') != std::string_view::npos) {
            LadderPart part;
            result.error = parseSlot(slot, text, part);
            // If parseSlot failed, part still has its defaults, but parsed is then discarded
            // below.
            parsed = {{part.kind}, part.value};
        } else if (trimBlanks(slot) == "any") {
            // "any" counts only as the whole slot. Inside a set, as in "any|shunt-c", it is looked
            // up as a kind word and refused.
            parsed.kinds.assign(kPartKinds.begin(), kPartKinds.end());
        } else {
            // The loop runs while at is at most the size, so that a trailing bar is noticed: in
            // "series-l|" the second pass starts at 9, the size, and finds an empty word. After
            // the last word at becomes size + 1 and the loop ends.
            for (std::size_t at = 0; at <= slot.size() && !result.error;) {
                const auto bar = std::min(slot.find('|', at), slot.size());
                const std::string_view word = trimBlanks(slot.substr(at, bar - at));
                if (word.empty()) result.error = SyntaxError{"empty kind in a set", std::string(slot)};
                else if (const auto kind = kindOfWord(word)) parsed.kinds.push_back(*kind);
                else result.error = SyntaxError{"unknown component kind", std::string(word)};
                at = bar + 1;
            }
            // Sorting brings repeated kinds together for unique to drop:
            // "shunt-c|series-l|shunt-c" becomes series-l, shunt-c.
            std::sort(parsed.kinds.begin(), parsed.kinds.end());
            parsed.kinds.erase(std::unique(parsed.kinds.begin(), parsed.kinds.end()), parsed.kinds.end());
        }
        if (result.error) {
            result.kindSlots.clear();
            return result;
        }
        result.kindSlots.push_back(std::move(parsed));
    }
    return result;
}

std::string ladderText(const Ladder& ladder) {
    std::string text;
    for (const LadderPart& part : ladder) {
        if (!part.value) continue;
        // The comma depends on the text so far, not on the slot number, so a skipped first part
        // leaves no leading comma.
        if (!text.empty()) text += ',';
        text += kindWord(part.kind);
        text += '=';
        text += roundTripText(*part.value);
    }
    return text;
}

}  // namespace ostrelic
