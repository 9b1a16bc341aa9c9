/*
 * Writes the window state as a CSV table or a matched one-port Touchstone file, and the ladder as
 * a two-port Touchstone file or SPICE netlist. The table and the one-port file print reflections
 * already held in the state, while the two-port file computes S-parameters from the ladder at each
 * loaded frequency. Both network outputs share one set of opening comments.
 */
#include "form/writers.h"

#include <string>
#include <vector>

#include "core/numtext.h"
#include "form/power.h"
#include "import/touchstone_writer.h"
#include "matching/netlist.h"
#include "matching/two_port.h"

namespace ostrelic {

void writeTable(std::ostream& out, const WindowState& s, const PowerColumns* power, const TableColumns* more) {
    out << kTableHeader;
    if (power) out << ',' << kPowerColumnsHeader;
    // The added header brings its own leading comma, unlike the power header above, and so do its
    // cells below.
    if (more) out << more->header;
    out << '\n';
    // The state's arrays count points from 1, while the power and added rows count from 0, hence i
    // - 1: point 1 reads Freq[1] but cells[0]. Both must hold at least NPoints rows.
    for (int k = 1; k <= s.NPoints; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const double values[] = {s.Freq[i],         s.GamReMeas[0][i],    s.GamImMeas[0][i],
                                 s.RMeas[0][i],     s.XMeas[0][i],        s.SwrMeas[0][i],
                                 s.GamReMatched[0][i], s.GamImMatched[0][i], s.SwrMatched[0][i]};
        out << k;
        // A double streamed directly would keep only six significant digits by default.
        for (double v : values) out << ',' << roundTripText(v);
        if (power) {
            const PowerFractions& matched = power->matched[i - 1];
            // The order must follow kPowerColumnsHeader: one measured figure, then three matched
            // ones.
            for (double v : {power->measured[i - 1].delivered, matched.delivered, matched.reflected, matched.dissipated})
                out << ',' << roundTripText(v);
        }
        if (more) out << more->cells[i - 1];
        out << '\n';
    }
}

namespace {

// What every file of the matching network says first: who wrote it, from what, which ladder.
std::vector<std::string> networkComments(std::string_view program, std::string_view source, const Ladder& ladder,
                                         const PartModels& parts) {
    return {"Matching network written by " + std::string(program) + " " OSTRELIC_VERSION,
            "Source: " + std::string(source), "Ladder (slot 0 at the antenna first): " + ladderText(ladder),
            partsLine(parts)};
}

}  // namespace

void writeNetworkTouchstone(std::ostream& out, const WindowState& s, std::string_view program,
                            std::string_view source, const Ladder& ladder, const PartModels& parts) {
    std::vector<std::string> comments = networkComments(program, source, ladder, parts);
    comments.push_back("Port 1 is the source side, port 2 the antenna side; columns S11 S21 S12 S22");
    const auto omega = loadedPoints(s, s.Omega);
    // Eight columns, a real and an imaginary one for each of the four S-parameters.
    std::vector<std::vector<double>> columns(8, std::vector<double>(omega.size()));
    for (std::size_t k = 0; k < omega.size(); ++k) {
        const SParameters p = ladderTwoPort(ladder, omega[k], parts, pointLossAt(parts, omega[k]));
        // S21 comes before S12, as Touchstone orders two-port data; c = 1 thus fills columns 2 and
        // 3 with S21.
        const Complex in[] = {p.s11, p.s21, p.s12, p.s22};
        for (std::size_t c = 0; c < 4; ++c) {
            columns[2 * c][k] = in[c].re;
            columns[2 * c + 1][k] = in[c].im;
        }
    }
    // Freq goes through the same loadedPoints as Omega did, so row k of each column belongs to
    // frequency k.
    writeTouchstone(out, comments, {loadedPoints(s, s.Freq), {columns.begin(), columns.end()}});
}

std::string networkNetlist(std::string_view program, std::string_view source, const Ladder& ladder,
                           const PartModels& parts) {
    return spiceSubcircuit(ladder, parts, networkComments(program, source, ladder, parts));
}

void writeMatchedTouchstone(std::ostream& out, const WindowState& s, std::string_view program,
                            std::string_view source, const Ladder& ladder, const PartModels& parts) {
    std::vector<std::string> comments = {"Matched reflection written by " + std::string(program) + " " OSTRELIC_VERSION,
                                         "Source: " + std::string(source),
                                         "Ladder (slot 0 at the antenna first): " + ladderText(ladder)};
    // Unlike the network files, which always carry the parts line, this one omits it for ideal
    // parts.
    if (!parts.ideal()) comments.push_back(partsLine(parts));
    // The ladder and parts appear only in the comments here, so they must be the ones the state's
    // matched reflection was calculated with.
    writeTouchstone(out, comments,
                    {loadedPoints(s, s.Freq), {loadedPoints(s, s.GamReMatched[0]), loadedPoints(s, s.GamImMatched[0])}});
}

}  // namespace ostrelic
