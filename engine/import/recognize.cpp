#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/numtext.h"
#include "import/failures.h"

namespace ostrelic {
namespace {

std::string upperCase(std::string_view line) {
    std::string upper(line);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool contains(const std::string& upper, const char* keyword) {
    return upper.find(keyword) != std::string::npos;
}

// "RI" before "MA"; None when the line names neither.
DataFormat numberFormatOf(const std::string& upper) {
    if (contains(upper, "RI")) return DataFormat::RealImaginary;
    if (contains(upper, "MA")) return DataFormat::MagnitudeAngle;
    return DataFormat::None;
}

// The first unit keyword counts; "HZ" comes last because the others contain it.
double divisorOf(const std::string& upper) {
    if (contains(upper, "GHZ")) return 1;
    if (contains(upper, "MHZ")) return 1000;
    if (contains(upper, "KHZ")) return 1e6;
    if (contains(upper, "HZ")) return 1e9;
    return 0;
}

// A resistance in ohm; nullopt when the word is not a positive finite number.
std::optional<double> resistanceOf(const std::string& word) {
    const auto number = wholeNumber(word);
    if (!number || number->outOfRange || !(number->value > 0)) return std::nullopt;
    return number->value;
}

// The option line's "R n": n is the reference resistance, 50 ohm when the line has no R.
std::optional<double> referenceOf(const std::string& upper) {
    std::istringstream words(upper.substr(0, upper.find('!')));
    for (std::string word; words >> word;) {
        if (word != "R") continue;
        std::string value;
        words >> value;
        return resistanceOf(value);
    }
    return kLineResistance;
}

}  // namespace

bool RecognitionPass::examine(std::string_view line, long number) {
    if (line.starts_with("CITIFILE")) {
        result_.FileFormat = FileFormat::Citifile;
        result_.FreqDivisor = 1e9;
    }
    if (result_.FileFormat == FileFormat::Citifile && line.starts_with("DATA")) {
        // Only the first data array counts; a DATA line naming neither keeps the earlier value.
        const DataFormat named = numberFormatOf(upperCase(line));
        if (named != DataFormat::None) result_.DataFormat = named;
        dataLineNamesFormat_ = named != DataFormat::None;
        result_.dataLine = number;
        return false;
    }
    if (result_.FileFormat == FileFormat::None && line.starts_with("#")) {
        examineOptionLine(upperCase(line), number);
        // A version 2 file may give port 1 another reference after the option line.
        return result_.FileFormat == FileFormat::None || version2_;
    }
    if (!line.starts_with("[") && !awaitingReference_) return true;
    const std::string upper = upperCase(line);
    if (result_.FileFormat == FileFormat::None && upper.starts_with("[VERSION]")) version2_ = true;
    if (result_.FileFormat == FileFormat::Touchstone) return examinePortReference(upper, number);
    return true;
}

// "[Reference]" names the reference of each port, port 1's first, on its own line or the
// next; it overrides the option line's R. The network data end the search.
bool RecognitionPass::examinePortReference(const std::string& upper, long number) {
    std::string rest = upper.substr(0, upper.find('!'));
    static constexpr std::string_view kKeyword = "[REFERENCE]";
    if (rest.starts_with("[NETWORK DATA]")) return false;
    if (rest.starts_with(kKeyword)) {
        awaitingReference_ = true;
        rest.erase(0, kKeyword.size());
    }
    std::istringstream words(rest);
    std::string first;
    if (!awaitingReference_ || !(words >> first)) return true;
    awaitingReference_ = false;
    takeReference(resistanceOf(first), number);
    return false;
}

void RecognitionPass::takeReference(std::optional<double> reference, long number) {
    referenceValid_ = reference.has_value();
    result_.reference = reference.value_or(kLineResistance);
    referenceLine_ = number;
}

void RecognitionPass::examineOptionLine(const std::string& upper, long number) {
    result_.FreqDivisor = divisorOf(upper);
    const bool sParameters = contains(upper, " S ");
    result_.DataFormat = numberFormatOf(upper);
    if (result_.FreqDivisor > 0 && sParameters && result_.DataFormat != DataFormat::None)
        result_.FileFormat = FileFormat::Touchstone;
    takeReference(referenceOf(upper), number);
}

Outcome<Recognition> recognize(const LineSource& source) {
    RecognitionPass pass;
    if (auto failure = source([&](std::string_view line, long number) { return pass.examine(line, number); }))
        return *failure;
    const Recognition& r = pass.result();
    if (r.FileFormat == FileFormat::None) return unknownFormat();
    if (r.FileFormat == FileFormat::Touchstone && !pass.referenceValid())
        return failAt(pass.referenceLine(), "the reference resistance must be a positive number.");
    if (r.FileFormat == FileFormat::Citifile) {
        // The DATA line itself must name the format: one left over from a "#" line above the
        // CITIFILE line says nothing about this data.
        if (r.dataLine == 0) return LoadFailure{"The CITIFILE has no DATA line."};
        if (!pass.dataLineNamesFormat()) return failAt(r.dataLine, "the DATA line names neither RI nor MA.");
    }
    return r;
}

std::string unreadFormatAdvice(const LineSource& source) {
    bool decibels = false;
    source([&](std::string_view line, long) {
        const bool option = line.starts_with("#"), data = line.starts_with("DATA");
        if (!option && !data) return true;
        std::istringstream words(upperCase(line.substr(0, line.find('!'))));
        for (std::string word; words >> word;)
            if (option ? word == "DB" : word.starts_with("DB")) decibels = true;
        return false;  // the first option or DATA line names the format
    });
    if (!decibels) return {};
    return "Decibel-angle (DB) data is not read; save or export the measurement with RI (real-imaginary) or "
           "MA (magnitude-angle) data.";
}

std::string formatCaption(const Recognition& format) {
    return format.FileFormat == FileFormat::Citifile ? "CITIFILE Format" : "TOUCHSTN Format";
}

}  // namespace ostrelic
