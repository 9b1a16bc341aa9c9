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
void readLibraries(const Session& session, const std::string& folder, PartModels& parts,
                   std::vector<std::string>& warnings) {
    for (const PartFamily family : {PartFamily::Inductor, PartFamily::Capacitor}) {
        const bool inductor = family == PartFamily::Inductor;
        const NamedFile& named = session.libraries[inductor ? 0 : 1];
        if (named.path.empty()) continue;
        (inductor ? parts.inductor : parts.capacitor).reset();
        (inductor ? parts.inductorCpPf : parts.capacitorEslNh) = 0;
        const char* key = inductor ? "parts.inductor_library" : "parts.capacitor_library";
        const auto found = findFile(named.path, named.recorded.absolute, folder, key);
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

// The warning when a file of the session (what names its kind, e.g. "measurement") is not the
// one its size and SHA-256 were taken of.
std::optional<std::string> changedSince(const FileRecord& recorded, const std::string& path, const std::string& what) {
    if (!recorded.size && recorded.sha256.empty()) return std::nullopt;
    const auto now = digestOf(path);
    if (now && (!recorded.size || *recorded.size == now->size) && (recorded.sha256.empty() || recorded.sha256 == now->sha256))
        return std::nullopt;
    return "The " + what + " '" + path +
           "' has changed since the session was saved; the session is opened with the file as it is now.";
}

// The radiation efficiency file the session names for a measurement (label names it), read as
// the Measurements window reads one. One that cannot be found or read leaves the measurement
// without efficiency, and the user is told; so is one that changed since, read as it is now.
std::optional<EfficiencyFile> readEfficiency(const NamedFile& named, const std::string& folder, const std::string& key,
                                             const std::string& label, std::vector<std::string>& warnings) {
    if (named.path.empty()) return std::nullopt;
    const auto found = findFile(named.path, named.recorded.absolute, folder, key);
    std::string problem;
    if (const auto* missing = std::get_if<std::string>(&found)) {
        problem = *missing;
    } else {
        const std::string file = std::get<fs::path>(found).string();
        auto curve = EfficiencyCurve::readFile(file);
        if (auto* read = std::get_if<EfficiencyCurve>(&curve)) {
            if (auto warning = changedSince(named.recorded, file, "radiation efficiency file")) warnings.push_back(*warning);
            return EfficiencyFile{file, std::move(*read)};
        }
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

// Why a band of the session that is on cannot be typed into the window with this measurement.
std::optional<std::string> bandProblem(const Session& session, const Measurement& data) {
    std::vector<double> freq;
    for (const MeasuredPoint& p : data.points) freq.push_back(p.Freq);
    const double fMin = freq.front(), fMax = freq.back();
    for (std::size_t b = 0; b < std::min(session.bandsNamed, session.work.bands.size()); ++b) {
        const WorkBand& band = session.work.bands[b];
        if (!band.on) continue;  // the boxes of a band that is off hold any text
        for (const auto& [key, typed] : {std::pair{"low_mhz", &band.low}, std::pair{"high_mhz", &band.high}}) {
            const auto mhz = strictParse(*typed, session.locale);
            if (mhz && frequencyIndex(freq, fMin, fMax, *mhz / 1000) != 0) continue;
            return quoted(indexed("bands", b) + "." + key) + ": " + (mhz ? roundTripText(*mhz) : *typed) +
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

// The session's slots as the controls would hold them once each slot's entry is picked, found
// by its value; a slot the session leaves out is off and keeps what the window holds (now). A
// slot that keeps its kind, its entry and the value it applies keeps what it holds, as no click
// of a person would change it.
std::optional<std::string> readSlots(const Form1& form, const Session& session, const Slots& now, Slots& ladder) {
    for (std::size_t m = 0; m < ladder.size(); ++m) {
        WorkSlot& slot = ladder[m];
        if (m >= session.slotsNamed) {
            slot = now[m];
            slot.on = false;
            continue;
        }
        const PartKind kind = slot.kind.value_or(kPartKinds[0]);
        const std::optional<double> value = numberOf(slot.value, session.locale);
        const std::string key = quoted(indexed("ladder", m) + ".value");
        std::optional<WorkSlot> read;
        if (!value) {
            if (!form.valueListTexts(kind).empty()) return "The key " + key + " is missing.";
            read = WorkSlot{slot.on, kind, -1, Entry::empty()};
        } else {
            read = slotOfEntry(form, kind, *value, slot.on);
        }
        if (!read)
            return key + ": " + roundTripText(*value) +
                   (isCapacitor(kind) ? " pF is no entry of the capacitor list (C_value.txt)."
                                      : " nH is no entry of the inductor list (L_value.txt).");
        const bool keeps =
            now[m].kind == read->kind && now[m].entry == read->entry && numberOf(now[m].value, form.locale) == value;
        const bool on = slot.on;
        slot = keeps ? now[m] : *read;
        slot.on = on;
    }
    return std::nullopt;
}

// A band the session leaves out is switched off, its edges as the window holds them (now).
void readBands(const Session& session, const std::array<WorkBand, 2>& now, std::array<WorkBand, 2>& bands) {
    for (std::size_t b = session.bandsNamed; b < bands.size(); ++b) {
        bands[b] = now[b];
        bands[b].on = false;
    }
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

std::variant<Session, SessionProblem> readSessionFile(const std::string& path, const NumberLocale& locale) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return SessionProblem{"It is no file that can be read."};
    const auto size = fs::file_size(path, ec);
    if (ec) return SessionProblem{"It cannot be read: " + ec.message() + "."};
    if (size > static_cast<std::uintmax_t>(kMaxSessionBytes)) return SessionProblem{"The file is larger than a session can be."};
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) return SessionProblem{"It cannot be read."};
    return parseSession(text, locale);
}

std::optional<FileDigest> digestOf(const std::string& path) {
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return std::nullopt;
    return FileDigest{file.size(), hash.result().toHex().toStdString()};
}

std::variant<SessionWork, std::string> readSessionWork(const Form1& form, const Session& session,
                                                      const std::string& sessionFolder, const MeasurementReader& read) {
    const Work now = workOf(form);
    SessionWork opened{session.work, {}, {}};
    Work& work = opened.work;
    work.chartAids = now.chartAids;
    const SweepRecord& loadedRecord = session.recorded.front();
    const auto measurement =
        locate(session.work.loaded().path, loadedRecord.file.absolute, sessionFolder, "measurement.path", read);
    if (const auto* problem = std::get_if<std::string>(&measurement)) return *problem;
    const Located& loaded = std::get<Located>(measurement);
    if (auto problem = bandProblem(session, loaded.data)) return *problem;
    work.measurements = {Sweep{loaded.path, "", true, loaded.data, std::nullopt}};
    for (std::size_t i = 1; i < session.work.measurements.size(); ++i) {
        const Sweep& added = session.work.measurements[i];
        const SweepRecord recorded = session.recordOf(i);
        const std::string key = indexed("measurements", i - 1);
        const auto file = locate(added.path, recorded.file.absolute, sessionFolder, key + ".path", read);
        if (const auto* problem = std::get_if<std::string>(&file)) {
            // The rest of the work is still the session's; the user is told and may find it.
            opened.missing.push_back({i - 1, added.path, added.label.empty() ? measurementLabel(added.path) : added.label,
                                      added.on, *problem});
            continue;
        }
        const Located& found = std::get<Located>(file);
        const std::string label = added.label.empty() ? measurementLabel(found.path) : added.label;
        if (auto warning = changedSince(recorded.file, found.path, "measurement")) opened.warnings.push_back(*warning);
        work.measurements.push_back({found.path, label, added.on, {{}, {}, found.data.points},
                                     readEfficiency(recorded.efficiency, sessionFolder, key + ".efficiency",
                                                    "'" + label + "'", opened.warnings)});
    }
    if (auto problem = readSlots(form, session, now.ladder, work.ladder)) return *problem;
    readBands(session, now.bands, work.bands);
    readLibraries(session, sessionFolder, work.parts, opened.warnings);
    work.search.loadedEfficiency = readEfficiency(loadedRecord.efficiency, sessionFolder, "measurement.efficiency",
                                                  "the loaded measurement", opened.warnings);
    if (auto warning = changedSince(loadedRecord.file, loaded.path, "measurement"))
        opened.warnings.insert(opened.warnings.begin(), *warning);
    return opened;
}

std::string missingWarning(const MissingMeasurement& missing) {
    return "The session is opened without an added measurement: " + missing.why;
}

SessionOpening openSession(Form1& form, const Session& session, const std::string& sessionFolder,
                           const MeasurementReader& read) {
    auto work = readSessionWork(form, session, sessionFolder, read);
    if (const auto* refusal = std::get_if<std::string>(&work)) return {*refusal, {}, {}};
    const SessionWork& opened = std::get<SessionWork>(work);
    applyWork(form, opened.work);
    return {std::nullopt, opened.warnings, opened.missing};
}

SessionOpening openSessionFile(Form1& form, const std::string& path) {
    const auto read = readSessionFile(path, form.locale);
    if (const auto* problem = std::get_if<SessionProblem>(&read)) return {problem->reason, {}, {}};
    return openSession(form, std::get<Session>(read), fs::absolute(path).parent_path().string());
}

std::variant<Session, SessionProblem> sessionOfForm(const Form1& form, const std::string& sessionPath) {
    auto made = sessionOfWork(workOf(form), form.locale);
    auto* session = std::get_if<Session>(&made);
    if (!session) return made;
    const fs::path folder = fs::absolute(sessionPath).lexically_normal().parent_path();
    // Relative to the session's folder, so that the folder can move whole.
    const auto place = [&folder](std::string& path, FileRecord& recorded) {
        recorded.absolute = path;
        const fs::path relative = fs::path(path).lexically_relative(folder);
        if (!relative.empty()) path = relative.string();
    };
    const auto placeNamed = [&place](NamedFile& file) {
        if (!file.path.empty()) place(file.path, file.recorded);
    };
    // What tells on opening that a file changed since.
    const auto digest = [](FileRecord& recorded) {
        if (const auto now = digestOf(recorded.absolute)) {
            recorded.size = now->size;
            recorded.sha256 = now->sha256;
        }
    };
    for (std::size_t i = 0; i < session->work.measurements.size(); ++i) {
        SweepRecord& recorded = session->recorded[i];
        place(session->work.measurements[i].path, recorded.file);
        placeNamed(recorded.efficiency);
        digest(recorded.file);
        if (!recorded.efficiency.path.empty()) digest(recorded.efficiency.recorded);
    }
    for (NamedFile& library : session->libraries) placeNamed(library);
    return made;
}

std::variant<Session, SessionProblem> sessionOfWork(Work work, const NumberLocale& locale) {
    const Sweep& loaded = work.loaded();
    if (loaded.data.points.empty() || loaded.path.empty())
        return SessionProblem{"No measurement is loaded; there is nothing to keep."};
    for (std::size_t m = 0; m < work.ladder.size(); ++m)
        if (const Entry& value = work.ladder[m].value; value.isText() && !numberOf(value, locale))
            return SessionProblem{"The value \"" + value.text + "\" of slot " + std::to_string(m) + " is no number."};
    for (std::size_t b = 0; b < kBands; ++b)
        for (const bool lower : {true, false})
            if (const std::string& text = lower ? work.bands[b].low : work.bands[b].high; !strictParse(text, locale))
                return SessionProblem{std::string("The ") + (lower ? "lower" : "upper") + " edge \"" + text + "\" of " +
                                      kBandCaptions[b] + " is no number."};
    if (auto why = unreadableBand(work.search)) return SessionProblem{*why};
    const std::size_t sweeps = work.measurements.size(), slotCount = work.ladder.size();
    Session session{std::move(work), std::vector<SweepRecord>(sweeps), {}, slotCount, kBands, locale};
    const auto absolute = [](const std::string& path) { return fs::absolute(path).lexically_normal().string(); };
    // The file names an efficiency file and a library's folder; they are read again on opening.
    const auto efficiencyOf = [&](const std::optional<EfficiencyFile>& file) {
        return NamedFile{file ? absolute(file->path) : std::string(), {}};
    };
    const Work& kept = session.work;
    for (std::size_t i = 0; i < sweeps; ++i) {
        Sweep& sweep = session.work.measurements[i];
        sweep.path = absolute(sweep.path);
        session.recorded[i].efficiency = efficiencyOf(i == 0 ? kept.search.loadedEfficiency : sweep.efficiency);
        for (const std::string* path : {&sweep.path, &session.recorded[i].efficiency.path})
            if (auto problem = unwritablePath(*path)) return *problem;
    }
    for (const auto& [library, named] : {std::pair{&kept.parts.inductorLibrary, &session.libraries[0]},
                                         std::pair{&kept.parts.capacitorLibrary, &session.libraries[1]}})
        if (*library) named->path = absolute((*library)->folder());
    return session;
}

}  // namespace ostrelic
