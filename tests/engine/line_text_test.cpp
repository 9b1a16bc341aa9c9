// Text shown on one line: nothing in it breaks the line or reaches a terminal as a control.
#include "core/line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelic {
namespace {

TEST(EscapedLine, ControlsAreWrittenOutAndTextIsKept) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"plain ant.s1p", "plain ant.s1p"},
        {"", ""},
        {"two\nlines\r\n", "two\\nlines\\r\\n"},
        {"tab\there", "tab\\there"},
        {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7F"},
        {"back\\slash", "back\\\\slash"},  // doubled, so that "\n" in a name is not a line break
        {"\xc2\x9b" "2J", "\\u009B2J"},      // the C1 control CSI in UTF-8
        {"\xc2\x85", "\\u0085"},             // NEL, a line break to some terminals
        {"\x9b" "2J", "\\x9B2J"},            // CSI as a raw byte, no UTF-8
        {"Gr\xc3\xbc\xc3\x9f\x65 \xe2\x86\x92 \xf0\x9f\x93\xa1", "Gr\xc3\xbc\xc3\x9f\x65 \xe2\x86\x92 \xf0\x9f\x93\xa1"},
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},    // U+00A0, the first character past the C1 block
        {"\xc3", "\\xC3"},                   // a sequence cut short
        {"\xc3(", "\\xC3("},
        {"\xc0\x8a", "\\xC0\\x8A"},          // an overlong line feed
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"}, // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
        {"\xff\xfe", "\\xFF\\xFE"},
    };
    for (const auto& c : cases) {
        const std::string shown = escapedLine(c.text);
        EXPECT_EQ(shown, c.shown) << c.text;
        for (const char ch : shown) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << c.text;
    }
}

// Every byte value alone, and after a UTF-8 lead byte: no control survives.
TEST(EscapedLine, NoByteLeavesAControl) {
    for (int lead : {-1, 0xC2, 0xE0, 0xF0}) {
        for (int b = 0; b < 256; ++b) {
            std::string text;
            if (lead >= 0) text += static_cast<char>(lead);
            text += static_cast<char>(b);
            const std::string shown = escapedLine(text);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const auto c = static_cast<unsigned char>(shown[i]);
                ASSERT_TRUE(c >= 0x20 && c != 0x7F) << lead << " " << b;
                // A kept C2 lead is never followed by a C1 continuation byte.
                if (c == 0xC2 && i + 1 < shown.size()) {
                    ASSERT_GE(static_cast<unsigned char>(shown[i + 1]), 0xA0) << lead << " " << b;
                }
            }
        }
    }
}

}  // namespace
}  // namespace ostrelic
