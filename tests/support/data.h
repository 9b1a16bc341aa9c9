#pragma once
// Measured data put straight into the window state, for tests that need a loaded file
// without going through the import. It speaks the window's own names on purpose: the window's
// procedures under test run on this state alone, with no handler in between.
#include <vector>

#include "core/entry.h"
#include "form/form.h"

namespace ostrelic::testing {

// One measured point: frequency in GHz and normalised impedance r + jx.
struct SweepPoint {
    double f = 0, r = 1, x = 0;
};

// Fills Freq, Omega, RMeas, XMeas, GamReMeas, GamImMeas, SwrMeas of slot 0, NPoints, FMin
// and FMax from the points, as a load of them would.
void setMeasured(WindowState& state, const std::vector<SweepPoint>& points);

// n points evenly spread over fMin..fMax (n >= 2), all of impedance r + jx.
std::vector<SweepPoint> sweep(int n, double fMin, double fMax, double r = 1, double x = 0);

// The Smith fields and display state that start-up leaves.
void setStartupDisplay(Form1& form);

// Checks matching slot m with the given kind index and value, without running the
// topology handlers.
void setLadderSlot(Form1& form, int m, int kind, Entry value);

// The kind names of the matching slots, in list order.
inline const char* const kKindNames[4] = {"Series L (nH)", "Shunt L (nH)", "Series C (pF)", "Shunt C (pF)"};

}  // namespace ostrelic::testing
