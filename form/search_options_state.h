#pragma once
// The options of the Search window as plain state, so that they can be saved. How they become
// the engine's search input is in search_options.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "form/efficiency_file.h"
#include "matching/kind.h"
#include "matching/search.h"
#include "matching/yield.h"

namespace ostrelic {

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
// The most bands the Search window adds beside BAND I and II.
inline constexpr std::size_t kMaxSearchBands = 16;

}  // namespace ostrelic
