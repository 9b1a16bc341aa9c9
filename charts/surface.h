#pragma once
// The drawing surface the chart is drawn on: a user coordinate system over a drawing area,
// a pen with colour, style and width, and a background picture. Coordinates are single
// precision, as the chart code passes them. Subclasses realise the primitives: an image in
// the window and the command-line tool, a recorder in tests.
#include <cstdint>
#include <span>

#include "charts/scale.h"

namespace ostrelic {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The palette colours the chart uses, by palette index.
Rgb paletteColour(int index);

enum class DrawStyle { Solid = 0, Dotted = 2 };

// A point in user coordinates.
struct UserPoint {
    float x = 0, y = 0;
};
enum class Background { None, SmithChart };

class PlotSurface {
public:
    static constexpr int kAreaPixels = Scale::kAreaPixels;

    virtual ~PlotSurface() = default;

    float ScaleLeft = 0, ScaleTop = 0, ScaleWidth = kAreaPixels, ScaleHeight = kAreaPixels;
    int ForeColor = 0;  // palette index
    DrawStyle Style = DrawStyle::Solid;
    int DrawWidth = 1;

    Background Picture() const { return picture_; }
    void setPicture(Background picture);

    void Cls();                                     // erases the drawing; the picture stays
    void Line(float x1, float y1, float x2, float y2);
    // Line from each point to the next.
    void Polyline(std::span<const UserPoint> points);
    void PSet(float x, float y);                    // a point
    void Circle(float x, float y, float r);         // r in horizontal user units

    Scale scale() const { return {ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight}; }
    void setScale(const Scale& scale);

    // User coordinates to drawing-area pixels, as scale() maps them.
    double toPixelX(float x) const { return scale().toPixelX(x); }
    double toPixelY(float y) const { return scale().toPixelY(y); }

protected:
    virtual void drawClear() = 0;
    virtual void drawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void drawPoint(float x, float y) = 0;
    virtual void drawCircle(float x, float y, float r) = 0;
    // The lines of Polyline, by default one drawLine each; a surface that draws a whole
    // trace more cheaply at once draws the same.
    virtual void drawPolyline(std::span<const UserPoint> points);
    virtual void pictureChanged() {}

private:
    Background picture_ = Background::None;
};

}  // namespace ostrelic
