// `ostrelic-cli optimize`: its best combinations, pasted back into the tool, give the figures
// it printed; the same rows for any number of threads; value lists from a folder; every way a
// run can fail with its status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>
#include <utility>

#include "cli/discarding_surface.h"
#include "core/numtext.h"
#include "cli/optimize.h"
#include "cli/headless_window.h"
#include "form/power.h"
#include "matching/search.h"
#include "support/cli_run.h"
#include "support/fakes.h"
#include "work/session.h"

namespace ostrelic::testing {
namespace {

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";
const std::string kSecond = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_seg.cti";

struct Row {
    std::string rank, ladder, worst, mean, parts, worstDelivered, meanDelivered, robust, partNumbers;
};

// The rows after the header; the ladder field is quoted.
std::vector<Row> rowsOf(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, std::string(cli::kOptimizeHeader) + "," + std::string(cli::kPartNumbersColumn));
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        Row r;
        const auto q1 = line.find('"'), q2 = line.rfind('"');
        r.rank = line.substr(0, q1 - 1);
        r.ladder = line.substr(q1 + 1, q2 - q1 - 1);
        std::istringstream rest(line.substr(q2 + 2));
        for (std::string* field : {&r.worst, &r.mean, &r.parts, &r.worstDelivered, &r.meanDelivered, &r.robust, &r.partNumbers})
            std::getline(rest, *field, ',');
        rows.push_back(r);
    }
    return rows;
}

// The figures the tool's own refresh gives for a ladder over the points within the band
// edges of every file, in file order: the exact VSWR and 1 − |Γ|² of its matched reflection.
Figures figuresOfLadder(const std::string& ladder, const std::vector<std::string>& files,
                        const std::array<std::optional<cli::BandEdges>, 2>& bands, const PartModels& parts) {
    Figures f{0, 0, std::numeric_limits<double>::infinity(), 0, std::nullopt};
    double sumVswr = 0, sumDelivered = 0;
    std::size_t count = 0;
    for (const std::string& file : files) {
        cli::Arguments a;
        a.file = file;
        a.ladder = parseLadder(ladder).ladder;
        a.bands = bands;
        a.parts = parts;
        cli::DiscardingSurface surface;
        cli::HeadlessWindow window(surface);
        EXPECT_EQ(window.run(a), std::nullopt);
        // The window's own matched trace, by the state's names: what the search's figures are held to.
        const WindowState& s = window.state();
        for (int k = 1; k <= pointCount(s); ++k) {
            const double mhz = s.Freq[k] * 1000;
            const bool in = [&] {
                bool any = false;
                for (const auto& b : bands)
                    if (b && (any = true, mhz >= std::stod(b->low) - 1e-9 && mhz <= std::stod(b->high) + 1e-9)) return true;
                return !any;
            }();
            if (!in) continue;
            const double re = s.GamReMatched[0][k], im = s.GamImMatched[0][k];
            const double a = std::sqrt(re * re + im * im), vswr = (1 + a) / (1 - a);
            const double delivered = matchedPower(window.form(), k).delivered;
            f.worstVswr = std::max(f.worstVswr, vswr);
            f.worstDelivered = std::min(f.worstDelivered, delivered);
            sumVswr += vswr;
            sumDelivered += delivered;
            ++count;
        }
    }
    f.meanVswr = sumVswr / static_cast<double>(count);
    f.meanDelivered = sumDelivered / static_cast<double>(count);
    return f;
}

// Two measurements at once, slots of a set, any and a fixed part, shorter ladders too, ideal
// and lossy parts: each ladder printed, pasted back into the tool, gives the figures printed, to
// the last digit or within a unit in the last place where the test takes its root another way.
TEST(CliOptimize, BestLaddersPasteBackWithTheirFigures) {
    const std::array<std::optional<cli::BandEdges>, 2> bands = {cli::BandEdges{"824", "894"},
                                                                cli::BandEdges{"1850", "1990"}};
    const std::vector<std::string> files = {kExample, kSecond};
    const PartModels lossy{PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}};
    for (const auto& [objective, parts] : {std::pair{std::string("vswr"), PartModels{}}, std::pair{std::string("power"), PartModels{}},
                                           std::pair{std::string("power"), lossy}}) {
        std::vector<std::string> args = {"optimize", kExample, kSecond, "--ladder", "shunt-c|series-l,any,series-l=3.9",
                                         "--fewer", "--objective", objective, "--band1", "824:894", "--band2",
                                         "1850:1990", "--top", "6"};
        if (!parts.ideal()) args.insert(args.end(), {"--inductor-q", "50@900", "--capacitor-q", "200@1000"});
        const CliRun run = runCliInProcess(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto rows = rowsOf(run.out);
        ASSERT_EQ(rows.size(), 6u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(objective + ": " + rows[i].ladder);
            EXPECT_EQ(rows[i].rank, std::to_string(i + 1));
            const Figures f = figuresOfLadder(rows[i].ladder, files, bands, parts);
            EXPECT_NEAR(std::stod(rows[i].worst), f.worstVswr, 1e-12 * f.worstVswr);
            EXPECT_NEAR(std::stod(rows[i].mean), f.meanVswr, 1e-12 * f.meanVswr);
            EXPECT_EQ(rows[i].worstDelivered, roundTripText(f.worstDelivered));
            EXPECT_EQ(rows[i].meanDelivered, roundTripText(f.meanDelivered));
            EXPECT_EQ(rows[i].parts, std::to_string(std::count(rows[i].ladder.begin(), rows[i].ladder.end(), ',') + 1));
            EXPECT_EQ(rows[i].robust, "");
        }
    }
}

// The fields of a row of optimize --polish: the two ladders are quoted, the rest plain.
std::vector<std::string> polishedFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.push_back(std::exchange(field, {}));
        else field += c;
    }
    fields.push_back(field);
    return fields;
}

// The range of values a part may take in a slot of the search: its kind's candidates there.
std::pair<double, double> rangeOf(const SearchSlot& slot, PartKind kind) {
    std::pair<double, double> range{std::numeric_limits<double>::infinity(), 0};
    for (const KindValues& k : slot.kinds)
        if (k.kind == kind)
            for (const Candidate& c : k.candidates)
                if (c.value > 0) range = {std::min(range.first, c.value), std::max(range.second, c.value)};
    return range;
}

// Each polished result, pasted back into the tool, gives the figure printed; it is never worse
// than the standard values it started from, keeps their topology and each list's range, and no
// move of one part by 2 % either way improves its worst figure by more than 0.1 %. Ideal and
// lossy parts, both objectives.
TEST(CliOptimize, PolishedValuesAreNeverWorseAndALocalOptimum) {
    const std::array<std::optional<cli::BandEdges>, 2> bands = {cli::BandEdges{"824", "894"},
                                                                cli::BandEdges{"1850", "1990"}};
    const PartModels lossy{PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}};
    for (const auto& [objective, parts] : {std::pair{std::string("vswr"), PartModels{}},
                                           std::pair{std::string("power"), PartModels{}},
                                           std::pair{std::string("vswr"), lossy}}) {
        std::vector<std::string> args = {"optimize", kExample, "--ladder", "any,any,series-c|shunt-l", "--objective",
                                         objective, "--band1", "824:894", "--band2", "1850:1990", "--top", "3",
                                         "--polish"};
        if (!parts.ideal()) args.insert(args.end(), {"--inductor-q", "50@900", "--capacitor-q", "200@1000"});
        const CliRun run = runCliInProcess(args);
        ASSERT_EQ(run.status, 0) << run.err;
        std::istringstream lines(run.out);
        std::string line;
        std::getline(lines, line);
        const bool power = objective == "power";
        EXPECT_EQ(line, std::string(cli::kOptimizeHeader) + ",polished_ladder,polished_worst_vswr" +
                            (power ? ",polished_worst_delivered" : "") + "," + std::string(cli::kPartNumbersColumn));
        // The slots the search took, for the lists' ranges.
        cli::Arguments a = cli::parseArguments(args).arguments;
        cli::DiscardingSurface surface;
        cli::HeadlessWindow window(surface);
        ASSERT_EQ(window.run(a), std::nullopt);
        const SearchInput search = cli::optimizeSearch(workOf(window.form()), valueListsOf(window.form()), a);
        int rows = 0;
        while (std::getline(lines, line)) {
            ++rows;
            const auto fields = polishedFields(line);
            ASSERT_EQ(fields.size(), power ? 12u : 11u) << line;
            EXPECT_EQ(fields.back(), ";;");  // no library: no part numbers
            SCOPED_TRACE(objective + ": " + fields[8]);
            const Ladder standard = parseLadder(fields[1]).ladder, polished = parseLadder(fields[8]).ladder;
            ASSERT_EQ(polished.size(), standard.size());
            const Figures f = figuresOfLadder(fields[8], {kExample}, bands, parts);
            EXPECT_NEAR(std::stod(fields[9]), f.worstVswr, 1e-12 * f.worstVswr);
            if (power) {
                EXPECT_EQ(fields[10], roundTripText(f.worstDelivered));
                EXPECT_GE(f.worstDelivered, std::stod(fields[5]));
            } else {
                EXPECT_LE(f.worstVswr, std::stod(fields[2]) * (1 + 1e-12));
            }
            for (std::size_t m = 0; m < polished.size(); ++m) {
                EXPECT_EQ(polished[m].kind, standard[m].kind);
                const auto [low, high] = rangeOf(search.ladder[m], polished[m].kind);
                EXPECT_GE(*polished[m].value, low);
                EXPECT_LE(*polished[m].value, high);
                for (const double factor : {1.02, 0.98}) {
                    Ladder moved = polished;
                    moved[m].value = std::clamp(*polished[m].value * factor, low, high);
                    const Figures g = figuresOfLadder(ladderText(moved), {kExample}, bands, parts);
                    if (power) {
                        EXPECT_LE(g.worstDelivered - f.worstDelivered, 0.001 * f.worstDelivered * (1 + 1e-9)) << m << factor;
                    } else {
                        EXPECT_LE(f.worstVswr - g.worstVswr, 0.001 * f.worstVswr * (1 + 1e-9)) << m << factor;
                    }
                }
            }
        }
        EXPECT_EQ(rows, 3);
    }
}

// A fixed part is kept as it is; the parts around it are polished within their lists.
TEST(CliOptimize, PolishKeepsAFixedPart) {
    const CliRun run = runCliInProcess({"optimize", kExample, "--ladder", "shunt-c,series-l=3.9,any", "--band1",
                                        "824:894", "--top", "4", "--polish"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        const auto fields = polishedFields(line);
        const Ladder polished = parseLadder(fields[8]).ladder, standard = parseLadder(fields[1]).ladder;
        ASSERT_EQ(polished.size(), 3u) << line;
        EXPECT_EQ(polished[1], standard[1]) << line;
        EXPECT_NE(polished[0].value, standard[0].value) << line;  // a list's value is rarely the optimum
        EXPECT_LE(std::stod(fields[9]), std::stod(fields[2])) << line;
    }
    EXPECT_EQ(rows, 4);
}

// With a tolerance the robust worst is printed, never better than the nominal worst, and the
// rows are ranked by it.
TEST(CliOptimize, ToleranceRanksByTheRobustWorst) {
    const CliRun run = runCliInProcess({"optimize", kExample, "--ladder", "shunt-c,series-l", "--tolerance-l", "2%",
                                        "--tolerance-c", "0.05", "--band1", "824:894", "--top", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = rowsOf(run.out);
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(rows[i].robust, "");
        EXPECT_GE(std::stod(rows[i].robust), std::stod(rows[i].worst));
        if (i > 0) {
            EXPECT_GE(std::stod(rows[i].robust), std::stod(rows[i - 1].robust));
        }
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

// The polish of each result is its own, whatever the threads.
TEST(CliOptimize, SamePolishForAnyNumberOfThreads) {
    const std::vector<std::string> args = {"optimize", kExample, "--ladder", "series-l,shunt-c,series-c",
                                           "--band1", "824:894", "--top", "12", "--polish"};
    const CliRun one = runCliInProcess([&] { auto a = args; a.insert(a.end(), {"--threads", "1"}); return a; }());
    const CliRun five = runCliInProcess([&] { auto a = args; a.insert(a.end(), {"--threads", "5"}); return a; }());
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, five.out);
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 13);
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

// A session's search options set the search up as its Search window would (slot modes, shorter
// ladders, objective, tolerances, number of results); the command line overrides each one it
// gives, the others staying the session's.
TEST(CliOptimize, ASessionsSearchOptionsApplyAndTheCommandLineOverridesEach) {
    const std::string folder = makeTempFolder();
    const std::string session = folder + "/work.ostrelic";
    const CliRun made = runCliInProcess({"session", kExample, "--ladder", "series-l=3.9,shunt-c=1.5", "--band1",
                                         "824:894", "--out", session});
    ASSERT_EQ(made.status, 0) << made.err;
    auto file = std::get<Session>(parseSession(readWholeFile(session)));
    file.work.search.slotOptions[0] = {SlotOption::Mode::AnyKind, PartKind::SeriesL};
    file.work.search.fewer = true;
    file.work.search.objective = Objective::Power;
    file.work.search.capacitorTolerance = "0.05";
    file.work.search.results = 3;
    std::ofstream(session, std::ios::binary) << sessionText(file);

    const std::vector<std::string> same = {"--band1", "824:894", "--tolerance-c", "0.05", "--fewer", "--threads", "2"};
    const auto withSame = [&](std::vector<std::string> args) {
        args.insert(args.end(), same.begin(), same.end());
        return args;
    };
    struct Case {
        std::vector<std::string> overrides, plain;  // after --session; the plain line it answers as
    };
    const std::vector<Case> cases = {
        {{}, {"--ladder", "any,shunt-c", "--objective", "power", "--top", "3"}},
        {{"--objective", "vswr", "--top", "2"}, {"--ladder", "any,shunt-c", "--objective", "vswr", "--top", "2"}},
        {{"--ladder", "series-l,shunt-c|series-c"}, {"--ladder", "series-l,shunt-c|series-c", "--objective", "power", "--top", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.overrides));
        std::vector<std::string> fromSession = {"optimize", "--session", session, "--threads", "2"};
        fromSession.insert(fromSession.end(), c.overrides.begin(), c.overrides.end());
        std::vector<std::string> plain = withSame({"optimize", kExample});
        plain.insert(plain.end(), c.plain.begin(), c.plain.end());
        const CliRun a = runCliInProcess(fromSession), b = runCliInProcess(plain);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.out, b.out);
        EXPECT_FALSE(rowsOf(a.out).empty());
        EXPECT_NE(rowsOf(a.out)[0].robust, "");
    }
    std::filesystem::remove_all(folder);
}

// FILE 2..N are measurements added beside FILE in one window; each is checked against the
// bands as its own window would check it, and a refusal names it.
TEST(CliOptimize, AnAddedFileThatCannotBeScoredIsNamed) {
    const std::string folder = makeTempFolder();
    const std::string narrow = folder + "/narrow.s1p", sparse = folder + "/sparse.s1p";
    std::ofstream(narrow) << "# MHz S RI R 50\n850 0.3 -0.4\n900 0.3 -0.3\n1000 0.2 -0.2\n";
    std::ofstream(sparse) << "# MHz S RI R 50\n700 0.3 -0.4\n1000 0.3 -0.3\n2500 0.2 -0.2\n";
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"optimize", kExample, narrow, "--ladder", "series-l", "--band1", "824:894"},
         "ostrelic-cli: band edge outside '" + narrow + "': Out of frequency range! The lower edge of BAND I, 824 MHz, lies outside the "
         "measurement (Min Freq.:  850MHz   Max Freq.: 1000MHz). (--band1)\n"},
        {{"optimize", kExample, kSecond, sparse, "--ladder", "series-l", "--band1", "824:894"},
         "ostrelic-cli: band holds no point of '" + sparse + "': --band1 824:894 MHz\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCliInProcess(c.args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_TRUE(run.err.starts_with(c.line)) << run.err;
    }
    std::filesystem::remove_all(folder);
}

struct Failure {
    std::vector<std::string> args;
    int status;
};

// A measurement that reflects everything is refused before any ladder is tried, naming the
// point; with lossy parts its figures are finite and it is searched.
TEST(CliOptimize, RefusesALosslessMeasurementNamingThePoint) {
    const std::string cable =
        testing::writeTempFile("cable.s1p", "# MHz S RI R 50\n800 0.6 0.8\n850 -0.28 0.96\n900 0.6 -0.8\n");
    const CliRun run = runCliInProcess({"optimize", cable, "--ladder", "any,any,any", "--fewer"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "ostrelic-cli: The measurement is lossless at 800.0 MHz: no lossless ladder can match it\n");
    const std::string active =
        testing::writeTempFile("active.s1p", "# MHz S MA R 50\n800 0.3 40\n850 1.05 120\n900 0.4 -30\n");
    const CliRun above = runCliInProcess({"optimize", active, "--ladder", "series-l,shunt-c"});
    EXPECT_EQ(above.status, 2);
    EXPECT_EQ(above.err, "ostrelic-cli: The measurement reflects more than it receives at 850.0 MHz (taken as all): no "
                         "lossless ladder can match it\n");
    const CliRun lossy = runCliInProcess(
        {"optimize", cable, "--ladder", "series-l,shunt-c", "--inductor-q", "50@900", "--capacitor-q", "200@900"});
    EXPECT_EQ(lossy.status, 0) << lossy.err;
    EXPECT_NE(lossy.out, "");
}

// Every refusal is one line, naming what is wrong, and a bad command line one more pointing at
// --help.
TEST(CliOptimize, RefusesWithItsStatus) {
    const std::vector<Failure> failures = {
        {{"optimize", kExample}, 2},                                              // no kinds
        {{"optimize", kExample, "--ladder", "series-x"}, 2},                      // unknown kind
        {{"optimize", kExample, "--ladder", "series-l|shunt-x"}, 2},              // unknown kind in a set
        {{"optimize", kExample, "--ladder", "series-l|"}, 2},                     // an empty set
        {{"optimize", kExample, "--ladder", "series-l=abc"}, 2},                  // a fixed value that is no number
        {{"optimize", kExample, "--ladder", "any=3"}, 2},                         // a fixed part of no one kind
        {{"optimize", kExample, "--ladder", "series-l,,shunt-c"}, 2},             // an empty slot
        {{"optimize", kExample, "--ladder", "series-l,series-l,series-l,series-l,series-l"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--tolerance-l", "-1"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--tolerance-c", "2%%"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--tolerance-c", "two"}, 2},
        {{"optimize", kExample, "--ladder", "series-l=3.9,shunt-c=1", "--fewer"}, 2},  // nothing to leave out
        {{"optimize", kExample, "--ladder", "series-l", "--fewer=1"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--objective", "gain"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--top", "0"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--top", "100001"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--threads", "two"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--band1", "824:abc"}, 2},
        {{"optimize", kExample, "--ladder", "series-l", "--out", "x.csv"}, 2},    // not an option of optimize
        {{"optimize", kExample, "--ladder", "series-l", "--band2", "10:20"}, 2},  // an edge the window refuses
        {{"optimize", kExample, "--ladder", "series-l", "--band1", "825:826"}, 2},  // a band without a point
        {{"optimize", kExample, kSecond, "--ladder", "series-l", "--band1", "894:824"}, 2},
        {{"optimize", "no-such-file.s1p", "--ladder", "series-l"}, 1},
        {{"optimize", kExample, "no-such-file.s1p", "--ladder", "series-l"}, 1},
        {{"optimize", kExample, "--ladder", "series-l", "--values-dir", "/no/such/folder"}, 1},
    };
    for (const Failure& f : failures) {
        const CliRun run = runCliInProcess(f.args);
        EXPECT_EQ(run.status, f.status) << f.args.back() << ": " << run.err;
        EXPECT_EQ(run.out, "");
        ASSERT_NE(run.err, "");
        EXPECT_TRUE(run.err.starts_with("ostrelic-cli: ")) << run.err;
        // A bad command line adds one line, the pointer to --help, and never the usage itself.
        const bool badLine = run.err.ends_with("\nTry 'ostrelic-cli --help' for the usage.\n");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), badLine ? 2 : 1) << run.err;
        EXPECT_EQ(run.err.find("Usage:"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace ostrelic::testing
