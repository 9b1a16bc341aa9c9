#include "import/touchstone_writer.h"

#include "core/numtext.h"

namespace ostrelic {
namespace {

// A comment must stay on its one line whatever a file name in it holds.
std::string oneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return line;
}

}  // namespace

void writeTouchstone(std::ostream& out, std::span<const std::string> comments, const TouchstonePoints& points) {
    for (const std::string& comment : comments) out << "! " << oneLine(comment) << '\n';
    out << "# GHz S RI R 50\n";
    for (std::size_t k = 0; k < points.freqGHz.size(); ++k)
        out << roundTripText(points.freqGHz[k]) << ' ' << roundTripText(points.gamRe[k]) << ' '
            << roundTripText(points.gamIm[k]) << '\n';
}

}  // namespace ostrelic
