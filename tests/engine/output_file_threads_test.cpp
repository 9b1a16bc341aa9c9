// An ending signal taken by another thread than the one writing, at the moment the writer makes
// its temporary file: the handler knows the file's name before it acts, so nothing is left. The
// window writes from its GUI thread beside many others, any of which may take the signal.
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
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

std::atomic<bool> gSlowCreation{false};

}  // namespace

// The system's mkostemp, which lingers once the file is made while gSlowCreation is set, so that
// the signal surely comes between the file's making and the naming of it.
extern "C" int mkostemp(char* name, int flags) {
    using Real = int (*)(char*, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "mkostemp"));
    const int fd = real(name, flags);
    if (gSlowCreation) std::this_thread::sleep_for(std::chrono::milliseconds(300));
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
    const pid_t child = ::fork();
    if (child == 0) {
        // The writer holds the signal back while it makes the file; this thread does not.
        std::thread other([] {
            for (;;) ::pause();
        });
        gSlowCreation = true;
        ::_exit(writeOutputFile(out, "result\n", "") ? 1 : 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!holdsATemporaryFile(folder) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    ::kill(child, SIGTERM);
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
