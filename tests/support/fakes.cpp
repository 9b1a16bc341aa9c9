/*
 * Stands in for the desktop, the drawing surface and a failing disk, and gives tests temporary
 * folders and an unprivileged process to run in. Scripted dialog answers are consumed in order,
 * while drawing calls pile up in a list for the test to inspect. Temporary folders are noted in
 * one shared registry that deletes them at program exit.
 */
#include "support/fakes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace ostrelic::testing {

std::optional<std::string> ScriptedServices::ShowOpen(const std::string& filter, int filterIndex) {
    lastFilter = filter;
    lastFilterIndex = filterIndex;
    if (dialogAnswers.empty()) return std::nullopt;
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
}

// Copies the pen and picture settings at the moment of the call, so later changes to the surface
// do not alter calls already recorded.
DrawCall RecordingSurface::make(DrawCall::Op op) const {
    DrawCall c{op};
    c.colour = ForeColor;
    c.style = Style;
    c.width = DrawWidth;
    c.picture = Picture();
    return c;
}

void RecordingSurface::drawClear() { calls.push_back(make(DrawCall::Op::Cls)); }

void RecordingSurface::drawLine(float x1, float y1, float x2, float y2) {
    DrawCall c = make(DrawCall::Op::Line);
    c.x1 = x1; c.y1 = y1; c.x2 = x2; c.y2 = y2;
    calls.push_back(c);
}

void RecordingSurface::drawPoint(float x, float y) {
    DrawCall c = make(DrawCall::Op::Point);
    c.x1 = x; c.y1 = y;
    calls.push_back(c);
}

void RecordingSurface::drawCircle(float x, float y, float r) {
    DrawCall c = make(DrawCall::Op::Circle);
    c.x1 = x; c.y1 = y; c.x2 = r;
    calls.push_back(c);
}

namespace {

// With text "abcdef" and 3 good bytes, the first underflow hands out "abc" and the second throws;
// standard istream reads catch that and set badbit. When the good bytes cover the whole text, it
// ends in a normal end of file.
class FailingBuffer : public std::streambuf {
public:
    FailingBuffer(std::string text, std::size_t goodBytes) : text_(std::move(text)), good_(goodBytes) {}

protected:
    int_type underflow() override {
        if (handedOut_) {
            if (good_ < text_.size()) throw std::system_error(EIO, std::generic_category());
            return traits_type::eof();
        }
        handedOut_ = true;
        char* begin = text_.data();
        setg(begin, begin, begin + std::min(good_, text_.size()));
        // With no good bytes the range is empty, so the second call goes straight to the error or
        // end of file.
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : underflow();
    }

private:
    std::string text_;
    std::size_t good_;
    bool handedOut_ = false;
};

// Every folder a test made, removed with all it holds when the test program ends.
struct TempFolders {
    std::vector<std::string> made;
    ~TempFolders() {
        for (const std::string& folder : made) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

TempFolders& tempFolders() {
    static TempFolders folders;
    return folders;
}

}  // namespace

std::unique_ptr<std::streambuf> failingAfter(std::string text, std::size_t goodBytes) {
    return std::make_unique<FailingBuffer>(std::move(text), goodBytes);
}

int asUnprivilegedUser(const std::function<int()>& body) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr id_t kNobody = 65534;
        // The group must be dropped first: once the user is no longer root, the process may not
        // change its group.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(125);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 126 marks a child that ended by a signal; a normal exit passes on only the low 8 bits of the
    // body's result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
}

std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrelic-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    tempFolders().made.push_back(pattern);
    return pattern;
}

std::string writeTempFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(makeTempFolder()) / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

}  // namespace ostrelic::testing
