#pragma once
// Text from files, sessions and command lines shown on one line of a terminal or a file: it can
// neither break the line nor send the terminal a control sequence.
#include <string>
#include <string_view>

namespace ostrelic {

// The text with every control character written out as an escape: \n, \r and \t by name, the
// other C0 controls, DEL and the C1 controls (U+0080 to U+009F) as \xHH or \uHHHH, and every
// byte that is not part of well-formed UTF-8 as \xHH. A backslash is doubled, so the escapes
// read back unambiguously. Printable text, UTF-8 beyond ASCII included, is kept as it is.
std::string escapedLine(std::string_view text);

}  // namespace ostrelic
