#pragma once
// The window state: the one record that every procedure of the window works on.
// Every field starts empty, which reads as 0 (numbers) or "" (texts).
#include <array>
#include <cstdint>
#include <string>

#include "core/entry.h"

namespace ostrelic {

inline constexpr int kMaxRawPoints = 2000;   // RawData points 1..2000
inline constexpr int kMaxPoints = 1601;      // processed points 1..1601
inline constexpr int kMaxValues = 101;       // value list entries 0..100
inline constexpr double kPi = 3.14159265358979;  // the program's own value, not std::numbers::pi

using PointArray = std::array<double, kMaxPoints + 1>;           // (0..1601)
using SlotPointArray = std::array<PointArray, 2>;                // (0..1, 0..1601)
using RawArray = std::array<std::array<double, kMaxRawPoints + 1>, 3>;  // (0..2, 0..2000)

struct WindowState {
    double Pi = 0;
    std::string FileName;
    std::string LineText;
    std::int16_t NPoints = 0;
    double FMin = 0;  // GHz
    double FMax = 0;  // GHz
    std::int16_t LastSlot = 0;
    std::int16_t LLast = 0;
    std::int16_t CLast = 0;
    std::int16_t PlotKind = 0;     // 1 VSWR, 2 return loss
    std::int16_t DisplayMode = 0;  // 0 Smith, 1 VSWR, 2 return loss
    double SmithLeft = 0;
    double SmithTop = 0;
    double SmithWidth = 0;
    double SmithHeight = 0;

    RawArray RawData{};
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

}  // namespace ostrelic
