#pragma once
// A session file (NAME.ostrelic): the work of the window kept as one UTF-8 JSON object, read
// and written with Qt's JSON classes. This is the file's content as data and its text; what
// it does to a window is in work/session.h.
#include <cstdint>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "charts/display.h"
#include "matching/kind.h"
#include "form/search_options_state.h"
#include "matching/part_model.h"

namespace ostrelic {

inline constexpr std::string_view kSessionFormat = "ostrelic-session";
inline constexpr int kSessionVersion = 1;
inline constexpr std::string_view kSessionSuffix = ".ostrelic";
// No session is anywhere near this long; a longer file is not one and is not read whole.
inline constexpr std::int64_t kMaxSessionBytes = 1 << 20;

// The measurement the session was made on, as the writer found it.
struct SessionMeasurement {
    std::string path;      // relative to the session's folder, or absolute
    std::string absolute;  // "" when not recorded
    std::optional<std::int64_t> size;
    std::string sha256;    // lower-case hex; "" when not recorded
    std::string efficiency, efficiencyAbsolute;  // its radiation efficiency file, as path and absolute; "" for none
    bool operator==(const SessionMeasurement&) const = default;
};

struct SessionSlot {
    PartKind kind = PartKind::SeriesL;
    std::optional<double> value;  // nH or pF; absent: the slot's list has no entry
    bool on = true;
    bool operator==(const SessionSlot&) const = default;
};

struct SessionBand {
    bool on = false;
    double lowMHz = 0, highMHz = 0;
    bool operator==(const SessionBand&) const = default;
};

// A measurement added beside the loaded one.
struct SessionAdded {
    std::string path;      // relative to the session's folder, or absolute
    std::string absolute;  // "" when not recorded
    std::string label;     // "" when not recorded: named after its file
    bool on = true;
    std::optional<std::int64_t> size;  // as the writer found the file, when recorded
    std::string sha256;                // lower-case hex; "" when not recorded
    std::string efficiency, efficiencyAbsolute;  // as SessionMeasurement's
    bool operator==(const SessionAdded&) const = default;
};

// A folder of measured parts (matching/part_library.h) a family takes its parts from.
struct SessionLibrary {
    std::string path;      // relative to the session's folder, or absolute; "" for none
    std::string absolute;  // "" when not recorded
    bool operator==(const SessionLibrary&) const = default;
};

struct SessionFile {
    SessionMeasurement measurement;
    std::vector<SessionSlot> ladder;  // slot 0 first, at most four
    std::vector<SessionBand> bands;   // BAND I first, at most two
    Display display = Display::Smith;
    PartModels parts;  // ideal unless the file names a model
    std::vector<SessionAdded> added;  // "measurements", in the order they were added
    SearchOptions search;             // the Search window's options
    std::array<SessionLibrary, 2> libraries{};  // the inductors' and the capacitors' (parts holds none)
    bool operator==(const SessionFile&) const = default;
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

// Reads a session's text. Keys it does not know are passed over, so that a file written by
// a later minor version still opens.
std::variant<SessionFile, SessionProblem> parseSession(std::string_view text);

// The session's text: indented JSON, every number in the shortest form that reads back to
// the same double.
std::string sessionText(const SessionFile& session);

}  // namespace ostrelic
