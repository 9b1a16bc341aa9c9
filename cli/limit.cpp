/*
 * Writes two CSV tables from the antenna points of the window's state: limits for each band of the
 * command line, and bandwidth potential at each point. The matching code computes in GHz while the
 * command line and the tables speak MHz, so values are scaled by 1000 on the way in and out.
 */
#include "cli/limit.h"

#include <sstream>

#include "cli/exit_status.h"
#include "core/numtext.h"
#include "matching/potential.h"

namespace ostrelic::cli {

std::vector<BandEdges> limitBands(const Arguments& arguments) {
    std::vector<BandEdges> bands;
    // Absent bands leave no gap, so the numbers in the table are positions, not option names: with
    // --band2 alone, that band is number 1.
    for (const auto& band : arguments.bands)
        if (band) bands.push_back(*band);
    bands.insert(bands.end(), arguments.moreBands.begin(), arguments.moreBands.end());
    return bands;
}

namespace {

// A band edge of the command line, which the parser has read as a number.
double edgeMHz(const std::string& text) { return wholeNumber(trimBlanks(text))->value; }

}  // namespace

std::optional<LimitRefusal> writeLimits(std::ostream& out, const WindowState& s, const Arguments& arguments,
                                        const std::string& file) {
    const AntennaPoints points = antennaPoints(s);
    // Rows are gathered here first, so that a refusal at the third band does not leave two rows
    // already on out.
    std::ostringstream rows;
    rows << kLimitHeader << '\n';
    int number = 0;
    for (const BandEdges& band : limitBands(arguments)) {
        ++number;
        const double low = edgeMHz(band.low), high = edgeMHz(band.high);
        const BandLimitsResult result = bandLimits(points, {low / 1000, high / 1000}, arguments.level);
        if (!result.limits) {
            // A band the file cannot show is a command line to mend; a Q that is no number is the file's.
            const bool usage = result.problem != kNoAntennaQ;
            return LimitRefusal{usage ? kExitUsage : kExitFailed,
                                "band " + std::to_string(number) + " (" + band.low + ":" + band.high + " MHz) of '" +
                                    file + "' " + result.problem};
        }
        const BandLimits& l = *result.limits;
        // The centre is an index into points.freq, so it means something only together with the
        // points the limits were computed from.
        rows << number << ',' << roundTripText(low) << ',' << roundTripText(high) << ','
             << roundTripText(1000 * points.freq[l.centre]) << ',' << roundTripText(l.q) << ','
             << roundTripText(l.singleTunedFbw) << ',' << roundTripText(l.fanoFbw) << ','
             << roundTripText(l.vswrBound) << '\n';
    }
    out << rows.str();
    return std::nullopt;
}

void writePotential(std::ostream& out, const WindowState& s, double level) {
    const AntennaPoints points = antennaPoints(s);
    const auto potential = bandwidthPotential(points, level);
    out << kPotentialHeader << '\n';
    // Entry k of the result belongs to point k. The ladder is quoted because its text may hold
    // commas.
    for (std::size_t k = 0; k < potential.size(); ++k)
        out << roundTripText(1000 * points.freq[k]) << ',' << roundTripText(potential[k].widthMHz) << ",\""
            << ladderText(potential[k].ladder) << "\"\n";
}

}  // namespace ostrelic::cli
