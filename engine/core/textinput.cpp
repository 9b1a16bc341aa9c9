#include "core/textinput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/numtext.h"
#include "core/system_reason.h"

namespace ostrelic {
namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Why a name that cannot be opened cannot be: a link pointing nowhere is there, but says
// more than "No such file.".
TextInput::OpenFailure openFailure(const std::string& path, int error) {
    struct stat link {};
    if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return {"A symbolic link to a file that does not exist.", false};
    return {systemReason(error), error == ENOENT || error == ENOTDIR};
}

std::size_t readFile(int fd, char* into, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd, into, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw std::system_error(errno, std::generic_category());
    }
}

// The length of the run before the first stop character: memchr finds each far quicker than
// a loop over the characters, which keeps the largest file read well under a second.
std::size_t runBefore(std::string_view text, std::string_view stops) {
    std::size_t end = text.size();
    for (char stop : stops) {
        if (const void* hit = std::memchr(text.data(), stop, end))
            end = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    }
    return end;
}

}  // namespace

std::optional<TextInput::OpenFailure> TextInput::open(const std::string& path) {
    close();
    // Non-blocking, so that opening a FIFO does not wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return openFailure(path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return OpenFailure{folder ? systemReason(EISDIR) : "Not a regular file.", false};
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
    start([fd](char* into, std::size_t n) { return readFile(fd, into, n); });
    return std::nullopt;
}

void TextInput::attach(std::unique_ptr<std::streambuf> source) {
    close();
    stream_ = std::move(source);
    std::streambuf* stream = stream_.get();
    start([stream](char* into, std::size_t n) {
        return static_cast<std::size_t>(stream->sgetn(into, static_cast<std::streamsize>(n)));
    });
}

void TextInput::start(ByteSource source) {
    read_ = std::move(source);
    buffer_.resize(kBufferBytes);
    skipByteOrderMark();
}

void TextInput::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    stream_.reset();
    read_ = nullptr;
    next_ = end_ = 0;
    ended_ = false;
    failure_.clear();
    size_ = bytesRead_ = 0;
}

bool TextInput::refill() {
    if (!read_ || ended_ || failed()) return false;
    next_ = end_ = 0;
    try {
        end_ = read_(buffer_.data(), buffer_.size());
    } catch (const std::system_error& e) {
        failure_ = systemReason(e.code().value());
    } catch (const std::exception& e) {
        failure_ = std::string(e.what()) + ".";
    }
    if (failure_.empty() && end_ == 0) ended_ = true;
    bytesRead_ += end_;
    return end_ > 0;
}

// The mark is three bytes, read in one piece at the start of every file.
void TextInput::skipByteOrderMark() {
    if (!available()) return;
    const std::string_view head(buffer_.data() + next_, std::min(end_ - next_, kByteOrderMark.size()));
    if (head == kByteOrderMark) next_ += kByteOrderMark.size();
}

std::string TextInput::readUntil(bool stopAtComma, std::size_t maxLength, bool& cut) {
    std::string text;
    cut = false;
    const std::string_view stops = stopAtComma ? std::string_view("\n\r,") : std::string_view("\n\r");
    while (available()) {
        // Take the run of ordinary characters in the buffer at once, as far as the limit allows.
        const std::string_view waiting(buffer_.data() + next_, end_ - next_);
        const std::size_t run = runBefore(waiting.substr(0, maxLength - text.size()), stops);
        text.append(waiting.substr(0, run));
        next_ += run;
        if (next_ == end_) continue;
        const char c = buffer_[next_];
        if (stops.find(c) == std::string_view::npos) {  // the character stays for the next read
            cut = true;
            break;
        }
        ++next_;
        if (c == '\r' && available() && buffer_[next_] == '\n') ++next_;
        break;
    }
    return text;
}

std::string TextInput::readLine(std::size_t maxLength, bool& cut) {
    return readUntil(false, maxLength, cut);
}

Entry TextInput::readField(std::size_t maxLength, bool& cut) {
    const std::string field = readUntil(true, maxLength, cut);
    return cut ? Entry::empty() : entryFromField(field);
}

std::string cannotReadMessage(const std::string& reason) { return "The file cannot be read. " + reason; }

Entry entryFromField(std::string_view field) {
    field = trimBlanks(field);
    if (field.empty()) return Entry::empty();
    if (auto number = strictParse(field, NumberLocale{'.'})) return Entry::of(*number);
    return Entry::of(std::string(field));
}

}  // namespace ostrelic
