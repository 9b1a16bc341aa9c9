#pragma once
// Sessions and the window: reading a session file, opening it into the form through the
// window's own handlers, and taking the form's work as a session to save. Shared by the window
// and the tool, so that both open and write the very same sessions.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "form/form.h"
#include "work/session_file.h"
#include "work/work.h"

namespace ostrelic {

// The session in the file at path, read in the locale; the problem when it cannot be read or
// is no session.
std::variant<Session, SessionProblem> readSessionFile(const std::string& path, const NumberLocale& locale = {});

// An added measurement of the session that could not be found or read: the session opens
// without it, and the user may locate it.
struct MissingMeasurement {
    std::size_t index = 0;  // in the session's "measurements"
    std::string path;       // as the session names it
    std::string label;      // the session's, or named after its file
    bool on = true;
    std::string why;        // the problem, naming the key and the file
    bool operator==(const MissingMeasurement&) const = default;
};

// The one line that tells the user the session opened without it.
std::string missingWarning(const MissingMeasurement& missing);

struct SessionOpening {
    std::optional<std::string> refusal;  // set when the session was not opened; nothing changed
    std::vector<std::string> warnings;   // opened, but the user should know (one line each)
    std::vector<MissingMeasurement> missing;  // opened without these (missingWarning tells each)
};

// Reads a measurement file as a load reads it; tests put another in its place.
using MeasurementReader = std::function<Outcome<Measurement>(const std::string& path)>;

// The work a session sets up in a started form, and what the user should know about it.
struct SessionWork {
    Work work;
    std::vector<std::string> warnings;  // one line each
    std::vector<MissingMeasurement> missing;  // left out, each to be told with missingWarning
};

// Reads and checks everything a session needs (its texts in the form's locale, as a file read
// in it or the form's work made into a session hold them), changing nothing: the measurement it names (a relative path against sessionFolder first,
// then the absolute one) and every added one, each read whole, and the libraries and efficiency
// files; a band that is on must lie inside the measurement, and each value must be an entry of
// its kind's list, whose entry the slot takes. What the session leaves out (chart aids, a band
// or slot it does not name) stays as the form has it, a band or slot left out switched off. The
// problem names the key at fault. An added measurement that cannot be found or read is left
// out, with a warning naming it; a measurement that changed since the session was saved is
// read, with a warning.
std::variant<SessionWork, std::string> readSessionWork(const Form1& form, const Session& session,
                                                      const std::string& sessionFolder,
                                                      const MeasurementReader& read = Form1::readMeasurement);

// Opens a session into a started form as one transaction: the work is read and checked whole
// first, then applied (applyWork). A refusal leaves the form exactly as it was.
SessionOpening openSession(Form1& form, const Session& session, const std::string& sessionFolder,
                           const MeasurementReader& read = Form1::readMeasurement);

// Reads the session file at path and opens it, its relative paths against its own folder.
SessionOpening openSessionFile(Form1& form, const std::string& path);

// The form's work as a session to be saved at sessionPath: each file named relative to its
// folder, its absolute path recorded beside, and each measurement's size and SHA-256; the
// problem when there is nothing to keep or the state cannot be written down (an edge or value
// that is no number).
std::variant<Session, SessionProblem> sessionOfForm(const Form1& form, const std::string& sessionPath);

// A work as a session, the whole work with each file named by its absolute path alone and
// nothing else recorded; the problem when nothing is loaded or the work cannot be written down
// (an edge or value that is no number, a file name that is not UTF-8).
std::variant<Session, SessionProblem> sessionOfWork(Work work, const NumberLocale& locale);

// Size and SHA-256 (lower-case hex) of a file; nullopt when it cannot be read.
struct FileDigest {
    std::int64_t size = 0;
    std::string sha256;
};
std::optional<FileDigest> digestOf(const std::string& path);

// Whether a path names a session file by its extension.
bool isSessionPath(const std::string& path);

}  // namespace ostrelic
