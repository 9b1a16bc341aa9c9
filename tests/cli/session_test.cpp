// `--session` and `ostrelic-cli session`: a session made by the tool gives, command by
// command, what the same setup on the command line gives, options given beside it override
// it, and a session that does not open is refused with its own exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "work/session.h"
#include "support/cli_run.h"
#include "support/part_library_fixture.h"

namespace ostrelic::testing {
namespace {

namespace fs = std::filesystem;

// The path is built from the source folder, so it holds whatever folder the test or the tool runs
// in. The refusal test below also names this file as an output.
const std::string kExample = std::string(OSTRELIC_SOURCE_DIR) + "/assets/examples/dualband_antenna_ri.s1p";
const std::string kSecondExample = std::string(OSTRELIC_SOURCE_DIR) + "/assets/examples/dualband_antenna_seg.cti";

// The shipped lists, in the folder the program runs in.
std::map<std::string, std::string> shippedLists() {
    // The files are read again on each call, so a run gets the lists as they stand in the source
    // tree. The keys are bare file names, without the assets folder.
    const std::string assets = std::string(OSTRELIC_SOURCE_DIR) + "/assets/";
    return {{"L_value.txt", readWholeFile(assets + "L_value.txt")}, {"C_value.txt", readWholeFile(assets + "C_value.txt")}};
}

// Both tests start the tool through this function, so that the two runs being compared see the
// same value lists.
CliRun run(const std::vector<std::string>& args) { return runCliProgram(args, shippedLists()); }

// Work expects `session` to accept both values; one such as 0.33 pF is refused, as a case below
// shows. The optimize cases repeat the kinds by hand as "shunt-c,series-l", so a change here must
// be made there too.
const std::string kLadder = "shunt-c=0.3,series-l=4.3";

// A session made by the tool; `more` adds options of `session`.
struct Work {
    fs::path folder = makeTempFolder();
    fs::path session = folder / "work.ostrelic";
    explicit Work(const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"session", kExample, "--ladder", kLadder, "--band1", "824:894", "--display", "vswr"};
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), {"--out", session.string()});
        const CliRun made = run(args);
        EXPECT_EQ(made.status, 0) << made.err;
    }
    std::string out(const char* name) const { return (folder / name).string(); }
    // The session with a change made to its file.
    void edit(const std::function<void(Session&)>& change) const {
        auto read = readSessionFile(session.string());
        Session& s = std::get<Session>(read);
        change(s);
        std::ofstream(session) << sessionText(s);
    }
    // The session with a measurement added beside the loaded one.
    void add(const std::string& file) const {
        edit([&file](Session& s) {
            s.work.measurements.push_back({file, "free space", true, {}, std::nullopt});
            s.recorded.emplace_back();
        });
    }
};

// One command spelled in two ways that must give the same result. The test puts the command, the
// session or the measurement in front, so neither list repeats them.
struct Same {
    std::string command;
    const char* what;
    std::vector<std::string> fromSession;  // after the command and --session
    std::vector<std::string> spelledOut;   // after the command and the file
    bool image = false;                    // render: the images each writes compared byte for byte
};

// Radiation efficiency files beside the sessions, each over both examples' bands.
const std::string kEfficiencyFolder = makeTempFolder();
std::string efficiencyFile(const char* name, const char* text) {
    const std::string path = kEfficiencyFolder + "/" + name;
    std::ofstream(path) << text;
    return path;
}
const std::string kFreeSpace = efficiencyFile("free.csv", "frequency_mhz,efficiency\n600,0.35\n1000,0.6\n2500,0.5\n");
const std::string kHand = efficiencyFile("hand.csv", "frequency_mhz,efficiency_db\n600,-6\n2500,-3.5\n");

TEST(CliSession, GivesWhatTheSameCommandLineGivesAndOptionsOverrideIt) {
    const Work work, lossy({"--capacitor-q", "200@1000^-1"}), two, efficient;
    // Efficiency files given to `session`: once for every measurement, and once for each.
    const Work oneFile({"--efficiency", kFreeSpace}), eachFile({kSecondExample, "--efficiency", kFreeSpace, "--efficiency", kHand}),
        twoOneFile({kSecondExample, "--efficiency", kHand});
    two.add(kSecondExample);
    const std::string efficiency = efficient.out("efficiency.csv");
    std::ofstream(efficiency) << "frequency_mhz,efficiency_db\n600,-4\n900,-2.5\n2500,-1\n";
    efficient.edit([](Session& s) { s.recorded[0].efficiency.path = "efficiency.csv"; });
    const std::vector<std::pair<const Work*, Same>> cases = {
        {&work, {"table", "the session", {}, {"--ladder", kLadder}}},
        {&work, {"table", "another ladder", {"--ladder", "series-l=10"}, {"--ladder", "series-l=10"}}},
        {&work, {"table", "other parts", {"--inductor-q", "50@900", "--power"}, {"--ladder", kLadder, "--inductor-q", "50@900", "--power"}}},
        {&lossy, {"table", "the session's parts", {"--power"}, {"--ladder", kLadder, "--capacitor-q", "200@1000^-1", "--power"}}},
        {&lossy,
         {"table", "one part model given beside the session's other", {"--inductor-q", "50@900", "--power"},
          {"--ladder", kLadder, "--capacitor-q", "200@1000^-1", "--inductor-q", "50@900", "--power"}}},
        {&lossy, {"export", "the session's parts", {"--out", "-"}, {"--ladder", kLadder, "--capacitor-q", "200@1000^-1", "--out", "-"}}},
        {&work, {"export", "the session", {"--out", "-"}, {"--ladder", kLadder, "--out", "-"}}},
        {&lossy, {"export", "the network of the session's parts", {"--network", "-"},
                  {"--ladder", kLadder, "--capacitor-q", "200@1000^-1", "--network", "-"}}},
        {&lossy, {"export", "the netlist of the session's parts", {"--netlist", "-"},
                  {"--ladder", kLadder, "--capacitor-q", "200@1000^-1", "--netlist", "-"}}},
        {&work, {"render", "the session", {}, {"--ladder", kLadder, "--display", "vswr", "--band1", "824:894"}, true}},
        {&work,
         {"render", "another display and band", {"--display", "rl", "--band1", "830:880", "--band2", "1850:1990"},
          {"--ladder", kLadder, "--display", "rl", "--band1", "830:880", "--band2", "1850:1990"}, true}},
        {&work, {"optimize", "the session's kinds", {"--top", "3"}, {"--ladder", "shunt-c,series-l", "--band1", "824:894", "--top", "3"}}},
        {&work, {"optimize", "other kinds", {"--ladder", "series-l", "--top", "2"}, {"--ladder", "series-l", "--band1", "824:894", "--top", "2"}}},
        {&two, {"optimize", "the added measurement", {"--top", "3"},
                {kSecondExample, "--ladder", "shunt-c,series-l", "--band1", "824:894", "--top", "3"}}},
        {&lossy,
         {"optimize", "the session's parts", {"--objective", "power", "--top", "3"},
          {"--ladder", "shunt-c,series-l", "--band1", "824:894", "--capacitor-q", "200@1000^-1", "--objective", "power", "--top", "3"}}},
        {&efficient,
         {"optimize", "the session's efficiency file", {"--objective", "power", "--top", "3"},
          {"--ladder", "shunt-c,series-l", "--band1", "824:894", "--efficiency", efficiency, "--objective", "power", "--top", "3"}}},
        {&oneFile,
         {"optimize", "the efficiency file session was given", {"--objective", "power", "--top", "3"},
          {"--ladder", "shunt-c,series-l", "--band1", "824:894", "--efficiency", kFreeSpace, "--objective", "power", "--top", "3"}}},
        {&eachFile,
         {"optimize", "an efficiency file for each measurement", {"--objective", "power", "--top", "3"},
          {kSecondExample, "--ladder", "shunt-c,series-l", "--band1", "824:894", "--efficiency", kFreeSpace, "--efficiency",
           kHand, "--objective", "power", "--top", "3"}}},
        {&twoOneFile,
         {"optimize", "one efficiency file for both measurements", {"--objective", "power", "--top", "3"},
          {kSecondExample, "--ladder", "shunt-c,series-l", "--band1", "824:894", "--efficiency", kHand, "--objective",
           "power", "--top", "3"}}},
    };
    for (const auto& [session, c] : cases) {
        SCOPED_TRACE(c.command + ": " + c.what);
        std::vector<std::string> fromSession{c.command, "--session", session->session.string()};
        fromSession.insert(fromSession.end(), c.fromSession.begin(), c.fromSession.end());
        std::vector<std::string> spelledOut{c.command, kExample};
        spelledOut.insert(spelledOut.end(), c.spelledOut.begin(), c.spelledOut.end());
        if (c.image) {
            fromSession.insert(fromSession.end(), {"--out", work.out("a.png")});
            spelledOut.insert(spelledOut.end(), {"--out", work.out("b.png")});
        }
        const CliRun a = run(fromSession), b = run(spelledOut);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.out, b.out);
        if (c.image) {
            EXPECT_EQ(readWholeFile(work.out("a.png")), readWholeFile(work.out("b.png")));
        }
    }
}

TEST(CliSession, ASessionThatDoesNotOpenExitsOneAndABadCommandLineTwo) {
    const Work work, lossy({"--inductor-q", "40@900"});
    fs::copy_file(kSecondExample, work.out("second.cti"));
    std::ofstream(work.out("newer.ostrelic")) << R"({"format": "ostrelic-session", "version": 3, "measurement": {"path": "a.s1p"}})";
    std::ofstream(work.out("gone.ostrelic")) << R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": "gone.s1p"}})";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"table", "--session", work.out("newer.ostrelic")}, 1, "cannot open session '" + work.out("newer.ostrelic") + "': The session is of version 3"},
        {{"table", "--session", work.out("gone.ostrelic")}, 1, "\"measurement.path\": there is no file"},
        {{"table", "--session", work.out("none.ostrelic")}, 1, "It is no file that can be read."},
        {{"session", kExample, "--ladder", "shunt-c=0.33", "--out", work.out("x.ostrelic")}, 1, "0.33 pF is no entry"},
        {{"render", "--session", work.session.string(), "--band1", "100:200", "--out", work.out("x.png")}, 2, "band edge outside"},
        {{"export", "--session", work.session.string(), "--out", work.session.string()}, 2,
         "is the session '" + work.session.string() + "'; it would be overwritten"},
        {{"export", "--session", work.session.string(), "--out", kExample}, 2, "it would be overwritten"},
        {{"table", kExample, "--session", work.session.string()}, 2, "give no FILE"},
        // The efficiency files of `session` are refused as optimize refuses them.
        {{"session", kExample, kSecondExample, "--efficiency", kHand, "--efficiency", kHand, "--efficiency", kHand, "--out",
          work.out("x.ostrelic")},
         2, "ostrelic-cli: --efficiency: give one file for every measurement or one for each of the 2"},
        {{"session", kExample, "--efficiency", work.out("none.csv"), "--out", work.out("x.ostrelic")}, 2,
         "ostrelic-cli: cannot read efficiency file '" + work.out("none.csv") + "'"},
        {{"session", kExample, "--efficiency", efficiencyFile("bad.csv", "frequency_mhz,efficiency\n700,0\n"), "--out",
          work.out("x.ostrelic")},
         2, "ostrelic-cli: --efficiency '" + kEfficiencyFolder + "/bad.csv': line 2: an efficiency must lie above 0 and at most 1"},
        {{"session", kExample, "--band1", "824:894", "--efficiency",
          efficiencyFile("narrow.csv", "frequency_mhz,efficiency\n850,0.5\n2500,0.5\n"), "--out", work.out("x.ostrelic")},
         2, "ostrelic-cli: --efficiency '" + kEfficiencyFolder + "/narrow.csv' does not cover 830 MHz, a scored point of measurement 1"},
        {{"session", kExample, "--efficiency", kHand, "--out", kHand}, 2,
         "the output '" + kHand + "' is the efficiency file '" + kHand + "'; it would be overwritten"},
        {{"session", kExample, work.out("second.cti"), "--out", work.out("second.cti")}, 2, "it would be overwritten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_FALSE(fs::exists(work.out("x.ostrelic")));
    EXPECT_EQ(readWholeFile(work.out("second.cti")), readWholeFile(kSecondExample));
    EXPECT_FALSE(fs::exists(work.out("x.png")));
}

// An added measurement of the session that is not there is left out of what does not score
// it, with a warning naming it; optimize, which would score it, refuses naming it, and runs
// once the session scores the loaded measurement alone.
TEST(CliSession, AMissingAddedMeasurementIsLeftOutExceptWhereItWouldBeScored) {
    const Work work;
    const std::string gone = work.out("gone.s1p");
    work.add(gone);
    const std::string warning = "ostrelic-cli: The session is opened without an added measurement: ";
    const CliRun table = run({"table", "--session", work.session.string()});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(table.err.starts_with(warning)) << table.err;
    EXPECT_NE(table.err.find(gone), std::string::npos) << table.err;

    const CliRun optimize = run({"optimize", "--session", work.session.string(), "--threads", "1"});
    EXPECT_EQ(optimize.status, 1) << optimize.err;
    EXPECT_NE(optimize.err.find("cannot search session '" + work.session.string() + "' without a measurement it scores"),
              std::string::npos)
        << optimize.err;
    EXPECT_NE(optimize.err.find(gone), std::string::npos) << optimize.err;
    EXPECT_TRUE(optimize.out.empty());

    auto read = readSessionFile(work.session.string());
    std::get<Session>(read).work.search.allMeasurements = false;
    std::ofstream(work.session) << sessionText(std::get<Session>(read));
    const CliRun alone = run({"optimize", "--session", work.session.string(), "--threads", "1"});
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_NE(alone.out, "");
}

// `session` takes the parts as built: the session keeps the Q law, Cp, ESL and a library's
// folder (relative to the session first), and what it gives is what the same options give.
TEST(CliSession, KeepsThePartsAsBuiltThatTheOptionsGive) {
    const std::vector<std::string> parasitic = {"--inductor-q", "50@900", "--inductor-cp", "0.12", "--capacitor-esl", "0.4"};
    const Work built(parasitic);
    const auto read = readSessionFile(built.session.string());
    ASSERT_TRUE(std::holds_alternative<Session>(read));
    EXPECT_EQ(std::get<Session>(read).work.parts, (PartModels{PartModel{50, 900, 0.5}, std::nullopt, 0.12, 0.4}));

    const fs::path library = built.folder / "parts" / "inductors";
    writePartLibrary(library.string(), {{{false, 4.3, 0.12, 50, 900, 0.5}, "L4N3.s2p", "IND-4N3"}}, {0.5, 1.0, 1.5, 2.5});
    const Work measured({"--inductor-lib", library.string(), "--capacitor-q", "300@1000"});
    const std::string text = readWholeFile(measured.session.string());
    const std::string relative = library.lexically_relative(measured.folder).string();
    EXPECT_TRUE(relative.starts_with("..")) << relative;
    EXPECT_NE(text.find("\"inductor_library\": \"" + relative + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"inductor_library_absolute\": \"" + library.string() + "\""), std::string::npos) << text;

    const std::pair<const Work*, std::vector<std::string>> cases[] = {
        {&built, parasitic},
        {&measured, {"--inductor-lib", library.string(), "--capacitor-q", "300@1000"}},
    };
    for (const auto& [session, options] : cases) {
        std::vector<std::string> spelledOut = {"table", kExample, "--ladder", kLadder, "--power"};
        spelledOut.insert(spelledOut.end(), options.begin(), options.end());
        const CliRun a = run({"table", "--session", session->session.string(), "--power"}), b = run(spelledOut);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.out, b.out);
    }

    // A model given on the command line takes the place of the session's library of its family.
    for (const std::vector<std::string>& model : {std::vector<std::string>{"--inductor-q", "50@900"},
                                                   std::vector<std::string>{"--inductor-cp", "0.12"}}) {
        std::vector<std::string> fromSession = {"table", "--session", measured.session.string(), "--power"};
        std::vector<std::string> spelledOut = {"table", kExample, "--ladder", kLadder, "--power", "--capacitor-q", "300@1000"};
        fromSession.insert(fromSession.end(), model.begin(), model.end());
        spelledOut.insert(spelledOut.end(), model.begin(), model.end());
        const CliRun a = run(fromSession), b = run(spelledOut);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.out, b.out) << model[0];
    }

    // What table refuses of a library, session refuses too, and writes nothing.
    const struct {
        std::vector<std::string> options;
        int status;
        std::string err;
    } refusals[] = {
        {{"--ladder", kLadder, "--inductor-lib", (built.folder / "none").string()}, 1,
         "ostrelic-cli: cannot read --inductor-lib: " + (built.folder / "none").string() +
             "/parts.csv: The file cannot be opened: No such file.\n"},
        {{"--ladder", "series-l=4.7", "--inductor-lib", library.string()}, 2,
         "ostrelic-cli: the inductor library " + library.string() + " holds no 4.7 nH part\n"},
    };
    for (const auto& refusal : refusals) {
        std::vector<std::string> args = {"session", kExample};
        args.insert(args.end(), refusal.options.begin(), refusal.options.end());
        args.insert(args.end(), {"--out", built.out("refused.ostrelic")});
        const CliRun r = run(args);
        EXPECT_EQ(r.status, refusal.status) << r.err;
        EXPECT_EQ(r.err, refusal.err);
        EXPECT_FALSE(fs::exists(built.out("refused.ostrelic")));
    }
}

}  // namespace
}  // namespace ostrelic::testing
