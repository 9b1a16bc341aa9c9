#pragma once
// The window state: the one record that every procedure of the window works on.
// Every field starts empty, which reads as 0 (numbers) or "" (texts).
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "charts/display.h"
#include "core/entry.h"
#include "core/limits.h"

namespace ostrelic {

using PointArray = std::array<double, kMaxPoints + 1>;           // (0..1601)
// Two trace slots, as the window's record has them; only slot 0 is ever loaded.
using SlotPointArray = std::array<PointArray, 2>;                // (0..1, 0..1601)
using RawArray = std::array<std::array<double, kMaxRawPoints + 1>, 3>;  // (0..2, 0..2000)

struct WindowState {
    double Pi = 0;  // kept as the window's record has it: the window's code computes with kPi
    std::string FileName;
    std::int16_t NPoints = 0;
    double FMin = 0;  // GHz
    double FMax = 0;  // GHz
    std::int16_t LastSlot = 0;
    std::int16_t LLast = 0;
    std::int16_t CLast = 0;
    // Both fields of the window's record: PlotKind the quantity a rectangular display plots,
    // DisplayMode the display picked (which the Smith display alone does not tell PlotKind).
    ::ostrelic::PlotKind PlotKind{};  // none until start-up sets it
    Display DisplayMode = Display::Smith;
    double SmithLeft = 0;
    double SmithTop = 0;
    double SmithWidth = 0;
    double SmithHeight = 0;

    RawArray RawData{};  // the file's columns as read, kept in the window's record; nothing reads them back
    std::array<std::int16_t, 3> SlotPoints{};
    PointArray Freq{};   // GHz
    PointArray Omega{};  // rad/ns
    SlotPointArray GamReMeas{}, GamImMeas{};
    SlotPointArray RMeas{}, XMeas{};
    SlotPointArray SwrMeas{};
    SlotPointArray PlotMeas{};
    PointArray RWork{}, XWork{};
    SlotPointArray GamReMatched{}, GamImMatched{};
    SlotPointArray SwrMatched{};
    std::array<Entry, kMaxValues> LValues{};  // nH
    std::array<Entry, kMaxValues> CValues{};  // pF
    std::array<std::string, 5> CompNames{};
    std::array<Entry, 4> CompValue{};
    std::array<std::int16_t, 4> BandIdx{};
};

// The points loaded, as a count the arrays can hold: NPoints, never below 0 or above kMaxPoints.
inline int pointCount(const WindowState& s) { return std::clamp<int>(s.NPoints, 0, kMaxPoints); }

// Points 1..pointCount of one of the state's arrays.
inline std::span<const double> loadedPoints(const WindowState& s, const PointArray& a) {
    return std::span<const double>(a).subspan(1, static_cast<std::size_t>(pointCount(s)));
}
inline std::span<double> loadedPoints(const WindowState& s, PointArray& a) {
    return std::span<double>(a).subspan(1, static_cast<std::size_t>(pointCount(s)));
}

}  // namespace ostrelic
