// Measurements added beside the loaded one: read by the import of Load File with its refusals,
// all or nothing; their matched traces through the window's ladder; their band figures beside
// the loaded one's and over all of them; and the added ones that do not reach a band named.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "form/joint_figures.h"
#include "form/added_measurements.h"
#include "form/ladder_slots.h"
#include "form/readout.h"
#include "support/fakes.h"
#include "support/loaded.h"

namespace ostrelic {
namespace {

using testing::FormFixture;

const std::string kExample = OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p";

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The example's lines from 700 up to lastMHz, as a file of its own.
std::string exampleUpTo(int lastMHz) {
    std::istringstream in(fileText(kExample));
    std::string out, line;
    while (std::getline(in, line)) {
        const bool data = !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]));
        if (!data || std::stoi(line) <= lastMHz) out += line + "\n";
    }
    return testing::writeTempFile("short.s1p", out);
}

class Added : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::startWithFewValues(form));
        ASSERT_TRUE(form.openDataFile(kExample));
        form.Match[0].setValue(1);
        form.Component[0].userPick(3);  // shunt C
    }
    FormFixture f;
    Form1& form = f.form;
};

struct RefusalCase {
    const char* name;
    std::string text;  // the file's bytes; empty: no file at all
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class AddedRefusal : public Added, public ::testing::WithParamInterface<RefusalCase> {};

// The message is Load File's own for the same file, and neither the list nor the window changes.
TEST_P(AddedRefusal, ShowsLoadFilesMessageAndAddsNothing) {
    const RefusalCase& c = GetParam();
    const std::string path = c.text.empty() ? testing::makeTempFolder() + "/missing.s1p"
                                            : testing::writeTempFile("bad.s1p", c.text);
    const int refreshes = form.refreshCount;
    EXPECT_FALSE(addMeasurement(form, path));
    EXPECT_TRUE(form.addedMeasurements().empty());
    EXPECT_EQ(form.refreshCount, refreshes);
    ASSERT_EQ(f.services.messages.size(), 1u);
    const std::string added = f.services.messages.back();
    EXPECT_FALSE(form.openDataFile(path));
    ASSERT_EQ(f.services.messages.size(), 2u);
    EXPECT_EQ(added, f.services.messages.back());
}

INSTANTIATE_TEST_SUITE_P(
    Files, AddedRefusal,
    ::testing::Values(RefusalCase{"Missing", ""}, RefusalCase{"NoFormat", "hello\nworld\n"},
                      RefusalCase{"BadNumberHalfway", "# MHz S RI R 50\n800 0.1 0.2\n810 0,1 0.2\n"},
                      RefusalCase{"FallingFrequency", "# MHz S RI R 50\n800 0.1 0.2\n790 0.1 0.2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Added, TakesTheWholeFileLabelledAfterItsNameAndRefreshes) {
    const int refreshes = form.refreshCount;
    ASSERT_TRUE(addMeasurement(form, kExample));
    ASSERT_EQ(form.addedMeasurements().size(), 1u);
    const AddedMeasurement& m = form.addedMeasurements()[0];
    EXPECT_EQ(m.label, "dualband_antenna_ri");
    EXPECT_TRUE(m.on);
    EXPECT_EQ(m.points.size(), static_cast<std::size_t>(form.state.NPoints));
    EXPECT_GT(form.refreshCount, refreshes);
    EXPECT_TRUE(f.services.messages.empty());

    setMeasurementLabel(form, 0, "hand");
    setMeasurementOn(form, 0, false);
    EXPECT_EQ(form.addedMeasurements()[0].label, "hand");
    EXPECT_FALSE(form.addedMeasurements()[0].on);
    removeMeasurement(form, 0);
    EXPECT_TRUE(form.addedMeasurements().empty());
}

TEST_F(Added, RefusesMoreThanTheMostWithAMessage) {
    for (std::size_t i = 0; i < kMaxAddedMeasurements; ++i) ASSERT_TRUE(addMeasurement(form, kExample));
    EXPECT_FALSE(addMeasurement(form, kExample));
    EXPECT_EQ(form.addedMeasurements().size(), kMaxAddedMeasurements);
    ASSERT_EQ(f.services.messages.size(), 1u);
}

// The same file added gives the loaded trace bit for bit: the one ladder, the same arithmetic.
TEST_F(Added, MatchedTraceIsTheWindowsOwnForTheSameFile) {
    form.Value[0].userPick(1);
    ASSERT_TRUE(addMeasurement(form, kExample));
    const AddedTrace t = addedTrace(form.addedMeasurements()[0], ladderOn(form));
    const auto n = static_cast<std::size_t>(form.state.NPoints);
    ASSERT_EQ(t.freq.size(), n);
    for (std::size_t k = 0; k < n; ++k) {
        EXPECT_EQ(t.gamRe[k], form.state.GamReMatched[0][k + 1]) << k;
        EXPECT_EQ(t.gamIm[k], form.state.GamImMatched[0][k + 1]) << k;
        EXPECT_EQ(t.swr[k], form.state.SwrMatched[0][k + 1]) << k;
        EXPECT_EQ(t.swrMeas[k], form.state.SwrMeas[0][k + 1]) << k;
    }
}

// With no band on, the same file added has the loaded row's figures, and all of them together
// the same worst and mean; a second, shorter file's points join the mean in file order.
TEST_F(Added, BandRowsPerMeasurementAndAllOverEveryPoint) {
    EXPECT_TRUE(jointBandFigures(form).empty());  // nothing added: the readout is as before
    ASSERT_TRUE(addMeasurement(form, kExample));
    auto bands = jointBandFigures(form);
    ASSERT_EQ(bands.size(), 1u);
    ASSERT_EQ(bands[0].rows.size(), 2u);
    EXPECT_EQ(bands[0].rows[0].label, "Loaded");
    EXPECT_EQ(bands[0].rows[1].matched, bands[0].rows[0].matched);
    ASSERT_TRUE(bands[0].all);
    EXPECT_EQ(bands[0].all->worstVswr, bands[0].rows[0].matched->worstVswr);

    ASSERT_TRUE(addMeasurement(form, exampleUpTo(900)));
    bands = jointBandFigures(form);
    ASSERT_EQ(bands[0].rows.size(), 3u);
    // The exact VSWR, (1 + |Γ|)/(1 − |Γ|), of the matched reflections.
    const auto vswr = [](double re, double im) { return (1 + std::hypot(re, im)) / (1 - std::hypot(re, im)); };
    double sum = 0, worst = 0;
    int count = 0;
    const WindowState& s = form.state;
    for (int k = 1; k <= s.NPoints; ++k) sum += vswr(s.GamReMatched[0][k], s.GamImMatched[0][k]), ++count;
    for (int k = 1; k <= s.NPoints; ++k) sum += vswr(s.GamReMatched[0][k], s.GamImMatched[0][k]), ++count;  // the copy
    const AddedTrace shortOne = addedTrace(form.addedMeasurements()[1], ladderOn(form));
    for (std::size_t k = 0; k < shortOne.swr.size(); ++k) sum += vswr(shortOne.gamRe[k], shortOne.gamIm[k]), ++count;
    for (int k = 1; k <= s.NPoints; ++k) worst = std::max(worst, vswr(s.GamReMatched[0][k], s.GamImMatched[0][k]));
    EXPECT_NEAR(bands[0].all->meanVswr, sum / count, 1e-12 * worst);
    EXPECT_NEAR(bands[0].all->worstVswr, worst, 1e-12 * worst);
    const std::string text = jointBandText(bands);
    EXPECT_NE(text.find("Worst     Mean      Worst dB  Mean dB\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nAll             " + fixedDecimals(bands[0].all->worstVswr, 3)), std::string::npos) << text;
    EXPECT_NE(text.find("short"), std::string::npos);
}

// A band the added file does not reach: its row says so, the readout names it, and "all" is
// taken over the measurements that reach the band.
TEST_F(Added, OneNotCoveringABandThatIsOnIsNamed) {
    ASSERT_TRUE(addMeasurement(form, exampleUpTo(1000)));
    setMeasurementLabel(form, 0, "hand");
    form.Text1[2].setText("1850");
    form.Text1[3].setText("1990");
    form.Check1[1].setValue(1);
    EXPECT_EQ(measurementsShortOfBands(form), std::vector<std::string>{"hand (BAND II)"});
    const auto bands = jointBandFigures(form);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_FALSE(bands[0].rows[1].covers);
    EXPECT_EQ(bands[0].all, bands[0].rows[0].matched);
    const std::string text = bandsWithMeasurementsText(form);
    EXPECT_NE(text.find("hand            does not cover the band"), std::string::npos) << text;
    EXPECT_NE(text.find("Not covering a band that is on:\n  hand (BAND II)"), std::string::npos) << text;
    setMeasurementOn(form, 0, false);
    EXPECT_TRUE(measurementsShortOfBands(form).empty());
}

}  // namespace
}  // namespace ostrelic
