/*
 * Sends results to a file or to standard output and turns each failure into a message with an exit
 * status. checkOutput can refuse a target before anything is written, and writeOutput does the
 * writing. Both pass file failures through refusalOf, so a fault reads the same at either stage.
 */
#include "cli/output.h"

#include <cerrno>

#include "cli/args.h"
#include "cli/exit_status.h"
#include "core/output_file.h"
#include "core/system_reason.h"

namespace ostrelic::cli {
namespace {

OutputRefusal refusalOf(const OutputFailure& failure, const std::string& out, const InputFile& input) {
    // Only an output that is the input counts as a usage error; other faults exit as failures with
    // their own reason.
    if (failure.fault == OutputFault::IsTheInput)
        return {kExitUsage, "the output '" + out + "' is " + std::string(input.what) + " '" + input.path +
                                "'; it would be overwritten"};
    return {kExitFailed, cannotWrite(out, failure.reason)};
}

}  // namespace

std::string cannotWrite(const std::string& out, const std::string& reason) {
    return "cannot write " + (out == kStandardOutput ? std::string("to standard output") : "'" + out + "'") + ": " +
           reason;
}

std::optional<OutputRefusal> checkOutput(const std::string& out, const InputFile& input) {
    if (out == kStandardOutput) return std::nullopt;
    if (const auto failure = checkOutputTarget(out, input.path)) return refusalOf(*failure, out, input);
    return std::nullopt;
}

std::optional<OutputRefusal> writeOutput(const std::string& out, std::string_view bytes, const std::string& input,
                                         std::ostream& standardOutput) {
    if (out == kStandardOutput) {
        if (const auto failure = writeAll(standardOutput, bytes)) return OutputRefusal{kExitFailed, cannotWrite(out, *failure)};
        return std::nullopt;
    }
    if (const auto failure = writeOutputFile(out, bytes, input)) return refusalOf(*failure, out, {input});
    return std::nullopt;
}

std::optional<std::string> writeAll(std::ostream& out, std::string_view text) {
    // Cleared first, since a stream can fail without setting errno and a leftover value would then
    // be reported as the reason.
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Brings out errors of bytes still in the buffer before the state is tested.
    out.flush();
    if (out) return std::nullopt;
    return errno != 0 ? systemReason(errno) : std::string("The output failed.");
}

}  // namespace ostrelic::cli
