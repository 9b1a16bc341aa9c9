// Start-up: the window's start state and the reading of the two component value lists.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/valuelist.h"
#include "support/fakes.h"
#include "support/loaded.h"
#include "support/snapshot.h"

namespace ostrelic {
namespace {

using testing::FormFixture;
using testing::ScopedCurrentFolder;

Entry num(double v) { return Entry::of(v); }
// The std::string is built here so that Entry::of receives text and not a bare pointer.
Entry txt(const char* t) { return Entry::of(std::string(t)); }

// "n" values 1, 2, ..., n, one per line.
std::string countingList(int n) {
    std::string text;
    // Entry i holds the number i, so the entry at index k must read back as k + 1. Every line ends
    // in a break, the last one too, and n = 0 gives an empty text.
    for (int i = 1; i <= n; ++i) text += std::to_string(i) + "\n";
    return text;
}

TEST(StartUp, LeavesTheWindowInItsStartState) {
    FormFixture f;
    // ASSERT and not EXPECT: after a failed start-up none of the values below would mean anything.
    ASSERT_TRUE(testing::startWithFewValues(f.form));
    const Form1& form = f.form;
    const WindowState& s = form.state;

    EXPECT_EQ(s.Pi, kPi);
    EXPECT_EQ(s.CompNames, (std::array<std::string, 5>{"Series L (nH)", "Shunt L (nH)", "Series C (pF)",
                                                         "Shunt C (pF)", ""}));
    EXPECT_EQ(s.SlotPoints[1], 0);
    EXPECT_EQ(s.PlotKind, PlotKind::Vswr);
    EXPECT_EQ(s.DisplayMode, Display::Smith);
    EXPECT_EQ(s.LastSlot, 0);
    // The scale spans -1.03 to -1.03 + 2.05 = 1.02 across and 1.03 to 1.03 - 2.05 = -1.02 down.
    // The negative height is what makes y grow upwards, so its sign must agree with SmithTop.
    EXPECT_EQ(s.SmithWidth, 2.05);
    EXPECT_EQ(s.SmithHeight, -2.05);
    EXPECT_EQ(s.SmithTop, 1.03);
    EXPECT_EQ(s.SmithLeft, -1.03);
    EXPECT_EQ(s.FMin, 0);
    EXPECT_EQ(s.NPoints, 0);

    // The f suffix matters: EXPECT_EQ compares exactly, and 1.03f and 1.03 are different numbers.
    EXPECT_EQ(f.surface.ScaleTop, 1.03f);
    EXPECT_EQ(f.surface.ScaleHeight, -2.05f);
    EXPECT_EQ(f.surface.ScaleLeft, -1.03f);
    EXPECT_EQ(f.surface.ScaleWidth, 2.05f);
    EXPECT_EQ(f.surface.Picture(), Background::SmithChart);
    EXPECT_TRUE(f.surface.calls.empty()) << "start-up draws nothing";

    for (const Frame* frame : {&form.Frame1, &form.Frame2, &form.Frame3, &form.Frame4})
        EXPECT_FALSE(frame->Enabled());
    for (const TextBox& box : form.Text1) EXPECT_FALSE(box.Enabled());
    for (const CheckBox& band : form.Check1) {
        EXPECT_FALSE(band.Enabled());
        EXPECT_EQ(band.Value(), 0);
    }
    for (const Label& label : form.Label5) EXPECT_FALSE(label.Enabled()) << label.Caption();
    for (const OptionButton& option : form.Option1) EXPECT_FALSE(option.Enabled());
    EXPECT_EQ(form.Option1Group.chosen(), 0);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(form.Match[k].Value(), 0);
        EXPECT_TRUE(form.Match[k].Enabled());
        // Enabled is the box's own flag, while acceptsInput also takes the surrounding frame into
        // account. Frame3 is disabled, so box 0 is enabled and still takes no input; boxes 1 to 3
        // do take it.
        EXPECT_EQ(form.Match[k].acceptsInput(), k != 0) << "only slot 0's box lies in Frame3";
        EXPECT_FALSE(form.Component[k].Enabled());
        EXPECT_FALSE(form.Value[k].Enabled());
        EXPECT_FALSE(form.VScroll1[k].Enabled());
        // Only the four named entries of CompNames are offered; its empty fifth name must not show
        // up as an item.
        EXPECT_EQ(form.Component[k].items(),
                  (std::vector<std::string>{"Series L (nH)", "Shunt L (nH)", "Series C (pF)", "Shunt C (pF)"}));
        EXPECT_EQ(form.Component[k].ListIndex(), 0);
        EXPECT_EQ(form.Component[k].Text(), "Series L (nH)");
        EXPECT_EQ(form.Value[k].Text(), "1");
    }
    // Loading a file has to be possible straight away, while the four frames are still off.
    EXPECT_TRUE(form.Command1.acceptsInput());
    for (std::size_t m = 0; m < 6; ++m) {
        EXPECT_EQ(form.Label7[m].Left, 600);
        // The labels are stacked upwards in steps of 34: m = 0 gives 358 and m = 5 gives 358 - 170
        // = 188. The cast keeps the subtraction signed, as m is a std::size_t.
        EXPECT_EQ(form.Label7[m].Top, 358 - 34 * static_cast<int>(m));
        EXPECT_EQ(form.Label7[m].Width, 40);
        EXPECT_EQ(form.Label7[m].Caption(), "");
    }
    EXPECT_EQ(form.refreshCount, 0);
    EXPECT_TRUE(f.services.messages.empty());
}

TEST(StartUp, ShowsTheWindowsFirstTexts) {
    FormFixture f;
    ASSERT_TRUE(testing::startWithFewValues(f.form));
    const Form1& form = f.form;
    const char* const edges[] = {"824", "894", "1850", "1990"};
    // The boxes already carry these texts although start-up leaves them disabled.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(form.Text1[i].Text(), edges[i]);
    EXPECT_EQ(form.Label1[0].Caption(), "Please load data file !");
    EXPECT_EQ(form.Label2.Caption(), "Smith Chart");
    EXPECT_EQ(form.Label4.Caption(), "");
    EXPECT_EQ(form.Label9.Caption(), "");
    EXPECT_EQ(form.Frame1.Caption, "BAND I");
    EXPECT_EQ(form.Frame2.Caption, "BAND II");
    // The leading space belongs to the caption, and the comparison is exact.
    EXPECT_EQ(form.Frame3.Caption, " Matching Topo (Start from Antenna)");
    EXPECT_EQ(form.Frame4.Caption, "Format");
    EXPECT_EQ(form.Command1.Caption, "Load File");
}

// The Click handlers that start-up raises by selecting entries return at once: no list is
// refilled, CompValue keeps the number itself (a Click would store the entry's text), and
// nothing is refreshed.
TEST(StartUp, ItsOwnSelectionsChangeNothing) {
    FormFixture f;
    ASSERT_TRUE(testing::startWithLists(f.form, "1.50\n2.2\n", "3\n"));
    for (std::size_t k = 0; k < 4; ++k) {
        // 1.50 is read as the number 1.5 and shown from that number, so the trailing zero is gone.
        // The 3 from the capacitor text appears in none of the lists.
        EXPECT_EQ(f.form.Value[k].items(), (std::vector<std::string>{"1.5", "2.2"}));
        EXPECT_EQ(f.form.state.CompValue[k], num(1.5));
        EXPECT_EQ(f.form.VScroll1[k].Value(), 0);
    }
    EXPECT_EQ(f.form.refreshCount, 0);
}

// One file text and what must become of it. The entries and the shown texts are kept apart because
// the same number is displayed differently under another decimal separator; both follow file order
// and have the same length.
struct ListCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores only.
    const char* name;
    std::string text;
    // Affects the display alone. In the file the point is the decimal sign whatever this says, and
    // a comma separates entries: with ',' here, 2.2 in the file is still the number 2.2 and is
    // shown as "2,2".
    char decimalSeparator;
    std::vector<Entry> entries;
    std::vector<std::string> shown;
};

class InductorListFile : public ::testing::TestWithParam<ListCase> {};

TEST_P(InductorListFile, FillsTheValuesAndAllFourLists) {
    const ListCase& c = GetParam();
    // The separator has to be in place before start-up runs, because that is when the lists are
    // filled.
    FormFixture f(NumberLocale{c.decimalSeparator});
    // The capacitor list is a fixed valid one, so the inductor text is the only thing that varies
    // between cases.
    ASSERT_TRUE(testing::startWithLists(f.form, c.text, "1\n"));
    const WindowState& s = f.form.state;
    const int n = static_cast<int>(c.entries.size());
    // LLast is the index of the last entry, not a count: three entries give 2. The check is an
    // ASSERT because the loops below rely on n matching what was read.
    ASSERT_EQ(s.LLast, n - 1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(s.LValues[static_cast<std::size_t>(i)], c.entries[static_cast<std::size_t>(i)]) << i;
    // Slots behind the last entry stay empty. Emptiness does not mark the end, though: a blank
    // line inside the list is an empty entry that counts, so only LLast tells how far the list
    // reaches.
    for (std::size_t i = static_cast<std::size_t>(n); i < s.LValues.size(); ++i) EXPECT_TRUE(s.LValues[i].isEmpty()) << i;
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(f.form.Value[k].items(), c.shown) << "Value(" << k << ")";
        EXPECT_EQ(f.form.Value[k].ListIndex(), 0);
        // The scroll bar runs over list indexes, 0 to n - 1; with a single entry both ends are 0.
        EXPECT_EQ(f.form.VScroll1[k].Max(), n - 1);
        EXPECT_EQ(f.form.VScroll1[k].Value(), 0);
        EXPECT_EQ(s.CompValue[k], c.entries[0]);
    }
    EXPECT_TRUE(f.services.messages.empty());
}

// A comma and a line break both end an entry, and CR LF counts as one break. Nothing between two
// separators gives an empty entry, so "1,,2.2" has three. A final break closes the last entry
// without opening another: "1\n2.2\n\n" yields 1, 2.2 and one empty entry, not two. Spaces around
// a number are dropped, and "10nH" is kept whole as text. The byte order mark is a separate
// literal because the hex escape \xBF would otherwise swallow the 1 after it.
INSTANTIATE_TEST_SUITE_P(
    Variants, InductorListFile,
    ::testing::Values(
        ListCase{"OnePerLine", "1\n2.2\n10\n", '.', {num(1), num(2.2), num(10)}, {"1", "2.2", "10"}},
        ListCase{"CommaSeparated", "1,2.2,10", '.', {num(1), num(2.2), num(10)}, {"1", "2.2", "10"}},
        ListCase{"Mixed", "1, 2.2\n 10 \n", '.', {num(1), num(2.2), num(10)}, {"1", "2.2", "10"}},
        ListCase{"Crlf", "1\r\n2.2\r\n10\r\n", '.', {num(1), num(2.2), num(10)}, {"1", "2.2", "10"}},
        ListCase{"NoFinalLineBreak", "1\n2.2", '.', {num(1), num(2.2)}, {"1", "2.2"}},
        ListCase{"BlankLineBetween", "1\n\n2.2\n", '.', {num(1), Entry{}, num(2.2)}, {"1", "", "2.2"}},
        ListCase{"EmptyLineAtEnd", "1\n2.2\n\n", '.', {num(1), num(2.2), Entry{}}, {"1", "2.2", ""}},
        ListCase{"NothingBetweenCommas", "1,,2.2", '.', {num(1), Entry{}, num(2.2)}, {"1", "", "2.2"}},
        ListCase{"TrailingZeroDropped", "1.50\n", '.', {num(1.5)}, {"1.5"}},
        ListCase{"DecimalComma", "2.2\n10\n", ',', {num(2.2), num(10)}, {"2,2", "10"}},
        ListCase{"TextEntry", "10nH\n4.7\n", '.', {txt("10nH"), num(4.7)}, {"10nH", "4.7"}},
        ListCase{"FileOrderAndDuplicatesKept", "10\n1\n10\n", '.', {num(10), num(1), num(10)}, {"10", "1", "10"}},
        ListCase{"ByteOrderMark", "\xEF\xBB\xBF" "1\n2.2\n", '.', {num(1), num(2.2)}, {"1", "2.2"}}),
    [](const auto& info) { return info.param.name; });

struct CountCase {
    const char* name;
    bool capacitors;  // which file holds the counted entries
    int entriesInFile;
    // Index of the last entry kept, the smaller of entriesInFile and 101, less one: 500 entries
    // give 100, and an empty file gives -1.
    int expectedLast;
    // True from 102 entries on; exactly 101 fit without a word.
    bool expectMessage;
};

class ListLength : public ::testing::TestWithParam<CountCase> {};

TEST_P(ListLength, KeepsAtMost101Entries) {
    const CountCase& c = GetParam();
    FormFixture f;
    const std::string counted = countingList(c.entriesInFile);
    // The list not under test holds one valid entry, so it can add neither a message nor a failure
    // of its own.
    ASSERT_TRUE(testing::startWithLists(f.form, c.capacitors ? "1\n" : counted, c.capacitors ? counted : "1\n"));
    const WindowState& s = f.form.state;
    const auto& values = c.capacitors ? s.CValues : s.LValues;
    EXPECT_EQ(c.capacitors ? s.CLast : s.LLast, c.expectedLast);
    // An empty list has -1 here, which the cast would turn into a huge index.
    if (c.expectedLast >= 0) {
        // countingList puts k + 1 at index k, so a cut list must end in 101 at index 100. This
        // shows that the tail is dropped and not the beginning.
        EXPECT_EQ(values[static_cast<std::size_t>(c.expectedLast)], num(c.expectedLast + 1));
    }
    // Only inductor values reach the Value lists, so a capacitor case has nothing to count there.
    if (!c.capacitors) {
        EXPECT_EQ(f.form.Value[3].ListCount(), c.expectedLast + 1);
    }
    if (c.expectMessage) {
        // ASSERT, because the next line takes element 0.
        ASSERT_EQ(f.services.messages.size(), 1u);
        const std::string& message = f.services.messages[0];
        EXPECT_NE(message.find(c.capacitors ? "C_value.txt" : "L_value.txt"), std::string::npos) << message;
        EXPECT_NE(message.find("only the first 101 are used"), std::string::npos) << message;
    } else {
        EXPECT_TRUE(f.services.messages.empty());
    }
}

// 101 and 102 sit on either side of the limit for both lists. Zero entries is tried for capacitors
// only: an inductor file without entries stops start-up, which StartUpFaults covers.
INSTANTIATE_TEST_SUITE_P(Counts, ListLength,
                         ::testing::Values(CountCase{"OneInductor", false, 1, 0, false},
                                           CountCase{"Exactly101Inductors", false, 101, 100, false},
                                           CountCase{"Inductors102", false, 102, 100, true},
                                           CountCase{"Inductors500", false, 500, 100, true},
                                           CountCase{"NoCapacitors", true, 0, -1, false},
                                           CountCase{"Exactly101Capacitors", true, 101, 100, false},
                                           CountCase{"Capacitors102", true, 102, 100, true}),
                         [](const auto& info) { return info.param.name; });

TEST(StartUp, CapacitorValuesGoIntoNoList) {
    FormFixture f;
    ASSERT_TRUE(testing::startWithLists(f.form, "1\n", "0.5\n1\n"));
    EXPECT_EQ(f.form.state.CLast, 1);
    EXPECT_EQ(f.form.state.CValues[1], num(1));
    // The lists hold the single inductor value; 0.5 from the capacitor file would show here if it
    // were added.
    for (const ComboList& list : f.form.Value) EXPECT_EQ(list.items(), std::vector<std::string>{"1"});
}

TEST(StartUp, ShippedListsAreAscendingRfChipValues) {
    const std::string assets = std::string(OSTRELIC_SOURCE_DIR) + "/assets";
    FormFixture f;
    // The current folder is searched before the listed ones, so the test moves to a temporary
    // folder to make sure that the lists come from assets.
    ScopedCurrentFolder elsewhere(testing::makeTempFolder());
    f.form.valueListFolders = {assets};
    ASSERT_TRUE(f.form.Form_Load());
    EXPECT_TRUE(f.services.messages.empty());
    const WindowState& s = f.form.state;
    struct Expected {
        // A reference into the window's state, which outlives the loop, so the array is not copied
        // for each list.
        const std::array<Entry, kMaxValues>& values;
        int last;
        double lowest, highest;
    };
    for (const Expected& e : {Expected{s.LValues, s.LLast, 0.5, 100}, Expected{s.CValues, s.CLast, 0.2, 100}}) {
        // A last index of 20 to 100 means 21 to 101 entries. Both bounds are ASSERTs because the
        // lines below use last as an index.
        ASSERT_GE(e.last, 20);
        ASSERT_LE(e.last, 100);
        EXPECT_EQ(e.values[0], num(e.lowest));
        EXPECT_EQ(e.values[static_cast<std::size_t>(e.last)], num(e.highest));
        for (int i = 1; i <= e.last; ++i) {
            const auto& value = e.values[static_cast<std::size_t>(i)];
            // Checked before number is read; a text or empty entry has no place in a shipped list.
            ASSERT_TRUE(value.isNumber()) << i;
            // Strictly less, so a duplicate fails as well. The reader keeps file order and
            // repeats, which means the files themselves must be sorted.
            EXPECT_LT(e.values[static_cast<std::size_t>(i - 1)].number, value.number) << i;
        }
    }
}

// Fault paths: every one shows one message that names the file, and start-up reports failure.
class StartUpFaults : public ::testing::Test {
protected:
    FormFixture f;
    std::string here = testing::makeTempFolder();
    // Must stay below here: members are initialised in the order of declaration, and this one
    // needs the path.
    ScopedCurrentFolder inHere{here};

    // Binary mode writes the bytes as given. The stream is a temporary, so the file is closed and
    // complete when the statement ends.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    std::string onlyMessage() const {
        // ASSERT cannot be used in a function that returns a value. The test therefore goes on
        // after a failure here, and the next line must cope with an empty list.
        EXPECT_EQ(f.services.messages.size(), 1u);
        return f.services.messages.empty() ? std::string() : f.services.messages[0];
    }
};

TEST_F(StartUpFaults, MissingInductorListNamesTheFileAndEveryFolderSearched) {
    write(here + "/C_value.txt", "1\n");
    const std::string other = testing::makeTempFolder();
    f.form.valueListFolders = {other, here, other};  // repeated folders are searched once
    EXPECT_FALSE(f.form.Form_Load());
    const std::string message = onlyMessage();
    // The current folder comes first although it is listed second, and the later mentions of both
    // folders are dropped: three listed folders give two lines. The message shows resolved paths,
    // hence canonical.
    EXPECT_EQ(message, "The value list L_value.txt could not be opened.\nFolders searched, in order:\n" +
                           std::filesystem::canonical(here).string() + ": No such file.\n" +
                           std::filesystem::canonical(other).string() + ": No such file.");
}

TEST_F(StartUpFaults, MissingCapacitorListStopsStartUp) {
    // The inductor list is good, so the missing capacitor list is the only fault.
    write(here + "/L_value.txt", "1\n");
    EXPECT_FALSE(f.form.Form_Load());
    const std::string message = onlyMessage();
    EXPECT_NE(message.find("C_value.txt could not be opened"), std::string::npos) << message;
    EXPECT_NE(message.find(std::filesystem::canonical(here).string() + ": No such file."), std::string::npos);
}

TEST_F(StartUpFaults, InductorListWithoutEntriesStopsStartUp) {
    // The file exists and can be read but has no entry. Unlike capacitors, inductors need one,
    // since all four slots start out with inductor entry 0.
    write(here + "/L_value.txt", "");
    write(here + "/C_value.txt", "1\n");
    EXPECT_FALSE(f.form.Form_Load());
    EXPECT_EQ(onlyMessage(), "The value list L_value.txt holds no values; it needs at least one.\nFile: " +
                                 std::filesystem::canonical(here).string() + "/L_value.txt");
}

// A file without commas or line breaks would otherwise become one giant entry in four lists.
TEST_F(StartUpFaults, AnEntryLongerThanAnyValueStopsStartUp) {
    // Two good entries come first to show that the message counts from 1: the long one is entry 3.
    write(here + "/L_value.txt", "1\n2\n" + std::string(1'000'000, '7'));
    write(here + "/C_value.txt", "1\n");
    EXPECT_FALSE(f.form.Form_Load());
    EXPECT_EQ(onlyMessage(), "The value list L_value.txt is not a list of values: entry 3 is longer than 256 "
                             "characters.\nFile: " + std::filesystem::canonical(here).string() + "/L_value.txt");

    // The other side of the limit: exactly 256 characters are accepted. It takes a new fixture
    // because f already holds a message; C_value.txt is still in place, and L_value.txt is
    // overwritten.
    FormFixture longest;
    write(here + "/L_value.txt", "1\n" + std::string(256, 'x') + "\n");
    EXPECT_TRUE(longest.form.Form_Load());
    EXPECT_EQ(longest.form.Value[0].items()[1], std::string(256, 'x'));
}

// A list that is there but cannot be read stops start-up with its name and the reason: the
// shipped list further on would otherwise be taken for it, and L and C could come from two
// places without a word.
TEST_F(StartUpFaults, AListThatIsThereButCannotBeReadStopsStartUp) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;  // puts it where L_value.txt belongs
        std::string message;                                // after "...L_value.txt "
    };
    // Opening a FIFO normally waits for a writer, and /dev/zero has no end, so a start-up that
    // simply read them would hang. The last link points to a name that is never created; since the
    // link itself is there, this is not the "No such file" case that lets the search go on.
    const std::vector<Case> cases = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "could not be opened: Is a folder."},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "could not be opened: Not a regular file."},
        {"a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "could not be opened: Not a regular file."},
        {"a link loop", [](const std::string& p) { fs::create_symlink(p, p); },
         "could not be opened: Too many levels of symbolic links."},
        {"a link to nothing", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
         "could not be opened: A symbolic link to a file that does not exist."},
    };
    // A complete and valid pair, so start-up would succeed if it passed over the bad entry.
    const std::string shipped = testing::writeValueLists("4.7\n", "1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because every one of them creates the same name,
        // L_value.txt.
        const std::string folder = testing::makeTempFolder();
        const std::string path = folder + "/L_value.txt";
        c.make(path);
        FormFixture g;
        ScopedCurrentFolder inFolder(folder);
        g.form.valueListFolders = {shipped};
        EXPECT_FALSE(g.form.Form_Load());
        ASSERT_EQ(g.services.messages.size(), 1u);
        // Only the folder is resolved. Resolving the whole path would follow the link: to
        // /dev/zero for the device, and to an error for the loop and the missing target.
        EXPECT_EQ(g.services.messages[0], "The value list L_value.txt " + c.message + "\nFile: " +
                                              fs::canonical(folder).string() + "/L_value.txt");
    }
}

TEST_F(StartUpFaults, AListWithoutReadPermissionStopsStartUp) {
    // The folders are opened to other users below, so that mode 0 on C_value.txt is the only
    // obstacle left.
    write(here + "/L_value.txt", "1\n");
    write(here + "/C_value.txt", "1\n");
    ::chmod(here.c_str(), 0755);
    ::chmod((here + "/C_value.txt").c_str(), 0);
    const std::string shipped = testing::writeValueLists("4.7\n", "1\n");
    ::chmod(shipped.c_str(), 0755);
    const std::string expected = "The value list C_value.txt could not be opened: Permission denied.\nFile: " +
                                 std::filesystem::canonical(here).string() + "/C_value.txt";
    // Root may read a file whatever its mode, so the load has to run as an ordinary user for the
    // refusal to happen. The function answers 0 only if start-up failed and left exactly the
    // expected message.
    EXPECT_EQ(testing::asUnprivilegedUser([&] {
                  f.form.valueListFolders = {shipped};
                  const bool started = f.form.Form_Load();
                  return !started && f.services.messages == std::vector<std::string>{expected} ? 0 : 1;
              }),
              0);
}

// The kernel's own read error behind the list's name: this process's memory cannot be read
// at address 0.
TEST_F(StartUpFaults, AReadErrorStopsStartUp) {
    if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
    write(here + "/L_value.txt", "1\n");
    // The link leads to something that can be opened, so the fault appears only at the first read.
    // That is why the message differs from the "could not be opened" ones.
    std::filesystem::create_symlink("/proc/self/mem", here + "/C_value.txt");
    EXPECT_FALSE(f.form.Form_Load());
    EXPECT_EQ(onlyMessage(), "The file cannot be read. Input/output error.\nFile: " +
                                 std::filesystem::canonical(here).string() + "/C_value.txt");
}

// A read error between two entries is no end of the list: it stops it with the reason.
TEST(ValueListReading, AReadErrorIsNeverTheEndOfTheList) {
    const std::string text = countingList(10);
    // The text is 21 bytes long: nine lines of two bytes and one of three. The errors come at
    // once, after "1\n2\n3\n" where an entry has just ended, and after "10" with only the final
    // break outstanding; 21 lets the whole text through.
    for (std::size_t goodBytes : {std::size_t{0}, std::size_t{6}, text.size() - 1, text.size()}) {
        SCOPED_TRACE(goodBytes);
        TextInput in;
        in.attach(testing::failingAfter(text, goodBytes));
        std::array<Entry, kMaxValues> values;
        const ValueListRead read = readValueList(in, values, nullptr);
        if (goodBytes == text.size()) {
            EXPECT_EQ(read.readError, "");
            EXPECT_EQ(read.count, 10);
        } else {
            // The case with 6 good bytes matters most: without the error it would look like a
            // complete list of three.
            EXPECT_EQ(read.readError, "Input/output error.");
        }
    }
}

// One start-up, one message: a list cut to 101 entries says so only when start-up goes on.
TEST_F(StartUpFaults, ACutListIsNotReportedWhenTheOtherListStopsStartUp) {
    write(here + "/L_value.txt", countingList(102));
    // The empty string stands for no capacitor file at all; 300 characters exceed the 256 allowed
    // for an entry. The missing file has to be tried first, because the one written in the second
    // round stays in the folder.
    for (const std::string& capacitors : {std::string(), std::string(300, '7')}) {
        FormFixture g;
        if (!capacitors.empty()) write(here + "/C_value.txt", capacitors);
        EXPECT_FALSE(g.form.Form_Load());
        ASSERT_EQ(g.services.messages.size(), 1u);
        // The inductor list with its 102 entries was cut, yet the only message is about the
        // capacitor list.
        EXPECT_EQ(g.services.messages[0].find("only the first 101"), std::string::npos) << g.services.messages[0];
    }
}

TEST_F(StartUpFaults, TwoCutListsAreReportedInOneMessage) {
    write(here + "/L_value.txt", countingList(102));
    write(here + "/C_value.txt", countingList(150));
    EXPECT_TRUE(f.form.Form_Load());
    const std::string message = onlyMessage();
    const std::string folder = std::filesystem::canonical(here).string();
    // Inductors come first, with a blank line between the two parts. The wording comes from
    // truncatedMessage itself, so this checks order and joining; ListLength looks at the text.
    EXPECT_EQ(message, truncatedMessage("L_value.txt", folder + "/L_value.txt") + "\n\n" +
                           truncatedMessage("C_value.txt", folder + "/C_value.txt"));
}

TEST_F(StartUpFaults, CurrentFolderComesFirstThenTheListedFolders) {
    // Each place holds a different number, so the value read tells where it came from: 1 and 2 for
    // the listed folders, 3 for the current one. Each list is searched for separately, and the two
    // may come from different folders.
    const std::string first = testing::writeValueLists("1\n", "1\n");
    const std::string second = testing::writeValueLists("2\n", "2\n");
    write(here + "/C_value.txt", "3\n");
    f.form.valueListFolders = {first, second};
    ASSERT_TRUE(f.form.Form_Load());
    EXPECT_EQ(f.form.state.LValues[0], num(1)) << "not in the current folder: the first listed folder";
    EXPECT_EQ(f.form.state.CValues[0], num(3)) << "in the current folder: opened by its bare name";
}

TEST(ValueListSearch, EmptyFolderListMeansTheCurrentFolderAlone) {
    // The empty string stands for the current folder, which is in the search order even if nothing
    // is listed.
    EXPECT_EQ(valueListSearchOrder({}), std::vector<std::string>{""});
    // Three spellings of the current folder fold into the one entry that is already there.
    EXPECT_EQ(valueListSearchOrder({".", "", "./"}), std::vector<std::string>{""});
}

}  // namespace
}  // namespace ostrelic
