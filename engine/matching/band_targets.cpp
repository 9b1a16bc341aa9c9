/*
 * Turns band texts into edges and targets, and measures how well a ladder's points keep to those
 * targets. parseBandTarget makes the bands and targetsProblem refuses mixed sets. allTargeted must
 * hold before pointGoals, pointMargin or marginOf runs, because they read the target unchecked.
 * bandMembers maps bands to point positions, from which pointGoals gives each point its strictest
 * target and marginOf finds the largest margin. targetsMet compares that margin with the limit of
 * its unit.
 */
#include "matching/band_targets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numtext.h"
#include "matching/ladder_text.h"
#include "matching/reflection.h"

namespace ostrelic {
namespace {

// Dereferences without a check, so numberProblem must have passed the text first.
double numberOf(std::string_view text) { return wholeNumber(trimBlanks(text))->value; }

// "T" (a VSWR above 1) or "NdB" (a level below 0 dB).
std::optional<std::string> parseTarget(std::string_view text, BandTarget& out) {
    const bool decibel = text.ends_with("dB");
    if (decibel) text.remove_suffix(2);
    out.unit = decibel ? TargetUnit::Decibel : TargetUnit::Vswr;
    const std::string wanted = decibel ? "a power target must be a number of dB below 0"
                                       : "a VSWR target must be a number above 1";
    if (numberProblem(text)) return wanted;
    const double t = numberOf(text);
    // The negated comparisons also refuse NaN. "3" passes as a VSWR and "1" does not; "-1.5dB"
    // passes as a level and "0dB" does not.
    if (decibel ? !(t < 0) : !(t > 1)) return wanted;
    out.target = t;
    return std::nullopt;
}

}  // namespace

std::variant<BandTarget, std::string> parseBandTarget(std::string_view text) {
    BandTarget band;
    const auto at = text.find('@');
    // Without an '@', at is npos and substr takes the whole text. "2400:2500@3" splits into the
    // edges 2400 and 2500 and the target 3.
    const std::string_view edges = text.substr(0, at);
    const auto colon = edges.find(':');
    if (colon == std::string_view::npos) return std::string("band edges must be LO:HI in MHz");
    const std::string_view low = edges.substr(0, colon), high = edges.substr(colon + 1);
    for (const auto edge : {low, high})
        if (auto problem = numberProblem(edge)) return "band edge '" + std::string(edge) + "' " + *problem;
    band.lowText = std::string(low);
    band.highText = std::string(high);
    band.lowMHz = numberOf(low);
    band.highMHz = numberOf(high);
    // Equal edges are accepted and make a band of a single frequency.
    if (band.lowMHz > band.highMHz) return std::string("the low edge lies above the high edge");
    if (at != std::string_view::npos)
        if (auto problem = parseTarget(text.substr(at + 1), band)) return *problem;
    return band;
}

// Larger is worse in both units. A VSWR of 2 against a target of 3 gives 0.67; a power of 0.5 is
// -3.01 dB, so a target of -1.5 dB gives 1.51. A power of 0 gives infinity, which misses any
// target.
double pointMargin(const BandTarget& band, const PointFigure& point) {
    return band.unit == TargetUnit::Vswr ? exactVswrOfMagnitude(point.magnitude) / *band.target
                                         : *band.target - 10 * std::log10(point.power);
}

bool allTargeted(std::span<const BandTarget> bands) {
    // all_of is true for an empty range, hence the separate test.
    return !bands.empty() && std::all_of(bands.begin(), bands.end(), [](const BandTarget& b) { return b.target; });
}

std::optional<std::string> targetsProblem(std::span<const BandTarget> bands, TargetUnit objectiveUnit) {
    const auto targeted = std::count_if(bands.begin(), bands.end(), [](const BandTarget& b) { return b.target; });
    // Bands without any target suit either unit.
    if (targeted == 0) return std::nullopt;
    if (targeted != static_cast<std::ptrdiff_t>(bands.size())) return "targets on some bands only: give every band one";
    for (const BandTarget& b : bands)
        if (b.unit != objectiveUnit)
            return objectiveUnit == TargetUnit::Vswr ? "a target in dB needs --objective power"
                                                     : "with --objective power a target is a level in dB, e.g. @-1.5dB";
    return std::nullopt;
}

std::vector<std::vector<std::size_t>> bandMembers(std::span<const double> pointFreqGHz,
                                                  std::span<const BandTarget> bands) {
    std::vector<std::vector<std::size_t>> members(bands.size());
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const BandEdgesGHz e = bands[b].edgesGHz();
        // Points are visited in order, so each list ascends; a point where two bands overlap
        // appears in both lists.
        for (std::size_t k = 0; k < pointFreqGHz.size(); ++k)
            if (pointFreqGHz[k] >= e.low && pointFreqGHz[k] <= e.high) members[b].push_back(k);
    }
    return members;
}

std::vector<double> pointGoals(std::span<const double> pointFreqGHz, std::span<const BandTarget> bands) {
    std::vector<double> goals(pointFreqGHz.size(), std::numeric_limits<double>::quiet_NaN());
    const auto members = bandMembers(pointFreqGHz, bands);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const double target = *bands[b].target;
        const bool vswr = bands[b].unit == TargetUnit::Vswr;
        // goals[k] != goals[k] holds only for NaN, so the first band sets the goal and later ones
        // can only tighten it: VSWR targets 3 and 2 leave 2, levels of -1.5 and -1 dB leave -1.
        for (const std::size_t k : members[b])
            if (goals[k] != goals[k] || (vswr ? target < goals[k] : target > goals[k])) goals[k] = target;
    }
    return goals;
}

double marginOf(std::span<const PointFigure> points, std::span<const BandTarget> bands,
                const std::vector<std::vector<std::size_t>>& members) {
    double margin = -std::numeric_limits<double>::infinity();
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const double target = *bands[b].target;
        double bandMargin = 0;
        if (bands[b].unit == TargetUnit::Vswr) {
            // Lies below any magnitude, so the band's first member replaces it.
            double worst = -1;
            for (const std::size_t k : members[b]) worst = std::max(worst, points[k].magnitude);
            // A worst magnitude of 0.5 is a VSWR of 3, so a target of 2 gives 1.5, a miss.
            bandMargin = exactVswrOfMagnitude(worst) / target;
        } else {
            // Point by point, so that the margin is the largest shortfall of any point as it
            // stands, with no appeal to log10 rising with its argument.
            bandMargin = -std::numeric_limits<double>::infinity();
            for (const std::size_t k : members[b]) bandMargin = std::max(bandMargin, pointMargin(bands[b], points[k]));
        }
        // A ratio and a shortfall in dB cannot be compared, so the bands must share one unit.
        margin = std::max(margin, bandMargin);
    }
    return margin;
}

// The limits are inclusive: a VSWR of exactly 3 against a target of 3 gives 1 and passes.
bool targetsMet(double margin, TargetUnit unit) { return unit == TargetUnit::Vswr ? margin <= 1 : margin <= 0; }

}  // namespace ostrelic
