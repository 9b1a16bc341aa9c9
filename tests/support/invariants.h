#pragma once
// What must hold after every action on the window, whatever the input: the checks shared by
// the fuzz targets, the hostile-file tests and the monkey test.
#include <string>
#include <vector>

#include "form/form.h"
#include "support/fakes.h"

namespace ostrelic::testing {

// Point counts, band edge indexes, finite measured and matched values, scroll bars in step
// with their lists, an unbroken run of checked Match boxes from slot 0. Returns one line per
// violation; empty when everything holds.
std::vector<std::string> stateViolations(const Form1& form);

// Every coordinate and radius passed to the surface is a finite number.
std::vector<std::string> drawingViolations(const RecordingSurface& surface);

// Both of the above, joined into one report ("" when everything holds).
std::string violationReport(const Form1& form, const RecordingSurface& surface);

// The measured data a load writes, for telling whether a refused load left it unchanged.
struct MeasuredSnapshot {
    std::vector<double> values;   // every measured field of points 1..NPoints, then FMin, FMax
    std::vector<int> counts;      // NPoints, SlotPoints(0), BandIdx(0..3)
    std::vector<std::string> captions;  // Label4, Label1(0)
    bool frame1Enabled = false;
    bool operator==(const MeasuredSnapshot&) const = default;
};
MeasuredSnapshot snapshotMeasured(const Form1& form);

}  // namespace ostrelic::testing
