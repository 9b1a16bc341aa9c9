/*
 * Rewrites arbitrary bytes as text that stays on one line. escapedLine works from the front,
 * taking one ASCII byte or one whole UTF-8 sequence per pass, and utf8Sequence decides what is
 * well formed. A byte that starts no valid sequence is taken alone, so the walk always advances
 * and resumes at the next byte.
 */
#include "core/line_text.h"

#include <cstdint>

namespace ostrelic {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendHex(std::string& out, std::string_view prefix, std::uint32_t value, int digits) {
    out += prefix;
    // Highest digit first: 0x1B with two digits shifts by 4, then 0, and gives "1B".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// The length of the well-formed UTF-8 sequence at the start of text and the code point it
// encodes; 0 when the first byte starts none (RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF).
std::size_t utf8Sequence(std::string_view text, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Read without a check, so text must not be empty.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards only values above U+10FFFF, so no
    // branch takes them.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, lowest = 0x80, codePoint = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, lowest = 0x800, codePoint = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, lowest = 0x10000, codePoint = lead & 0x07;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // The lead byte alone does not rule out E0 80 80, which decodes to 0, below the 0x800 that
    // three bytes must reach.
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string escapedLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        std::size_t taken = 1;
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, "\\x", c, 2);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            std::uint32_t codePoint = 0;
            taken = utf8Sequence(text, codePoint);
            if (taken == 0) {
                // A sequence cut off at the end, such as E2 82, comes out byte by byte as
                // \xE2\x82.
                appendHex(out, "\\x", c, 2);
                taken = 1;
            } else if (codePoint <= 0x9F) {
                appendHex(out, "\\u", codePoint, 4);  // a C1 control, which some terminals obey
            } else {
                out += text.substr(0, taken);
            }
        }
        text.remove_prefix(taken);
    }
    return out;
}

}  // namespace ostrelic
