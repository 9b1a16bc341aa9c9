#pragma once
// The exit statuses of ostrelic-cli.

namespace ostrelic::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;  // the file or a value list did not load, or the output was not written
inline constexpr int kExitUsage = 2;   // a bad command line, or a band edge the window refuses

}  // namespace ostrelic::cli
