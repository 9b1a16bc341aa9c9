#pragma once
// The commands of ostrelic-cli: parse the command line, drive the form, write the result.
#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace ostrelic::cli {

// args excludes the program name. Results go to out, messages to err; a long search shows its
// progress on err when err is a terminal.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal = false);

}  // namespace ostrelic::cli
