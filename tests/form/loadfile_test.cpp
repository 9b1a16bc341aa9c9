// Loading through the window: the dialog, the message on failure, completion, the labels,
// the first-load enabling, and that a failed load leaves the window exactly as it was.
#include <gtest/gtest.h>

#include <sstream>

#include "form/captions.h"
#include "import/measurement.h"
#include "matching/reflection.h"
#include "support/fakes.h"
#include "support/loaded.h"

namespace ostrelic {
namespace {

using testing::FormFixture;
using testing::writeTempFile;

// A Touchstone file of n points rising evenly from `fromMHz` to `toMHz`.
std::string touchstone(double fromMHz, double toMHz, int n) {
    std::ostringstream text;
    // Seventeen significant digits let a double survive the trip through text unchanged, so the
    // tests can compare frequencies exactly.
    text.precision(17);
    text << "! made for a test\n# MHz S RI R 50\n";
    for (int i = 0; i < n; ++i) {
        // A single point is taken apart because n - 1 would be a division by zero. For 800 to 2500
        // with 18 points the step is 100, so i = 10 gives 1800, which is point 11 in the window.
        const double f = n == 1 ? fromMHz : fromMHz + (toMHz - fromMHz) * i / (n - 1);
        text << f << " " << 0.5 - 0.01 * i << " " << -0.3 + 0.02 * i << "\n";
    }
    return text.str();
}

// Everything a load may change, apart from FileName.
struct Snapshot {
    // The arrays are compared in full, also past nPoints, so a failed load that wrote a single
    // point beyond the count is noticed.
    RawArray raw;
    std::array<std::int16_t, 3> slotPoints;
    std::int16_t nPoints;
    PointArray freq, omega;
    SlotPointArray gamRe, gamIm, r, x, swr;
    double fMin, fMax;
    std::array<std::int16_t, 4> bandIdx;
    std::vector<bool> enabled;
    std::vector<std::string> captions;
    // The defaulted comparison takes in a newly added field by itself, but snapshot() must also
    // fill it, or the field compares equal whatever the load did.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Form1& f) {
    const WindowState& s = f.state;
    // The values go in by position and must follow the order of the fields. Neighbours of the same
    // type, such as gamRe and gamIm, could be swapped without an error. The two empty braces are
    // the vectors filled below.
    Snapshot shot{s.RawData, s.SlotPoints, s.NPoints, s.Freq, s.Omega,   s.GamReMeas, s.GamImMeas, s.RMeas,
                  s.XMeas,   s.SwrMeas,    s.FMin,    s.FMax, s.BandIdx, {},          {}};
    // Frames, check boxes, options and labels share the base Control, so one list can ask them all
    // for their enabled state.
    for (const Control* c : std::initializer_list<const Control*>{
             &f.Frame1, &f.Frame2, &f.Frame3, &f.Frame4, &f.Check1[0], &f.Check1[1], &f.Option1[0],
             &f.Option1[1], &f.Option1[2], &f.Label5[0], &f.Label5[5]})
        shot.enabled.push_back(c->Enabled());
    for (const Label* l : {&f.Label1[0], &f.Label4, &f.Label9}) shot.captions.push_back(l->Caption());
    return shot;
}

class LoadThroughWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testing::startWithFewValues(fx.form)); }

    // Queues the dialog's answer before the click, since the dialog is shown inside the handler.
    // An empty optional stands for Cancel.
    void load(const std::optional<std::string>& answer) {
        fx.services.dialogAnswers.push_back(answer);
        fx.form.Command1_Click();
    }
    // Declared before the reference that binds into it.
    FormFixture fx;
    Form1& form = fx.form;
};

TEST_F(LoadThroughWindow, CancelChangesNothingAndSaysNothing) {
    const Snapshot before = snapshot(form);
    load(std::nullopt);
    // The filter and its index are set before the dialog is shown, so they can be checked even
    // though it was cancelled.
    EXPECT_EQ(fx.services.lastFilter, kMeasurementFilter);
    EXPECT_EQ(fx.services.lastFilterIndex, 2);
    EXPECT_TRUE(form.CommonDialog1.CancelError);
    EXPECT_TRUE(fx.services.messages.empty());
    EXPECT_TRUE(snapshot(form) == before);
    EXPECT_EQ(form.state.FileName, "");
    EXPECT_EQ(form.refreshCount, 0);
}

TEST_F(LoadThroughWindow, RefusedFileShowsTheMessageAndKeepsTheFormatLabel) {
    const Snapshot before = snapshot(form);
    const std::string path = writeTempFile("db.s1p", "# MHZ S DB R 50\n1 2 3\n");
    load(path);
    EXPECT_EQ(fx.services.messages, std::vector<std::string>{"File format is not supported !!!"});
    // The snapshot includes the caption of Label9, so this also covers the format label.
    EXPECT_TRUE(snapshot(form) == before);
    // The path is stored even though the file was refused, which is why Snapshot leaves FileName
    // out.
    EXPECT_EQ(form.state.FileName, path);
    // Nothing had been loaded before, so nothing is drawn. After an earlier good load a refused
    // file does cause a refresh, as FailedLoad checks.
    EXPECT_EQ(form.refreshCount, 0);
}

// Counts bytes, which equals the caption's count of characters only while the path is plain ASCII.
std::string rightmost47(const std::string& path) {
    return path.size() > 47 ? path.substr(path.size() - 47) : path;
}

TEST_F(LoadThroughWindow, GoodFileFillsTheStateAndEnablesTheControls) {
    const std::string path = writeTempFile("antenna.s1p", touchstone(800, 2500, 18));
    load(path);
    EXPECT_TRUE(fx.services.messages.empty());
    const WindowState& s = form.state;
    EXPECT_EQ(s.NPoints, 18);
    EXPECT_EQ(s.SlotPoints[0], 18);
    EXPECT_EQ(s.FMin, 800.0 / 1000);
    // Expected values are written as the same division by 1000 that turns MHz into GHz, so that
    // exact comparison holds.
    EXPECT_EQ(s.FMax, 2500.0 / 1000);
    EXPECT_EQ(s.Freq[11], 1800.0 / 1000);
    // Angular frequency stays in units of GHz. The grouping of the product matters for the last
    // bit of the result.
    EXPECT_EQ(s.Omega[11], (1800.0 / 1000) * (kPi * 2));
    // The raw data keeps the frequency in the file's own unit, here MHz.
    EXPECT_EQ(s.RawData[0][18], 2500);
    EXPECT_EQ(s.GamReMeas[0][1], 0.5);
    EXPECT_EQ(s.GamImMeas[0][1], -0.3);
    // The band edges are looked up among points 100 MHz apart: index 1 covers 800 up to 900 MHz,
    // 11 covers 1800 up to 1900 and 12 covers 1900 up to 2000.
    EXPECT_EQ(s.BandIdx, (std::array<std::int16_t, 4>{1, 1, 11, 12}));
    EXPECT_EQ(form.Label9.Caption(), "TOUCHSTN Format");
    EXPECT_EQ(form.Label4.Caption(), "Min Freq.:  800MHz   Max Freq.: 2500MHz");
    EXPECT_EQ(form.Label1[0].Caption(), rightmost47(path));
    for (const Control* c : std::initializer_list<const Control*>{
             &form.Frame1, &form.Frame2, &form.Frame3, &form.Frame4, &form.Check1[0], &form.Check1[1],
             &form.Option1[0], &form.Option1[2], &form.Label5[0], &form.Label5[5]})
        EXPECT_TRUE(c->Enabled());
    EXPECT_EQ(form.focused, &form.Command1);
    EXPECT_EQ(form.refreshCount, 1);
}

TEST_F(LoadThroughWindow, SecondFileWithAnotherRangeRewritesRangeEdgesAndLabels) {
    load(writeTempFile("a.s1p", touchstone(800, 2500, 18)));
    form.Check1[0].setEnabled(false);  // a later load leaves the enabled states alone
    const std::string path = writeTempFile("b.s1p", touchstone(1000, 3000, 5));
    load(path);
    const WindowState& s = form.state;
    EXPECT_EQ(s.NPoints, 5);
    EXPECT_EQ(s.FMin, 1.0);
    EXPECT_EQ(s.FMax, 3.0);
    // The points are now 1000, 1500, 2000, 2500 and 3000 MHz. The two lower edges lie below the
    // first point and give 0; the two upper ones fall between 1500 and 2000, which is index 2.
    EXPECT_EQ(s.BandIdx, (std::array<std::int16_t, 4>{0, 0, 2, 2}));
    // Point 6 of the first file was 800 + 5 * 100 = 1300 MHz. Readers of these arrays must
    // therefore stop at NPoints.
    EXPECT_EQ(s.Freq[6], 1300.0 / 1000);  // beyond the new count the first file's points stay
    EXPECT_EQ(form.Label4.Caption(), "Min Freq.:  1000MHz   Max Freq.: 3000MHz");
    EXPECT_EQ(form.Label1[0].Caption(), rightmost47(path));
    EXPECT_FALSE(form.Check1[0].Enabled());
    EXPECT_EQ(form.refreshCount, 2);
}

TEST_F(LoadThroughWindow, CitifileShowsItsFormat) {
    load(writeTempFile("seg.cti",
                       "CITIFILE A.01.00\nVAR FREQ MAG 3\nDATA S[1,1] MA\nSEG_LIST_BEGIN\n"
                       "SEG 1000000000 2000000000 3\nSEG_LIST_END\nBEGIN\n0.5,180\n0.2,90\n0.1,0\nEND\n"));
    ASSERT_TRUE(fx.services.messages.empty()) << fx.services.messages.front();
    EXPECT_EQ(form.Label9.Caption(), "CITIFILE Format");
    EXPECT_EQ(form.state.NPoints, 3);
    // The segment spreads 3 points evenly from 1 to 2 GHz, so the middle one is at 1.5 GHz.
    EXPECT_EQ(form.state.Freq[2], 1.5e9 / 1e9);
    // The textbook ratio for a magnitude of 0.5 is 1.5 / 0.5 = 3. The stored value is slightly
    // lower, and the tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(form.state.SwrMeas[0][1], 2.994, 5e-4);
}

TEST_F(LoadThroughWindow, AFileFromZeroHertzIsDrawnAtOnce) {
    load(writeTempFile("short.s1p", "# Hz S RI R 50.0 \n0.0 1.0 0.0\n10000000000.0 -0.3 0.95\n"));
    EXPECT_TRUE(fx.services.messages.empty());
    EXPECT_EQ(form.state.FMin, 0);
    // A reflection of exactly 1 has no finite resistance, so a fixed large value is stored for it.
    EXPECT_EQ(form.state.RMeas[0][1], kOpenResistance);
    EXPECT_EQ(form.refreshCount, 1);
    // The ladder takes the stored open as an open: with no part on, total reflection.
    EXPECT_NEAR(form.state.GamReMatched[0][1], 1, 1e-12);
    // Total reflection would make the textbook ratio divide by zero; here it comes out as a finite
    // 2000.
    EXPECT_NEAR(form.state.SwrMatched[0][1], 2000, 1e-6);
}

TEST_F(LoadThroughWindow, UnreadableBandBoxPutsItsEdgeOutside) {
    // One box holds a letter between digits and another is empty; neither can be read as a number.
    form.Text1[0].setText("8a24");
    form.Text1[3].setText("");
    load(writeTempFile("a.s1p", touchstone(800, 2500, 18)));
    // Compared with the usual 1, 1, 11, 12, only the first and last edges drop to 0. The load
    // itself succeeds and the readable boxes keep their edges.
    EXPECT_EQ(form.state.BandIdx, (std::array<std::int16_t, 4>{0, 1, 11, 0}));
    EXPECT_EQ(form.Label4.Caption(), "Min Freq.:  800MHz   Max Freq.: 2500MHz");
    EXPECT_TRUE(form.Frame1.Enabled());
}

TEST(LoadWithLocale, BandBoxesAreReadInTheUsersLocale) {
    // Declared before the form, so they are destroyed after it.
    testing::ScriptedServices services;
    testing::RecordingSurface surface;
    Form1 form(services, surface, NumberLocale{','});
    form.Text1[2].setText("1850,5");
    form.Text1[3].setText("1990.5");  // not a number where the separator is a comma
    services.dialogAnswers.push_back(writeTempFile("a.s1p", touchstone(800, 2500, 18)));
    form.LoadDataFile(0);
    // 1850.5 MHz lies between point 11 at 1800 and point 12 at 1900.
    EXPECT_EQ(form.state.BandIdx[2], 11);
    // Read as a number, 1990.5 would have given 12; 0 shows that the box was rejected and not cut
    // off at the point.
    EXPECT_EQ(form.state.BandIdx[3], 0);
}

// ---- A failed load leaves the window exactly as the load before it left it ----------------

struct FailingLoad {
    // Printed by PrintTo, so that a failing case is listed by name and not by the bytes of the
    // struct.
    const char* name;
    const char* text;  // nullptr: a path that does not exist
    const char* message;
};

void PrintTo(const FailingLoad& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the window fixture, so each case gets its own newly started form.
class FailedLoad : public LoadThroughWindow, public ::testing::WithParamInterface<FailingLoad> {};

TEST_P(FailedLoad, LeavesStateAndLabelsAsTheyWere) {
    // A good measurement comes first, so that there is something a failing load could damage.
    load(writeTempFile("a.s1p", touchstone(800, 2500, 18)));
    const Snapshot afterA = snapshot(form);
    const FailingLoad& c = GetParam();
    const std::string path = c.text ? writeTempFile("b.s1p", c.text) : "/nonexistent/b.s1p";
    load(path);
    // Comparing the whole list also proves that the first load showed no message.
    EXPECT_EQ(fx.services.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(snapshot(form) == afterA);
    EXPECT_EQ(form.state.FileName, path);
    EXPECT_EQ(form.refreshCount, 2);  // the earlier data is drawn again
}

// FailingLoad keeps only a raw pointer, and the cases are built long before the tests run. The
// static string keeps the text alive until then, and building it on first call avoids depending on
// the order of static initialisation. Its 1602 points are one more than the window holds.
const std::string& longerThanTheWindowHolds() {
    static const std::string text = touchstone(100, 3000, 1602);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailedLoad,
    ::testing::Values(
        FailingLoad{"NotSupported", "# MHZ S DB R 50\n900 -3 45\n", "File format is not supported !!!"},
        FailingLoad{"Missing", nullptr, "The file cannot be opened: No such file."},
        FailingLoad{"LateBadLine", "# MHz S RI R 50\n1000 0.1 0.2\n1100 0.1 0.2\n1200 0.5\n",
                    "Line 4: fewer than three numbers."},
        FailingLoad{"TooMany", longerThanTheWindowHolds().c_str(), "More than 1601 points."},
        FailingLoad{"NoPoints", "# MHz S RI R 50\n! nothing\n", "No data points found."},
        FailingLoad{"OutOfRange", "# MHz S MA R 50\n1000 0.1 0.2\n1100 -1e200 0\n",
                    "Line 3: the values of this point are out of range."},
        FailingLoad{"ThreePorts",
                    "[Version] 2.0\n# GHz S MA R 50\n[Number of Ports] 3\n[Network Data]\n0 1 0\n",
                    "Line 3: more than two ports; only one- and two-port files can be read."},
        FailingLoad{"CitiNoFormat",
                    "CITIFILE A.01.00\nVAR freq MAG 2\nDATA S DBANGLE\nSEG 1 2 2\nBEGIN\n1,2\n3,4\nEND\n",
                    "Line 3: the DATA line names neither RI nor MA."},
        FailingLoad{"CitiShortBlock", "CITIFILE A.01.00\nDATA S RI\nSEG 1 2 3\nBEGIN\n1,2\n3,4\nEND\n",
                    "Line 7: the data block ends after 2 of 3 points."},
        FailingLoad{"CitiTwoVariables",
                    "CITIFILE A.01.00\nVAR a MAG 1\nVAR freq MAG 1\nDATA S "
                    "RI\nVAR_LIST_BEGIN\n1\nVAR_LIST_END\nBEGIN\n1,2\nEND\n",
                    "Line 3: the file sweeps more than one variable; only a frequency sweep can be read."},
        FailingLoad{"DecimalComma", "# MHz S RI R 50\n800,5 0,1 0,2\n",
                    "Line 2: '800,5' is not a number (the decimal separator must be a point)."},
        FailingLoad{"Falling", "# MHz S RI R 50\n2200 0.1 0.2\n700 0.1 0.2\n",
                    "Line 3: the frequency is not above the one before; the frequencies must rise."},
        FailingLoad{"Wrapped3Port", "# GHz S RI R 50\n1 0 0 0 0 0 0\n 0 0 0 0 0 0\n 0 0 0 0 0 0\n",
                    "Line 2: 7 numbers on the first data line; a line holds one point, 3 numbers in a one-port "
                    "file and 9 in a two-port file."},
        FailingLoad{"BadReference", "# MHz S RI R 0\n800 0.1 0.2\n",
                    "Line 1: the reference resistance must be a positive number."}));

// ---- Captions and the frequency lookup ----------------------------------------------------

TEST(Captions, FrequencyRangeUsesSpacedNumbers) {
    // The arguments are in GHz and the caption in MHz. The first number has two spaces in front of
    // it and the second only one.
    EXPECT_EQ(frequencyRangeCaption(0.8, 2.5), "Min Freq.:  800MHz   Max Freq.: 2500MHz");
    // Fractions of a MHz are kept, so a narrow band does not show two equal limits.
    EXPECT_EQ(frequencyRangeCaption(0.01365, 0.01435), "Min Freq.:  13.65MHz   Max Freq.: 14.35MHz");
    EXPECT_EQ(frequencyRangeCaption(0, 40), "Min Freq.:  0MHz   Max Freq.: 40000MHz");
}

TEST(Captions, FileNameShowsItsRightmost47Characters) {
    const std::string sixty = "/home/user/measurements/antennas/2024/dual-band/ant1_s11.s1p";
    ASSERT_EQ(sixty.size(), 60u);
    // 60 - 47 = 13 characters are dropped from the front, which keeps the file name at the end
    // visible.
    EXPECT_EQ(rightmostCharacters(sixty, 47), sixty.substr(13));
    // Shorter than the limit, so it comes back whole and without padding.
    const std::string thirty = "/home/user/meas/ant1_s11.s1p12";
    EXPECT_EQ(rightmostCharacters(thirty, 47), thirty);
    // Characters, not bytes: a name in another script is never cut inside a character.
    EXPECT_EQ(rightmostCharacters("/d/\xc3\xa9t\xc3\xa9.s1p", 7), "\xc3\xa9t\xc3\xa9.s1p");
}

}  // namespace
}  // namespace ostrelic

namespace ostrelic {
namespace {

// A file named without the dialog (the command line, a drop) takes the very path of Load File
// after its dialog: the same state, labels, focus and refresh, and no dialog is shown.
class OpenWithoutDialog : public ::testing::Test {
protected:
    // Two separate windows in the same initial condition, so that any difference afterwards comes
    // from the way the file was opened.
    testing::FormFixture byDialog, byName;
};

TEST_F(OpenWithoutDialog, AGoodFileLeavesTheWindowAsLoadFileDoes) {
    const std::string path = writeTempFile("antenna.s1p", touchstone(800, 2500, 18));
    byDialog.services.dialogAnswers.push_back(path);
    byDialog.form.Command1_Click();
    EXPECT_TRUE(byName.form.openDataFile(path));
    EXPECT_TRUE(snapshot(byName.form) == snapshot(byDialog.form));
    // Checked on its own because the snapshot does not contain the file name.
    EXPECT_EQ(byName.form.state.FileName, path);
    EXPECT_EQ(byName.form.refreshCount, byDialog.form.refreshCount);
    EXPECT_EQ(byName.form.focused, &byName.form.Command1);
    EXPECT_EQ(byName.services.lastFilter, "");  // the dialog never opened
    EXPECT_TRUE(byName.services.messages.empty());
}

TEST_F(OpenWithoutDialog, ARefusedFileShowsItsMessageAndChangesNothing) {
    const Snapshot before = snapshot(byName.form);
    // The result tells the caller that the file was refused; the message has already been shown by
    // then.
    EXPECT_FALSE(byName.form.openDataFile(writeTempFile("db.s1p", "# MHZ S DB R 50\n1 2 3\n")));
    EXPECT_EQ(byName.services.messages, std::vector<std::string>{"File format is not supported !!!"});
    EXPECT_TRUE(snapshot(byName.form) == before);
    EXPECT_EQ(byName.form.refreshCount, 0);
    // Focus moves to the load button after a good load, but a refused file leaves it where it was,
    // here nowhere.
    EXPECT_EQ(byName.form.focused, nullptr);
}

}  // namespace
}  // namespace ostrelic
