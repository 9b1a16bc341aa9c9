#include "work/session_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/numtext.h"
#include "work/session_keys.h"
#include "form/added_measurements_state.h"
#include "matching/band_targets.h"
#include "matching/yield.h"
#include "matching/ladder_text.h"
#include "matching/tolerance_text.h"

namespace ostrelic {
namespace {

using namespace session_keys;

// How each kind of value is held in the file.

Codec<std::string> text() {
    return {QJsonValue::String, "a string", [](const QJsonValue& v, const std::string&) { return v.toString().toStdString(); },
            [](const std::string& s) { return QJsonValue(QString::fromStdString(s)); }};
}

Codec<bool> flag() {
    return {QJsonValue::Bool, "true or false", [](const QJsonValue& v, const std::string&) { return v.toBool(); },
            [](const bool& b) { return QJsonValue(b); }};
}

Codec<double> finiteNumber() {
    return {QJsonValue::Double, "a number",
            [](const QJsonValue& v, const std::string& path) {
                if (!std::isfinite(v.toDouble())) refuse(path, "must be a finite number");
                return v.toDouble();
            },
            [](const double& d) { return QJsonValue(d); }};
}

// codec, refusing a value that problem names a problem of.
template <class V>
Codec<V> refusing(Codec<V> codec, std::function<std::optional<std::string>(const V&)> problem) {
    const auto read = codec.read;
    codec.read = [=](const QJsonValue& v, const std::string& path) {
        V value = read(v, path);
        if (const auto why = problem(value)) refuse(path, *why);
        return value;
    };
    return codec;
}

// A value the file may leave out, written only when there is one.
template <class V>
Codec<std::optional<V>> optionalOf(Codec<V> codec) {
    return {codec.type, codec.typeName,
            [=](const QJsonValue& v, const std::string& path) { return std::optional<V>(codec.read(v, path)); },
            [=](const std::optional<V>& value) { return codec.write(*value); }};
}

// A whole number from low to high; refused with the range.
Codec<std::size_t> wholeNumber(std::size_t low, std::size_t high) {
    const Codec<double> number = finiteNumber();
    return {QJsonValue::Double, "a number",
            [=](const QJsonValue& v, const std::string& path) {
                const double n = number.read(v, path);
                if (!(n >= static_cast<double>(low) && n <= static_cast<double>(high)) || std::floor(n) != n)
                    refuse(path, "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
                return static_cast<std::size_t>(n);
            },
            [](const std::size_t& n) { return QJsonValue(static_cast<qint64>(n)); }};
}

// A file's size in bytes: a whole number a double holds exactly.
Codec<std::int64_t> byteCount() {
    return {QJsonValue::Double, "a number",
            [](const QJsonValue& v, const std::string& path) {
                const double bytes = v.toDouble();
                if (!(bytes >= 0 && bytes <= 9007199254740992.0) || std::floor(bytes) != bytes)
                    refuse(path, "must be a whole number of bytes");
                return static_cast<std::int64_t>(bytes);
            },
            [](const std::int64_t& n) { return QJsonValue(static_cast<qint64>(n)); }};
}

template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& words, const char* last) {
    std::string all;
    for (std::size_t i = 0; i < N; ++i) all += (i == 0 ? "" : i + 1 == N ? last : ", ") + std::string(words[i]);
    return all;
}

// One of a list of words, each standing for the value at its place in values; refused naming
// the choices (choices says them) and the word.
template <class V, std::size_t N>
Codec<V> wordOf(const std::array<std::string_view, N>& words, const std::array<V, N>& values, std::string choices) {
    return {QJsonValue::String, "a string",
            [=](const QJsonValue& v, const std::string& path) {
                const std::string word = v.toString().toStdString();
                const auto known = std::find(words.begin(), words.end(), word);
                if (known == words.end()) refuse(path, "must be " + choices + ", not \"" + word + "\"");
                return values[static_cast<std::size_t>(known - words.begin())];
            },
            [=](const V& value) {
                const auto at = std::find(values.begin(), values.end(), value) - values.begin();
                return QJsonValue(QString::fromUtf8(words[static_cast<std::size_t>(at)].data(),
                                                    static_cast<qsizetype>(words[static_cast<std::size_t>(at)].size())));
            }};
}

Codec<PartKind> kindWord() { return wordOf(kKindWords, kPartKinds, joined(kKindWords, " or ")); }

constexpr std::array<Display, 3> kDisplays = {Display::Smith, Display::Vswr, Display::ReturnLoss};
constexpr std::array<std::string_view, 4> kSlotModeWords = {"as-window", "kind", "any-kind", "keep"};
constexpr std::array<SlotOption::Mode, 4> kSlotModes = {SlotOption::Mode::AsWindow, SlotOption::Mode::Kind,
                                                        SlotOption::Mode::AnyKind, SlotOption::Mode::Keep};
constexpr std::array<std::string_view, 2> kObjectiveWords = {"vswr", "power"};
constexpr std::array<Objective, 2> kObjectives = {Objective::Vswr, Objective::Power};

Codec<PartModel> partModel(PartFamily family) {
    return {QJsonValue::String, "a string",
            [=](const QJsonValue& v, const std::string& path) {
                PartModelResult model = parsePartModel(v.toString().toStdString(), family);
                if (!model.model) refuse(path, "is no part model Q0@F0MHZ[^EXP]: " + model.problem);
                return *model.model;
            },
            [](const PartModel& model) { return QJsonValue(QString::fromStdString(partModelText(model))); }};
}

Codec<std::string> tolerance() {
    return refusing<std::string>(text(), [](const std::string& t) -> std::optional<std::string> {
        if (t.empty() || toleranceOfText(t)) return std::nullopt;
        return "must be a tolerance such as \"5%\" or an amount in nH or pF, not \"" + t + "\"";
    });
}

// A band's target as the Search window takes it: a VSWR above 1 or a level in dB, e.g. "-1.5dB".
Codec<std::string> bandTarget() {
    return refusing<std::string>(text(), [](const std::string& t) -> std::optional<std::string> {
        if (t.empty()) return std::nullopt;
        const auto parsed = parseBandTarget("1:1@" + t);
        if (const auto* why = std::get_if<std::string>(&parsed)) return "is refused: " + *why;
        return std::nullopt;
    });
}

// A band's edge in MHz as typed, a number the tool's --band takes.
Codec<std::string> bandEdge() {
    return refusing<std::string>(text(), [](const std::string& edge) -> std::optional<std::string> {
        if (const auto why = numberProblem(edge)) return "is refused: band edge '" + edge + "' " + *why;
        return std::nullopt;
    });
}

// The yield's seed, a whole number of 64 bits, as a string: a JSON number holds 53 bits.
Codec<std::uint64_t> seedText() {
    return {QJsonValue::String, "a string",
            [](const QJsonValue& v, const std::string& path) {
                const std::string digits = v.toString().toStdString();
                std::uint64_t seed = 0;
                const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
                if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
                    refuse(path, "must be a whole number from 0 to 18446744073709551615, as a string");
                return seed;
            },
            [](const std::uint64_t& seed) { return QJsonValue(QString::number(seed)); }};
}

// The file is a session of this program's format, of a version it reads.
Codec<std::string> formatName() {
    return refusing<std::string>(text(), [](const std::string& name) -> std::optional<std::string> {
        if (name == kSessionFormat) return std::nullopt;
        return "must be \"" + std::string(kSessionFormat) + "\"";
    });
}

Codec<int> versionNumber() {
    return {QJsonValue::Double, "a number",
            [](const QJsonValue& v, const std::string& path) {
                const double version = v.toDouble();
                if (!std::isfinite(version) || version < 1) refuse(path, "must be a version number from 1");
                if (std::floor(version) > kSessionVersion)
                    throw Refusal{"The session is of version " + roundTripText(version) +
                                  ", newer than this program reads (" + std::to_string(kSessionVersion) +
                                  "); open it with a newer Ostrelic."};
                return static_cast<int>(version);
            },
            [](const int& version) { return QJsonValue(version); }};
}

bool isHexDigest(const std::string& digest) {
    return digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The table of keys. Each row is one key: its name, the field of the record it is read into
// (the record of its object: the session, the measurement, a slot, ...), how its value is held,
// its default (what a file that leaves it out stands for), whether a file must hold it, whether
// the writer leaves it out at its default, and an example value for the manual and the tests.
// The reader reads the keys in the order of the rows and the writer writes every row.
//
// Adding a key is adding its row here, at the end of its object's table, with its field (the
// session hands the display, the part models and the search options to the work whole, so a
// field of those is all a new key of them needs), and its line in the manual's list of keys.
// A key that is new to this version must not be required, so that older files still open.

std::optional<std::string> nameAFile(const std::string& path) {
    if (path.empty()) return "must name a file";
    return std::nullopt;
}

template <class File>
std::vector<Key<File>> fileKeys(std::string example) {
    const auto hexDigest = [](const std::string& digest) -> std::optional<std::string> {
        if (digest.empty() || isHexDigest(digest)) return std::nullopt;
        return "must be 64 lower-case hexadecimal digits";
    };
    return {
        field<File>("path", &File::path, refusing<std::string>(text(), nameAFile), std::string(), required<File>(),
                    Written::Always, std::move(example)),
        field<File>("absolute", &File::absolute, text(), std::string(), optional<File>(), Written::UnlessDefault,
                    "\"/home/rf/ant.s1p\""),
        field<File>("size", &File::size, optionalOf(byteCount()), std::optional<std::int64_t>(), optional<File>(),
                    Written::UnlessDefault, "4275"),
        field<File>("sha256", &File::sha256, refusing<std::string>(text(), hexDigest), std::string(), optional<File>(),
                    Written::UnlessDefault, "\"" + std::string(64, 'a') + "\""),
    };
}

// A measurement's radiation efficiency file, kept as its file is: relative, then absolute.
template <class File>
std::vector<Key<File>> efficiencyKeys(std::string example) {
    const auto o = optional<File>();
    const auto w = Written::UnlessDefault;
    return {
        field<File>("efficiency", &File::efficiency, refusing<std::string>(text(), nameAFile), std::string(), o, w,
                    "\"" + example + "\""),
        field<File>("efficiency_absolute", &File::efficiencyAbsolute, text(), std::string(), o, w,
                    "\"/home/rf/" + example + "\""),
    };
}

// The keys of a file, then those of its efficiency.
template <class File>
std::vector<Key<File>> measuredFileKeys(std::string example, std::string efficiencyExample) {
    std::vector<Key<File>> keys = fileKeys<File>(std::move(example));
    for (Key<File>& key : efficiencyKeys<File>(std::move(efficiencyExample))) keys.push_back(std::move(key));
    return keys;
}

std::vector<Key<SessionSlot>> slotKeys() {
    using S = SessionSlot;
    return {
        field<S>("kind", &S::kind, kindWord(), PartKind::SeriesL, required<S>(), Written::Always, "\"shunt-c\""),
        field<S>("value", &S::value, optionalOf(finiteNumber()), std::optional<double>(), optional<S>(),
                 Written::UnlessDefault, "2.2"),
        field<S>("on", &S::on, flag(), true, optional<S>(), Written::Always, "false"),
    };
}

// The window keeps the slots that are on as one run from slot 0.
void checkRun(const std::vector<SessionSlot>& before, const SessionSlot& slot, const std::string& path) {
    if (slot.on && !before.empty() && !before.back().on) refuse(path + ".on", "cannot be true after a slot that is off");
}

std::vector<Key<SessionBand>> bandKeys() {
    using B = SessionBand;
    return {
        field<B>("on", &B::on, flag(), false, optional<B>(), Written::Always, "true"),
        field<B>("low_mhz", &B::lowMHz, finiteNumber(), 0.0, required<B>(), Written::Always, "824"),
        field<B>("high_mhz", &B::highMHz, finiteNumber(), 0.0, required<B>(), Written::Always, "894.5"),
    };
}

// The parts' models and libraries, in the session's parts and libraries.
std::vector<Key<SessionFile>> partKeys() {
    using F = SessionFile;
    const Codec<double> amount = refusing<double>(finiteNumber(), [](const double& v) -> std::optional<std::string> {
        if (v >= 0) return std::nullopt;
        return "must be 0 or more";
    });
    const auto o = optional<F>();
    const auto w = Written::UnlessDefault;
    return {
        field<F>("inductor_q", [](auto& s) -> auto& { return s.parts.inductor; }, optionalOf(partModel(PartFamily::Inductor)),
                 std::optional<PartModel>(), o, w, "\"50@900^0.5\""),
        field<F>("capacitor_q", [](auto& s) -> auto& { return s.parts.capacitor; },
                 optionalOf(partModel(PartFamily::Capacitor)), std::optional<PartModel>(), o, w, "\"200@1000^-1\""),
        // The capacitance across every inductor (pF) and the inductance in series with every capacitor (nH).
        field<F>("inductor_cp_pf", [](auto& s) -> auto& { return s.parts.inductorCpPf; }, amount, 0.0, o, w, "0.12"),
        field<F>("capacitor_esl_nh", [](auto& s) -> auto& { return s.parts.capacitorEslNh; }, amount, 0.0, o, w, "0.4"),
        field<F>("inductor_library", [](auto& s) -> auto& { return s.libraries[0].path; }, text(), std::string(), o, w,
                 "\"inductors\""),
        field<F>("inductor_library_absolute", [](auto& s) -> auto& { return s.libraries[0].absolute; }, text(),
                 std::string(), o, w, "\"/home/rf/inductors\""),
        field<F>("capacitor_library", [](auto& s) -> auto& { return s.libraries[1].path; }, text(), std::string(), o, w,
                 "\"capacitors\""),
        field<F>("capacitor_library_absolute", [](auto& s) -> auto& { return s.libraries[1].absolute; }, text(),
                 std::string(), o, w, "\"/home/rf/capacitors\""),
    };
}

std::vector<Key<SessionAdded>> addedKeys() {
    using A = SessionAdded;
    std::vector<Key<A>> keys = fileKeys<A>("\"hand.s1p\"");
    keys.push_back(field<A>("label", &A::label, text(), std::string(), optional<A>(), Written::UnlessDefault, "\"in the hand\""));
    keys.push_back(field<A>("on", &A::on, flag(), true, optional<A>(), Written::Always, "false"));
    for (Key<A>& key : efficiencyKeys<A>("hand_efficiency.csv")) keys.push_back(std::move(key));
    return keys;
}

std::vector<Key<SlotOption>> slotOptionKeys() {
    using O = SlotOption;
    const Need<O> forKind{"with mode kind", [](const O& option) { return option.mode == O::Mode::Kind; }};
    return {
        field<O>("mode", &O::mode, wordOf(kSlotModeWords, kSlotModes, "one of " + joined(kSlotModeWords, ", ")),
                 O::Mode::AsWindow, optional<O>(), Written::Always, "\"keep\""),
        field<O>("kind", &O::kind, kindWord(), PartKind::SeriesL, forKind, Written::Always, "\"shunt-l\""),
    };
}

// A band the search scores beside BAND I and II; its low edge must not lie above its high one.
std::vector<Key<SearchBand>> searchBandKeys() {
    using B = SearchBand;
    return {
        field<B>("low_mhz", &B::low, bandEdge(), std::string(), required<B>(), Written::Always, "\"1710\""),
        field<B>("high_mhz", &B::high, bandEdge(), std::string(), required<B>(), Written::Always, "\"1880\""),
        field<B>("target", &B::target, bandTarget(), std::string(), optional<B>(), Written::UnlessDefault, "\"3\""),
    };
}

void checkEdges(const std::vector<SearchBand>&, const SearchBand& band, const std::string& path) {
    const auto parsed = parseBandTarget(band.low + ":" + band.high);
    if (const auto* why = std::get_if<std::string>(&parsed)) refuse(path, std::string("is refused: ") + *why);
}

std::vector<Key<SearchOptions>> searchKeys() {
    using S = SearchOptions;
    const auto o = optional<S>();
    const auto w = Written::Always;
    const std::size_t four = S{}.slotOptions.size();
    return {
        array<S, SlotOption>("slots", &S::slotOptions, slotOptionKeys(), four, w),
        field<S>("slot_count", &S::slotCount, wholeNumber(0, four), std::size_t{0}, o, w, "3"),
        field<S>("fewer", &S::fewer, flag(), false, o, w, "true"),
        field<S>("objective", &S::objective, wordOf(kObjectiveWords, kObjectives, "one of " + joined(kObjectiveWords, ", ")),
                 Objective::Vswr, o, w, "\"power\""),
        field<S>("inductor_tolerance", &S::inductorTolerance, tolerance(), std::string(), o, w, "\"5%\""),
        field<S>("capacitor_tolerance", &S::capacitorTolerance, tolerance(), std::string(), o, w, "\"0.1\""),
        field<S>("all_measurements", &S::allMeasurements, flag(), true, o, w, "false"),
        field<S>("results", &S::results, wholeNumber(1, kMaxResults), std::size_t{10}, o, w, "3"),
        // Keys of every band: written only when set, so that a session without them is as before.
        field<S>("band1_target", [](auto& s) -> auto& { return s.bandTargets[0]; }, bandTarget(), std::string(), o,
                 Written::UnlessDefault, "\"2.5\""),
        field<S>("band2_target", [](auto& s) -> auto& { return s.bandTargets[1]; }, bandTarget(), std::string(), o,
                 Written::UnlessDefault, "\"-1.5dB\""),
        array<S, SearchBand>("bands", &S::bands, searchBandKeys(), kMaxSearchBands, Written::UnlessDefault, checkEdges),
        field<S>("reducible", &S::reducible, flag(), false, o, Written::UnlessDefault, "true"),
        field<S>("per_count", &S::perCount, flag(), false, o, Written::UnlessDefault, "true"),
        field<S>("yield_samples", &S::yieldSamples, wholeNumber(0, kMaxYieldSamples), std::size_t{0}, o,
                 Written::UnlessDefault, "10000"),
        field<S>("seed", &S::seed, seedText(), kDefaultYieldSeed, o, Written::UnlessDefault, "\"7\""),
    };
}

const std::vector<Key<SessionFile>>& sessionTable() {
    using F = SessionFile;
    static const std::vector<Key<F>> table = {
        fixed<F>("format", formatName(), std::string(kSessionFormat), "\"ostrelic-session\""),
        fixed<F>("version", versionNumber(), kSessionVersion, std::to_string(kSessionVersion)),
        object<F, SessionMeasurement>("measurement", &F::measurement, measuredFileKeys<SessionMeasurement>("\"ant.s1p\"", "ant_efficiency.csv"),
                                      required<F>()),
        array<F, SessionSlot>("ladder", &F::ladder, slotKeys(), kMaxLadderSlots, Written::Always, checkRun),
        array<F, SessionBand>("bands", &F::bands, bandKeys(), 2, Written::Always),
        field<F>("display", &F::display, wordOf(kDisplayWords, kDisplays, joined(kDisplayWords, " or ")), Display::Smith,
                 optional<F>(), Written::Always, "\"vswr\""),
        object<F, F>("parts", [](auto& s) -> auto& { return s; }, partKeys(), optional<F>()),
        array<F, SessionAdded>("measurements", &F::added, addedKeys(), kMaxAddedMeasurements, Written::UnlessDefault),
        object<F, SearchOptions>("search", &F::search, searchKeys(), optional<F>()),
    };
    return table;
}

}  // namespace

std::vector<SessionKey> sessionKeys() { return describedKeys(sessionTable()); }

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
        SessionFile session;
        readKeys(sessionTable(), root, "", session);
        return session;
    } catch (const Refusal& refusal) {
        return SessionProblem{refusal.reason};
    }
}

std::string sessionText(const SessionFile& session) {
    return QJsonDocument(writeKeys(sessionTable(), session)).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace ostrelic
