#pragma once
// What the readout tells of each band's limits: the antenna's Q at the band's centre, the
// single-tuned and Bode–Fano bandwidths at a VSWR, and the flattest VSWR any lossless network
// could reach over the band beside the matched worst. Reads the window state, changes nothing.
#include <optional>
#include <string>
#include <vector>

#include "matching/limits.h"

namespace ostrelic {

class Form1;

struct BandLimitFigures {
    std::string name;                        // as the band figures name it
    BandLimitsResult limits;                 // over the band's edges (the whole sweep: the file's range)
    double centreMHz = 0;                    // the centre point's frequency, when there are limits
    std::optional<double> matchedWorstVswr;  // the matched trace's worst exact VSWR in the band
};

// One entry per band that is on, or the whole sweep when none is; nothing without data.
std::vector<BandLimitFigures> bandLimitFigures(const Form1& form, double level);

// Several lines: a heading naming the level, then each band's figures or why it has none;
// empty without data.
std::string bandLimitText(const std::vector<BandLimitFigures>& bands, double level);

// What a search result's worst VSWR owes to what: the standard values (the row against its
// polished values), the topology (the polished row against the best polished row), and physics
// (the polished row against the highest bound of the bands). Several lines.
struct PolishGaps {
    double rowWorst = 0;            // the result's worst VSWR
    std::string polishedLadder;     // its polished values, in the LADDER syntax
    double polishedWorst = 0;       // and their worst VSWR
    std::size_t bestRank = 0;       // the row (from 1) whose polished worst VSWR is lowest
    double bestPolishedWorst = 0;   // and that VSWR
    std::size_t compared = 0;       // of the first this many rows; all when 0
};
std::string polishGapsText(const PolishGaps& gaps, const std::vector<BandLimitFigures>& bands);

}  // namespace ostrelic
