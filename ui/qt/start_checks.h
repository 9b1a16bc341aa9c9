#pragma once
// What the window program settles before Qt starts: its own options, and whether the display
// it would open answers. Qt itself aborts with a core dump when it finds no display.
#include <optional>
#include <string>

namespace ostrelic {

// The text for --help or --version, to print instead of opening the window; nullopt for
// any other command line, which goes to Qt.
std::optional<std::string> informationRequested(int argc, char** argv);

// Prints the text of informationRequested on standard output: 0, or 1 with the reason in one
// line on standard error when the text cannot be written (a full disk, a closed output).
int printInformation(const std::string& text);

// Why no window can open, as one line naming the display and how to run under a virtual one;
// nullopt when the X display answers or Qt is to use another platform.
std::optional<std::string> displayProblem(int argc, char** argv);

}  // namespace ostrelic
