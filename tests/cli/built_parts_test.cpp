// Parts as they are built on the command line: --inductor-cp, --capacitor-esl and the part
// libraries for the commands that apply a ladder (read as lossy_parts_test.cpp shows), their
// refusals, and what they change.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/cli_run.h"
#include "support/part_library_fixture.h"

namespace ostrelic::testing {
namespace {

// Runs table, optimize, session and export on the dual-band example with parts that have
// parasitics or come from a library of measured inductors. The main method is comparison: a run
// with one description of the parts is set against a run with an equivalent one, and the two must
// agree. The library is generated from a known circuit at the example's own frequencies, so the
// same circuit can be given as options. The remaining tests pin exit statuses and messages, where
// 2 goes with options that cannot be served and 1 with files that cannot be read or do not reach a
// needed frequency.
const std::string kDualBand = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";
// The 4.3 nH inductor is one of the two values the fixture's library holds. Changing it would make
// the library tests below fail for want of a part.
const std::string kLadder = "shunt-c=0.4,series-l=4.3";

// Leaves the status to the caller, so the same helper serves runs that succeed and runs that are
// refused.
CliRun table(std::vector<std::string> extra) {
    std::vector<std::string> args = {"table", kDualBand, "--ladder", kLadder};
    args.insert(args.end(), extra.begin(), extra.end());
    return runCliInProcess(args);
}

// The dual-band example's frequencies, as the table gives them.
std::vector<double> exampleGHz() {
    std::vector<double> f;
    const auto lines = linesOf(table({}).out);
    for (std::size_t i = 1; i < lines.size(); ++i) f.push_back(std::stod(split(lines[i], ',')[1]));
    return f;
}

TEST(BuiltPartsArguments, BadOnesExitTwoWithOneLineNamingTheOption) {
    // L and C name no library that exists: the clash of options has to be reported before any
    // library is opened. A value of 0 still counts as giving the option, so --inductor-cp 0
    // clashes with --inductor-lib as well. The text nan is refused although number parsers
    // commonly accept it, and 1e999 because it overflows.
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--inductor-cp", "-0.1"}, "ostrelic-cli: --inductor-cp must be a number of pF, 0 or more: '-0.1'"},
        {{"--inductor-cp", "abc"}, "ostrelic-cli: --inductor-cp must be a number of pF, 0 or more: 'abc'"},
        {{"--capacitor-esl", "nan"}, "ostrelic-cli: --capacitor-esl must be a number of nH, 0 or more: 'nan'"},
        {{"--capacitor-esl", "0,4"}, "ostrelic-cli: --capacitor-esl must be a number of nH, 0 or more: '0,4'"},
        {{"--capacitor-esl", "1e999"}, "ostrelic-cli: --capacitor-esl must be a number of nH, 0 or more: '1e999'"},
        {{"--inductor-lib", "L", "--inductor-q", "50@900"},
         "ostrelic-cli: --inductor-lib replaces the family's models; give it without --inductor-q: '50@900'"},
        {{"--inductor-lib", "L", "--inductor-cp", "0"},
         "ostrelic-cli: --inductor-lib replaces the family's models; give it without --inductor-cp: '0'"},
        {{"--capacitor-lib", "C", "--capacitor-esl", "0.4"},
         "ostrelic-cli: --capacitor-lib replaces the family's models; give it without --capacitor-esl: '0.4'"},
        {{"--inductor-lib"}, "ostrelic-cli: missing value for option: '--inductor-lib'"},
    };
    // The session command takes the same options with the same refusals.
    for (const auto& c : cases) {
        std::vector<std::string> session = {"session", kDualBand, "--out", "x.ostrelic"};
        session.insert(session.end(), c.args.begin(), c.args.end());
        for (const CliRun& run : {table(c.args), runCliInProcess(session)}) {
            EXPECT_EQ(run.status, 2) << c.line;
            // The first line of the error output is what is compared. at(0) throws if there is no
            // line, which fails the test rather than reading past the end.
            EXPECT_EQ(linesOf(run.err).at(0), c.line);
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST(BuiltPartsTable, NoCpAndNoEslIsTheTableByteForByte) {
    // Once with ideal parts and once with Q laws, since zero parasitics must leave both kinds of
    // part unchanged to the last digit.
    for (const std::vector<std::string>& q : {std::vector<std::string>{}, {"--inductor-q", "50@900", "--capacitor-q", "300@1000"}}) {
        std::vector<std::string> zero = q;
        zero.insert(zero.end(), {"--inductor-cp", "0", "--capacitor-esl", "0", "--power"});
        std::vector<std::string> plain = q;
        plain.push_back("--power");
        EXPECT_EQ(table(zero).out, table(plain).out);
    }
    // The counterpart of the loop: were the two options simply ignored, the comparisons above
    // would hold and this one would fail.
    const CliRun parasitic = table({"--inductor-cp", "0.12", "--capacitor-esl", "0.4"});
    EXPECT_EQ(parasitic.status, 0);
    EXPECT_NE(parasitic.out, table({}).out);
}

// The user guide's worked example: the best ladder with Q-law parts, that ladder built with
// 0402 parasitics, and the best ladder of a search that knows them.
TEST(BuiltPartsOptimize, GivesTheUserGuidesWorkedExample) {
    const std::vector<std::string> search = {"optimize", kDualBand, "--band1", "824:894", "--band2", "1850:1990",
                                             "--inductor-q", "40@900", "--capacitor-q", "300@1000", "--values-dir",
                                             OSTRELIC_SOURCE_DIR "/assets", "--top", "1"};
    const std::vector<std::string> parasitic = {"--inductor-cp", "0.12", "--capacitor-esl", "0.4"};
    // The rows build on each other. The first search finds a ladder of worst VSWR 2.0095; the
    // second row gives that ladder as fixed parts with the parasitics, and it rises to 2.0972; the
    // third searches with the parasitics and finds another ladder at 2.0193, better by 0.0779 than
    // the one built blindly.
    const struct {
        std::string ladder;
        bool built;
        std::string best;
        double worst;
    } cases[] = {
        {"any,any,any", false, "shunt-c=1.5,series-c=39,shunt-l=9.1", 2.0095},
        {"shunt-c=1.5,series-c=39,shunt-l=9.1", true, "shunt-c=1.5,series-c=39,shunt-l=9.1", 2.0972},
        {"any,any,any", true, "series-c=10,shunt-l=8.2,series-c=6.2", 2.0193},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = search;
        args.insert(args.end(), {"--ladder", c.ladder});
        // The parasitics join the shared options where the case asks for them, so nothing else
        // differs between the first and third searches.
        if (c.built) args.insert(args.end(), parasitic.begin(), parasitic.end());
        const CliRun run = runCliInProcess(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto rows = linesOf(run.out);
        ASSERT_EQ(rows.size(), 2u) << run.out;
        // The ladder contains commas, so the row is cut at its quotes first. A row
        // 1,"LADDER",2.0095,... gives the ladder as piece 1 and ,2.0095,... as piece 2, whose
        // field 0 is empty and whose field 1 is the worst VSWR.
        const auto quoted = split(rows[1], '"');
        EXPECT_EQ(quoted[1], c.best);
        // Half a unit of the fourth decimal, the precision of the expected figures.
        EXPECT_NEAR(std::stod(split(quoted[2], ',')[1]), c.worst, 5e-5) << rows[1];
    }
}

// Writes a fresh library before each test: inductors of 4.3 and 10 nH, both with 0.12 pF and a Q
// of 50 at 900 MHz. The tests that compare with a circuit pass the same figures as --inductor-q
// 50@900 and --inductor-cp 0.12, so the two must change together. One part is a two-port file and
// the other a one-port file, which exercises both forms.
class BuiltPartsLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        folder = makeTempFolder() + "/inductors";
        writePartLibrary(folder,
                         {{{false, 4.3, 0.12, 50, 900, 0.5}, "L4N3.s2p", "IND-4N3"},
                          {{false, 10, 0.12, 50, 900, 0.5}, "L10N.s1p", "IND-10N", false}},
                         exampleGHz());
    }
    // The expected messages are built from this path, since it differs from run to run.
    std::string folder;
};

TEST_F(BuiltPartsLibrary, TheTableOfALibraryIsTheTableOfItsCircuit) {
    // The capacitors follow the same Q law in both runs, so a difference can come from the
    // inductor alone.
    const CliRun measured = table({"--inductor-lib", folder, "--capacitor-q", "300@1000", "--power"});
    const CliRun circuit =
        table({"--inductor-q", "50@900", "--inductor-cp", "0.12", "--capacitor-q", "300@1000", "--power"});
    ASSERT_EQ(measured.status, 0) << measured.err;
    ASSERT_EQ(circuit.status, 0) << circuit.err;
    const auto a = linesOf(measured.out), b = linesOf(circuit.out);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[0], b[0]);
    for (std::size_t i = 1; i < a.size(); ++i) {
        const auto x = split(a[i], ','), y = split(b[i], ',');
        ASSERT_EQ(x.size(), y.size());
        for (std::size_t c = 0; c < 7; ++c) EXPECT_EQ(x[c], y[c]);  // the measured columns
        // The library's figures pass through a file, so they are compared as numbers. The bound is
        // absolute near zero and relative for large values: 1e-8 at 0, 4e-8 at 3.
        for (std::size_t c = 7; c < x.size(); ++c) EXPECT_NEAR(std::stod(x[c]), std::stod(y[c]), 1e-8 * (1 + std::fabs(std::stod(y[c])))) << a[i];
    }
}

TEST_F(BuiltPartsLibrary, RefusesWhatTheLibraryCannotServe) {
    // 4.7 nH lies between the two values held, and the nearer part is not taken in its place.
    const CliRun unheld = runCliInProcess({"table", kDualBand, "--ladder", "series-l=4.7", "--inductor-lib", folder});
    EXPECT_EQ(unheld.status, 2);
    EXPECT_EQ(unheld.err, "ostrelic-cli: the inductor library " + folder + " holds no 4.7 nH part\n");
    // A library measured over part of the file's frequencies.
    const std::string narrow = makeTempFolder() + "/narrow";
    // The 4.3 nH part is there, so the value is served and the frequencies decide: the example has
    // a point at 0.7 GHz, below the 1 GHz where this library starts.
    writePartLibrary(narrow, {{{false, 4.3, 0.12}, "L4N3.s2p", "IND-4N3"}}, {1.0, 2.0});
    const CliRun uncovered = runCliInProcess({"table", kDualBand, "--ladder", kLadder, "--inductor-lib", narrow});
    EXPECT_EQ(uncovered.status, 1);
    EXPECT_EQ(uncovered.err,
              "ostrelic-cli: part IND-4N3 (4.3 nH, L4N3.s2p) has no measurement at 0.7 GHz; its file covers 1 to 2 GHz\n");
    // No ladder is given here, yet the library is still read and its absence reported.
    const CliRun unread = runCliInProcess({"table", kDualBand, "--capacitor-lib", folder + "/none"});
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.err, "ostrelic-cli: cannot read --capacitor-lib: " + folder +
                              "/none/parts.csv: The file cannot be opened: No such file.\n");
    const CliRun netlist = runCliInProcess(
        {"export", kDualBand, "--ladder", kLadder, "--netlist", "-", "--inductor-lib", folder});
    EXPECT_EQ(netlist.status, 2);
    EXPECT_EQ(netlist.err, "ostrelic-cli: --netlist: a library's parts are measurements, which a netlist cannot hold\n");
    // The netlist was to go to standard output, so nothing of it may have been written before the
    // refusal.
    EXPECT_EQ(netlist.out, "");
}

// A search over the library's parts is the search over their circuits: the same ladders in the
// same order, with the figures the measurements give, and each row names its part numbers.
TEST_F(BuiltPartsLibrary, OptimizeSearchesTheLibrarysPartsAndNamesThem) {
    const std::string lists = makeTempFolder();
    // 3.9 has no part in the library, while 4.3 and 10 do. That is the one value the notice below
    // counts.
    std::ofstream(lists + "/L_value.txt") << "3.9,4.3,10\n";
    // --values-dir points at this folder for both lists, so the shipped capacitor list is copied
    // in beside the shortened inductor list.
    std::ofstream(lists + "/C_value.txt") << readWholeFile(OSTRELIC_SOURCE_DIR "/assets/C_value.txt");
    const std::vector<std::string> search = {"optimize", kDualBand, "--ladder", "shunt-l,series-c|shunt-c",
                                             "--band1", "824:894", "--values-dir", lists, "--top", "6",
                                             "--capacitor-q", "300@1000"};
    std::vector<std::string> measured = search, circuit = search;
    measured.insert(measured.end(), {"--inductor-lib", folder});
    circuit.insert(circuit.end(), {"--inductor-q", "50@900", "--inductor-cp", "0.12"});
    const CliRun a = runCliInProcess(measured);
    ASSERT_EQ(a.status, 0) << a.err;
    // A value without a part is a notice, not a failure: the status is 0 and the rows are still
    // compared below.
    EXPECT_EQ(a.err, "ostrelic-cli: the inductor library " + folder +
                         " holds no part for 1 of the list's values; the search leaves them out\n");
    // The circuit options can build any inductance, so 3.9 is taken off the list before the second
    // run; otherwise that run would search a value the first one left out. This has to come after
    // the measured run, which needs 3.9 for its notice.
    std::ofstream(lists + "/L_value.txt") << "4.3,10\n";
    const CliRun b = runCliInProcess(circuit);
    ASSERT_EQ(b.status, 0) << b.err;
    const auto rowsA = linesOf(a.out), rowsB = linesOf(b.out);
    // The header and the six rows of --top 6. The loop indexes both lists together, so the sizes
    // must be settled first.
    ASSERT_EQ(rowsA.size(), 7u);
    ASSERT_EQ(rowsB.size(), 7u);
    for (std::size_t i = 1; i < rowsA.size(); ++i) {
        const auto x = split(rowsA[i], '"'), y = split(rowsB[i], '"');
        EXPECT_EQ(x[1], y[1]);  // the ladder
        const auto fx = split(x[2], ','), fy = split(y[2], ',');
        EXPECT_NEAR(std::stod(fx[1]), std::stod(fy[1]), 1e-8) << rowsA[i];  // worst VSWR
        // The last field has one place per part, parted by semicolons. The inductor comes first in
        // the ladder, and the capacitor, having no library, leaves its place empty: IND-4N3; for
        // 4.3 nH.
        EXPECT_EQ(fx.back(), (x[1].find("shunt-l=4.3") != std::string::npos ? "IND-4N3;" : "IND-10N;")) << rowsA[i];
        // Neither part comes from a library, so both places are empty and the separator remains.
        EXPECT_EQ(fy.back(), ";");
    }
}

TEST_F(BuiltPartsLibrary, OptimizeRefusesWhatTheLibraryCannotServe) {
    const std::vector<std::string> search = {"optimize", kDualBand, "--ladder", "shunt-l,series-c", "--band1", "824:894",
                                             "--inductor-lib", folder};
    // Both requests need values other than the measured ones, sampled around a part or between two
    // parts, so they are refused as options with status 2.
    const struct {
        std::vector<std::string> more;
        int status;
        std::string err;
    } cases[] = {
        {{"--tolerance-l", "2%"}, 2,
         "ostrelic-cli: a tolerance of the inductors cannot apply to the measured parts of the library " + folder + "\n"},
        {{"--polish"}, 2, "ostrelic-cli: --polish: a library's parts have no values between their own\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = search;
        args.insert(args.end(), c.more.begin(), c.more.end());
        const CliRun run = runCliInProcess(args);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // A value fixed in the ladder must be held by the library. It is refused, unlike a value of
    // the list, which the search can leave out.
    const CliRun fixed = runCliInProcess({"optimize", kDualBand, "--ladder", "shunt-l=4.7,series-c", "--band1", "824:894",
                                          "--inductor-lib", folder});
    EXPECT_EQ(fixed.status, 2);
    EXPECT_EQ(fixed.err, "ostrelic-cli: the inductor library " + folder + " holds no 4.7 nH part\n");
    const std::string narrow = makeTempFolder() + "/narrow";
    // The library starts at 0.85 GHz, inside the band of 824 to 894 MHz. The message names 0.83
    // GHz, a point in the band, and not the example's 0.7 GHz, which is just as uncovered but lies
    // outside the band.
    writePartLibrary(narrow, {{{false, 4.3, 0.12}, "L4N3.s2p", "IND-4N3"}}, {0.85, 2.0});
    const CliRun uncovered = runCliInProcess({"optimize", kDualBand, "--ladder", "shunt-l,series-c", "--band1", "824:894",
                                              "--inductor-lib", narrow});
    EXPECT_EQ(uncovered.status, 1);
    EXPECT_EQ(uncovered.err,
              "ostrelic-cli: part IND-4N3 (4.3 nH, L4N3.s2p) has no measurement at 0.83 GHz; its file covers 0.85 to 2 GHz\n");
}

}  // namespace
}  // namespace ostrelic::testing
