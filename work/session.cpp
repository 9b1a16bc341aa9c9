#include "work/session.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/numtext.h"
#include "core/valuelist.h"
#include "form/added_measurements.h"
#include "form/captions.h"
#include "form/search_options.h"
#include "matching/band_targets.h"
#include "matching/ladder_text.h"
#include "matching/part_library.h"
#include "matching/freqindex.h"
#include "work/results.h"

namespace ostrelic {
namespace {

// Why a band or target of the search would not read back from the file, as the Search window
// names it, e.g. "Band 3: the low edge lies above the high edge."
std::optional<std::string> unreadableBand(const SearchOptions& search) {
    for (std::size_t b = 0; b < search.bandTargets.size(); ++b)
        if (const std::string& target = search.bandTargets[b]; !target.empty())
            if (const auto parsed = parseBandTarget("1:1@" + target); std::holds_alternative<std::string>(parsed))
                return searchBandName(b) + ": " + std::get<std::string>(parsed) + ".";
    for (std::size_t i = 0; i < search.bands.size(); ++i) {
        const SearchBand& band = search.bands[i];
        const auto parsed = parseBandTarget(band.low + ":" + band.high + (band.target.empty() ? "" : "@" + band.target));
        if (std::holds_alternative<std::string>(parsed))
            return searchBandName(2 + i) + ": " + std::get<std::string>(parsed) + ".";
    }
    return std::nullopt;
}

namespace fs = std::filesystem;

constexpr int kBands = 2;

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

std::string indexed(const char* key, std::size_t i) { return std::string(key) + "[" + std::to_string(i) + "]"; }

// The file a session names: its path (against the session's folder when it is relative),
// else the absolute path recorded beside it, so that a folder moved whole with its
// measurements still opens. The problem names the key.
std::variant<fs::path, std::string> findFile(const std::string& path, const std::string& absolute,
                                             const std::string& folder, const std::string& key) {
    std::vector<fs::path> tried;
    const fs::path given(path);
    tried.push_back((given.is_absolute() ? given : fs::path(folder) / given).lexically_normal());
    if (!absolute.empty()) tried.push_back(absolute);
    std::string names;
    for (const fs::path& candidate : tried) {
        std::error_code ec;
        if (fs::exists(candidate, ec)) return candidate;
        names += (names.empty() ? "'" : " nor '") + candidate.string() + "'";
    }
    return quoted(key) + ": there is no file " + names + ".";
}

// The libraries the session names, each in place of its family's models. One that cannot be
// found or read leaves the family ideal, and the user is told.
void readLibraries(const SessionFile& session, const std::string& folder, PartModels& parts,
                   std::vector<std::string>& warnings) {
    for (const PartFamily family : {PartFamily::Inductor, PartFamily::Capacitor}) {
        const bool inductor = family == PartFamily::Inductor;
        const SessionLibrary& named = session.libraries[inductor ? 0 : 1];
        if (named.path.empty()) continue;
        (inductor ? parts.inductor : parts.capacitor).reset();
        (inductor ? parts.inductorCpPf : parts.capacitorEslNh) = 0;
        const char* key = inductor ? "parts.inductor_library" : "parts.capacitor_library";
        const auto found = findFile(named.path, named.absolute, folder, key);
        std::string problem;
        if (const auto* missing = std::get_if<std::string>(&found)) {
            problem = *missing;
        } else {
            LibraryOutcome read = loadPartLibrary(std::get<fs::path>(found).string(), family);
            if (read.library) (inductor ? parts.inductorLibrary : parts.capacitorLibrary) = std::move(read.library);
            else problem = loadFailureText(read.problem);
        }
        if (!problem.empty())
            warnings.push_back(std::string("The session is opened with ideal ") + (inductor ? "inductors" : "capacitors") +
                               ": its library cannot be read: " + problem);
    }
}

// The radiation efficiency file the session names for a measurement (label names it), read as
// the Measurements window reads one. One that cannot be found or read leaves the measurement
// without efficiency, and the user is told.
std::optional<EfficiencyFile> readEfficiency(const std::string& path, const std::string& absolute,
                                             const std::string& folder, const std::string& key,
                                             const std::string& label, std::vector<std::string>& warnings) {
    if (path.empty()) return std::nullopt;
    const auto found = findFile(path, absolute, folder, key);
    std::string problem;
    if (const auto* missing = std::get_if<std::string>(&found)) {
        problem = *missing;
    } else {
        const std::string file = std::get<fs::path>(found).string();
        auto curve = EfficiencyCurve::readFile(file);
        if (auto* read = std::get_if<EfficiencyCurve>(&curve)) return EfficiencyFile{file, std::move(*read)};
        problem = quoted(key) + ": '" + file + "' is refused: " + std::get<EfficiencyFileProblem>(curve).reason + ".";
    }
    warnings.push_back("The session is opened without a radiation efficiency for " + label + ": " + problem);
    return std::nullopt;
}

// A file of the session, found and read as a load reads it.
struct Located {
    std::string path;
    Measurement data;
};

std::variant<Located, std::string> locate(const std::string& path, const std::string& absolute,
                                          const std::string& folder, const std::string& key,
                                          const MeasurementReader& read) {
    auto found = findFile(path, absolute, folder, key);
    if (const auto* problem = std::get_if<std::string>(&found)) return *problem;
    Located located{std::get<fs::path>(found).string(), {}};
    auto data = read(located.path);
    if (const auto* failure = std::get_if<LoadFailure>(&data))
        return quoted(key) + ": '" + located.path + "' does not load: " + loadFailureText(*failure);
    located.data = std::get<Measurement>(std::move(data));
    return located;
}

// Why a band that is on cannot be typed into the window with this measurement.
std::optional<std::string> bandProblem(const Form1& form, const SessionFile& session, const Measurement& data) {
    std::vector<double> freq;
    for (const MeasuredPoint& p : data.points) freq.push_back(p.Freq);
    const double fMin = freq.front(), fMax = freq.back();
    for (std::size_t b = 0; b < session.bands.size(); ++b) {
        const SessionBand& band = session.bands[b];
        if (!band.on) continue;  // the boxes of a band that is off hold any text
        for (const auto& [key, mhz] : {std::pair{"low_mhz", band.lowMHz}, std::pair{"high_mhz", band.highMHz}}) {
            const auto typed = strictParse(plainNumberText(mhz, form.locale), form.locale);
            if (typed && frequencyIndex(freq, fMin, fMax, *typed / 1000) != 0) continue;
            return quoted(indexed("bands", b) + "." + key) + ": " + roundTripText(mhz) +
                   " MHz lies outside the measurement (" + frequencyRangeCaption(fMin, fMax) + ").";
        }
    }
    return std::nullopt;
}

// The slot as a click on the entry of the kind's list whose shown text reads as the value
// leaves it, holding that text; else the entry whose own number is the value. A slot holds the
// first entry's number from start-up until a click, and where the list shows that number
// rounded (it has more digits than the list shows) the text reads as another.
std::optional<WorkSlot> slotOfEntry(const Form1& form, PartKind kind, double value, bool on) {
    if (const auto shown = entryOf(form, kind, value))
        return WorkSlot{on, kind, *shown, entryValue(form, kind, *shown)};
    const std::vector<Entry> entries = form.valueListEntries(kind);
    const auto held = std::find(entries.begin(), entries.end(), Entry::of(value));
    if (held == entries.end()) return std::nullopt;
    return WorkSlot{on, kind, static_cast<int>(held - entries.begin()), *held};
}

// The session's slots as the controls would hold them once each slot's entry is picked; a
// slot the session leaves out is off and keeps what it holds. A slot that keeps its kind, its
// entry and the value it applies keeps what it holds, as no click of a person would change it.
std::optional<std::string> readSlots(const Form1& form, const SessionFile& session, Work& work) {
    for (std::size_t m = 0; m < work.ladder.size(); ++m) {
        WorkSlot& now = work.ladder[m];
        if (m >= session.ladder.size()) {
            now.on = false;
            continue;
        }
        const SessionSlot& slot = session.ladder[m];
        const std::string key = quoted(indexed("ladder", m) + ".value");
        std::optional<WorkSlot> read;
        if (!slot.value) {
            if (!form.valueListTexts(slot.kind).empty()) return "The key " + key + " is missing.";
            read = WorkSlot{slot.on, slot.kind, -1, Entry::empty()};
        } else {
            read = slotOfEntry(form, slot.kind, *slot.value, slot.on);
        }
        if (!read)
            return key + ": " + roundTripText(*slot.value) +
                   (isCapacitor(slot.kind) ? " pF is no entry of the capacitor list (C_value.txt)."
                                           : " nH is no entry of the inductor list (L_value.txt).");
        const bool keeps = now.kind == read->kind && now.entry == read->entry &&
                           numberOf(now.value, form.locale) == slot.value;
        if (keeps) now.on = slot.on;
        else now = *read;
    }
    return std::nullopt;
}

// A band the session leaves out is switched off, its edges as they are.
void readBands(const Form1& form, const SessionFile& session, Work& work) {
    for (std::size_t b = 0; b < work.bands.size(); ++b) {
        if (b >= session.bands.size()) {
            work.bands[b].on = false;
            continue;
        }
        const SessionBand& band = session.bands[b];
        work.bands[b] = {band.on, plainNumberText(band.lowMHz, form.locale), plainNumberText(band.highMHz, form.locale)};
    }
}

std::string changedWarning(const std::string& path) {
    return "The measurement '" + path +
           "' has changed since the session was saved; the session is opened with the file as it is now.";
}

// The warning when a file of the session is not the one its size and SHA-256 were taken of.
template <class File>
std::optional<std::string> changedSince(const File& recorded, const std::string& path) {
    if (!recorded.size && recorded.sha256.empty()) return std::nullopt;
    const auto now = digestOf(path);
    if (now && (!recorded.size || *recorded.size == now->size) && (recorded.sha256.empty() || recorded.sha256 == now->sha256))
        return std::nullopt;
    return changedWarning(path);
}

// A JSON string holds UTF-8 text only: a file name of other bytes would be written with
// replacement characters and name no file when the session is opened again.
bool isUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();  // decoded only to learn that
}

std::optional<SessionProblem> unwritablePath(const std::string& path) {
    if (isUtf8(path)) return std::nullopt;
    return SessionProblem{"The file name '" + path +
                          "' is not UTF-8 text, which a session cannot hold: rename the file or its folder to save the session."};
}

}  // namespace

bool isSessionPath(const std::string& path) {
    const std::string suffix(kSessionSuffix);
    if (path.size() < suffix.size()) return false;
    const std::string end = path.substr(path.size() - suffix.size());
    return std::equal(end.begin(), end.end(), suffix.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::variant<SessionFile, SessionProblem> readSessionFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return SessionProblem{"It is no file that can be read."};
    const auto size = fs::file_size(path, ec);
    if (ec) return SessionProblem{"It cannot be read: " + ec.message() + "."};
    if (size > static_cast<std::uintmax_t>(kMaxSessionBytes)) return SessionProblem{"The file is larger than a session can be."};
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) return SessionProblem{"It cannot be read."};
    return parseSession(text);
}

std::optional<FileDigest> digestOf(const std::string& path) {
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return std::nullopt;
    return FileDigest{file.size(), hash.result().toHex().toStdString()};
}

std::variant<SessionWork, std::string> readSessionWork(const Form1& form, const SessionFile& session,
                                                      const std::string& sessionFolder, const MeasurementReader& read) {
    SessionWork opened{workOf(form), {}, {}};
    Work& work = opened.work;
    const auto measurement =
        locate(session.measurement.path, session.measurement.absolute, sessionFolder, "measurement.path", read);
    if (const auto* problem = std::get_if<std::string>(&measurement)) return *problem;
    const Located& loaded = std::get<Located>(measurement);
    if (auto problem = bandProblem(form, session, loaded.data)) return *problem;
    work.measurements = {Sweep{loaded.path, "", true, loaded.data, std::nullopt}};
    for (std::size_t i = 0; i < session.added.size(); ++i) {
        const SessionAdded& added = session.added[i];
        const auto file = locate(added.path, added.absolute, sessionFolder, indexed("measurements", i) + ".path", read);
        if (const auto* problem = std::get_if<std::string>(&file)) {
            // The rest of the work is still the session's; the user is told and may find it.
            opened.missing.push_back({i, added.path, added.label.empty() ? measurementLabel(added.path) : added.label,
                                      added.on, *problem});
            continue;
        }
        const Located& found = std::get<Located>(file);
        const std::string label = added.label.empty() ? measurementLabel(found.path) : added.label;
        if (auto warning = changedSince(added, found.path)) opened.warnings.push_back(*warning);
        work.measurements.push_back({found.path, label, added.on, {{}, {}, found.data.points},
                                     readEfficiency(added.efficiency, added.efficiencyAbsolute, sessionFolder,
                                                    indexed("measurements", i) + ".efficiency", "'" + label + "'",
                                                    opened.warnings)});
    }
    if (auto problem = readSlots(form, session, work)) return *problem;
    readBands(form, session, work);
    work.display = session.display;
    work.parts = session.parts;
    readLibraries(session, sessionFolder, work.parts, opened.warnings);
    work.search = session.search;
    work.search.loadedEfficiency =
        readEfficiency(session.measurement.efficiency, session.measurement.efficiencyAbsolute, sessionFolder,
                       "measurement.efficiency", "the loaded measurement", opened.warnings);
    if (auto warning = changedSince(session.measurement, loaded.path)) opened.warnings.insert(opened.warnings.begin(), *warning);
    return opened;
}

std::string missingWarning(const MissingMeasurement& missing) {
    return "The session is opened without an added measurement: " + missing.why;
}

SessionOpening openSession(Form1& form, const SessionFile& session, const std::string& sessionFolder,
                           const MeasurementReader& read) {
    auto work = readSessionWork(form, session, sessionFolder, read);
    if (const auto* refusal = std::get_if<std::string>(&work)) return {*refusal, {}, {}};
    const SessionWork& opened = std::get<SessionWork>(work);
    applyWork(form, opened.work);
    return {std::nullopt, opened.warnings, opened.missing};
}

SessionOpening openSessionFile(Form1& form, const std::string& path) {
    const auto read = readSessionFile(path);
    if (const auto* problem = std::get_if<SessionProblem>(&read)) return {problem->reason, {}, {}};
    return openSession(form, std::get<SessionFile>(read), fs::absolute(path).parent_path().string());
}

std::variant<SessionFile, SessionProblem> sessionOfForm(const Form1& form, const std::string& sessionPath) {
    auto work = workOfForm(form);
    auto* session = std::get_if<SessionFile>(&work);
    if (!session) return work;
    const fs::path folder = fs::absolute(sessionPath).lexically_normal().parent_path();
    // Relative to the session's folder, so that the folder can move whole.
    const auto place = [&folder](std::string& path, std::string& absolute) {
        absolute = path;
        const fs::path relative = fs::path(path).lexically_relative(folder);
        if (!relative.empty()) path = relative.string();
    };
    place(session->measurement.path, session->measurement.absolute);
    for (SessionAdded& added : session->added) place(added.path, added.absolute);
    const auto placeEfficiency = [&place](auto& file) {
        if (!file.efficiency.empty()) place(file.efficiency, file.efficiencyAbsolute);
    };
    placeEfficiency(session->measurement);
    for (SessionAdded& added : session->added) placeEfficiency(added);
    for (SessionLibrary& library : session->libraries)
        if (!library.path.empty()) place(library.path, library.absolute);
    // What tells on opening that a file changed since.
    const auto record = [](auto& file) {
        if (const auto digest = digestOf(file.absolute)) {
            file.size = digest->size;
            file.sha256 = digest->sha256;
        }
    };
    record(session->measurement);
    for (SessionAdded& added : session->added) record(added);
    return work;
}

std::variant<SessionFile, SessionProblem> workOfForm(const Form1& form) { return sessionOfWork(workOf(form), form.locale); }

std::variant<SessionFile, SessionProblem> sessionOfWork(const Work& work, const NumberLocale& locale) {
    const Sweep& loaded = work.loaded();
    if (loaded.data.points.empty() || loaded.path.empty())
        return SessionProblem{"No measurement is loaded; there is nothing to keep."};
    SessionFile session;
    session.measurement.path = fs::absolute(loaded.path).lexically_normal().string();
    for (std::size_t m = 0; m < work.ladder.size(); ++m) {
        const WorkSlot& held = work.ladder[m];
        SessionSlot slot;
        slot.kind = held.kind.value_or(PartKind::SeriesL);
        slot.on = held.on;
        slot.value = numberOf(held.value, locale);
        if (held.value.isText() && !slot.value)
            return SessionProblem{"The value \"" + held.value.text + "\" of slot " + std::to_string(m) + " is no number."};
        session.ladder.push_back(slot);
    }
    for (std::size_t b = 0; b < kBands; ++b) {
        const WorkBand& held = work.bands[b];
        SessionBand band;
        band.on = held.on;
        for (const bool lower : {true, false}) {
            const std::string& text = lower ? held.low : held.high;
            const auto mhz = strictParse(text, locale);
            if (!mhz)
                return SessionProblem{std::string("The ") + (lower ? "lower" : "upper") + " edge \"" + text + "\" of " +
                                      kBandCaptions[b] + " is no number."};
            (lower ? band.lowMHz : band.highMHz) = *mhz;
        }
        session.bands.push_back(band);
    }
    session.display = work.display;
    session.parts = work.parts;
    // The file names a library's folder; the parts are read again on opening.
    for (const PartFamily family : {PartFamily::Inductor, PartFamily::Capacitor}) {
        const bool inductor = family == PartFamily::Inductor;
        auto& library = inductor ? session.parts.inductorLibrary : session.parts.capacitorLibrary;
        if (library) session.libraries[inductor ? 0 : 1].path = fs::absolute(library->folder()).lexically_normal().string();
        library.reset();
    }
    // The file names an efficiency file; the curve is read again on opening.
    const auto efficiencyPath = [](const std::optional<EfficiencyFile>& file) {
        return file ? fs::absolute(file->path).lexically_normal().string() : std::string();
    };
    session.search = work.search;
    session.search.loadedEfficiency.reset();
    session.measurement.efficiency = efficiencyPath(work.search.loadedEfficiency);
    if (auto why = unreadableBand(work.search)) return SessionProblem{*why};
    for (auto added = work.measurements.begin() + 1; added != work.measurements.end(); ++added)
        session.added.push_back({fs::absolute(added->path).lexically_normal().string(), "", added->label, added->on,
                                 std::nullopt, "", efficiencyPath(added->efficiency), ""});
    for (const std::string* path : {&session.measurement.path, &session.measurement.efficiency})
        if (auto problem = unwritablePath(*path)) return *problem;
    for (const SessionAdded& added : session.added)
        for (const std::string* path : {&added.path, &added.efficiency})
            if (auto problem = unwritablePath(*path)) return *problem;
    return session;
}

}  // namespace ostrelic
