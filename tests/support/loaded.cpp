/*
 * Builds the form's starting condition in two independent steps: opening it over value lists in a
 * temporary folder, then writing measured data directly into its state. Opening goes through the
 * real start-up; the data step skips the import, so it also derives the band indexes and enables
 * the controls itself.
 */
#include "support/loaded.h"

#include <filesystem>
#include <fstream>

#include "form/actions.h"
#include "support/data.h"
#include "support/fakes.h"

namespace ostrelic::testing {

ScopedCurrentFolder::ScopedCurrentFolder(const std::string& folder)
    : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder);
}

ScopedCurrentFolder::~ScopedCurrentFolder() {
    // The error_code overload keeps a failed return from throwing out of the destructor; the
    // failure is ignored.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
}

std::string writeValueLists(const std::string& inductors, const std::string& capacitors) {
    const std::string folder = makeTempFolder();
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // folder is used.
    std::ofstream(folder + "/L_value.txt", std::ios::binary) << inductors;
    std::ofstream(folder + "/C_value.txt", std::ios::binary) << capacitors;
    return folder;
}

bool startWithLists(Form1& form, const std::string& inductors, const std::string& capacitors) {
    // Must outlive openWindow: with the folder list cleared, the current folder is what leads to
    // the lists.
    ScopedCurrentFolder here(writeValueLists(inductors, capacitors));
    form.valueListFolders.clear();
    return openWindow(form);
}

bool startWithFewValues(Form1& form) { return startWithLists(form, kFewInductors, kFewCapacitors); }

void loadSyntheticData(Form1& form, const std::vector<double>& freqsGHz, double r, double x) {
    std::vector<SweepPoint> points;
    for (double f : freqsGHz) points.push_back({f, r, x});
    WindowState& s = form.state;
    setMeasured(s, points);
    s.SlotPoints[0] = s.NPoints;
    for (std::size_t i = 0; i < s.BandIdx.size(); ++i) {
        // Index i runs band by band, low edge first: i = 3 is band 1, High. Edge text is in MHz,
        // so 824 is looked up as 0.824 GHz; unparsable text gives index 0.
        const auto edge = strictParse(bandEdgeText(form, i / 2, i % 2 == 0 ? BandEdge::Low : BandEdge::High), form.locale);
        s.BandIdx[i] = edge ? form.FreqToIndex(*edge / 1000) : std::int16_t{0};
    }
    // The controls a first load enables, by the window's names: no action of a person does this.
    if (form.Frame1.Enabled()) return;
    for (Frame* frame : {&form.Frame1, &form.Frame2, &form.Frame3, &form.Frame4}) frame->setEnabled(true);
    for (CheckBox& band : form.Check1) band.setEnabled(true);
    form.EnableFormatOptions(true);
    form.EnableGridLabels(true);
}

}  // namespace ostrelic::testing
