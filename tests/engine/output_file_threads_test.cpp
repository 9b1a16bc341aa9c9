// An ending signal taken by another thread than the one writing, at the moment the writer makes
// its temporary file: the handler knows the file's name before it acts, so nothing is left. The
// window writes from its GUI thread beside many others, any of which may take the signal.
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/output_file.h"
#include "support/cli_run.h"

namespace {

// Set in the writing child: the pipes on which it tells that the file is made and hears that
// the signal has been sent, and the thread that is to take the signal.
std::atomic<bool> gHandOver{false};
int gMadeFd = -1, gSentFd = -1;
pthread_t gOther;

std::chrono::nanoseconds cpuTime(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

}  // namespace

// The system's mkostemp, which, in the writing child, lingers once the file is made until the
// other thread is in the signal's handler, so that the signal surely comes between the file's
// making and the naming of it, however slowly either process is scheduled.
extern "C" int mkostemp(char* name, int flags) {
    using Real = int (*)(char*, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "mkostemp"));
    const int fd = real(name, flags);
    if (gHandOver) {
        char byte = 0;
        if (::write(gMadeFd, &byte, 1) != 1 || ::read(gSentFd, &byte, 1) != 1) ::_exit(3);
        // The other thread otherwise sleeps in pause(): once it has spent 20 ms of its own time,
        // it is in the handler, waiting for this step to end.
        clockid_t clock{};
        if (::pthread_getcpuclockid(gOther, &clock) != 0) ::_exit(3);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (cpuTime(clock) < std::chrono::milliseconds(20) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return fd;
}

namespace ostrelic {
namespace {

namespace fs = std::filesystem;

bool holdsATemporaryFile(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".ostrelic-")) return true;
    return false;
}

TEST(OutputFileThreads, ASignalThatAnotherThreadTakesWhileTheFileIsMadeLeavesNothing) {
    const std::string folder = testing::makeTempFolder();
    const std::string out = folder + "/matched.s1p";
    std::ofstream(out) << "the earlier file\n";
    int made[2], sent[2];
    ASSERT_EQ(::pipe(made), 0);
    ASSERT_EQ(::pipe(sent), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The writer holds the signal back while it makes the file; this thread does not.
        std::thread other([] {
            for (;;) ::pause();
        });
        gOther = other.native_handle();
        gMadeFd = made[1];
        gSentFd = sent[0];
        gHandOver = true;
        ::_exit(writeOutputFile(out, "result\n", "") ? 1 : 0);
    }
    ::close(made[1]);
    ::close(sent[0]);
    char byte = 0;
    ASSERT_EQ(::read(made[0], &byte, 1), 1) << "the child made its file";
    EXPECT_TRUE(holdsATemporaryFile(folder));
    ::kill(child, SIGTERM);
    EXPECT_EQ(::write(sent[1], &byte, 1), 1);
    ::close(made[0]);
    ::close(sent[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the signal ended the process";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(testing::readWholeFile(out), "the earlier file\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"matched.s1p"});
}

}  // namespace
}  // namespace ostrelic
