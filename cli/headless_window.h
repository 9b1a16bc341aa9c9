#pragma once
// The window's form driven without a window: the same start-up, "Load File", ladder, band
// and format handlers the window runs, so the tool's numbers and pictures are the window's.
#include <optional>
#include <string>
#include <vector>

#include "charts/surface.h"
#include "cli/args.h"
#include "form/form.h"
#include "work/session.h"

namespace ostrelic::cli {

// The desktop services answered by the tool: there is no open-file dialog, and every message
// box is kept for the tool to print.
class HeadlessServices : public FormServices {
public:
    std::vector<std::string> messages;

    std::optional<std::string> ShowOpen(const std::string& filter, int filterIndex) override;
    void MsgBox(const std::string& text) override;
};

// Where the tool looks for L_value.txt and C_value.txt after the current folder, which
// start-up always tries first: the folders the window searches, from the executable's folder.
std::vector<std::string> valueListSearchFolders();

// Why a run stops before its output: a value list stopped start-up, a file or the session
// did not load, or the window refused a band edge of the command line.
struct RunFailure {
    enum class Kind { NotStarted, NotLoaded, SessionRefused, EdgeRefused, LibraryUnread };
    Kind kind;
    std::string message;
    std::string file;  // NotLoaded, EdgeRefused: the measurement at fault
};

class HeadlessWindow {
public:
    explicit HeadlessWindow(PlotSurface& surface);

    // Each returns the message to report when it fails, nullopt on success.
    std::optional<std::string> start(std::vector<std::string> folders);
    std::optional<std::string> load(const std::string& path);

    // Opens a session held in memory, its relative paths against folder, as the window opens
    // one; the reason when it does not open. Its warnings join the start-up messages.
    std::optional<std::string> openSessionOf(const Session& session, const std::string& folder);

    // The ladder set up as a user would after a load, with one refresh; the slots after those
    // given are switched off. Any number, not only an entry of the value lists.
    void applyLadder(const Ladder& ladder);
    // Switches the band on and types its edges into its boxes, each checked as its box is
    // left. The window's message when it refuses an edge, with the file's range.
    std::optional<std::string> applyBand(int band, const BandEdges& edges);

    // Start (from the values folder alone when the command line names one), then the work of
    // the command line set up in one go: the session's, or FILE with FILE 2..N as measurements
    // added beside it (each file read once, and the value lists once), then the ladder, the
    // parts and the display the command line gives over it; then its bands typed in.
    // The table and the export take every value from the ladder and start without the value
    // lists, unless a session is to be opened: its values are entries of the lists.
    std::optional<RunFailure> run(const Arguments& arguments,
                                  std::vector<std::string> folders = valueListSearchFolders());

    const WindowState& state() const { return form_.state; }
    Form1& form() { return form_; }
    // Messages shown by a successful start-up (warnings about the value lists), and the
    // warnings of the session opened.
    const std::vector<std::string>& startMessages() const { return startMessages_; }
    // The added measurements of the session opened that could not be read; it opened without them.
    const std::vector<MissingMeasurement>& missingMeasurements() const { return missing_; }

private:
    std::optional<std::string> takeMessages();
    std::optional<std::string> reportOpening(const SessionOpening& opening);
    std::optional<RunFailure> readSession(const std::string& path, Work& work);

    HeadlessServices services_;
    Form1 form_;
    std::vector<std::string> startMessages_;
    std::vector<MissingMeasurement> missing_;
};

}  // namespace ostrelic::cli
