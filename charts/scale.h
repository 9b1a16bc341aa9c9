#pragma once
// The user coordinate system of the drawing area: where a user coordinate lands on the
// 336 × 336 pixels and which user coordinate a pixel shows. Pure arithmetic, the one place
// both directions are defined.
namespace ostrelic {

struct Scale {
    static constexpr int kAreaPixels = 336;  // drawing area, square

    float left = 0, top = 0, width = kAreaPixels, height = kAreaPixels;

    // User coordinates to drawing-area pixels (fractional; pixel centres at +0.5 are not
    // implied): x = left is column 0, x = left + width column 336.
    double toPixelX(float x) const { return (static_cast<double>(x) - left) * kAreaPixels / width; }
    double toPixelY(float y) const { return (static_cast<double>(y) - top) * kAreaPixels / height; }

    // Drawing-area pixels back to user coordinates, in double precision.
    double toUserX(double px) const { return px * width / kAreaPixels + left; }
    double toUserY(double py) const { return py * height / kAreaPixels + top; }

    bool operator==(const Scale&) const = default;
};

// A position on the drawing area in pixels, fractional as toPixelX and toPixelY give it.
struct PixelPoint {
    double x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

}  // namespace ostrelic
