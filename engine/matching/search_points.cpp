/*
 * Turns typed band edges into frequencies and finds the positions they cover in a rising frequency
 * list. Each band that is on gives one contiguous run, and the runs are merged through a flag per
 * point, so overlapping bands repeat no position.
 */
#include "matching/search_points.h"

#include <algorithm>
#include <limits>

namespace ostrelic {

BandEdgesGHz bandEdgesOfText(const std::string& lowMHz, const std::string& highMHz, const NumberLocale& locale) {
    const auto edge = [&](const std::string& text) {
        const auto mhz = strictParse(text, locale);
        return mhz ? *mhz / 1000 : std::numeric_limits<double>::quiet_NaN();
    };
    return {edge(lowMHz), edge(highMHz)};
}

PointRun pointsWithin(std::span<const double> freq, const BandEdgesGHz& band) {
    // Comparisons with NaN are false: such an edge holds nothing, as do reversed edges.
    const auto first = std::find_if(freq.begin(), freq.end(), [&](double f) { return f >= band.low; });
    // Starting at first keeps the count from going negative: over 1, 2, 3 GHz, edges 3 and 1 give
    // count 0.
    const auto last = std::find_if(first, freq.end(), [&](double f) { return !(f <= band.high); });
    return {static_cast<std::size_t>(first - freq.begin()), static_cast<std::size_t>(last - first)};
}

ScoredPoints scoredPoints(std::span<const double> freq, std::span<const std::optional<BandEdgesGHz>> bandsOn) {
    ScoredPoints out;
    std::vector<bool> in(freq.size(), false);
    bool anyOn = false;
    for (std::size_t b = 0; b < bandsOn.size(); ++b) {
        if (!bandsOn[b]) continue;
        anyOn = true;
        const PointRun run = pointsWithin(freq, *bandsOn[b]);
        if (run.count == 0) {
            // positions is still empty here, as it is filled only once every band has been
            // checked.
            out.emptyBand = b;
            return out;
        }
        std::fill_n(in.begin() + static_cast<std::ptrdiff_t>(run.first), run.count, true);
    }
    for (std::size_t k = 0; k < in.size(); ++k)
        if (in[k] || !anyOn) out.positions.push_back(k);
    return out;
}

}  // namespace ostrelic
