#pragma once
// The work: everything the user has set up in the window, as one plain value — the
// measurements, the ladder's slots, the bands, the display, the parts' models, the search
// options and the chart aids. Sessions are its file; the tool builds one from its command line.
//
// Two doors lead between it and the window, and no other code reads the controls back or sets
// the window up: workOf reads the work off the window, applyWork sets the window up to hold a
// work, through the window's own handlers, so that the window's numbers stay the tool's.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "charts/display.h"
#include "form/actions.h"
#include "form/efficiency_file.h"
#include "core/entry.h"
#include "form/chart_aids_state.h"
#include "form/ladder_slots.h"
#include "form/search_options_state.h"
#include "import/measurement.h"
#include "matching/kind.h"
#include "matching/part_model.h"

namespace ostrelic {

class Form1;

// One sweep of the antenna and the file it came from.
struct Sweep {
    std::string path;   // as it was opened
    std::string label;  // what the legend calls an added sweep; "" for the loaded one
    bool on = true;     // an added sweep that is off is neither drawn nor scored
    // As the file was read; a sweep read off the window holds its points alone.
    Measurement data;
    // An added sweep's radiation efficiency (the loaded one's is a search option).
    std::optional<EfficiencyFile> efficiency;
};

// Whether two sweeps are the same file, label, switch, points and efficiency.
bool sameSweep(const Sweep& a, const Sweep& b);

struct Work {
    // Index 0 is the loaded measurement (no points while none is loaded), the added ones
    // follow in the order they were added.
    std::vector<Sweep> measurements = std::vector<Sweep>(1);
    Slots ladder{};
    std::array<WorkBand, 2> bands{};  // BAND I, BAND II
    Display display = Display::Smith;
    PartModels parts;
    SearchOptions search;
    ChartAids chartAids;

    const Sweep& loaded() const { return measurements.front(); }
    bool operator==(const Work& other) const;
};

// The work the window holds now.
Work workOf(const Form1& form);

// Sets the window up to hold the work, in this order, each step through the window's own
// handlers and each only where the window differs from the work:
//   1. the parts' models, the search options and the chart aids (plain state, so that every
//      refresh below already uses them);
//   2. the loaded measurement, shown as a load shows it;
//   3. the added measurements, replaced whole;
//   4. the bands: each switched, its edges typed into its boxes and, for a band that is on,
//      each box left as a person leaves it;
//   5. the slots: switched on from slot 0 up and off from slot 3 down, then their kinds, then
//      their entries, then the values that are not an entry's text put back;
//   6. the display picked.
// A slot whose kind, entry and value are the window's keeps what it holds, as no click of a
// person would change it. The refreshes the handlers ask for are held and run once at the end
// (RefreshHold says why that shows the same). The work's edges and entries must be ones the
// window takes (a session is checked before it is applied); the window's own messages answer
// any that are not.
void applyWork(Form1& form, const Work& work);

}  // namespace ostrelic
