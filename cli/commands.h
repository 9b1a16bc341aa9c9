#pragma once
// The commands of ostrelic-cli: parse the command line, drive the form, write the result.
#include <ostream>
#include <string>
#include <vector>

namespace ostrelic::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;  // the file did not load, or the output was not written
inline constexpr int kExitUsage = 2;   // a bad command line, or a band edge the window refuses

// args excludes the program name. Results go to out, messages to err.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ostrelic::cli
