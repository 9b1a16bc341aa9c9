#pragma once
// The command line of ostrelic-cli as data: which command, on which file, with which ladder,
// display, bands and output. Pure text handling, no form.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charts/display.h"
#include "matching/ladder_text.h"
#include "matching/band_targets.h"
#include "matching/limits.h"
#include "matching/yield.h"
#include "matching/search.h"
#include "matching/part_model.h"

namespace ostrelic::cli {

enum class Command { Help, Version, Table, Render, Export, Optimize, WriteSession, Limit, Potential };

using ostrelic::Display;

// A band's edges in MHz, as they would be typed into the band boxes.
struct BandEdges {
    std::string low, high;
    bool operator==(const BandEdges&) const = default;
};

// The output name that stands for standard output.
inline constexpr std::string_view kStandardOutput = "-";

struct Arguments {
    Command command = Command::Help;
    std::string file;                // empty when a session names it; optimize, session: the first of files
    std::vector<std::string> files;  // optimize, session: every measurement at once
    std::string session;             // --session: the session the run starts from
    std::optional<Ladder> ladder;    // absent: no slot on, or the session's
    std::optional<Display> display;  // absent: Smith, or the session's
    std::string out;
    std::string network, netlist;  // export: the ladder as a two-port file and as a netlist
    std::array<std::optional<BandEdges>, 2> bands;
    // --inductor-q, --capacitor-q: lossy parts (absent, ideal ones); --inductor-cp and
    // --capacitor-esl in them too.
    PartModels parts;
    std::string inductorLibrary, capacitorLibrary;  // --inductor-lib, --capacitor-lib: folders, read on the run
    bool power = false;  // table --power: the power columns too
    // optimize: the slots, shorter ladders too, the objective, the parts' tolerances, where the
    // value lists lie (empty: the window's folders), how many results and threads (0: every
    // core the tool may use).
    std::vector<KindSlot> kindSlots;
    bool fewer = false;
    bool perCount = false;  // optimize --per-count: the best of each number of parts
    bool reducible = false;  // optimize --reducible: also ladders with two neighbours of one kind
    bool polish = false;  // optimize --polish: each result's continuous values too
    std::optional<Objective> objective;  // absent: the session's, else the lowest worst VSWR
    std::optional<Tolerance> toleranceL, toleranceC;
    std::string valuesDir;
    std::optional<std::size_t> top;  // absent: the session's number of results, else 10
    unsigned threads = 0;
    // limit: the bands of --band, after --band1 and --band2; limit and potential: the VSWR of
    // --level.
    std::vector<BandEdges> moreBands;
    double level = kDefaultLimitLevel;
    // optimize: the bands of --band, scored beside --band1 and --band2, each with its target if
    // it has one; --yield: how many boards to sample for each result, from the seed of --seed.
    std::vector<BandTarget> targetBands;
    std::optional<std::size_t> yieldSamples;
    std::uint64_t seed = kDefaultYieldSeed;
    // optimize and session --efficiency: the radiation efficiency files, one for all measurements
    // or one each.
    std::vector<std::string> efficiencyFiles;
};

struct ArgumentsResult {
    Arguments arguments;               // valid when error is empty
    std::optional<SyntaxError> error;  // a bad command line, naming the offending word
    bool ok() const { return !error.has_value(); }
};

// args excludes the program name.
ArgumentsResult parseArguments(const std::vector<std::string>& args);

// The files (or "-") the command writes, --out first, then --network and --netlist; each is
// named once.
std::vector<std::string> outputsOf(const Arguments& arguments);

// The usage lines, and the full help text that begins with them.
std::string usageText();
std::string helpText();

// "ostrelic-cli: REASON: 'WORD'" (escaped as every message of the tool is), the first line of
// the answer to a bad command line; kHelpHint is the second and last.
std::string syntaxErrorLine(const SyntaxError& error);
inline constexpr std::string_view kHelpHint = "Try 'ostrelic-cli --help' for the usage.";

}  // namespace ostrelic::cli
