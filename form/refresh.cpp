#include "form/form.h"

namespace ostrelic {

// The chart is always redrawn whole from the state: calculation first, then the measured
// drawing (which clears the surface), the matched trace and the band segments over it.
void Form1::RefreshAll() {
    CalcMatching(state.CompValue, state.GamReMatched, state.GamImMatched, state.SwrMatched);
    PlotMeasured();
    PlotMatched();
    PlotBands(state.SwrMatched);
    ++refreshCount;
    if (afterRefresh) afterRefresh();
}

}  // namespace ostrelic
