/*
 * Drives the window's form without a screen: its services answer the file dialog with a preset
 * path and collect message boxes as text. start loads the form, load gives it a file, and setUp
 * then works the controls for ladder, display and bands. load comes before setUp, because
 * switching a band on fits its edges to the loaded data.
 */
#include "cli/session.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/valuelist.h"

namespace ostrelic::cli {

std::optional<std::string> HeadlessServices::ShowOpen(const std::string&, int) { return fileToOpen; }

void HeadlessServices::MsgBox(const std::string& text) { messages.push_back(text); }

std::vector<std::string> valueListSearchFolders() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, the current folder stands in for the executable's.
    std::vector<std::string> folders = shippedValueListFolders(ec ? "." : exe.parent_path().string());
    if (const char* dataDir = std::getenv("OSTRELIC_DATADIR"); dataDir && *dataDir)
        folders.emplace_back(dataDir);
    folders.emplace_back(OSTRELIC_SOURCE_ASSETS);
    return folders;
}

Session::Session(PlotSurface& surface) : form_(services_, surface) {}

// All messages shown since the last call, as one line for the terminal.
std::optional<std::string> Session::takeMessages() {
    if (services_.messages.empty()) return std::nullopt;
    std::string line;
    for (const auto& message : services_.messages) {
        if (!line.empty()) line += ' ';
        line += message;
    }
    services_.messages.clear();
    // Replaced one for one, so "A\r\nB" becomes A and B with two blanks between.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

std::optional<std::string> Session::start(std::vector<std::string> folders) {
    form_.valueListFolders = std::move(folders);
    const bool started = form_.Form_Load();
    auto messages = takeMessages();
    // On failure the messages are the refusal. After a good start they are kept apart in
    // startMessages_, so load does not take them for its own.
    if (!started) return messages ? *messages : "The window could not start.";
    if (messages) startMessages_.push_back(*messages);
    return std::nullopt;
}

std::optional<std::string> Session::load(const std::string& path) {
    // ShowOpen returns this path, so it must be set before the click.
    services_.fileToOpen = path;
    form_.Command1_Click();
    // A message shown during the load makes it a refusal, whatever points the form then holds.
    if (auto messages = takeMessages()) return messages;
    // Every failed load shows its reason; this only guards against one that does not.
    if (form_.state.NPoints <= 0) return "No data points found.";
    return std::nullopt;
}

// A ladder holds at most four parts, the size of CompValue. Slots past its end stay as they are.
void Session::applyLadder(const Ladder& ladder) {
    for (std::size_t m = 0; m < ladder.size(); ++m) {
        form_.Match[m].setValue(1);
        form_.Component[m].setListIndex(ladder[m].kind);
        // Any number, not only an entry of the value lists.
        form_.state.CompValue[m] = Entry::of(ladder[m].value);
    }
    // The values went straight into the state, past the controls, so the form is refreshed once
    // all slots are set.
    form_.RefreshAll();
}

void Session::applyBand(int band, const BandEdges& edges) {
    const auto b = static_cast<std::size_t>(band);
    // Each band owns two neighbouring fields: band 1 has Text1[2] and Text1[3].
    form_.Text1[2 * b].setText(edges.low);
    form_.Text1[2 * b + 1].setText(edges.high);
    // Switching the band on pulls its edges into the data range, as in the window.
    form_.Check1[b].setValue(1);
}

void Session::pickDisplay(Display display) { form_.Option1Group.userPick(static_cast<int>(display)); }

void Session::setUp(const Arguments& arguments) {
    // Without a ladder no slot changes, but the form is still refreshed.
    applyLadder(arguments.ladder.value_or(Ladder{}));
    pickDisplay(arguments.display);
    for (int b = 0; b < 2; ++b) {
        if (const auto& edges = arguments.bands[static_cast<std::size_t>(b)]) applyBand(b, *edges);
    }
}

}  // namespace ostrelic::cli
