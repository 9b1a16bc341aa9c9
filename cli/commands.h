#pragma once
// The commands of ostrelic-cli: parse the command line, drive the form, write the result.
#include <ostream>
#include <string>
#include <vector>

namespace ostrelic::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;  // the file or a value list did not load, or the output was not written
inline constexpr int kExitUsage = 2;   // a bad command line, or a band edge the window refuses

// args excludes the program name. Results go to out, messages to err; a long search shows its
// progress on err when err is a terminal.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal = false);

}  // namespace ostrelic::cli
