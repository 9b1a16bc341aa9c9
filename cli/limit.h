#pragma once
// ostrelic-cli limit and potential: what physics allows a matching network for the loaded
// antenna, per band and per point, as CSV.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "form/antenna_points.h"
#include "matching/limits.h"

namespace ostrelic::cli {

inline constexpr std::string_view kLimitHeader =
    "band,low_mhz,high_mhz,centre_mhz,q,single_tuned_fbw,fano_fbw,vswr_bound";
inline constexpr std::string_view kPotentialHeader = "frequency_mhz,potential_mhz,ladder";

// The bands of the command line in order: --band1, --band2, then each --band.
std::vector<BandEdges> limitBands(const Arguments& arguments);

// Why a band of the command line has no limits, and the exit status that says so.
struct LimitRefusal {
    int status;
    std::string message;
};

// One row per band; nothing is written when a band is refused.
std::optional<LimitRefusal> writeLimits(std::ostream& out, const WindowState& s, const Arguments& arguments,
                                        const std::string& file);

// One row per point.
void writePotential(std::ostream& out, const WindowState& s, double level);

}  // namespace ostrelic::cli
