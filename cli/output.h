#pragma once
// Where the tool's results go: a file that is replaced whole or not at all, or standard output.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace ostrelic::cli {

// Why an output is refused before anything is computed, and the exit status that says so.
struct OutputRefusal {
    int status;
    std::string message;
};

// "cannot write 'X': reason", or "cannot write to standard output: reason" for "-".
std::string cannotWrite(const std::string& out, const std::string& reason);

// The output named `out` must not be the measurement file `input` under any name (another
// spelling, a link: the files are compared, not the names), and must be a regular file or a
// new name: a FIFO or a device would block or swallow the result, a folder cannot hold it.
std::optional<OutputRefusal> checkOutput(const std::string& out, const std::string& input);

// Writes bytes to a new file beside path (through a link, beside the file it names) and
// renames it over path once every byte, the flush to the disk and the close have succeeded;
// the file keeps the permissions of the one it replaces. On failure the new file is removed,
// whatever was at path is untouched, and the system's reason comes back.
std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes);

// Writes text to a stream and flushes it; the system's reason when that fails.
std::optional<std::string> writeAll(std::ostream& out, std::string_view text);

}  // namespace ostrelic::cli
