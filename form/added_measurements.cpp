/*
 * Keeps the form's list of added measurements and works out from it what is drawn and which bands
 * are not reached. A file goes through the form's import into an AddedMeasurement, is appended
 * while there is room, and can then be run through the ladder for its matched trace. Changes that
 * take effect end in showChange; a request that changes nothing returns before it. Entries are
 * addressed by position, so an index holds only until an earlier entry is removed.
 */
#include "form/added_measurements.h"

#include <algorithm>
#include <filesystem>

#include "form/actions.h"
#include "form/form.h"
#include "form/captions.h"

namespace ostrelic {
namespace {

// Whether the list is full, said to the user when it is: before a file is read for nothing.
bool refusedAsFull(Form1& form) {
    if (form.addedMeasurements().size() < kMaxAddedMeasurements) return false;
    form.services.MsgBox("At most " + std::to_string(kMaxAddedMeasurements) +
                         " measurements can be added; remove one first.");
    return true;
}

}  // namespace

std::string measurementLabel(const std::string& path) {
    const std::string stem = std::filesystem::path(path).stem().string();
    // A path that ends in a separator has no stem; the whole path then serves, so the label is
    // blank only when the path is.
    return stem.empty() ? path : stem;
}

std::optional<AddedMeasurement> readAddedMeasurement(Form1& form, const std::string& path) {
    const auto outcome = Form1::readMeasurement(path);
    // The return in this branch is what lets std::get take the Measurement below: it would throw
    // while a LoadFailure is held.
    if (const auto* failure = std::get_if<LoadFailure>(&outcome)) {
        form.services.MsgBox(loadFailureText(*failure));
        return std::nullopt;
    }
    return AddedMeasurement{path, measurementLabel(path), true, std::get<Measurement>(outcome).points, std::nullopt};
}

bool addMeasurement(Form1& form, const std::string& path) {
    if (refusedAsFull(form)) return false;
    auto added = readAddedMeasurement(form, path);
    // The test of added comes first, so an empty optional is not dereferenced. The limit is tested
    // again inside because measurements read beforehand enter there directly.
    return added && addReadMeasurement(form, std::move(*added));
}

bool addReadMeasurement(Form1& form, AddedMeasurement measurement) {
    if (refusedAsFull(form)) return false;
    form.addedMeasurements().push_back(std::move(measurement));
    showChange(form);
    return true;
}

void removeMeasurement(Form1& form, std::size_t index) {
    // erase needs an existing entry, so an index past the end is ignored. Later entries move down
    // one place and take the colour of their new position.
    if (index >= form.addedMeasurements().size()) return;
    form.addedMeasurements().erase(form.addedMeasurements().begin() + static_cast<std::ptrdiff_t>(index));
    showChange(form);
}

void setMeasurementOn(Form1& form, std::size_t index, bool on) {
    // The range test must come first, as it guards the subscript; an unchanged state costs no
    // redraw.
    if (index >= form.addedMeasurements().size() || form.addedMeasurements()[index].on == on) return;
    form.addedMeasurements()[index].on = on;
    showChange(form);
}

void setMeasurementLabel(Form1& form, std::size_t index, std::string label) {
    if (index >= form.addedMeasurements().size() || form.addedMeasurements()[index].label == label) return;
    form.addedMeasurements()[index].label = std::move(label);
    showChange(form);
}

// Colours the chart itself never uses, dark enough to read on the white and the Smith chart.
Rgb addedColour(std::size_t index) {
    static constexpr Rgb kColours[] = {{0xFF, 0x80, 0x00}, {0x80, 0x00, 0xFF}, {0xA0, 0x50, 0x00},
                                       {0x60, 0x80, 0x00}, {0xFF, 0x00, 0x80}, {0x70, 0x70, 0x70}};
    // The list may hold 8 measurements but there are 6 colours: indexes 6 and 7 share those of 0
    // and 1.
    return kColours[index % std::size(kColours)];
}

Rgb lighterColour(Rgb c) {
    // The sum is formed as int, so it cannot wrap at 255: 0 becomes 128, 128 becomes 192 and 255
    // stays 255.
    const auto halfway = [](std::uint8_t v) { return static_cast<std::uint8_t>((v + 0xFF + 1) / 2); };
    return {halfway(c.r), halfway(c.g), halfway(c.b)};
}

AddedTrace addedTrace(const AddedMeasurement& measurement, std::span<const LadderPart> ladder,
                      const PartModels& parts) {
    AddedTrace t;
    const std::size_t n = measurement.points.size();
    std::vector<double> omega(n), r(n), x(n), matchedR(n), matchedX(n);
    for (const MeasuredPoint& p : measurement.points) {
        t.freq.push_back(p.Freq);
        t.gamReMeas.push_back(p.GamRe);
        t.gamImMeas.push_back(p.GamIm);
        t.swrMeas.push_back(p.Swr);
    }
    for (std::size_t k = 0; k < n; ++k) {
        omega[k] = measurement.points[k].Omega;
        r[k] = measurement.points[k].R;
        x[k] = measurement.points[k].X;
    }
    // The outputs get one element per point before the call, matching the inputs in length.
    t.gamRe.resize(n);
    t.gamIm.resize(n);
    t.swr.resize(n);
    t.delivered.resize(n);
    std::vector<double> reflected(n), dissipated(n);
    // The lossy calculation runs even for ideal parts, where CalcMatching takes applyLadder,
    // because it also yields delivered. The matched impedance, reflected and dissipated are
    // dropped on return.
    applyLossyLadder(ladder, parts, {omega, r, x, matchedR, matchedX, t.gamRe, t.gamIm, t.swr},
                     {t.delivered, reflected, dissipated});
    return t;
}

bool covers(std::span<const double> freqGHz, const BandEdgesGHz& band) {
    // Only the end points are compared, edges included, so the frequencies must rise and gaps
    // between them go unnoticed. A sweep of 0.8 to 2.5 covers a band of 0.8 to 0.96 but not one of
    // 2.4 to 2.6.
    return !freqGHz.empty() && freqGHz.front() <= band.low && freqGHz.back() >= band.high;
}

std::vector<std::string> bandsShortOf(const std::string& label, std::span<const double> freqGHz,
                                      const std::array<std::optional<BandEdgesGHz>, 2>& bands) {
    std::vector<std::string> names;
    for (std::size_t b = 0; b < bands.size(); ++b)
        if (bands[b] && !covers(freqGHz, *bands[b])) names.push_back(label + " (" + kBandCaptions[b] + ")");
    return names;
}

std::vector<std::string> measurementsShortOfBands(const Form1& form) {
    std::vector<std::string> names;
    for (const AddedMeasurement& m : form.addedMeasurements())
        if (m.on)
            for (std::string& name : bandsShortOf(m.label, frequenciesOf(m.points), form.bandEdgesOn()))
                names.push_back(std::move(name));
    return names;
}

}  // namespace ostrelic
