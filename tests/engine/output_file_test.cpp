// The one output path of the window and the tool: the reason kinds of what it refuses, and an
// interrupted write that leaves nothing behind.
#include "core/output_file.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/cli_run.h"

namespace ostrelic {
namespace {

namespace fs = std::filesystem;
using testing::makeTempFolder;
using testing::readWholeFile;

// Runs writeOutputFile against real temporary folders and checks its result, the contents of the
// target and the names left beside it. The write returns an empty optional on success and a fault
// with a reason on failure, so has_value() means it was refused. Cases that may end or limit the
// process run in a forked child, and the parent reaps it before looking at the folder. Listings
// are compared whole, so a single stray file fails a test.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so the names are sorted to compare with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// The prefix has to agree with the names the writer gives its temporary files; otherwise the
// polling in InterruptedWrite runs to its deadline.
bool holdsATemporaryFile(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".ostrelic-")) return true;
    return false;
}

TEST(OutputFile, RefusesWhatCannotTakeTheOutputWithItsKind) {
    const std::string folder = makeTempFolder();
    const std::string input = folder + "/ant.s1p";
    std::ofstream(input) << "the measurement\n";
    fs::create_symlink(input, folder + "/link.s1p");
    // Opening a pipe for writing blocks while nobody reads it, so a write that simply opened this
    // path would hang the test.
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        OutputFault fault;
        const char* reason;
    };
    // The first three paths reach the same file directly, through a link, and by leaving the
    // folder and coming back, as in /tmp/x/../x/ant.s1p: comparing path texts would miss the last
    // two.
    const Case cases[] = {
        {input, OutputFault::IsTheInput, ""},
        {folder + "/link.s1p", OutputFault::IsTheInput, ""},
        {folder + "/../" + fs::path(folder).filename().string() + "/ant.s1p", OutputFault::IsTheInput, ""},
        {"/dev/full", OutputFault::NotRegular, "Not a regular file."},
        {folder + "/pipe", OutputFault::NotRegular, "Not a regular file."},
        {folder, OutputFault::NotRegular, "Is a folder."},
        {input + "/out", OutputFault::System, "Not a folder."},
        {folder + "/no/such/out", OutputFault::System, "No such folder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto failure = writeOutputFile(c.path, "result\n", input);
        // Has to be fatal, because the next lines dereference the optional.
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->fault, c.fault);
        EXPECT_EQ(failure->reason, c.reason);
    }
    // Checked after all the refusals: a write through the link would have changed the input, and a
    // leftover would show in the listing.
    EXPECT_EQ(readWholeFile(input), "the measurement\n");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"ant.s1p", "link.s1p", "pipe"}));
    // The same folder and input take a new name, so the refusals above come from the target path
    // alone.
    EXPECT_FALSE(writeOutputFile(folder + "/new.s1p", "result\n", input).has_value());
    EXPECT_EQ(readWholeFile(folder + "/new.s1p"), "result\n");
}

// A write of a large result in a child process, signalled as soon as its temporary file shows.
struct SignalCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    int signal;
    bool ignored;  // the process ignores the signal: the write goes on to its end
};
// GoogleTest finds this by argument-dependent lookup; without it a failure would print the struct
// as raw bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class InterruptedWrite : public ::testing::TestWithParam<SignalCase> {};

TEST_P(InterruptedWrite, LeavesTheEarlierFileAndNothingElse) {
    const SignalCase& c = GetParam();
    const std::string folder = makeTempFolder();
    const std::string out = folder + "/matched.s1p";
    std::ofstream(out) << "the earlier file\n";
    // 64 MiB (67,108,864 bytes) keep the child writing long enough for the parent to see the
    // temporary file and send the signal.
    const std::string bytes(std::size_t{64} << 20, 'r');
    const pid_t child = ::fork();
    if (child == 0) {
        // Set before the write starts, so the write finds the signal already ignored.
        if (c.ignored) ::signal(c.signal, SIG_IGN);
        const struct rlimit noCore {0, 0};  // SIGQUIT would leave a core file
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::_exit(writeOutputFile(out, bytes, "") ? 1 : 0);
    }
    // Bounds the polling in case the child finishes, or fails, without its temporary file being
    // seen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!holdsATemporaryFile(folder) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    ::kill(child, c.signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child exits with 0 only when the write reported no failure.
    if (c.ignored) {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write went on and succeeded";
        EXPECT_EQ(fs::file_size(out), bytes.size());
    } else {
        // The child won the race, so this run shows nothing about interruption; the skip also
        // returns before the last check.
        if (WIFEXITED(status)) GTEST_SKIP() << "the write ended before the signal came";
        ASSERT_TRUE(WIFSIGNALED(status));
        // The process must die of the signal itself, not exit with a code, so that its parent sees
        // the true cause.
        EXPECT_EQ(WTERMSIG(status), c.signal) << "the signal took its course";
        EXPECT_EQ(readWholeFile(out), "the earlier file\n");
    }
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"matched.s1p"});
}

// Names come out as Signals/InterruptedWrite.LeavesTheEarlierFileAndNothingElse/Interrupt. SIGHUP
// appears twice, under two names: once with its default action and once ignored.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptedWrite,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT, false},
                                           SignalCase{"Terminate", SIGTERM, false},
                                           SignalCase{"HangUp", SIGHUP, false},
                                           SignalCase{"Quit", SIGQUIT, false},
                                           SignalCase{"User1", SIGUSR1, false},
                                           SignalCase{"User2", SIGUSR2, false},
                                           SignalCase{"Alarm", SIGALRM, false},
                                           SignalCase{"BrokenPipe", SIGPIPE, false},
                                           SignalCase{"IgnoredHangUp", SIGHUP, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Past a file-size limit (ulimit -f) the write fails with the reason, as on a full disk, and
// the process goes on: the earlier file stays, nothing else is left, and the signal that
// reports such a limit has its own action back.
TEST(OutputFile, AFileSizeLimitIsAFailureOfTheWrite) {
    const std::string folder = makeTempFolder();
    const std::string out = folder + "/matched.s1p";
    std::ofstream(out) << "the earlier file\n";
    const pid_t child = ::fork();
    if (child == 0) {
        // 20,480 bytes against a write of 65,536, so the limit strikes partway. It is set in the
        // child because an unprivileged process cannot raise a lowered hard limit again.
        const struct rlimit limit {20 << 10, 20 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto failure = writeOutputFile(out, std::string(std::size_t{64} << 10, 'r'), "");
        struct sigaction after {};
        ::sigaction(SIGXFSZ, nullptr, &after);
        // A GoogleTest failure recorded in the child would not reach the parent, so both checks
        // are folded into the exit code.
        const bool reported = failure && failure->fault == OutputFault::System && failure->reason == "File too large.";
        ::_exit(reported && after.sa_handler == SIG_DFL ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The default action of SIGXFSZ ends the process, which would show here; WEXITSTATUS below
    // means something only after a normal exit.
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is reported as \"File too large.\", SIGXFSZ restored";
    EXPECT_EQ(readWholeFile(out), "the earlier file\n");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"matched.s1p"});
}

TEST(OutputFile, TheSignalsHaveTheirActionsBackAfterAWrite) {
    const std::string folder = makeTempFolder();
    // Read rather than assumed to be SIG_DFL, since whatever runs the tests may have set another
    // action.
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    ASSERT_FALSE(writeOutputFile(folder + "/out", "x", "").has_value());
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace ostrelic
