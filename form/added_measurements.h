#pragma once
// Measurements added beside the loaded one (free space, hand, head…): each read by the same
// import as Load File, all or nothing, shown over the chart in its own colour and scored by
// the search and the band figures with the loaded one. Plain state, so that it can be saved.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "charts/surface.h"
#include "form/added_measurements_state.h"
#include "import/measurement.h"
#include "matching/ladder.h"
#include "matching/lossy.h"
#include "matching/search_points.h"

namespace ostrelic {

class Form1;

// What an added measurement is called until the user names it: its file's name without
// the extension.
std::string measurementLabel(const std::string& path);

// Reads a measurement file with the import of Load File; nullopt after the reason is shown.
std::optional<AddedMeasurement> readAddedMeasurement(Form1& form, const std::string& path);

// Adds the file's measurement, labelled after its name; false when it did not load (the
// reason has been shown) or the list is full. The chart follows.
bool addMeasurement(Form1& form, const std::string& path);
// Adds a measurement read beforehand; false when the list is full (the user has been told).
bool addReadMeasurement(Form1& form, AddedMeasurement measurement);
void removeMeasurement(Form1& form, std::size_t index);
void setMeasurementOn(Form1& form, std::size_t index, bool on);
void setMeasurementLabel(Form1& form, std::size_t index, std::string label);

// The colour of added measurement i's matched trace, and the lighter one of its measured trace.
Rgb addedColour(std::size_t index);
Rgb lighterColour(Rgb colour);

// One added measurement through the ladder of the slots that are on, with the parts of the
// models: one element per point; delivered is the share of the available power that reaches
// the antenna.
struct AddedTrace {
    std::vector<double> freq, gamReMeas, gamImMeas, swrMeas, gamRe, gamIm, swr, delivered;
};
AddedTrace addedTrace(const AddedMeasurement& measurement, std::span<const LadderPart> ladder,
                      const PartModels& parts = {});

// Whether a sweep of these frequencies (GHz, rising) reaches both edges of the band.
bool covers(std::span<const double> freqGHz, const BandEdgesGHz& band);

// The bands of these that a sweep of these frequencies (GHz, rising) does not reach, each named
// with the sweep's label, e.g. "hand (BAND II)".
std::vector<std::string> bandsShortOf(const std::string& label, std::span<const double> freqGHz,
                                      const std::array<std::optional<BandEdgesGHz>, 2>& bands);

// The labels of the added measurements that are on and do not reach a band that is on, each
// with the band, e.g. "hand (BAND II)".
std::vector<std::string> measurementsShortOfBands(const Form1& form);

}  // namespace ostrelic
