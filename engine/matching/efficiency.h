#pragma once
// An antenna's radiation efficiency over frequency, read from a CSV file of the header
// "frequency_mhz,efficiency" (a fraction, 0 < e ≤ 1) or "frequency_mhz,efficiency_db"
// (10·log10 of it, at most 0), one row per frequency, frequencies rising. Between two rows
// the efficiency is interpolated linearly in frequency (a dB file as the fractions its rows
// give); outside the first and last row it is not known. Total efficiency is radiation
// efficiency × delivered power.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrelic {

// An efficiency file larger than this is none: a curve of every MHz to 100 GHz is smaller.
inline constexpr std::int64_t kMaxEfficiencyBytes = std::int64_t{4} << 20;

// Why the file at a path gives no curve: it cannot be read at all (unread), or its bytes are
// refused (as read refuses them, or for being larger than an efficiency file can be).
struct EfficiencyFileProblem {
    bool unread = false;
    std::string reason;  // e.g. "it cannot be read", "line 3: the frequencies must rise row after row"
    bool operator==(const EfficiencyFileProblem&) const = default;
};

class EfficiencyCurve {
public:
    // The curve of a file's text; the reason otherwise, naming the line, e.g. "line 3: an
    // efficiency must lie above 0 and at most 1".
    static std::variant<EfficiencyCurve, std::string> read(std::string_view text);
    // The curve of the file at path; why not otherwise. Every reader of an efficiency file reads
    // it so, and so takes the same files.
    static std::variant<EfficiencyCurve, EfficiencyFileProblem> readFile(const std::string& path);

    // The efficiency at a frequency in MHz; nullopt outside the rows.
    std::optional<double> at(double mhz) const;

    std::span<const double> frequencies() const { return mhz_; }
    bool operator==(const EfficiencyCurve&) const = default;

private:
    std::vector<double> mhz_, efficiency_;
};

// The efficiency at each point, given in GHz; the reason for the first point outside the curve,
// e.g. "does not cover 5000 MHz".
std::variant<std::vector<double>, std::string> efficienciesAt(const EfficiencyCurve& curve,
                                                              std::span<const double> pointFreqGHz);

}  // namespace ostrelic
