#pragma once
// Sequential text input: one file read front to back, by lines or by fields.
// LF, CRLF and a lone CR all end a line; a UTF-8 byte-order mark at the start is passed over.
// A read error is never taken for the end of the file: reading stops and failed() says why.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "core/entry.h"

namespace ostrelic {

class TextInput {
public:
    TextInput() = default;
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;
    ~TextInput() { close(); }

    struct OpenFailure {
        std::string reason;         // "No such file.", "Is a folder.", "Not a regular file.", ...
        bool nothingThere = false;  // no file and no link of that name at all
    };

    // Opens a regular file for reading. A FIFO or a device is refused without waiting on it.
    std::optional<OpenFailure> open(const std::string& path);
    // Reads from a stream buffer instead of a file. The buffer reports a read error by
    // throwing std::system_error (or any other exception) from its reading functions.
    void attach(std::unique_ptr<std::streambuf> source);
    bool isOpen() const { return static_cast<bool>(read_); }
    void close();

    // The size of the opened file when it was opened; 0 for a stream buffer.
    std::uint64_t size() const { return size_; }
    // The bytes taken from the file or buffer so far.
    std::uint64_t bytesRead() const { return bytesRead_; }

    // True when reading stopped at a read error; failure() then holds the system's reason.
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

    // True when no byte is left to read, or reading has failed.
    bool atEnd() { return !available(); }

    // The text up to the next line break, without it, keeping at most maxLength characters:
    // a longer line comes back cut there, with cut set and the rest of it left unread, so
    // that a file without line breaks never ends up in memory whole.
    std::string readLine(std::size_t maxLength, bool& cut);

    // The text up to the next comma or line break, blanks around it skipped. A field that
    // is a number ("." as decimal point) comes back as a number, an empty one as empty,
    // anything else as its text. At most maxLength characters of it are read: a longer one
    // comes back empty with cut set, and the rest of it is left unread.
    Entry readField(std::size_t maxLength, bool& cut);

private:
    // Fills up to n bytes and returns how many, 0 at the end; throws on a read error.
    using ByteSource = std::function<std::size_t(char* into, std::size_t n)>;

    void start(ByteSource source);
    // Whether a byte is waiting in the buffer, reading the next piece when it is empty.
    bool available() { return next_ < end_ || refill(); }
    bool refill();
    void skipByteOrderMark();
    // Reads up to and including the next line break (or comma, when stopAtComma), or up to
    // maxLength characters; returns the text before it and sets cut when the text reached
    // maxLength first.
    std::string readUntil(bool stopAtComma, std::size_t maxLength, bool& cut);

    int fd_ = -1;
    std::unique_ptr<std::streambuf> stream_;
    ByteSource read_;
    std::vector<char> buffer_;
    std::size_t next_ = 0, end_ = 0;
    bool ended_ = false;
    std::string failure_;
    std::uint64_t size_ = 0, bytesRead_ = 0;
};

// The one message of a read error, with the reason failure() gave.
std::string cannotReadMessage(const std::string& reason);

// The field rule on its own: what a field's text is stored as.
Entry entryFromField(std::string_view field);

}  // namespace ostrelic
