#include <cctype>
#include <cmath>

#include "core/numtext.h"
#include "import/failures.h"

namespace ostrelic {
namespace {

// The runs of characters other than blanks and tabs, however many blanks lie between them.
std::vector<std::string_view> fieldsOf(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        if (i > start) fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

bool startsWithAnyCase(std::string_view line, std::string_view keyword) {
    if (line.size() < keyword.size()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) !=
            std::tolower(static_cast<unsigned char>(keyword[i])))
            return false;
    }
    return true;
}

// A field that is not wholly a number, or one too large for a double.
struct BadNumber {
    std::string_view field;
    bool outOfRange = false;
};

// Reads every field as a whole number, the first `keep` of them into values.
std::optional<BadNumber> readNumbers(const std::vector<std::string_view>& fields, double* values,
                                     std::size_t keep) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto number = wholeNumber(fields[i]);
        if (!number || number->outOfRange) return BadNumber{fields[i], number.has_value()};
        if (i < keep) values[i] = number->value;
    }
    return std::nullopt;
}

LoadFailure failureOf(const BadNumber& bad, long number) {
    return bad.outOfRange ? outOfRange(number) : notANumber(number, bad.field);
}

// What both readers share: the points so far and the reason they stopped early.
class PointReader {
public:
    std::optional<LoadFailure> failure;
    std::vector<RawPoint> points;

protected:
    // Both return whether reading goes on.
    bool fail(LoadFailure reason) {
        failure = std::move(reason);
        return false;
    }
    // Nothing beyond the last point the window holds is ever kept.
    bool add(const RawPoint& point) {
        if (points.size() >= static_cast<std::size_t>(kMaxPoints)) return fail(tooManyPoints());
        points.push_back(point);
        return true;
    }
    // Reads all fields as numbers into values (the first `keep`); false when one is none.
    bool numbers(const std::vector<std::string_view>& fields, double* values, std::size_t keep, long number) {
        const auto bad = readNumbers(fields, values, keep);
        return !bad || fail(failureOf(*bad, number));
    }
};

// Version 1 files: one point a line, 3 numbers for a one-port file and 9 for a two-port file
// (the first data line tells which), up to the noise parameters that a two-port file may end
// with. Version 2 files (from a "[Version]" line on): the lines of three or more numbers after
// "[Network Data]", up to "[Noise Data]" or "[End]". The frequencies must rise.
class TouchstoneReader : public PointReader {
public:
    bool examine(std::string_view line, long number) {
        if (line.starts_with("#")) return true;
        if (startsWithAnyCase(line, "[Version]")) version2_ = true;
        if (version2_) {
            if (line.starts_with("[")) return keywordLine(line, number);
            if (!inNetworkData_) return true;
        }
        const TouchstoneLine read = readTouchstoneLine(line);
        switch (read.kind) {
            case TouchstoneLine::Kind::Skip:
                return true;
            case TouchstoneLine::Kind::TooFewNumbers:
                return fail(failAt(number, "fewer than three numbers."));
            case TouchstoneLine::Kind::NotANumber:
            case TouchstoneLine::Kind::OutOfRange:
                return fail(failureOf({read.badField, read.kind == TouchstoneLine::Kind::OutOfRange}, number));
            case TouchstoneLine::Kind::Point:
                break;
        }
        if (points.empty()) twoPort_ = read.fields == 9;
        if (startsNoiseData(read)) return false;
        if (!version2_ && !oneRecord(read, number)) return false;
        if (!points.empty() && !(read.values[0] > points.back().freq)) return fail(notRising(number));
        const double* v = read.values;
        if (!add({v[0], v[1], v[2], number})) return false;
        if (twoPort_) s21.push_back({v[0], v[3], v[4], number});
        return true;
    }

private:
    // A version 1 line holds one whole record: wrapped lines (of a file with more ports, or
    // continued) would otherwise become points at made-up frequencies.
    bool oneRecord(const TouchstoneLine& read, long number) {
        const std::size_t wanted = twoPort_ ? 9 : 3;
        if (read.fields == wanted) return true;
        const std::string count = std::to_string(read.fields) + " numbers";
        if (points.empty())
            return fail(failAt(number, count + " on the first data line; a line holds one point, 3 numbers in a "
                                               "one-port file and 9 in a two-port file."));
        return fail(failAt(number, count + ", but every data line of this " + (twoPort_ ? "two" : "one") +
                                       "-port file holds " + std::to_string(wanted) + " (one point a line)."));
    }

    // Noise parameters follow the network data of a two-port file five numbers a line, from a
    // frequency no higher than the last network point's on; they hold no reflection.
    bool startsNoiseData(const TouchstoneLine& read) const {
        return twoPort_ && read.fields == 5 && read.values[0] <= points.back().freq;
    }

    bool keywordLine(std::string_view line, long number) {
        static constexpr std::string_view kPorts = "[Number of Ports]";
        if (startsWithAnyCase(line, kPorts)) {
            if (lenientParse(line.substr(kPorts.size())) > 2)
                return fail(failAt(number, "more than two ports; only one- and two-port files can be read."));
        } else if (startsWithAnyCase(line, "[Network Data]")) {
            inNetworkData_ = true;
        } else if (startsWithAnyCase(line, "[Noise Data]") || startsWithAnyCase(line, "[End]")) {
            return false;
        }
        return true;
    }

public:
    bool twoPort() const { return twoPort_; }
    std::vector<RawPoint> s21;  // a two-port file's, per point

private:
    bool version2_ = false;
    bool inNetworkData_ = false;
    bool twoPort_ = false;  // the first point had the nine fields of a two-port line
};

// The frequencies come from the one SEG line or, without one, from the frequency list; the
// data block after "BEGIN" then holds one "value, value" line per frequency.
class CitiReader : public PointReader {
public:
    bool examine(std::string_view line, long number) {
        if (inBlock_) return dataLine(line, number);
        if (line.starts_with("SEG ")) return segmentLine(line, number);
        if (list_ == List::Open) return listLine(line, number);
        if (list_ == List::NotSeen && line.starts_with("VAR_LIST_BEGIN")) {
            list_ = List::Open;
            return true;
        }
        if (line.starts_with("VAR ") && ++varLines_ == 2) secondVarLine_ = number;
        if (line.starts_with("BEGIN")) return blockStart(number);
        return true;
    }

private:
    enum class List { NotSeen, Open, Closed };

    bool segmentLine(std::string_view line, long number) {
        if (segLine_ != 0) return fail(failAt(number, "a second SEG line; only one segment can be read."));
        const auto fields = fieldsOf(line.substr(4));
        if (fields.size() < 3)
            return fail(failAt(number, "the SEG line needs a start, a stop and a point count."));
        double v[3];
        if (!numbers(fields, v, 3, number)) return false;
        if (!(v[2] >= 1 && v[2] <= kMaxRawPoints && v[2] == std::floor(v[2])))
            return fail(failAt(number, "the point count of the SEG line must be a whole number from 1 to " +
                                           std::to_string(kMaxRawPoints) + "."));
        if (v[2] > 1 && !(v[1] > v[0]))
            return fail(failAt(number, "the stop frequency is not above the start; the frequencies must rise."));
        segStart_ = v[0];
        segStop_ = v[1];
        segCount_ = v[2];
        segLine_ = number;
        return true;
    }

    bool listLine(std::string_view line, long number) {
        if (line.starts_with("VAR_LIST_END") || line.starts_with("END")) {
            list_ = List::Closed;
            return true;
        }
        if (fieldsOf(line).empty()) return true;  // a blank line names no frequency
        double f;
        if (!numbers({trimBlanks(line)}, &f, 1, number)) return false;
        if (listed_.size() < static_cast<std::size_t>(kMaxPoints))
            listed_.push_back({f, number});
        else
            listTooLong_ = true;
        return true;
    }

    // Checked once the block starts, so that a file sweeping another variable first is
    // refused for that.
    bool listRises() {
        for (std::size_t i = 1; i < listed_.size(); ++i)
            if (!(listed_[i].frequency > listed_[i - 1].frequency)) return fail(notRising(listed_[i].line));
        return true;
    }

    bool blockStart(long number) {
        if (segLine_ != 0) {
            count_ = static_cast<std::size_t>(segCount_);
        } else if (varLines_ > 1) {
            return fail(
                failAt(secondVarLine_,
                       "the file sweeps more than one variable; only a frequency sweep can be read."));
        } else if (listed_.empty() && !listTooLong_) {
            return fail(failAt(number, "no SEG line and no frequency list before the data block."));
        } else if (listTooLong_) {
            return fail(tooManyPoints());
        } else if (!listRises()) {
            return false;
        } else {
            count_ = listed_.size();
        }
        inBlock_ = true;
        return true;
    }

    bool dataLine(std::string_view line, long number) {
        if (line.starts_with("END"))
            return fail(failAt(number, "the data block ends after " + std::to_string(points.size()) + " of " +
                                           std::to_string(count_) + " points."));
        const auto fields = splitAtCommas(line);
        if (fields.size() != 2) return fail(failAt(number, "two numbers separated by a comma expected."));
        double v[2];
        if (!numbers(fields, v, 2, number)) return false;
        if (!add({frequencyOf(points.size() + 1), v[0], v[1], number})) return false;
        return points.size() < count_;
    }

    // Frequency of point i (from 1): the even spread of the segment, or the list's entry.
    double frequencyOf(std::size_t i) const {
        if (segLine_ == 0) return listed_[i - 1].frequency;
        if (segCount_ == 1) return segStart_;
        return ((segStop_ - segStart_) * static_cast<double>(i - 1)) / (segCount_ - 1) + segStart_;
    }

    long segLine_ = 0;
    double segStart_ = 0, segStop_ = 0, segCount_ = 0;
    int varLines_ = 0;
    long secondVarLine_ = 0;
    List list_ = List::NotSeen;
    struct Listed {
        double frequency;
        long line;
    };
    std::vector<Listed> listed_;
    bool listTooLong_ = false;
    bool inBlock_ = false;
    std::size_t count_ = 0;
};

// Reads the source into the reader; the failure, if any.
template <class Reader>
std::optional<LoadFailure> readInto(const LineSource& source, Reader& reader) {
    if (auto failure =
            source([&](std::string_view line, long number) { return reader.examine(line, number); }))
        return *failure;
    if (reader.failure) return *reader.failure;
    if (reader.points.empty()) return noDataPoints();
    return std::nullopt;
}

template <class Reader>
Outcome<std::vector<RawPoint>> readWith(const LineSource& source) {
    Reader reader;
    if (auto failure = readInto(source, reader)) return *failure;
    return std::move(reader.points);
}

}  // namespace

TouchstoneLine readTouchstoneLine(std::string_view line) {
    const auto fields = fieldsOf(line.substr(0, line.find('!')));
    TouchstoneLine out;
    out.fields = fields.size();
    if (fields.empty()) return out;
    if (fields.size() < 3) {
        // Short leftovers such as a lone "1" are passed over, as they always were.
        out.kind = line.size() <= 5 ? TouchstoneLine::Kind::Skip : TouchstoneLine::Kind::TooFewNumbers;
        return out;
    }
    const auto bad = readNumbers(fields, out.values, std::size(out.values));
    if (!bad) {
        out.kind = TouchstoneLine::Kind::Point;
    } else {
        out.kind = bad->outOfRange ? TouchstoneLine::Kind::OutOfRange : TouchstoneLine::Kind::NotANumber;
        out.badField = bad->field;
    }
    return out;
}

Outcome<std::vector<RawPoint>> readPoints(const LineSource& source, const Recognition& format) {
    if (format.FileFormat == FileFormat::Citifile) return readWith<CitiReader>(source);
    return readWith<TouchstoneReader>(source);
}

Outcome<NetworkPoints> readNetworkPoints(const LineSource& source) {
    TouchstoneReader reader;
    if (auto failure = readInto(source, reader)) return *failure;
    return NetworkPoints{std::move(reader.points), reader.twoPort(), std::move(reader.s21)};
}

}  // namespace ostrelic
