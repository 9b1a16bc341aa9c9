#pragma once
// Writing a one-port Touchstone file, the format the reader beside it takes back.
#include <ostream>
#include <span>
#include <string>

namespace ostrelic {

// One element per point, all spans of the same length: the frequency in GHz and the
// reflection against 50 ohm.
struct TouchstonePoints {
    std::span<const double> freqGHz, gamRe, gamIm;
};

// The comment lines, each after "! " and kept on its one line (escapedLine), then the
// option line "# GHz S RI R 50", then one line per point, every number in its shortest form
// that reads back exactly.
void writeTouchstone(std::ostream& out, std::span<const std::string> comments, const TouchstonePoints& points);

}  // namespace ostrelic
