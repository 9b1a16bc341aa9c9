#pragma once
// An independent account of what a table row must hold, for the tests in cli/: a plain reader
// of simple Touchstone files and the conversion and ladder formulas written out again,
// in their own grouping, so that the tool's numbers are checked to the last digit.
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "matching/ladder_text.h"

namespace ostrelic::testing {

struct RawPoint {
    double f = 0, a = 0, b = 0;  // as written in the file
};

struct SimpleTouchstone {
    double divisor = 0;  // file unit to GHz
    bool ri = true;      // RI, else MA
    std::vector<RawPoint> points;
};

// The option line's unit and format, and the first three numbers of each data line; comments
// from "!" on. Enough for plain one- and two-port files; nullopt for anything else.
inline std::optional<SimpleTouchstone> readSimpleTouchstone(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    SimpleTouchstone file;
    bool optionSeen = false;
    for (std::string line; std::getline(in, line);) {
        if (const auto bang = line.find('!'); bang != std::string::npos) line.erase(bang);
        std::istringstream words(line);
        if (!line.empty() && line[0] == '#') {
            for (std::string w; words >> w;) {
                for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (w == "GHZ") file.divisor = 1;
                if (w == "MHZ") file.divisor = 1000;
                if (w == "KHZ") file.divisor = 1e6;
                if (w == "HZ") file.divisor = 1e9;
                if (w == "MA") file.ri = false;
            }
            optionSeen = true;
            continue;
        }
        RawPoint p;
        if (words >> p.f >> p.a >> p.b) file.points.push_back(p);
    }
    if (!optionSeen || file.divisor == 0) return std::nullopt;
    return file;
}

struct TableRow {
    double freq, gamRe, gamIm, r, x, swr, gamReMatched, gamImMatched, swrMatched;
};

inline double square(double v) { return v * v; }  // as the program squares

inline double vswr(double magnitude) {
    const double s = (1 + magnitude) / (1.001 - magnitude);
    return s < 1.001 ? 1.001 : s;
}

inline TableRow expectedRow(const RawPoint& p, double divisor, bool ri, const Ladder& ladder) {
    const double pi = 3.14159265358979;
    TableRow row{};
    row.freq = p.f / divisor;
    const double w = row.freq * (pi * 2);
    if (ri) {
        double m = 1;
        if (std::pow(square(p.a) + square(p.b), 0.5) > 1) m = std::pow(square(p.a) + square(p.b), 0.5);
        row.gamRe = p.a / m;
        row.gamIm = p.b / m;
    } else {
        const double m = p.a > 1 ? 1.0 : p.a;
        const double theta = pi * (p.b / 180);
        row.gamRe = std::cos(theta) * m;
        row.gamIm = std::sin(theta) * m;
    }
    const double d = 1 / (square(1 - row.gamRe) + square(row.gamIm));
    row.r = (1 - square(row.gamRe) - square(row.gamIm)) * d;
    row.x = row.gamIm * (2 * d);
    row.swr = vswr(std::pow(square(row.gamRe) + square(row.gamIm), 0.5));

    double r = row.r, x = row.x;
    for (const auto& slot : ladder) {
        const double v = slot.value.value();  // a parsed ladder has every value
        if (slot.kind == PartKind::SeriesL) {
            x = x + ((w * v) / 50);
        } else if (slot.kind == PartKind::ShuntL) {
            const double t = (w * v) / 50;
            const double dd = 1 / (square(r) + square(x + t));
            const double nr = (dd * r) * square(t);
            x = (dd * t) * ((square(r) + square(x)) + x * t);
            r = nr;
        } else if (slot.kind == PartKind::SeriesC) {
            x = x - (20 / (w * v));
        } else {
            const double b = (w * v) * 0.05;
            const double dd = 1 / (square(1 - b * x) + square(b * r));
            const double nr = dd * r;
            x = dd * (x - b * (square(r) + square(x)));
            r = nr;
        }
    }
    const double g = 1 / (square(r + 1) + square(x));
    row.gamReMatched = g * ((square(r) + square(x)) - 1);
    row.gamImMatched = (g * 2) * x;
    row.swrMatched = vswr(std::pow(square(row.gamReMatched) + square(row.gamImMatched), 0.5));
    return row;
}

// The rows of the tool's CSV output, by point; the header is checked by the caller.
inline std::vector<TableRow> parseTable(const std::string& csv) {
    std::vector<TableRow> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        std::vector<double> v;
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, ',');) {
            double number = 0;
            if (std::from_chars(f.data(), f.data() + f.size(), number).ptr != f.data() + f.size()) return {};
            v.push_back(number);
        }
        if (v.size() != 10) return {};
        rows.push_back({v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
    }
    return rows;
}

}  // namespace ostrelic::testing
