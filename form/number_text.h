#pragma once
// Numbers as the command-line tool writes them: "." whatever the locale, and the shortest
// text that reads back as the very same double.
#include <string>

namespace ostrelic {

std::string roundTripText(double value);

}  // namespace ostrelic
