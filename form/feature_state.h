#pragma once
// The plain state the window carries for its features beside its own controls: the
// measurements added beside the loaded one, what is drawn over the chart on request, and the
// Search window's options. What each feature does with it is in its own header
// (added_measurements.h, chart_aids.h, search_options.h), which only its users include.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "import/measurement.h"
#include "matching/kind.h"
#include "matching/search.h"

namespace ostrelic {

// Measurements added beside the loaded one (free space, hand, head…).
inline constexpr std::size_t kMaxAddedMeasurements = 8;

struct AddedMeasurement {
    std::string path;   // as it was opened
    std::string label;  // what the legend and the band figures call it
    bool on = true;
    std::vector<MeasuredPoint> points;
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
    bool operator==(const SearchOptions&) const = default;
};

inline constexpr std::size_t kMaxResults = 1000;

}  // namespace ostrelic
