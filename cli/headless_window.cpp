#include "cli/headless_window.h"

#include <filesystem>
#include <system_error>

#include "core/valuelist.h"
#include "work/session.h"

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
    const bool started = form_.Form_Load();
    auto messages = takeMessages();
    if (!started) return messages ? *messages : "The window could not start.";
    if (messages) startMessages_.push_back(*messages);
    return std::nullopt;
}

std::optional<std::string> HeadlessWindow::load(const std::string& path) {
    form_.openDataFile(path);
    if (auto messages = takeMessages()) return messages;
    // Every failed load shows its reason; this only guards against one that does not.
    if (form_.state.NPoints <= 0) return "No data points found.";
    return std::nullopt;
}

void HeadlessWindow::applyLadder(const Ladder& ladder) {
    for (std::size_t m = 0; m < ladder.size(); ++m) {
        form_.Match[m].setValue(1);
        form_.Component[m].setListIndex(listIndexOf(ladder[m].kind));
        // Any number, not only an entry of the value lists; a part without one has none.
        form_.state.CompValue[m] = ladder[m].value ? Entry::of(*ladder[m].value) : Entry::empty();
    }
    switchOffFrom(ladder.size());
    form_.RefreshAll();
}

// Unchecking a slot unchecks every slot after it.
void HeadlessWindow::switchOffFrom(std::size_t slot) {
    if (slot < form_.Match.size()) form_.Match[slot].setValue(0);
}

std::optional<std::string> HeadlessWindow::openSessionFile(const std::string& path) {
    return reportOpening(ostrelic::openSessionFile(form_, path));
}

std::optional<std::string> HeadlessWindow::openSessionOf(const SessionFile& session, const std::string& folder) {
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
    form_.Check1[static_cast<std::size_t>(band)].setValue(1);
    for (const int box : {2 * band, 2 * band + 1}) {
        const std::string& edge = box % 2 == 0 ? edges.low : edges.high;
        form_.Text1[static_cast<std::size_t>(box)].setText(edge);
        form_.Text1_LostFocus(box);
        // The window's message names the edge and the file's range.
        if (auto message = takeMessages()) return *message + " (--band" + std::to_string(band + 1) + ")";
    }
    return std::nullopt;
}

void HeadlessWindow::pickDisplay(Display display) { form_.Option1Group.userPick(static_cast<int>(display)); }

std::optional<RunFailure> HeadlessWindow::run(const Arguments& arguments, std::vector<std::string> folders) {
    const bool fromSession = !arguments.session.empty();
    form_.readsValueLists = arguments.command == Command::Render || arguments.command == Command::Optimize ||
                            arguments.command == Command::WriteSession || fromSession;
    if (!arguments.valuesDir.empty()) {
        form_.valueListsOnlyInFolders = true;
        folders = {arguments.valuesDir};
    }
    if (auto failure = start(std::move(folders))) return RunFailure{RunFailure::Kind::NotStarted, *failure};
    if (fromSession) {
        if (auto failure = openSessionFile(arguments.session))
            return RunFailure{RunFailure::Kind::SessionRefused, *failure};
    } else if (auto failure = load(arguments.file)) {
        return RunFailure{RunFailure::Kind::NotLoaded, *failure};
    }
    // A part model given takes the place of the session's for its family only, before the
    // ladder's refresh; the other family keeps the session's model.
    const bool partsGiven = !arguments.parts.ideal();
    if (!fromSession) {
        form_.partModels = arguments.parts;
    } else {
        if (arguments.parts.inductor) form_.partModels.inductor = arguments.parts.inductor;
        if (arguments.parts.capacitor) form_.partModels.capacitor = arguments.parts.capacitor;
    }
    if (!fromSession || arguments.ladder) applyLadder(arguments.ladder.value_or(Ladder{}));
    else if (partsGiven) form_.RefreshAll();
    if (!fromSession || arguments.display) pickDisplay(arguments.display.value_or(Display::Smith));
    for (int b = 0; b < 2; ++b) {
        if (const auto& edges = arguments.bands[static_cast<std::size_t>(b)])
            if (auto refusal = applyBand(b, *edges))
                return RunFailure{RunFailure::Kind::EdgeRefused, *refusal};
    }
    return std::nullopt;
}

}  // namespace ostrelic::cli
