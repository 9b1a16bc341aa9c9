/*
 * Writes points as Touchstone text: escaped comment lines, a fixed option line, then one row per
 * frequency.
 */
#include "import/touchstone_writer.h"

#include "core/line_text.h"
#include "core/numtext.h"

namespace ostrelic {

void writeTouchstone(std::ostream& out, std::span<const std::string> comments, const TouchstonePoints& points) {
    for (const std::string& comment : comments) out << "! " << escapedLine(comment) << '\n';
    out << "# GHz S RI R 50\n";
    for (std::size_t k = 0; k < points.freqGHz.size(); ++k) {
        out << roundTripText(points.freqGHz[k]);
        // Each column must be at least as long as freqGHz, whose size sets the row count.
        for (const auto& column : points.columns) out << ' ' << roundTripText(column[k]);
        out << '\n';
    }
}

}  // namespace ostrelic
