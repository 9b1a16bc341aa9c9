/*
 * Turns the words of the command line into an Arguments value or a SyntaxError, and holds the
 * usage and help texts. parseArguments finds the command's row in a table, collect sorts the words
 * into options, repeated values and files by that row, and interpret converts the texts into
 * fields and checks how they combine. The stages run in that order because interpret relies on
 * what collect has already refused. The first problem found ends the work, so a result with an
 * error may hold partly filled arguments.
 */
#include "cli/args.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>

#include "core/line_text.h"
#include "core/numtext.h"
#include "matching/tolerance_text.h"

namespace ostrelic::cli {
namespace {

// One row of the command table. The views point at string literals, so they stay valid as long as
// the program runs. An option listed in required must be in allowed too: collect refuses whatever
// is outside allowed, so the user could not supply it.
struct CommandSpec {
    std::string_view word;
    Command command;
    std::vector<std::string_view> allowed;   // options the command takes
    std::vector<std::string_view> required;  // of those, the ones it needs
};

// The options of the parts' models, for every command that applies a ladder to a measurement.
std::vector<std::string_view> withPartModels(std::vector<std::string_view> options) {
    // The list is taken by value, extended and handed back, so a row can be written as one
    // expression. limit and potential are listed without this call, and there these options are
    // refused as not taken by the command.
    options.insert(options.end(), {"--inductor-q", "--capacitor-q", "--inductor-cp", "--capacitor-esl", "--inductor-lib",
                                   "--capacitor-lib"});
    return options;
}

// The table is built at the first call and then kept, so the iterators and references taken from
// it stay valid. A new option needs an entry here and a branch in interpret: with the entry alone
// it would be accepted and have no effect, because the chain in interpret has no final else. It
// also belongs in isSwitch if it takes no value, or in isRepeatable if it may come twice.
const std::vector<CommandSpec>& commandSpecs() {
    static const std::vector<CommandSpec> specs = {
        {"table", Command::Table, withPartModels({"--session", "--ladder", "--power", "--band"}), {}},
        {"render", Command::Render,
         withPartModels({"--session", "--display", "--out", "--ladder", "--band1", "--band2"}),
         {"--display", "--out"}},
        {"export", Command::Export,
         withPartModels({"--session", "--ladder", "--out", "--network", "--netlist"}), {"--ladder"}},
        {"optimize", Command::Optimize,
         withPartModels({"--session", "--ladder", "--fewer", "--objective", "--tolerance-l", "--tolerance-c", "--band1",
                         "--band2", "--values-dir", "--top", "--threads", "--polish", "--band", "--yield",
                         "--seed", "--efficiency", "--per-count", "--reducible"}),
         {"--ladder"}},
        {"session", Command::WriteSession,
         withPartModels({"--ladder", "--band1", "--band2", "--display", "--efficiency", "--out"}), {"--out"}},
        {"limit", Command::Limit, {"--band1", "--band2", "--band", "--level"}, {}},
        {"potential", Command::Potential, {"--level"}, {}},
    };
    return specs;
}

bool contains(const std::vector<std::string_view>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// The options that are switches and take no value.
bool isSwitch(std::string_view name) {
    // A switch left out of this list would be treated as an option with a value, and collect would
    // take the next word, perhaps the measurement file, as that value.
    return name == "--power" || name == "--fewer" || name == "--polish" || name == "--per-count" ||
           name == "--reducible";
}

// The options that may be given more than once, each time with a value of their own.
bool isRepeatable(std::string_view name) { return name == "--band" || name == "--efficiency"; }

// A lone "-" has only one character and so counts as an ordinary word, as does the empty word,
// which collect tests for separately. A word such as "-5" does count as an option here, unlike in
// isOptionName, which is asked only about the word after an option.
bool isOptionWord(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

// After an option, a word is its value unless it is an option name itself: "--band1 -5:-1"
// gives the band a negative edge, "--out -" names standard output.
bool isOptionName(std::string_view word) { return word.starts_with("--") || word == "-h"; }

// Copies the word, so the error does not depend on the text the view points into. An empty word
// means there is nothing to quote, and syntaxErrorLine then prints the reason alone.
SyntaxError fail(std::string reason, std::string_view word) {
    return {std::move(reason), std::string(word)};
}

// The position of the word in kDisplayWords is cast to Display, so that list must keep the order
// of the enumerators. A word that is not found leaves out unchanged.
std::optional<SyntaxError> parseDisplay(std::string_view word, Display& out) {
    const auto found = std::find(kDisplayWords.begin(), kDisplayWords.end(), word);
    if (found == kDisplayWords.end()) return fail("display must be smith, vswr or rl", word);
    out = static_cast<Display>(found - kDisplayWords.begin());
    return std::nullopt;
}

// LO:HI, both numbers in MHz; the texts are kept as typed.
std::optional<SyntaxError> parseBand(std::string_view word, std::optional<BandEdges>& out) {
    // Splits at the first colon: "1:2:3" gives the low edge "1" and the high edge "2:3", which
    // numberProblem then has to judge. An edge may be empty at this point, as in "900:".
    const auto colon = word.find(':');
    if (colon == std::string_view::npos) return fail("band edges must be LO:HI in MHz", word);
    const std::string_view low = word.substr(0, colon), high = word.substr(colon + 1);
    // The low edge is checked first, so when both are bad the message names the low one. Only the
    // form of each number is tested, not whether LO lies below HI.
    for (const auto edge : {low, high}) {
        if (auto problem = numberProblem(edge)) return fail("band edge " + *problem, edge);
    }
    // Reached only when both edges have passed, so after an error out still holds what it held
    // before.
    out = BandEdges{std::string(low), std::string(high)};
    return std::nullopt;
}

// N% or a number of nH or pF, neither below 0.
std::optional<SyntaxError> parseTolerance(std::string_view word, std::optional<Tolerance>& out) {
    // Unlike in parseBand, out is assigned before the test, so a text that cannot be read leaves
    // it empty.
    out = toleranceOfText(word);
    if (!out) return fail("a tolerance must be N% or a number of nH or pF, not below 0", word);
    return std::nullopt;
}

// A VSWR above 1.
std::optional<SyntaxError> parseLevel(std::string_view word, double& out) {
    if (auto problem = numberProblem(word)) return fail("--level " + *problem, word);
    // The result is dereferenced without a test. This relies on numberProblem having refused every
    // text that wholeNumber cannot read, so the two must go on agreeing about what a number is.
    out = wholeNumber(trimBlanks(word))->value;
    // Written as a negated comparison so that a NaN is refused as well, since every comparison
    // with NaN is false. A level of exactly 1 is refused too.
    if (!(out > 1)) return fail("--level must be a VSWR above 1", word);
    return std::nullopt;
}

// --inductor-cp in pF, --capacitor-esl in nH: a number, 0 or more.
std::optional<SyntaxError> parseParasiticOption(const std::string& name, std::string_view word, double& out) {
    // The test below asks whether a number came back, not how large it is, so an amount of 0 is
    // not mistaken for a failure.
    const auto amount = parseParasitic(word);
    // The unit in the message follows from the name: every name other than --inductor-cp is
    // reported in nH, so a further parasitic option in another unit would need its own case.
    if (!amount) return fail(name + " must be a number of " + (name == "--inductor-cp" ? "pF" : "nH") + ", 0 or more", word);
    out = *amount;
    return std::nullopt;
}

// A library replaces every model of its family, so none may be given beside it.
std::optional<SyntaxError> libraryConflict(const std::map<std::string, std::string>& options) {
    // One row per family: the library option, then the two model options it excludes. The check
    // looks only at which options are present, so it gives the same answer whatever their order on
    // the line.
    const struct {
        const char *library, *q, *parasitic;
    } families[] = {{"--inductor-lib", "--inductor-q", "--inductor-cp"}, {"--capacitor-lib", "--capacitor-q", "--capacitor-esl"}};
    for (const auto& f : families) {
        if (!options.count(f.library)) continue;
        // The Q model is looked at before the parasitic one and the first clash is reported. The
        // word quoted in the message is the value given to the model option, while the reason
        // names both options.
        for (const char* model : {f.q, f.parasitic})
            if (options.count(model))
                return fail(std::string(f.library) + " replaces the family's models; give it without " + model,
                            options.at(model));
    }
    return std::nullopt;
}

// A whole number from 1 to limit.
std::optional<SyntaxError> parseCount(std::string_view word, std::size_t limit, std::string reason, std::size_t& out) {
    std::size_t n = 0;
    // from_chars skips no blanks and takes no plus sign, and for an unsigned type no minus sign
    // either. It stops at the first character that is not a digit, so "10x" reads as 10 but is
    // refused because end is not the end of the word. A number too large for the type sets ec, and
    // 0 is caught by n < 1.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || end != word.data() + word.size() || n < 1 || n > limit) return fail(std::move(reason), word);
    // Written only on success, so a caller's variable that starts at 0 is still 0 after an error.
    out = n;
    return std::nullopt;
}

// Targets go on every band of the search or on none, in the objective's unit; yield needs them.
std::optional<SyntaxError> targetsError(const Arguments& a) {
    // Without --objective a session may set it: the targets are then held to each other here, and
    // to the objective when the search is set up.
    const TargetUnit unit = a.objective ? (*a.objective == Objective::Power ? TargetUnit::Decibel : TargetUnit::Vswr)
                            : a.targetBands.empty() ? TargetUnit::Vswr
                                                    : a.targetBands.front().unit;
    // The list is empty without --band, and for the commands that put no bands into targetBands,
    // so targetsProblem has to accept an empty list. The word is left empty because the complaint
    // concerns the bands as a set.
    if (auto problem = targetsProblem(a.targetBands, unit)) return fail("--band: " + *problem, "");
    const bool targeted = allTargeted(a.targetBands);
    if (targeted && (a.bands[0] || a.bands[1]))
        return fail("--band: targets on some bands only: --band1 and --band2 take no target, give the band as --band", "");
    // Tested after the mixed case above, so a line that combines targets with --band1 or --band2
    // gets the more specific message first.
    if (a.yieldSamples && !targeted) return fail("--yield needs a target on every band: --band LO:HI@T", "");
    return std::nullopt;
}

// The options with their values, the file, and the checks that need the whole line.
// A repeatable option's values are in `repeated` too, in the order given.
std::optional<SyntaxError> collect(const CommandSpec& spec, const std::vector<std::string>& args,
                                   std::map<std::string, std::string>& options,
                                   std::map<std::string, std::vector<std::string>>& repeated,
                                   std::vector<std::string>& files) {
    // Starts at 1 because args[0] is the command word, which parseArguments has already matched.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!isOptionWord(word)) {
            // Only a search, and a session of one, takes several measurements at once.
            if (!files.empty() && spec.command != Command::Optimize && spec.command != Command::WriteSession)
                return fail("unexpected argument", word);
            // An empty word, such as a quoted shell variable with nothing in it, is treated as a
            // missing file instead of being stored as a name.
            if (word.empty()) return fail("missing measurement file", "");
            files.push_back(word);
            continue;
        }
        // Both "--out x" and "--out=x" are handled here. Without "=" the position is npos, and
        // substr(0, npos) is the whole word. With several, the first one splits: "--out=a=b" gives
        // the name "--out" and the value "a=b".
        const auto equals = word.find('=');
        const std::string name = word.substr(0, equals);
        if (!contains(spec.allowed, name)) {
            // Looks through the rows of all commands to tell a misplaced option from a misspelt
            // one: "table --out x" is told that table does not take --out, while "--uot" is
            // unknown.
            const bool known = std::any_of(commandSpecs().begin(), commandSpecs().end(),
                                           [&](const CommandSpec& s) { return contains(s.allowed, name); });
            return fail(known ? "option not taken by " + std::string(spec.word) : "unknown option", name);
        }
        if (options.count(name) && !isRepeatable(name)) return fail("option given twice", name);
        if (isSwitch(name)) {
            // Tests for the sign and not for a value, so "--power=" is refused just like
            // "--power=1".
            if (equals != std::string::npos) return fail("option takes no value", name);
            // Stored with an empty value: for a switch, being in the map is what counts.
            options[name] = {};
            continue;
        }
        std::string value;
        // The form with "=" takes the rest of the word whatever it looks like, so a value that
        // itself starts with "--" can be given that way. The form with a space refuses such a
        // word.
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size() && !isOptionName(args[i + 1])) {
            // The increment also steps over the value, which the loop would otherwise read again
            // as a file or an option.
            value = args[++i];
        } else {
            return fail("missing value for option", name);
        }
        // Reached with an empty value by "--out=" and by an empty word after the option. Because
        // it is refused here, an empty output field later can only mean that the option was not
        // given.
        if (value.empty()) return fail("missing value for option", name);
        // Has to come before the next line, which moves value away. For a repeatable option the
        // options map keeps just the last value, so interpret takes the values from repeated.
        if (isRepeatable(name)) repeated[name].push_back(value);
        options[name] = std::move(value);
    }
    // A session supplies the file and what the options would; only the output stays needed.
    const bool fromSession = options.count("--session") == 1;
    if (fromSession && !files.empty()) return fail("the session names the measurement file; give no FILE", files.front());
    if (!fromSession && files.empty()) return fail("missing measurement file", "");
    for (const auto required : spec.required) {
        // With a session, "export --session S" passes without --ladder and "render --session S"
        // passes without --display, but render still fails without --out.
        if (fromSession && required != "--out") continue;
        if (!options.count(std::string(required))) return fail("missing option", required);
    }
    // The required list can only demand each of its options, not one out of several, so this rule
    // of export has its own test. It holds with a session as well.
    if (spec.command == Command::Export && !options.count("--out") && !options.count("--network") &&
        !options.count("--netlist"))
        return fail("missing an output: --out, --network or --netlist", "");
    return std::nullopt;
}

// Expects the maps of a successful collect: each name is known to the command, and a repeatable
// option has its entry in repeated. The options map is sorted, so options are read in the order of
// their names and not as typed. When several values are bad, the one whose option sorts first is
// reported. Checks that involve two options belong after the loop, when the fields are filled.
std::optional<SyntaxError> interpret(const std::map<std::string, std::string>& options,
                                     const std::map<std::string, std::vector<std::string>>& repeated, Arguments& a) {
    for (const auto& [name, value] : options) {
        std::optional<SyntaxError> error;
        if (name == "--band") continue;  // read in order below
        if (name == "--efficiency") {
            // at() finds the entry because collect fills repeated and options together for such an
            // option.
            a.efficiencyFiles = repeated.at(name);
            continue;
        }
        // Has to stand before the plain --ladder branch further down. For optimize the option
        // describes the kinds of each slot, for the other commands a ladder with values, and the
        // first branch that matches wins.
        if (name == "--ladder" && a.command == Command::Optimize) {
            KindsResult kinds = parseKinds(value);
            if (!kinds.ok()) return kinds.error;
            a.kindSlots = std::move(kinds.kindSlots);
        } else if (name == "--fewer") {
            a.fewer = true;
        } else if (name == "--reducible") {
            a.reducible = true;
        } else if (name == "--per-count") {
            a.perCount = true;
        } else if (name == "--polish") {
            a.polish = true;
        } else if (name == "--objective") {
            if (value != "vswr" && value != "power") return fail("objective must be vswr or power", value);
            // The line above has let only two words through, so whatever is not "vswr" here is
            // "power".
            a.objective = value == "vswr" ? Objective::Vswr : Objective::Power;
        } else if (name == "--tolerance-l" || name == "--tolerance-c") {
            error = parseTolerance(value, name == "--tolerance-l" ? a.toleranceL : a.toleranceC);
        } else if (name == "--top") {
            std::size_t top = 0;
            // After an error top is still 0 and is stored all the same. That does no harm to the
            // caller, because the error is returned at the foot of the loop.
            error = parseCount(value, kMaxBest, "--top must be a whole number from 1 to " + std::to_string(kMaxBest), top);
            a.top = top;
        } else if (name == "--yield") {
            std::size_t samples = 0;
            error = parseCount(value, kMaxYieldSamples,
                               "--yield must be a whole number of samples from 1 to " + std::to_string(kMaxYieldSamples), samples);
            a.yieldSamples = samples;
        } else if (name == "--seed") {
            // Parsed directly and not through parseCount, because 0 is a valid seed. The range
            // follows from the type of a.seed while the message spells out the largest unsigned
            // 64-bit number, so the two must be changed together.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), a.seed);
            if (ec != std::errc() || end != value.data() + value.size())
                return fail("--seed must be a whole number from 0 to 18446744073709551615", value);
        } else if (name == "--threads") {
            std::size_t threads = 0;
            error = parseCount(value, 1024, "--threads must be a whole number from 1 to 1024", threads);
            // The cast loses nothing: parseCount lets through at most 1024, and after an error the
            // value is 0.
            a.threads = static_cast<unsigned>(threads);
        } else if (name == "--values-dir") {
            a.valuesDir = value;
        } else if (name == "--ladder") {
            LadderResult ladder = parseLadder(value);
            if (!ladder.ok()) return ladder.error;
            a.ladder = std::move(ladder.ladder);
        } else if (name == "--inductor-q" || name == "--capacitor-q") {
            const bool inductor = name == "--inductor-q";
            // The family is passed along with the text because, as helpText describes, the
            // exponent left out of a Q model has a different default for inductors and capacitors.
            PartModelResult model = parsePartModel(value, inductor ? PartFamily::Inductor : PartFamily::Capacitor);
            if (!model.model) return fail(name + ": " + model.problem, value);
            (inductor ? a.parts.inductor : a.parts.capacitor) = model.model;
        } else if (name == "--inductor-cp" || name == "--capacitor-esl") {
            error = parseParasiticOption(name, value, name == "--inductor-cp" ? a.parts.inductorCpPf : a.parts.capacitorEslNh);
        } else if (name == "--inductor-lib") {
            // Only the folder's name is kept at this stage; whether it can be read is not tested
            // here. The same goes for the session, the value lists and the efficiency files.
            a.inductorLibrary = value;
        } else if (name == "--capacitor-lib") {
            a.capacitorLibrary = value;
        } else if (name == "--power") {
            a.power = true;
        } else if (name == "--session") {
            a.session = value;
        } else if (name == "--display") {
            Display display = Display::Smith;
            error = parseDisplay(value, display);
            a.display = display;
        } else if (name == "--band1" || name == "--band2") {
            error = parseBand(value, a.bands[name == "--band1" ? 0 : 1]);
        } else if (name == "--level") {
            error = parseLevel(value, a.level);
        } else if (name == "--network") {
            a.network = value;
        } else if (name == "--netlist") {
            a.netlist = value;
        } else if (name == "--out") {
            a.out = value;
            // Tested for render alone: export, for one, may send its --out to standard output.
            if (a.command == Command::Render && value == kStandardOutput)
                return fail("an image goes to a file, not to standard output", value);
        }
        // The common exit for the branches that set error; the others return their own error
        // directly.
        if (error) return error;
    }
    // Takes the values from repeated, so the bands keep the order in which they were typed.
    if (const auto bands = repeated.find("--band"); bands != repeated.end())
        for (const std::string& value : bands->second) {
            // These two commands accept a target after the edges and fill targetBands. The
            // remaining command that takes --band is limit, whose bands have no target and go to
            // moreBands.
            if (a.command == Command::Optimize || a.command == Command::Table) {
                auto band = parseBandTarget(value);
                if (const auto* problem = std::get_if<std::string>(&band)) return fail("--band: " + *problem, value);
                a.targetBands.push_back(std::get<BandTarget>(band));
                continue;
            }
            std::optional<BandEdges> band;
            if (auto error = parseBand(value, band)) return error;
            // parseBand sets band whenever it returns no error, so it can be dereferenced here.
            a.moreBands.push_back(*band);
        }
    // From here on the checks compare what different options have set, so they need the loops
    // above to be finished.
    if (auto error = libraryConflict(options)) return error;
    if (auto error = targetsError(a)) return error;
    if (a.perCount && !a.fewer) return fail("--per-count needs --fewer: the best of each number of parts", "");
    // limit takes no --session, so a band has to come from the line itself.
    if (a.command == Command::Limit && !a.bands[0] && !a.bands[1] && a.moreBands.empty())
        return fail("limit needs a band: --band1, --band2 or --band LO:HI", "");
    // Each output is written whole on its own: two of them cannot share a file or stdout.
    const std::vector<std::string> outputs = outputsOf(a);
    // Searches for each output among those before it. For a, b, a the search at i = 2 covers the
    // first two and stops at position 0 instead of at its end, so the second a is reported. The
    // names are compared as typed, and two outputs of "-" count as the same.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (std::find(outputs.begin(), outputs.begin() + static_cast<std::ptrdiff_t>(i), outputs[i]) !=
            outputs.begin() + static_cast<std::ptrdiff_t>(i))
            return fail("two outputs are the same", outputs[i]);
    // The test for an empty list is needed because all_of is true for one: without it, --fewer
    // with kinds that come from a session would be refused here. at() finds --ladder because
    // kindSlots is filled from that option alone.
    if (a.fewer && !a.kindSlots.empty() &&
        std::all_of(a.kindSlots.begin(), a.kindSlots.end(), [](const KindSlot& s) { return s.fixed.has_value(); }))
        return fail("--fewer needs a slot that is not a fixed part", options.at("--ladder"));
    return std::nullopt;
}

}  // namespace

// Gives the outputs in a fixed order, --out, --network, --netlist, leaving out those not given.
// interpret uses it to find duplicates, so a new output option has to be added here to be covered
// by that check.
std::vector<std::string> outputsOf(const Arguments& arguments) {
    std::vector<std::string> outputs;
    for (const std::string* output : {&arguments.out, &arguments.network, &arguments.netlist})
        if (!output->empty()) outputs.push_back(*output);
    return outputs;
}

ArgumentsResult parseArguments(const std::vector<std::string>& args) {
    ArgumentsResult result;
    Arguments& a = result.arguments;
    if (args.empty()) {
        result.error = fail("missing command", "");
        return result;
    }
    // Looked for before anything else and anywhere on the line, so help is shown even when the
    // rest is wrong or the command is missing. The word counts where an option's value would
    // stand, too.
    if (std::any_of(args.begin(), args.end(), [](const std::string& w) { return w == "--help" || w == "-h"; })) {
        a.command = Command::Help;
        return result;
    }
    // Recognised only as the first word; after a command, --version goes through collect like any
    // other option.
    if (args[0] == "--version") {
        a.command = Command::Version;
        if (args.size() > 1) result.error = fail("unexpected argument", args[1]);
        return result;
    }
    const auto spec = std::find_if(commandSpecs().begin(), commandSpecs().end(),
                                   [&](const CommandSpec& s) { return s.word == args[0]; });
    if (spec == commandSpecs().end()) {
        // A first word with a leading dash is called an unknown option, so "--out x" without a
        // command is not reported as a command named "--out".
        result.error = fail(isOptionWord(args[0]) ? "unknown option" : "unknown command", args[0]);
        return result;
    }
    a.command = spec->command;
    std::map<std::string, std::string> options;
    std::map<std::string, std::vector<std::string>> repeated;
    // The files go straight into the result, while the options stay in local maps until interpret
    // has read them.
    result.error = collect(*spec, args, options, repeated, a.files);
    // file repeats the first entry of files, for use where one measurement is meant. With a
    // session both are left unset here.
    if (!a.files.empty()) a.file = a.files.front();
    // Skipped after an error, because interpret relies on the checks collect has made.
    if (!result.error) result.error = interpret(options, repeated, a);
    return result;
}

// helpText begins with this text, so a change shows in both. The options named here are plain
// text, to be kept in step with commandSpecs by hand.
std::string usageText() {
    return "Usage:\n"
           "  ostrelic-cli table FILE [--ladder LADDER]\n"
           "                     [PARTS] [--power] [--band LO:HI[@TARGET] ...]\n"
           "  ostrelic-cli render FILE --display smith|vswr|rl --out CHART.png [--ladder LADDER]\n"
           "                      [--band1 LO:HI] [--band2 LO:HI] [PARTS]\n"
           "  ostrelic-cli export FILE --ladder LADDER [--out MATCHED.s1p|-] [--network NET.s2p|-]\n"
           "                      [--netlist NET.cir|-] [PARTS]\n"
           "  ostrelic-cli optimize FILE [FILE...] --ladder KINDS [--fewer] [--objective vswr|power]\n"
           "                        [--tolerance-l T] [--tolerance-c T] [--band1 LO:HI] [--band2 LO:HI]\n"
           "                        [--values-dir DIR] [--top N] [--threads N] [--polish] [PARTS]\n"
           "                        [--band LO:HI[@TARGET] ...] [--yield N --seed S] [--efficiency CSV ...]\n"
           "                        [--per-count] [--reducible]\n"
           "  ostrelic-cli table|render|export|optimize --session NAME.ostrelic [options as above]\n"
           "  ostrelic-cli session FILE [FILE...] [--ladder LADDER] [--band1 LO:HI] [--band2 LO:HI]\n"
           "                       [--display D] [--efficiency CSV ...] [PARTS] --out NAME.ostrelic\n"
           "  ostrelic-cli limit FILE [--band1 LO:HI] [--band2 LO:HI] [--band LO:HI ...] [--level S]\n"
           "  ostrelic-cli potential FILE [--level S]\n"
           "  ostrelic-cli --help | --version\n";
}

std::string helpText() {
    // The limit of --top is inserted from kMaxBest and follows that constant. Other figures are
    // typed into the text, such as the range of --yield, which interpret checks against
    // kMaxYieldSamples, so they must be updated along with the code.
    return usageText() +
           "\n"
           "Loads a Touchstone or CITIFILE measurement of RI or MA data (decibel-angle data is not\n"
           "read) exactly as the window's \"Load File\" does, applies a matching ladder and\n"
           "  table   prints the measured and matched values of every point as CSV on stdout;\n"
           "          --band (as on optimize) adds the column bands, the numbers of the bands\n"
           "          holding the point, and with a TARGET on every band margin, the point's own\n"
           "          (the largest over its bands; its largest over the rows is the ladder's);\n"
           "  render  writes the 336 x 336 chart of the window as an image, in the format that\n"
           "          the extension of CHART names (.png, .jpg, .bmp, ...);\n"
           "  export  writes the matched reflection as a one-port Touchstone file (--out), the\n"
           "          ladder itself as a two-port Touchstone file (--network: port 1 the source\n"
           "          side, port 2 the antenna side, at the file's frequencies, with the PARTS\n"
           "          models) and as a SPICE subcircuit (--netlist); at least one of them, each\n"
           "          to stdout for -;\n"
           "  optimize tries every ladder of the value lists for the slots of KINDS and prints\n"
           "          the best N (10) as CSV, lowest worst exact VSWR over the bands of every FILE\n"
           "          first (every point with no band); --objective power: highest worst\n"
           "          delivered power first; --fewer: the ladders of the first slots too;\n"
           "          --polish: each result also with the continuous values of its topology,\n"
           "          within the value lists' ranges, that improve its worst figure most\n"
           "          (a local optimum from its values); --band: a further band scored beside\n"
           "          --band1 and --band2, any number of times, LO above HI refused; with a\n"
           "          TARGET on every --band the column margin follows and ranks, lowest first:\n"
           "          the largest over the bands of worst VSWR / TARGET (at most 1: every\n"
           "          target met), or with --objective power and TARGET NdB, of\n"
           "          N - 10*log10(worst delivered);\n"
           "          --yield N (1 to 1000000): the column yield, the share of N boards, each\n"
           "          part drawn uniformly within its tolerance (floored at 0) from seed S\n"
           "          (--seed, 1 unless given), that meet every target; --efficiency CSV (once,\n"
           "          or once per measurement in order): the antenna's radiation efficiency,\n"
           "          header frequency_mhz,efficiency (0 < e <= 1) or frequency_mhz,efficiency_db,\n"
           "          linear between rows, covering every scored point; adds the columns\n"
           "          worst_total,mean_total (efficiency x delivered power), which power\n"
           "          targets are then held to and --objective power ranks by; --per-count\n"
           "          (with --fewer): the best N of each\n"
           "          number of parts, 1 part first, the rank restarting at 1 in each group;\n"
           "          ladders with two neighbours of one kind (two series L, ...) are left\n"
           "          out, --reducible brings them back.\n"
           "  session writes a session file of FILE set up as the options say, the PARTS among\n"
           "          them, for the window and for --session; FILE 2..N are added beside FILE,\n"
           "          --efficiency (as on optimize) is kept as each measurement's efficiency file.\n"
           "  limit   prints per band the antenna's Q at the band's centre point and what it\n"
           "          allows at VSWR S (3): the single-tuned and the Bode-Fano fractional\n"
           "          bandwidths, and the lowest flat VSWR any lossless network could reach over\n"
           "          the band (the antenna taken as one series resonance); a band reaching\n"
           "          beyond the file, holding fewer than three points or with LO above HI is\n"
           "          refused;\n"
           "  potential prints per point the widest run of points around it, in MHz, that an\n"
           "          ideal two-part L-network matching that point exactly keeps at VSWR S or\n"
           "          below, and that network.\n"
           "With --session the session supplies FILE, the ladder (for optimize its kinds), the\n"
           "bands and the display, checked as the window checks a session it opens; options given\n"
           "override it. A session reads the value lists, whichever the command.\n"
           "An output file is replaced only once it is written whole; the measurement file\n"
           "itself is never overwritten.\n"
           "\n"
           "LADDER    up to four comma-separated slots, slot 0 (next to the antenna) first, each\n"
           "          KIND=VALUE with KIND series-l, shunt-l, series-c or shunt-c and VALUE in nH\n"
           "          for inductors, pF for capacitors; e.g. series-l=10,shunt-c=1.5\n"
           "KINDS     up to four comma-separated slots, each a kind (series-l), a set of kinds\n"
           "          (series-l|shunt-c), any (all four) or a fixed part (series-l=3.9)\n"
           "T         a part's tolerance, N% of its value or a number of nH or pF (2%, 0.05);\n"
           "          every part is also tried at value - T and value + T\n"
           "LO:HI     band edges in MHz, as typed into the band boxes; a band given is switched on,\n"
           "          and an edge outside the file is refused as the window refuses it; a LO\n"
           "          above HI is taken as the window takes it, a band without points\n"
           "N         --top: at most " + std::to_string(kMaxBest) + "\n"
           "S         --level: a VSWR above 1, 3 unless given\n"
           "DIR       the folder of L_value.txt and C_value.txt; by default the folders the window\n"
           "          searches, in its order\n"
           "PARTS     --inductor-q Q0@F0MHZ[^EXP] --capacitor-q Q0@F0MHZ[^EXP]: lossy parts, Q = Q0 at\n"
           "          F0 MHz and Q0*(f/F0)^EXP elsewhere (EXP 0.5 for inductors, -1 for capacitors\n"
           "          unless given), e.g. --inductor-q 50@900; without them the parts are ideal\n"
           "          --inductor-cp PF: a capacitance across every inductor (from a datasheet's\n"
           "          self-resonance SRF: 1/((2*pi*SRF)^2*L)); --capacitor-esl NH: an inductance in\n"
           "          series with every capacitor; --inductor-lib DIR, --capacitor-lib DIR: measured\n"
           "          parts, DIR holding parts.csv (value,file,part_number) and the Touchstone files\n"
           "          it names, in place of the family's models\n"
           "--power   table adds delivered_meas,delivered_matched,reflected_matched,\n"
           "          dissipated_matched: shares of the power available from the source\n"
           "\n"
           "render and optimize read the value lists L_value.txt and C_value.txt as the window starts\n"
           "with them; table and export take every value from the ladder and read no value list.\n"
           "\n"
           "Exit status: 0 success, 1 the file or the session could not be loaded, a value list not\n"
           "read, the output not written or a band of limit without a Q of the antenna, 2 a bad\n"
           "command line, a band edge outside the file or a band of limit with fewer than three\n"
           "points.\n";
}

// Joins the reason and the quoted word, for example: ostrelic-cli: missing value for option:
// '--out'. The word can hold whatever was typed, so the joined text goes through escapedLine
// before the program's name is put in front.
std::string syntaxErrorLine(const SyntaxError& error) {
    std::string line = error.reason;
    if (!error.word.empty()) line += ": '" + error.word + "'";
    return "ostrelic-cli: " + escapedLine(line);
}

}  // namespace ostrelic::cli
