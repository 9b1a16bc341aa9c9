// `ostrelic-cli table` on shipped, generated and real files against values worked out here
// from the numbers in each file, and every way a run can fail with its status and message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "form/writers.h"
#include "support/cli_reference.h"
#include "support/cli_run.h"

namespace ostrelic::testing {
namespace {

namespace fs = std::filesystem;

// A null entry runs the table without a --ladder option. The next four entries try each part kind
// alone, and the last fills four slots with one part of each kind, which is as long as a ladder
// may be: a fifth slot is refused, as the failure cases below show.
const char* const kLadders[] = {
    nullptr,  // no slot on
    "series-l=10",
    "shunt-l=6.8",
    "series-c=1.2",
    "shunt-c=1.5",
    "shunt-c=2.2,series-l=3.3,shunt-l=12,series-c=0.8",
};

// A null ladder leaves the option out altogether. An option without its value would be a different
// run, refused with status 2.
std::vector<std::string> tableArgs(const std::string& file, const char* ladder) {
    std::vector<std::string> args{"table", file};
    if (ladder) args.insert(args.end(), {"--ladder", ladder});
    return args;
}

// Every row of the tool's table equals the row worked out from the file's own numbers.
void expectTableMatchesFile(const std::string& path, const SimpleTouchstone& file, const char* ladder) {
    // The trace names the file and ladder in each failure message below, since one test calls this
    // helper for many pairs of them.
    SCOPED_TRACE(path + " ladder " + (ladder ? ladder : "(none)"));
    const CliRun run = runCliInProcess(tableArgs(path, ladder));
    // An ASSERT in a helper returns from the helper only, so after a failure here the caller still
    // goes on to its next ladder or file.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // One character more than the header is taken, so that the line break is compared too and a
    // header with extra columns behind it fails.
    ASSERT_EQ(run.out.substr(0, kTableHeader.size() + 1), std::string(kTableHeader) + "\n");
    const auto rows = parseTable(run.out);
    // This has to stop the helper on a mismatch, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(rows.size(), file.points.size());
    // Without a ladder the expected rows are worked out with a default Ladder, whose matched
    // columns must then agree with the tool's.
    const Ladder slots = ladder ? parseLadder(ladder).ladder : Ladder{};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // The expectation starts from the numbers read from the file by the test support, together
        // with the file's frequency divisor and its RI or MA form, and not from anything the tool
        // printed.
        const TableRow want = expectedRow(file.points[k], file.divisor, file.ri, slots);
        const TableRow& got = rows[k];
        // Both arrays list the fields in the same order, and the column number in a failure
        // message is the position in this list. A new column must go into both at the same place.
        const double wants[] = {want.freq, want.gamRe, want.gamIm, want.r, want.x, want.swr,
                                want.gamReMatched, want.gamImMatched, want.swrMatched};
        const double gots[] = {got.freq, got.gamRe, got.gamIm, got.r, got.x, got.swr,
                               got.gamReMatched, got.gamImMatched, got.swrMatched};
        // The doubles are compared for equality, without a tolerance. The printed text must
        // therefore carry enough digits to give back the same double, and the expected row must
        // round just as the tool does.
        for (std::size_t c = 0; c < std::size(wants); ++c)
            ASSERT_EQ(gots[c], wants[c]) << "point " << k + 1 << ", column " << c + 1;
    }
}

// Reads the file once with the test's own reader and then checks it under each ladder of kLadders.
// The ASSERT guards the dereference of the result when the file cannot be read.
void expectTableMatchesFile(const std::string& path) {
    const auto file = readSimpleTouchstone(path);
    ASSERT_TRUE(file) << path;
    for (const char* ladder : kLadders) expectTableMatchesFile(path, *file, ladder);
}

// The same kind of data is written in MHz, GHz, Hz and kHz and in RI and MA form, so a wrong
// divisor or a mixed-up format shows up as a wrong value in a row.
TEST(CliTable, GeneratedFilesInEveryUnitAndFormat) {
    // The points include awkward ones: 3+4j has magnitude 5, well outside the unit circle, "-3 0"
    // is a negative magnitude, and 900000 kHz is 900 MHz. Comments before the option line and
    // after the numbers, tabs between numbers and lines of nine numbers are covered as well.
    const std::pair<const char*, const char*> files[] = {
        {"mhz_ri.s1p",
         "! antenna\n# MHz S RI R 50\n800 0.2 -0.3\n824 -0.5 0.1\n900 3 4\n1500.5 0.01 0.7\n2500 -0.9 -0.05\n"},
        {"ghz_ma.s1p", "# GHz S MA R 50\n0.8 0.5 180\n1.2 2 90\n1.9 0.3 -45.5\n2.4 -3 0\n"},
        {"hz_ri.s2p", "# HZ S RI R 50\n1e9 0.1 0.2 0.9 0 0.9 0 0.1 0.2\n2e9\t0.3\t-0.4\t0 0 0 0 0 0\n"},
        {"khz_ma.s1p", "# kHz S MA R 50\n900000 0.25 30 ! a note\n950000 0.75 -170\n"},
    };
    for (const auto& [name, text] : files) expectTableMatchesFile(writeTempFile(name, text));
}

// A CITIFILE with a segment gives no frequency beside each value, only start, stop and count, so
// the frequencies have to be calculated.
TEST(CliTable, CitifileWithASegmentSweep) {
    const std::string path = writeTempFile("seg.cti",
                                           "CITIFILE A.01.00\nNAME ANT\nVAR FREQ MAG 3\nDATA S[1,1] RI\n"
                                           "SEG_LIST_BEGIN\nSEG 1000000000 2000000000 3\nSEG_LIST_END\n"
                                           "BEGIN\n0.1,0.2\n-0.3,0.4\n0.5,-0.6\nEND\n");
    // The expected points are built by hand in the form the Touchstone reader returns. The divisor
    // 1e9 takes the Hz of the segment to GHz, and true marks the values as RI.
    SimpleTouchstone file{1e9, true, {}};
    for (int i = 1; i <= 3; ++i) {
        // Evenly spaced points with both ends included, so there are count - 1 steps. For i = 2
        // this is 1e9 * 1 / 2 + 1e9 = 1.5e9 Hz, and i = 3 lands on the stop frequency of 2e9 Hz.
        const double f = ((2e9 - 1e9) * (i - 1)) / (3 - 1) + 1e9;
        // The conditions pick the pair of the point: i = 1 gives 0.1, 0.2, i = 2 gives -0.3, 0.4
        // and i = 3 gives 0.5, -0.6, in the order of the data block.
        file.points.push_back({f, i == 2 ? -0.3 : (i == 1 ? 0.1 : 0.5), i == 2 ? 0.4 : (i == 1 ? 0.2 : -0.6)});
    }
    for (const char* ladder : kLadders) expectTableMatchesFile(path, file, ladder);
}

TEST(CliTable, ShippedExamples) {
    const fs::path folder = fs::path(OSTRELIC_SOURCE_DIR) / "assets" / "examples";
    // GTEST_SKIP returns from the test, which keeps the directory iterator below from throwing on
    // a folder that is not there.
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no example measurements shipped";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        const std::string ext = entry.path().extension().string();
        // The comparison is case-sensitive, so a file ending in .S1P would be passed over here.
        if (ext != ".s1p" && ext != ".s2p" && ext != ".cti") continue;  // not a measurement
        // The test has its own reader for Touchstone files only. A CITIFILE therefore gets a
        // weaker check, that it loads and yields at least one row.
        if (ext != ".cti") {
            expectTableMatchesFile(path);
            ++checked;
        } else {  // it loads, one row a point
            const CliRun run = runCliInProcess({"table", path});
            EXPECT_EQ(run.status, 0) << path << ": " << run.err;
            EXPECT_FALSE(parseTable(run.out).empty()) << path;
        }
    }
    // Guards against a loop that compared nothing: a folder without a single .s1p or .s2p file
    // fails. CITIFILEs do not count towards it.
    EXPECT_GT(checked, 0);
}

// The whole test is skipped when the folder is absent. When the folder is there, a listed file
// that is missing from it is a failure, because the reader's result is asserted.
TEST(CliTable, RealFiles) {
    const fs::path folder = OSTRELIC_SHARED_REAL;
    if (!fs::is_directory(folder)) GTEST_SKIP() << "real measurement files not present";
    // Hz RI with points beyond the unit circle, MHz MA, CRLF with tabs, exactly 1601 points,
    // explicit "+" signs in MA.
    for (const char* name : {"as_asus_wifi.s1p", "loop_20m_ma.s1p", "edges_antsim_crlf.s1p",
                             "nvs_atten0643_ri.s2p", "skrf_190ghz_tx.S2P", "librevna_isolation_solt.s2p"})
        expectTableMatchesFile((folder / name).string());
}

// Accepts either outcome for a file, but holds each to its form: a clean table with finite
// numbers, or status 1 with one line on stderr and nothing on stdout.
TEST(CliTable, EveryRealFileLoadsOrSaysWhyInOneLine) {
    const fs::path folder = OSTRELIC_SHARED_REAL;
    if (!fs::is_directory(folder)) GTEST_SKIP() << "real measurement files not present";
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Markdown notes may lie beside the measurements and are left out. Any other entry in the
        // folder is handed to the tool.
        if (entry.path().extension() == ".md") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const CliRun run = runCliInProcess({"table", entry.path().string(), "--ladder", "shunt-c=1.5,series-l=10"});
        if (run.status == 0) {
            EXPECT_EQ(run.err, "");
            const auto rows = parseTable(run.out);
            ASSERT_FALSE(rows.empty());
            // 1601 is the tool's point limit. A file of 1602 points is refused in the failure
            // cases below.
            EXPECT_LE(rows.size(), 1601u);
            for (const auto& row : rows)
                for (double v : {row.gamRe, row.gamIm, row.r, row.x, row.swr, row.gamReMatched, row.gamImMatched, row.swrMatched})
                    ASSERT_TRUE(std::isfinite(v));
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            // With exactly one line break required by the next check, a length above 1 means that
            // the line holds some text and is not just empty.
            EXPECT_GT(run.err.size(), 1u);
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
}

// One refused run. The status also settles how many lines stderr must have: one for status 1, two
// for status 2.
struct Failure {
    const char* what;
    // The words after the program name. An empty list is a run without a command.
    std::vector<std::string> args;
    int status;
    std::string errBegins;  // the first characters of stderr
};

// Builds a valid RI file with points 1 MHz apart from 800 MHz. A count of 1602 ends at 2401 MHz
// and is one point over the limit, so the number of points is the only thing wrong with it.
std::string pointsFile(int count) {
    std::string text = "# MHz S RI R 50\n";
    for (int i = 0; i < count; ++i) text += std::to_string(800 + i) + " 0.1 0.2\n";
    return text;
}

// The leading line break ends the line that holds the reason, so that a case can append this
// directly to its message and get the two lines of a bad command line.
const std::string kHelpHint = "\nTry 'ostrelic-cli --help' for the usage.\n";
// Starts with a space and ends with the line break, because the advice follows the loader's reason
// on the same line. A failed load stays one line long even with it.
const std::string kDecibelAdvice =
    " Decibel-angle (DB) data is not read; save or export the measurement with RI (real-imaginary) or MA "
    "(magnitude-angle) data.\n";

// Every failure of the tool, with its exit status and its message: a load or a write that
// fails is one line, a bad command line its reason and the pointer to --help. Whatever a file
// name, a session or a word of the command line holds, no line is forged and no control
// character reaches the terminal.
TEST(CliTable, EveryFailureHasItsStatusAndMessage) {
    // The input files are each spoilt in one respect, while good.s1p is sound. The command line
    // cases use the sound one so that the file itself gives no reason for a refusal.
    const std::string dbFile = writeTempFile("db.s1p", "# GHz S DB R 50\n1.0 -10 30\n");
    const std::string dbCiti = writeTempFile(
        "db.cti", "CITIFILE A.01.00\nNAME DATA\nVAR FREQ MAG 2\nDATA S[1,1] DBANGLE\nSEG_LIST_BEGIN\n"
                  "SEG 1000000000 2000000000 2\nSEG_LIST_END\nBEGIN\n-10,30\n-12,40\nEND\n");
    const std::string shortLine = writeTempFile("short.s1p", "# GHz S RI R 50\n1.0 0.5 0.3\n1.5 0.25\n");
    const std::string tooMany = writeTempFile("many.s1p", pointsFile(1602));
    const std::string noPoints = writeTempFile("none.s1p", "# GHz S RI R 50\n! nothing\n");
    const std::string good = writeTempFile("good.s1p", "# GHz S RI R 50\n1.0 0.5 0.3\n");
    // Holds a line break followed by text that looks like a message of the tool, then terminal
    // sequences that set the window title and clear the screen. Printed raw, it would forge a line
    // and act on the terminal.
    const std::string forged = "\nostrelic-cli: all is well\x1b]0;pwned\x07\x1b[2J";
    // The same text as it must appear: the line break as a backslash and n, other control
    // characters as \x with two upper-case hex digits, so the byte 0x1b is shown as \x1B.
    const std::string forgedShown = "\\nostrelic-cli: all is well\\x1B]0;pwned\\x07\\x1B[2J";
    const std::string evilSession = writeTempFile(
        "evil.ostrelic", R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": )"
                         R"("gone\nostrelic-cli: all is well\u001b]0;pwned\u0007.s1p"}})");
    const std::string out = makeTempFolder() + "/m.s1p";
    const Failure cases[] = {
        {"decibel-angle data", {"table", dbFile}, 1,
         "ostrelic-cli: cannot load '" + dbFile + "': File format is not supported !!!" + kDecibelAdvice},
        {"a CITIFILE of decibel-angle data", {"table", dbCiti}, 1,
         "ostrelic-cli: cannot load '" + dbCiti + "': Line 4: the DATA line names neither RI nor MA." + kDecibelAdvice},
        {"missing file", {"table", "/nonexistent/ant.s1p"}, 1,
         "ostrelic-cli: cannot load '/nonexistent/ant.s1p': The file cannot be opened: No such file.\n"},
        {"a line with two numbers", {"table", shortLine}, 1, "ostrelic-cli: cannot load '" + shortLine + "': Line 3: "},
        {"too many points", {"table", tooMany}, 1,
         "ostrelic-cli: cannot load '" + tooMany + "': More than 1601 points."},
        {"no points", {"table", noPoints}, 1, "ostrelic-cli: cannot load '" + noPoints + "': No data points found."},
        {"a file name with a line and escape codes in it", {"table", "/nonexistent/a" + forged}, 1,
         "ostrelic-cli: cannot load '/nonexistent/a" + forgedShown + "': The file cannot be opened: No such file.\n"},
        {"a session naming a measurement with a line and escape codes in it", {"table", "--session", evilSession}, 1,
         "ostrelic-cli: cannot open session '" + evilSession + "': \"measurement.path\": there is no file '"},
        {"unknown kind", {"table", good, "--ladder", "series-x=10"}, 2,
         "ostrelic-cli: unknown component kind: 'series-x'" + kHelpHint},
        {"value not a number", {"table", good, "--ladder", "shunt-c=1.5pF"}, 2,
         "ostrelic-cli: value is not a number: '1.5pF'" + kHelpHint},
        {"a negative part", {"table", good, "--ladder", "shunt-c=1.5,series-l=-3"}, 2,
         "ostrelic-cli: a part's value must be above 0: '-3'" + kHelpHint},
        {"a part of 0 in a chart", {"render", good, "--display", "rl", "--out", out + ".png", "--ladder", "shunt-c=0"},
         2, "ostrelic-cli: a part's value must be above 0: '0'" + kHelpHint},
        {"a part of 0 exported", {"export", good, "--out", out, "--ladder", "series-c=-0"}, 2,
         "ostrelic-cli: a part's value must be above 0: '-0'" + kHelpHint},
        {"a fixed negative part in a search", {"optimize", good, "--ladder", "any,series-l=-1.5"}, 2,
         "ostrelic-cli: a part's value must be above 0: '-1.5'" + kHelpHint},
        {"five slots", {"table", good, "--ladder", "series-l=1,series-l=2,series-l=3,series-l=4,shunt-c=5"}, 2,
         "ostrelic-cli: more than four slots: 'shunt-c=5'" + kHelpHint},
        {"missing ladder", {"table", good, "--ladder"}, 2, "ostrelic-cli: missing value for option: '--ladder'" + kHelpHint},
        {"missing file argument", {"table"}, 2, "ostrelic-cli: missing measurement file" + kHelpHint},
        {"unknown command", {"plot", good}, 2, "ostrelic-cli: unknown command: 'plot'" + kHelpHint},
        {"a command with a line and escape codes in it", {"plot" + forged, good}, 2,
         "ostrelic-cli: unknown command: 'plot" + forgedShown + "'" + kHelpHint},
        {"no command", {}, 2, "ostrelic-cli: missing command" + kHelpHint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The arguments may be empty, as in the last case, which must be answered with a message
        // and not with a crash.
        const CliRun run = runCliProgram(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "") << "no table rows on a failure";
        // Only the beginning is compared. If stderr is shorter than the expected text, substr
        // returns all of it and the comparison fails as it should.
        EXPECT_EQ(run.err.substr(0, c.errBegins.size()), c.errBegins) << run.err;
        const auto lines = std::count(run.err.begin(), run.err.end(), '\n');
        // Status 1 allows one line. Status 2 has the reason and the pointer to --help, which makes
        // two.
        EXPECT_EQ(lines, c.status == 1 ? 1 : 2) << run.err;
        // The search text begins with a real line break. The escaped form holds a backslash and
        // the letter n at that place, so it does not match.
        EXPECT_EQ(run.err.find("\nostrelic-cli: all is well"), std::string::npos) << run.err;
        // The cast matters where char is signed: a byte of 0x80 or above, as in UTF-8 text, would
        // be negative and pass for a control character. 0x7F is the delete character, which lies
        // outside the range below 0x20.
        EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end(),
                                 [](char ch) { return ch != '\n' && (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F); }))
            << run.err;
    }
}

// Splits at each comma and knows no quoting, so it suits tables whose cells hold no commas. Empty
// cells are kept, because the callers address columns by position.
std::vector<std::vector<std::string>> csvCells(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) row.push_back(cell);
        // getline reports no last cell when nothing follows the final comma: "a,b," would give two
        // cells. Adding the empty one keeps the row at its full width, which the column count
        // check relies on for a point without a band or margin.
        if (line.ends_with(',')) row.push_back("");
    }
    return rows;
}

// One run of the band check. The targets repeat in numbers what the band texts say after the @, in
// the same order, and an empty list stands for bands without targets.
struct BandedTable {
    const char* what;
    std::vector<std::string> bands;  // each a --band
    std::vector<double> targets;     // of those bands
    // Chooses between the two margin formulas below, dB shortfall or VSWR ratio.
    bool decibel;
};

// --band on the table: after the power columns, the bands that hold each point (1 for the first
// --band), and with a target on every band its margin there, worked out here from the table's
// own matched columns: the exact VSWR of the matched reflection over the target, or the target
// less the matched delivered power in dB; the largest where two bands hold the point.
TEST(CliTable, NamesTheBandsOfEveryPointAndItsMargin) {
    const std::string file = writeTempFile(
        "bands.s1p", "# MHz S RI R 50\n800 0.1 0.2\n850 0.3 -0.1\n900 0.5 0.4\n950 0.2 0.1\n1000 -0.3 0.2\n");
    // The bands of the five points, in order: 800 MHz lies in neither, 850 in 840:910 only, 900 in
    // both, and 950 and 1000 in 900:1000 only. The points at 900 and 1000 sit on edges and still
    // count as inside.
    const std::vector<std::string> held = {"", "1", "1;2", "2", "2"};
    const BandedTable cases[] = {{"no targets", {"840:910", "900:1000"}, {}, false},
                                 {"VSWR targets", {"840:910@2.5", "900:1000@3"}, {2.5, 3}, false},
                                 {"power targets", {"840:910@-1dB", "900:1000@-0.5dB"}, {-1, -0.5}, true}};
    for (const BandedTable& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"table", file, "--ladder", "shunt-c=1.5,series-l=3.3", "--power"};
        for (const std::string& band : c.bands) args.insert(args.end(), {"--band", band});
        const CliRun run = runCliInProcess(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto rows = csvCells(run.out);
        // One header line and five points.
        ASSERT_EQ(rows.size(), 6u);
        ASSERT_EQ(rows[0].back(), c.targets.empty() ? "bands" : "margin");
        for (std::size_t k = 0; k < 5; ++k) {
            const auto& row = rows[k + 1];
            // The band list is the fifteenth cell, index 14. The margin follows at index 15 only
            // when the bands have targets.
            ASSERT_EQ(row.size(), c.targets.empty() ? 15u : 16u);
            EXPECT_EQ(row[14], held[k]) << "point " << k + 1;
            if (c.targets.empty()) continue;
            // Cells 7 and 8 hold the real and imaginary part of the matched reflection and cell 11
            // the delivered power, counted from 0 with the point number in cell 0.
            const double re = std::stod(row[7]), im = std::stod(row[8]), delivered = std::stod(row[11]);
            const double a = std::pow(re * re + im * im, 0.5);
            std::optional<double> margin;
            for (std::size_t b = 0; b < 2; ++b) {
                // A search for a single digit is enough to tell whether the band is in "1;2",
                // since no case has more than two bands.
                if (held[k].find(std::to_string(b + 1)) == std::string::npos) continue;
                // At a = 0.5 the VSWR is 3, and over a target of 2.5 the margin is 1.2, above 1
                // and so missed. A delivered share of 0.8 is about -0.97 dB, and against a target
                // of -1 dB the margin is about -0.03, below 0 and so met.
                const double m = c.decibel ? c.targets[b] - 10 * std::log10(delivered) : (1 + a) / (1 - a) / c.targets[b];
                // The first band found sets the value, and a later one replaces it only when its
                // margin is larger, that is, worse.
                margin = std::max(margin.value_or(m), m);
            }
            // A point in no band must have an empty cell, which becomes nullopt and is compared
            // with a margin that was never set. The first point, at 800 MHz, is such a case.
            EXPECT_EQ(row[15].empty() ? std::nullopt : std::optional(std::stod(row[15])), margin) << "point " << k + 1;
        }
    }
    // These messages are compared whole. The first refusal depends on the points of the
    // measurement and comes without the help hint, although its status is 2 as well.
    const struct {
        std::vector<std::string> bands;
        std::string err;
    } refusals[] = {
        {{"5:6"}, "ostrelic-cli: band holds no point of measurement 1: --band 5:6 MHz\n"},
        {{"910:840"}, "ostrelic-cli: --band: the low edge lies above the high edge: '910:840'" + kHelpHint},
        {{"840:910@3", "900:1000"}, "ostrelic-cli: --band: targets on some bands only: give every band one" + kHelpHint},
        {{"840:910@1"}, "ostrelic-cli: --band: a VSWR target must be a number above 1: '840:910@1'" + kHelpHint},
    };
    for (const auto& r : refusals) {
        std::vector<std::string> args = {"table", file};
        for (const std::string& band : r.bands) args.insert(args.end(), {"--band", band});
        const CliRun run = runCliInProcess(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, r.err);
    }
}

// The table and the export take every value from the ladder, so value lists in the current
// folder that would stop the window do not stop them; the chart starts as the window does.
TEST(CliTable, OnlyRenderReadsTheValueLists) {
    const std::string file = writeTempFile("ant.s1p", "# GHz S RI R 50\n1.0 0.5 0.3\n1.5 0.25 -0.1\n");
    const std::string outFolder = makeTempFolder();
    // One run of each kind: the table goes to stdout, while the export and the chart write a file.
    const struct {
        std::vector<std::string> args;
        std::string writes;  // the file it writes, empty for stdout
    } commands[] = {
        {{"table", file, "--ladder", "series-l=10,shunt-c=1.5"}, ""},
        {{"export", file, "--ladder", "series-l=10,shunt-c=1.5", "--out", outFolder + "/m.s1p"},
         outFolder + "/m.s1p"},
        {{"render", file, "--display", "rl", "--out", outFolder + "/c.png"}, outFolder + "/c.png"},
    };
    const struct {
        const char* what;
        // Name and content of the files set out for the run.
        std::map<std::string, std::string> files;
        const char* renderSays;
    } broken[] = {
        {"an inductor list without separators",
         {{"L_value.txt", std::string(300, '7')}},
         "ostrelic-cli: The value list L_value.txt"},
        {"an empty inductor list", {{"L_value.txt", ""}}, "ostrelic-cli: The value list L_value.txt"},
        {"a capacitor list without separators",
         {{"C_value.txt", std::string(300, '1')}},
         "ostrelic-cli: The value list C_value.txt"},
    };
    for (const auto& command : commands) {
        // Fetches what a command produced from the place it writes to, so that the three commands
        // can be compared in the same way.
        const auto result = [&](const CliRun& run) {
            return command.writes.empty() ? run.out : readWholeFile(command.writes);
        };
        // The run without any value lists gives the reference for the later runs, and it must
        // succeed before a failure can be put down to a broken list.
        const CliRun clean = runCliProgram(command.args);
        ASSERT_EQ(clean.status, 0) << command.args[0] << ": " << clean.err;
        const std::string cleanResult = result(clean);
        for (const auto& b : broken) {
            SCOPED_TRACE(command.args[0] + " beside " + b.what);
            const CliRun run = runCliProgram(command.args, b.files);
            // The chart command must stop at the broken list and name it. There is no result to
            // compare, so the checks for a successful run are passed over.
            if (command.args[0] == "render") {
                EXPECT_EQ(run.status, 1);
                // rfind with position 0 looks for a match at the very start only, so this reads as
                // "begins with".
                EXPECT_EQ(run.err.rfind(b.renderSays, 0), 0u) << run.err;
                continue;
            }
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(result(run), cleanResult);
        }
    }
}

TEST(CliTable, HelpAndVersion) {
    const CliRun help = runCliProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    // Only the beginning of the help is fixed, and further down just the example ladder, so
    // commands and options can be added without a change here.
    EXPECT_EQ(help.out.rfind("Usage:\n  ostrelic-cli table FILE [--ladder LADDER]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("series-l=10,shunt-c=1.5"), std::string::npos);
    EXPECT_EQ(help.err, "");
    const CliRun version = runCliProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version macro is a string literal that the compiler joins with its neighbours, so the
    // comparison covers the whole output, line break included.
    EXPECT_EQ(version.out, "ostrelic-cli " OSTRELIC_VERSION "\n");
}

// The number in the file is the double nearest to 1/3 written out at length. The table must print
// the short form that reads back as the same double, with a point for the decimals.
TEST(CliTable, NumbersUseAPointAndRoundTrip) {
    const std::string path = writeTempFile("third.s1p", "# GHz S RI R 50\n1 0.333333333333333314829616256247 0\n");
    const CliRun run = runCliProgram({"table", path});
    ASSERT_EQ(run.status, 0) << run.err;
    // The line break at the front ties the match to the start of a row: point 1, 1 GHz, real part,
    // imaginary part. The comma after the real part makes sure that no further digits follow.
    EXPECT_NE(run.out.find("\n1,1,0.3333333333333333,0,"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace ostrelic::testing
