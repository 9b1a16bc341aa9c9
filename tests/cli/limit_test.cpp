// `ostrelic-cli limit` and `potential`: the rows hold the engine's figures for the file as the
// window loads it, the bands in the order given; every refusal is one line with status 2.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "cli/args.h"
#include "cli/limit.h"
#include "matching/ladder.h"
#include "matching/potential.h"
#include "support/cli_run.h"
#include "support/series_rlc.h"

namespace ostrelic::testing {
namespace {

std::vector<std::vector<std::string>> csvRows(const std::string& text, std::string_view header) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, header);
    std::vector<std::vector<std::string>> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        // The last field of a potential row is a quoted ladder with commas.
        const auto quote = line.find('"');
        std::istringstream head(line.substr(0, quote));
        for (std::string field; std::getline(head, field, ',');) fields.push_back(field);
        if (quote != std::string::npos) fields.push_back(line.substr(quote + 1, line.size() - quote - 2));
        rows.push_back(fields);
    }
    return rows;
}

// The model antenna of 20 ohm, resonant at 2.3 GHz with Q 5, from 1.5 to 3.1 GHz in 1 MHz steps.
std::string modelAntennaFile() {
    const std::string path = makeTempFolder() + "/model.s1p";
    std::ofstream(path) << touchstoneOf({20, 2.3, 5}, 1.5, 3.1, 1601);
    return path;
}

TEST(LimitCommand, PrintsEachBandInTheOrderGiven) {
    const std::string file = modelAntennaFile();
    const CliRun run = runCliInProcess({"limit", file, "--band", "2000:2600", "--band2", "1900:2000", "--band1",
                                        "1710:2170", "--band", "2290:2310", "--level", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto rows = csvRows(run.out, cli::kLimitHeader);
    ASSERT_EQ(rows.size(), 4u);
    const double edges[4][2] = {{1710, 2170}, {1900, 2000}, {2000, 2600}, {2290, 2310}};
    // The file as the window reads it, through the engine.
    const SampledAntenna s = sampled({20, 2.3, 5}, 1.5, 3.1, 1601);
    for (std::size_t b = 0; b < 4; ++b) {
        const auto& row = rows[b];
        ASSERT_EQ(row.size(), 8u);
        EXPECT_EQ(row[0], std::to_string(b + 1));
        EXPECT_EQ(std::stod(row[1]), edges[b][0]);
        EXPECT_EQ(std::stod(row[2]), edges[b][1]);
        const double centre = (edges[b][0] + edges[b][1]) / 2;
        EXPECT_NEAR(std::stod(row[3]), centre, 1e-9);
        const auto limits = bandLimits(s.points(), {edges[b][0] / 1000, edges[b][1] / 1000}, 2).limits;
        ASSERT_TRUE(limits);
        const double q = std::stod(row[4]);
        // The file's reflection goes through its text and back: the figures agree to rounding.
        EXPECT_NEAR(q, limits->q, 1e-7 * q);
        EXPECT_NEAR(std::stod(row[5]), singleTunedBandwidth(q, 2), 1e-15);
        EXPECT_NEAR(std::stod(row[6]), fanoBandwidth(q, 2), 1e-15);
        EXPECT_NEAR(std::stod(row[7]), fanoVswrBound(q, (edges[b][1] - edges[b][0]) / centre), 1e-12);
    }
    // At resonance the Q is the antenna's.
    EXPECT_NEAR(std::stod(rows[3][4]), 5, 1e-4);
}

TEST(LimitCommand, RefusesWhatItCannotJudgeInOneLine) {
    const std::string file = modelAntennaFile();
    struct Case {
        std::vector<std::string> args;
        std::string err;  // the first line
    };
    const Case cases[] = {
        {{"limit", file}, "ostrelic-cli: limit needs a band: --band1, --band2 or --band LO:HI"},
        {{"limit", file, "--band", "1400:1600"},
         "ostrelic-cli: band 1 (1400:1600 MHz) of '" + file + "' reaches beyond the measurement"},
        {{"limit", file, "--band1", "2000:2100", "--band", "3000:3200"},
         "ostrelic-cli: band 2 (3000:3200 MHz) of '" + file + "' reaches beyond the measurement"},
        {{"limit", file, "--band", "2000:2001.5"},
         "ostrelic-cli: band 1 (2000:2001.5 MHz) of '" + file + "' holds fewer than three points"},
        {{"limit", file, "--band", "2100:2000"},
         "ostrelic-cli: band 1 (2100:2000 MHz) of '" + file + "' has its low edge above its high edge"},
        {{"limit", file, "--band", "2000:2100", "--level", "1"}, "ostrelic-cli: --level must be a VSWR above 1: '1'"},
        {{"potential", file, "--level", "-3"}, "ostrelic-cli: --level must be a VSWR above 1: '-3'"},
        {{"potential", file, "--level", "inf"}, "ostrelic-cli: --level is not a number: 'inf'"},
        {{"potential", file, "--band", "2000:2100"}, "ostrelic-cli: option not taken by potential: '--band'"},
        {{"limit", file, "--band", "2000"}, "ostrelic-cli: band edges must be LO:HI in MHz: '2000'"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCliInProcess(c.args);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.out, "") << c.err;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
    }
    // A band the file cannot show is told in one line alone.
    EXPECT_EQ(runCliInProcess({"limit", file, "--band", "1400:1600"}).err,
              "ostrelic-cli: band 1 (1400:1600 MHz) of '" + file + "' reaches beyond the measurement\n");
}

TEST(PotentialCommand, EachRowsNetworkMatchesItsPointAndHoldsTheEnginesRun) {
    const std::string file = modelAntennaFile();
    const CliRun run = runCliInProcess({"potential", file, "--level", "2.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = csvRows(run.out, cli::kPotentialHeader);
    const SampledAntenna s = sampled({20, 2.3, 5}, 1.5, 3.1, 1601);
    const auto potential = bandwidthPotential(s.points(), 2.5);
    ASSERT_EQ(rows.size(), s.freq.size());
    for (std::size_t k = 0; k < rows.size(); k += 40) {
        ASSERT_EQ(rows[k].size(), 3u);
        EXPECT_NEAR(std::stod(rows[k][0]), 1000 * s.freq[k], 1e-9);
        EXPECT_NEAR(std::stod(rows[k][1]), potential[k].widthMHz, 1.001) << k;  // one point either way
        const LadderResult ladder = parseLadder(rows[k][2]);
        ASSERT_TRUE(ladder.ok()) << rows[k][2];
        const Reflection g = reflectionOf(evaluateLadder(ladder.ladder, {s.r[k], s.x[k]}, s.omega[k]));
        EXPECT_LE(std::hypot(g.re, g.im), 1e-6) << k;  // the file's point, not this one, is matched
    }
}

}  // namespace
}  // namespace ostrelic::testing
