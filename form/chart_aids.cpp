#include "form/chart_aids.h"

#include <algorithm>
#include <cmath>

#include "charts/display.h"
#include "form/added_measurements.h"
#include "form/captions.h"
#include "form/form.h"
#include "form/ladder_slots.h"
#include "core/numtext.h"
#include "form/readout.h"
#include "form/search_options.h"

namespace ostrelic {
namespace {

// The chart's own colours, for the legend.
constexpr Rgb kMeasuredColour{0x00, 0x00, 0x00}, kMatchedColour{0x00, 0x80, 0x80};
// Indexed by band, in the same order as the names in legendEntries.
constexpr Rgb kBandColours[] = {{0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}};

bool smith(const Form1& form) { return form.state.DisplayMode == Display::Smith; }

// Where a point of a trace is drawn, as the chart places its own: the reflection in the Smith
// display, the plotted VSWR or return loss over frequency in the others.
PixelPoint placeOf(const Form1& form, const Scale& scale, double freq, double re, double im, double swr) {
    if (smith(form)) return {scale.toPixelX(toSingle(re)), scale.toPixelY(toSingle(im))};
    return {scale.toPixelX(toSingle(freq)), scale.toPixelY(toSingle(plottedValue(swr, form.state.PlotKind)))};
}

// Each added measurement that is on: its measured trace in the lighter of its colours, then its
// matched trace.
void addAddedTraces(const Form1& form, const Scale& scale, std::vector<OverlayTrace>& traces) {
    const auto& added = form.addedMeasurements();
    if (std::none_of(added.begin(), added.end(), [](const AddedMeasurement& m) { return m.on; })) return;
    const auto ladder = ladderOn(form);
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (!added[i].on) continue;
        const AddedTrace t = addedTrace(added[i], ladder, form.partModels());
        OverlayTrace measured{{}, lighterColour(addedColour(i))}, matched{{}, addedColour(i)};
        for (std::size_t k = 0; k < t.freq.size(); ++k) {
            measured.points.push_back(placeOf(form, scale, t.freq[k], t.gamReMeas[k], t.gamImMeas[k], t.swrMeas[k]));
            matched.points.push_back(placeOf(form, scale, t.freq[k], t.gamRe[k], t.gamIm[k], t.swr[k]));
        }
        traces.push_back(std::move(measured));
        traces.push_back(std::move(matched));
    }
}

// The matched trace two pixels wide within each further band, as the chart draws its bands.
void addSearchBands(const Form1& form, const Scale& scale, std::vector<OverlayTrace>& traces) {
    const WindowState& s = form.state;
    for (const PointRun& run : searchBandRuns(form)) {
        OverlayTrace band{{}, kSearchBandColour, 2};
        for (std::size_t i = run.first + 1; i <= run.first + run.count; ++i)
            band.points.push_back(
                placeOf(form, scale, s.Freq[i], s.GamReMatched[0][i], s.GamImMatched[0][i], s.SwrMatched[0][i]));
        traces.push_back(std::move(band));
    }
}

// A step of the frequency axis: mantissa × 10^exponent MHz.
struct AxisStep {
    int mantissa = 1, exponent = 0;
};

// m steps in GHz, formed as the grid forms its multiples of 0.1 GHz: a whole number divided by
// an exact power of ten, so that the marks fall where the grid's lines fall.
double stepFrequency(const AxisStep& s, double m) {
    const double whole = m * s.mantissa;
    const int shift = s.exponent - 3;  // MHz to GHz
    return shift >= 0 ? whole * std::pow(10.0, shift) : whole / std::pow(10.0, -shift);
}

// m steps in MHz as decimal text, from the whole number alone: no rounding can creep in.
std::string stepText(const AxisStep& s, long long m) {
    std::string digits = std::to_string(m * s.mantissa);
    if (s.exponent >= 0) return digits == "0" ? digits : digits + std::string(static_cast<std::size_t>(s.exponent), '0');
    const std::size_t decimals = static_cast<std::size_t>(-s.exponent);
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    return digits;
}

// The whole numbers m whose step frequencies lie within fMin..fMax, for the smallest step that
// gives at most `most` of them (one candidate either side, as for the grid).
std::pair<AxisStep, std::vector<long long>> axisFrequencies(double fMin, double fMax, std::size_t most) {
    std::pair<AxisStep, std::vector<long long>> found;
    for (int exponent = -3; exponent <= 9; ++exponent)
        for (int mantissa : {1, 2, 5}) {
            const AxisStep s{mantissa, exponent};
            const double unit = stepFrequency(s, 1);
            const double first = std::ceil(fMin / unit) - 1, last = std::floor(fMax / unit) + 1;
            if (!std::isfinite(first) || !std::isfinite(last) || last - first + 1 > static_cast<double>(most) + 2) continue;
            std::vector<long long> multiples;
            for (double m = first; m <= last; ++m) {
                const double f = stepFrequency(s, m);
                if (f >= fMin && f <= fMax) multiples.push_back(static_cast<long long>(m));
            }
            if (multiples.size() <= most) return {s, multiples};
        }
    return found;
}

// A point's frequency in MHz, to the kHz, without trailing zeros.
std::string pointMHz(double freqGHz) {
    std::string text = fixedDecimals(freqGHz * 1000, 3);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::vector<PointRun> searchBandRuns(const Form1& form) {
    std::vector<PointRun> runs;
    if (!form.chartAids().searchBands || pointCount(form.state) == 0) return runs;
    const auto freq = loadedPoints(form.state, form.state.Freq);
    // The further bands alone, each read on its own: BAND I and II are the chart's own, and a
    // band the Search window refuses leaves the others drawn.
    const std::array<WorkBand, 2> none{};
    for (const SearchBand& typed : form.searchOptions().bands) {
        SearchOptions one;
        one.bands = {SearchBand{typed.low, typed.high, ""}};
        const auto band = searchBands(none, one, form.locale);
        if (const auto* list = std::get_if<std::vector<BandTarget>>(&band))
            if (const PointRun run = pointsWithin(freq, list->front().edgesGHz()); run.count > 0) runs.push_back(run);
    }
    return runs;
}

std::vector<FrequencyMark> frequencyMarks(const Form1& form) {
    std::vector<FrequencyMark> marks;
    if (!form.chartAids().frequencyMarks || !smith(form) || pointCount(form.state) == 0) return marks;
    const WindowState& s = form.state;
    const Scale scale = form.Picture1_0.scale();
    const auto freq = loadedPoints(s, s.Freq);
    for (const auto& band : form.bandEdgesOn()) {
        if (!band) continue;
        // The band's scored points: those within its edges.
        const PointRun run = pointsWithin(freq, *band);
        if (run.count == 0) continue;
        for (const std::size_t i : {run.first + 1, run.first + run.count}) {
            for (const auto* trace : {&s.GamReMeas, &s.GamReMatched}) {
                const auto& im = trace == &s.GamReMeas ? s.GamImMeas : s.GamImMatched;
                marks.push_back({scale.toPixelX(toSingle((*trace)[0][i])), scale.toPixelY(toSingle(im[0][i])),
                                 s.Freq[i] * 1000});
            }
        }
    }
    return marks;
}

std::vector<AxisLabel> frequencyAxisLabels(const Form1& form) {
    std::vector<AxisLabel> labels;
    const WindowState& s = form.state;
    const int n = pointCount(s);
    if (!form.chartAids().frequencyAxis || n == 0 || !(s.FMax > s.FMin)) return labels;
    const Scale scale = form.Picture1_0.scale();
    if (smith(form)) {
        const auto [step, multiples] = axisFrequencies(s.FMin, s.FMax, 5);
        const auto freq = loadedPoints(s, s.Freq);
        int last = 0;
        for (const long long m : multiples) {
            const double f = stepFrequency(step, static_cast<double>(m));
            // The nearest point, the lower on a tie; freq rises.
            const auto above = std::lower_bound(freq.begin(), freq.end(), f);
            auto at = above == freq.end() ? above - 1 : above;
            if (at != freq.begin() && f - *(at - 1) <= *at - f) --at;
            const int k = static_cast<int>(at - freq.begin()) + 1;
            if (k == last) continue;
            last = k;
            const PixelPoint p = matchedPixel(s, scale, k);
            labels.push_back({AxisLabel::Kind::Trace, p.x, p.y, pointMHz(s.Freq[static_cast<std::size_t>(k)])});
        }
        return labels;
    }
    const auto [step, multiples] = axisFrequencies(s.FMin, s.FMax, 6);
    for (const long long m : multiples)
        labels.push_back({AxisLabel::Kind::Frequency, scale.toPixelX(toSingle(stepFrequency(step, static_cast<double>(m)))),
                          Scale::kAreaPixels, stepText(step, m) + (m == multiples.back() ? " MHz" : "")});
    const bool vswr = form.state.PlotKind == PlotKind::Vswr;
    for (int line = 6; line <= 10; ++line) {  // Label7 captions the lines 0 to 5
        const double value = vswr ? line + 1 : 5 * (line - 5);
        labels.push_back({AxisLabel::Kind::Caption, 0, scale.toPixelY(toSingle(value)),
                          spacedNumberText(value) + (vswr ? ":1" : "dB")});
    }
    return labels;
}

std::vector<LegendEntry> legendEntries(const Form1& form) {
    std::vector<LegendEntry> entries{{"Measured", kMeasuredColour}, {"Matched", kMatchedColour}};
    for (std::size_t b = 0; b < kBandCaptions.size(); ++b)
        if (form.bandOn(static_cast<int>(b))) entries.push_back({kBandCaptions[b], kBandColours[b]});
    for (std::size_t i = 0; i < form.addedMeasurements().size(); ++i)
        if (form.addedMeasurements()[i].on) entries.push_back({form.addedMeasurements()[i].label, addedColour(i)});
    if (smith(form) && form.chartAids().targetCircle)
        entries.push_back({"Target VSWR " + roundTripText(form.chartAids().targetVswr), kTargetColour});
    return entries;
}

ChartOverlay chartOverlay(const Form1& form) {
    ChartOverlay overlay;
    if (pointCount(form.state) == 0) return overlay;
    const ChartAids& aids = form.chartAids();
    const Scale scale = form.Picture1_0.scale();
    if (smith(form) && aids.admittanceGrid) overlay.admittanceGrid = scale;
    addAddedTraces(form, scale, overlay.traces);
    addSearchBands(form, scale, overlay.traces);
    const double target = aids.targetVswr;
    if (smith(form) && aids.targetCircle && target > 1 && std::isfinite(target))
        overlay.circles.push_back({{scale.toPixelX(0), scale.toPixelY(0)},
                                   smithRadiusPixels(scale, (target - 1) / (target + 1)), kTargetColour});
    for (const FrequencyMark& m : frequencyMarks(form)) overlay.marks.push_back({m.x, m.y});
    overlay.axisLabels = frequencyAxisLabels(form);
    if (aids.legend) overlay.legend = legendEntries(form);
    return overlay;
}

}  // namespace ostrelic
