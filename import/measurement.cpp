/*
 * Carries a measurement from lines of text into the window state in two separate stages. Loading
 * recognises the format, reads the raw points and converts them, each step building on the one
 * before, and the first failure ends it. Loading touches no window state, so a caller can look at
 * the outcome first and apply only a success.
 */
#include "import/measurement.h"

#include "core/numtext.h"

namespace ostrelic {

Outcome<Measurement> loadMeasurement(const LineSource& source) {
    Measurement m;
    auto format = recognize(source);
    if (auto* failure = std::get_if<LoadFailure>(&format)) return *failure;
    m.format = std::get<Recognition>(format);

    auto raw = readPoints(source, m.format);
    if (auto* failure = std::get_if<LoadFailure>(&raw)) return *failure;
    m.raw = std::move(std::get<std::vector<RawPoint>>(raw));

    auto points = convertPoints(m.raw, m.format);
    if (auto* failure = std::get_if<LoadFailure>(&points)) return *failure;
    m.points = std::move(std::get<std::vector<MeasuredPoint>>(points));
    return m;
}

Outcome<Measurement> loadMeasurementFile(const std::string& path) { return loadMeasurement(fileLines(path)); }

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
    // The window's point count follows slot 0, whichever slot was just filled.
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
    // The first and last points are taken without a search, so this is the range only for
    // ascending frequencies and at least one point.
    state.FMin = state.Freq[1];
    state.FMax = state.Freq[static_cast<std::size_t>(state.NPoints)];
}

std::string frequencyRangeCaption(double fMin, double fMax) {
    // Frequencies are held in GHz: 1.2 is shown as 1200 MHz.
    return "Min Freq.: " + spacedNumberText(1000 * fMin) +
           "MHz   Max Freq.:" + spacedNumberText(1000 * fMax) + "MHz";
}

// Counts characters, not bytes: for "aé" (3 bytes) and a count of 1, start moves from 3 to 2, then
// back to 1, and "é" is returned whole. A text with fewer characters than count comes back in
// full.
std::string rightmostCharacters(const std::string& text, std::size_t count) {
    std::size_t start = text.size();
    for (std::size_t taken = 0; start > 0 && taken < count; ++taken) {
        --start;
        // Step back over UTF-8 continuation bytes to the first byte of the character.
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    }
    return text.substr(start);
}

}  // namespace ostrelic
