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

    // The text up to the next line break, without it.
    std::string readLine();

    // The text up to the next comma or line break, blanks around it skipped. A field that
    // is a number ("." as decimal point) comes back as a number, an empty one as empty,
    // anything else as its text.
    Entry readField();

    // Line breaks consumed so far, plus one: the number of the line being read.
    long lineNumber() const { return line_; }

private:
    // Reads up to and including the next terminator; returns the text before it and
    // sets hitComma when the terminator was a comma.
    std::string readUntil(bool stopAtComma, bool* hitComma);

    std::ifstream in_;
    long line_ = 1;
};

// The field rule on its own: what a field's text is stored as.
Entry entryFromField(std::string_view field);

}  // namespace ostrelic
