#pragma once
// The plain state the window carries for its features beside its own controls: the
// measurements added beside the loaded one, what is drawn over the chart on request, and the
// Search window's options. What each feature does with it is in its own header
// (added_measurements.h, chart_aids.h, search_options.h), which only its users include.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/measurement.h"
#include "matching/efficiency.h"
#include "matching/kind.h"
#include "matching/search.h"
#include "matching/yield.h"

namespace ostrelic {

// Measurements added beside the loaded one (free space, hand, head…).
inline constexpr std::size_t kMaxAddedMeasurements = 8;

// A measurement's radiation efficiency, as its file read when it was chosen.
struct EfficiencyFile {
    std::string path;  // as it was chosen
    EfficiencyCurve curve;
    bool operator==(const EfficiencyFile&) const = default;
};

struct AddedMeasurement {
    std::string path;   // as it was opened
    std::string label;  // what the legend and the band figures call it
    bool on = true;
    std::vector<MeasuredPoint> points;
    std::optional<EfficiencyFile> efficiency;
};

// What the window draws over the chart on request.
struct ChartAids {
    bool legend = false;
    bool frequencyMarks = false;
    bool admittanceGrid = false;
    bool targetCircle = false;
    bool frequencyAxis = false;
    double targetVswr = 2;  // the target circle's VSWR, above 1
    bool operator==(const ChartAids&) const = default;
};

// What the search may put in one slot that is on.
struct SlotOption {
    enum class Mode { AsWindow, Kind, AnyKind, Keep };
    Mode mode = Mode::AsWindow;    // AsWindow: the kind the slot has in the main window
    PartKind kind = PartKind::SeriesL;  // for Kind
    bool operator==(const SlotOption&) const = default;
};

// A band the search scores beside BAND I and II, its edges in MHz and its target as typed.
struct SearchBand {
    std::string low, high;
    std::string target;  // "" for none, a VSWR ("3") or a level in dB ("-1.5dB")
    bool operator==(const SearchBand&) const = default;
};

struct SearchOptions {
    std::array<SlotOption, 4> slotOptions{};
    // How many slots the search fills, from slot 0; 0 for as many as are on in the main window.
    std::size_t slotCount = 0;
    bool fewer = false;  // also the ladders of the first slots alone
    Objective objective = Objective::Vswr;
    // A part's tolerance: empty for none, "N%" of its value or an amount in nH / pF.
    std::string inductorTolerance, capacitorTolerance;
    bool allMeasurements = true;  // the added measurements that are on as well as the loaded one
    std::size_t results = 10;
    // BAND I's and BAND II's targets, as SearchBand::target, and the bands beside them.
    std::array<std::string, 2> bandTargets;
    std::vector<SearchBand> bands;
    bool reducible = false;  // also the ladders with two neighbours of one kind
    bool perCount = false;   // with fewer: the best `results` of each number of parts
    std::size_t yieldSamples = 0;  // boards sampled within the tolerances; 0 for no yield
    std::uint64_t seed = kDefaultYieldSeed;
    std::optional<EfficiencyFile> loadedEfficiency;  // the loaded measurement's
    bool operator==(const SearchOptions&) const = default;
};

inline constexpr std::size_t kMaxResults = 1000;

}  // namespace ostrelic
