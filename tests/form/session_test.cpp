// Session files: the text read and written, opened into the form through its handlers, and
// the refusals that leave the form exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <tuple>

#include "form/added_measurements.h"
#include "form/parts_entry.h"
#include "work/search_input.h"
#include "work/session.h"
#include "form/writers.h"
#include "matching/part_library.h"
#include "support/cli_run.h"
#include "support/fakes.h"
#include "support/invariants.h"
#include "support/loaded.h"
#include "support/part_library_fixture.h"
#include "support/snapshot.h"

namespace ostrelic::testing {
namespace {

namespace fs = std::filesystem;

// 11 points from 800 to 1800 MHz, a different load at each.
std::string measurementText(double shift = 0) {
    std::ostringstream text;
    text << "# MHz S RI R 50\n";
    // The shift moves the real part alone and leaves the frequencies as they are. The first line
    // is 800 0.3 -0.4 and the last 1800 0.5 -0.1; a shift of 0.01 makes the first real part 0.31,
    // which the tests of changed files look for.
    for (int k = 0; k <= 10; ++k) text << 800 + 100 * k << ' ' << 0.3 + 0.02 * k + shift << ' ' << -0.4 + 0.03 * k << '\n';
    return text.str();
}

// Binary mode keeps the bytes as given on every platform, which matters where a file's size and
// digest are compared. The stream is a temporary, so the file is closed when the statement ends
// and can be read at once.
void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What a user sees and works with, the refresh count aside.
struct Seen {
    // Part models and search options are not among these members, so tests that care about them
    // compare them separately.
    FormSnapshot controls;
    MeasuredSnapshot measured;
    int display = 0, option = 0;
    std::string title;
    std::vector<double> matched;
    std::vector<std::tuple<std::string, std::string, bool, std::size_t>> added;  // path, label, on, points
    // The defaulted comparison takes in every member, so a member added to the struct is compared
    // without further work.
    bool operator==(const Seen&) const = default;
};

Seen seen(const Form1& form) {
    Seen s{snapshot(form), snapshotMeasured(form), static_cast<int>(form.state.DisplayMode), form.Option1Group.chosen(),
           form.Label2.Caption(), {}, {}};
    // The count is cleared because two windows may reach the same state by different numbers of
    // refreshes. Tests that need it read it from the form before and after.
    s.controls.refreshCount = 0;
    for (const AddedMeasurement& a : form.addedMeasurements()) s.added.emplace_back(a.path, a.label, a.on, a.points.size());
    // The arrays of the state are counted from 1, so index 0 is not read. Real and imaginary parts
    // alternate in the one vector.
    for (int k = 1; k <= form.state.NPoints; ++k) {
        s.matched.push_back(form.state.GamReMatched[0][static_cast<std::size_t>(k)]);
        s.matched.push_back(form.state.GamImMatched[0][static_cast<std::size_t>(k)]);
    }
    return s;
}

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    // Only the controls, the display and the title are printed. When two values differ in the
    // matched points or the added measurements, the comparison fails but the message looks the
    // same on both sides.
    return out << s.controls << "\n  display=" << s.display << " title=" << s.title;
}

// A started form (inductors 1, 2.2, 4.7, 10 nH unless others are given; capacitors 0.5, 1,
// 2.2 pF) and a folder with a measurement in it.
struct Desk {
    explicit Desk(NumberLocale locale = {}, const char* inductors = kFewInductors) : fixture(locale) {
        // EXPECT is used because an ASSERT contains a return statement with a value expression
        // that a constructor does not allow. All members, the folder included, are initialised
        // before this body runs, so the files can be written here.
        EXPECT_TRUE(startWithLists(form, inductors, kFewCapacitors));
        writeFile(folder / "ant.s1p", measurementText());
        // The second file has the same frequencies with the real part lowered by 0.1, so it starts
        // at 0.2 and cannot be mistaken for the first.
        writeFile(folder / "hand.s1p", measurementText(-0.1));
    }
    FormFixture fixture;
    // The reference is bound to the fixture declared above it, so the order of the two members has
    // to stay.
    Form1& form = fixture.form;
    fs::path folder = makeTempFolder();
    std::string measurement() const { return (folder / "ant.s1p").string(); }
};

// Clicks a person makes: the file, BAND I on with a new lower edge, BAND II's upper edge typed
// and the band switched off again, a shunt C and a series L, a third slot switched on and off again, the VSWR display.
void workOn(Form1& form, const std::string& file, const std::string& edge = "900") {
    // A failed ASSERT here ends only this function, and the calling test goes on.
    ASSERT_TRUE(form.openDataFile(file));
    form.Check1[0].userClick();
    form.Text1[0].setText(edge);
    // Setting the text only types it; the handler of the box losing focus is called by hand, as
    // the window would call it.
    form.Text1_LostFocus(0);
    // BAND II is switched on, edited and switched off again, which leaves an edge of its own in a
    // band that is off. A session that kept only the bands that are on would lose it.
    form.Check1[1].userClick();
    form.Text1[3].setText("1700");
    form.Text1_LostFocus(3);
    form.Check1[1].userClick();
    form.Match[0].userClick();
    form.Component[0].userPick(3);
    // The index counts from 0 in the list of the kind just picked: with the short capacitor list
    // 0.5, 1, 2.2 this is 2.2 pF. The pick for slot 1 takes index 3, 10 nH in the default inductor
    // list.
    form.Value[0].userPick(2);
    form.Match[1].userClick();
    form.Component[1].userPick(0);
    form.Value[1].userPick(3);
    // The third slot gets a kind and a value and is then switched off, so the state also holds a
    // slot that is off and not at its defaults.
    form.Match[2].userClick();
    form.Component[2].userPick(1);
    form.Value[2].userPick(1);
    form.Match[2].userClick();
    form.Option1Group.userPick(1);
    // The model is written straight into the form, past any handler, so the refresh after it is
    // needed to bring the computed points up to date.
    form.partModels().inductor = PartModel{50, 900, 0.5};
    form.RefreshAll();
    // The second measurement is looked for beside the first, so the folder of the given file must
    // hold a hand.s1p.
    ASSERT_TRUE(addMeasurement(form, (fs::path(file).parent_path() / "hand.s1p").string()));
    // A typed label and the off state both differ from what adding a file gives, so losing either
    // in a session shows.
    setMeasurementLabel(form, 0, "in the hand");
    setMeasurementOn(form, 0, false);
    form.searchOptions().slotOptions[0] = {SlotOption::Mode::AnyKind, PartKind::SeriesL};
    form.searchOptions().capacitorTolerance = "0.1";
    form.searchOptions().results = 3;
}

// The name of the second column tells the unit: plain numbers are fractions and the other curve is
// in dB. Both curves run from 700 to 1900 MHz and so enclose the 800 to 1800 MHz of the
// measurements.
constexpr const char* kEfficiency = "frequency_mhz,efficiency\n700,0.4\n1500,0.7\n1900,0.55\n";
constexpr const char* kOtherEfficiency = "frequency_mhz,efficiency_db\n700,-3\n1900,-1.25\n";

// An efficiency file written at path, as the Measurements window reads it.
EfficiencyFile efficiencyFile(const fs::path& path, const char* text) {
    writeFile(path, text);
    // The curve is read from the text, not from the file just written. A text that is refused
    // makes std::get throw, which ends the test at once.
    return {path.string(), std::get<EfficiencyCurve>(EfficiencyCurve::read(text))};
}

std::string save(const Form1& form, const fs::path& path) {
    // The path is needed before anything is written, because the session names its files relative
    // to its own folder.
    const auto session = sessionOfForm(form, path.string());
    EXPECT_TRUE(std::holds_alternative<Session>(session));
    // EXPECT records a failure but does not stop, and this function returns a value, so ASSERT
    // cannot be used. The explicit return keeps std::get from throwing on a problem.
    if (!std::holds_alternative<Session>(session)) return {};
    const std::string text = sessionText(std::get<Session>(session));
    writeFile(path, text);
    return text;
}

// In either decimal convention: the band edges are texts in it, the file's numbers are not.
TEST(SessionText, ReadsBackTheSameSessionWithEveryNumberExact) {
    // The file always writes numbers with a point, while band edges in the work are texts in the
    // convention of the window. The same session is therefore built once for each separator.
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        // The edges below are written with a point and converted here; for the point itself the
        // replacement changes nothing.
        const auto typed = [separator](std::string text) {
            std::replace(text.begin(), text.end(), '.', separator);
            return text;
        };
        Session session;
        session.locale = NumberLocale{separator};
        // The files named in this test need not exist: the session is only turned into text and
        // parsed, never opened.
        session.work.measurements[0].path = "../data/ant.s1p";
        // The records run parallel to the measurements, entry 0 for the loaded one. Each holds the
        // absolute path, size and digest of the measurement, and then the same for its efficiency
        // file.
        session.recorded[0] = {{"/home/rf/data/ant.s1p", 4275, std::string(64, 'a')}, {"ant.csv", {"/home/rf/ant.csv", {}, ""}}};
        // The values are chosen to strain the number format: a third has no finite decimal, 1e-300
        // needs an exponent, and an empty entry has no number. The index is -1 throughout, as a
        // parsed session knows values but no list to find them in.
        session.work.ladder = {WorkSlot{true, PartKind::ShuntC, -1, Entry::of(0.1)},
                               {true, PartKind::SeriesL, -1, Entry::of(1.0 / 3)},
                               {false, PartKind::ShuntL, -1, Entry::of(1e-300)},
                               {false, PartKind::SeriesC, -1, Entry::empty()}};
        // An edge may be long, negative or huge as long as it is a number. The last text has 23
        // digits and is written as 1e+22, yet reads back as the same text.
        session.work.bands = {WorkBand{true, typed("824.000000000001"), "894"},
                              WorkBand{false, "-5", "10000000000000000000000"}};
        session.work.display = Display::ReturnLoss;
        session.work.parts.inductor = PartModel{50, 900, 0.5};
        session.work.parts.capacitor = PartModel{1.0 / 3, 1e3, -1.25};
        session.work.parts.inductorCpPf = 0.1 + 0.02;  // no short decimal
        session.work.parts.capacitorEslNh = 0.4;
        session.work.measurements.push_back({"hand.s1p", "hand", false, {}, std::nullopt});
        session.recorded.push_back({{"/home/rf/data/hand.s1p", std::nullopt, ""}, {"hand.csv", {}}});
        session.work.measurements.push_back({"head.s1p", "", true, {}, std::nullopt});
        // The measurement added just before gets an empty record, so that the two vectors stay of
        // equal length.
        session.recorded.emplace_back();
        SearchOptions& search = session.work.search;
        // Only slots 1 and 2 get an option, so slots 0 and 3 also show that a default survives
        // between and after changed ones.
        search.slotOptions[1] = {SlotOption::Mode::Kind, PartKind::ShuntL};
        search.slotOptions[2] = {SlotOption::Mode::Keep, PartKind::SeriesL};
        search.fewer = true;
        search.objective = Objective::Power;
        search.inductorTolerance = "5%";
        search.allMeasurements = false;
        search.results = 1000;
        search.slotCount = 3;
        const std::string text = sessionText(session);
        // The locale passed here decides the separator of the edges that come back. With another
        // one the texts would differ although the numbers are the same.
        const auto back = parseSession(text, session.locale);
        // The message after the arrows is evaluated only when the check fails. That matters, as
        // asking the variant for the problem while it holds a session would throw.
        ASSERT_TRUE(std::holds_alternative<Session>(back)) << std::get<SessionProblem>(back).reason;
        EXPECT_EQ(std::get<Session>(back), session) << text;
        // These pieces are looked for under both separators: numbers are written with a point and
        // with just enough digits to read back to the same double, such as 0.3333333333333333 for
        // a third.
        for (const char* number : {"\"value\": 0.1\n", "\"value\": 0.3333333333333333\n", "\"low_mhz\": 824.000000000001,",
                                   "\"high_mhz\": 1e+22,"})
            EXPECT_NE(text.find(number), std::string::npos) << number << text;
    }
}

TEST(SessionText, KeysItDoesNotKnowArePassedOver) {
    // Unknown keys stand at every level here: in the session, in the measurement, in a slot and in
    // a band. The version 1.3 is accepted as well, whereas 2 is refused in the table of refusals.
    const auto read = parseSession(R"({"format": "ostrelic-session", "version": 1.3, "colour": "blue",
        "measurement": {"path": "a.s1p", "note": {"deep": [1, 2]}},
        "ladder": [{"kind": "shunt-c", "value": 1, "tolerance": 0.05}], "bands": [{"low_mhz": 1, "high_mhz": 2, "x": 0}]})");
    ASSERT_TRUE(std::holds_alternative<Session>(read)) << std::get<SessionProblem>(read).reason;
    const Session& s = std::get<Session>(read);
    EXPECT_EQ(s.work.loaded().path, "a.s1p");
    // The work has a fixed number of slots, so the count of those that the session named is kept
    // beside it. Opening needs it to tell a slot left out from one that was given.
    EXPECT_EQ(s.slotsNamed, 1u);
    // A slot that does not say whether it is on counts as on, while a band below that does not say
    // so counts as off.
    EXPECT_EQ(s.work.ladder[0], (WorkSlot{true, PartKind::ShuntC, -1, Entry::of(1.0)}));
    EXPECT_EQ(s.bandsNamed, 1u);
    EXPECT_EQ(s.work.bands[0], (WorkBand{false, "1", "2"}));
    EXPECT_EQ(s.work.display, Display::Smith);
}

// Window -> file -> window, in both decimal conventions: every piece of state comes back.
// A work with every key of the session at a value other than its default (the parts once by
// their models, once by libraries, which take a family's models' place), saved from the window
// and read back for a fresh one: the very work, and a text that names every key.
TEST(SessionRoundTrip, AWorkWithEveryKeySetIsWrittenAndReadBackTheSame) {
    Desk desk;
    // A file that does not load makes std::get throw, so a broken setup ends the test here.
    const auto read = [](const fs::path& path) { return std::get<Measurement>(Form1::readMeasurement(path.string())); };
    // The index and the value are taken from the same place in the list, so they agree. The
    // reopened work is compared in both, although the file stores only the value.
    const auto slot = [&desk](bool on, PartKind kind, int entry) {
        return WorkSlot{on, kind, entry, Entry::of(desk.form.valueListTexts(kind)[static_cast<std::size_t>(entry)])};
    };
    Work work = workOf(desk.form);
    // An added measurement carries only its points, so the other two members stay empty for the
    // second one. The loaded one is kept whole.
    work.measurements = {{desk.measurement(), "", true, read(desk.measurement()), std::nullopt},
                         {(desk.folder / "hand.s1p").string(), "in the hand", false, {{}, {}, read(desk.folder / "hand.s1p").points}, std::nullopt}};
    work.ladder = {slot(true, PartKind::ShuntC, 2), slot(true, PartKind::SeriesL, 3), slot(true, PartKind::ShuntL, 1),
                   slot(false, PartKind::SeriesC, 0)};
    // Both bands lie within the 800 to 1800 MHz of the file, and two edges have a fraction, so
    // rounding to whole MHz would show.
    work.bands = {WorkBand{true, "900.5", "1700"}, WorkBand{true, "820", "1790.25"}};
    work.display = Display::ReturnLoss;
    // The kind is set even for modes that do not use it, since it is part of the option and must
    // come back too.
    work.search.slotOptions = {SlotOption{SlotOption::Mode::Kind, PartKind::ShuntL}, {SlotOption::Mode::Keep, PartKind::SeriesC},
                               {SlotOption::Mode::AnyKind, PartKind::ShuntC}, {SlotOption::Mode::Kind, PartKind::SeriesC}};
    work.search.slotCount = 3;
    work.search.fewer = true;
    work.search.objective = Objective::Power;
    work.search.inductorTolerance = "5%";
    work.search.capacitorTolerance = "0.1";
    work.search.allMeasurements = false;
    work.search.results = 7;
    work.search.bandTargets = {"-1dB", "-2.5dB"};
    work.search.bands = {SearchBand{"1710", "1750.5", "-1.5dB"}, SearchBand{"1800", "1900", ""}};
    work.search.reducible = true;
    work.search.perCount = true;
    work.search.yieldSamples = 500;
    // The seed is larger than 2 to the power 53, above which a double cannot hold every whole
    // number. It comes back exact because a session writes it as a string.
    work.search.seed = 12345678901234567890ULL;
    work.search.loadedEfficiency = efficiencyFile(desk.folder / "ant.csv", kEfficiency);
    work.measurements[1].efficiency = efficiencyFile(desk.folder / "hand.csv", kOtherEfficiency);

    // Both libraries lie inside the folder of the session, so they can be named relative to it.
    const std::string inductors = (desk.folder / "inductors").string(), capacitors = (desk.folder / "capacitors").string();
    testing::writePartLibrary(inductors, {{{false, 4.7, 0.12}, "L4N7.s2p", "IND-4N7"}}, {0.5, 3.0});
    testing::writePartLibrary(capacitors, {{{true, 1, 0.3}, "C1.s2p", "CAP-1"}}, {0.5, 3.0});
    PartModels libraries;
    libraries.inductorLibrary = loadPartLibrary(inductors, PartFamily::Inductor).library;
    libraries.capacitorLibrary = loadPartLibrary(capacitors, PartFamily::Capacitor).library;
    // Without this, a library that did not load would be a null pointer in both works and the
    // second round would prove nothing.
    ASSERT_TRUE(libraries.inductorLibrary && libraries.capacitorLibrary);

    // The texts of both rounds are gathered, because a family has either a model or a library and
    // no single session can name the keys of both.
    std::string texts;
    for (const PartModels& parts : {PartModels{PartModel{50, 900, 0.5}, PartModel{200, 1000, -1}, 0.12, 0.4}, libraries}) {
        work.parts = parts;
        // The work goes through the window: it is applied to the form and the session is then read
        // off the form, not made from the work directly.
        applyWork(desk.form, work);
        const auto session = sessionOfForm(desk.form, (desk.folder / "work.ostrelic").string());
        ASSERT_TRUE(std::holds_alternative<Session>(session)) << std::get<SessionProblem>(session).reason;
        const std::string text = sessionText(std::get<Session>(session));
        texts += text;
        const auto parsed = parseSession(text);
        ASSERT_TRUE(std::holds_alternative<Session>(parsed)) << std::get<SessionProblem>(parsed).reason;
        Desk fresh;
        // The relative paths are resolved against the folder of the first desk. The fresh one has
        // a folder of its own, whose files are not those of the session.
        const auto opened = readSessionWork(fresh.form, std::get<Session>(parsed), desk.folder.string());
        ASSERT_TRUE(std::holds_alternative<SessionWork>(opened)) << std::get<std::string>(opened);
        const SessionWork& back = std::get<SessionWork>(opened);
        EXPECT_TRUE(back.warnings.empty());
        EXPECT_TRUE(back.missing.empty());
        // A library is read again from its folder: the same parts, another copy.
        Work again = back.work, kept = work;
        // Comparing the works would compare pointers to two separate copies of a library. So the
        // folders are compared first, and both pointers are then cleared in local copies, which
        // lets one comparison cover everything else.
        for (auto [read, was] : {std::pair{&again.parts.inductorLibrary, &kept.parts.inductorLibrary},
                                 std::pair{&again.parts.capacitorLibrary, &kept.parts.capacitorLibrary}}) {
            // Both must hold a library or neither; otherwise clearing the pointers below would
            // hide that one was lost.
            ASSERT_EQ(!*read, !*was);
            if (*read) {
                EXPECT_EQ((*read)->folder(), (*was)->folder());
            }
            read->reset();
            was->reset();
        }
        EXPECT_TRUE(again == kept) << text;
    }
    for (const SessionKey& key : sessionKeys()) {
        // Only the last part of the dotted path is looked for. Without a dot rfind gives npos, and
        // adding 1 wraps to 0, so the whole name is used. A new key that this work leaves
        // unwritten fails here, unless another key ends in the same name.
        const std::string name = key.path.substr(key.path.rfind('.') + 1);
        EXPECT_NE(texts.find("\"" + name + "\": "), std::string::npos) << key.path;
    }
}

TEST(SessionRoundTrip, WindowToFileToWindowLeavesEveryPieceOfStateEqual) {
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        Desk before{NumberLocale{separator}};
        // The edge is typed with the separator of the window's locale, as a person would type it
        // there.
        workOn(before.form, before.measurement(), separator == ',' ? "900,5" : "900.5");
        save(before.form, before.folder / "work.ostrelic");

        // The second window is new and has a folder of its own, so whatever it shows afterwards
        // came from the session file.
        Desk after{NumberLocale{separator}};
        // The count is taken before opening, and exactly one more is allowed: setting up piece by
        // piece with a refresh each would fail.
        const int refreshesBefore = after.form.refreshCount;
        const SessionOpening opening = openSessionFile(after.form, (before.folder / "work.ostrelic").string());
        ASSERT_FALSE(opening.refusal) << *opening.refusal;
        EXPECT_TRUE(opening.warnings.empty());
        EXPECT_TRUE(after.fixture.services.messages.empty());
        EXPECT_EQ(seen(after.form), seen(before.form));
        EXPECT_EQ(after.form.refreshCount, refreshesBefore + 1) << "the whole session is set up with one refresh";
        EXPECT_EQ(after.form.state.FileName, before.measurement());
        // These two are compared on their own because the snapshot does not include them.
        EXPECT_EQ(after.form.partModels(), before.form.partModels());
        EXPECT_EQ(after.form.searchOptions(), before.form.searchOptions());
        EXPECT_EQ(stateViolations(after.form), std::vector<std::string>{});
    }
}

// A library of the work is saved as its folder, relative to the session's, and read again on
// opening; one that cannot be read opens the session with ideal parts of its family, and says so.
TEST(SessionRoundTrip, KeepsALibraryByItsFolderAndWarnsWhenItCannotBeRead) {
    Desk before;
    workOn(before.form, before.measurement());
    const std::string library = (before.folder / "inductors").string();
    testing::writePartLibrary(library, {{{false, 4.7, 0.12}, "L4N7.s2p", "IND-4N7"}}, {0.5, 3.0});
    // The inductor model is left empty, since the library set on the next line takes its place.
    // The capacitor keeps a model and a series inductance, to show that the families are stored
    // separately.
    before.form.partModels() = {std::nullopt, PartModel{200, 1000, -1}, 0, 0.4};
    before.form.partModels().inductorLibrary = loadPartLibrary(library, PartFamily::Inductor).library;
    const std::string text = save(before.form, before.folder / "work.ostrelic");
    EXPECT_NE(text.find("\"inductor_library\": \"inductors\""), std::string::npos) << text;

    Desk after;
    const SessionOpening opening = openSessionFile(after.form, (before.folder / "work.ostrelic").string());
    ASSERT_FALSE(opening.refusal) << *opening.refusal;
    EXPECT_TRUE(opening.warnings.empty());
    ASSERT_TRUE(after.form.partModels().inductorLibrary);
    // The part number stands only in the files of the library, not in the session, so finding it
    // shows that the folder was read again.
    EXPECT_EQ(after.form.partModels().inductorLibrary->find(4.7)->partNumber, "IND-4N7");
    EXPECT_EQ(after.form.partModels().capacitor, (PartModel{200, 1000, -1}));
    EXPECT_EQ(after.form.partModels().capacitorEslNh, 0.4);

    // The folder stays and only the file of the part goes, so the library is found but cannot be
    // read in full.
    fs::remove(fs::path(library) / "L4N7.s2p");
    Desk third;
    const SessionOpening unread = openSessionFile(third.form, (before.folder / "work.ostrelic").string());
    ASSERT_FALSE(unread.refusal) << *unread.refusal;
    ASSERT_EQ(unread.warnings.size(), 1u);
    // Calling rfind with position 0 tests only the beginning. The rest of the line gives the
    // cause, which this test leaves open.
    EXPECT_EQ(unread.warnings[0].rfind("The session is opened with ideal inductors: its library cannot be read: ", 0), 0u)
        << unread.warnings[0];
    EXPECT_FALSE(third.form.partModels().inductorLibrary);
    // With neither a library nor a model the inductors are ideal. The capacitor model below is
    // untouched, as the trouble concerns one family only.
    EXPECT_FALSE(third.form.partModels().inductor);
    EXPECT_EQ(third.form.partModels().capacitor, (PartModel{200, 1000, -1}));
}

// The radiation efficiency at every point the window's search scores.
std::vector<double> scoredEfficiencies(const Form1& form) {
    const Work work = workOf(form);
    // The efficiencies are taken at the points the search scores, so this depends on the bands and
    // on which measurements are on. A problem is recorded and an empty vector returned, since a
    // function with a result cannot use ASSERT.
    const auto at = scoredEfficienciesOf(work, scoredInputOf(work, form.locale));
    EXPECT_TRUE(std::holds_alternative<std::vector<double>>(at)) << std::get<std::string>(at);
    return std::holds_alternative<std::vector<double>>(at) ? std::get<std::vector<double>>(at) : std::vector<double>{};
}

// The efficiency files of the loaded and an added measurement are kept by their paths, relative
// to the session's, and read again on opening: the reopened window searches with the same
// efficiency. One that cannot be found or read opens the session without it, and says so.
// The work of a person who chose an efficiency file for the loaded measurement (ant.csv) and the
// added one (hand.csv), both on and scored in BAND I, 900 to 1500 MHz; saved as work.ostrelic.
std::string saveWithEfficiencies(Desk& desk) {
    workOn(desk.form, desk.measurement());
    // The work done before leaves the added measurement switched off, and one that is off is not
    // scored, so its efficiency would not be tested.
    setMeasurementOn(desk.form, 0, true);
    desk.form.Text1[1].setText("1500");
    desk.form.Text1_LostFocus(1);
    // The two files are kept in different places: the one of the loaded measurement belongs to the
    // search options, the other to the added measurement itself.
    desk.form.searchOptions().loadedEfficiency = efficiencyFile(desk.folder / "ant.csv", kEfficiency);
    desk.form.addedMeasurements()[0].efficiency = efficiencyFile(desk.folder / "hand.csv", kOtherEfficiency);
    return save(desk.form, desk.folder / "work.ostrelic");
}

TEST(SessionRoundTrip, KeepsEachMeasurementsEfficiencyFileAndWarnsWhenItCannotBeRead) {
    Desk before;
    const std::string text = saveWithEfficiencies(before);
    EXPECT_NE(text.find("\"efficiency\": \"ant.csv\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"efficiency\": \"hand.csv\""), std::string::npos) << text;
    const std::vector<double> saved = scoredEfficiencies(before.form);
    // Two empty vectors would compare equal later, so there must be something to compare.
    ASSERT_FALSE(saved.empty());

    Desk after;
    const SessionOpening opening = openSessionFile(after.form, (before.folder / "work.ostrelic").string());
    ASSERT_FALSE(opening.refusal) << *opening.refusal;
    EXPECT_TRUE(opening.warnings.empty());
    // The options hold the efficiency of the loaded measurement, so this comparison covers that
    // file as well.
    EXPECT_EQ(after.form.searchOptions(), before.form.searchOptions());
    ASSERT_EQ(after.form.addedMeasurements().size(), 1u);
    EXPECT_EQ(after.form.addedMeasurements()[0].efficiency, before.form.addedMeasurements()[0].efficiency);
    EXPECT_EQ(scoredEfficiencies(after.form), saved);

    const struct {
        const char* name;
        std::function<void()> spoil;
        std::string warning;
    } faults[] = {
        {"missing", [&] { fs::remove(before.folder / "hand.csv"); },
         "The session is opened without a radiation efficiency for 'in the hand': \"measurements[0].efficiency\": "
         "there is no file '" + (before.folder / "hand.csv").string() + "'"},
        {"unreadable", [&] { writeFile(before.folder / "hand.csv", "frequency_mhz,efficiency\n700,2\n"); },
         "The session is opened without a radiation efficiency for 'in the hand': \"measurements[0].efficiency\": '" +
             (before.folder / "hand.csv").string() + "' is refused: line 2"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        fault.spoil();
        Desk third;
        const SessionOpening unread = openSessionFile(third.form, (before.folder / "work.ostrelic").string());
        ASSERT_FALSE(unread.refusal) << *unread.refusal;
        // Exactly one warning is expected. The rewritten file also differs from what was recorded,
        // but that is not reported on top of the refusal.
        ASSERT_EQ(unread.warnings.size(), 1u);
        EXPECT_EQ(unread.warnings[0].rfind(fault.warning, 0), 0u) << unread.warnings[0];
        ASSERT_EQ(third.form.addedMeasurements().size(), 1u);
        // The measurement itself stays and loses only its efficiency, and the file of the loaded
        // one is still in use.
        EXPECT_FALSE(third.form.addedMeasurements()[0].efficiency);
        EXPECT_EQ(third.form.searchOptions().loadedEfficiency, before.form.searchOptions().loadedEfficiency);
    }
}

// An efficiency file is recorded by its size and SHA-256 as a measurement is: one that changed
// since the session was saved opens as it is now, with the warning a changed measurement gives;
// one written again with the same bytes, or named by a session that recorded neither (an older
// one), opens without a word.
TEST(SessionRoundTrip, AnEfficiencyFileThatChangedSinceOpensAsItIsNowWithAWarning) {
    Desk before;
    const std::string text = saveWithEfficiencies(before);
    const auto recorded = [&](const char* key) { return text.find("\"" + std::string(key) + "\": ") != std::string::npos; };
    EXPECT_TRUE(recorded("efficiency_size") && recorded("efficiency_sha256")) << text;
    const fs::path ant = before.folder / "ant.csv", hand = before.folder / "hand.csv";
    const auto digest = digestOf(hand.string());
    // The digest is an optional, so it has to be checked before the next line reads it.
    ASSERT_TRUE(digest);
    EXPECT_NE(text.find("\"efficiency_sha256\": \"" + digest->sha256 + "\""), std::string::npos) << text;
    const auto changedWarning = [](const fs::path& file) {
        return "The radiation efficiency file '" + file.string() +
               "' has changed since the session was saved; the session is opened with the file as it is now.";
    };
    // The same size, another curve: only the SHA-256 tells it.
    const std::string sameSize = "frequency_mhz,efficiency_db\n700,-2\n1900,-1.25\n";
    // This guards the case of equal size: the two texts differ in one digit, -2 for -3. Should
    // either be edited to another length, the size alone would give the change away.
    ASSERT_EQ(sameSize.size(), std::string(kOtherEfficiency).size());
    // The session without records is made from the real one: it is read back, the size and digest
    // of each efficiency file are cleared, and it is written out again. The records of the
    // measurements themselves stay.
    const std::string withoutRecords = [&] {
        auto read = readSessionFile((before.folder / "work.ostrelic").string());
        Session& older = std::get<Session>(read);
        for (SweepRecord& sweep : older.recorded) sweep.efficiency.recorded.size.reset(), sweep.efficiency.recorded.sha256.clear();
        return sessionText(older);
    }();
    // A case names the session to open, the file to write again and its new text. With the records
    // gone there is nothing to compare with, so the last case changes a file and still expects no
    // warning.
    const struct {
        const char* name;
        std::string session;  // the text opened
        fs::path file;        // written again with text
        std::string text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"the same bytes", text, hand, kOtherEfficiency, {}},
        {"another curve", text, hand, "frequency_mhz,efficiency\n700,0.5\n1900,0.5\n", {changedWarning(hand)}},
        {"the same size", text, hand, sameSize, {changedWarning(hand)}},
        {"the loaded measurement's", text, ant, "frequency_mhz,efficiency\n600,0.5\n2000,0.5\n", {changedWarning(ant)}},
        {"an older session", withoutRecords, hand, sameSize, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are put back before each case and one is then rewritten, so no case depends
        // on the one before it.
        writeFile(before.folder / "ant.csv", kEfficiency);
        writeFile(before.folder / "hand.csv", kOtherEfficiency);
        writeFile(c.file, c.text);
        // The session is written into the same folder, as its relative paths count from there.
        writeFile(before.folder / "case.ostrelic", c.session);
        Desk after;
        const SessionOpening opening = openSessionFile(after.form, (before.folder / "case.ostrelic").string());
        ASSERT_FALSE(opening.refusal) << *opening.refusal;
        EXPECT_EQ(opening.warnings, c.warnings);
        // Read as the file is now.
        ASSERT_EQ(after.form.addedMeasurements().size(), 1u);
        // The same choice as when the file was written: the efficiency of the loaded measurement
        // sits in the options, the other in the added measurement.
        const auto& now = c.file == ant ? after.form.searchOptions().loadedEfficiency : after.form.addedMeasurements()[0].efficiency;
        ASSERT_TRUE(now);
        // The curve has to equal the text just written, whether or not there was a warning: a
        // warning never means that the saved data are used.
        EXPECT_EQ(now->curve, std::get<EfficiencyCurve>(EfficiencyCurve::read(c.text)));
    }
}

// Every choice of the parts window, family by family, is kept by a session: it reopens to the
// same models, which the window shows as the same choices.
TEST(SessionRoundTrip, KeepsEveryChoiceOfTheParts) {
    using C = PartsChoice;
    // The pairs put different choices side by side, so a value stored under the wrong family would
    // show. The last pair has a library in both.
    const struct {
        C inductor, capacitor;
    } cases[] = {{C::QLaw, C::Ideal}, {C::Ideal, C::QLaw}, {C::QLawParasitic, C::QLaw}, {C::QLaw, C::QLawParasitic},
                 {C::Library, C::QLawParasitic}, {C::QLawParasitic, C::Library}, {C::Library, C::Library}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.inductor)) + "," + std::to_string(static_cast<int>(c.capacitor)));
        Desk before;
        workOn(before.form, before.measurement());
        writePartLibrary((before.folder / "L").string(), {{{false, 4.7, 0.12}, "L4N7.s2p", "IND-4N7"}}, {0.5, 3.0});
        writePartLibrary((before.folder / "C").string(), {{{true, 1, 0.4}, "C1P0.s1p", "CAP-1P0", false}}, {0.5, 3.0});
        PartsEntry entry;
        // Ideal is cleared so that the choices below count. In the arrays index 0 is the inductor
        // and index 1 the capacitor.
        entry.ideal = false;
        entry.choice = {c.inductor, c.capacitor};
        entry.parasitic = {"0.15", "0.45"};
        entry.library = {(before.folder / "L").string(), (before.folder / "C").string()};
        // The models are made from the typed entry by the reader of the parts window, and an empty
        // problem means that the entry was accepted.
        const PartsReading reading = readPartsEntry(entry);
        ASSERT_EQ(reading.problem, "");
        before.form.partModels() = reading.models;
        before.form.RefreshAll();
        save(before.form, before.folder / "work.ostrelic");

        Desk after;
        const SessionOpening opening = openSessionFile(after.form, (before.folder / "work.ostrelic").string());
        ASSERT_FALSE(opening.refusal) << *opening.refusal;
        EXPECT_TRUE(opening.warnings.empty());
        const PartModels& reopened = after.form.partModels();
        // The models are turned back into an entry starting from a blank one, so nothing in the
        // result can be left over from what was typed.
        PartsEntry shown = partsEntryOf(reopened, PartsEntry{});
        EXPECT_EQ(shown.choice, entry.choice);
        EXPECT_EQ(shown.inductor, entry.inductor);
        EXPECT_EQ(shown.capacitor, entry.capacitor);
        // The parasitic text and the folder are compared only for a family whose choice uses them,
        // since the models hold neither for the others.
        for (std::size_t f = 0; f < 2; ++f) {
            if (entry.choice[f] == C::QLawParasitic) {
                EXPECT_EQ(shown.parasitic[f], entry.parasitic[f]);
            }
            if (entry.choice[f] == C::Library) {
                // The folder may come back spelled differently, so the test asks whether both
                // paths lead to the same one.
                EXPECT_TRUE(fs::equivalent(shown.library[f], entry.library[f]));
            }
        }
        // The same models: the libraries read again from the same folders.
        PartModels expected = reading.models;
        // The libraries were read a second time and are other objects, so the reopened pointers
        // are put into the expected models. This would hide a library that was lost, which is why
        // the two checks after the comparison ask for its presence.
        expected.inductorLibrary = reopened.inductorLibrary;
        expected.capacitorLibrary = reopened.capacitorLibrary;
        EXPECT_EQ(reopened, expected);
        EXPECT_EQ(static_cast<bool>(reopened.inductorLibrary), c.inductor == C::Library);
        EXPECT_EQ(static_cast<bool>(reopened.capacitorLibrary), c.capacitor == C::Library);
        EXPECT_EQ(seen(after.form), seen(before.form));
    }
}

// An entry of more digits than the list shows: a slot holds the entry's full number from the
// start until a click picks the shown text. Either value is saved as it is and reopens to the
// same value, into a fresh window or one whose slot holds another entry.
TEST(SessionRoundTrip, AnEntryTheListShowsRoundedReopensAtTheValueSaved) {
    // The first entry has 17 significant digits, more than the list shows, so its shown text and
    // its full number are different values.
    constexpr const char* kLongInductors = "1.2345678901234567\n2.2\n";
    for (const bool picked : {false, true}) {
        SCOPED_TRACE(picked);
        Desk before{{}, kLongInductors};
        ASSERT_TRUE(before.form.openDataFile(before.measurement()));
        before.form.Match[0].userClick();
        // The pick takes the entry the slot already stands at. Even so it changes what the slot
        // holds, from the full number to the text shown.
        if (picked) before.form.Value[0].userPick(0);
        const Entry held = before.form.state.CompValue[0];
        // This confirms that the two rounds really differ: without a pick the entry is a number,
        // after one it is a text.
        EXPECT_EQ(held.isNumber(), !picked);
        save(before.form, before.folder / "work.ostrelic");

        for (const bool moved : {false, true}) {
            SCOPED_TRACE(moved);
            Desk after{{}, kLongInductors};
            // In the second round the slot of the new window stands at 2.2 before the session is
            // opened, so the saved value has to replace another one.
            if (moved) after.form.Value[0].userPick(1);
            const SessionOpening opening = openSessionFile(after.form, (before.folder / "work.ostrelic").string());
            ASSERT_FALSE(opening.refusal) << *opening.refusal;
            EXPECT_EQ(after.form.state.CompValue[0], held);
            EXPECT_EQ(seen(after.form), seen(before.form));
        }
    }
}

// A folder moved whole opens by the relative path; a session moved alone by the absolute one.
TEST(SessionRoundTrip, MovedFolderOpensByTheRelativePathAndAMovedSessionByTheAbsoluteOne) {
    Desk before;
    fs::create_directory(before.folder / "data");
    // Both measurements move together, because the second is looked for in the folder of the
    // first.
    fs::rename(before.folder / "ant.s1p", before.folder / "data" / "ant.s1p");
    fs::rename(before.folder / "hand.s1p", before.folder / "data" / "hand.s1p");
    workOn(before.form, (before.folder / "data" / "ant.s1p").string());
    const std::string text = save(before.form, before.folder / "work.ostrelic");
    // The path is written relative to the folder of the session and with a forward slash.
    EXPECT_NE(text.find("\"path\": \"data/ant.s1p\""), std::string::npos) << text;

    const fs::path moved = fs::path(makeTempFolder()) / "project";
    // The whole folder is renamed, so the absolute paths in the session now lead nowhere and only
    // the relative ones can find the files.
    fs::rename(before.folder, moved);
    Desk after;
    const SessionOpening opening = openSessionFile(after.form, (moved / "work.ostrelic").string());
    ASSERT_FALSE(opening.refusal) << *opening.refusal;
    // The window takes over the path at which the file was found, not the one stored.
    EXPECT_EQ(after.form.state.FileName, (moved / "data" / "ant.s1p").string());
    ASSERT_EQ(after.form.addedMeasurements().size(), 1u);
    EXPECT_EQ(after.form.addedMeasurements()[0].path, (moved / "data" / "hand.s1p").string());

    // Back in place, then the session alone elsewhere: the relative path finds nothing.
    fs::rename(moved, before.folder);
    const fs::path alone = fs::path(makeTempFolder()) / "work.ostrelic";
    // The text is the one saved before, byte for byte. In this folder there is no data/ant.s1p, so
    // the absolute path is used, and it is valid again since the project was moved back.
    writeFile(alone, text);
    Desk third;
    const SessionOpening again = openSessionFile(third.form, alone.string());
    ASSERT_FALSE(again.refusal) << *again.refusal;
    EXPECT_EQ(third.form.state.FileName, (before.folder / "data" / "ant.s1p").string());
    EXPECT_EQ(seen(third.form), seen(before.form));
}

TEST(SessionRoundTrip, AChangedMeasurementOpensWithOneWarningThatNamesIt) {
    Desk before;
    workOn(before.form, before.measurement());
    save(before.form, before.folder / "work.ostrelic");
    // The file is overwritten after saving, with the same path and frequencies but real parts
    // raised by 0.01.
    writeFile(before.folder / "ant.s1p", measurementText(0.01));

    Desk after;
    const SessionOpening opening = openSessionFile(after.form, (before.folder / "work.ostrelic").string());
    ASSERT_FALSE(opening.refusal) << *opening.refusal;
    ASSERT_EQ(opening.warnings.size(), 1u);
    EXPECT_NE(opening.warnings[0].find(before.measurement()), std::string::npos) << opening.warnings[0];
    // Index 1 is the first point, whose real part was 0.3 when the session was saved; 0.31 shows
    // that the present file was read.
    EXPECT_EQ(after.form.state.GamReMeas[0][1], 0.31);
}

// The tool writes a session, the window opens it and keeps it as the same session; the
// window's session given to the tool gives the window's numbers.
TEST(SessionRoundTrip, ToolToWindowAndWindowToToolAgree) {
    Desk desk;
    // The tool gets the same two lists as the window, because a value in a session must be an
    // entry of the list where it is opened.
    const std::map<std::string, std::string> lists = {{"L_value.txt", kFewInductors}, {"C_value.txt", kFewCapacitors}};
    const fs::path made = desk.folder / "tool.ostrelic";
    // The tool is given a ladder, the second band and a display, and writes the session into the
    // folder of the measurement.
    const CliRun run = runCliProgram({"session", desk.measurement(), "--ladder", "shunt-c=2.2,series-l=10",
                                      "--band2", "1000:1500.5", "--display", "rl", "--out", made.string()},
                                     lists);
    ASSERT_EQ(run.status, 0) << run.err;
    const SessionOpening opening = openSessionFile(desk.form, made.string());
    ASSERT_FALSE(opening.refusal) << *opening.refusal;
    EXPECT_EQ(desk.form.state.DisplayMode, Display::ReturnLoss);
    EXPECT_EQ(desk.form.Check1[1].Value(), 1);
    EXPECT_EQ(desk.form.Text1[3].Text(), "1500.5");
    // The slot holds the entry as a text, as if it had been picked from the list.
    EXPECT_EQ(desk.form.state.CompValue[1], Entry::of(std::string("10")));
    const auto kept = sessionOfForm(desk.form, made.string());
    // The window's session is made for the same path, so relative paths agree and the texts must
    // match byte for byte.
    EXPECT_EQ(sessionText(std::get<Session>(kept)), readWholeFile(made.string()));

    workOn(desk.form, desk.measurement());
    save(desk.form, desk.folder / "window.ostrelic");
    std::ostringstream table;
    // The table of the window is written straight from its state, and the tool has to reach the
    // same text from the saved session alone.
    writeTable(table, desk.form.state);
    const CliRun tool = runCliProgram({"table", "--session", (desk.folder / "window.ostrelic").string()}, lists);
    ASSERT_EQ(tool.status, 0) << tool.err;
    EXPECT_EQ(tool.out, table.str());
}

struct Hostile {
    const char* name;
    std::string text;    // "@" stands for the measurement's path
    std::string reason;  // a piece of the refusal
};

std::string session(const std::string& body) {
    // The body starts with a comma when it adds keys, because the closing brace after it ends an
    // object that already has the format, the version and the measurement.
    return R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": "@"})" + body + "}";
}

std::string withPath(std::string text, const std::string& path) {
    const auto at = text.find('@');
    // Only the first mark is replaced, and a text without one stays as it is, such as those that
    // name another file or none.
    if (at != std::string::npos) text.replace(at, 1, path);
    return text;
}

// Every reason a session is refused, each against a form with work in it, which must stay as
// it was, with no message shown.
TEST(SessionRefusal, EachHostileSessionIsRefusedNamingItsKeyAndChangesNothing) {
    // The reasons are pieces of the refusal and mostly start with the quoted path of the key, so a
    // case fails if the refusal blames another key. Paths count from 0, as in "ladder[1].value"
    // for the second slot.
    const std::vector<Hostile> cases = {
        {"not JSON", "{\"format\": ", "not JSON"},
        {"an array", "[1, 2]", "one JSON object"},
        {"no format", R"({"version": 1, "measurement": {"path": "@"}})", "\"format\" is missing"},
        {"another format", R"({"format": "other", "version": 1, "measurement": {"path": "@"}})", "\"format\" must be"},
        {"no version", R"({"format": "ostrelic-session", "measurement": {"path": "@"}})", "\"version\" is missing"},
        {"version as text", R"({"format": "ostrelic-session", "version": "1", "measurement": {"path": "@"}})",
         "\"version\" must be a number"},
        {"version 0", R"({"format": "ostrelic-session", "version": 0, "measurement": {"path": "@"}})", "\"version\""},
        {"newer version", R"({"format": "ostrelic-session", "version": 2, "measurement": {"path": "@"}})",
         "version 2, newer"},
        {"no measurement", R"({"format": "ostrelic-session", "version": 1})", "\"measurement\" is missing"},
        {"no path", R"({"format": "ostrelic-session", "version": 1, "measurement": {}})", "\"measurement.path\" is missing"},
        {"path a number", R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": 5}})",
         "\"measurement.path\" must be a string"},
        {"size negative", R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": "@", "size": -1}})",
         "\"measurement.size\""},
        {"digest short", R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": "@", "sha256": "ab"}})",
         "\"measurement.sha256\""},
        {"no such file", R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": "gone.s1p"}})",
         "\"measurement.path\": there is no file"},
        {"not a measurement", R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": "notes.txt"}})",
         "does not load"},
        {"ladder an object", session(R"(, "ladder": {})"), "\"ladder\" must be an array"},
        {"five slots", session(R"(, "ladder": [{"kind": "series-l", "value": 1}, {"kind": "series-l", "value": 1},
            {"kind": "series-l", "value": 1}, {"kind": "series-l", "value": 1}, {"kind": "series-l", "value": 1}])"),
         "\"ladder\" holds more than 4"},
        {"slot a number", session(R"(, "ladder": [3])"), "\"ladder[0]\" must be an object"},
        {"unknown kind", session(R"(, "ladder": [{"kind": "series-r", "value": 1}])"), "\"ladder[0].kind\" must be"},
        {"no kind", session(R"(, "ladder": [{"value": 1}])"), "\"ladder[0].kind\" is missing"},
        {"value as text", session(R"(, "ladder": [{"kind": "series-l", "value": "1"}])"),
         "\"ladder[0].value\" must be a number"},
        {"on as text", session(R"(, "ladder": [{"kind": "series-l", "value": 1, "on": "yes"}])"),
         "\"ladder[0].on\" must be true or false"},
        {"on after off", session(R"(, "ladder": [{"kind": "series-l", "value": 1, "on": false},
            {"kind": "series-l", "value": 1}])"),
         "\"ladder[1].on\""},
        {"inductor no entry", session(R"(, "ladder": [{"kind": "series-l", "value": 2.2}, {"kind": "shunt-l", "value": 3.3}])"),
         "\"ladder[1].value\": 3.3 nH is no entry of the inductor list (L_value.txt)"},
        {"capacitor no entry", session(R"(, "ladder": [{"kind": "shunt-c", "value": 10}])"),
         "\"ladder[0].value\": 10 pF is no entry of the capacitor list (C_value.txt)"},
        {"bands an object", session(R"(, "bands": {"on": true})"), "\"bands\" must be an array"},
        {"three bands", session(R"(, "bands": [{"low_mhz": 900, "high_mhz": 1000}, {"low_mhz": 900, "high_mhz": 1000},
            {"low_mhz": 900, "high_mhz": 1000}])"),
         "\"bands\" holds more than 2"},
        {"edge missing", session(R"(, "bands": [{"on": true, "low_mhz": 900}])"), "\"bands[0].high_mhz\" is missing"},
        {"edge the box cannot show", session(R"(, "bands": [{"low_mhz": 1.7976931348623157e308, "high_mhz": 1000}])"),
         "\"bands[0].low_mhz\" must be a finite number"},
        {"edge as text", session(R"(, "bands": [{"on": true, "low_mhz": "900", "high_mhz": 1000}])"),
         "\"bands[0].low_mhz\" must be a number"},
        {"edge outside", session(R"(, "bands": [{"low_mhz": 900, "high_mhz": 1000}, {"on": true, "low_mhz": 900, "high_mhz": 1900}])"),
         "\"bands[1].high_mhz\": 1900 MHz lies outside"},
        {"unknown display", session(R"(, "display": "polar")"), "\"display\" must be smith, vswr or rl"},
        {"display a number", session(R"(, "display": 1)"), "\"display\" must be a string"},
        {"parts a text", session(R"(, "parts": "50@900")"), "\"parts\" must be an object"},
        {"part model a number", session(R"(, "parts": {"inductor_q": 50})"), "\"parts.inductor_q\" must be a string"},
        {"no part model", session(R"(, "parts": {"capacitor_q": "200"})"), "\"parts.capacitor_q\" is no part model"},
        {"Cp as text", session(R"(, "parts": {"inductor_cp_pf": "0.1"})"), "\"parts.inductor_cp_pf\" must be a number"},
        {"ESL below 0", session(R"(, "parts": {"capacitor_esl_nh": -0.4})"), "\"parts.capacitor_esl_nh\" must be 0 or more"},
        {"added without path", session(R"(, "measurements": [{"label": "hand"}])"), "\"measurements[0].path\" is missing"},
        {"added label a number", session(R"(, "measurements": [{"path": "ant.s1p", "label": 3}])"),
         "\"measurements[0].label\" must be a string"},
        {"nine added", session(R"(, "measurements": [{"path": "a"}, {"path": "a"}, {"path": "a"}, {"path": "a"},
            {"path": "a"}, {"path": "a"}, {"path": "a"}, {"path": "a"}, {"path": "a"}])"),
         "\"measurements\" holds more than 8"},
        {"value missing", session(R"(, "ladder": [{"kind": "series-l"}])"), "\"ladder[0].value\" is missing"},
        {"search an array", session(R"(, "search": [])"), "\"search\" must be an object"},
        {"unknown objective", session(R"(, "search": {"objective": "cost"})"), "\"search.objective\" must be one of vswr, power"},
        {"no results", session(R"(, "search": {"results": 0})"), "\"search.results\" must be a whole number from 1"},
        {"five slots", session(R"(, "search": {"slot_count": 5})"), "\"search.slot_count\" must be a whole number from 0 to 4"},
        {"half a slot", session(R"(, "search": {"slot_count": 1.5})"), "\"search.slot_count\" must be a whole number"},
        {"unknown slot mode", session(R"(, "search": {"slots": [{"mode": "maybe"}]})"), "\"search.slots[0].mode\""},
        {"kind mode without kind", session(R"(, "search": {"slots": [{"mode": "kind"}]})"), "\"search.slots[0].kind\" is missing"},
        {"bad tolerance", session(R"(, "search": {"inductor_tolerance": "lots"})"), "\"search.inductor_tolerance\" must be a tolerance"},
        {"target of 1", session(R"(, "search": {"band1_target": "1"})"),
         "\"search.band1_target\" is refused: a VSWR target must be a number above 1."},
        {"target in dB above 0", session(R"(, "search": {"band2_target": "2dB"})"),
         "\"search.band2_target\" is refused: a power target must be a number of dB below 0."},
        {"band edge no number", session(R"(, "search": {"bands": [{"low_mhz": "x", "high_mhz": "1880"}]})"),
         "\"search.bands[0].low_mhz\" is refused: band edge 'x' is not a number."},
        {"band edge a number", session(R"(, "search": {"bands": [{"low_mhz": 1710, "high_mhz": "1880"}]})"),
         "\"search.bands[0].low_mhz\" must be a string"},
        {"band without high edge", session(R"(, "search": {"bands": [{"low_mhz": "1710"}]})"),
         "\"search.bands[0].high_mhz\" is missing"},
        {"band reversed", session(R"(, "search": {"bands": [{"low_mhz": "1880", "high_mhz": "1710"}]})"),
         "\"search.bands[0]\" is refused: the low edge lies above the high edge."},
        {"band target", session(R"(, "search": {"bands": [{"low_mhz": "1710", "high_mhz": "1880", "target": "x"}]})"),
         "\"search.bands[0].target\" is refused: a VSWR target must be a number above 1."},
        {"too many samples", session(R"(, "search": {"yield_samples": 1000001})"),
         "\"search.yield_samples\" must be a whole number from 0 to 1000000"},
        {"seed a number", session(R"(, "search": {"seed": 7})"), "\"search.seed\" must be a string"},
        {"seed not whole", session(R"(, "search": {"seed": "-1"})"), "\"search.seed\" must be a whole number from 0"},
        {"efficiency a number", R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": "@", "efficiency": 1}})",
         "\"measurement.efficiency\" must be a string"},
        {"efficiency empty", R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": "@", "efficiency": ""}})",
         "\"measurement.efficiency\" must name a file"},
        {"added efficiency", session(R"(, "measurements": [{"path": "hand.s1p", "efficiency_absolute": false}])"),
         "\"measurements[0].efficiency_absolute\" must be a string"},
    };
    Desk desk;
    // The window holds another measurement than the one the sessions name. A session opened
    // halfway would therefore change the points and the title.
    writeFile(desk.folder / "other.s1p", measurementText(0.05));
    writeFile(desk.folder / "notes.txt", "not a measurement\n");
    // The form is worked on once and then faces all the cases in turn, so any trace that one of
    // them left would also fail those after it.
    workOn(desk.form, (desk.folder / "other.s1p").string());
    const Seen before = seen(desk.form);
    const int refreshes = desk.form.refreshCount;
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = desk.folder / "hostile.ostrelic";
        // The same file is overwritten for each case, with the path of the measurement put in.
        writeFile(file, withPath(c.text, desk.measurement()));
        const SessionOpening opening = openSessionFile(desk.form, file.string());
        // The refusal is an optional, so its presence has to be certain before the next line reads
        // it.
        ASSERT_TRUE(opening.refusal);
        EXPECT_NE(opening.refusal->find(c.reason), std::string::npos) << *opening.refusal;
        EXPECT_EQ(seen(desk.form), before);
        // An unchanged count shows that nothing was set and then put back with a refresh, which
        // the snapshot alone could not tell.
        EXPECT_EQ(desk.form.refreshCount, refreshes);
        EXPECT_TRUE(desk.fixture.services.messages.empty());
    }
}

// The session of the steps below: its measurement, a band, a value of slot 0, two added
// measurements (the first from the file named).
std::string stepSession(const char* highMHz, const char* value, const std::string& firstAdded = "hand.s1p") {
    // The value and the upper edge are pasted in as JSON numbers, so they need no quotes. The
    // paths are relative, and the second added measurement is the loaded file once more under
    // another label.
    return std::string(R"({"format": "ostrelic-session", "version": 1,
        "measurement": {"path": "ant.s1p"}, "ladder": [{"kind": "shunt-c", "value": )") + value +
           R"(}], "bands": [{"on": true, "low_mhz": 900, "high_mhz": )" + highMHz + R"(}], "display": "rl",
        "parts": {"capacitor_q": "200@900"}, "search": {"results": 5},
        "measurements": [{"path": ")" + firstAdded + R"(", "label": "hand"}, {"path": "ant.s1p", "label": "head"}]})";
}

Session parsedSession(const std::string& text) {
    const auto parsed = parseSession(text);
    EXPECT_TRUE(std::holds_alternative<Session>(parsed)) << std::get<SessionProblem>(parsed).reason;
    // On a failed parse a blank session is returned, since this function cannot use ASSERT; the
    // failure is already recorded.
    return std::holds_alternative<Session>(parsed) ? std::get<Session>(parsed) : Session{};
}

// A session is one transaction: each of its files is read, and everything checked, before the
// window changes. A read of its measurement that fails (a file still being written, an I/O
// error after it was found), a band outside it or a value that is no entry refuses the session
// and leaves the window, its added measurements, part models and search options exactly as
// they were.
TEST(SessionRefusal, AFailureAtAnyStepOfTheOpeningChangesNothing) {
    struct Step {
        const char* name;
        int failingRead;  // 1 the loaded measurement; 0 none
        const char* highMHz;
        const char* value;  // of slot 0
        const char* reason;
    };
    // The measurement runs from 800 to 1800 MHz and the capacitor list is 0.5, 1, 2.2, so an edge
    // of 1000 and a value of 1 pass. Each step spoils one thing, and 1900 and 7 are the values
    // that do not fit.
    const Step steps[] = {
        {"the measurement's read", 1, "1000", "1", "\"measurement.path\": '"},
        {"a band after the measurement's read", 0, "1900", "1", "\"bands[0].high_mhz\": 1900 MHz lies outside"},
        {"a value after every read", 0, "1000", "7", "\"ladder[0].value\": 7 pF is no entry"},
    };
    Desk desk;
    writeFile(desk.folder / "other.s1p", measurementText(0.05));
    workOn(desk.form, (desk.folder / "other.s1p").string());
    const Seen before = seen(desk.form);
    // The models and options are copied before the first step, because the snapshot does not hold
    // them.
    const PartModels models = desk.form.partModels();
    const SearchOptions options = desk.form.searchOptions();
    const int refreshes = desk.form.refreshCount;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        int reads = 0;
        // The reader is passed into the opening, so a read can fail although the file is there.
        // The count goes up before it is compared and so starts at 1; a step with 0 never fails a
        // read.
        const MeasurementReader failing = [&](const std::string& path) -> Outcome<Measurement> {
            if (++reads == step.failingRead) return LoadFailure{"The file cannot be read."};
            return Form1::readMeasurement(path);
        };
        const SessionOpening opening =
            openSession(desk.form, parsedSession(stepSession(step.highMHz, step.value)), desk.folder.string(), failing);
        ASSERT_TRUE(opening.refusal);
        EXPECT_NE(opening.refusal->find(step.reason), std::string::npos) << *opening.refusal;
        EXPECT_EQ(seen(desk.form), before);
        EXPECT_EQ(desk.form.partModels(), models);
        EXPECT_EQ(desk.form.searchOptions(), options);
        EXPECT_EQ(desk.form.refreshCount, refreshes);
        EXPECT_TRUE(desk.fixture.services.messages.empty());
    }
}

// A session names its slots from slot 0 and its bands from BAND I: those it leaves out are
// switched off and keep what the window holds, those it names are the session's.
TEST(SessionRoundTrip, ASlotOrBandTheSessionLeavesOutIsSwitchedOffAndKeepsWhatTheWindowHolds) {
    Desk desk;
    workOn(desk.form, desk.measurement());
    desk.form.Check1[1].userClick();  // BAND II on
    const Work before = workOf(desk.form);
    // The second slot and BAND II must be on beforehand, otherwise finding them off afterwards
    // would say nothing.
    ASSERT_TRUE(before.ladder[1].on && before.bands[1].on);
    const SessionOpening opening = openSession(desk.form, parsedSession(stepSession("1000", "1")), desk.folder.string());
    ASSERT_FALSE(opening.refusal) << *opening.refusal;
    const Work after = workOf(desk.form);
    EXPECT_EQ(after.ladder[0].kind, PartKind::ShuntC);
    // The session gives 1 pF and the slot gets index 1, the place of that value in the list 0.5,
    // 1, 2.2.
    EXPECT_EQ(after.ladder[0].entry, 1);
    EXPECT_TRUE(after.ladder[0].on);
    for (std::size_t m = 1; m < after.ladder.size(); ++m) {
        SCOPED_TRACE(m);
        // The expected slot is the earlier one with only the switch changed, so its kind, index
        // and value all have to stay.
        WorkSlot kept = before.ladder[m];
        kept.on = false;
        EXPECT_EQ(after.ladder[m], kept);
    }
    EXPECT_EQ(after.bands[0], (WorkBand{true, "900", "1000"}));
    // BAND II keeps both edges of the window, including the 1700 typed while it was being worked
    // on.
    EXPECT_EQ(after.bands[1], (WorkBand{false, before.bands[1].low, before.bands[1].high}));
}

// An added measurement that is not there, is no measurement or fails when read leaves only
// itself out: the session opens with the rest and says which one it left out, in a warning
// that names the file.
TEST(SessionRoundTrip, AnAddedMeasurementThatCannotBeReadIsLeftOutWithAWarning) {
    // The three cases stop at different points: the file is not found, it is found but does not
    // parse, or the read itself fails although the file is good.
    const struct {
        const char* name;
        const char* file;
        bool readFails;
    } cases[] = {{"not there", "gone.s1p", false}, {"no measurement", "notes.txt", false}, {"read fails", "hand.s1p", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        writeFile(desk.folder / "notes.txt", "not a measurement\n");
        int reads = 0;
        const MeasurementReader failing = [&](const std::string& path) -> Outcome<Measurement> {
            // The loaded measurement is read first, so the second read is that of the first added
            // one. The other cases read every file as it is.
            if (++reads == 2 && c.readFails) return LoadFailure{"The file cannot be read."};
            return Form1::readMeasurement(path);
        };
        const SessionOpening opening =
            openSession(desk.form, parsedSession(stepSession("1000", "1", c.file)), desk.folder.string(), failing);
        ASSERT_FALSE(opening.refusal) << *opening.refusal;
        // Measurements left out are listed apart from the warnings, with what is needed to name
        // them; the line for the user is made from such an entry.
        EXPECT_TRUE(opening.warnings.empty());
        ASSERT_EQ(opening.missing.size(), 1u);
        const std::string warning = missingWarning(opening.missing[0]);
        EXPECT_NE(warning.find("\"measurements[0].path\""), std::string::npos) << warning;
        EXPECT_NE(warning.find((desk.folder / c.file).string()), std::string::npos) << warning;
        // The index is the place in the list of the session, not in the window, where the
        // remaining measurement has moved up to 0.
        EXPECT_EQ(opening.missing[0].index, 0u);
        EXPECT_EQ(opening.missing[0].label, "hand");
        ASSERT_EQ(desk.form.addedMeasurements().size(), 1u);
        EXPECT_EQ(desk.form.addedMeasurements()[0].label, "head");
        // The display and the number of results come from the same session, so the rest of it was
        // carried out.
        EXPECT_EQ(desk.form.state.DisplayMode, Display::ReturnLoss);
        EXPECT_EQ(desk.form.searchOptions().results, 5u);
    }
}

// An added measurement that changed since the session was saved opens as it is now, with a
// warning naming it, as the loaded one does.
TEST(SessionRoundTrip, AChangedAddedMeasurementOpensWithAWarningThatNamesIt) {
    Desk before;
    workOn(before.form, before.measurement());
    save(before.form, before.folder / "work.ostrelic");
    const fs::path hand = before.folder / "hand.s1p";
    // The file was saved with real parts starting at 0.2 and now starts at 0.32. The measurement
    // is switched off in the session, and the change is reported all the same.
    writeFile(hand, measurementText(0.02));

    Desk after;
    const SessionOpening opening = openSessionFile(after.form, (before.folder / "work.ostrelic").string());
    ASSERT_FALSE(opening.refusal) << *opening.refusal;
    ASSERT_EQ(opening.warnings.size(), 1u);
    EXPECT_NE(opening.warnings[0].find(hand.string()), std::string::npos) << opening.warnings[0];
    ASSERT_EQ(after.form.addedMeasurements().size(), 1u);
    // The points of an added measurement are counted from 0, unlike the arrays of the loaded one
    // in the state.
    EXPECT_EQ(after.form.addedMeasurements()[0].points[0].GamRe, 0.32);
}

TEST(SessionRefusal, WhatCannotBeWrittenDownIsNotSaved) {
    // This form is started and has its lists, but no file was opened in it.
    Desk empty;
    const auto nothing = sessionOfForm(empty.form, (empty.folder / "s.ostrelic").string());
    ASSERT_TRUE(std::holds_alternative<SessionProblem>(nothing));
    EXPECT_NE(std::get<SessionProblem>(nothing).reason.find("No measurement"), std::string::npos);

    Desk desk;
    workOn(desk.form, desk.measurement());
    // The text is set without calling the handler for losing focus, so the box still holds it when
    // the session is made.
    desk.form.Text1[1].setText("894abc");
    const auto edge = sessionOfForm(desk.form, (desk.folder / "s.ostrelic").string());
    ASSERT_TRUE(std::holds_alternative<SessionProblem>(edge));
    EXPECT_EQ(std::get<SessionProblem>(edge).reason, "The upper edge \"894abc\" of BAND I is no number.");
    // The edge is put right again, so that the refusals below have no cause but their own.
    desk.form.Text1[1].setText("894");
    // A band or target of the Search window that would not read back is not written either.
    for (const auto& [bands, targets, why] :
         {std::tuple{std::vector<SearchBand>{}, std::array<std::string, 2>{"", "1"},
                     "BAND II: a VSWR target must be a number above 1."},
          std::tuple{std::vector<SearchBand>{{"1880", "1710", ""}}, std::array<std::string, 2>{},
                     "Band 3: the low edge lies above the high edge."}}) {
        // Both settings are replaced in each round, which also clears the one from the round
        // before. The extra bands are numbered after the two of the window, so the first of them
        // is called Band 3.
        desk.form.searchOptions().bands = bands;
        desk.form.searchOptions().bandTargets = targets;
        const auto band = sessionOfForm(desk.form, (desk.folder / "s.ostrelic").string());
        ASSERT_TRUE(std::holds_alternative<SessionProblem>(band));
        EXPECT_EQ(std::get<SessionProblem>(band).reason, why);
    }

    // A file name that is no UTF-8 text, loaded or added beside it, cannot be written into the JSON.
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added);
        Desk named;
        // The byte 0xff occurs nowhere in valid UTF-8, so the name cannot be put into JSON text
        // unchanged.
        const fs::path odd = named.folder / "ant\xff.s1p";
        writeFile(odd, measurementText());
        // In the second round the loaded file has an ordinary name and the odd one is added beside
        // it. The refusal must be the same, so the names of added files are checked as well.
        ASSERT_TRUE(named.form.openDataFile(added ? named.measurement() : odd.string()));
        if (added) {
            ASSERT_TRUE(addMeasurement(named.form, odd.string()));
        }
        const auto session = sessionOfForm(named.form, (named.folder / "s.ostrelic").string());
        ASSERT_TRUE(std::holds_alternative<SessionProblem>(session));
        EXPECT_EQ(std::get<SessionProblem>(session).reason,
                  "The file name '" + odd.string() +
                      "' is not UTF-8 text, which a session cannot hold: rename the file or its folder to save the session.");
    }
}

TEST(Sessions, AreKnownByTheirExtensionAndAFileThatIsNoneIsRefused) {
    EXPECT_TRUE(isSessionPath("a/b.ostrelic"));
    // The extension is matched without regard to case. The bare word below has no dot and
    // therefore no extension.
    EXPECT_TRUE(isSessionPath("B.OSTRELIC"));
    EXPECT_FALSE(isSessionPath("ant.s1p"));
    EXPECT_FALSE(isSessionPath("ostrelic"));
    const std::string folder = makeTempFolder();
    // A path that leads to a folder gives a problem, not an exception or an empty session.
    const auto notAFile = readSessionFile(folder);
    ASSERT_TRUE(std::holds_alternative<SessionProblem>(notAFile));
    // One byte over the limit is enough. The content is only spaces and would fail as JSON too, so
    // the check for the word in the reason shows that the size was what refused it.
    writeFile(fs::path(folder) / "big.ostrelic", std::string(kMaxSessionBytes + 1, ' '));
    const auto big = readSessionFile(folder + "/big.ostrelic");
    ASSERT_TRUE(std::holds_alternative<SessionProblem>(big));
    EXPECT_NE(std::get<SessionProblem>(big).reason.find("larger"), std::string::npos);
}

}  // namespace
}  // namespace ostrelic::testing
