#include "cli/headless_window.h"

#include <filesystem>
#include <system_error>

#include "core/valuelist.h"
#include "import/failures.h"
#include "matching/part_library.h"
#include "form/actions.h"
#include "form/added_measurements.h"
#include "work/session.h"
#include "form/captions.h"

namespace ostrelic::cli {

// The tool names its file on the command line and never asks for one.
std::optional<std::string> HeadlessServices::ShowOpen(const std::string&, int) { return std::nullopt; }

void HeadlessServices::MsgBox(const std::string& text) { messages.push_back(text); }

std::vector<std::string> valueListSearchFolders() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return shippedValueListFolders(ec ? "." : exe.parent_path().string());
}

HeadlessWindow::HeadlessWindow(PlotSurface& surface) : form_(services_, surface) {}

// All messages shown since the last call, as one line for the terminal.
std::optional<std::string> HeadlessWindow::takeMessages() {
    if (services_.messages.empty()) return std::nullopt;
    std::string line;
    for (const auto& message : services_.messages) {
        if (!line.empty()) line += ' ';
        line += message;
    }
    services_.messages.clear();
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

std::optional<std::string> HeadlessWindow::start(std::vector<std::string> folders) {
    form_.valueListFolders = std::move(folders);
    const bool started = openWindow(form_);
    auto messages = takeMessages();
    if (!started) return messages ? *messages : "The window could not start.";
    if (messages) startMessages_.push_back(*messages);
    return std::nullopt;
}

std::optional<std::string> HeadlessWindow::load(const std::string& path) {
    form_.openDataFile(path);
    if (auto messages = takeMessages()) return messages;
    // Every failed load shows its reason; this only guards against one that does not.
    if (shownMeasurementPoints(form_).empty()) return noDataPoints().message;
    return std::nullopt;
}

namespace {

// The ladder in the slots of the work; the slots after it are off, as they were otherwise.
void putLadder(Work& work, const Ladder& ladder) {
    for (std::size_t m = 0; m < work.ladder.size(); ++m) {
        if (m >= ladder.size()) {
            work.ladder[m].on = false;
            continue;
        }
        const LadderPart& part = ladder[m];
        work.ladder[m] = {true, part.kind, -1, part.value ? Entry::of(*part.value) : Entry::empty()};
    }
}

// FILE as the loaded measurement, FILE 2..N added beside it, each read whole as a load reads it.
std::optional<RunFailure> readFiles(const Arguments& arguments, Work& work) {
    const std::vector<std::string> files = arguments.files.empty() ? std::vector<std::string>{arguments.file} : arguments.files;
    work.measurements.clear();
    for (const std::string& file : files) {
        auto read = Form1::readMeasurement(file);
        if (const auto* failure = std::get_if<LoadFailure>(&read))
            return RunFailure{RunFailure::Kind::NotLoaded, loadFailureText(*failure), file};
        const std::string label = work.measurements.empty() ? "" : measurementLabel(file);
        work.measurements.push_back({file, label, true, std::get<Measurement>(std::move(read)), std::nullopt});
    }
    return std::nullopt;
}

}  // namespace

void HeadlessWindow::applyLadder(const Ladder& ladder) {
    Work work = workOf(form_);
    putLadder(work, ladder);
    applyWork(form_, work);
}

std::optional<RunFailure> HeadlessWindow::readSession(const std::string& path, Work& work) {
    const auto file = readSessionFile(path, form_.locale);
    if (const auto* problem = std::get_if<SessionProblem>(&file))
        return RunFailure{RunFailure::Kind::SessionRefused, problem->reason, {}};
    const auto read = readSessionWork(form_, std::get<Session>(file), std::filesystem::absolute(path).parent_path().string());
    if (const auto* refusal = std::get_if<std::string>(&read)) return RunFailure{RunFailure::Kind::SessionRefused, *refusal, {}};
    const SessionWork& opened = std::get<SessionWork>(read);
    work = opened.work;
    missing_ = opened.missing;
    for (const auto& warning : opened.warnings) startMessages_.push_back(warning);
    for (const MissingMeasurement& missing : opened.missing) startMessages_.push_back(missingWarning(missing));
    return std::nullopt;
}

std::optional<std::string> HeadlessWindow::openSessionOf(const Session& session, const std::string& folder) {
    return reportOpening(openSession(form_, session, folder));
}

std::optional<std::string> HeadlessWindow::reportOpening(const SessionOpening& opening) {
    // A load that fails in between shows its reason as a message.
    if (auto messages = takeMessages()) return opening.refusal ? *opening.refusal + " " + *messages : *messages;
    if (opening.refusal) return opening.refusal;
    for (const auto& warning : opening.warnings) startMessages_.push_back(warning);
    return std::nullopt;
}

std::optional<std::string> HeadlessWindow::applyBand(int band, const BandEdges& edges) {
    Work work = workOf(form_);
    work.bands[static_cast<std::size_t>(band)] = {true, edges.low, edges.high};
    applyWork(form_, work);
    // The window's message names the edge and the file's range. The low edge is checked first;
    // when it is refused, what the high one then gets is not the command line's to report.
    if (services_.messages.size() > 1) services_.messages.resize(1);
    if (auto message = takeMessages()) return *message + " (--band" + std::to_string(band + 1) + ")";
    return std::nullopt;
}

namespace {

// A library given replaces every model of its family, a session's too.
std::optional<RunFailure> readLibrary(const std::string& option, const std::string& folder, PartFamily family,
                                      PartModels& parts) {
    if (folder.empty()) return std::nullopt;
    LibraryOutcome read = loadPartLibrary(folder, family);
    if (!read.library) return RunFailure{RunFailure::Kind::LibraryUnread, option + ": " + loadFailureText(read.problem), folder};
    const bool inductor = family == PartFamily::Inductor;
    (inductor ? parts.inductor : parts.capacitor).reset();
    (inductor ? parts.inductorCpPf : parts.capacitorEslNh) = 0;
    (inductor ? parts.inductorLibrary : parts.capacitorLibrary) = std::move(read.library);
    return std::nullopt;
}

}  // namespace

std::optional<RunFailure> HeadlessWindow::run(const Arguments& arguments, std::vector<std::string> folders) {
    const bool fromSession = !arguments.session.empty();
    form_.readsValueLists = arguments.command == Command::Render || arguments.command == Command::Optimize ||
                            arguments.command == Command::WriteSession || fromSession;
    if (!arguments.valuesDir.empty()) {
        form_.valueListsOnlyInFolders = true;
        folders = {arguments.valuesDir};
    }
    if (auto failure = start(std::move(folders))) return RunFailure{RunFailure::Kind::NotStarted, *failure, {}};
    Work work = workOf(form_);
    if (auto failure = fromSession ? readSession(arguments.session, work) : readFiles(arguments, work)) return failure;
    // A part model given takes the place of the session's for its family only, a session's
    // library too (a library and a model of one family never stand together); the other family
    // keeps the session's model.
    if (!fromSession) work.parts = {};
    if (arguments.parts.inductor || arguments.parts.inductorCpPf != 0) work.parts.inductorLibrary.reset();
    if (arguments.parts.capacitor || arguments.parts.capacitorEslNh != 0) work.parts.capacitorLibrary.reset();
    if (arguments.parts.inductor) work.parts.inductor = arguments.parts.inductor;
    if (arguments.parts.capacitor) work.parts.capacitor = arguments.parts.capacitor;
    // A session's Cp and ESL stay unless the command line gives others (0 is as good as none).
    if (arguments.parts.inductorCpPf != 0) work.parts.inductorCpPf = arguments.parts.inductorCpPf;
    if (arguments.parts.capacitorEslNh != 0) work.parts.capacitorEslNh = arguments.parts.capacitorEslNh;
    if (auto failure = readLibrary("--inductor-lib", arguments.inductorLibrary, PartFamily::Inductor, work.parts))
        return failure;
    if (auto failure = readLibrary("--capacitor-lib", arguments.capacitorLibrary, PartFamily::Capacitor, work.parts))
        return failure;
    if (!fromSession || arguments.ladder) putLadder(work, arguments.ladder.value_or(Ladder{}));
    if (!fromSession || arguments.display) work.display = arguments.display.value_or(Display::Smith);
    applyWork(form_, work);
    for (int b = 0; b < 2; ++b) {
        if (const auto& edges = arguments.bands[static_cast<std::size_t>(b)])
            if (auto refusal = applyBand(b, *edges))
                return RunFailure{RunFailure::Kind::EdgeRefused, *refusal, form_.loadedFile};
    }
    return std::nullopt;
}

}  // namespace ostrelic::cli
