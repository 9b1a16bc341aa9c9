#pragma once
// Sequential text input: one file read front to back, by lines or by fields.
// LF, CRLF and a lone CR all end a line.
#include <fstream>
#include <string>

#include "core/entry.h"

namespace ostrelic {

class TextInput {
public:
    // Opens a regular file for reading. On failure returns false and sets error to a
    // short reason ("No such file.", "Is a folder.", "Permission denied.").
    bool open(const std::string& path, std::string* error = nullptr);
    bool isOpen() const { return in_.is_open(); }
    void close();

    // True when no byte is left to read.
    bool atEnd();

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
    // Reads up to and including the next line break (or comma, when stopAtComma), or up to
    // maxLength characters; returns the text before it and sets cut when the text reached
    // maxLength first.
    std::string readUntil(bool stopAtComma, std::size_t maxLength, bool& cut);

    std::ifstream in_;
};

// The field rule on its own: what a field's text is stored as.
Entry entryFromField(std::string_view field);

}  // namespace ostrelic
