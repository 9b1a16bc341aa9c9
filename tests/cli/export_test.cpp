// `ostrelic-cli export`: the matched reflection as a Touchstone file that loads back with the
// matched values as its measured values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "support/cli_reference.h"
#include "support/cli_run.h"

namespace ostrelic::testing {
namespace {

namespace fs = std::filesystem;

std::vector<TableRow> table(const std::string& path, const std::string& ladder = {}) {
    std::vector<std::string> args{"table", path};
    if (!ladder.empty()) args.insert(args.end(), {"--ladder", ladder});
    const CliRun run = runCliInProcess(args);
    EXPECT_EQ(run.status, 0) << path << ": " << run.err;
    return parseTable(run.out);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

void expectRoundTrip(const std::string& source, const std::string& ladder) {
    SCOPED_TRACE(source + " with " + ladder);
    const std::string out = makeTempFolder() + "/matched.s1p";
    const CliRun run = runCliProgram({"export", source, "--ladder", ladder, "--out", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");

    const auto written = lines(readWholeFile(out));
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(written[1], "! Source: " + source);
    EXPECT_EQ(written[2], "! Ladder (slot 0 at the antenna first): " + ladder);
    EXPECT_EQ(written[3], "# GHz S RI R 50");

    const auto original = table(source, ladder);
    const auto reloaded = table(out);
    ASSERT_EQ(reloaded.size(), original.size());
    ASSERT_EQ(written.size(), 4 + original.size()) << "one line a point";
    for (std::size_t k = 0; k < original.size(); ++k) {
        EXPECT_EQ(reloaded[k].freq, original[k].freq) << "point " << k + 1;
        EXPECT_NEAR(reloaded[k].gamRe, original[k].gamReMatched, 1e-12) << "point " << k + 1;
        EXPECT_NEAR(reloaded[k].gamIm, original[k].gamImMatched, 1e-12) << "point " << k + 1;
        EXPECT_NEAR(reloaded[k].swr, original[k].swrMatched, 1e-9 * original[k].swrMatched) << "point " << k + 1;
    }
}

const char* const kLadders[] = {"series-l=10", "shunt-c=1.5,series-l=3.3",
                                "shunt-l=6.8,series-c=2.2,shunt-c=0.5,series-l=1"};

TEST(CliExport, MatchedValuesLoadBackAsMeasured) {
    const std::string source = writeTempFile(
        "ant.s1p", "# MHz S RI R 50\n800 0.2 -0.3\n824 -0.5 0.1\n900 0.6 0.8\n1500.5 0.01 0.7\n2500 -0.9 -0.05\n");
    for (const char* ladder : kLadders) expectRoundTrip(source, ladder);
}

TEST(CliExport, RealFiles) {
    const fs::path folder = OSTRELIC_SHARED_REAL;
    if (!fs::is_directory(folder)) GTEST_SKIP() << "real measurement files not present";
    for (const char* name : {"as_asus_wifi.s1p", "loop_20m_ma.s1p", "citijl_seg_list.cit"})
        for (const char* ladder : kLadders) expectRoundTrip((folder / name).string(), ladder);
}

TEST(CliExport, NothingIsWrittenWhenTheRunFails) {
    const std::string folder = makeTempFolder();
    const std::string good = writeTempFile("ant.s1p", "# GHz S RI R 50\n1 0.5 0.3\n");
    const std::string refused = writeTempFile("db.s1p", "# GHz S DB R 50\n1 -10 30\n");
    const std::string out = folder + "/matched.s1p";

    CliRun run = runCliProgram({"export", refused, "--ladder", "series-l=1", "--out", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ostrelic-cli: cannot load '" + refused + "': File format is not supported !!! " +
                           "Decibel-angle (DB) data is not read; save or export the measurement with RI " +
                           "(real-imaginary) or MA (magnitude-angle) data.\n");
    EXPECT_FALSE(fs::exists(out));

    run = runCliProgram({"export", good, "--ladder", "series-l=1", "--out", folder + "/no/such/folder/m.s1p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;

    run = runCliProgram({"export", good, "--out", out});
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace ostrelic::testing
