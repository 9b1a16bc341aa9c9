// The user scale of the drawing area in both directions, without a surface.
#include <gtest/gtest.h>

#include "charts/display.h"
#include "charts/scale.h"

namespace ostrelic {
namespace {

struct ScaleCase {
    const char* name;
    Scale scale;
    float x, y;        // user coordinates
    // Pixel y counts downwards from the top, so the top user value lands on 0, and the height is
    // negative where user values grow upwards.
    double px, py;     // where they land
};

TEST(Scale, MapsUserCoordinatesToPixelsAndBack) {
    // The VSWR bottom is (1 - 11) / -10 * 336 = 336 pixels, and 0 dB is (0 - 25) / -50 * 336 =
    // 168, halfway down.
    const ScaleCase cases[] = {
        {"Smith centre", scaleOf(-1.03, 1.03, 2.05, -2.05), 0, 0, 1.03 / 2.05 * 336, 1.03 / 2.05 * 336},
        {"Smith corner", scaleOf(-1.03, 1.03, 2.05, -2.05), -1.03f, 1.03f, 0, 0},
        {"VSWR top right", {0.7f, 11, 2.0f, -10}, 2.7f, 11, 336, 0},
        {"VSWR 1:1 at the bottom", {0.7f, 11, 2.0f, -10}, 0.7f, 1, 0, 336},
        {"return loss 0 dB", {0.7f, 25, 2.0f, -50}, 1.7f, 0, 168, 168},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_NEAR(c.scale.toPixelX(c.x), c.px, 1e-4) << c.name;
        EXPECT_NEAR(c.scale.toPixelY(c.y), c.py, 1e-4) << c.name;
        EXPECT_NEAR(c.scale.toUserX(c.scale.toPixelX(c.x)), c.x, 1e-12) << c.name;
        EXPECT_NEAR(c.scale.toUserY(c.scale.toPixelY(c.y)), c.y, 1e-12) << c.name;
    }
}

TEST(Scale, EveryPixelEdgeMapsBackOntoItself) {
    const Scale vswr{0.824f, 11, 1.166f, -10};
    for (int p = 0; p <= Scale::kAreaPixels; ++p) {
        // The user coordinate is narrowed to float on the way back, as a drawn coordinate would
        // be; the tolerance allows for that rounding and no more. Both ends of the area, 0 and
        // kAreaPixels, are included.
        EXPECT_NEAR(vswr.toPixelX(static_cast<float>(vswr.toUserX(p))), p, 1e-4);
        EXPECT_NEAR(vswr.toPixelY(static_cast<float>(vswr.toUserY(p))), p, 1e-4);
    }
}

TEST(Scale, FieldsInDoublePrecisionAreWrittenInSingle) {
    const Scale s = scaleOf(-1.03, 1.03, 2.05, -2.05);
    EXPECT_EQ(s.left, -1.03f);
    EXPECT_EQ(s.top, 1.03f);
    EXPECT_EQ(s.width, 2.05f);
    EXPECT_EQ(s.height, -2.05f);
    // Converting a double beyond float's range is undefined in C++, so the value has to be limited
    // before it is narrowed.
    EXPECT_EQ(scaleOf(1e300, 0, 1, 1).left, FLT_MAX);  // beyond a float: its largest value
}

}  // namespace
}  // namespace ostrelic
