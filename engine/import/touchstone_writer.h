#pragma once
// Writing a Touchstone file of one or two ports, which the reader beside it takes back (of a
// two-port file, S11).
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace ostrelic {

// One element per point in every span: the frequency in GHz, and the real and imaginary parts
// of each parameter against 50 ohm, in the order of the file's columns: S11 for a one-port
// file; S11, S21, S12, S22 for a two-port file.
struct TouchstonePoints {
    std::span<const double> freqGHz;
    std::vector<std::span<const double>> columns;
};

// The comment lines, each after "! " and kept on its one line (escapedLine), then the
// option line "# GHz S RI R 50", then one line per point, the frequency and the columns, every
// number in its shortest form that reads back exactly.
void writeTouchstone(std::ostream& out, std::span<const std::string> comments, const TouchstonePoints& points);

}  // namespace ostrelic
