#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/system_reason.h"

namespace ostrelic::cli {
namespace {

namespace fs = std::filesystem;

// The file a name stands for: a link is followed, so that the file it names is replaced and
// the link stays.
fs::path fileNamedBy(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path target = fs::canonical(path, ec);
    return ec ? fs::path(path) : target;
}

// A new file beside target, with the permissions the replaced file had, or those a new file
// gets.
int createBeside(const fs::path& target, std::string& tempPath) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    tempPath = (folder / ".ostrelic-XXXXXX").string();
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) return fd;
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    return fd;
}

std::optional<std::string> writeBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return systemReason(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

}  // namespace

std::string cannotWrite(const std::string& out, const std::string& reason) {
    return "cannot write " + (out == kStandardOutput ? std::string("to standard output") : "'" + out + "'") + ": " +
           reason;
}

std::optional<OutputRefusal> checkOutput(const std::string& out, const std::string& input) {
    if (out == kStandardOutput) return std::nullopt;
    struct stat o {};
    if (::stat(out.c_str(), &o) != 0) {
        if (errno == ENOENT) return std::nullopt;  // a new name
        return OutputRefusal{kExitFailed, cannotWrite(out, systemReason(errno))};
    }
    struct stat i {};
    if (::stat(input.c_str(), &i) == 0 && i.st_dev == o.st_dev && i.st_ino == o.st_ino)
        return OutputRefusal{kExitUsage,
                             "the output '" + out + "' is the measurement file '" + input + "'; it would be overwritten"};
    if (S_ISDIR(o.st_mode)) return OutputRefusal{kExitFailed, cannotWrite(out, systemReason(EISDIR))};
    if (!S_ISREG(o.st_mode)) return OutputRefusal{kExitFailed, cannotWrite(out, "Not a regular file.")};
    return std::nullopt;
}

std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes) {
    const fs::path target = fileNamedBy(path);
    std::string temp;
    const int fd = createBeside(target, temp);
    // The file itself is new: a name that is not there is a folder that is not.
    if (fd < 0) return errno == ENOENT ? "No such folder." : systemReason(errno);
    auto failure = writeBytes(fd, bytes);
    if (!failure && ::fsync(fd) != 0) failure = systemReason(errno);
    if (::close(fd) != 0 && !failure) failure = systemReason(errno);
    if (!failure && ::rename(temp.c_str(), target.c_str()) != 0) failure = systemReason(errno);
    if (failure) ::unlink(temp.c_str());
    return failure;
}

std::optional<std::string> writeAll(std::ostream& out, std::string_view text) {
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (out) return std::nullopt;
    return errno != 0 ? systemReason(errno) : std::string("The output failed.");
}

}  // namespace ostrelic::cli
