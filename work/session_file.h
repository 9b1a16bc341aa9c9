#pragma once
// A session file (NAME.ostrelic): the work of the window kept as one UTF-8 JSON object, read
// and written with Qt's JSON classes. This is the file's content as a work and its text; what
// it does to a window is in work/session.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/numtext.h"
#include "work/work.h"

namespace ostrelic {

inline constexpr std::string_view kSessionFormat = "ostrelic-session";
inline constexpr int kSessionVersion = 1;
inline constexpr std::string_view kSessionSuffix = ".ostrelic";
// No session is anywhere near this long; a longer file is not one and is not read whole.
inline constexpr std::int64_t kMaxSessionBytes = 1 << 20;

// Where a file the session names was, and what it held, when the session was written: what
// finds a session's files after its folder moved alone and tells a file that changed since.
// It belongs to the file, not to the work, which holds the files' contents.
struct FileRecord {
    std::string absolute;              // "" when not recorded
    std::optional<std::int64_t> size;  // in bytes; none when not recorded
    std::string sha256;                // lower-case hex; "" when not recorded
    bool operator==(const FileRecord&) const = default;
};

// A file the session names that the work holds only once it is read: its path as the session
// names it (relative to the session's folder, or absolute; "" for none) and its record.
struct NamedFile {
    std::string path;
    FileRecord recorded;
    bool operator==(const NamedFile&) const = default;
};

// What a session records of a sweep beside the sweep itself, which names its measurement.
struct SweepRecord {
    FileRecord file;       // the measurement's
    NamedFile efficiency;  // its radiation efficiency file (the loaded sweep's is the work's search option)
    bool operator==(const SweepRecord&) const = default;
};

// A session: a work and, beside it, what only its file records. Read from a file, the work
// names its files and holds none of their contents: each sweep its path as the file names it,
// its label ("" when the file has none) and its switch, and no points; the parts no library and
// no sweep an efficiency (the records name them); each slot its kind and value and no entry
// (the entry is found by its value in the window's list when the session is opened); each band
// its edges as the window shows a number typed in the locale. The chart aids are no part of it.
struct Session {
    Work work;
    std::vector<SweepRecord> recorded = std::vector<SweepRecord>(1);  // index for index with work.measurements
    std::array<NamedFile, 2> libraries{};  // the inductors' and the capacitors' folders; path "" for none
    // How many of the work's slots (from slot 0) and bands (from BAND I) the file names; opening
    // leaves the others as the window holds them, switched off.
    std::size_t slotsNamed = 4, bandsNamed = 2;
    NumberLocale locale;  // the one the band edges and slot values are texts in
    // What the file records of work.measurements[i]; nothing for a sweep past the records' end.
    SweepRecord recordOf(std::size_t i) const { return i < recorded.size() ? recorded[i] : SweepRecord{}; }
    bool operator==(const Session&) const = default;
};

// Why a text is not a session this program can open: one sentence that names the key at
// fault, or the version when the file is newer.
struct SessionProblem {
    std::string reason;
};

// A key of the session file as the manual lists it: its path ("ladder[].kind" for a key of each
// element), whether a file must hold it, and a value of it other than its default, as JSON.
struct SessionKey {
    std::string path;
    std::string required;  // "yes", "no" or the condition under which it is
    std::string example;
};

// Every key the reader reads and the writer writes, in the order they are read.
std::vector<SessionKey> sessionKeys();

// Reads a session's text, its band edges and values as texts in the locale. Keys it does not
// know are passed over, so that a file written by a later minor version still opens.
std::variant<Session, SessionProblem> parseSession(std::string_view text, const NumberLocale& locale = {});

// The session's text: indented JSON, every number in the shortest form that reads back to
// the same double; the work's sweeps and parts by their paths, its slot values and band edges
// as the numbers their texts read as (sessionOfWork refuses a work whose texts are none).
std::string sessionText(const Session& session);

}  // namespace ostrelic
