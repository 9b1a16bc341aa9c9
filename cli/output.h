#pragma once
// Where the tool's results go: a file that is replaced whole or not at all, or standard output.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace ostrelic::cli {

// Why an output is not written, and the exit status that says so.
struct OutputRefusal {
    int status;
    std::string message;
};

// "cannot write 'X': reason", or "cannot write to standard output: reason" for "-".
std::string cannotWrite(const std::string& out, const std::string& reason);

// A file the command reads, and what the refusal of an output over it calls it.
struct InputFile {
    std::string path;
    std::string_view what = "the measurement file";
};

// The output named `out` must not be the input under any name, and must be a regular file or a
// new name (see checkOutputTarget); checked before anything is computed.
std::optional<OutputRefusal> checkOutput(const std::string& out, const InputFile& input);

// Writes bytes to standard output for "-", else as the whole file `out` (see writeOutputFile).
std::optional<OutputRefusal> writeOutput(const std::string& out, std::string_view bytes, const std::string& input,
                                         std::ostream& standardOutput);

// Writes text to a stream and flushes it; the system's reason when that fails.
std::optional<std::string> writeAll(std::ostream& out, std::string_view text);

}  // namespace ostrelic::cli
