/*
 * Maps an errno value to a finished sentence, so file reading and writing word their failures
 * alike.
 */
#include "core/system_reason.h"

#include <cerrno>
#include <system_error>

namespace ostrelic {

std::string systemReason(int error) {
    switch (error) {
        case ENOENT: return "No such file.";
        case EISDIR: return "Is a folder.";
        case ENOTDIR: return "Not a folder.";
        case EACCES: return "Permission denied.";
        // The system's text ends without a full stop, so one is added to match the cases above.
        default: return std::generic_category().message(error) + ".";
    }
}

}  // namespace ostrelic
