#pragma once
// What the readout window tells about the chart: the point of the matched trace nearest a
// pixel of the drawing area, the figures of one point, and the figures of each band that is
// on, with their texts. Reads the window state and changes nothing.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "charts/scale.h"
#include "form/state.h"
#include "matching/band_targets.h"
#include "matching/lossy.h"
#include "matching/ladder_text.h"

namespace ostrelic {

class Form1;

inline constexpr const char* kNoDataText = "No data loaded.";
inline constexpr const char* kHoverHintText = "Move the mouse over the chart.";

// The point whose matched trace lies nearest the drawing-area pixel position (px, py), in the
// display's own terms: the Smith display by the distance between reflections, the
// rectangular displays by frequency alone. Ties go to the lower index; nullopt without data.
std::optional<int> nearestPoint(const WindowState& state, const Scale& scale, double px, double py);

// Where point k of the matched trace is drawn, in drawing-area pixels.
PixelPoint matchedPixel(const WindowState& state, const Scale& scale, int k);

// An impedance in ohm, or an open.
struct Ohms {
    double r = 0, x = 0;
    bool open = false;
};

struct PointFigures {
    int index = 0;  // 1..NPoints
    int count = 0;  // NPoints
    double freqMHz = 0;
    Ohms measured, matched;
    double gamMag = 0, gamDeg = 0;  // the matched reflection, magnitude and angle in degrees
    double vswr = 0;                // matched, exact: (1 + |Γ|)/(1 − |Γ|), +inf from |Γ| = 1 on
    double returnLossDb = 0;        // matched, 20·log10|Γ| (0 dB or below)
    PowerFractions power;           // matched
    std::string parts;              // partsText: what the parts are, unless they are ideal
};
PointFigures pointFigures(const Form1& form, int k);

// The figures of a stretch of points: the worst (largest) and the mean exact VSWR, the worst
// return loss (the one nearest 0 dB: that of the worst VSWR), the frequency of the first point
// with the worst VSWR, and the worst (least) and the mean share of the power delivered to the
// antenna, in dB.
struct StretchFigures {
    double worstVswr = 0, meanVswr = 0, worstReturnLossDb = 0, worstFreqGHz = 0;
    double worstDeliveredDb = 0, meanDeliveredDb = 0;
    bool operator==(const StretchFigures&) const = default;
};
// The points' frequency, reflection magnitude and delivered share, all of the same length;
// nullopt when they are empty.
std::optional<StretchFigures> stretchFigures(std::span<const double> freq, std::span<const double> magnitude,
                                             std::span<const double> delivered);

struct BandFigures {
    std::string name;                                 // "BAND I", "BAND II", "Band 3"… or "Whole sweep"
    int first = 0, last = 0;                          // the points inside, first..last
    std::optional<StretchFigures> measured, matched;  // nullopt: no point lies inside
    // The Search window's target of the band, and the matched figures' margin against it: the
    // worst VSWR over a VSWR target (at most 1: met), or a level in dB less the worst delivered
    // power in dB (at most 0: met).
    std::optional<double> target;
    TargetUnit unit = TargetUnit::Vswr;
    std::optional<double> margin;
};
// One entry per band that is on and per further band of the Search window, over the points
// within its edges (both included), or the whole sweep when there is no band; nothing without
// data.
std::vector<BandFigures> bandFigures(const Form1& form);

// A number with a fixed count of decimals and "." (huge ones in exponent form), and a text
// padded with blanks to a width: the columns of the readout's tables.
std::string fixedDecimals(double v, int decimals);
std::string paddedTo(std::string text, std::size_t width);

// The readout's texts, several lines each.
std::string pointText(const PointFigures& figures);
std::string bandText(const WindowState& state, const std::vector<BandFigures>& bands);

// The parts of the ladder used at or above their self-resonance in one of the bands (points of
// the loaded measurement), one line each: a part past it matches only on paper.
std::vector<std::string> selfResonanceLines(const Form1& form, const std::vector<BandFigures>& bands, const Ladder& ladder);

// The band text, then the figures of each added measurement beside the loaded one and the
// added ones that do not reach a band that is on; then the parts past their self-resonance.
std::string bandsWithMeasurementsText(const Form1& form);

// What the ladder's parts are: their models (partsLine), then with a library the part numbers
// of the slots that are on; and the same as one text, empty for ideal parts.
std::vector<std::string> partsLines(const Form1& form);
std::string partsText(const Form1& form);

// The lines written beneath the chart in the labelled image: the file, the ladder of the
// slots that are on, the display, then the band figures.
std::vector<std::string> chartLabelLines(const Form1& form);

}  // namespace ostrelic
