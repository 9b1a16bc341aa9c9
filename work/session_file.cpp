#include "work/session_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "core/numtext.h"
#include "core/valuelist.h"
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

// A band's edge: a number in the file, in the work the text the window's box shows once the
// number is typed into it. A number whose text the box would not read back (beyond what a
// double holds once rounded to the digits shown) is refused, so that every edge read writes
// back as it was read. An edge that is no number (which sessionOfWork refuses to write down)
// would be written as it stands, for the reader to refuse.
Codec<std::string> typedEdge(NumberLocale locale) {
    const Codec<double> number = finiteNumber();
    return {QJsonValue::Double, "a number",
            [=](const QJsonValue& v, const std::string& path) {
                std::string typed = plainNumberText(number.read(v, path), locale);
                if (!strictParse(typed, locale)) refuse(path, "must be a finite number");
                return typed;
            },
            [=](const std::string& typed) {
                const auto mhz = strictParse(typed, locale);
                return mhz ? QJsonValue(*mhz) : QJsonValue(QString::fromStdString(typed));
            }};
}

// A slot's value, in nH or pF: a number in the file, and the number its entry reads as in the
// work, where the window's list finds its entry. A text that is no number is written as the
// edges' are.
Codec<Entry> slotValue(NumberLocale locale) {
    const Codec<double> number = finiteNumber();
    return {QJsonValue::Double, "a number",
            [=](const QJsonValue& v, const std::string& path) { return Entry::of(number.read(v, path)); },
            [=](const Entry& entry) {
                const auto value = numberOf(entry, locale);
                return value ? QJsonValue(*value) : QJsonValue(QString::fromStdString(entry.text));
            }};
}

// A slot's kind; a slot of the window whose kind list has none chosen is written as the first.
Codec<std::optional<PartKind>> slotKind() {
    const Codec<PartKind> word = kindWord();
    return {word.type, word.typeName,
            [=](const QJsonValue& v, const std::string& path) { return std::optional<PartKind>(word.read(v, path)); },
            [=](const std::optional<PartKind>& kind) { return word.write(kind.value_or(kPartKinds[0])); }};
}

// The table of keys. Each row is one key: its name, the field it is read into (of the record of
// its object: the session's work or its records, an added measurement, a slot, ...), how its
// value is held, its default (what a file that leaves it out stands for), whether a file must
// hold it, whether the writer leaves it out at its default, and an example value for the manual
// and the tests. The reader reads the keys in the order of the rows and the writer writes every
// row.
//
// Adding a key is adding its row here, at the end of its object's table, with the field of the
// work (or, for what only the file records, of the session's records) it fills, and its line in
// the manual's list of keys. A key that is new to this version must not be required, so that
// older files still open.

std::optional<std::string> nameAFile(const std::string& path) {
    if (path.empty()) return "must name a file";
    return std::nullopt;
}

// One element of "measurements": an added sweep and what the file records of it.
struct AddedSweep {
    Sweep sweep;
    SweepRecord record;
};

// The keys of a file's record, each name after the prefix: where the file was (absolute), and
// its size and SHA-256, which tell on opening whether it changed since.
template <class R, class RecordOf>
std::vector<Key<R>> recordKeys(const std::string& prefix, RecordOf record, std::string absoluteExample) {
    const auto hexDigest = [](const std::string& digest) -> std::optional<std::string> {
        if (digest.empty() || isHexDigest(digest)) return std::nullopt;
        return "must be 64 lower-case hexadecimal digits";
    };
    const auto o = optional<R>();
    const auto w = Written::UnlessDefault;
    return {
        field<R>(prefix + "absolute", [=](auto& r) -> auto& { return record(r).absolute; }, text(), std::string(), o, w,
                 std::move(absoluteExample)),
        field<R>(prefix + "size", [=](auto& r) -> auto& { return record(r).size; }, optionalOf(byteCount()),
                 std::optional<std::int64_t>(), o, w, "4275"),
        field<R>(prefix + "sha256", [=](auto& r) -> auto& { return record(r).sha256; },
                 refusing<std::string>(text(), hexDigest), std::string(), o, w, "\"" + std::string(64, 'a') + "\""),
    };
}

// The keys of a measurement's file: sweep(record) names it, recorded(record) is its record.
template <class R, class SweepOf, class RecordOf>
std::vector<Key<R>> fileKeys(SweepOf sweep, RecordOf recorded, std::string example) {
    std::vector<Key<R>> keys = {field<R>("path", [=](auto& r) -> auto& { return sweep(r).path; },
                                         refusing<std::string>(text(), nameAFile), std::string(), required<R>(),
                                         Written::Always, std::move(example))};
    for (Key<R>& key : recordKeys<R>("", [=](auto& r) -> auto& { return recorded(r).file; }, "\"/home/rf/ant.s1p\""))
        keys.push_back(std::move(key));
    return keys;
}

// A measurement's radiation efficiency file, kept as its file is: relative, then its record.
template <class R, class RecordOf>
std::vector<Key<R>> efficiencyKeys(RecordOf recorded, std::string example) {
    std::vector<Key<R>> keys = {field<R>("efficiency", [=](auto& r) -> auto& { return recorded(r).efficiency.path; },
                                         refusing<std::string>(text(), nameAFile), std::string(), optional<R>(),
                                         Written::UnlessDefault, "\"" + example + "\"")};
    for (Key<R>& key : recordKeys<R>("efficiency_", [=](auto& r) -> auto& { return recorded(r).efficiency.recorded; },
                                     "\"/home/rf/" + example + "\""))
        keys.push_back(std::move(key));
    return keys;
}

// The loaded measurement: the work's first sweep and its record.
std::vector<Key<Session>> measurementKeys() {
    const auto sweep = [](auto& s) -> auto& { return s.work.measurements.front(); };
    const auto recorded = [](auto& s) -> auto& { return s.recorded.front(); };
    std::vector<Key<Session>> keys = fileKeys<Session>(sweep, recorded, "\"ant.s1p\"");
    for (Key<Session>& key : efficiencyKeys<Session>(recorded, "ant_efficiency.csv")) keys.push_back(std::move(key));
    return keys;
}

std::vector<Key<WorkSlot>> slotKeys(const NumberLocale& locale) {
    using S = WorkSlot;
    return {
        field<S>("kind", &S::kind, slotKind(), std::optional<PartKind>(kPartKinds[0]), required<S>(), Written::Always,
                 "\"shunt-c\""),
        field<S>("value", &S::value, slotValue(locale), Entry::empty(), optional<S>(), Written::UnlessDefault, "2.2"),
        field<S>("on", &S::on, flag(), true, optional<S>(), Written::Always, "false"),
    };
}

// The window keeps the slots that are on as one run from slot 0.
void checkRun(const std::vector<WorkSlot>& before, const WorkSlot& slot, const std::string& path) {
    if (slot.on && !before.empty() && !before.back().on) refuse(path + ".on", "cannot be true after a slot that is off");
}

std::vector<Key<WorkBand>> bandKeys(const NumberLocale& locale) {
    using B = WorkBand;
    return {
        field<B>("on", &B::on, flag(), false, optional<B>(), Written::Always, "true"),
        field<B>("low_mhz", &B::low, typedEdge(locale), std::string(), required<B>(), Written::Always, "824"),
        field<B>("high_mhz", &B::high, typedEdge(locale), std::string(), required<B>(), Written::Always, "894.5"),
    };
}

// The first of the work's slots or bands, as many as count(session) says the file names.
template <class E, std::size_t N>
Elements<Session, E> namedOf(std::array<E, N> Work::*items, std::size_t Session::*count) {
    return {[=](const Session& s) {
                const auto& all = s.work.*items;
                return std::vector<E>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(s.*count, N)));
            },
            [=](Session& s, std::vector<E> read) {
                std::copy(read.begin(), read.end(), (s.work.*items).begin());
                s.*count = read.size();
            }};
}

// The parts' models and libraries, in the work's parts and the session's libraries.
std::vector<Key<Session>> partKeys() {
    using F = Session;
    const Codec<double> amount = refusing<double>(finiteNumber(), [](const double& v) -> std::optional<std::string> {
        if (v >= 0) return std::nullopt;
        return "must be 0 or more";
    });
    const auto o = optional<F>();
    const auto w = Written::UnlessDefault;
    return {
        field<F>("inductor_q", [](auto& s) -> auto& { return s.work.parts.inductor; },
                 optionalOf(partModel(PartFamily::Inductor)), std::optional<PartModel>(), o, w, "\"50@900^0.5\""),
        field<F>("capacitor_q", [](auto& s) -> auto& { return s.work.parts.capacitor; },
                 optionalOf(partModel(PartFamily::Capacitor)), std::optional<PartModel>(), o, w, "\"200@1000^-1\""),
        // The capacitance across every inductor (pF) and the inductance in series with every capacitor (nH).
        field<F>("inductor_cp_pf", [](auto& s) -> auto& { return s.work.parts.inductorCpPf; }, amount, 0.0, o, w, "0.12"),
        field<F>("capacitor_esl_nh", [](auto& s) -> auto& { return s.work.parts.capacitorEslNh; }, amount, 0.0, o, w,
                 "0.4"),
        field<F>("inductor_library", [](auto& s) -> auto& { return s.libraries[0].path; }, text(), std::string(), o, w,
                 "\"inductors\""),
        field<F>("inductor_library_absolute", [](auto& s) -> auto& { return s.libraries[0].recorded.absolute; }, text(),
                 std::string(), o, w, "\"/home/rf/inductors\""),
        field<F>("capacitor_library", [](auto& s) -> auto& { return s.libraries[1].path; }, text(), std::string(), o, w,
                 "\"capacitors\""),
        field<F>("capacitor_library_absolute", [](auto& s) -> auto& { return s.libraries[1].recorded.absolute; }, text(),
                 std::string(), o, w, "\"/home/rf/capacitors\""),
    };
}

std::vector<Key<AddedSweep>> addedKeys() {
    using A = AddedSweep;
    const auto sweep = [](auto& a) -> auto& { return a.sweep; };
    const auto recorded = [](auto& a) -> auto& { return a.record; };
    std::vector<Key<A>> keys = fileKeys<A>(sweep, recorded, "\"hand.s1p\"");
    keys.push_back(field<A>("label", [](auto& a) -> auto& { return a.sweep.label; }, text(), std::string(), optional<A>(),
                            Written::UnlessDefault, "\"in the hand\""));
    keys.push_back(field<A>("on", [](auto& a) -> auto& { return a.sweep.on; }, flag(), true, optional<A>(),
                            Written::Always, "false"));
    for (Key<A>& key : efficiencyKeys<A>(recorded, "hand_efficiency.csv")) keys.push_back(std::move(key));
    return keys;
}

// The work's sweeps after the loaded one, each with its record.
Elements<Session, AddedSweep> addedSweeps() {
    return {[](const Session& s) {
                std::vector<AddedSweep> added;
                for (std::size_t i = 1; i < s.work.measurements.size(); ++i)
                    added.push_back({s.work.measurements[i], s.recordOf(i)});
                return added;
            },
            [](Session& s, std::vector<AddedSweep> read) {
                s.work.measurements.resize(1);
                s.recorded.resize(1);
                for (AddedSweep& added : read) {
                    s.work.measurements.push_back(std::move(added.sweep));
                    s.recorded.push_back(std::move(added.record));
                }
            }};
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
        array<S, SlotOption>("slots", held<S, SlotOption>(&S::slotOptions), slotOptionKeys(), four, w),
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
        array<S, SearchBand>("bands", held<S, SearchBand>(&S::bands), searchBandKeys(), kMaxSearchBands,
                             Written::UnlessDefault, checkEdges),
        field<S>("reducible", &S::reducible, flag(), false, o, Written::UnlessDefault, "true"),
        field<S>("per_count", &S::perCount, flag(), false, o, Written::UnlessDefault, "true"),
        field<S>("yield_samples", &S::yieldSamples, wholeNumber(0, kMaxYieldSamples), std::size_t{0}, o,
                 Written::UnlessDefault, "10000"),
        field<S>("seed", &S::seed, seedText(), kDefaultYieldSeed, o, Written::UnlessDefault, "\"7\""),
    };
}

// The band edges and slot values are texts in the locale, so that the table is made for one.
std::vector<Key<Session>> tableFor(const NumberLocale& locale) {
    using F = Session;
    const auto whole = [](auto& s) -> auto& { return s; };
    return {
        fixed<F>("format", formatName(), std::string(kSessionFormat), "\"ostrelic-session\""),
        fixed<F>("version", versionNumber(), kSessionVersion, std::to_string(kSessionVersion)),
        object<F, F>("measurement", whole, measurementKeys(), required<F>()),
        array<F, WorkSlot>("ladder", namedOf(&Work::ladder, &Session::slotsNamed), slotKeys(locale), kMaxLadderSlots,
                           Written::Always, checkRun),
        array<F, WorkBand>("bands", namedOf(&Work::bands, &Session::bandsNamed), bandKeys(locale), 2, Written::Always),
        field<F>("display", [](auto& s) -> auto& { return s.work.display; },
                 wordOf(kDisplayWords, kDisplays, joined(kDisplayWords, " or ")), Display::Smith, optional<F>(),
                 Written::Always, "\"vswr\""),
        object<F, F>("parts", whole, partKeys(), optional<F>()),
        array<F, AddedSweep>("measurements", addedSweeps(), addedKeys(), kMaxAddedMeasurements, Written::UnlessDefault),
        object<F, SearchOptions>("search", [](auto& s) -> auto& { return s.work.search; }, searchKeys(), optional<F>()),
    };
}

// The table depends on the locale alone: it is made once for each thread and locale in turn
// rather than on every call, since the window asks for its session's text on every refresh.
const std::vector<Key<Session>>& sessionTable(const NumberLocale& locale) {
    thread_local std::optional<std::pair<NumberLocale, std::vector<Key<Session>>>> made;
    if (!made || made->first != locale) made.emplace(locale, tableFor(locale));
    return made->second;
}

}  // namespace

std::vector<SessionKey> sessionKeys() { return describedKeys(sessionTable({})); }

std::variant<Session, SessionProblem> parseSession(std::string_view bytes, const NumberLocale& locale) {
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
        Session session;
        session.locale = locale;
        readKeys(sessionTable(locale), root, "", session);
        return session;
    } catch (const Refusal& refusal) {
        return SessionProblem{refusal.reason};
    }
}

std::string sessionText(const Session& session) {
    return QJsonDocument(writeKeys(sessionTable(session.locale), session)).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace ostrelic
