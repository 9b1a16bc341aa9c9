#include "core/textinput.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/numtext.h"

namespace ostrelic {
bool TextInput::open(const std::string& path, std::string* error) {
    close();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (error) *error = errno == EACCES ? "Permission denied." : "No such file.";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        if (error) *error = "Is a folder.";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        if (error) *error = "Not a regular file.";
        return false;
    }
    in_.open(path, std::ios::binary);
    if (!in_.is_open()) {
        if (error) *error = "Permission denied.";
        return false;
    }
    return true;
}

void TextInput::close() {
    if (in_.is_open()) in_.close();
    in_.clear();
}

bool TextInput::atEnd() { return !in_.is_open() || in_.peek() == std::ifstream::traits_type::eof(); }

std::string TextInput::readUntil(bool stopAtComma, std::size_t maxLength, bool& cut) {
    std::string text;
    cut = false;
    std::streambuf* buf = in_.rdbuf();
    if (!in_.is_open() || !buf) return text;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::streambuf::traits_type::eof()) break;
        if (c == '\n') break;
        if (c == '\r') {
            if (buf->sgetc() == '\n') buf->sbumpc();
            break;
        }
        if (stopAtComma && c == ',') break;
        if (text.size() == maxLength) {  // the character stays for the next read
            buf->sungetc();
            cut = true;
            break;
        }
        text += static_cast<char>(c);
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

Entry entryFromField(std::string_view field) {
    field = trimBlanks(field);
    if (field.empty()) return Entry::empty();
    if (auto number = strictParse(field, NumberLocale{'.'})) return Entry::of(*number);
    return Entry::of(std::string(field));
}

}  // namespace ostrelic
