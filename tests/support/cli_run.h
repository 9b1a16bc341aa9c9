#pragma once
// Runs ostrelic-cli for the tests in cli/: in-process through its library, or as the built
// program with its exit status and both output streams.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "support/fakes.h"

namespace ostrelic::testing {

struct CliRun {
    int status = -1;
    std::string out, err;
};

inline CliRun runCliInProcess(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cli::runCli(args, out, err);
    return {status, out.str(), err.str()};
}

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of an output, without their breaks, and the pieces of a line between one
// character (a CSV line's fields at ',').
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
inline std::vector<std::string> split(const std::string& line, char at) {
    std::vector<std::string> pieces(1);
    for (char c : line) {
        if (c == at) pieces.emplace_back();
        else pieces.back() += c;
    }
    return pieces;
}

// The fields of a CSV line, a quoted field taken whole (a ladder holds commas).
inline std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> out{""};
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// The stdoutPath that runs the program with its standard output closed.
inline const std::string kClosedOutput = "(closed)";

// The built program (or a copy of it at program), run from a fresh folder that holds
// filesInFolder (name and text), stdout and stderr caught in files; stdout goes to stdoutPath
// instead when one is given (and out then stays empty), or is closed for kClosedOutput.
inline CliRun runCliProgram(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& filesInFolder = {},
                            const std::string& stdoutPath = "", const std::string& program = OSTRELIC_CLI_PATH) {
    const std::string folder = makeTempFolder();
    for (const auto& [name, text] : filesInFolder)
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    const std::string outPath = stdoutPath.empty() ? folder + "/stdout" : stdoutPath, errPath = folder + "/stderr";
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0) _exit(127);
        if (stdoutPath == kClosedOutput) {
            close(1);
        } else {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || dup2(out, 1) < 0) _exit(127);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    CliRun run{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, stdoutPath.empty() ? readWholeFile(outPath) : "",
               readWholeFile(errPath)};
    std::filesystem::remove_all(folder);
    return run;
}

}  // namespace ostrelic::testing
