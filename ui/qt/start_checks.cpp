/*
 * Works from the raw command line, the environment and a trial X connection alone, so it can run
 * before any Qt object exists. One path turns a help or version argument into text and prints it,
 * with the outcome as an exit code. The other settles which platform and display would be used, a
 * command-line option winning over its environment variable, and gives a message only when that X
 * display does not answer and no other platform may serve. No state is kept between the calls.
 */
#include "ui/qt/start_checks.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/system_reason.h"

namespace ostrelic {
namespace {

// An unset variable and one set to nothing both come back as an empty string, so callers need only
// test empty().
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The value of a Qt option given as "-name value" or "--name value".
std::optional<std::string> qtOption(int argc, char** argv, std::string_view name) {
    // The loop ends one short of the last argument so that argv[i + 1] is there: a trailing
    // "-display" without a value counts as not given.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.substr(0, 2) == "--") arg.remove_prefix(1);
        if (arg.size() == name.size() + 1 && arg[0] == '-' && arg.substr(1) == name) return argv[i + 1];
    }
    return std::nullopt;
}

// Connects and disconnects at once; an empty name is the one in DISPLAY.
bool xDisplayAnswers(const std::string& name) {
    // xcb_connect returns an object even when it fails, so failure is read from has_error and the
    // object is released on both paths.
    xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

std::string helpText() {
    return "Usage: ostrelic [--help | --version] [Qt options such as -display NAME] [FILE]\n"
           "Matches an antenna to a 50-ohm line with lumped components: load a measured S11\n"
           "(Touchstone or CITIFILE), see it on a Smith chart or as VSWR or return loss, and\n"
           "build a ladder of up to four inductors and capacitors from standard values.\n"
           "A FILE named opens loaded, as Load File would load it.\n"
           "\n"
           "The value lists L_value.txt (nH) and C_value.txt (pF) are read from the folder the\n"
           "program starts in, else from the program's folder, else from share/ostrelic beside\n"
           "its bin folder or where it was installed.\n"
           "The window needs a display; without one, run it under a virtual one:\n"
           "  xvfb-run -a ostrelic\n"
           "The same import, ladder and chart run without a display in ostrelic-cli\n"
           "(ostrelic-cli --help).\n";
}

}  // namespace

// The first match in the order of the arguments decides, wherever it stands: "--version --help"
// prints the version.
std::optional<std::string> informationRequested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return helpText();
        if (arg == "--version") return "ostrelic " OSTRELIC_VERSION "\n";
    }
    return std::nullopt;
}

int printInformation(const std::string& text) {
    // Cleared first, so that an error left by an earlier call is not reported as the reason for
    // this one.
    errno = 0;
    // The flush is what reaches the file; a write only fills the buffer.
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return 0;
    // Saved before the calls that follow can overwrite errno.
    const int error = errno;
    std::fprintf(stderr, "ostrelic: cannot write to standard output: %s\n",
                 error != 0 ? systemReason(error).c_str() : "The output failed.");
    return 1;
}

std::optional<std::string> displayProblem(int argc, char** argv) {
    // An empty platform or one beginning with "xcb" goes on to the display test.
    const std::string platform = qtOption(argc, argv, "platform").value_or(environment("QT_QPA_PLATFORM"));
    // Offscreen, Wayland, VNC and the like are Qt's to open and to report.
    if (!platform.empty() && platform.rfind("xcb", 0) != 0) return std::nullopt;
    const std::optional<std::string> named = qtOption(argc, argv, "display");
    const std::string display = named.value_or(environment("DISPLAY"));
    if (xDisplayAnswers(display)) return std::nullopt;
    // Without a platform named, Qt may choose a Wayland compositor.
    if (platform.empty() && !named && !environment("WAYLAND_DISPLAY").empty()) return std::nullopt;
    const std::string which =
        display.empty() ? "DISPLAY is not set" : "display " + display + " does not answer";
    return "ostrelic: no display could be opened (" + which +
           "); run it on a desktop, or under a virtual one: xvfb-run -a ostrelic";
}

}  // namespace ostrelic
