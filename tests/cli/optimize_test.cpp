// `ostrelic-cli optimize`: its best combinations, pasted back into the tool, give the figures
// it printed; the same rows for any number of threads; value lists from a folder; every way a
// run can fail with its status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/discarding_surface.h"
#include "core/numtext.h"
#include "cli/optimize.h"
#include "cli/session.h"
#include "matching/search.h"
#include "support/cli_run.h"

namespace ostrelic::testing {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

struct Row {
    std::string rank, ladder, worst, mean;
};

// The rows after the header; the ladder field is quoted.
std::vector<Row> rowsOf(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, cli::kOptimizeHeader);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        Row r;
        const auto q1 = line.find('"'), q2 = line.rfind('"');
        r.rank = line.substr(0, q1 - 1);
        r.ladder = line.substr(q1 + 1, q2 - q1 - 1);
        std::istringstream rest(line.substr(q2 + 2));
        std::getline(rest, r.worst, ',');
        std::getline(rest, r.mean, ',');
        rows.push_back(r);
    }
    return rows;
}

// The worst and mean VSWR the tool's own refresh gives for a ladder, over the band points.
Figures figuresOfLadder(const std::string& ladder, const std::array<std::optional<cli::BandEdges>, 2>& bands) {
    cli::Arguments a;
    a.file = kExample;
    a.ladder = parseLadder(ladder).ladder;
    a.bands = bands;
    cli::DiscardingSurface surface;
    cli::Session session(surface);
    EXPECT_EQ(session.run(a), std::nullopt);
    const WindowState& s = session.state();
    const auto targets = targetPoints({bands[0].has_value(), bands[1].has_value()}, s.BandIdx, s.NPoints);
    Figures f;
    double sum = 0;
    for (std::size_t t : targets) {
        f.worst = std::max(f.worst, s.SwrMatched[0][t + 1]);
        sum += s.SwrMatched[0][t + 1];
    }
    f.mean = sum / static_cast<double>(targets.size());
    return f;
}

TEST(CliOptimize, BestLaddersPasteBackWithTheirFigures) {
    const std::array<std::optional<cli::BandEdges>, 2> bands = {cli::BandEdges{"824", "894"},
                                                                cli::BandEdges{"1850", "1990"}};
    const CliRun run = runCliInProcess(
        {"optimize", kExample, "--ladder", "shunt-c,series-l,shunt-c", "--band1", "824:894", "--band2", "1850:1990", "--top", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto rows = rowsOf(run.out);
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].ladder);
        EXPECT_EQ(rows[i].rank, std::to_string(i + 1));
        const Figures f = figuresOfLadder(rows[i].ladder, bands);
        EXPECT_EQ(rows[i].worst, roundTripText(f.worst));
        EXPECT_EQ(rows[i].mean, roundTripText(f.mean));
    }
}

TEST(CliOptimize, SameRowsForAnyNumberOfThreads) {
    const std::vector<std::string> args = {"optimize", kExample, "--ladder", "series-l,shunt-c,series-c", "--band1", "824:894"};
    const CliRun one = runCliInProcess([&] { auto a = args; a.insert(a.end(), {"--threads", "1"}); return a; }());
    const CliRun eight = runCliInProcess([&] { auto a = args; a.insert(a.end(), {"--threads", "8"}); return a; }());
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, eight.out);
    EXPECT_EQ(rowsOf(one.out).size(), 10u);
}

// Lists from a folder: a text entry and an empty one are no candidates; values are written
// as the list shows them.
TEST(CliOptimize, ReadsTheListsOfTheValuesFolder) {
    const std::string folder = makeTempFolder();
    std::ofstream(folder + "/L_value.txt") << "1.50\nabc\n\n2.2\n";
    std::ofstream(folder + "/C_value.txt") << "0.5,1\n";
    const CliRun run = runCliProgram({"optimize", kExample, "--ladder", "series-l", "--values-dir", folder});
    std::filesystem::remove_all(folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no progress bar when stderr is no terminal";
    const auto rows = rowsOf(run.out);
    ASSERT_EQ(rows.size(), 2u);
    std::vector<std::string> ladders = {rows[0].ladder, rows[1].ladder};
    std::sort(ladders.begin(), ladders.end());
    EXPECT_EQ(ladders, (std::vector<std::string>{"series-l=1.5", "series-l=2.2"}));
}

struct Failure {
    std::vector<std::string> args;
    int status;
};

TEST(CliOptimize, RefusesWithItsStatus) {
    const std::vector<Failure> failures = {
        {{"optimize", kExample}, 2},                                              // no kinds
        {{"optimize", kExample, "--ladder", "series-x"}, 2},                      // unknown kind
        {{"optimize", kExample, "--ladder", "series-l=3"}, 2},                    // a value
        {{"optimize", kExample, "--ladder", "series-l,,shunt-c"}, 2},             // an empty slot
        {{"optimize", kExample, "--ladder", "series-l,series-l,series-l,series-l,series-l"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--top", "0"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--threads", "two"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--band1", "824:abc"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--out", "x.csv"}, 2},    // not an option of optimize
        {{"optimize", kExample, "--ladder", "series-l", "--band2", "10:20"}, 2},  // an edge the window refuses
        {{"optimize", "no-such-file.s1p", "--ladder", "series-l"}, 1},
        {{"optimize", kExample, "--ladder", "series-l", "--values-dir", "/no/such/folder"}, 1},
    };
    for (const Failure& f : failures) {
        const CliRun run = runCliInProcess(f.args);
        EXPECT_EQ(run.status, f.status) << f.args.back() << ": " << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

}  // namespace
}  // namespace ostrelic::testing
