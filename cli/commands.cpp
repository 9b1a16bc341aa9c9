#include "cli/commands.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <filesystem>
#include <sstream>

#include "charts/image_format.h"
#include "charts/image_surface.h"
#include "cli/args.h"
#include "cli/discarding_surface.h"
#include "cli/efficiency_files.h"
#include "cli/limit.h"
#include "cli/optimize.h"
#include "cli/output.h"
#include "cli/headless_window.h"
#include "core/line_text.h"
#include "form/antenna_points.h"
#include "form/ladder_slots.h"
#include "form/power.h"
#include "form/readout.h"
#include "form/search_options.h"
#include "work/search_input.h"
#include "work/session.h"
#include "form/writers.h"
#include "import/measurement.h"
#include "matching/band_targets.h"
#include "matching/built_parts.h"
#include "matching/library_search.h"

namespace ostrelic::cli {
namespace {

// Every message is one line: what it quotes of files, sessions and the command line can
// neither start a line of its own nor reach the terminal as a control sequence.
void report(std::ostream& err, const std::string& line) { err << "ostrelic-cli: " << escapedLine(line) << '\n'; }

// Refuses, before anything is computed, an output that would be one of the inputs (the
// measurements, the efficiency files, the session) or cannot take a file.
std::optional<int> refuseOutputs(const Arguments& arguments, const std::vector<InputFile>& inputs,
                                 std::ostream& err) {
    for (const std::string& output : outputsOf(arguments)) {
        for (const InputFile& input : inputs) {
            if (const auto refusal = checkOutput(output, input)) {
                report(err, refusal->message);
                return refusal->status;
            }
        }
    }
    return std::nullopt;
}

// A run from a session learns its measurement only once the session is open; neither that
// file nor the session itself is written over.
std::optional<int> refuseOverSession(HeadlessWindow& window, const Arguments& arguments, std::ostream& err) {
    if (arguments.session.empty()) return std::nullopt;
    return refuseOutputs(arguments, {{window.form().loadedFile}, {arguments.session, "the session"}}, err);
}

// Starts the form, loads the file and sets it up; on failure reports the reason and gives
// the exit status.
// The ladder's library parts must be in their library (else the ladder is a bad command line)
// and measured at every point of the file (else the library cannot serve it). The search takes
// only the values a library holds, and checks its own points.
std::optional<int> refuseUnmeasuredParts(const Form1& form, const Arguments& arguments, std::ostream& err) {
    if (arguments.command == Command::Optimize || form.partModels().qLawOnly()) return std::nullopt;
    const Ladder ladder = ladderOfSlots(workOf(form).ladder, form.locale);
    if (const std::string unheld = unheldValue(ladder, form.partModels()); !unheld.empty()) {
        report(err, unheld);
        return kExitUsage;
    }
    if (const std::string uncovered = uncoveredPoint(ladder, form.partModels(), antennaPoints(form.state).omega);
        !uncovered.empty()) {
        report(err, uncovered);
        return kExitFailed;
    }
    return std::nullopt;
}

std::optional<int> prepare(HeadlessWindow& window, const Arguments& arguments, std::ostream& err) {
    const auto failure = window.run(arguments);
    for (const auto& warning : window.startMessages()) report(err, warning);
    if (!failure) {
        if (auto status = refuseUnmeasuredParts(window.form(), arguments, err)) return status;
        return refuseOverSession(window, arguments, err);
    }
    switch (failure->kind) {
        case RunFailure::Kind::NotStarted: report(err, failure->message); break;
        case RunFailure::Kind::NotLoaded: {
            // The window's refusal of a format is its bare specified text; the tool adds what to do.
            const std::string advice = unreadFormatAdvice(fileLines(failure->file));
            report(err, "cannot load '" + failure->file + "': " + failure->message + (advice.empty() ? "" : " " + advice));
            break;
        }
        case RunFailure::Kind::SessionRefused:
            report(err, "cannot open session '" + arguments.session + "': " + failure->message);
            break;
        case RunFailure::Kind::LibraryUnread: report(err, "cannot read " + failure->message); break;
        case RunFailure::Kind::EdgeRefused:
            report(err, "band edge outside '" + failure->file + "': " + failure->message);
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

// The columns of --band in the table: "bands", the numbers (1 for the first --band) of the bands
// holding the point, separated by ';', and with a target on every band "margin", the point's own
// margin (pointMargin; the largest over its bands), whose largest over the rows is the ladder's
// margin as optimize gives it. Empty cells outside every band.
TableColumns bandColumns(const Form1& form, const Arguments& arguments, const PowerColumns& power) {
    const WindowState& s = form.state;
    const auto freq = antennaPoints(s).freq;
    const std::vector<std::vector<std::size_t>> members = bandMembers(freq, arguments.targetBands);
    const bool targeted = allTargeted(arguments.targetBands);
    TableColumns out{targeted ? ",bands,margin" : ",bands", std::vector<std::string>(freq.size())};
    for (std::size_t k = 0; k < freq.size(); ++k) {
        std::string held;
        std::optional<double> margin;
        const PointFigure figure{magnitudeOf(s.GamReMatched[0][k + 1], s.GamImMatched[0][k + 1]), power.matched[k].delivered};
        for (std::size_t b = 0; b < members.size(); ++b) {
            if (!std::binary_search(members[b].begin(), members[b].end(), k)) continue;
            held += (held.empty() ? "" : ";") + std::to_string(b + 1);
            if (targeted) margin = std::max(margin.value_or(-std::numeric_limits<double>::infinity()), pointMargin(arguments.targetBands[b], figure));
        }
        out.cells[k] = "," + held + (targeted ? "," + (margin ? roundTripText(*margin) : std::string()) : "");
    }
    return out;
}

int runTable(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    DiscardingSurface surface;
    HeadlessWindow window(surface);
    if (auto status = prepare(window, arguments, err)) return *status;
    const auto freq = antennaPoints(window.state()).freq;
    if (auto refusal = emptyTargetBandRefusal({std::vector<double>(freq.begin(), freq.end())}, arguments)) {
        report(err, *refusal);
        return kExitUsage;
    }
    std::ostringstream text;
    const bool banded = !arguments.targetBands.empty();
    const PowerColumns power = arguments.power || banded ? powerColumns(window.form()) : PowerColumns{};
    const TableColumns bands = banded ? bandColumns(window.form(), arguments, power) : TableColumns{};
    writeTable(text, window.state(), arguments.power ? &power : nullptr, banded ? &bands : nullptr);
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
    const Work work = workOf(window.form());
    const Ladder ladder = arguments.ladder ? *arguments.ladder : ladderOfSlots(work.ladder, window.form().locale);
    const std::string& source = work.loaded().path;
    const PartModels& parts = work.parts;
    if (!arguments.netlist.empty() && (parts.inductorLibrary || parts.capacitorLibrary)) {
        report(err, "--netlist: a library's parts are measurements, which a netlist cannot hold");
        return kExitUsage;
    }
    // Every text is made before the first is written.
    std::vector<std::pair<std::string, std::string>> files;  // target, text
    if (!arguments.out.empty()) {
        std::ostringstream text;
        writeMatchedTouchstone(text, window.state(), "ostrelic-cli", source, ladder, parts);
        files.emplace_back(arguments.out, text.str());
    }
    if (!arguments.network.empty()) {
        std::ostringstream text;
        writeNetworkTouchstone(text, window.state(), "ostrelic-cli", source, ladder, parts);
        files.emplace_back(arguments.network, text.str());
    }
    if (!arguments.netlist.empty()) files.emplace_back(arguments.netlist, networkNetlist("ostrelic-cli", source, ladder, parts));
    for (const auto& [target, text] : files)
        if (const int status = deliver(target, text, source, out, err); status != kExitSuccess) return status;
    return kExitSuccess;
}

// Every measurement loaded into one window, FILE 2..N added beside FILE (or the session
// opened) and set up as the window would be, each scored at its own points of the bands.
int runOptimize(const Arguments& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    DiscardingSurface surface;
    HeadlessWindow window(surface);
    if (auto status = prepare(window, arguments, err)) return *status;
    // A session that opened without an added measurement it scores would answer another question.
    // The window set up, read once: everything after it is searched and judged from this work.
    const Work work = workOf(window.form());
    const ValueLists lists = valueListsOf(window.form());
    const NumberLocale& locale = lists.locale;
    for (const MissingMeasurement& missing : window.missingMeasurements())
        if (missing.on && work.search.allMeasurements) {
            report(err, "cannot search session '" + arguments.session + "' without a measurement it scores: " + missing.why);
            return kExitFailed;
        }
    if (const auto refusal = unscoredRefusal(work, locale, arguments)) {
        report(err, *refusal);
        return kExitUsage;
    }
    SearchInput search = optimizeSearch(work, lists, arguments);
    // A session's objective, when the command line gives none, sets the unit of the targets too.
    if (const auto problem = targetsProblem(
            optimizeBands(work, locale, arguments), search.objective == Objective::Power ? TargetUnit::Decibel : TargetUnit::Vswr)) {
        report(err, "--band: " + *problem);
        return kExitUsage;
    }
    const LibraryFit fit = fitToLibraries(search);
    if (!fit.refusal.empty()) {
        report(err, fit.refusal);
        return fit.unmeasured ? kExitFailed : kExitUsage;
    }
    if (arguments.polish && (search.models.inductorLibrary || search.models.capacitorLibrary)) {
        report(err, "--polish: a library's parts have no values between their own");
        return kExitUsage;
    }
    for (const std::string& note : fit.notes) report(err, note);
    // A measurement no ladder of ideal parts can match is refused before any ladder is tried.
    if (const auto why = unmatchable(search)) {
        report(err, *why);
        return kExitUsage;
    }
    const auto judging = optimizeJudging(work, locale, arguments, search);
    if (const auto* problem = std::get_if<std::string>(&judging)) {
        report(err, *problem);
        return kExitUsage;
    }
    // The search ranks by the margin over these bands, and by total efficiency.
    const std::vector<std::vector<double>> scoredGHz =
        scoredFrequencies(search, searchedFrequencies(work));
    rankBy(search, scoredGHz, std::get<BandJudging>(judging).bands, std::get<BandJudging>(judging).efficiency);
    SearchNotes notes;
    SearchOptions options = work.search;
    options.perCount = arguments.perCount || (options.perCount && search.fewer);
    const auto best =
        runChosenSearch(options.perCount, search, {}, errIsTerminal ? progressBar(err) : SearchProgress{}, &notes);
    if (errIsTerminal) clearProgress(err);
    // A process that may start no threads still gets the answer, and is told.
    if (!notes.fewerThreads.empty())
        report(err, "searched '" + work.loaded().path + "' on " + notes.fewerThreads);
    std::ostringstream text;
    // Nothing stops the search, so it has an answer.
    const TargetColumns targets =
        targetColumns(search, std::get<BandJudging>(judging), *best, scoredGHz);
    if (arguments.polish) {
        const std::vector<Polished> polished = polishAll(search, *best);
        writeSearchResults(text, lists, work.parts, *best, &polished, search.objective, targets, options.perCount);
    } else {
        writeSearchResults(text, lists, work.parts, *best, nullptr, Objective::Vswr, targets, options.perCount);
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

// The files of --efficiency, each the radiation efficiency of its measurement as the Measurements
// window chooses one, and refused as optimize refuses them. Every measurement of the run is on
// and searched, so the files stand for the measurements the session's search scores, in order.
std::optional<std::string> putEfficiencyFiles(Form1& form, const Arguments& arguments) {
    if (arguments.efficiencyFiles.empty()) return std::nullopt;
    Work work = workOf(form);
    const auto read = readEfficiencyFiles(arguments, work.measurements.size());
    if (const auto* problem = std::get_if<std::string>(&read)) return *problem;
    const auto& files = std::get<std::vector<EfficiencyFile>>(read);
    const auto scored =
        scoredEfficiencyOf(files, scoredFrequencies(scoredInputOf(work, form.locale), searchedFrequencies(work)));
    if (const auto* problem = std::get_if<std::string>(&scored)) return *problem;
    for (std::size_t m = 0; m < work.measurements.size(); ++m)
        (m == 0 ? work.search.loadedEfficiency : work.measurements[m].efficiency) = files[files.size() == 1 ? 0 : m];
    applyWork(form, work);
    return std::nullopt;
}

// The session of FILE (and FILE 2..N added beside it) as the options set it up, checked by
// opening it as the window would, so that what is written opens.
int runWriteSession(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    DiscardingSurface surface;
    HeadlessWindow window(surface);
    if (auto status = prepare(window, arguments, err)) return *status;
    if (auto refusal = putEfficiencyFiles(window.form(), arguments)) {
        report(err, *refusal);
        return kExitUsage;
    }
    const auto made = sessionOfForm(window.form(), arguments.out == kStandardOutput ? "session" : arguments.out);
    if (const auto* problem = std::get_if<SessionProblem>(&made)) {
        report(err, "cannot make a session of '" + arguments.file + "': " + problem->reason);
        return kExitFailed;
    }
    const Session& kept = std::get<Session>(made);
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

// The files the command line names to be read: no output may be one of them.
std::vector<InputFile> inputsOf(const Arguments& arguments) {
    std::vector<InputFile> inputs;
    for (const std::string& file : arguments.files.empty() ? std::vector<std::string>{arguments.file} : arguments.files)
        inputs.push_back({file});
    for (const std::string& file : arguments.efficiencyFiles) inputs.push_back({file, "the efficiency file"});
    return inputs;
}

int dispatch(const Arguments& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    if (const auto status = refuseOutputs(arguments, inputsOf(arguments), err)) return *status;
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
