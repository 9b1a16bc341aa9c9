#pragma once
// A search over every band the antenna must work in, as the window's Search and the tool's
// optimize both run it: the points each measurement scores for the bands, the best of each part
// count, and the figures judged beside the search's own — total efficiency (radiation
// efficiency × delivered power), the margin over the bands' targets and the production yield.
// One mechanism for both, so that the same options give the same rows.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "matching/band_targets.h"
#include "matching/efficiency.h"
#include "matching/search.h"
#include "matching/yield.h"

namespace ostrelic {

// Scores, in each measurement m (its points at freqGHz[m]), the points within any of the bands,
// each point once and in order; every point when there is no band. A band that holds no point
// of a measurement leaves it none to score (the front ends refuse that before).
void scoreBands(std::vector<SearchMeasurement>& measurements, const std::vector<std::vector<double>>& freqGHz,
                std::span<const BandTarget> bands);

// The frequency (GHz) of each scored point of each measurement, in the order the ladder's score
// takes them; freqGHz[m] holds every point of measurement m.
std::vector<std::vector<double>> scoredFrequencies(const SearchInput& search,
                                                   const std::vector<std::vector<double>>& freqGHz);

// The radiation efficiency at every scored point, measurement after measurement, from the curve
// of each (curves[m] for measurement m, or curves[0] for all when there is one); empty without
// curves. On a scored point outside its curve: the measurement (from 0) and the curve's reason.
struct EfficiencyGap {
    std::size_t measurement = 0;
    std::string why;  // e.g. "does not cover 5000 MHz"
};
std::variant<std::vector<double>, EfficiencyGap> scoredEfficiencies(std::span<const EfficiencyCurve* const> curves,
                                                                    const std::vector<std::vector<double>>& scoredGHz);

// Sets what the search ranks by (SearchMeasurement::goals and ::efficiency): each scored point's
// target (pointGoals) when every band has one, and its radiation efficiency (as
// scoredEfficiencies gives it) when there are any; clears each otherwise. scoredGHz as
// scoredFrequencies gives it.
void rankBy(SearchInput& search, const std::vector<std::vector<double>>& scoredGHz, std::span<const BandTarget> bands,
            std::span<const double> efficiency);

// The best of each number of parts, 1 part first: each group is the search of the first m slots
// alone (the part of the `fewer` space with m parts), so each is exhaustive. nullopt when stopped.
std::optional<std::vector<Combination>> searchPerCount(const SearchInput& search, std::stop_token stop,
                                                       const SearchProgress& progress, SearchNotes* notes = nullptr);

// What the rows are judged by beside the search's figures.
struct BandJudging {
    std::vector<BandTarget> bands;   // the margin and the yield when every one has a target
    std::vector<double> efficiency;  // per scored point (scoredEfficiencies); empty: none
    std::size_t yieldSamples = 0;    // 0: no yield
    std::uint64_t seed = kDefaultYieldSeed;
    unsigned threads = 0;
};

struct TargetFigures {
    // The lowest total efficiency over the scored points, and the sum in point order over their
    // number, as for delivered power; with efficiencies only.
    std::optional<double> worstTotal, meanTotal;
    std::optional<double> margin;  // with a target on every band (band_targets.h)
    std::optional<double> yield;   // the share of sampled boards meeting every target
    bool operator==(const TargetFigures&) const = default;
};

// Whether any of the figures above is judged at all.
bool judges(const BandJudging& judging);

// The figures of each combination; scoredGHz as scoredFrequencies gives it. nullopt when stopped
// (a long yield looks at the token between samples); progress gets the share of rows judged.
std::optional<std::vector<TargetFigures>> targetFigures(const SearchInput& search,
                                                        const std::vector<std::vector<double>>& scoredGHz,
                                                        const BandJudging& judging, const std::vector<Combination>& found,
                                                        std::stop_token stop = {}, const SearchProgress& progress = {});

}  // namespace ostrelic
