#pragma once
// ostrelic-cli optimize: the search of "Find best values" for the kinds on the command line.
#include <ostream>

#include "cli/args.h"

namespace ostrelic::cli {

inline constexpr std::string_view kOptimizeHeader = "rank,ladder,worst_vswr,mean_vswr";

// Prints the header and one CSV row per result, best first; a progress bar on err while it
// searches when err is a terminal. Returns the exit status.
int runOptimize(const Arguments& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal);

}  // namespace ostrelic::cli
