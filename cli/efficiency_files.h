#pragma once
// The radiation efficiency files of --efficiency: each read with the engine's reader, as the
// window and sessions read one, given once for every measurement or once for each, and held
// to the points a search scores.
#include <string>
#include <variant>
#include <vector>

#include "cli/args.h"
#include "form/efficiency_file.h"

namespace ostrelic::cli {

// The files of --efficiency in the order given, one for all of `measurements` or one for each;
// the line to refuse them with otherwise: "cannot read efficiency file 'FILE'", "--efficiency
// 'FILE': REASON" (the engine's), or the count that does not fit.
std::variant<std::vector<EfficiencyFile>, std::string> readEfficiencyFiles(const Arguments& arguments,
                                                                           std::size_t measurements);

// Their efficiency at every scored point of each measurement (scoredGHz, as scoredFrequencies
// gives it), in that order; the line to refuse them with otherwise, naming the file that does
// not cover a point and the measurement (1 for the first).
std::variant<std::vector<double>, std::string> scoredEfficiencyOf(const std::vector<EfficiencyFile>& files,
                                                                  const std::vector<std::vector<double>>& scoredGHz);

}  // namespace ostrelic::cli
