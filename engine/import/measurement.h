#pragma once
// Reading a measurement file: recognition of its format, reading of its data lines and
// conversion into reflection, impedance and VSWR per point. Nothing here touches a control or
// the window state: a load returns the measurement, or the message the window shows.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/limits.h"
#include "core/textinput.h"

namespace ostrelic {

// Why a load failed. A file in no format the import reads is refused for that reason, which
// the front ends word (form/captions.h), so that the window and the tool show the same text;
// every other refusal is worded here whole.
struct LoadFailure {
    // The complete text of the one message the window shows; for a file in no known format,
    // only what comes before the reason (the file, when the load names one), else "".
    std::string message;
    bool unknownFormat = false;
    bool operator==(const LoadFailure&) const = default;
};

inline LoadFailure unknownFormat() { return {"", true}; }

// The failure with `where` (a file, "NAME: ") put before it.
inline LoadFailure within(const std::string& where, LoadFailure failure) {
    failure.message = where + failure.message;
    return failure;
}

template <class T>
using Outcome = std::variant<T, LoadFailure>;

// Lines of a file or of a test's table. A source calls visit with each line (without its
// break) and its number from 1 until visit returns false or the lines run out; it fails only
// when the lines cannot be read at all.
using LineVisitor = std::function<bool(std::string_view line, long number)>;
using LineSource = std::function<std::optional<LoadFailure>(const LineVisitor& visit)>;

// The longest line a measurement file may hold: real lines are a few hundred characters, and
// a file without line breaks must not be read into memory whole.
inline constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;
// The largest measurement file read: a 2000-point two-port file is well under 1 MiB, and a
// huge or endlessly growing file must not keep the window waiting.
inline constexpr std::uint64_t kMaxMeasurementBytes = std::uint64_t{64} << 20;

// Opens the input afresh for one pass; the failure when it cannot be opened.
using InputOpener = std::function<std::optional<LoadFailure>(TextInput& in)>;

// Streams an input, one line in memory at a time, opening it for every pass. A line longer
// than kMaxLineLength, more than kMaxMeasurementBytes or a read error fails the pass.
LineSource inputLines(InputOpener open);
// inputLines of the file at path; a file larger than kMaxMeasurementBytes is refused at once.
LineSource fileLines(std::string path);
LineSource textLines(std::vector<std::string> lines);

// ---- Recognition --------------------------------------------------------------------------

// The impedance the system works against, and that a file's reflections are renormalised to.
inline constexpr double kLineResistance = 50;

// What the recognition pass found: no format it reads, a CITIFILE or a Touchstone file.
enum class FileFormat { None = 0, Citifile = 1, Touchstone = 2 };
// How a data line gives S11: real and imaginary part, or magnitude and angle in degrees.
enum class DataFormat { None = 0, RealImaginary = 1, MagnitudeAngle = 2 };

struct Recognition {
    ::ostrelic::FileFormat FileFormat = ::ostrelic::FileFormat::None;
    double FreqDivisor = 0;  // turns the file's frequencies into GHz: 1, 1000, 1e6 or 1e9
    ::ostrelic::DataFormat DataFormat = ::ostrelic::DataFormat::None;
    long dataLine = 0;       // CITIFILE: number of the first DATA line, 0 when none was seen
    // Touchstone: the reference resistance in ohm, of the option line's R or, in a version 2
    // file, of port 1 in "[Reference]"; 50 when neither names one.
    double reference = kLineResistance;
};

// The first read of a file, one line at a time.
class RecognitionPass {
public:
    // Examines the next line; false once the pass has decided and wants no further line.
    bool examine(std::string_view line, long number);
    const Recognition& result() const { return result_; }
    // Whether the CITIFILE's first DATA line itself names RI or MA.
    bool dataLineNamesFormat() const { return dataLineNamesFormat_; }

    // Whether the reference resistance is a positive finite number, and the line that gave it.
    bool referenceValid() const { return referenceValid_; }
    long referenceLine() const { return referenceLine_; }

private:
    void examineOptionLine(const std::string& upper, long number);
    bool examinePortReference(const std::string& upper, long number);
    void takeReference(std::optional<double> reference, long number);
    Recognition result_;
    bool dataLineNamesFormat_ = false;
    bool version2_ = false;
    bool awaitingReference_ = false;
    bool referenceValid_ = true;
    long referenceLine_ = 0;
};

// The format of the lines, or why they cannot be read: neither format, a CITIFILE whose
// first data array is in a number format other than RI and MA, or a reference resistance
// that is not a positive number.
Outcome<Recognition> recognize(const LineSource& source);

// What to do about a refused file whose option line (or CITIFILE DATA line) names decibel-angle
// data, a format the system does not read; empty for any other file.
std::string unreadFormatAdvice(const LineSource& source);

// "CITIFILE Format" or "TOUCHSTN Format".
std::string formatCaption(const Recognition& format);

// ---- Reading ------------------------------------------------------------------------------

// One point as the file writes it: frequency in the file's unit, the two numbers of S11
// (real and imaginary part, or magnitude and angle in degrees), and the line it came from.
struct RawPoint {
    double freq = 0, a = 0, b = 0;
    long line = 0;
    bool operator==(const RawPoint&) const = default;
};

// A Touchstone line on its own: text from the first "!" on is a comment, tabs count as
// blanks, and the fields are the runs of other characters.
// Every field of a line that is read must be wholly a number.
struct TouchstoneLine {
    enum class Kind { Skip, Point, TooFewNumbers, NotANumber, OutOfRange };
    Kind kind = Kind::Skip;
    double values[5] = {0, 0, 0, 0, 0};  // the first five fields, for a point (0 where there are fewer)
    std::size_t fields = 0;         // how many fields the line has
    std::string_view badField;      // NotANumber, OutOfRange: the field at fault, in the line
};
TouchstoneLine readTouchstoneLine(std::string_view line);

// The points of a recognised file, at most kMaxPoints of them.
Outcome<std::vector<RawPoint>> readPoints(const LineSource& source, const Recognition& format);

// The points of a Touchstone file with, for a two-port file, each point's S21 as the two
// numbers after S11 (a measured part, matching/part_library.h, is a series-through two-port).
struct NetworkPoints {
    std::vector<RawPoint> points;
    bool twoPort = false;
    std::vector<RawPoint> s21;  // two-port: per point, S21 in a and b
};
Outcome<NetworkPoints> readNetworkPoints(const LineSource& source);

// ---- Conversion ---------------------------------------------------------------------------

struct MeasuredPoint {
    double Freq = 0, Omega = 0;   // GHz, rad/ns
    double GamRe = 0, GamIm = 0;  // reflection coefficient
    double R = 0, X = 0;          // impedance normalised to 50 ohm
    double Swr = 0;
    bool beyondUnit = false;  // the file's reflection was above 1 and is taken onto the unit circle
    bool operator==(const MeasuredPoint&) const = default;
};

// The points' frequencies, GHz, in their order.
std::vector<double> frequenciesOf(std::span<const MeasuredPoint> points);

// One point's conversion; nullopt when its numbers give no finite result. A reflection of
// 1 + j0, an ideal open, is stored as the resistance kOpenResistance with reactance 0. A
// reflection against a reference other than 50 ohm is renormalised to 50 ohm first.
std::optional<MeasuredPoint> convertPoint(const RawPoint& raw, const Recognition& format);
Outcome<std::vector<MeasuredPoint>> convertPoints(const std::vector<RawPoint>& raw,
                                                  const Recognition& format);

// ---- The whole load -----------------------------------------------------------------------

struct Measurement {
    Recognition format;
    std::vector<RawPoint> raw;
    std::vector<MeasuredPoint> points;  // 1 to kMaxPoints of them, all finite
};

Outcome<Measurement> loadMeasurement(const LineSource& source);
Outcome<Measurement> loadMeasurementFile(const std::string& path);

}  // namespace ostrelic
