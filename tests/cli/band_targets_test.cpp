// optimize with bands of their own: their points scored beside the window's two bands, the
// margin over their targets, the yield of sampled boards, and each bad band refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "matching/efficiency.h"
#include "support/cli_run.h"
#include "support/series_rlc.h"

namespace ostrelic::testing {
namespace {

// The model antenna of 20 ohm, resonant at 2.3 GHz with Q 5, from 1.5 to 3.1 GHz in 1 MHz steps.
std::string modelAntennaFile() {
    const std::string path = makeTempFolder() + "/model.s1p";
    std::ofstream(path) << touchstoneOf({20, 2.3, 5}, 1.5, 3.1, 1601);
    return path;
}

// The fields of the first result row; the ladder (quoted, with commas) is one field.
std::vector<std::string> firstRow(const CliRun& run) {
    std::istringstream in(run.out);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    std::vector<std::string> fields;
    const auto open = line.find('"'), close = line.find('"', open + 1);
    fields.push_back(line.substr(0, open - 1));
    fields.push_back(line.substr(open + 1, close - open - 1));
    std::istringstream rest(line.substr(close + 2));
    for (std::string field; std::getline(rest, field, ',');) fields.push_back(field);
    return fields;
}

constexpr std::size_t kWorstVswr = 2, kMargin = 8, kYield = 9;
const std::string kLadder = "shunt-c=1.5,series-l=4.7";

double worstIn(const std::string& file, const std::string& band) {
    const CliRun run = runCliInProcess({"optimize", file, "--ladder", kLadder, "--band", band});
    EXPECT_EQ(run.status, 0) << run.err;
    return std::stod(firstRow(run)[kWorstVswr]);
}

TEST(OptimizeBands, ScoresTheUnionAndTheMarginIsTheWorstBandsRatio) {
    const std::string file = modelAntennaFile();
    const double low = worstIn(file, "1700:1900"), high = worstIn(file, "2600:2700");
    const CliRun both = runCliInProcess({"optimize", file, "--ladder", kLadder, "--band", "1700:1900@3.5", "--band",
                                         "2600:2700@2.5"});
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.out.substr(0, both.out.find('\n')),
              "rank,ladder,worst_vswr,mean_vswr,parts,worst_delivered,mean_delivered,robust_worst,margin,part_numbers");
    const auto row = firstRow(both);
    EXPECT_EQ(std::stod(row[kWorstVswr]), std::max(low, high));
    EXPECT_EQ(std::stod(row[kMargin]), std::max(low / 3.5, high / 2.5));
}

TEST(OptimizeBands, YieldIsTheSameForAnyThreadCountAndSeedsDiffer) {
    const std::string file = modelAntennaFile();
    const double worst = worstIn(file, "2200:2400");
    // The nominal board just meets the target, so that boards differ.
    const std::string band = "2200:2400@" + std::to_string(worst * 1.02);
    const auto yieldOf = [&](const std::string& threads, const std::string& seed) {
        const CliRun run = runCliInProcess({"optimize", file, "--ladder", kLadder, "--band", band, "--tolerance-l", "5%",
                                            "--tolerance-c", "0.1", "--yield", "4000", "--seed", seed, "--threads", threads});
        EXPECT_EQ(run.status, 0) << run.err;
        return std::stod(firstRow(run)[kYield]);
    };
    const double one = yieldOf("1", "9");
    EXPECT_GT(one, 0);
    EXPECT_LT(one, 1);
    EXPECT_EQ(yieldOf("4", "9"), one);
    EXPECT_NE(yieldOf("4", "10"), one);
}

std::string efficiencyFile(const std::string& text) {
    const std::string path = makeTempFolder() + "/efficiency.csv";
    std::ofstream(path) << text;
    return path;
}

// A constant efficiency of one half halves every point's delivered power exactly, so the total
// figures are the delivered ones halved, bit for bit.
TEST(OptimizeBands, TotalEfficiencyIsTheDeliveredPowerTimesTheEfficiency) {
    const std::string file = modelAntennaFile();
    for (const std::string& table : {std::string("frequency_mhz,efficiency\n1000,0.5\n4000,0.5\n"),
                                     std::string("frequency_mhz,efficiency_db\n1000,-3\n4000,-3\n")}) {
        const double e = table.find("_db") == std::string::npos ? 0.5 : std::pow(10.0, -0.3);
        const CliRun run = runCliInProcess({"optimize", file, "--ladder", kLadder, "--band", "1700:1900@-4dB",
                                            "--objective", "power", "--efficiency", efficiencyFile(table)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
                  "rank,ladder,worst_vswr,mean_vswr,parts,worst_delivered,mean_delivered,robust_worst,worst_total,"
                  "mean_total,margin,part_numbers");
        const auto row = firstRow(run);
        const double worst = std::stod(row[5]), total = std::stod(row[8]);
        EXPECT_EQ(total, e == 0.5 ? worst * 0.5 : e * worst);
        if (e == 0.5) {
            EXPECT_EQ(std::stod(row[9]), std::stod(row[6]) * 0.5);
        }
        EXPECT_EQ(std::stod(row[10]), -4 - 10 * std::log10(total));
    }
}

std::vector<std::string> rowsOf(const std::string& out) {
    std::istringstream in(out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

// The fields of a CSV row, a quoted field (the ladder) as one.
std::vector<std::string> fieldsOf(const std::string& row) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char c : row) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

// The ways of ranking: the options, the column of the figure ranked and whether lower ranks first.
struct Ranking {
    std::vector<std::string> args;
    std::string column;
    bool rising;
};
std::vector<Ranking> rankings() {
    const std::string falling = efficiencyFile("frequency_mhz,efficiency\n1500,0.9\n3100,0.3\n");
    return {
        {{"--band", "1700:1900@3.5", "--band", "2600:2700@2.5"}, "margin", true},
        {{"--band", "1700:1900@3.5", "--band", "1800:2700@2"}, "margin", true},  // overlapping bands
        {{"--objective", "power", "--band", "1700:1900@-1dB", "--band", "2600:2700@-3dB"}, "margin", true},
        {{"--objective", "power", "--band", "1700:1900", "--band", "2600:2700", "--efficiency", falling}, "worst_total", false},
        {{"--objective", "power", "--band", "1700:1900@-4dB", "--band", "2600:2700@-6dB", "--efficiency", falling},
         "margin", true},
    };
}

// The rows of optimize over the file with these options, then the ranking's.
std::vector<std::string> rankedRows(const std::string& file, std::vector<std::string> args, const Ranking& ranking) {
    args.insert(args.begin(), {"optimize", file});
    args.insert(args.end(), ranking.args.begin(), ranking.args.end());
    const CliRun run = runCliInProcess(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return rowsOf(run.out);
}

// With a target on every band the rows come by the margin, lowest first; with an efficiency and
// the power objective by the worst total efficiency, highest first (an efficiency that falls
// with frequency, so that it ranks otherwise than the delivered power).
TEST(OptimizeBands, TheSearchRanksByTheMarginOrTheTotalEfficiency) {
    const std::string file = modelAntennaFile();
    for (const auto& c : rankings()) {
        const auto rows = rankedRows(file, {"--ladder", "series-l|shunt-c,any,any", "--top", "40"}, c);
        ASSERT_EQ(rows.size(), 41u) << c.column;
        const auto header = fieldsOf(rows.front());
        const auto at = static_cast<std::size_t>(std::find(header.begin(), header.end(), c.column) - header.begin());
        ASSERT_LT(at, header.size());
        for (std::size_t i = 2; i < rows.size(); ++i) {
            const double before = std::stod(fieldsOf(rows[i - 1])[at]), here = std::stod(fieldsOf(rows[i])[at]);
            EXPECT_TRUE(c.rising ? before <= here : before >= here) << c.column << " row " << i << ": " << rows[i];
        }
    }
}

// The value of a named column of a row, under the header's names.
double columnOf(const std::vector<std::string>& header, const std::string& row, const std::string& name) {
    const auto at = static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    EXPECT_LT(at, header.size()) << name;
    return at < header.size() ? std::stod(fieldsOf(row).at(at)) : std::nan("");
}

// --polish refines each result by what the search ranks by: the margin with targets (VSWR or
// dB), the lowest total efficiency with efficiencies alone. The polished figure is never worse
// than the result's own, and is what the polished ladder, given back as fixed parts, is
// judged by.
TEST(OptimizeBands, PolishRefinesByWhatTheSearchRanksBy) {
    const std::string file = modelAntennaFile();
    for (const auto& c : rankings()) {
        const auto rows = rankedRows(file, {"--ladder", "series-l|shunt-c,any", "--top", "4", "--polish"}, c);
        ASSERT_EQ(rows.size(), 5u) << c.column;
        const auto header = fieldsOf(rows.front());
        for (std::size_t i = 1; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i]);
            const double own = columnOf(header, rows[i], c.column), polished = columnOf(header, rows[i], "polished_" + c.column);
            EXPECT_TRUE(c.rising ? polished <= own : polished >= own) << own << " polished " << polished;
            const auto judgedRows = rankedRows(file, {"--ladder", fieldsOf(rows[i]).at(8)}, c);
            ASSERT_EQ(judgedRows.size(), 2u);
            EXPECT_EQ(columnOf(fieldsOf(judgedRows[0]), judgedRows[1], c.column), polished);
        }
    }
}

// With one part the polish finds the least margin a direct minimisation over the part's value
// finds (a scan of the list's range on a log scale, then golden sections about its best), to
// well within the polish's own tolerance; each value judged by the tool as a fixed part.
TEST(OptimizeBands, PolishOfOnePartMatchesADirectMinimisationOfTheMargin) {
    const std::string file = modelAntennaFile();
    for (const std::vector<std::string>& bands :
         {std::vector<std::string>{"--band", "1700:1900@3.5", "--band", "2600:2700@2.5"},
          std::vector<std::string>{"--objective", "power", "--band", "1700:1900@-1dB", "--band", "2600:2700@-3dB"}}) {
        const auto marginAt = [&](double logValue) {
            std::vector<std::string> args = {"optimize", file, "--ladder", "shunt-l=" + roundTripText(std::exp(logValue))};
            args.insert(args.end(), bands.begin(), bands.end());
            const auto rows = rowsOf(runCliInProcess(args).out);
            return columnOf(fieldsOf(rows.at(0)), rows.at(1), "margin");
        };
        std::vector<std::string> args = {"optimize", file, "--ladder", "shunt-l", "--top", "1", "--polish"};
        args.insert(args.end(), bands.begin(), bands.end());
        const auto rows = rowsOf(runCliInProcess(args).out);
        ASSERT_EQ(rows.size(), 2u);
        const double polished = columnOf(fieldsOf(rows[0]), rows[1], "polished_margin");
        // The shipped inductor list's range, scanned in 400 steps.
        const double from = std::log(0.5), to = std::log(100.0);
        double best = from, least = marginAt(from);
        for (int k = 1; k <= 400; ++k)
            if (const double at = from + (to - from) * k / 400, m = marginAt(at); m < least) best = at, least = m;
        double a = best - (to - from) / 400, b = best + (to - from) / 400;
        const double r = (std::sqrt(5.0) - 1) / 2;
        for (int k = 0; k < 60; ++k) {
            const double c = b - r * (b - a), d = a + r * (b - a);
            const bool left = marginAt(c) < marginAt(d);
            (left ? b : a) = left ? d : c;
        }
        const double direct = marginAt((a + b) / 2);
        SCOPED_TRACE(rows[1]);
        EXPECT_NEAR(polished, direct, 1e-6 * std::fabs(direct));
    }
}

// Each group of --per-count is the search of that many slots on its own, row for row.
TEST(OptimizeBands, PerCountGivesEachNumberOfPartsItsOwnBest) {
    const std::string file = modelAntennaFile();
    const auto run = [&](std::vector<std::string> more) {
        std::vector<std::string> args = {"optimize", file, "--band", "2200:2400", "--top", "3"};
        args.insert(args.end(), more.begin(), more.end());
        const CliRun r = runCliInProcess(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return rowsOf(r.out);
    };
    const auto grouped = run({"--ladder", "series-l|shunt-c,any,shunt-l", "--fewer", "--per-count"});
    std::vector<std::string> expected = {grouped.front()};
    for (const std::string kinds : {"series-l|shunt-c", "series-l|shunt-c,any", "series-l|shunt-c,any,shunt-l"}) {
        const auto alone = run({"--ladder", kinds});
        expected.insert(expected.end(), alone.begin() + 1, alone.end());
    }
    EXPECT_EQ(grouped, expected);
    EXPECT_EQ(grouped.size(), 10u);
}

// Two series inductors side by side are one inductor of another value: left out unless asked for.
TEST(OptimizeBands, ReducibleLaddersOnlyWhenAskedFor) {
    const std::string file = modelAntennaFile();
    const auto ladders = [&](std::vector<std::string> more) {
        std::vector<std::string> args = {"optimize", file, "--ladder", "series-l,series-l|shunt-c", "--top", "50"};
        args.insert(args.end(), more.begin(), more.end());
        const CliRun r = runCliInProcess(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::size_t doubled = 0, rows = 0;
        for (const std::string& row : rowsOf(r.out)) {
            rows += 1;
            doubled += row.find("\"series-l=") != std::string::npos && row.find(",series-l=") != std::string::npos;
        }
        return std::pair{rows - 1, doubled};
    };
    const auto [without, none] = ladders({});
    EXPECT_GT(without, 0u);
    EXPECT_EQ(none, 0u);
    const auto [with, some] = ladders({"--reducible"});
    EXPECT_EQ(with, 50u);
    EXPECT_GT(some, 0u);
}

// A session's power objective, with no --objective, takes targets in dB and refuses a VSWR.
TEST(OptimizeBands, ASessionsObjectiveSetsTheTargetsUnit) {
    const std::string file = modelAntennaFile(), session = makeTempFolder() + "/power.ostrelic";
    ASSERT_EQ(runCliInProcess({"session", file, "--out", session}).status, 0);
    std::stringstream text;
    text << std::ifstream(session).rdbuf();
    std::string json = text.str();
    const auto at = json.find("\"objective\": \"vswr\"");
    ASSERT_NE(at, std::string::npos);
    json.replace(at, 19, "\"objective\": \"power\"");
    std::ofstream(session) << json;
    const auto run = [&](const std::string& band) {
        return runCliInProcess({"optimize", "--session", session, "--ladder", kLadder, "--band", band});
    };
    EXPECT_EQ(run("1700:1900@-1dB").status, 0);
    const CliRun vswr = run("1700:1900@2");
    EXPECT_EQ(vswr.status, 2);
    EXPECT_EQ(vswr.err, "ostrelic-cli: --band: with --objective power a target is a level in dB, e.g. @-1.5dB\n");
}

TEST(OptimizeBands, RefusesEachFaultNamingTheOption) {
    const std::string file = modelAntennaFile();
    const std::string above = efficiencyFile("frequency_mhz,efficiency\n1000,1.01\n");
    const std::string narrow = makeTempFolder() + "/narrow.csv";
    std::ofstream(narrow) << "frequency_mhz,efficiency\n2000,0.5\n4000,0.5\n";
    // Past the size an efficiency file can have; sparse, so that it takes no room on the disk.
    const std::string huge = makeTempFolder() + "/huge.csv";
    std::ofstream(huge) << "frequency_mhz,efficiency\n";
    std::filesystem::resize_file(huge, static_cast<std::uintmax_t>(kMaxEfficiencyBytes) + 1);
    const std::string folder = makeTempFolder();
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--band", "1700"}, "ostrelic-cli: --band: band edges must be LO:HI in MHz: '1700'"},
        {{"--band", "1900:1700"}, "ostrelic-cli: --band: the low edge lies above the high edge: '1900:1700'"},
        {{"--band", "1700:1900@1"}, "ostrelic-cli: --band: a VSWR target must be a number above 1: '1700:1900@1'"},
        {{"--band", "1700:1900@x"}, "ostrelic-cli: --band: a VSWR target must be a number above 1: '1700:1900@x'"},
        {{"--band", "1700:1900@2", "--band", "2000:2100"}, "ostrelic-cli: --band: targets on some bands only: give every band one"},
        {{"--band", "1700:1900@-1dB"}, "ostrelic-cli: --band: a target in dB needs --objective power"},
        {{"--band", "1700:1900@2", "--objective", "power"},
         "ostrelic-cli: --band: with --objective power a target is a level in dB, e.g. @-1.5dB"},
        {{"--band", "1700:1900@2", "--band1", "2000:2100"},
         "ostrelic-cli: --band: targets on some bands only: --band1 and --band2 take no target, give the band as --band"},
        {{"--band", "1700:1900", "--yield", "10"}, "ostrelic-cli: --yield needs a target on every band: --band LO:HI@T"},
        {{"--band", "1700:1900@2", "--yield", "0"},
         "ostrelic-cli: --yield must be a whole number of samples from 1 to 1000000: '0'"},
        {{"--band", "1700:1900@2", "--yield", "1000001"},
         "ostrelic-cli: --yield must be a whole number of samples from 1 to 1000000: '1000001'"},
        {{"--band", "1700:1900@2", "--seed", "-1"},
         "ostrelic-cli: --seed must be a whole number from 0 to 18446744073709551615: '-1'"},
        {{"--band", "5000:6000"}, "ostrelic-cli: band holds no point of measurement 1: --band 5000:6000 MHz"},
        {{"--per-count"}, "ostrelic-cli: --per-count needs --fewer: the best of each number of parts"},
        {{"--efficiency", "/nonexistent/e.csv"}, "ostrelic-cli: cannot read efficiency file '/nonexistent/e.csv'"},
        {{"--efficiency", huge}, "ostrelic-cli: --efficiency '" + huge + "': it is larger than an efficiency file can be"},
        {{"--efficiency", folder}, "ostrelic-cli: cannot read efficiency file '" + folder + "'"},
        {{"--efficiency", above},
         "ostrelic-cli: --efficiency '" + above + "': line 2: an efficiency must lie above 0 and at most 1"},
        {{"--efficiency", narrow},
         "ostrelic-cli: --efficiency '" + narrow + "' does not cover 1500 MHz, a scored point of measurement 1"},
        {{"--efficiency", narrow, "--efficiency", narrow},
         "ostrelic-cli: --efficiency: give one file for every measurement or one for each of the 1"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"optimize", file, "--ladder", kLadder};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = runCliInProcess(args);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
    }
}

}  // namespace
}  // namespace ostrelic::testing
