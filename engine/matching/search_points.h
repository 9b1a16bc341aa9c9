#pragma once
// Which points a band holds: those whose frequency lies within its edges, both included. The
// search scores them and the readout's band figures are taken over them.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/numtext.h"

namespace ostrelic {

// A band's edges in GHz; an edge that is NaN (no number) lets the band hold no point.
struct BandEdgesGHz {
    double low = 0, high = 0;
};

// A band's edges as typed in MHz, read in the locale.
BandEdgesGHz bandEdgesOfText(const std::string& lowMHz, const std::string& highMHz, const NumberLocale& locale);

// The run of points, as positions 0.., of the frequencies within the edges; count 0 for none.
// freq rises point after point.
struct PointRun {
    std::size_t first = 0, count = 0;
};
PointRun pointsWithin(std::span<const double> freq, const BandEdgesGHz& band);

// The points scored: those of the bands that are on, each point once and in order, or every
// point when no band is on. emptyBand names the first band that is on and holds no point;
// nothing is scored then.
struct ScoredPoints {
    std::vector<std::size_t> positions;
    std::optional<std::size_t> emptyBand;  // 0 for the first band, 1 for the second, ...
};
ScoredPoints scoredPoints(std::span<const double> freq, std::span<const std::optional<BandEdgesGHz>> bandsOn);

}  // namespace ostrelic
