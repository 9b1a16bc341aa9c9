// `ostrelic-cli render` gives the very picture of the window's plot surface: the same file,
// ladder, bands and display set up through the form the way a user does, on an image surface
// in this process, and the program's PNG compared pixel for pixel.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>

#include "charts/image_surface.h"
#include "form/actions.h"
#include "form/ladder_slots.h"
#include "support/cli_run.h"

namespace ostrelic::testing {
namespace {

namespace fs = std::filesystem;

struct Slot {
    int kind;   // the window's kind index
    int entry;  // index in the slot's value list
};

struct Band {
    const char* low;
    const char* high;
};

struct RenderCase {
    const char* what;
    const char* display;  // smith, vswr or rl
    std::vector<Slot> ladder;
    std::optional<Band> bands[2];
};

const char* const kKindWords[] = {"series-l", "shunt-l", "series-c", "shunt-c"};

Display displayOf(const std::string& word) {
    return static_cast<Display>(std::find(kDisplayWords.begin(), kDisplayWords.end(), word) - kDisplayWords.begin());
}

// The window, offscreen: a form on an image surface with the dialog answered by the test.
struct Window {
    ScriptedServices services;
    ImageSurface surface;
    Form1 form{services, surface};

    explicit Window(const std::string& file) {
        form.valueListFolders = {std::string(OSTRELIC_SOURCE_DIR) + "/assets"};
        EXPECT_TRUE(openWindow(form));
        services.dialogAnswers.push_back(file);
        clickLoadFile(form);
    }

    // A user builds the ladder slot by slot and returns its command-line text.
    std::string buildLadder(const std::vector<Slot>& ladder) {
        std::string text;
        for (std::size_t m = 0; m < ladder.size(); ++m) {
            switchSlot(form, m, true);
            pickKind(form, m, partKindAt(ladder[m].kind));
            pickEntry(form, m, ladder[m].entry);
            if (!text.empty()) text += ',';
            text += std::string(kKindWords[ladder[m].kind]) + "=" + slotAt(form, m).value.text;
        }
        return text;
    }

    // A user switches the band on, then types each edge into its box and leaves the box; a
    // refused edge keeps the focus in its box, so the user gets no further.
    void switchBandOn(std::size_t b, const Band& band) {
        switchBand(form, b, true);
        for (const BandEdge edge : {BandEdge::Low, BandEdge::High}) {
            enterBandEdge(form, b, edge, edge == BandEdge::Low ? band.low : band.high);
            if (!services.messages.empty()) return;
        }
    }
};

int countColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

class CliRender : public ::testing::Test {
protected:
    void expectSamePicture(const std::string& file, const RenderCase& c) {
        SCOPED_TRACE(std::string(c.what) + " on " + file);
        Window window(file);
        const std::string ladder = window.buildLadder(c.ladder);
        std::vector<std::string> args{"render", file, "--display", c.display};
        if (!ladder.empty()) args.insert(args.end(), {"--ladder", ladder});
        for (std::size_t b = 0; b < 2; ++b) {
            if (!c.bands[b]) continue;
            window.switchBandOn(b, *c.bands[b]);
            args.insert(args.end(), {b == 0 ? "--band1" : "--band2",
                                     std::string(c.bands[b]->low) + ":" + c.bands[b]->high});
        }
        pickDisplay(window.form, displayOf(c.display));

        const std::string png = makeTempFolder() + "/chart.png";
        args.insert(args.end(), {"--out", png});
        const CliRun run = runCliProgram(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");

        const QImage drawn = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
        const QImage shown = window.surface.image().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), QSize(336, 336));
        ASSERT_EQ(shown.size(), drawn.size());
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_EQ(differing, 0);

        // Not two blank pictures: the matched trace (thin, or under a band that covers all of
        // it) and each band that is on are there.
        const QRgb bandColours[] = {qRgb(0x00, 0x00, 0xFF), qRgb(0x00, 0xFF, 0x00)};
        EXPECT_GT(countColour(drawn, qRgb(0x00, 0x80, 0x80)) + countColour(drawn, bandColours[0]), 0)
            << "matched trace";
        for (int b = 0; b < 2; ++b) {
            if (c.bands[b]) {
                EXPECT_GT(countColour(drawn, bandColours[b]), 0) << "band " << b;
            }
        }
    }
};

const RenderCase kCases[] = {
    {"Smith display, no slot", "smith", {}, {}},
    {"VSWR display, a series L and band I", "vswr", {{0, 5}}, {Band{"900", "1100"}, std::nullopt}},
    {"return loss, two slots and both bands", "rl", {{3, 4}, {0, 8}}, {Band{"850", "1000"}, Band{"1700", "2100"}}},
    {"Smith display, four slots and both bands", "smith", {{3, 2}, {1, 10}, {2, 6}, {0, 3}},
     {Band{"824", "894"}, Band{"1850", "1990"}}},
    {"bands on the data's own edges and on one point", "rl", {{1, 7}},
     {Band{"800", "2500"}, Band{"1500", "1500"}}},
};

// A resonant antenna from 0.8 to 2.5 GHz: a series RLC of 30 ohm, 20 nH and 1 pF.
std::string syntheticAntenna() {
    std::string text = "! series RLC\n# MHz S RI R 50\n";
    for (int i = 0; i <= 170; ++i) {
        const double f = 800 + 10.0 * i, w = 2 * 3.14159265358979 * f * 1e6;
        const double r = 30, x = w * 20e-9 - 1 / (w * 1e-12);
        const double den = (r + 50) * (r + 50) + x * x;
        const double re = ((r - 50) * (r + 50) + x * x) / den, im = (2 * 50 * x) / den;
        text += std::to_string(f) + " " + std::to_string(re) + " " + std::to_string(im) + "\n";
    }
    return text;
}

TEST_F(CliRender, SamePixelsAsTheWindow) {
    const std::string file = writeTempFile("rlc.s1p", syntheticAntenna());
    for (const auto& c : kCases) expectSamePicture(file, c);
}

TEST_F(CliRender, RealFile) {
    const fs::path file = fs::path(OSTRELIC_SHARED_REAL) / "as_asus_wifi.s1p";
    if (!fs::exists(file)) GTEST_SKIP() << "real measurement files not present";
    for (const auto& c : kCases) expectSamePicture(file.string(), c);
}

// An edge outside the file is refused with the window's own message, when its box is left,
// and the tool names the edge and the file's range; nothing is written.
TEST_F(CliRender, EdgesOutsideTheFileAreRefusedAsTheWindowRefusesThem) {
    const std::string file = writeTempFile("pcs.s1p", "# GHz S RI R 50\n1.7 0.5 0.3\n2.2 0.1 0.1\n");
    const struct {
        const char* what;
        int band;
        Band edges;
        const char* refused;
    } cases[] = {
        {"BAND I of a file above it", 0, {"824", "894"}, "824"},
        {"an upper edge beyond the file", 1, {"1850", "2500"}, "2500"},
        {"a lower edge beyond the file, checked first", 1, {"2300", "1990"}, "2300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window window(file);
        window.switchBandOn(c.band, c.edges);
        ASSERT_EQ(window.services.messages.size(), 1u);
        std::string message = window.services.messages[0];
        ASSERT_TRUE(message.starts_with("Out of frequency range!\n")) << message;
        EXPECT_NE(message.find(std::string(", ") + c.refused + " MHz, lies outside the measurement (" +
                               window.form.Label4.Caption() + ")."),
                  std::string::npos)
            << message;
        std::replace(message.begin(), message.end(), '\n', ' ');

        const std::string png = makeTempFolder() + "/chart.png";
        const std::string option = c.band == 0 ? "--band1" : "--band2";
        const CliRun run = runCliProgram({"render", file, "--display", "rl", option,
                                          std::string(c.edges.low) + ":" + c.edges.high, "--out", png});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "ostrelic-cli: band edge outside '" + file + "': " + message + " (" + option + ")\n");
        EXPECT_FALSE(fs::exists(png));
    }
}

TEST_F(CliRender, FailuresWriteNoImage) {
    const std::string folder = makeTempFolder();
    const std::string refused = writeTempFile("db.s1p", "# GHz S DB R 50\n1 -10 30\n");
    const std::string good = writeTempFile("ant.s1p", "# GHz S RI R 50\n1 0.5 0.3\n2 0.1 0.1\n");
    CliRun run = runCliProgram({"render", refused, "--display", "smith", "--out", folder + "/a.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ostrelic-cli: cannot load '" + refused + "': File format is not supported !!! " +
                           "Decibel-angle (DB) data is not read; save or export the measurement with RI " +
                           "(real-imaginary) or MA (magnitude-angle) data.\n");
    EXPECT_FALSE(fs::exists(folder + "/a.png"));

    run = runCliProgram({"render", good, "--display", "smith", "--out", folder + "/missing/a.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;

    run = runCliProgram({"render", good, "--display", "polar", "--out", folder + "/a.png"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("ostrelic-cli: display must be smith, vswr or rl: 'polar'\n", 0), 0u) << run.err;
}

}  // namespace
}  // namespace ostrelic::testing
