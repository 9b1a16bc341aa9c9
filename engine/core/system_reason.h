#pragma once
// Why the system refused a file operation, as the end of a message: "Permission denied.",
// "No space left on device.".
#include <string>

namespace ostrelic {

// The project's words for the common cases ("No such file.", "Is a folder.", "Not a folder.",
// "Permission denied."), the system's own text for every other error number.
std::string systemReason(int error);

}  // namespace ostrelic
