#include <exception>

#include "form/captions.h"
#include "form/form.h"
#include "import/measurement.h"

namespace ostrelic {
namespace {

constexpr std::size_t kFileNameChars = 47;

// Writes a measurement into slot `slot` (0 or 1) of the state: RawData, SlotPoints, NPoints,
// Freq, Omega, the measured arrays, FMin and FMax. Points beyond the new count keep their values.
void applyMeasurement(WindowState& state, int slot, const Measurement& measurement) {
    const auto s = static_cast<std::size_t>(slot);
    const auto count = static_cast<std::int16_t>(measurement.points.size());
    for (std::size_t k = 1; k <= measurement.raw.size(); ++k) {
        const RawPoint& r = measurement.raw[k - 1];
        state.RawData[0][k] = r.freq;
        state.RawData[1][k] = r.a;
        state.RawData[2][k] = r.b;
    }
    state.SlotPoints[s] = count;
    state.NPoints = state.SlotPoints[0];
    for (std::size_t k = 1; k <= measurement.points.size(); ++k) {
        const MeasuredPoint& p = measurement.points[k - 1];
        state.Freq[k] = p.Freq;
        state.Omega[k] = p.Omega;
        state.GamReMeas[s][k] = p.GamRe;
        state.GamImMeas[s][k] = p.GamIm;
        state.RMeas[s][k] = p.R;
        state.XMeas[s][k] = p.X;
        state.SwrMeas[s][k] = p.Swr;
    }
    state.FMin = state.Freq[1];
    state.FMax = state.Freq[static_cast<std::size_t>(state.NPoints)];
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
    form.loadedFile = form.state.FileName;
    form.loadedBeyondUnit.clear();
    for (std::size_t k = 0; k < measurement.points.size(); ++k)
        if (measurement.points[k].beyondUnit) form.loadedBeyondUnit.push_back(k);
}

}  // namespace

Outcome<Measurement> Form1::readMeasurement(const std::string& path) {
    try {
        return loadMeasurementFile(path);
    } catch (const std::exception&) {  // out of memory on a monstrous line, say
        return LoadFailure{"The file cannot be read."};
    }
}

std::optional<std::string> Form1::chooseDataFile() {
    CommonDialog1.CancelError = true;
    CommonDialog1.Filter = kMeasurementFilter;
    CommonDialog1.FilterIndex = 2;
    const auto chosen = services.ShowOpen(CommonDialog1.Filter, CommonDialog1.FilterIndex);
    if (!chosen) return std::nullopt;  // Cancel
    CommonDialog1.FileName = *chosen;
    return CommonDialog1.FileName;
}

// A load is all or nothing: the file is recognised, read and converted before anything of
// the window changes, and a failure shows its reason and leaves the window as it was.
bool Form1::loadDataPath(int slot, const std::string& path) {
    if (slot != 0) return false;  // the window shows trace slot 0 alone
    state.FileName = path;
    if (state.FileName.empty()) return false;

    const auto outcome = readMeasurement(state.FileName);
    if (const auto* failure = std::get_if<LoadFailure>(&outcome)) {
        services.MsgBox(loadFailureText(*failure));
        return false;
    }
    complete(*this, slot, std::get<Measurement>(outcome));
    return true;
}

void Form1::showMeasurement(const std::string& path, const Measurement& measurement) {
    state.FileName = path;
    complete(*this, 0, measurement);
    showLoadedData();
}

void Form1::LoadDataFile(int slot) {
    if (slot != 0) return;
    if (const auto chosen = chooseDataFile()) loadDataPath(slot, *chosen);
}

// Refreshes whenever data is loaded, also data whose first frequency is 0 Hz.
void Form1::showLoadedData() {
    if (state.NPoints == 0) return;
    Command1.SetFocus();
    followDataRange();
    RefreshAll();
}

void Form1::Command1_Click() {
    LoadDataFile(0);
    showLoadedData();
}

bool Form1::openDataFile(const std::string& path) {
    if (!loadDataPath(0, path)) return false;
    showLoadedData();
    return true;
}

}  // namespace ostrelic
