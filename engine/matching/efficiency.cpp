/*
 * Turns CSV text into a table of strictly rising frequencies with efficiencies as fractions, and
 * looks values up in it. The file reader fetches the bytes and passes them to the text reader,
 * which checks row by row and gives up at the first fault with a reason. Lookups rely on what that
 * reader guarantees: at least one row, and frequencies that rise. The lookup for a list of points
 * converts GHz to MHz and asks the curve point by point.
 */
#include "matching/efficiency.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/numtext.h"

namespace ostrelic {
namespace {

constexpr std::string_view kFractionHeader = "frequency_mhz,efficiency";
constexpr std::string_view kDecibelHeader = "frequency_mhz,efficiency_db";

// The lines are views into text, which must outlive them. A newline at the very end adds no empty
// line, so "a\n" gives one line, and an empty text gives none.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string atLine(std::size_t number, std::string_view reason) {
    return "line " + std::to_string(number) + ": " + std::string(reason);
}

// Folds "not a number" and "too large for a double" into one answer, so a row with either is
// refused alike.
std::optional<double> finiteNumber(std::string_view text) {
    const auto n = wholeNumber(text);
    if (!n || n->outOfRange) return std::nullopt;
    return n->value;
}

}  // namespace

std::variant<EfficiencyCurve, std::string> EfficiencyCurve::read(std::string_view text) {
    const std::vector<std::string_view> lines = linesOf(text);
    if (lines.empty()) return std::string("the file is empty");
    const std::string_view header = trimBlanks(lines.front());
    const bool decibel = header == kDecibelHeader;
    if (!decibel && header != kFractionHeader)
        return atLine(1, "the header must be frequency_mhz,efficiency or frequency_mhz,efficiency_db");
    EfficiencyCurve curve;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Blank lines are skipped but still counted by i, so i + 1 stays the line number in the
        // file.
        if (trimBlanks(lines[i]).empty()) continue;
        const auto fields = splitAtCommas(lines[i]);
        const auto mhz = fields.size() == 2 ? finiteNumber(fields[0]) : std::nullopt;
        const auto value = fields.size() == 2 ? finiteNumber(fields[1]) : std::nullopt;
        if (!mhz || !value) return atLine(i + 1, "a row must be two numbers, frequency_mhz and the efficiency");
        // An equal frequency is refused too: at divides by the difference of neighbouring rows,
        // which must not be zero.
        if (!curve.mhz_.empty() && !(*mhz > curve.mhz_.back()))
            return atLine(i + 1, "the frequencies must rise row after row");
        // A dB row is stored as its fraction, e.g. -3 dB as about 0.501; 0 dB gives 1, the highest
        // value accepted.
        const double e = decibel ? std::pow(10.0, *value / 10) : *value;
        if (!(e > 0 && e <= 1))
            return atLine(i + 1, decibel ? "an efficiency in dB must be at most 0"
                                         : "an efficiency must lie above 0 and at most 1");
        curve.mhz_.push_back(*mhz);
        curve.efficiency_.push_back(e);
    }
    // A header without rows is refused here, because at takes the first and last row without
    // checking that they exist.
    if (curve.mhz_.empty()) return std::string("the file has no rows");
    return curve;
}

std::optional<double> EfficiencyCurve::at(double mhz) const {
    // Both end rows belong to the curve. Written as a negation, the test also turns away a NaN
    // frequency.
    if (!(mhz >= mhz_.front() && mhz <= mhz_.back())) return std::nullopt;
    // The first row at or above the frequency; a row's own frequency gives its value exactly.
    const auto above = static_cast<std::size_t>(std::lower_bound(mhz_.begin(), mhz_.end(), mhz) - mhz_.begin());
    if (mhz_[above] == mhz) return efficiency_[above];
    // above is at least 1 here: a frequency inside the range that is not above the first row
    // equals it, and has returned already.
    const std::size_t below = above - 1;
    // With rows 900 MHz at 0.5 and 1000 MHz at 0.7, 925 MHz has the share 0.25 and gives 0.55.
    const double share = (mhz - mhz_[below]) / (mhz_[above] - mhz_[below]);
    return efficiency_[below] + (efficiency_[above] - efficiency_[below]) * share;
}

std::variant<std::vector<double>, std::string> efficienciesAt(const EfficiencyCurve& curve,
                                                              std::span<const double> pointFreqGHz) {
    std::vector<double> out;
    out.reserve(pointFreqGHz.size());
    for (const double ghz : pointFreqGHz) {
        const auto e = curve.at(ghz * 1000);
        if (!e) return "does not cover " + roundTripText(ghz * 1000) + " MHz";
        out.push_back(*e);
    }
    return out;
}

std::variant<EfficiencyCurve, EfficiencyFileProblem> EfficiencyCurve::readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // One byte more than the limit is asked for, so an oversized file shows itself without being
    // read to its end.
    std::string bytes(static_cast<std::size_t>(kMaxEfficiencyBytes) + 1, '\0');
    if (file) file.read(bytes.data(), kMaxEfficiencyBytes + 1);
    // A file shorter than the buffer ends the read with both fail and eof set, which is the normal
    // case. Failure without eof means that it did not open or that reading broke off.
    if (!file && !file.eof()) return EfficiencyFileProblem{true, "it cannot be read"};
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (static_cast<std::int64_t>(bytes.size()) > kMaxEfficiencyBytes)
        return EfficiencyFileProblem{false, "it is larger than an efficiency file can be"};
    auto curve = read(bytes);
    if (auto* reason = std::get_if<std::string>(&curve)) return EfficiencyFileProblem{false, std::move(*reason)};
    return std::get<EfficiencyCurve>(std::move(curve));
}

}  // namespace ostrelic
