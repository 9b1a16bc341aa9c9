/*
 * Turns the paths of --efficiency into curves, and the curves into one flat list of efficiencies
 * at the scored points. The first step settles how files pair with measurements and the second
 * relies on that pairing, so both must be given the same set of measurements. Either step returns
 * a finished message in place of its result when it fails.
 */
#include "cli/efficiency_files.h"

#include "matching/band_search.h"

namespace ostrelic::cli {

std::variant<std::vector<EfficiencyFile>, std::string> readEfficiencyFiles(const Arguments& arguments,
                                                                           std::size_t measurements) {
    const auto& paths = arguments.efficiencyFiles;
    if (paths.size() != 1 && paths.size() != measurements)
        return "--efficiency: give one file for every measurement or one for each of the " + std::to_string(measurements);
    std::vector<EfficiencyFile> files;
    for (const std::string& path : paths) {
        auto curve = EfficiencyCurve::readFile(path);
        if (const auto* problem = std::get_if<EfficiencyFileProblem>(&curve))
            return problem->unread ? "cannot read efficiency file '" + path + "'"
                                   : "--efficiency '" + path + "': " + problem->reason;
        files.push_back({path, std::get<EfficiencyCurve>(std::move(curve))});
    }
    return files;
}

std::variant<std::vector<double>, std::string> scoredEfficiencyOf(const std::vector<EfficiencyFile>& files,
                                                                  const std::vector<std::vector<double>>& scoredGHz) {
    // The curves are borrowed, not copied, so files must stay unchanged until the efficiencies are
    // computed.
    std::vector<const EfficiencyCurve*> curves;
    for (const EfficiencyFile& file : files) curves.push_back(&file.curve);
    auto at = scoredEfficiencies(curves, scoredGHz);
    // A single file serves every measurement, so the gap's index must not pick the file then: a
    // gap at index 2 names files[0], yet still reports measurement 3.
    if (const auto* gap = std::get_if<EfficiencyGap>(&at))
        return "--efficiency '" + files[files.size() == 1 ? 0 : gap->measurement].path + "' " + gap->why +
               ", a scored point of measurement " + std::to_string(gap->measurement + 1);
    return std::get<std::vector<double>>(std::move(at));
}

}  // namespace ostrelic::cli
