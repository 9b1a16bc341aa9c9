// Lossy parts on the command line: --inductor-q and --capacitor-q for every command that
// applies a ladder, the refusals of bad models, table --power, and the exported and drawn
// lossy ladder; without them every output is the ideal one, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cli/args.h"
#include "form/writers.h"
#include "support/cli_run.h"

namespace ostrelic::testing {
namespace {

const std::string kDualBand = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";
// The worst VSWR and delivered power expected by the power test were worked out for this ladder on
// this antenna; changing either calls for new figures there.
const std::string kLadder = "shunt-c=0.4,series-l=4.3";

// Calls the parser directly. No a.s1p is created here, so parsing has to succeed without the
// measurement.
TEST(LossyPartsArguments, ModelsAreReadForEveryLadderCommand) {
    // The first list names its type so that the compiler can deduce the element type of the whole
    // braced list; the nested braces after it could not supply one.
    for (const std::vector<std::string>& head : {std::vector<std::string>{"table", "a.s1p"},
                                                {"render", "a.s1p", "--display", "vswr", "--out", "c.png"},
                                                {"export", "a.s1p", "--ladder", "series-l=1", "--out", "-"},
                                                {"optimize", "a.s1p", "--ladder", "series-l"}}) {
        std::vector<std::string> args = head;
        // Mixes the two spellings, value as the next argument and value after an equals sign,
        // since both must give the same kind of result.
        args.insert(args.end(), {"--inductor-q", "50@900", "--capacitor-q=200@1000^-0.5", "--inductor-cp", "0.12",
                                 "--capacitor-esl=0.4"});
        const cli::ArgumentsResult got = cli::parseArguments(args);
        ASSERT_TRUE(got.ok()) << head[0] << ": " << got.error->reason;
        // No exponent was given for the inductor, so 0.5 is its default. The capacitor's -0.5 was
        // given and replaces its own default, which the export test shows to be -1.
        EXPECT_EQ(got.arguments.parts.inductor, (PartModel{50, 900, 0.5}));
        EXPECT_EQ(got.arguments.parts.capacitor, (PartModel{200, 1000, -0.5}));
        EXPECT_EQ(got.arguments.parts.inductorCpPf, 0.12);
        EXPECT_EQ(got.arguments.parts.capacitorEslNh, 0.4);
        EXPECT_FALSE(got.arguments.power);
        // Part libraries in place of the models.
        args = head;
        // Starts again from the bare command, so the libraries are parsed without the models of
        // the previous step.
        args.insert(args.end(), {"--inductor-lib", "L", "--capacitor-lib", "C"});
        const cli::ArgumentsResult libraries = cli::parseArguments(args);
        ASSERT_TRUE(libraries.ok()) << head[0];
        EXPECT_EQ(libraries.arguments.inductorLibrary, "L");
        EXPECT_EQ(libraries.arguments.capacitorLibrary, "C");
    }
    const cli::ArgumentsResult plain = cli::parseArguments({"table", "a.s1p"});
    EXPECT_TRUE(plain.arguments.parts.ideal());
    EXPECT_TRUE(cli::parseArguments({"table", "a.s1p", "--power"}).arguments.power);
}

struct Refusal {
    std::vector<std::string> args;
    std::string line;  // the first line of stderr
};

TEST(LossyPartsArguments, BadModelsExitTwoWithOneLineNamingTheOption) {
    // Zero, negative, non-numeric and nan values of Q0 share one message. The nan case matters
    // because comparisons with it are false, so a test for "zero or less" alone would let it
    // through. A value without the @ part gets the message about the expected form instead.
    const std::vector<Refusal> cases = {
        {{"table", "a.s1p", "--inductor-q", "0@900"}, "ostrelic-cli: --inductor-q: Q0 must be a positive number: '0@900'"},
        {{"table", "a.s1p", "--inductor-q", "-3@900"}, "ostrelic-cli: --inductor-q: Q0 must be a positive number: '-3@900'"},
        {{"render", "a.s1p", "--display", "smith", "--out", "c.png", "--capacitor-q", "x@1000"},
         "ostrelic-cli: --capacitor-q: Q0 must be a positive number: 'x@1000'"},
        {{"export", "a.s1p", "--ladder", "series-l=1", "--out", "-", "--capacitor-q", "200"},
         "ostrelic-cli: --capacitor-q: expected Q0@F0MHZ[^EXP]: '200'"},
        {{"table", "a.s1p", "--inductor-q", "50@0"}, "ostrelic-cli: --inductor-q: F0 must be a positive number of MHz: '50@0'"},
        {{"table", "a.s1p", "--inductor-q", "50@-900"},
         "ostrelic-cli: --inductor-q: F0 must be a positive number of MHz: '50@-900'"},
        {{"table", "a.s1p", "--inductor-q", "50@900^two"},
         "ostrelic-cli: --inductor-q: the exponent must be a number: '50@900^two'"},
        {{"optimize", "a.s1p", "--ladder", "series-l", "--inductor-q", "nan@900"},
         "ostrelic-cli: --inductor-q: Q0 must be a positive number: 'nan@900'"},
        {{"table", "a.s1p", "--inductor-q"}, "ostrelic-cli: missing value for option: '--inductor-q'"},
        {{"table", "a.s1p", "--inductor-q", "50@900", "--inductor-q", "60@900"},
         "ostrelic-cli: option given twice: '--inductor-q'"},
        {{"table", "a.s1p", "--power=yes"}, "ostrelic-cli: option takes no value: '--power'"},
        {{"render", "a.s1p", "--display", "smith", "--out", "c.png", "--power"},
         "ostrelic-cli: option not taken by render: '--power'"},
    };
    for (const Refusal& c : cases) {
        const CliRun run = runCliInProcess(c.args);
        EXPECT_EQ(run.status, 2) << c.line;
        // Just the first line is compared, so further text on standard error does not fail the
        // case; standard output must stay empty.
        EXPECT_EQ(linesOf(run.err).at(0), c.line);
        EXPECT_EQ(run.out, "");
    }
}

TEST(LossyPartsTable, PowerColumnsFollowTheOthersAndAddUp) {
    // The ideal table without --power is the baseline for both passes below: its row count for
    // both, its text for the ideal one.
    const CliRun plain = runCliInProcess({"table", kDualBand, "--ladder", kLadder});
    for (const bool lossy : {false, true}) {
        std::vector<std::string> args = {"table", kDualBand, "--ladder", kLadder, "--power"};
        if (lossy) args.insert(args.end(), {"--inductor-q", "50@900", "--capacitor-q", "200@1000"});
        const CliRun run = runCliInProcess(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto lines = linesOf(run.out), plainLines = linesOf(plain.out);
        // --power adds columns, not rows.
        ASSERT_EQ(lines.size(), plainLines.size());
        EXPECT_EQ(lines[0], std::string(kTableHeader) + "," + std::string(kPowerColumnsHeader));
        // Starting values that real points replace: a VSWR is at least 1, and the delivered share
        // of the power is at most 1.
        double worstVswr = 0, worstDelivered = 1;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto fields = split(lines[i], ',');
            // Ten ordinary columns followed by four for power.
            ASSERT_EQ(fields.size(), 14u);
            if (!lossy) {
                // Takes one character more than the baseline line so that the comma is compared
                // too. Without it, a last field of 2.5 would also accept 2.57.
                EXPECT_EQ(lines[i].substr(0, plainLines[i].size() + 1), plainLines[i] + ",");  // the same first columns
            }
            const double gamRe = std::stod(fields[7]), gamIm = std::stod(fields[8]);
            const double deliveredMeas = std::stod(fields[10]), delivered = std::stod(fields[11]);
            const double reflected = std::stod(fields[12]), dissipated = std::stod(fields[13]);
            // An exact comparison works only if the printed numbers carry enough digits to read
            // back as the doubles the program squared. The sum below adds three rounded shares, so
            // it gets a small tolerance.
            EXPECT_EQ(reflected, gamRe * gamRe + gamIm * gamIm);
            EXPECT_NEAR(delivered + reflected + dissipated, 1, 1e-15);
            if (lossy) {
                EXPECT_GT(dissipated, 0);
            } else {
                // Ideal parts must give exactly zero, not merely a tiny rounding remainder.
                EXPECT_EQ(dissipated, 0);
            }
            const double measRe = std::stod(fields[2]), measIm = std::stod(fields[3]);
            // Without the ladder, whatever is not reflected is delivered: a reflection of
            // magnitude 0.6 leaves 1 - 0.36 = 0.64. This column must hold with lossy parts as
            // well, since they do not touch the measurement.
            EXPECT_EQ(deliveredMeas, 1 - (measRe * measRe + measIm * measIm));
            const double mhz = std::stod(fields[1]) * 1000;
            // Points between the two bands are left out of the worst figures; the band edges count
            // as inside.
            if ((mhz >= 824 && mhz <= 894) || (mhz >= 1850 && mhz <= 1990)) {
                // The reflected share is the squared magnitude, so its root gives the VSWR: a
                // share of 0.25 has magnitude 0.5 and VSWR 1.5 / 0.5 = 3.
                const double a = std::sqrt(reflected);
                worstVswr = std::max(worstVswr, (1 + a) / (1 - a));
                worstDelivered = std::min(worstDelivered, delivered);
            }
        }
        // The shipped dual-band example: the lossy parts lower the worst VSWR over both bands
        // while less power reaches the antenna.
        EXPECT_NEAR(worstVswr, lossy ? 2.574 : 2.625, 5e-4);
        // The ideal figures agree with each other: VSWR 2.625 means a magnitude of 1.625 / 3.625 =
        // 0.448, so about 0.799 is delivered, or -0.97 dB. With losses the VSWR alone no longer
        // tells the delivered power, which is why both are checked. The 0.005 dB tolerance is well
        // below the 0.06 dB between the two cases.
        EXPECT_NEAR(10 * std::log10(worstDelivered), lossy ? -1.03 : -0.97, 5e-3);
    }
}

TEST(LossyPartsTable, ChangeTheMatchedColumnsOnly) {
    const CliRun ideal = runCliInProcess({"table", kDualBand, "--ladder", kLadder});
    const CliRun lossy = runCliInProcess({"table", kDualBand, "--ladder", kLadder, "--inductor-q", "50@900"});
    ASSERT_EQ(ideal.status, 0);
    ASSERT_EQ(lossy.status, 0);
    const auto idealLines = linesOf(ideal.out), lossyLines = linesOf(lossy.out);
    ASSERT_EQ(lossyLines.size(), idealLines.size());
    EXPECT_EQ(lossyLines[0], std::string(kTableHeader));
    for (std::size_t i = 1; i < idealLines.size(); ++i) {
        const auto a = split(idealLines[i], ','), b = split(lossyLines[i], ',');
        ASSERT_EQ(b.size(), 10u);
        // Columns 0 to 6 are compared as text, so even a change in the last printed digit fails.
        for (std::size_t c = 0; c < 7; ++c) EXPECT_EQ(a[c], b[c]) << "line " << i << ", column " << c;
        // The last column has to differ at every point, which shows that the model reaches the
        // whole sweep and not just its reference frequency of 900 MHz.
        EXPECT_NE(a[9], b[9]) << "line " << i;
    }
}

// Gives the same part options to `export` and `table` and requires the exported data lines to
// repeat the table's frequency and matched reflection character for character.
TEST(LossyPartsExport, WritesTheLossyMatchedReflectionAndNamesTheParts) {
    const std::vector<std::string> parts = {"--inductor-q", "50@900", "--capacitor-q", "200@1000"};
    std::vector<std::string> exportArgs = {"export", kDualBand, "--ladder", kLadder, "--out", "-"};
    std::vector<std::string> tableArgs = {"table", kDualBand, "--ladder", kLadder};
    exportArgs.insert(exportArgs.end(), parts.begin(), parts.end());
    tableArgs.insert(tableArgs.end(), parts.begin(), parts.end());
    const CliRun exported = runCliInProcess(exportArgs), table = runCliInProcess(tableArgs);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const auto lines = linesOf(exported.out), rows = linesOf(table.out);
    // The exponents were not given on the command line; the file spells out the defaults, 0.5 for
    // inductors and -1 for capacitors.
    EXPECT_EQ(lines[3], "! Lossy parts: inductors Q 50@900^0.5, capacitors Q 200@1000^-1");
    EXPECT_EQ(lines[4], "# GHz S RI R 50");
    // Five header lines in the export against one in the table. Row 1 of the table therefore pairs
    // with index 5 of the export, the offset of 4 used below.
    ASSERT_EQ(lines.size() - 5, rows.size() - 1);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto row = split(rows[i], ',');
        EXPECT_EQ(lines[i + 4], row[1] + " " + row[7] + " " + row[8]);
    }
    const CliRun ideal = runCliInProcess({"export", kDualBand, "--ladder", kLadder, "--out", "-"});
    // With ideal parts the header is one line shorter, and the option line moves up to index 3.
    EXPECT_EQ(linesOf(ideal.out)[3], "# GHz S RI R 50");  // no line about ideal parts
}

TEST(LossyPartsRender, DrawsTheLossyTrace) {
    const std::string folder = makeTempFolder();
    // The output path must stay the last argument, because the second run replaces it through
    // back().
    std::vector<std::string> args = {"render", kDualBand, "--ladder", kLadder, "--display", "vswr", "--out", folder + "/ideal.png"};
    ASSERT_EQ(runCliInProcess(args).status, 0);
    // Has to come before the inductor option is appended; afterwards back() would be the model's
    // value instead of the path.
    args.back() = folder + "/lossy.png";
    args.insert(args.end(), {"--inductor-q", "20@900"});
    ASSERT_EQ(runCliInProcess(args).status, 0);
    // Compares the image files byte by byte: this shows that the model changes the drawing, not
    // that the new trace is the right one.
    EXPECT_NE(readWholeFile(folder + "/ideal.png"), readWholeFile(folder + "/lossy.png"));
}

}  // namespace
}  // namespace ostrelic::testing
