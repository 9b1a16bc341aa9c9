/*
 * Checks a form and its recorded drawing calls against rules that must hold after any action, and
 * captures measured data for comparison. Each check adds readable lines to a report instead of
 * stopping the test, so one run can show several broken rules. The checks only read the form, and
 * an empty result means that nothing was found.
 */
#include "support/invariants.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ostrelic::testing {
namespace {

class Report {
public:
    template <typename... Parts>
    void add(const Parts&... parts) {
        std::ostringstream line;
        (line << ... << parts);
        lines.push_back(line.str());
    }
    std::vector<std::string> lines;
};

// Looks at entries 1 to count, as the point arrays count from 1; the caller must have checked
// count against the array size.
void checkFinite(Report& report, const char* field, const PointArray& values, int count) {
    for (int k = 1; k <= count; ++k) {
        if (!std::isfinite(values[static_cast<std::size_t>(k)])) {
            report.add(field, "(", k, ") = ", values[static_cast<std::size_t>(k)]);
            return;  // one line per field is enough to find the cause
        }
    }
}

void checkPoints(Report& report, const WindowState& s) {
    if (s.NPoints < 0 || s.NPoints > kMaxPoints) {
        report.add("NPoints = ", s.NPoints);
        // The count bounds the loops below, so a bad one would send them past the arrays.
        return;
    }
    // An edge index of 0 is accepted, also when there are no points; with 5 points, 0 to 5 pass
    // and 6 is reported.
    for (std::size_t i = 0; i < s.BandIdx.size(); ++i)
        if (s.BandIdx[i] < 0 || s.BandIdx[i] > s.NPoints)
            report.add("BandIdx(", i, ") = ", s.BandIdx[i], " with NPoints = ", s.NPoints);
    const int n = s.NPoints;
    checkFinite(report, "Freq", s.Freq, n);
    checkFinite(report, "Omega", s.Omega, n);
    checkFinite(report, "GamReMeas", s.GamReMeas[0], n);
    checkFinite(report, "GamImMeas", s.GamImMeas[0], n);
    checkFinite(report, "RMeas", s.RMeas[0], n);
    checkFinite(report, "XMeas", s.XMeas[0], n);
    checkFinite(report, "SwrMeas", s.SwrMeas[0], n);
    checkFinite(report, "GamReMatched", s.GamReMatched[0], n);
    checkFinite(report, "GamImMatched", s.GamImMatched[0], n);
    checkFinite(report, "SwrMatched", s.SwrMatched[0], n);
    if (!std::isfinite(s.FMin) || !std::isfinite(s.FMax)) report.add("FMin/FMax = ", s.FMin, "/", s.FMax);
}

void checkValueLists(Report& report, const WindowState& s) {
    // -1 is the lowest value accepted and kMaxValues - 1 the highest.
    if (s.LLast < -1 || s.LLast >= kMaxValues) report.add("LLast = ", s.LLast);
    if (s.CLast < -1 || s.CLast >= kMaxValues) report.add("CLast = ", s.CLast);
}

void checkSlots(Report& report, const Form1& form) {
    // Set at the first unchecked slot and never cleared, so checked, unchecked, checked reports
    // slot 2, while checked, checked, unchecked passes.
    bool runBroken = false;
    for (std::size_t k = 0; k < form.Match.size(); ++k) {
        const auto& list = form.Value[k];
        const int position = form.VScroll1[k].Value();
        // An empty list has no selected entry for the scroll bar to match, so it is skipped.
        if (list.ListCount() > 0 && position != list.ListIndex())
            report.add("VScroll1(", k, ").Value = ", position, " but Value(", k, ").ListIndex = ", list.ListIndex());
        const bool checked = form.Match[k].Value() != 0;
        if (checked && runBroken) report.add("Match(", k, ") checked after an unchecked slot");
        if (!checked) runBroken = true;
    }
}

}  // namespace

std::vector<std::string> stateViolations(const Form1& form) {
    Report report;
    checkPoints(report, form.state);
    checkValueLists(report, form.state);
    checkSlots(report, form);
    return report.lines;
}

std::vector<std::string> drawingViolations(const RecordingSurface& surface) {
    Report report;
    for (std::size_t i = 0; i < surface.calls.size(); ++i) {
        const DrawCall& c = surface.calls[i];
        if (!std::isfinite(c.x1) || !std::isfinite(c.y1) || !std::isfinite(c.x2) || !std::isfinite(c.y2)) {
            report.add("draw call ", i, " (op ", static_cast<int>(c.op), ") at (", c.x1, ", ", c.y1, ")-(", c.x2,
                       ", ", c.y2, ")");
            // Stops at the first bad call, as one bad scale can spoil every call after it and
            // flood the report.
            break;
        }
    }
    return report.lines;
}

std::string violationReport(const Form1& form, const RecordingSurface& surface) {
    std::string text;
    auto lines = stateViolations(form);
    for (auto& line : drawingViolations(surface)) lines.push_back(std::move(line));
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Two snapshots compare equal only if every value does; a NaN in the data would make even
// unchanged states differ, since NaN is not equal to itself.
MeasuredSnapshot snapshotMeasured(const Form1& form) {
    const WindowState& s = form.state;
    MeasuredSnapshot snap;
    // Clamping keeps the copy inside the arrays even when NPoints is out of range; the raw count
    // still goes into counts, so such a change is noticed.
    const int n = std::clamp<int>(s.NPoints, 0, kMaxPoints);
    // The range from begin() + 1 to begin() + 1 + n covers points 1 to n and leaves out the unused
    // entry 0.
    for (const PointArray* field : {&s.Freq, &s.Omega, &s.GamReMeas[0], &s.GamImMeas[0], &s.RMeas[0],
                                    &s.XMeas[0], &s.SwrMeas[0]})
        snap.values.insert(snap.values.end(), field->begin() + 1, field->begin() + 1 + n);
    snap.values.push_back(s.FMin);
    snap.values.push_back(s.FMax);
    snap.counts = {s.NPoints, s.SlotPoints[0], s.BandIdx[0], s.BandIdx[1], s.BandIdx[2], s.BandIdx[3]};
    snap.captions = {form.Label4.Caption(), form.Label1[0].Caption()};
    snap.frame1Enabled = form.Frame1.Enabled();
    return snap;
}

}  // namespace ostrelic::testing
