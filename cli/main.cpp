#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write then fails with EFBIG and is reported as any
    // failed write, standard output's too, rather than SIGXFSZ ending the tool without a word.
    ::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return ostrelic::cli::runCli(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
