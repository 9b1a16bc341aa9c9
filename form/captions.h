#pragma once
// The window's texts that more than its own control shows: the bands' and displays' names, the
// labels a load sets and the messages it shows.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "import/measurement.h"

namespace ostrelic {

// The captions of BAND I's and BAND II's frames, which name the two bands wherever they are
// named: the legend, the readout, the Search window, the messages.
inline constexpr std::array<const char*, 2> kBandCaptions = {"BAND I", "BAND II"};

// The displays' names, in Display's order: the format option buttons' captions, and the
// chart's caption while each is shown.
inline constexpr std::array<const char*, 3> kDisplayCaptions = {"Smith Chart", "VSWR", "Return Loss"};

// The open-file dialog's file type list for a measurement.
inline constexpr const char* kMeasurementFilter =
    "All Files (*.*)|*.*|Touchstone Files (*.S1P;*.S2P;*.F1;*.F2)|*.S1P;*.S2P;*.F1;*.F2";

// The open-file dialog's file type list for a radiation efficiency file.
inline constexpr const char* kEfficiencyFilter = "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*";

// The refusal of a file in no format the window reads.
inline constexpr const char* kNotSupportedText = "File format is not supported !!!";

// A load's refusal as the window shows it, and the tool after it.
std::string loadFailureText(const LoadFailure& failure);

// The message of a band edge that lies outside the data.
inline constexpr const char* kOutOfRangeText = "Out of frequency range!";

// That message, and on the line below it which edge was typed into box (0 to 3: BAND I's
// lower and upper edge, then BAND II's) and the range of the data, fMin to fMax in GHz.
std::string outOfRangeMessage(int box, std::string_view typed, double fMin, double fMax);

// The frequency range label: "Min Freq.: 800MHz   Max Freq.: 2500MHz", fMin and fMax in GHz.
std::string frequencyRangeCaption(double fMin, double fMax);

// The last count characters of text (UTF-8 aware): what the file name label shows.
std::string rightmostCharacters(const std::string& text, std::size_t count);

}  // namespace ostrelic
