#pragma once
// The four kinds of part a ladder slot can hold, numbered as the window's kind list shows
// them (its ListIndex).
#include <array>
#include <optional>

namespace ostrelic {

enum class PartKind { SeriesL = 0, ShuntL = 1, SeriesC = 2, ShuntC = 3 };

inline constexpr std::array<PartKind, 4> kPartKinds = {PartKind::SeriesL, PartKind::ShuntL, PartKind::SeriesC,
                                                       PartKind::ShuntC};

// The kind at a position of the kind list; nullopt for no position (-1) or one past the list.
inline std::optional<PartKind> partKindAt(int listIndex) {
    if (listIndex < 0 || listIndex >= static_cast<int>(kPartKinds.size())) return std::nullopt;
    return kPartKinds[static_cast<std::size_t>(listIndex)];
}

inline int listIndexOf(PartKind kind) { return static_cast<int>(kind); }

// Capacitors take their values from the capacitor list, in pF; inductors from the inductor
// list, in nH.
inline bool isCapacitor(PartKind kind) { return kind == PartKind::SeriesC || kind == PartKind::ShuntC; }
inline bool isSeries(PartKind kind) { return kind == PartKind::SeriesL || kind == PartKind::SeriesC; }

}  // namespace ostrelic
