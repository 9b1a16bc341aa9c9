#pragma once
// Sessions and the window: reading a session file, opening it into the form through the
// window's own handlers, and taking the form's work as a session to save. Shared by the window
// and the tool, so that both open and write the very same sessions.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "form/form.h"
#include "work/session_file.h"

namespace ostrelic {

// The session in the file at path; the problem when it cannot be read or is no session.
std::variant<SessionFile, SessionProblem> readSessionFile(const std::string& path);

struct SessionOpening {
    std::optional<std::string> refusal;  // set when the session was not opened; nothing changed
    std::vector<std::string> warnings;   // opened, but the user should know (one line each)
};

// Opens a session into a started form. Everything is checked first, against the measurement
// it names (a relative path against sessionFolder first, then the absolute one) and the
// value lists: a band that is on must lie inside the file, and each value must be an entry
// of its kind's list. Then the window is set up as a person would: the file loaded, the bands
// switched and their edges typed in, the slots switched on, their kinds and entries picked,
// the display picked. A refusal names the key at fault and leaves the form untouched. A
// measurement that changed since the session was saved is opened, with a warning.
SessionOpening openSession(Form1& form, const SessionFile& session, const std::string& sessionFolder);

// Reads the session file at path and opens it, its relative paths against its own folder.
SessionOpening openSessionFile(Form1& form, const std::string& path);

// The form's work as a session to be saved at sessionPath (the measurement's path is written
// relative to its folder); the problem when there is nothing to keep or the state cannot be
// written down (an edge or value that is no number).
std::variant<SessionFile, SessionProblem> sessionOfForm(const Form1& form, const std::string& sessionPath);

// The form's work as a session with the measurement named by its absolute path alone, read
// from the controls only: what tells whether the work changed since it was saved or opened.
std::variant<SessionFile, SessionProblem> workOfForm(const Form1& form);

// Size and SHA-256 (lower-case hex) of a file; nullopt when it cannot be read.
struct FileDigest {
    std::int64_t size = 0;
    std::string sha256;
};
std::optional<FileDigest> digestOf(const std::string& path);

// Whether a path names a session file by its extension.
bool isSessionPath(const std::string& path);

}  // namespace ostrelic
