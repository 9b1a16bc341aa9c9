#pragma once
// The surface of the commands that draw nothing the user sees: the form still draws every
// refresh, and every number it computes is the same.
#include "charts/surface.h"

namespace ostrelic::cli {

class DiscardingSurface : public PlotSurface {
protected:
    void drawClear() override {}
    void drawLine(float, float, float, float) override {}
    void drawPoint(float, float) override {}
    void drawCircle(float, float, float) override {}
};

}  // namespace ostrelic::cli
