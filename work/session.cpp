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
#include "form/captions.h"
#include "matching/ladder_text.h"
#include "matching/freqindex.h"

namespace ostrelic {
namespace {

namespace fs = std::filesystem;

constexpr int kBands = 2;
constexpr const char* kBandNames[kBands] = {"BAND I", "BAND II"};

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

// A file of the session, found and read as a load reads it.
struct Located {
    std::string path;
    Measurement data;
};

std::variant<Located, std::string> locate(const std::string& path, const std::string& absolute,
                                          const std::string& folder, const std::string& key) {
    auto found = findFile(path, absolute, folder, key);
    if (const auto* problem = std::get_if<std::string>(&found)) return *problem;
    Located located{std::get<fs::path>(found).string(), {}};
    auto data = Form1::readMeasurement(located.path);
    if (const auto* failure = std::get_if<LoadFailure>(&data))
        return quoted(key) + ": '" + located.path + "' does not load: " + failure->message;
    located.data = std::get<Measurement>(std::move(data));
    return located;
}

// The entry a slot of the session picks and the value the slot then holds.
struct SlotEntry {
    int index = -1;  // -1 for a slot whose list has none, which holds no value
    Entry value = Entry::empty();
};

struct Checked {
    std::string measurementPath;
    std::vector<std::string> addedPaths;
    std::vector<SlotEntry> entries;  // per slot of the session
};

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

// The entry of the kind's list whose shown text reads as the value, holding that text as a
// click picks it; else the entry whose own number is the value. A slot holds the first entry's
// number from start-up until a click, and where the list shows that number rounded (it has more
// digits than the list shows) the text reads as another.
std::optional<SlotEntry> slotEntryOf(const Form1& form, PartKind kind, double value) {
    if (const auto shown = entryOf(form, kind, value))
        return SlotEntry{*shown, Entry::of(form.valueListTexts(kind)[static_cast<std::size_t>(*shown)])};
    const std::vector<Entry> entries = form.valueListEntries(kind);
    const auto held = std::find(entries.begin(), entries.end(), Entry::of(value));
    if (held == entries.end()) return std::nullopt;
    return SlotEntry{static_cast<int>(held - entries.begin()), *held};
}

// The entry of each slot's list that gives the slot's value.
std::variant<std::vector<SlotEntry>, std::string> ladderEntries(const Form1& form, const SessionFile& session) {
    std::vector<SlotEntry> entries;
    for (std::size_t m = 0; m < session.ladder.size(); ++m) {
        const SessionSlot& slot = session.ladder[m];
        const std::string key = quoted(indexed("ladder", m) + ".value");
        const bool listEmpty = form.valueListTexts(slot.kind).empty();
        if (!slot.value) {
            if (!listEmpty) return "The key " + key + " is missing.";
            entries.push_back({});
            continue;
        }
        const auto entry = slotEntryOf(form, slot.kind, *slot.value);
        if (!entry)
            return key + ": " + roundTripText(*slot.value) +
                   (isCapacitor(slot.kind) ? " pF is no entry of the capacitor list (C_value.txt)."
                                           : " nH is no entry of the inductor list (L_value.txt).");
        entries.push_back(*entry);
    }
    return entries;
}

std::variant<Checked, std::string> check(const Form1& form, const SessionFile& session, const std::string& folder) {
    const auto measurement = locate(session.measurement.path, session.measurement.absolute, folder, "measurement.path");
    if (const auto* problem = std::get_if<std::string>(&measurement)) return *problem;
    Checked checked{std::get<Located>(measurement).path, {}, {}};
    if (auto problem = bandProblem(form, session, std::get<Located>(measurement).data)) return *problem;
    for (std::size_t i = 0; i < session.added.size(); ++i) {
        const SessionAdded& added = session.added[i];
        const auto file = locate(added.path, added.absolute, folder, indexed("measurements", i) + ".path");
        if (const auto* problem = std::get_if<std::string>(&file)) return *problem;
        checked.addedPaths.push_back(std::get<Located>(file).path);
    }
    auto entries = ladderEntries(form, session);
    if (const auto* problem = std::get_if<std::string>(&entries)) return *problem;
    checked.entries = std::get<std::vector<SlotEntry>>(std::move(entries));
    return checked;
}

// A band the session leaves out is switched off, its edges as they are.
void applyBands(Form1& form, const SessionFile& session) {
    for (std::size_t b = 0; b < kBands; ++b) {
        if (b >= session.bands.size()) {
            form.Check1[b].setValue(0);
            continue;
        }
        const SessionBand& band = session.bands[b];
        form.Check1[b].setValue(band.on ? 1 : 0);
        for (const std::size_t box : {2 * b, 2 * b + 1}) {
            form.Text1[box].setText(plainNumberText(box % 2 == 0 ? band.lowMHz : band.highMHz, form.locale));
            // Typed into the box of a band that is on and left, as a person does; the boxes of
            // a band that is off take their text as a load finds it.
            if (band.on) form.Text1_LostFocus(static_cast<int>(box));
        }
        if (!band.on) form.setBandEdgeIndexes();
    }
}

// The session's slots as a choice of the controls, set through their handlers; a slot the
// session leaves out is off. A slot that keeps its kind, its entry and the value it applies
// keeps what it holds, as no click of a person would change it.
void applyLadder(Form1& form, const SessionFile& session, const std::vector<SlotEntry>& entries) {
    LadderChoice choice = currentChoice(form);
    for (std::size_t m = 0; m < choice.on.size(); ++m) {
        choice.on[m] = m < session.ladder.size() && session.ladder[m].on ? 1 : 0;
        if (m >= session.ladder.size()) continue;
        const int kind = listIndexOf(session.ladder[m].kind);
        if (kind == choice.kind[m] && entries[m].index == choice.entry[m] &&
            numberOf(choice.value[m], form.locale) == session.ladder[m].value)
            continue;
        choice.kind[m] = kind;
        choice.entry[m] = entries[m].index;
        choice.value[m] = entries[m].value;
    }
    restoreChoice(form, choice);
}

// The added measurements of the window replaced by the session's, each added as the
// Measurements window adds a file; false when one fails to load now (its reason is shown).
bool applyAdded(Form1& form, const SessionFile& session, const std::vector<std::string>& paths) {
    while (!form.addedMeasurements.empty()) removeMeasurement(form, form.addedMeasurements.size() - 1);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!addMeasurement(form, paths[i])) return false;
        if (!session.added[i].label.empty()) setMeasurementLabel(form, i, session.added[i].label);
        setMeasurementOn(form, i, session.added[i].on);
    }
    return true;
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

std::string changedWarning(const std::string& path) {
    return "The measurement '" + path +
           "' has changed since the session was saved; the session is opened with the file as it is now.";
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

SessionOpening openSession(Form1& form, const SessionFile& session, const std::string& sessionFolder) {
    auto checked = check(form, session, sessionFolder);
    if (const auto* refusal = std::get_if<std::string>(&checked)) return {*refusal, {}};
    const Checked& ok = std::get<Checked>(checked);

    SessionOpening opening;
    const SessionMeasurement& recorded = session.measurement;
    if (recorded.size || !recorded.sha256.empty()) {
        const auto now = digestOf(ok.measurementPath);
        if (!now || (recorded.size && *recorded.size != now->size) ||
            (!recorded.sha256.empty() && recorded.sha256 != now->sha256))
            opening.warnings.push_back(changedWarning(ok.measurementPath));
    }
    // The file was read a moment ago; should it fail now, the load has shown why and the
    // window is as it was.
    if (!form.openDataFile(ok.measurementPath)) return {"The measurement could not be loaded.", {}};
    // The parts' models first, so that every refresh below uses them.
    form.partModels = session.parts;
    form.searchOptions = session.search;
    if (!applyAdded(form, session, ok.addedPaths)) return {"An added measurement could not be loaded.", {}};
    applyBands(form, session);
    applyLadder(form, session, ok.entries);
    form.Option1Group.userPick(static_cast<int>(session.display));
    return opening;
}

SessionOpening openSessionFile(Form1& form, const std::string& path) {
    const auto read = readSessionFile(path);
    if (const auto* problem = std::get_if<SessionProblem>(&read)) return {problem->reason, {}};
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
    const std::string measurement = session->measurement.absolute;
    if (const auto digest = digestOf(measurement)) {
        session->measurement.size = digest->size;
        session->measurement.sha256 = digest->sha256;
    }
    return work;
}

std::variant<SessionFile, SessionProblem> workOfForm(const Form1& form) {
    const WindowState& s = form.state;
    if (s.NPoints <= 0 || form.loadedFile.empty())
        return SessionProblem{"No measurement is loaded; there is nothing to keep."};
    SessionFile session;
    session.measurement.path = fs::absolute(form.loadedFile).lexically_normal().string();
    for (std::size_t m = 0; m < form.Match.size(); ++m) {
        SessionSlot slot;
        slot.kind = form.kindAt(static_cast<int>(m)).value_or(PartKind::SeriesL);
        slot.on = form.Match[m].Value() == 1;
        const Entry& value = s.CompValue[m];
        slot.value = numberOf(value, form.locale);
        if (value.isText() && !slot.value)
            return SessionProblem{"The value \"" + value.text + "\" of slot " + std::to_string(m) + " is no number."};
        session.ladder.push_back(slot);
    }
    for (std::size_t b = 0; b < kBands; ++b) {
        SessionBand band;
        band.on = form.bandOn(static_cast<int>(b));
        for (const std::size_t box : {2 * b, 2 * b + 1}) {
            const std::string& text = form.Text1[box].Text();
            const auto mhz = strictParse(text, form.locale);
            if (!mhz)
                return SessionProblem{std::string("The ") + (box % 2 == 0 ? "lower" : "upper") + " edge \"" + text +
                                      "\" of " + kBandNames[b] + " is no number."};
            (box % 2 == 0 ? band.lowMHz : band.highMHz) = *mhz;
        }
        session.bands.push_back(band);
    }
    session.display = s.DisplayMode;
    session.parts = form.partModels;
    session.search = form.searchOptions;
    for (const AddedMeasurement& added : form.addedMeasurements)
        session.added.push_back({fs::absolute(added.path).lexically_normal().string(), "", added.label, added.on});
    if (auto problem = unwritablePath(session.measurement.path)) return *problem;
    for (const SessionAdded& added : session.added)
        if (auto problem = unwritablePath(added.path)) return *problem;
    return session;
}

}  // namespace ostrelic
