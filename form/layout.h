#pragma once
// Where things stand on the window beside its controls, in pixels: its client area and the
// chart's place on it. Every control's place is part of its definition (Form1::defineControls,
// in layout.cpp with these); the window's widgets take them from there.

namespace ostrelic {

inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 467;

// The chart's frame: the drawing area with the sunken border around it.
struct ChartPlace {
    int left, top, width, height;
};
inline constexpr ChartPlace kChartPlace{256, 24, 340, 340};

}  // namespace ostrelic
