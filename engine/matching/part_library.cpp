/*
 * Turns a folder of measured parts into tables of resistance and reactance against angular
 * frequency, and answers for a part's impedance between its measured points. Loading parses the
 * whole of parts.csv first, then passes each listed file through the import's recognition and
 * reading, where one of two formulas turns each S-parameter into an impedance. The first fault
 * ends the load, so a library is either complete or absent. Later lookups rest on two orders set
 * up here: parts by rising value, and each part's points by strictly rising frequency.
 */
#include "matching/part_library.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <variant>

#include "core/numtext.h"
#include "import/failures.h"
#include "import/measurement.h"

namespace ostrelic {
namespace {

// The raw numbers of a point as a complex number, unclamped: a part's S21 or S11 is used as
// measured.
Reflection complexOf(double a, double b, DataFormat format) {
    // Any format but real and imaginary is taken as a magnitude a and an angle b in degrees: 0.5
    // at 90 becomes about 0 + j0.5.
    if (format == DataFormat::RealImaginary) return {a, b};
    const double theta = kPi * (b / 180);
    return {std::cos(theta) * a, std::sin(theta) * a};
}

// Both formulas end here, since dividing by a tiny but non-zero denominator can still overflow; an
// infinity or NaN then becomes no result instead of entering a table.
std::optional<Impedance> finiteImpedance(double r, double x) {
    if (!std::isfinite(r) || !std::isfinite(x)) return std::nullopt;
    return Impedance{r, x};
}

// The first sign change of the reactance against its sign at the lowest frequency, found
// where it passes through zero on the straight line between the two points around it.
std::optional<double> firstSignChange(const LibraryPart& part) {
    // Leading points of zero reactance have no sign to compare with, so the first non-zero one
    // sets it. When all are zero, the loop below has nothing to visit.
    std::size_t first = 0;
    while (first < part.x.size() && part.x[first] == 0) ++first;
    for (std::size_t i = first + 1; i < part.x.size(); ++i) {
        // A point of exactly zero counts as the change, and the line below then returns that
        // point's own frequency.
        if ((part.x[i] > 0) == (part.x[first] > 0) && part.x[i] != 0) continue;
        const double x0 = part.x[i - 1], x1 = part.x[i];
        // The point before has the starting sign and is not zero, so x0 − x1 cannot be 0. With −2
        // at 10 rad/ns and 6 at 14, the crossing is 10 + 4 · (−2 / −8) = 11.
        return part.omega[i - 1] + (part.omega[i] - part.omega[i - 1]) * (x0 / (x0 - x1));
    }
    return std::nullopt;
}

using PartOutcome = std::variant<LibraryPart, LoadFailure>;

// One Touchstone file through the import's recognition and reading, then the part's formula.
PartOutcome readPartFile(const std::string& path, LibraryPart part) {
    // The part arrives with its row's value, file name and part number; only the tables and the
    // self-resonance are filled in here.
    const LineSource source = fileLines(path);
    auto format = recognize(source);
    if (auto* failure = std::get_if<LoadFailure>(&format)) return *failure;
    const Recognition& rec = std::get<Recognition>(format);
    if (rec.FileFormat != FileFormat::Touchstone) return LoadFailure{"not a one- or two-port Touchstone file."};
    auto read = readNetworkPoints(source);
    if (auto* failure = std::get_if<LoadFailure>(&read)) return *failure;
    const NetworkPoints& network = std::get<NetworkPoints>(read);
    for (const RawPoint& p : network.twoPort ? network.s21 : network.points) {
        const double freq = p.freq / rec.FreqDivisor;
        const double omega = freq * (kPi * 2);
        const Reflection s = complexOf(p.a, p.b, rec.DataFormat);
        const auto z = network.twoPort ? seriesThroughImpedance(s.re, s.im, rec.reference)
                                       : oneTerminalImpedance(s.re, s.im, rec.reference);
        // No impedance comes back where the formula has no finite result, such as an S21 of 0. One
        // such point refuses the whole file, with its line number.
        if (!z || !std::isfinite(omega)) return failAt(p.line, "the values of this point are out of range.");
        // A repeated frequency is refused as well as a falling one: impedanceAt bisects omega and
        // divides by the step between neighbours, which must not be 0.
        if (!part.omega.empty() && !(omega > part.omega.back())) return notRising(p.line);
        part.omega.push_back(omega);
        // A part takes no power from the line: a resistance below 0 is the rounding or the noise
        // of a lossless or high-Q part's measurement, and is taken as 0.
        part.r.push_back(z->r < 0 ? 0 : z->r);
        part.x.push_back(z->x);
    }
    part.selfResonanceOmega = firstSignChange(part);
    return part;
}

struct Columns {
    bool partNumber = false;
};

// Accepts value,file with or without part_number, in any letter case. The count is tested before
// any field is looked at, so the index in the lambda stays within the fields; the names passed to
// it must be lower case.
std::optional<Columns> headerOf(std::string_view line) {
    const auto fields = splitAtCommas(line);
    const auto is = [&](std::size_t i, std::string_view name) {
        if (fields[i].size() != name.size()) return false;
        for (std::size_t k = 0; k < name.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(fields[i][k])) != name[k]) return false;
        return true;
    };
    if (fields.size() < 2 || fields.size() > 3 || !is(0, "value") || !is(1, "file")) return std::nullopt;
    if (fields.size() == 3 && !is(2, "part_number")) return std::nullopt;
    return Columns{fields.size() == 3};
}

LoadFailure csvProblem(const std::string& csv, const LoadFailure& failure) { return within(csv + ": ", failure); }

}  // namespace

// For example, S21 = 0.5 with r0 = 50 gives m = 0.25 and k = 2, so r = 2 · (2 − 1) = 2, which is
// 100 ohm.
std::optional<Impedance> seriesThroughImpedance(double s21Re, double s21Im, double r0) {
    // (1 − S21)/S21 = conj(S21)/|S21|² − 1.
    const double m = sq(s21Re) + sq(s21Im);
    if (m == 0) return std::nullopt;
    const double k = (2 * r0) / kLineResistance;
    return finiteImpedance(k * (s21Re / m - 1), k * (-s21Im / m));
}

// For example, S11 = 0.5 with r0 = 50 gives 0.75 / 0.25 = 3, which is 150 ohm. S11 = 1, an open
// end, makes the denominator 0 and has no result.
std::optional<Impedance> oneTerminalImpedance(double s11Re, double s11Im, double r0) {
    // (1 + S)/(1 − S) = ((1 − |S|²) + j·2·Im S)/|1 − S|².
    const double den = sq(1 - s11Re) + sq(s11Im);
    if (den == 0) return std::nullopt;
    const double k = r0 / kLineResistance;
    return finiteImpedance(k * ((1 - (sq(s11Re) + sq(s11Im))) / den), k * ((2 * s11Im) / den));
}

std::optional<Impedance> LibraryPart::impedanceAt(double w, double reactanceScale) const {
    // Written as a negated range test so that a NaN w is refused too. Past it, lower_bound is sure
    // to find an element.
    if (omega.empty() || !(w >= omega.front() && w <= omega.back())) return std::nullopt;
    const std::size_t i = static_cast<std::size_t>(std::lower_bound(omega.begin(), omega.end(), w) - omega.begin());
    // A measured frequency returns its own point unblended. This also takes care of w at the
    // lowest frequency, where i is 0 and i − 1 below would not exist.
    if (omega[i] == w) return Impedance{r[i], x[i] * reactanceScale};
    // omega[i − 1] < w < omega[i]: a share t in (0, 1) of the step; r stays at or above the
    // smaller of its ends, so never below 0.
    const double t = (w - omega[i - 1]) / (omega[i] - omega[i - 1]);
    return Impedance{r[i - 1] + t * (r[i] - r[i - 1]), (x[i - 1] + t * (x[i] - x[i - 1])) * reactanceScale};
}

PartLibrary::PartLibrary(PartFamily family, std::string folder, std::vector<LibraryPart> parts)
    : family_(family), folder_(std::move(folder)), parts_(std::move(parts)) {
    // Must run before any find, which bisects by value.
    std::stable_sort(parts_.begin(), parts_.end(), [](const LibraryPart& a, const LibraryPart& b) { return a.value < b.value; });
}

// The match is exact, with no tolerance: a value one rounding step away finds nothing. The pointer
// refers into parts_, so it is good only while the library lives.
const LibraryPart* PartLibrary::find(double value) const {
    const auto at = std::lower_bound(parts_.begin(), parts_.end(), value,
                                     [](const LibraryPart& part, double v) { return part.value < v; });
    return at != parts_.end() && at->value == value ? &*at : nullptr;
}

LibraryOutcome loadPartLibrary(const std::string& folder, PartFamily family) {
    namespace fs = std::filesystem;
    const std::string csv = (fs::path(folder) / "parts.csv").string();
    std::optional<Columns> columns;
    std::vector<LibraryPart> parts;
    // The line number of each entry in parts, index for index, for the message about a repeated
    // value.
    std::vector<long> lines;
    std::optional<LoadFailure> fault;
    // Returning false stops the reading. The reason is left in fault, apart from the failure that
    // fileLines itself reports, and both are looked at after the walk.
    const auto visit = [&](std::string_view text, long number) {
        const std::string_view line = trimBlanks(text.ends_with('\r') ? text.substr(0, text.size() - 1) : text);
        if (line.empty()) return true;
        // The first line that is not blank must be the header, and it fixes the number of fields
        // each later line must have.
        if (!columns) {
            columns = headerOf(line);
            if (!columns) fault = failAt(number, "the header must be value,file,part_number.");
            return columns.has_value();
        }
        const auto fields = splitAtCommas(line);
        if (fields.size() != (columns->partNumber ? 3u : 2u)) {
            fault = failAt(number, "expected " + std::string(columns->partNumber ? "3" : "2") + " fields.");
            return false;
        }
        const auto value = wholeNumber(fields[0]);
        if (!value || value->outOfRange || !(value->value > 0)) {
            fault = failAt(number, "the value '" + std::string(fields[0]) + "' is not a positive number.");
            return false;
        }
        // Values are compared as numbers, so 4.7 and 4.70 clash. Since find looks a part up by
        // value alone, a second one of the same value could not be told apart.
        for (std::size_t k = 0; k < parts.size(); ++k)
            if (parts[k].value == value->value) {
                fault = failAt(number, "the value " + std::string(fields[0]) + " is listed already on line " +
                                           std::to_string(lines[k]) + ".");
                return false;
            }
        if (fields[1].empty()) {
            fault = failAt(number, "no file named.");
            return false;
        }
        LibraryPart part;
        part.value = value->value;
        part.file = std::string(fields[1]);
        if (columns->partNumber) part.partNumber = std::string(fields[2]);
        parts.push_back(std::move(part));
        lines.push_back(number);
        return true;
    };
    if (const auto failure = fileLines(csv)(visit)) return {nullptr, csvProblem(csv, *failure)};
    if (fault) return {nullptr, csvProblem(csv, *fault)};
    // Reached by an empty file as well as by one with a header alone.
    if (parts.empty()) return {nullptr, LoadFailure{csv + ": no parts listed."}};
    for (LibraryPart& part : parts) {
        // The path is formed before the part is moved into readPartFile, which would leave its
        // file name unspecified.
        const std::string path = (fs::path(folder) / part.file).string();
        PartOutcome read = readPartFile(path, std::move(part));
        if (auto* failure = std::get_if<LoadFailure>(&read)) return {nullptr, within(path + ": ", *failure)};
        part = std::move(std::get<LibraryPart>(read));
    }
    return {std::make_shared<const PartLibrary>(family, folder, std::move(parts)), {}};
}

}  // namespace ostrelic
