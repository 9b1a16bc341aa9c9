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

// Reads one number from each piece; false when one of them overflows a double.
bool parseNumbers(std::initializer_list<std::string_view> pieces, double* values) {
    for (std::string_view piece : pieces) {
        const LenientResult r = lenientParseEx(piece);
        if (r.outOfRange) return false;
        *values++ = r.value;
    }
    return true;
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
    bool outOfRange(long number) { return fail(failAt(number, "a number is out of range.")); }
};

// Version 1 files: every line with three or more fields is a point, up to the noise
// parameters that a two-port file may end with. Version 2 files (from a "[Version]" line on):
// only the lines after "[Network Data]", up to "[Noise Data]" or "[End]".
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
            case TouchstoneLine::Kind::OutOfRange:
                return outOfRange(number);
            case TouchstoneLine::Kind::Point:
                break;
        }
        if (startsNoiseData(read)) return false;
        if (points.empty()) twoPort_ = read.fields == 9;
        return add({read.values[0], read.values[1], read.values[2], number});
    }

private:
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
        if (!parseNumbers({fields[0], fields[1], fields[2]}, v)) return outOfRange(number);
        if (!(v[2] >= 1 && v[2] <= kMaxRawPoints && v[2] == std::floor(v[2])))
            return fail(failAt(number, "the point count of the SEG line must be a whole number from 1 to " +
                                           std::to_string(kMaxRawPoints) + "."));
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
        if (!parseNumbers({line}, &f)) return outOfRange(number);
        if (frequencies_.size() < static_cast<std::size_t>(kMaxPoints))
            frequencies_.push_back(f);
        else
            listTooLong_ = true;
        return true;
    }

    bool blockStart(long number) {
        if (segLine_ != 0) {
            count_ = static_cast<std::size_t>(segCount_);
        } else if (varLines_ > 1) {
            return fail(
                failAt(secondVarLine_,
                       "the file sweeps more than one variable; only a frequency sweep can be read."));
        } else if (frequencies_.empty() && !listTooLong_) {
            return fail(failAt(number, "no SEG line and no frequency list before the data block."));
        } else if (listTooLong_) {
            return fail(tooManyPoints());
        } else {
            count_ = frequencies_.size();
        }
        inBlock_ = true;
        return true;
    }

    bool dataLine(std::string_view line, long number) {
        if (line.starts_with("END"))
            return fail(failAt(number, "the data block ends after " + std::to_string(points.size()) + " of " +
                                           std::to_string(count_) + " points."));
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            return fail(failAt(number, "two numbers separated by a comma expected."));
        double v[2];
        if (!parseNumbers({line.substr(0, comma), line.substr(comma + 1)}, v)) return outOfRange(number);
        if (!add({frequencyOf(points.size() + 1), v[0], v[1], number})) return false;
        return points.size() < count_;
    }

    // Frequency of point i (from 1): the even spread of the segment, or the list's entry.
    double frequencyOf(std::size_t i) const {
        if (segLine_ == 0) return frequencies_[i - 1];
        if (segCount_ == 1) return segStart_;
        return ((segStop_ - segStart_) * static_cast<double>(i - 1)) / (segCount_ - 1) + segStart_;
    }

    long segLine_ = 0;
    double segStart_ = 0, segStop_ = 0, segCount_ = 0;
    int varLines_ = 0;
    long secondVarLine_ = 0;
    List list_ = List::NotSeen;
    std::vector<double> frequencies_;
    bool listTooLong_ = false;
    bool inBlock_ = false;
    std::size_t count_ = 0;
};

template <class Reader>
Outcome<std::vector<RawPoint>> readWith(const LineSource& source) {
    Reader reader;
    if (auto failure =
            source([&](std::string_view line, long number) { return reader.examine(line, number); }))
        return *failure;
    if (reader.failure) return *reader.failure;
    if (reader.points.empty()) return noDataPoints();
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
    out.kind = parseNumbers({fields[0], fields[1], fields[2]}, out.values) ? TouchstoneLine::Kind::Point
                                                                           : TouchstoneLine::Kind::OutOfRange;
    return out;
}

Outcome<std::vector<RawPoint>> readPoints(const LineSource& source, const Recognition& format) {
    if (format.FileFormat == 1) return readWith<CitiReader>(source);
    return readWith<TouchstoneReader>(source);
}

}  // namespace ostrelic
