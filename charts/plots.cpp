#include "core/form.h"

namespace ostrelic {

// TODO(charts): PlotMeasured, PlotMatched, PlotBands
void Form1::PlotMeasured() {}
void Form1::PlotMatched() {}
void Form1::PlotBands(const SlotPointArray&) {}

}  // namespace ostrelic
