#include "work/session_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/numtext.h"
#include "form/added_measurements.h"
#include "matching/ladder_text.h"
#include "matching/tolerance_text.h"

namespace ostrelic {
namespace {

constexpr int kMaxBands = 2;

// Thrown by the checks below and caught in parseSession: one problem ends the reading.
struct Refusal {
    std::string reason;
};

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

[[noreturn]] void refuse(const std::string& key, const std::string& problem) {
    throw Refusal{quoted(key) + " " + problem + "."};
}

QString keyName(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

// The member `key` of object, named `path` in messages; nullopt when absent, refused when
// it is present but not of the type wanted.
std::optional<QJsonValue> member(const QJsonObject& object, std::string_view key, const std::string& path,
                                 QJsonValue::Type type, const char* typeName) {
    const auto found = object.find(keyName(key));
    if (found == object.end()) return std::nullopt;
    if (found->type() != type) refuse(path, std::string("must be ") + typeName);
    return *found;
}

QJsonValue required(const QJsonObject& object, std::string_view key, const std::string& path,
                    QJsonValue::Type type, const char* typeName) {
    auto value = member(object, key, path, type, typeName);
    if (!value) throw Refusal{"The key " + quoted(path) + " is missing."};
    return *value;
}

std::string text(const QJsonValue& value) { return value.toString().toStdString(); }

std::optional<std::string> optionalText(const QJsonObject& object, std::string_view key, const std::string& path) {
    const auto value = member(object, key, path, QJsonValue::String, "a string");
    if (!value) return std::nullopt;
    return text(*value);
}

double number(const QJsonObject& object, std::string_view key, const std::string& path) {
    const double value = required(object, key, path, QJsonValue::Double, "a number").toDouble();
    if (!std::isfinite(value)) refuse(path, "must be a finite number");
    return value;
}

bool flag(const QJsonObject& object, std::string_view key, const std::string& path, bool absent) {
    const auto value = member(object, key, path, QJsonValue::Bool, "true or false");
    return value ? value->toBool() : absent;
}

QJsonArray array(const QJsonObject& object, std::string_view key, int most) {
    const std::string path(key);
    const auto value = member(object, key, path, QJsonValue::Array, "an array");
    if (!value) return {};
    const QJsonArray items = value->toArray();
    if (items.size() > most) refuse(path, "holds more than " + std::to_string(most) + " entries");
    return items;
}

QJsonObject element(const QJsonValue& value, const std::string& path) {
    if (!value.isObject()) refuse(path, "must be an object");
    return value.toObject();
}

QJsonValue jsonText(const std::string& s) { return QString::fromStdString(s); }

std::string indexed(std::string_view key, qsizetype i) { return std::string(key) + "[" + std::to_string(i) + "]"; }

bool isHexDigest(const std::string& digest) {
    return digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void checkFormatAndVersion(const QJsonObject& root) {
    if (text(required(root, "format", "format", QJsonValue::String, "a string")) != kSessionFormat)
        refuse("format", "must be \"" + std::string(kSessionFormat) + "\"");
    const double version = required(root, "version", "version", QJsonValue::Double, "a number").toDouble();
    if (!std::isfinite(version) || version < 1) refuse("version", "must be a version number from 1");
    if (std::floor(version) > kSessionVersion)
        throw Refusal{"The session is of version " + roundTripText(version) + ", newer than this program reads (" +
                      std::to_string(kSessionVersion) + "); open it with a newer Ostrelic."};
}

// The keys that name a file of the session, in the object named prefix: its path, the absolute
// path beside it, and the size and SHA-256 the writer found.
template <class File>
void readFile(const QJsonObject& object, const std::string& prefix, File& file) {
    file.path = text(required(object, "path", prefix + ".path", QJsonValue::String, "a string"));
    if (file.path.empty()) refuse(prefix + ".path", "must name a file");
    file.absolute = optionalText(object, "absolute", prefix + ".absolute").value_or("");
    if (const auto size = member(object, "size", prefix + ".size", QJsonValue::Double, "a number")) {
        const double bytes = size->toDouble();
        if (!(bytes >= 0 && bytes <= 9007199254740992.0) || std::floor(bytes) != bytes)
            refuse(prefix + ".size", "must be a whole number of bytes");
        file.size = static_cast<std::int64_t>(bytes);
    }
    file.sha256 = optionalText(object, "sha256", prefix + ".sha256").value_or("");
    if (!file.sha256.empty() && !isHexDigest(file.sha256))
        refuse(prefix + ".sha256", "must be 64 lower-case hexadecimal digits");
}

template <class File>
void writeFile(QJsonObject& object, const File& file) {
    object["path"] = jsonText(file.path);
    if (!file.absolute.empty()) object["absolute"] = jsonText(file.absolute);
    if (file.size) object["size"] = static_cast<qint64>(*file.size);
    if (!file.sha256.empty()) object["sha256"] = jsonText(file.sha256);
}

SessionMeasurement readMeasurement(const QJsonObject& root) {
    const QJsonObject object = required(root, "measurement", "measurement", QJsonValue::Object, "an object").toObject();
    SessionMeasurement m;
    readFile(object, "measurement", m);
    return m;
}

PartKind kindOf(const QJsonObject& object, const std::string& path) {
    const std::string word = text(required(object, "kind", path, QJsonValue::String, "a string"));
    const auto known = std::find(kKindWords.begin(), kKindWords.end(), word);
    if (known == kKindWords.end())
        refuse(path, "must be series-l, shunt-l, series-c or shunt-c, not \"" + word + "\"");
    return kPartKinds[static_cast<std::size_t>(known - kKindWords.begin())];
}

std::vector<SessionSlot> readLadder(const QJsonObject& root) {
    std::vector<SessionSlot> ladder;
    const QJsonArray items = array(root, "ladder", kMaxLadderSlots);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::string path = indexed("ladder", i);
        const QJsonObject object = element(items[i], path);
        SessionSlot slot;
        slot.kind = kindOf(object, path + ".kind");
        if (object.contains(QStringLiteral("value"))) slot.value = number(object, "value", path + ".value");
        slot.on = flag(object, "on", path + ".on", true);
        // The window keeps the slots that are on as one run from slot 0.
        if (slot.on && !ladder.empty() && !ladder.back().on)
            refuse(path + ".on", "cannot be true after a slot that is off");
        ladder.push_back(slot);
    }
    return ladder;
}

std::vector<SessionBand> readBands(const QJsonObject& root) {
    std::vector<SessionBand> bands;
    const QJsonArray items = array(root, "bands", kMaxBands);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::string path = indexed("bands", i);
        const QJsonObject object = element(items[i], path);
        SessionBand band;
        band.on = flag(object, "on", path + ".on", false);
        band.lowMHz = number(object, "low_mhz", path + ".low_mhz");
        band.highMHz = number(object, "high_mhz", path + ".high_mhz");
        bands.push_back(band);
    }
    return bands;
}

Display readDisplay(const QJsonObject& root) {
    const auto word = optionalText(root, "display", "display");
    if (!word) return Display::Smith;
    const auto known = std::find(kDisplayWords.begin(), kDisplayWords.end(), *word);
    if (known == kDisplayWords.end()) refuse("display", "must be smith, vswr or rl, not \"" + *word + "\"");
    return static_cast<Display>(known - kDisplayWords.begin());
}

constexpr std::pair<const char*, PartFamily> kPartKeys[] = {{"inductor_q", PartFamily::Inductor},
                                                             {"capacitor_q", PartFamily::Capacitor}};

// The capacitance across every inductor (pF) and the inductance in series with every
// capacitor (nH), each written only when it is not 0.
std::array<std::pair<const char*, double*>, 2> parasiticKeys(PartModels& models) {
    return {{{"inductor_cp_pf", &models.inductorCpPf}, {"capacitor_esl_nh", &models.capacitorEslNh}}};
}

std::optional<PartModel>& modelOf(PartModels& models, PartFamily family) {
    return family == PartFamily::Inductor ? models.inductor : models.capacitor;
}

PartModels readParts(const QJsonObject& root) {
    PartModels models;
    const auto parts = member(root, "parts", "parts", QJsonValue::Object, "an object");
    if (!parts) return models;
    for (const auto& [key, family] : kPartKeys) {
        const std::string path = std::string("parts.") + key;
        const auto text = optionalText(parts->toObject(), key, path);
        if (!text) continue;
        PartModelResult model = parsePartModel(*text, family);
        if (!model.model) refuse(path, "is no part model Q0@F0MHZ[^EXP]: " + model.problem);
        modelOf(models, family) = model.model;
    }
    for (const auto& [key, amount] : parasiticKeys(models)) {
        const std::string path = std::string("parts.") + key;
        if (!member(parts->toObject(), key, path, QJsonValue::Double, "a number")) continue;
        *amount = number(parts->toObject(), key, path);
        if (!(*amount >= 0)) refuse(path, "must be 0 or more");
    }
    return models;
}

constexpr const char* kLibraryKeys[] = {"inductor_library", "capacitor_library"};

std::array<SessionLibrary, 2> readLibraries(const QJsonObject& root) {
    std::array<SessionLibrary, 2> libraries{};
    const auto parts = member(root, "parts", "parts", QJsonValue::Object, "an object");
    if (!parts) return libraries;
    for (std::size_t f = 0; f < 2; ++f) {
        const std::string key = kLibraryKeys[f], path = "parts." + key;
        libraries[f].path = optionalText(parts->toObject(), key, path).value_or("");
        libraries[f].absolute = optionalText(parts->toObject(), key + "_absolute", path + "_absolute").value_or("");
    }
    return libraries;
}

std::vector<SessionAdded> readAdded(const QJsonObject& root) {
    std::vector<SessionAdded> added;
    const QJsonArray items = array(root, "measurements", static_cast<int>(kMaxAddedMeasurements));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::string path = indexed("measurements", i);
        const QJsonObject object = element(items[i], path);
        SessionAdded a;
        readFile(object, path, a);
        a.label = optionalText(object, "label", path + ".label").value_or("");
        a.on = flag(object, "on", path + ".on", true);
        added.push_back(std::move(a));
    }
    return added;
}

constexpr std::array<std::string_view, 4> kSlotModeWords = {"as-window", "kind", "any-kind", "keep"};
constexpr std::array<std::string_view, 2> kObjectiveWords = {"vswr", "power"};

// The position of the word in words, refused naming the choices when it is none of them.
template <std::size_t N>
std::size_t wordAt(const std::array<std::string_view, N>& words, const std::string& word, const std::string& path) {
    const auto known = std::find(words.begin(), words.end(), word);
    if (known != words.end()) return static_cast<std::size_t>(known - words.begin());
    std::string choices;
    for (const auto w : words) choices += (choices.empty() ? "" : ", ") + std::string(w);
    refuse(path, "must be one of " + choices + ", not \"" + word + "\"");
}

SlotOption readSlotOption(const QJsonObject& object, const std::string& path) {
    SlotOption option;
    if (const auto mode = optionalText(object, "mode", path + ".mode"))
        option.mode = static_cast<SlotOption::Mode>(wordAt(kSlotModeWords, *mode, path + ".mode"));
    if (option.mode == SlotOption::Mode::Kind || object.contains(QStringLiteral("kind")))
        option.kind = kindOf(object, path + ".kind");
    return option;
}

std::string readTolerance(const QJsonObject& object, const char* key) {
    const std::string path = std::string("search.") + key;
    const std::string tolerance = optionalText(object, key, path).value_or("");
    if (!tolerance.empty() && !toleranceOfText(tolerance))
        refuse(path, "must be a tolerance such as \"5%\" or an amount in nH or pF, not \"" + tolerance + "\"");
    return tolerance;
}

SearchOptions readSearch(const QJsonObject& root) {
    SearchOptions options;
    const auto search = member(root, "search", "search", QJsonValue::Object, "an object");
    if (!search) return options;
    const QJsonObject object = search->toObject();
    const auto slots_ = member(object, "slots", "search.slots", QJsonValue::Array, "an array");
    const QJsonArray items = slots_ ? slots_->toArray() : QJsonArray{};
    if (items.size() > static_cast<qsizetype>(options.slotOptions.size())) refuse("search.slots", "holds more than 4 entries");
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::string path = indexed("search.slots", i);
        options.slotOptions[static_cast<std::size_t>(i)] = readSlotOption(element(items[i], path), path);
    }
    if (object.contains(QStringLiteral("slot_count"))) {
        const double count = number(object, "slot_count", "search.slot_count");
        if (!(count >= 0 && count <= static_cast<double>(options.slotOptions.size())) || std::floor(count) != count)
            refuse("search.slot_count", "must be a whole number from 0 to 4");
        options.slotCount = static_cast<std::size_t>(count);
    }
    options.fewer = flag(object, "fewer", "search.fewer", false);
    if (const auto objective = optionalText(object, "objective", "search.objective"))
        options.objective = static_cast<Objective>(wordAt(kObjectiveWords, *objective, "search.objective"));
    options.inductorTolerance = readTolerance(object, "inductor_tolerance");
    options.capacitorTolerance = readTolerance(object, "capacitor_tolerance");
    options.allMeasurements = flag(object, "all_measurements", "search.all_measurements", true);
    if (object.contains(QStringLiteral("results"))) {
        const double results = number(object, "results", "search.results");
        if (!(results >= 1 && results <= static_cast<double>(kMaxResults)) || std::floor(results) != results)
            refuse("search.results", "must be a whole number from 1 to " + std::to_string(kMaxResults));
        options.results = static_cast<std::size_t>(results);
    }
    return options;
}

QJsonObject searchObject(const SearchOptions& options) {
    QJsonArray slots_;
    for (const SlotOption& option : options.slotOptions)
        slots_.append(QJsonObject{{"mode", jsonText(std::string(kSlotModeWords[static_cast<std::size_t>(option.mode)]))},
                                  {"kind", jsonText(std::string(kindWord(option.kind)))}});
    return {{"slots", slots_},
            {"slot_count", static_cast<qint64>(options.slotCount)},
            {"fewer", options.fewer},
            {"objective", jsonText(std::string(kObjectiveWords[static_cast<std::size_t>(options.objective)]))},
            {"inductor_tolerance", jsonText(options.inductorTolerance)},
            {"capacitor_tolerance", jsonText(options.capacitorTolerance)},
            {"all_measurements", options.allMeasurements},
            {"results", static_cast<qint64>(options.results)}};
}

}  // namespace

std::variant<SessionFile, SessionProblem> parseSession(std::string_view bytes) {
    if (static_cast<std::int64_t>(bytes.size()) > kMaxSessionBytes)
        return SessionProblem{"The file is larger than a session can be."};
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError)
        return SessionProblem{"The file is not JSON (" + error.errorString().toStdString() + " at byte " +
                              std::to_string(error.offset) + ")."};
    if (!document.isObject()) return SessionProblem{"The file must hold one JSON object."};
    const QJsonObject root = document.object();
    try {
        checkFormatAndVersion(root);
        SessionFile session;
        session.measurement = readMeasurement(root);
        session.ladder = readLadder(root);
        session.bands = readBands(root);
        session.display = readDisplay(root);
        session.parts = readParts(root);
        session.libraries = readLibraries(root);
        session.added = readAdded(root);
        session.search = readSearch(root);
        return session;
    } catch (const Refusal& refusal) {
        return SessionProblem{refusal.reason};
    }
}

std::string sessionText(const SessionFile& session) {
    QJsonObject measurement;
    writeFile(measurement, session.measurement);

    QJsonArray ladder;
    for (const SessionSlot& slot : session.ladder) {
        QJsonObject object{{"kind", jsonText(std::string(kindWord(slot.kind)))}, {"on", slot.on}};
        if (slot.value) object["value"] = *slot.value;
        ladder.append(object);
    }
    QJsonArray bands;
    for (const SessionBand& band : session.bands)
        bands.append(QJsonObject{{"on", band.on}, {"low_mhz", band.lowMHz}, {"high_mhz", band.highMHz}});

    QJsonObject root{
        {"format", jsonText(std::string(kSessionFormat))},
        {"version", kSessionVersion},
        {"measurement", measurement},
        {"ladder", ladder},
        {"bands", bands},
        {"display", jsonText(std::string(kDisplayWords[static_cast<std::size_t>(session.display)]))},
        {"search", searchObject(session.search)},
    };
    if (!session.parts.ideal()) {
        QJsonObject parts;
        PartModels models = session.parts;
        for (const auto& [key, family] : kPartKeys)
            if (const auto& model = modelOf(models, family)) parts[key] = jsonText(partModelText(*model));
        for (const auto& [key, amount] : parasiticKeys(models))
            if (*amount != 0) parts[key] = *amount;
        root["parts"] = parts;
    }
    for (std::size_t f = 0; f < 2; ++f) {
        const SessionLibrary& library = session.libraries[f];
        if (library.path.empty()) continue;
        QJsonObject parts = root["parts"].toObject();
        parts[kLibraryKeys[f]] = jsonText(library.path);
        if (!library.absolute.empty()) parts[QString::fromStdString(std::string(kLibraryKeys[f]) + "_absolute")] = jsonText(library.absolute);
        root["parts"] = parts;
    }
    if (!session.added.empty()) {
        QJsonArray added;
        for (const SessionAdded& a : session.added) {
            QJsonObject object{{"on", a.on}};
            writeFile(object, a);
            if (!a.label.empty()) object["label"] = jsonText(a.label);
            added.append(object);
        }
        root["measurements"] = added;
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace ostrelic
