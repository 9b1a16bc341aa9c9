#pragma once
// The sizes of the program's tables, shared by the import, the value lists and the window.
namespace ostrelic {

inline constexpr int kMaxRawPoints = 2000;   // RawData points 1..2000
inline constexpr int kMaxPoints = 1601;      // processed points 1..1601
inline constexpr int kMaxValues = 101;       // value list entries 0..100
inline constexpr double kPi = 3.14159265358979;  // the program's own value, not std::numbers::pi

}  // namespace ostrelic
