#include "cli/commands.h"

#include <exception>
#include <memory>
#include <filesystem>
#include <sstream>

#include "charts/image_format.h"
#include "charts/image_surface.h"
#include "cli/args.h"
#include "cli/discarding_surface.h"
#include "cli/limit.h"
#include "cli/optimize.h"
#include "cli/output.h"
#include "cli/headless_window.h"
#include "core/line_text.h"
#include "form/power.h"
#include "form/readout.h"
#include "form/search_options.h"
#include "work/session.h"
#include "form/writers.h"
#include "import/measurement.h"

namespace ostrelic::cli {
namespace {

// Every message is one line: what it quotes of files, sessions and the command line can
// neither start a line of its own nor reach the terminal as a control sequence.
void report(std::ostream& err, const std::string& line) { err << "ostrelic-cli: " << escapedLine(line) << '\n'; }

bool writesFile(const Arguments& arguments) {
    return arguments.command == Command::Render || arguments.command == Command::Export ||
           arguments.command == Command::WriteSession;
}

// A run from a session learns its measurement only once the session is open; neither that
// file nor the session itself is written over.
std::optional<int> refuseOverSession(HeadlessWindow& window, const Arguments& arguments, std::ostream& err) {
    if (arguments.session.empty() || !writesFile(arguments)) return std::nullopt;
    for (const std::string& input : {window.form().loadedFile, arguments.session}) {
        if (const auto refusal = checkOutput(arguments.out, input)) {
            report(err, refusal->message);
            return refusal->status;
        }
    }
    return std::nullopt;
}

// Starts the form, loads the file and sets it up; on failure reports the reason and gives
// the exit status.
std::optional<int> prepare(HeadlessWindow& window, const Arguments& arguments, std::ostream& err, bool warns = true) {
    const auto failure = window.run(arguments);
    if (warns)
        for (const auto& warning : window.startMessages()) report(err, warning);
    if (!failure) return refuseOverSession(window, arguments, err);
    switch (failure->kind) {
        case RunFailure::Kind::NotStarted: report(err, failure->message); break;
        case RunFailure::Kind::NotLoaded: {
            // The window's refusal of a format is its bare specified text; the tool adds what to do.
            const std::string advice = unreadFormatAdvice(fileLines(arguments.file));
            report(err, "cannot load '" + arguments.file + "': " + failure->message + (advice.empty() ? "" : " " + advice));
            break;
        }
        case RunFailure::Kind::SessionRefused:
            report(err, "cannot open session '" + arguments.session + "': " + failure->message);
            break;
        case RunFailure::Kind::EdgeRefused:
            report(err, "band edge outside '" + arguments.file + "': " + failure->message);
            // A band edge outside the file is a command line the window would not take.
            return kExitUsage;
    }
    return kExitFailed;
}

// Sends a result to standard output for "-", else to the file, replaced whole; never over the
// measurement it was made from.
int deliver(const std::string& target, std::string_view bytes, const std::string& input, std::ostream& out,
            std::ostream& err) {
    const auto refusal = writeOutput(target, bytes, input, out);
    if (!refusal) return kExitSuccess;
    report(err, refusal->message);
    return refusal->status;
}

int runTable(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    DiscardingSurface surface;
    HeadlessWindow window(surface);
    if (auto status = prepare(window, arguments, err)) return *status;
    std::ostringstream text;
    const PowerColumns power = arguments.power ? powerColumns(window.form()) : PowerColumns{};
    writeTable(text, window.state(), arguments.power ? &power : nullptr);
    return deliver(std::string(kStandardOutput), text.str(), {}, out, err);
}

int refuseImageFormat(const std::string& path, std::ostream& err) {
    report(err, "the extension names no image format that can be written (" + writableImageExtensions() +
                    "): '" + path + "'");
    return kExitUsage;
}

int runRender(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto format = imageFormatOf(arguments.out);
    if (!format) return refuseImageFormat(arguments.out, err);
    ImageSurface surface;
    HeadlessWindow window(surface);
    if (auto status = prepare(window, arguments, err)) return *status;
    const EncodedImage encoded = encodeImage(surface.image(), *format);
    if (encoded.error) {
        report(err, cannotWrite(arguments.out, *encoded.error));
        return kExitFailed;
    }
    return deliver(arguments.out,
                   std::string_view(encoded.bytes.constData(), static_cast<std::size_t>(encoded.bytes.size())),
                   window.form().loadedFile, out, err);
}

int runExport(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    DiscardingSurface surface;
    HeadlessWindow window(surface);
    if (auto status = prepare(window, arguments, err)) return *status;
    std::ostringstream text;
    writeMatchedTouchstone(text, window.state(), "ostrelic-cli", window.form().loadedFile,
                           arguments.ladder ? *arguments.ladder : ladderOn(window.form()), window.form().partModels);
    return deliver(arguments.out, text.str(), window.form().loadedFile, out, err);
}

// Every measurement loaded (or the session opened) and set up as the window would be, each
// with its own band points; the value lists of the first. The warnings of the value lists are
// told once.
int runOptimize(const Arguments& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    DiscardingSurface surface;
    std::vector<std::unique_ptr<HeadlessWindow>> sessions;
    std::vector<SearchMeasurement> measurements;
    for (const std::string& file : arguments.files.empty() ? std::vector<std::string>{arguments.file} : arguments.files) {
        Arguments one = arguments;
        one.file = file;
        HeadlessWindow& window = *sessions.emplace_back(std::make_unique<HeadlessWindow>(surface));
        if (auto status = prepare(window, one, err, sessions.size() == 1)) return *status;
        auto measurement = searchedMeasurement(window.form());
        if (!measurement) {
            report(err, bandRefusal(window.form(), arguments, file.empty() ? window.state().FileName : file));
            return kExitUsage;
        }
        measurements.push_back(std::move(*measurement));
    }
    // A session's added measurements that are on are scored beside its loaded one.
    const Form1& first = sessions.front()->form();
    if (!arguments.session.empty()) {
        if (const auto short_ = measurementsShortOfBands(first); !short_.empty()) {
            report(err, "an added measurement of the session does not reach a band that is on: " + short_.front());
            return kExitUsage;
        }
        for (const AddedMeasurement& added : first.addedMeasurements)
            if (added.on) measurements.push_back(searchedMeasurementOf(first, added));
    }
    SearchInput search = optimizeSearch(first, arguments);
    search.measurements = std::move(measurements);
    // A measurement no ladder of ideal parts can match is refused before any ladder is tried.
    if (const auto why = unmatchable(search)) {
        report(err, *why);
        return kExitUsage;
    }
    SearchNotes notes;
    const auto best = findBestValues(search, {}, errIsTerminal ? progressBar(err) : SearchProgress{}, &notes);
    if (errIsTerminal) clearProgress(err);
    // A process that may start no threads still gets the answer, and is told.
    if (!notes.fewerThreads.empty())
        report(err, "searched '" + (arguments.file.empty() ? sessions.front()->state().FileName : arguments.file) +
                        "' on " + notes.fewerThreads);
    std::ostringstream text;
    // Nothing stops the search, so it has an answer.
    if (arguments.polish) {
        const std::vector<Polished> polished = polishAll(search, *best);
        writeBestValues(text, sessions.front()->form(), *best, &polished, search.objective);
    } else {
        writeBestValues(text, sessions.front()->form(), *best);
    }
    return deliver(std::string(kStandardOutput), text.str(), {}, out, err);
}

// The file loaded as the window loads it; its bands are judged against the measurement itself,
// not typed into the window's boxes, as there may be more than two.
int runLimits(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    DiscardingSurface surface;
    HeadlessWindow window(surface);
    Arguments loading = arguments;
    loading.bands = {};
    if (auto status = prepare(window, loading, err)) return *status;
    std::ostringstream text;
    if (arguments.command == Command::Potential) {
        writePotential(text, window.state(), arguments.level);
    } else if (const auto refusal = writeLimits(text, window.state(), arguments, arguments.file)) {
        report(err, refusal->message);
        return refusal->status;
    }
    return deliver(std::string(kStandardOutput), text.str(), {}, out, err);
}

// The session of FILE as the options set it up, checked by opening it as the window would,
// so that what is written opens.
int runWriteSession(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    DiscardingSurface surface;
    HeadlessWindow window(surface);
    if (auto status = prepare(window, arguments, err)) return *status;
    const auto made = sessionOfForm(window.form(), arguments.out == kStandardOutput ? "session" : arguments.out);
    if (const auto* problem = std::get_if<SessionProblem>(&made)) {
        report(err, "cannot make a session of '" + arguments.file + "': " + problem->reason);
        return kExitFailed;
    }
    const SessionFile& kept = std::get<SessionFile>(made);
    DiscardingSurface checkSurface;
    HeadlessWindow check(checkSurface);
    if (auto failure = check.start(valueListSearchFolders())) {
        report(err, *failure);
        return kExitFailed;
    }
    const auto folder = std::filesystem::absolute(arguments.out == kStandardOutput ? "session" : arguments.out).parent_path();
    if (auto refusal = check.openSessionOf(kept, folder.string())) {
        report(err, "cannot make a session of '" + arguments.file + "': " + *refusal);
        return kExitFailed;
    }
    return deliver(arguments.out, sessionText(kept), window.form().loadedFile, out, err);
}

int dispatch(const Arguments& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    if (writesFile(arguments)) {
        if (const auto refusal = checkOutput(arguments.out, arguments.file)) {
            report(err, refusal->message);
            return refusal->status;
        }
    }
    switch (arguments.command) {
        case Command::Help: return deliver(std::string(kStandardOutput), helpText(), {}, out, err);
        case Command::Version:
            return deliver(std::string(kStandardOutput), "ostrelic-cli " OSTRELIC_VERSION "\n", {}, out, err);
        case Command::Table: return runTable(arguments, out, err);
        case Command::Render: return runRender(arguments, out, err);
        case Command::Export: return runExport(arguments, out, err);
        case Command::Optimize: return runOptimize(arguments, out, err, errIsTerminal);
        case Command::WriteSession: return runWriteSession(arguments, out, err);
        case Command::Limit:
        case Command::Potential: return runLimits(arguments, out, err);
    }
    return kExitUsage;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    const ArgumentsResult parsed = parseArguments(args);
    if (!parsed.ok()) {
        err << syntaxErrorLine(*parsed.error) << '\n' << kHelpHint << '\n';
        return kExitUsage;
    }
    try {
        return dispatch(parsed.arguments, out, err, errIsTerminal);
    } catch (const std::exception& e) {
        report(err, e.what());
        return kExitFailed;
    }
}

}  // namespace ostrelic::cli
