#include <exception>

#include "core/form.h"
#include "import/measurement.h"

namespace ostrelic {
namespace {

constexpr std::size_t kFileNameChars = 47;

Outcome<Measurement> loadGuarded(const std::string& path) {
    try {
        return loadMeasurementFile(path);
    } catch (const std::exception&) {  // out of memory on a monstrous line, say
        return LoadFailure{"The file cannot be read."};
    }
}

// Only the first load finds Frame1 disabled.
void enableDataControlsOnce(Form1& form) {
    if (form.Frame1.Enabled()) return;
    for (Frame* frame : {&form.Frame1, &form.Frame2, &form.Frame3, &form.Frame4}) frame->setEnabled(true);
    form.Check1[0].setEnabled(true);
    form.Check1[1].setEnabled(true);
    form.EnableFormatOptions(true);
    form.EnableGridLabels(true);
}

void complete(Form1& form, int slot, const Measurement& measurement) {
    form.Label9.setCaption(formatCaption(measurement.format));
    applyMeasurement(form.state, slot, measurement);
    form.setBandEdgeIndexes();
    enableDataControlsOnce(form);
    form.Label4.setCaption(frequencyRangeCaption(form.state.FMin, form.state.FMax));
    form.Label1[0].setCaption(rightmostCharacters(form.state.FileName, kFileNameChars));
}

}  // namespace

// A load is all or nothing: the file is recognised, read and converted before anything of
// the window changes, and a failure shows its reason and leaves the window as it was.
void Form1::LoadDataFile(int slot) {
    if (slot != 0) return;  // the window shows trace slot 0 alone
    CommonDialog1.CancelError = true;
    CommonDialog1.Filter = kMeasurementFilter;
    CommonDialog1.FilterIndex = 2;
    const auto chosen = services.ShowOpen(CommonDialog1.Filter, CommonDialog1.FilterIndex);
    if (!chosen) return;  // Cancel
    CommonDialog1.FileName = *chosen;
    state.FileName = CommonDialog1.FileName;
    if (state.FileName.empty()) return;

    const auto outcome = loadGuarded(state.FileName);
    if (const auto* failure = std::get_if<LoadFailure>(&outcome)) {
        services.MsgBox(failure->message);
        return;
    }
    complete(*this, slot, std::get<Measurement>(outcome));
}

// Refreshes whenever data is loaded, also data whose first frequency is 0 Hz.
void Form1::Command1_Click() {
    LoadDataFile(0);
    if (state.NPoints == 0) return;
    Command1.SetFocus();
    followDataRange();
    RefreshAll();
}

}  // namespace ostrelic
