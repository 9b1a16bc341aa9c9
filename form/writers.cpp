#include "form/writers.h"

#include <string>

#include "form/number_text.h"

namespace ostrelic {
namespace {

std::size_t index(int k) { return static_cast<std::size_t>(k); }

// A comment must stay on its one line whatever the file name holds.
std::string oneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return line;
}

}  // namespace

void writeTable(std::ostream& out, const WindowState& s) {
    out << kTableHeader << '\n';
    for (int k = 1; k <= s.NPoints; ++k) {
        const auto i = index(k);
        const double values[] = {s.Freq[i],         s.GamReMeas[0][i],    s.GamImMeas[0][i],
                                 s.RMeas[0][i],     s.XMeas[0][i],        s.SwrMeas[0][i],
                                 s.GamReMatched[0][i], s.GamImMatched[0][i], s.SwrMatched[0][i]};
        out << k;
        for (double v : values) out << ',' << roundTripText(v);
        out << '\n';
    }
}

void writeMatchedTouchstone(std::ostream& out, const WindowState& s, std::string_view program,
                            std::string_view source, const Ladder& ladder) {
    out << "! Matched reflection written by " << program << " " OSTRELIC_VERSION "\n"
        << "! Source: " << oneLine(source) << '\n'
        << "! Ladder (slot 0 at the antenna first): " << ladderText(ladder) << '\n'
        << "# GHz S RI R 50\n";
    for (int k = 1; k <= s.NPoints; ++k) {
        const auto i = index(k);
        out << roundTripText(s.Freq[i]) << ' ' << roundTripText(s.GamReMatched[0][i]) << ' '
            << roundTripText(s.GamImMatched[0][i]) << '\n';
    }
}

}  // namespace ostrelic
