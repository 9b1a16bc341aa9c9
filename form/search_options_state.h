#pragma once
// The options of the Search window as plain state, so that they can be saved. How they become
// the engine's search input is in search_options.h.
#include <array>
#include <cstddef>
#include <string>

#include "matching/kind.h"
#include "matching/search.h"

namespace ostrelic {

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
