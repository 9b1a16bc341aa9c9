// `ostrelic-cli export`: the matched reflection as a Touchstone file that loads back with the
// matched values as its measured values.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>

#include "support/cli_reference.h"
#include "support/cli_run.h"

namespace ostrelic::testing {
namespace {

namespace fs = std::filesystem;

// Runs `table` in-process and returns its parsed rows. With no ladder, the caller works with the
// measured columns; with one, it can use the matched columns too. A failed run is reported with
// EXPECT, so the output is still parsed and the caller's own size checks decide whether to go on.
std::vector<TableRow> table(const std::string& path, const std::string& ladder = {},
                            const std::vector<std::string>& parts = {}) {
    std::vector<std::string> args{"table", path};
    if (!ladder.empty()) args.insert(args.end(), {"--ladder", ladder});
    args.insert(args.end(), parts.begin(), parts.end());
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

// Exports through the built program, then compares two `table` runs: the source with the ladder,
// and the written file without it. The matched columns of the first must come back as the measured
// columns of the second. A failed ASSERT leaves just this helper, so the caller's loop goes on to
// its next ladder.
void expectRoundTrip(const std::string& source, const std::string& ladder) {
    SCOPED_TRACE(source + " with " + ladder);
    const std::string out = makeTempFolder() + "/matched.s1p";
    const CliRun run = runCliProgram({"export", source, "--ladder", ladder, "--out", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");

    const auto written = lines(readWholeFile(out));
    // The header is four lines long, and indexes 1 to 3 are read next, so a shorter file has to
    // stop here.
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(written[1], "! Source: " + source);
    EXPECT_EQ(written[2], "! Ladder (slot 0 at the antenna first): " + ladder);
    EXPECT_EQ(written[3], "# GHz S RI R 50");

    const auto original = table(source, ladder);
    const auto reloaded = table(out);
    ASSERT_EQ(reloaded.size(), original.size());
    ASSERT_EQ(written.size(), 4 + original.size()) << "one line a point";
    for (std::size_t k = 0; k < original.size(); ++k) {
        // Frequencies are compared exactly although the source may be in MHz and the file is in
        // GHz: 1500.5 MHz has to load back as the same double from its GHz text.
        EXPECT_EQ(reloaded[k].freq, original[k].freq) << "point " << k + 1;
        EXPECT_NEAR(reloaded[k].gamRe, original[k].gamReMatched, 1e-12) << "point " << k + 1;
        EXPECT_NEAR(reloaded[k].gamIm, original[k].gamImMatched, 1e-12) << "point " << k + 1;
        // The tolerance is relative because VSWR grows without limit as the reflection nears 1: a
        // VSWR of 3 may be off by 3e-9, one of 3000 by 3e-6.
        EXPECT_NEAR(reloaded[k].swr, original[k].swrMatched, 1e-9 * original[k].swrMatched) << "point " << k + 1;
    }
}

// Ladders of one, two and four parts, slot 0 first. The last one has both kinds of part in both
// series and shunt positions, and is picked by index for the real files of the network test, so
// its place in the list matters.
const char* const kLadders[] = {"series-l=10", "shunt-c=1.5,series-l=3.3",
                                "shunt-l=6.8,series-c=2.2,shunt-c=0.5,series-l=1"};

TEST(CliExport, MatchedValuesLoadBackAsMeasured) {
    // The points are unevenly spaced, and the one at 900 MHz lies on the unit circle: 0.36 + 0.64
    // = 1, total reflection.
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

// The points of a two-port Touchstone file: the frequency and S11, S21, S12, S22.
struct NetworkPoint {
    double freq;
    std::complex<double> s[4];
};

std::vector<NetworkPoint> networkPoints(const std::vector<std::string>& lines) {
    std::vector<NetworkPoint> points;
    for (const std::string& line : lines) {
        // Skips comments and the option line, so the remaining lines are data however long the
        // header is.
        if (line.empty() || line[0] == '!' || line[0] == '#') continue;
        std::istringstream numbers(line);
        NetworkPoint p{};
        double re[4], im[4];
        numbers >> p.freq >> re[0] >> im[0] >> re[1] >> im[1] >> re[2] >> im[2] >> re[3] >> im[3];
        // The stream is still good when nine numbers were read, and at its end when the ninth
        // closed the line. Eight numbers fail the first condition; a tenth number or a trailing
        // space fails the second.
        EXPECT_TRUE(numbers && numbers.eof()) << line;
        for (int i = 0; i < 4; ++i) p.s[i] = {re[i], im[i]};
        points.push_back(p);
    }
    return points;
}

// Option lists appended unchanged to both the export and the table command. The empty one means
// ideal parts; the others need at least two strings, since the trace message prints element 1, the
// first option's value.
const std::vector<std::string> kPartModels[] = {
    {}, {"--inductor-q", "50@900"}, {"--inductor-q", "30@1800^0.7", "--capacitor-q", "200@1000"}};

// The network terminated at port 2 with the measurement gives the matched reflection the
// table gives, to 1e-12, with ideal and with lossy parts; port 1 is the source side.
void expectNetworkMatches(const std::string& source, const std::string& ladder, const std::vector<std::string>& parts) {
    SCOPED_TRACE(source + " with " + ladder + (parts.empty() ? "" : " " + parts[1]));
    const std::string out = makeTempFolder() + "/network.s2p";
    std::vector<std::string> args{"export", source, "--ladder", ladder, "--network", out};
    args.insert(args.end(), parts.begin(), parts.end());
    const CliRun run = runCliProgram(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");

    const auto written = lines(readWholeFile(out));
    ASSERT_GE(written.size(), 6u);
    EXPECT_EQ(written[0], "! Matching network written by ostrelic-cli " OSTRELIC_VERSION);
    EXPECT_EQ(written[1], "! Source: " + source);
    EXPECT_EQ(written[2], "! Ladder (slot 0 at the antenna first): " + ladder);
    EXPECT_EQ(written[4], "! Port 1 is the source side, port 2 the antenna side; columns S11 S21 S12 S22");
    EXPECT_EQ(written[5], "# GHz S RI R 50");
    const auto network = networkPoints(written);
    // The plain table gives the antenna's own reflection, which terminates port 2; the table with
    // ladder and parts gives the value expected at port 1.
    const auto measured = table(source);
    const auto matched = table(source, ladder, parts);
    ASSERT_EQ(network.size(), matched.size()) << "one line a point";
    for (std::size_t k = 0; k < network.size(); ++k) {
        const NetworkPoint& p = network[k];
        EXPECT_EQ(p.freq, matched[k].freq) << "point " << k + 1;
        const std::complex<double> antenna(measured[k].gamRe, measured[k].gamIm);
        // Input reflection of a two-port loaded at port 2: S11 + S12 S21 G / (1 - S22 G). A plain
        // through connection, with S11 = S22 = 0 and S12 = S21 = 1, returns G itself. Swapping S11
        // and S22 changes the result, so this also checks which port faces the antenna.
        const std::complex<double> in = p.s[0] + p.s[2] * p.s[1] * antenna / (1.0 - p.s[3] * antenna);
        EXPECT_NEAR(in.real(), matched[k].gamReMatched, 1e-12) << "point " << k + 1;
        EXPECT_NEAR(in.imag(), matched[k].gamImMatched, 1e-12) << "point " << k + 1;
    }
}

TEST(CliExport, TheNetworkTerminatedWithTheMeasurementGivesTheMatchedReflection) {
    const std::string source = writeTempFile(
        "ant.s1p", "# MHz S RI R 50\n800 0.2 -0.3\n824 -0.5 0.1\n900 0.6 0.8\n1500.5 0.01 0.7\n2500 -0.9 -0.05\n");
    for (const char* ladder : kLadders)
        for (const auto& parts : kPartModels) expectNetworkMatches(source, ladder, parts);
    const fs::path folder = OSTRELIC_SHARED_REAL;
    // The written antenna has been through its nine combinations by now, so a missing folder
    // leaves out just the real files.
    if (!fs::is_directory(folder)) GTEST_SKIP() << "real measurement files not present";
    for (const char* name : {"as_asus_wifi.s1p", "loop_20m_ma.s1p", "citijl_seg_list.cit"})
        for (const auto& parts : kPartModels) expectNetworkMatches((folder / name).string(), kLadders[2], parts);
}

// All three outputs at once, each whole; the netlist holds the ladder's parts in henry and
// farad with their digits, from the source to the antenna.
TEST(CliExport, TheMatchedFileTheNetworkAndItsNetlistTogether) {
    const std::string source = writeTempFile("ant.s1p", "# MHz S RI R 50\n800 0.2 -0.3\n900 0.6 0.8\n");
    const std::string folder = makeTempFolder();
    // The dash sends the netlist to standard output, while the other two outputs go to files.
    const CliRun run = runCliProgram({"export", source, "--ladder", "shunt-l=6.8,series-c=2.2,shunt-c=0.5,series-l=1",
                                      "--out", folder + "/m.s1p", "--network", folder + "/n.s2p", "--netlist", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Four header lines plus two points here; the network file has six header lines plus the same
    // two points.
    EXPECT_EQ(lines(readWholeFile(folder + "/m.s1p")).size(), 6u);
    EXPECT_EQ(lines(readWholeFile(folder + "/n.s2p")).size(), 8u);
    const auto netlist = lines(run.out);
    // Compares the closing ten lines: two for each of the four parts, plus .SUBCKT and .ENDS.
    // Whatever comes before them is not checked.
    const std::vector<std::string> parts(netlist.end() - 10, netlist.end());
    // Parts run from the source, so the slots count down while each name carries its slot number
    // plus one: slot 3 is L4. A series part moves on to the next node and a shunt part goes to
    // node 0, giving SRC, N1, ANT.
    EXPECT_EQ(parts, (std::vector<std::string>{".SUBCKT OSTRELIC_MATCH SRC ANT", "* slot 3: series-l=1 nH",
                                               "L4 SRC N1 1e-9", "* slot 2: shunt-c=0.5 pF", "C3 N1 0 5e-13",
                                               "* slot 1: series-c=2.2 pF", "C2 N1 ANT 2.2e-12",
                                               "* slot 0: shunt-l=6.8 nH", "L1 ANT 0 6.8e-9", ".ENDS OSTRELIC_MATCH"}));
}

TEST(CliExport, NothingIsWrittenWhenTheRunFails) {
    const std::string folder = makeTempFolder();
    const std::string good = writeTempFile("ant.s1p", "# GHz S RI R 50\n1 0.5 0.3\n");
    const std::string refused = writeTempFile("db.s1p", "# GHz S DB R 50\n1 -10 30\n");
    const std::string out = folder + "/matched.s1p";

    // The measurement cannot be loaded, which is status 1, and the output file must not have been
    // created.
    CliRun run = runCliProgram({"export", refused, "--ladder", "series-l=1", "--out", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ostrelic-cli: cannot load '" + refused + "': File format is not supported !!! " +
                           "Decibel-angle (DB) data is not read; save or export the measurement with RI " +
                           "(real-imaginary) or MA (magnitude-angle) data.\n");
    EXPECT_FALSE(fs::exists(out));

    // This measurement loads, so the failure comes from the output path, whose folder does not
    // exist.
    run = runCliProgram({"export", good, "--ladder", "series-l=1", "--out", folder + "/no/such/folder/m.s1p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;

    // Leaving out the ladder is a command-line mistake, hence status 2 instead of 1. The output
    // path is the one from the first run, so the check below also relies on that run having left
    // nothing there.
    run = runCliProgram({"export", good, "--out", out});
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace ostrelic::testing
