// The command line of ostrelic-cli: the argument structure.
#include <gtest/gtest.h>

#include <limits>

#include "cli/args.h"
#include "matching/ladder_text.h"

namespace ostrelic::cli {
namespace {

using enum PartKind;

// Checks how the words after the program name become a command structure, and how a bad line
// becomes one error. Each test hands parseArguments a word list and looks at ok() first: on
// success the fields of arguments are compared, otherwise the reason and word of error. Good lines
// cover every command but session, whose faults stand in the table of bad lines. The last test
// turns such a reason and word into the text shown to the user.
TEST(Arguments, ReadsEachCommand) {
    auto r = parseArguments({"table", "ant.s1p"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.arguments.command, Command::Table);
    EXPECT_EQ(r.arguments.file, "ant.s1p");
    EXPECT_FALSE(r.arguments.ladder.has_value());

    // The value joined by an equals sign may hold another one: --ladder=series-l=10 splits at the
    // first, leaving series-l=10 as the ladder. The file may also follow the options.
    r = parseArguments({"table", "--ladder=series-l=10", "ant.s1p"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.arguments.ladder, (Ladder{{PartKind::SeriesL, 10.0}}));

    // Both spellings of an option are mixed here, and --band2 comes before --band1: the name, not
    // the order on the line, picks the slot in bands.
    r = parseArguments({"render", "ant.s1p", "--display", "rl", "--out", "c.png", "--ladder",
                        "shunt-c=1.5", "--band2", "1850:1990", "--band1=824.5:894"});
    // The streamed reason is evaluated when the assertion fails, so error is not dereferenced on a
    // line that parsed.
    ASSERT_TRUE(r.ok()) << r.error->reason;
    EXPECT_EQ(r.arguments.command, Command::Render);
    EXPECT_EQ(r.arguments.display, Display::ReturnLoss);
    EXPECT_EQ(r.arguments.out, "c.png");
    EXPECT_EQ(r.arguments.ladder, (Ladder{{PartKind::ShuntC, 1.5}}));
    // Edges stay as the text typed, so a later message can repeat them unchanged.
    EXPECT_EQ(r.arguments.bands[0], (BandEdges{"824.5", "894"}));
    EXPECT_EQ(r.arguments.bands[1], (BandEdges{"1850", "1990"}));

    r = parseArguments({"render", "ant.s1p", "--display", "vswr", "--out", "c.png"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.arguments.display, Display::Vswr);
    // Bands that were not given are empty, not zero. The result is assigned afresh, so nothing of
    // the earlier line's bands may show up here.
    EXPECT_FALSE(r.arguments.bands[0] || r.arguments.bands[1]);

    r = parseArguments({"export", "ant.s1p", "--out", "m.s1p", "--ladder", "series-c=2"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.arguments.command, Command::Export);
    EXPECT_EQ(r.arguments.out, "m.s1p");

    // A word after an option is its value unless it is an option name: a negative band edge,
    // standard output.
    r = parseArguments({"render", "ant.s1p", "--display", "rl", "--out", "c.png", "--band1", "-5:-1", "--band2",
                        "-1e3:2e3"});
    ASSERT_TRUE(r.ok()) << r.error->reason;
    EXPECT_EQ(r.arguments.bands[0], (BandEdges{"-5", "-1"}));
    EXPECT_EQ(r.arguments.bands[1], (BandEdges{"-1e3", "2e3"}));
    // A lone dash is accepted as an export's output, while the table of bad lines below refuses it
    // for render.
    r = parseArguments({"export", "ant.s1p", "--out", "-", "--ladder", "series-c=2"});
    ASSERT_TRUE(r.ok()) << r.error->reason;
    EXPECT_EQ(r.arguments.out, "-");
    r = parseArguments({"export", "ant.s1p", "--network", "n.s2p", "--ladder", "series-c=2", "--netlist=-"});
    ASSERT_TRUE(r.ok()) << r.error->reason;
    // With --network or --netlist present, export can do without --out, which then stays empty.
    // outputsOf leaves the empty one out and gives the network before the netlist.
    EXPECT_EQ(r.arguments.out, "");
    EXPECT_EQ(r.arguments.network, "n.s2p");
    EXPECT_EQ(r.arguments.netlist, "-");
    EXPECT_EQ(outputsOf(r.arguments), (std::vector<std::string>{"n.s2p", "-"}));

    // The first list spells out its type because the loop deduces the element type from it. In the
    // last one --help wins although table has no file.
    for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"}, {"-h"}, {"table", "--help"}})
        EXPECT_EQ(parseArguments(help).arguments.command, Command::Help);
    EXPECT_EQ(parseArguments({"--version"}).arguments.command, Command::Version);
}

// One refused command line and the two halves of its error. An empty word means that there is
// nothing to quote, as when something is missing rather than wrong.
struct BadLine {
    std::vector<std::string> args;
    const char* reason;
    const char* word;
};

TEST(Arguments, BadCommandLinesNameTheOffendingWord) {
    // The word is the smallest piece at fault: 800:9x0 names 9x0, :900 names the empty low edge,
    // and --ladder= names the option without its sign. An option name is not taken as a value, so
    // --ladder --out x lacks the ladder's value. 1e999 is a number too large for a double and gets
    // a reason of its own. With --session the file is no longer asked for, and render lacks --out
    // rather than --display.
    const BadLine cases[] = {
        {{}, "missing command", ""},
        {{"tabel", "a.s1p"}, "unknown command", "tabel"},
        {{"--frobnicate"}, "unknown option", "--frobnicate"},
        {{"--version", "x"}, "unexpected argument", "x"},
        {{"table"}, "missing measurement file", ""},
        {{"table", ""}, "missing measurement file", ""},
        {{"table", "a.s1p", "b.s1p"}, "unexpected argument", "b.s1p"},
        {{"table", "a.s1p", "--ladder"}, "missing value for option", "--ladder"},
        {{"table", "a.s1p", "--ladder", "--out", "x"}, "missing value for option", "--ladder"},
        {{"table", "a.s1p", "--ladder="}, "missing value for option", "--ladder"},
        {{"table", "a.s1p", "--out", "x"}, "option not taken by table", "--out"},
        {{"table", "a.s1p", "--colour", "red"}, "unknown option", "--colour"},
        {{"table", "a.s1p", "--ladder", "series-l=1", "--ladder", "shunt-c=1"}, "option given twice", "--ladder"},
        {{"table", "a.s1p", "--ladder", "bogus=1"}, "unknown component kind", "bogus"},
        {{"render", "a.s1p", "--out", "x.png"}, "missing option", "--display"},
        {{"render", "a.s1p", "--display", "rl"}, "missing option", "--out"},
        {{"render", "a.s1p", "--display", "polar", "--out", "x"}, "display must be smith, vswr or rl", "polar"},
        {{"render", "a.s1p", "--display", "rl", "--out", "x", "--band1", "800"}, "band edges must be LO:HI in MHz", "800"},
        {{"render", "a.s1p", "--display", "rl", "--out", "x", "--band2", "800:9x0"}, "band edge is not a number", "9x0"},
        {{"render", "a.s1p", "--display", "rl", "--out", "x", "--band2", ":900"}, "band edge is not a number", ""},
        {{"render", "a.s1p", "--display", "rl", "--out", "x", "--band2", "800:1e999"}, "band edge is out of range",
         "1e999"},
        {{"render", "a.s1p", "--display", "rl", "--out", "-"}, "an image goes to a file, not to standard output", "-"},
        {{"render", "a.s1p", "--display", "rl", "--out", "x", "--band1", "--band2", "1:2"}, "missing value for option",
         "--band1"},
        {{"export", "a.s1p", "--out", "m.s1p"}, "missing option", "--ladder"},
        {{"export", "a.s1p", "--ladder", "series-l=1"}, "missing an output: --out, --network or --netlist", ""},
        {{"export", "a.s1p", "--ladder", "series-l=1", "--out", "m", "--network", "m"}, "two outputs are the same", "m"},
        {{"export", "a.s1p", "--ladder", "series-l=1", "--network", "-", "--netlist", "-"}, "two outputs are the same",
         "-"},
        {{"export", "a.s1p", "--ladder", "series-l=1", "--netlist"}, "missing value for option", "--netlist"},
        {{"export", "a.s1p", "--ladder", "series-l=1", "--out", "m", "--display", "rl"}, "option not taken by export", "--display"},
        {{"table", "a.s1p", "--session", "s.ostrelic"}, "the session names the measurement file; give no FILE", "a.s1p"},
        {{"render", "--session", "s.ostrelic"}, "missing option", "--out"},
        {{"export", "--session", "s.ostrelic", "--ladder", "shunt-c", "--out", "-"}, "expected KIND=VALUE", "shunt-c"},
        {{"session", "a.s1p"}, "missing option", "--out"},
        {{"session", "--out", "s.ostrelic"}, "missing measurement file", ""},
        {{"session", "a.s1p", "--out", "s", "--session", "t"}, "option not taken by session", "--session"},
        {{"session", "a.s1p", "--out", "s", "--top", "3"}, "option not taken by session", "--top"},
    };
    for (const auto& c : cases) {
        const auto r = parseArguments(c.args);
        // This must stop the test, since the next lines dereference error, which a line that
        // parsed would not have.
        ASSERT_FALSE(r.ok()) << c.reason;
        EXPECT_EQ(r.error->reason, c.reason);
        EXPECT_EQ(r.error->word, c.word) << c.reason;
    }
}

TEST(Arguments, ErrorLineQuotesTheWord) {
    EXPECT_EQ(syntaxErrorLine({"unknown command", "tabel"}), "ostrelic-cli: unknown command: 'tabel'");
    // An empty word drops the colon and the quotes too, not just the text between them.
    EXPECT_EQ(syntaxErrorLine({"missing command", ""}), "ostrelic-cli: missing command");
    // One line, whatever the word holds.
    EXPECT_EQ(syntaxErrorLine({"unknown command", "ta\nble\x1b[2J"}), "ostrelic-cli: unknown command: 'ta\\nble\\x1B[2J'");
}

}  // namespace
}  // namespace ostrelic::cli
