#pragma once
// Bands the antenna must work in, each with an optional target, and the margin by which a
// ladder meets them. A target is a VSWR above 1 ("LO:HI@3") or, when the search ranks by
// delivered power, a level in dB below 0 ("LO:HI@-1.5dB").
//
// The margin of a ladder over bands that all have a target is the largest of the bands' own
// margins, so that a margin within its limit means every band meets its target:
// - VSWR: for a band, its worst exact VSWR over its points divided by its target; the ladder
//   meets every target when the margin is at most 1.
// - Power: for a band, its target minus 10·log10 of its lowest delivered power (or total
//   efficiency) over its points, the shortfall in dB; every target met when at most 0.
// The exact VSWR and the division by a positive target never fall as the magnitude rises, so
// the worst point of a band gives its VSWR margin bit for bit; the dB margin is the largest of
// the points' own shortfalls. Either way the margin is the largest pointMargin of any band
// point, and meets its limit exactly when every point's own does.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "matching/search_points.h"

namespace ostrelic {

enum class TargetUnit { Vswr, Decibel };

// A band as given: its edges in MHz as typed, their numbers, and its target if it has one.
struct BandTarget {
    std::string lowText, highText;
    double lowMHz = 0, highMHz = 0;
    std::optional<double> target;
    TargetUnit unit = TargetUnit::Vswr;  // of the target
    BandEdgesGHz edgesGHz() const { return {lowMHz / 1000, highMHz / 1000}; }
    bool operator==(const BandTarget&) const = default;
};

// "LO:HI" or "LO:HI@T" (T a VSWR above 1, or "NdB" with N below 0); the reason otherwise, e.g.
// "band edges must be LO:HI in MHz", "the low edge lies above the high edge", "a VSWR target
// must be a number above 1".
std::variant<BandTarget, std::string> parseBandTarget(std::string_view text);

// Why a set of bands cannot be scored with targets under the given unit (VSWR with the VSWR
// objective, dB with the power one): targets on some bands only, or a target in the other
// unit. nullopt when the bands may be used as they are.
std::optional<std::string> targetsProblem(std::span<const BandTarget> bands, TargetUnit objectiveUnit);

// Whether every band has a target (and there is at least one band).
bool allTargeted(std::span<const BandTarget> bands);

// For each band, the positions in a run of scored points whose frequency (GHz) lies within the
// band's edges, both included.
std::vector<std::vector<std::size_t>> bandMembers(std::span<const double> pointFreqGHz,
                                                  std::span<const BandTarget> bands);

// The target the search ranks each point by (SearchMeasurement::goals), frequencies in GHz: of
// the bands it lies in, the strictest target (the lowest VSWR, the highest level in dB), whose
// margin at the point is the largest of theirs (a VSWR over a smaller target, a level under a
// larger one, each one rounded step that keeps the order); NaN in none. Every band must have a
// target.
std::vector<double> pointGoals(std::span<const double> pointFreqGHz, std::span<const BandTarget> bands);

// The figures of one scored point that the margin reads.
struct PointFigure {
    double magnitude = 0;  // of the reflection at the ladder's input
    double power = 0;      // delivered power, or total efficiency
};

// One point's own margin against its band's target: its VSWR over the target, or the target
// minus its level in dB.
double pointMargin(const BandTarget& band, const PointFigure& point);

// The margin of the points' figures over the bands, as described above. Every band must have a
// target and at least one member.
double marginOf(std::span<const PointFigure> points, std::span<const BandTarget> bands,
                const std::vector<std::vector<std::size_t>>& members);

// Whether a margin means every target is met: at most 1 for VSWR targets, at most 0 for dB.
bool targetsMet(double margin, TargetUnit unit);

}  // namespace ostrelic
