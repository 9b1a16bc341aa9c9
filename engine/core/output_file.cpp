#include "core/output_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "core/system_reason.h"

namespace ostrelic {
namespace {

namespace fs = std::filesystem;

OutputFailure systemFailure(std::string reason) { return {OutputFault::System, std::move(reason)}; }

// ---- The temporary file and the signals that end a process ------------------------------------

// The signals that end a process by default and that a user, a session, a timer or a closed
// pipe sends: an output interrupted by one of them must leave nothing behind.
constexpr std::array<int, 8> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE};

// What the handler reads: the name of the temporary file while it exists, and the action each
// signal had before the write. Writes run one at a time, so one slot serves.
std::atomic<const char*> gTemporary{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "the signal handler reads it");
// Held while the temporary file is made, renamed or removed, when the file and gTemporary may
// disagree for a moment, and by the handler while it removes the file. The writing thread holds
// the signals back during a step, but another thread of the process (the window has many) may
// take one: its handler waits for the step to end, and a step waits for the handler.
std::atomic<bool> gStep{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler takes it");
// How many handlers have begun and not yet let the write go on. A handler waiting for the step
// must not lose it again and again to the writing thread's next step (a spinning exchange is
// not fair): the writer takes a step only while no handler has begun.
std::atomic<int> gHandlersBegun{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler counts itself");

void takeStep() {
    while (gStep.exchange(true, std::memory_order_acquire)) {
    }
}
void leaveStep() { gStep.store(false, std::memory_order_release); }

// The writer's way to a step: after every handler already begun. A handler begun later waits
// for the step to end, as before.
void takeStepAfterHandlers() {
    for (;;) {
        while (gHandlersBegun.load() > 0) {
        }
        takeStep();
        if (gHandlersBegun.load() == 0) return;
        leaveStep();
    }
}

std::array<struct sigaction, kEndingSignals.size()> gPrevious{};

bool endsTheProcess(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

void removeTemporaryThenResignal(int signal) {
    // A step is a system call or two on the writing thread, which this handler is not on then.
    gHandlersBegun.fetch_add(1);
    takeStep();
    if (const char* name = gTemporary.exchange(nullptr)) ::unlink(name);
    bool ends = true;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        if (kEndingSignals[i] == signal) {
            ::sigaction(signal, &gPrevious[i], nullptr);
            ends = endsTheProcess(gPrevious[i]);
        }
    // A process about to end keeps the step, so that no new file can be made before it has;
    // one that goes on lets its write go on too, to fail at the rename.
    if (!ends) {
        leaveStep();
        gHandlersBegun.fetch_sub(1);
    }
    // Delivered again once this handler returns, with the action it had before the write.
    ::raise(signal);
}

// The ending signals held back on this thread while the temporary file is created, renamed or
// removed, and the step taken for the handlers on other threads, so that no handler sees a
// file that is there without its name known, or a name already renamed.
class NamingStep {
public:
    NamingStep() {
        sigset_t set;
        ::sigemptyset(&set);
        for (int signal : kEndingSignals) ::sigaddset(&set, signal);
        ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
        takeStepAfterHandlers();
    }
    ~NamingStep() {
        leaveStep();
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    NamingStep(const NamingStep&) = delete;
    NamingStep& operator=(const NamingStep&) = delete;

private:
    sigset_t previous_;
};

// A file-size limit (ulimit -f) ends a process that writes past it, by SIGXFSZ, unless the
// signal is ignored: then the write fails with EFBIG, which is reported as any other failure
// of the write. Ignored while an output is written, the action it had coming back after.
class SizeLimitAsError {
public:
    SizeLimitAsError() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~SizeLimitAsError() { ::sigaction(SIGXFSZ, &previous_, nullptr); }
    SizeLimitAsError(const SizeLimitAsError&) = delete;
    SizeLimitAsError& operator=(const SizeLimitAsError&) = delete;

private:
    struct sigaction previous_ {};
};

// A new file in a folder, named .ostrelic-XXXXXX, removed again unless it is renamed into place.
// While it is there, an ending signal removes it before taking the course it had before; a
// signal the process ignores stays ignored.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& folder, mode_t mode) : name_((folder / ".ostrelic-XXXXXX").string()) {
        installHandlers();
        const NamingStep step;
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        gTemporary = name_.c_str();
        ::fchmod(fd_, mode);
    }
    ~TemporaryFile() {
        {
            const NamingStep step;
            if (fd_ >= 0) ::close(fd_);
            if (gTemporary.exchange(nullptr)) ::unlink(name_.c_str());
        }
        restoreHandlers();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }  // why it could not be created

    // The close; false with errno set when it fails (the data may not all be written).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

    // Puts the file in place of target; false with errno set when it fails or when a signal
    // removed the file already.
    bool renameOver(const fs::path& target) {
        const NamingStep step;
        if (gTemporary.load() == nullptr) {
            errno = EINTR;
            return false;
        }
        if (::rename(name_.c_str(), target.c_str()) != 0) return false;
        gTemporary = nullptr;
        return true;
    }

private:
    void installHandlers() {
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            struct sigaction previous {};
            ::sigaction(kEndingSignals[i], nullptr, &previous);
            installed_[i] = previous.sa_handler != SIG_IGN;
            if (!installed_[i]) continue;
            gPrevious[i] = previous;
            struct sigaction cleanup {};
            cleanup.sa_handler = removeTemporaryThenResignal;
            ::sigemptyset(&cleanup.sa_mask);
            for (int signal : kEndingSignals) ::sigaddset(&cleanup.sa_mask, signal);
            cleanup.sa_flags = SA_RESTART;
            ::sigaction(kEndingSignals[i], &cleanup, nullptr);
        }
    }
    void restoreHandlers() {
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
            if (installed_[i]) ::sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
    }

    std::string name_;
    int fd_ = -1;
    int error_ = 0;
    std::array<bool, kEndingSignals.size()> installed_{};
};

// ---- The target ---------------------------------------------------------------------------------

// The name a path finally stands for: every link followed, a relative one from the folder it
// lies in, up to the first name that is no link, which is a file or a name still to be made.
// So a link to a file not there yet gets that file, and the link stays.
std::optional<fs::path> finalName(const fs::path& path, int& error) {
    constexpr int kMostLinks = 40;  // as the system's own limit on the links of one name
    fs::path name = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat s {};
        if (::lstat(name.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) return name;
        std::error_code ec;
        const fs::path target = fs::read_symlink(name, ec);
        if (ec) {
            error = ec.value();
            return std::nullopt;
        }
        name = target.is_absolute() ? target : name.parent_path() / target;
    }
    error = ELOOP;
    return std::nullopt;
}

// The permissions of the file being replaced, or those a new file gets.
mode_t modeFor(const fs::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

// A rename is on the disk only once its folder is. The file is in place by now, so a folder
// that cannot be synced (some file systems refuse) is no failure of the write.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<OutputFailure> checkOutputTarget(const std::string& path, const std::string& input) {
    struct stat o {};
    if (::stat(path.c_str(), &o) != 0) {
        if (errno == ENOENT) return std::nullopt;  // a new name, or a link to one
        return systemFailure(systemReason(errno));
    }
    struct stat i {};
    if (!input.empty() && ::stat(input.c_str(), &i) == 0 && i.st_dev == o.st_dev && i.st_ino == o.st_ino)
        return OutputFailure{OutputFault::IsTheInput, {}};
    if (S_ISDIR(o.st_mode)) return OutputFailure{OutputFault::NotRegular, systemReason(EISDIR)};
    if (!S_ISREG(o.st_mode)) return OutputFailure{OutputFault::NotRegular, "Not a regular file."};
    return std::nullopt;
}

std::optional<OutputFailure> writeOutputFile(const std::string& path, std::string_view bytes,
                                             const std::string& input) {
    static std::mutex oneAtATime;
    const std::lock_guard lock(oneAtATime);
    if (auto refused = checkOutputTarget(path, input)) return refused;
    int error = 0;
    const auto target = finalName(path, error);
    if (!target) return systemFailure(systemReason(error));
    const fs::path folder = target->has_parent_path() ? target->parent_path() : fs::path(".");

    const SizeLimitAsError sizeLimit;
    TemporaryFile temp(folder, modeFor(*target));
    // The file itself is new: a name that is not there is a folder that is not.
    if (temp.fd() < 0) return systemFailure(temp.error() == ENOENT ? "No such folder." : systemReason(temp.error()));
    if (auto failure = writeBytes(temp.fd(), bytes)) return systemFailure(*failure);
    if (::fsync(temp.fd()) != 0 || !temp.close() || !temp.renameOver(*target)) return systemFailure(systemReason(errno));
    syncFolder(folder);
    return std::nullopt;
}

}  // namespace ostrelic
