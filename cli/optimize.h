#pragma once
// ostrelic-cli optimize: the search of the command line over the loaded measurements, what it
// writes (the best ladders as CSV), and the progress bar of the search.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/args.h"
#include "form/form.h"
#include "form/ladder_slots.h"
#include "form/writers.h"
#include "matching/band_search.h"
#include "matching/search.h"
#include "polish/polish.h"
#include "work/work.h"

namespace ostrelic::cli {

inline constexpr std::string_view kOptimizeHeader =
    "rank,ladder,worst_vswr,mean_vswr,parts,worst_delivered,mean_delivered,robust_worst";
// The last column of every row, after the polished ones.
inline constexpr std::string_view kPartNumbersColumn = "part_numbers";

// Why a measurement of the command line cannot be scored, as the line to report: a band that
// holds no point of one, an edge outside one of FILE 2..N (the window has checked FILE's as
// they were typed), an added measurement of a session that does not reach a band that is on.
std::optional<std::string> unscoredRefusal(const Work& work, const NumberLocale& locale, const Arguments& arguments);

// The search of the work's search options (a session's, or the defaults) over the loaded and
// the added measurements, with what the command line gives in place of each option: the slots
// of KINDS, each kind with every number of its value list (the window's, as started); without
// KINDS the work's slots that are on, as the options search them.
SearchInput optimizeSearch(const Work& work, const ValueLists& lists, const Arguments& arguments);

// The bands of the search: the window's that are on, then those of --band; without --band the
// session's (its targets and further bands, as the Search window searches them).
std::vector<BandTarget> optimizeBands(const Work& work, const NumberLocale& locale, const Arguments& arguments);

// The refusal of a band of --band that holds no point of one of the measurements (their
// frequencies in GHz, in order), e.g. "band holds no point of measurement 1: --band 5:6 MHz".
std::optional<std::string> emptyTargetBandRefusal(const std::vector<std::vector<double>>& freqs,
                                                  const Arguments& arguments);

// What the rows are judged by: those bands, the radiation efficiency of --efficiency at every
// scored point (or the session's efficiency files), the yield of --yield (or the session's); the
// line to refuse it with otherwise.
std::variant<BandJudging, std::string> optimizeJudging(const Work& work, const NumberLocale& locale,
                                                       const Arguments& arguments, const SearchInput& search);

// The columns after the search's own: with efficiencies "worst_total,mean_total" (radiation
// efficiency × delivered power, the lowest and the mean over the scored points); with a target
// on every band "margin" (power targets held to the total efficiency when there is one), and
// with a yield "yield", the share of sampled boards that meet every target.
using TargetColumns = TableColumns;  // a row per result
TargetColumns targetColumns(const SearchInput& search, const BandJudging& judging, const std::vector<Combination>& best,
                            const std::vector<std::vector<double>>& scoredGHz);

// The header and one row per ladder, best first, in the --ladder syntax with each value as the
// list shows its entry, a fixed part's in its shortest form (quoted: it holds commas); last the
// part numbers of its slots where a family's parts come from a library. With
// polished results (one per ladder), each row ends with its polished ladder and worst VSWR, with
// the power objective its worst delivered power, and the figure it was polished by where the
// search ranks by the margin or the total efficiency; then the target columns. With
// rankPerCount the rank restarts at 1 where the number of parts changes.
void writeSearchResults(std::ostream& out, const ValueLists& lists, const PartModels& parts,
                        const std::vector<Combination>& best,
                        const std::vector<Polished>* polished = nullptr,
                        Objective objective = Objective::Vswr, const TargetColumns& targets = {},
                        bool rankPerCount = false);

// "[#####.....] 50%" on err, redrawn in place; clearProgress wipes it.
SearchProgress progressBar(std::ostream& err);
void clearProgress(std::ostream& err);

}  // namespace ostrelic::cli
