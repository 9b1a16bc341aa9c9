#pragma once
// The one way the window and the tool write a file: complete or not at all, never over the
// file the output is made from, never into something that is no regular file.
#include <optional>
#include <string>
#include <string_view>

namespace ostrelic {

// Why an output was not written.
enum class OutputFault {
    IsTheInput,  // the target is the input file itself, under some name or link
    NotRegular,  // a folder, a FIFO, a device or a socket: it cannot hold the result, would
                 // block on it or swallow it
    System,      // the system refused a step
};

struct OutputFailure {
    OutputFault fault;
    // The reason as the end of a message: "Not a regular file.", "Is a folder.", the system's
    // text ("No space left on device."); empty for IsTheInput, which each front end words.
    std::string reason;
};

// Whether path may take an output made from the file `input` (empty: none): a regular file
// (through links, the file they name) or a name not there yet, and not `input` under any
// name, the files being compared rather than the names.
std::optional<OutputFailure> checkOutputTarget(const std::string& path, const std::string& input);

// Writes bytes as the whole content of path, after checkOutputTarget. The bytes go into a new
// file beside the target (through links, beside the file the last one names, which is created
// when it is not there, so the links stay), which is flushed to the disk and renamed over the
// target only when every byte and the close have succeeded; it takes the permissions of the
// file it replaces, or those of a new file. On failure, and when a signal that ends a process
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE) ends it meanwhile, on
// whichever of its threads, the new file is removed and whatever was at path is untouched. A
// file-size limit is a failure of the write ("File too large."), not the end of the process.
// Writes of one process run one at a time.
std::optional<OutputFailure> writeOutputFile(const std::string& path, std::string_view bytes,
                                             const std::string& input);

}  // namespace ostrelic
