// Every real measurement file either loads with the points its text holds or is refused
// for a named reason. The shared collection may be absent (a plain clone); a few small
// files with permissive licences ship with the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "import/measurement.h"
#include "matching/reflection.h"
#include "form/captions.h"

namespace ostrelic {
namespace {

namespace fs = std::filesystem;

// Loads real measurement files and compares each outcome with a table keyed by file name. A row
// holds either the point count, the end frequencies and the raw numbers of the first and last
// points, or the text of the refusal. checkFolder walks a folder, finds each file's row and hands
// both to checkFile, and the count it returns shows whether files are absent. Further tests look
// closely at single files and compare one measurement stored in different formats. Tests that need
// the shared folder skip when it is not there.
struct RawCheck {
    double a, b;  // the two numbers as the file writes them
    long line;
};

// One expected outcome. For a refused file only the refusal text is compared; for a loaded one
// everything but that text.
struct RealFile {
    std::size_t points;  // 0: refused
    double firstGHz, lastGHz;
    RawCheck first, last;
    const char* refusal;
};

RealFile loads(std::size_t n, double f1, double f2, RawCheck first, RawCheck last) {
    return {n, f1, f2, first, last, ""};
}
// The zero count is what checkFile takes as the mark of a refusal, so a loaded row must never have
// a count of 0.
RealFile refused(const char* reason) { return {0, 0, 0, {}, {}, reason}; }

const char* const kTwoVariables =
    "Line 6: the file sweeps more than one variable; only a frequency sweep can be read.";

// Built on the first call and returned by reference: checkFolder compares an iterator from one
// call with end() from another, which is valid only within the same map. Keys are case-sensitive,
// as in skrf_190ghz_tx.S2P, and a repeated key would silently keep a single row.
const std::map<std::string, RealFile>& expectations() {
    static const std::map<std::string, RealFile> table{
        {"as_amazon_wifi.s2p", loads(501, 0.001, 6, {1.00763, -0.0155043, 2}, {-0.00514197, 0.365666, 502})},
        {"as_asus_wifi.s1p", loads(501, 0.001, 6, {1.00513, -0.00789559, 2}, {-0.217716, 0.0708934, 502})},
        {"as_netgear_wifi.s1p", loads(501, 0.001, 6, {1.00704, -0.0118569, 2}, {0.247757, 0.23989, 502})},
        {"citijl_hfss_varlist.cit",
         loads(13, 12, 18, {-0.07517356, -0.2106189, 33}, {-0.2139976, -0.3264143, 45})},
        {"citijl_seg_list.cit",
         loads(10, 1, 4, {0.86303E-1, -8.98651E-1, 11}, {-7.78350E-1, 5.72082E-1, 20})},
        {"citijl_wire_mesh_ma.cit", loads(12, 5, 60, {0.99936922437258524, 177.66982730151619, 43},
                                          {0.98699945611771056, 151.79217701165291, 54})},
        {"edges3_ant_db.s1p", refused(kNotSupportedText)},
        {"edges_antsim_crlf.s1p", loads(641, 0.04, 0.2, {-0.079618507952091605, -0.23355780579773999, 2},
                                        {-0.232478472713778, 0.054721446859364503, 642})},
        {"librevna_isolation_solt.s2p",
         loads(501, 0.001, 6, {-0.001666425262, 0.002822235459, 2}, {-0.008909206837, 0.007446285337, 502})},
        {"librevna_murata_db.s2p", refused(kNotSupportedText)},
        {"loop_20m_ma.s1p", loads(500, 0.01365, 0.01435, {0.83398, 132.11, 3}, {0.83092, 110.99, 502})},
        {"lwa_ant_ns_db.s1p", refused(kNotSupportedText)},
        {"nvs_atten0643_db.s2p", refused(kNotSupportedText)},
        {"nvs_atten0643_ma.s2p", loads(1601, 0.05, 7, {0.004818, -122.23828, 7}, {0.110363, -3.00342, 1607})},
        {"nvs_atten0643_ri.s2p", loads(1601, 0.05, 7, {-0.00257, -0.004076, 7}, {0.110211, -0.005783, 1607})},
        {"nvs_datacomment.s1p",
         loads(11, 0.14, 0.143072339, {-0.720544874, -0.074467673, 2}, {-0.536502182, 0.186390563, 12})},
        {"nvs_db.s2p", refused(kNotSupportedText)},
        {"nvs_ft240-43_2020pt.s1p", refused("More than 1601 points.")},
        {"nvs_ma.s2p", loads(10, 0.01, 0.1, {0.915, -63.193, 2}, {0.75, -158.996, 11})},
        {"nvs_one_point.s1p", loads(1, 0.028, 0.028, {0, 0, 2}, {0, 0, 2})},
        // Two lines swapped: the frequencies go back at line 5.
        {"nvs_unordered.s1p",
         refused("Line 5: the frequency is not above the one before; the frequencies must rise.")},
        {"nvs_vna_r2.s2p",
         loads(1020, 0.0005, 0.9, {-3.33238E-001, 1.80018E-004, 7}, {-1.27646E-001, 3.19690E-001, 1026})},
        {"skrf_190ghz_tx.S2P", loads(801, 140, 220, {+1.2252435857E-001, -6.0499525269E+001, 10},
                                     {+3.5191395375E-001, +1.1852983376E+002, 810})},
        {"skrf_ansys_v2.ts",
         refused("Line 14: more than two ports; only one- and two-port files can be read.")},
        {"skrf_arbitrary_freq_crlf.s2p",
         loads(4, 1e-9, 20e-9, {0.0217920488, -0.151514165, 6}, {0.00458796245, -0.193689477, 9})},
        {"skrf_citi_1p_8510_ri.cti",
         loads(5, 1e-9, 5e-9, {-1.31189E-3, -1.47980E-3, 15}, {0.65892E-4, -9.61571E-4, 19})},
        {"skrf_citi_1p_ads_magangle.cti", refused(kTwoVariables)},
        {"skrf_citi_2p_ads_ri.cti", refused(kTwoVariables)},
        {"skrf_citi_2p_dbangle.cti", refused("Line 8: the DATA line names neither RI nor MA.")},
        {"skrf_citi_2p_momentum.cti",
         loads(249, 1e-5, 100, {0.000136593593, -3.33171537e-07, 276}, {-0.106962514, -0.10239874, 524})},
        {"skrf_clarity_tabs.S2P", refused(kNotSupportedText)},
        {"skrf_hfss_oneport.s1p", loads(401, 500, 750, {0.19809297485488139, -75.12776572697453, 7},
                                        {0.1716134018216175, -91.291606448022776, 1607})},
        {"skrf_metas_short_crlf.s1p",
         loads(5, 0, 40, {1.0, 0.0, 4}, {-0.30901699437494734, -0.9510565162951536, 8})},
        {"skrf_msl_load_10000pt.s1p", refused("More than 1601 points.")},
        {"skrf_ring_slot.s2p",
         loads(201, 75, 110, {-0.503723180993, 0.457844804761, 4}, {-0.763093783155, -0.388240678114, 204})},
        {"skrf_ring_slot_meas.s1p", loads(101, 75, 109.999999992, {-0.067684517179, 0.659208635995, 4},
                                          {-0.871806027248, 0.177393311906, 204})},
        {"skrf_rs_zvr_db.s2p", refused(kNotSupportedText)},
        {"titorx_ads_crlf.citi", refused(kTwoVariables)},
    };
    return table;
}

// A fatal assertion here leaves only this function, so checkFolder goes on to the next file.
void checkFile(const fs::path& path, const RealFile& want) {
    const auto outcome = loadMeasurementFile(path.string());
    if (want.points == 0) {
        // Must come first, since std::get throws when the variant holds the other type.
        ASSERT_TRUE(std::holds_alternative<LoadFailure>(outcome));
        EXPECT_EQ(loadFailureText(std::get<LoadFailure>(outcome)), want.refusal);
        return;
    }
    // The streamed message is evaluated only when the assertion fails, so std::get<LoadFailure> is
    // not reached for a loaded file.
    ASSERT_TRUE(std::holds_alternative<Measurement>(outcome)) << std::get<LoadFailure>(outcome).message;
    const Measurement& m = std::get<Measurement>(outcome);
    // want.points is not 0 here, so passing this also makes front() and back() of the points
    // valid.
    ASSERT_EQ(m.points.size(), want.points);
    // Frequencies may differ by 4 units in the last place; the raw numbers below must be equal to
    // the last bit.
    EXPECT_DOUBLE_EQ(m.points.front().Freq, want.firstGHz);
    EXPECT_DOUBLE_EQ(m.points.back().Freq, want.lastGHz);
    // The frequency is copied from the loaded point itself, which leaves only the two numbers and
    // the line to compare.
    EXPECT_EQ(m.raw.front(), (RawPoint{m.raw.front().freq, want.first.a, want.first.b, want.first.line}));
    EXPECT_EQ(m.raw.back(), (RawPoint{m.raw.back().freq, want.last.a, want.last.b, want.last.line}));
    // Some files hold magnitudes above 1, such as 1.00763 in as_amazon_wifi.s2p, yet the loaded
    // points must lie within the unit circle, up to rounding.
    for (const MeasuredPoint& p : m.points) EXPECT_LE(std::hypot(p.GamRe, p.GamIm), 1 + 1e-12);
}

// Checks every file of the folder against the table; returns how many were checked.
int checkFolder(const fs::path& folder) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Notes about the files and hidden entries are not measurements and need no row.
        if (name == "SOURCES.md" || name == "NOTICE" || name.starts_with(".")) continue;
        SCOPED_TRACE(name);
        const auto row = expectations().find(name);
        // A file added without a row fails the test by name, is not counted, and does not stop the
        // rest from being checked.
        if (row == expectations().end()) {
            ADD_FAILURE() << "no expectation for " << name;
            continue;
        }
        checkFile(entry.path(), row->second);
        // Counts files that have a row, whether or not their checks passed.
        ++checked;
    }
    return checked;
}

TEST(RealFiles, SharedCollectionLoadsOrIsRefusedForItsReason) {
    const fs::path folder = OSTRELIC_SHARED_REAL;
    if (!fs::is_directory(folder)) GTEST_SKIP() << "the shared measurement files are not here";
    // Each counted file has its own row, so equal numbers mean that no row's file is absent.
    EXPECT_EQ(checkFolder(folder), static_cast<int>(expectations().size()));
}

TEST(RealFiles, BundledFilesLoadOrAreRefusedForTheirReason) {
    // The bundled files are only a part of the table, so their number stands here and must change
    // when one is added or removed.
    EXPECT_EQ(checkFolder(fs::path(OSTRELIC_TESTDATA) / "real"), 8);
}

fs::path bundled(const char* name) { return fs::path(OSTRELIC_TESTDATA) / "real" / name; }

TEST(RealFiles, DelayedShortStartsWithAnIdealOpen) {
    // If the file were refused, std::get would throw and the test would fail.
    const auto m = std::get<Measurement>(loadMeasurementFile(bundled("skrf_metas_short_crlf.s1p").string()));
    EXPECT_EQ(m.points[0].GamRe, 1);
    // The file's first row is 1.0, 0.0. With a reflection of exactly 1, (1 + g) / (1 - g) divides
    // by zero, so a fixed resistance stands for the open.
    EXPECT_EQ(m.points[0].R, kOpenResistance);
    EXPECT_EQ(m.points[0].X, 0);
    // The ratio (1 + |g|) / (1 - |g|) has no finite value at |g| = 1; the loaded point carries
    // 2000 instead.
    EXPECT_NEAR(m.points[0].Swr, 2000, 1e-6);
    EXPECT_EQ(m.points[2].Freq, 20);
}

TEST(RealFiles, ReflectionAboveOneIsPulledOntoTheCircle) {
    const auto m = std::get<Measurement>(loadMeasurementFile(bundled("as_asus_wifi.s1p").string()));
    // About 1.005161, which brings the real part to 0.999969. The next check is exact, and
    // std::hypot might round the last bit differently from these powers.
    const double magnitude = std::pow(std::pow(1.00513, 2) + std::pow(-0.00789559, 2), 0.5);
    EXPECT_EQ(m.points[0].GamRe, 1.00513 / magnitude);
    EXPECT_NEAR(m.points[0].Swr, 2000, 1e-6);
}

// The first points show the two forms: magnitude 0.004818 at -122.23828 degrees has a real part of
// about -0.0025701, against -0.00257 in the RI file.
TEST(RealFiles, SameMeasurementInRiAndMaAgrees) {
    const fs::path folder = OSTRELIC_SHARED_REAL;
    if (!fs::is_directory(folder)) GTEST_SKIP() << "the shared measurement files are not here";
    const auto ri = std::get<Measurement>(loadMeasurementFile((folder / "nvs_atten0643_ri.s2p").string()));
    const auto ma = std::get<Measurement>(loadMeasurementFile((folder / "nvs_atten0643_ma.s2p").string()));
    // Fatal, because the loop indexes both lists by the length of the first.
    ASSERT_EQ(ri.points.size(), ma.points.size());
    for (std::size_t k = 0; k < ri.points.size(); ++k) {
        EXPECT_EQ(ri.points[k].Freq, ma.points[k].Freq);
        // Each file rounds to six decimals, so each side may be off by 0.5e-6; the rounded angle
        // adds only about 1e-8 at a magnitude of 0.11.
        EXPECT_NEAR(ri.points[k].GamRe, ma.points[k].GamRe, 1.1e-6);
        EXPECT_NEAR(ri.points[k].GamIm, ma.points[k].GamIm, 1.1e-6);
    }
}

}  // namespace
}  // namespace ostrelic

namespace ostrelic {
namespace {

// A function that returns a value cannot use ASSERT, so a refused file is recorded as a failure
// and gives an empty Measurement; the caller's size assertions then stop the test before it
// indexes anything.
Measurement example(const char* name) {
    const auto path = std::filesystem::path(OSTRELIC_SOURCE_DIR) / "assets" / "examples" / name;
    auto outcome = loadMeasurementFile(path.string());
    if (auto* failure = std::get_if<LoadFailure>(&outcome)) ADD_FAILURE() << name << ": " << failure->message;
    return std::holds_alternative<Measurement>(outcome) ? std::get<Measurement>(outcome) : Measurement{};
}

TEST(Examples, TheShippedExamplesLoadAndDescribeOneAntenna) {
    const Measurement ri = example("dualband_antenna_ri.s1p");
    const Measurement ma = example("dualband_antenna_ma.s1p");
    const Measurement seg = example("dualband_antenna_seg.cti");
    ASSERT_EQ(ri.points.size(), 151u);
    ASSERT_EQ(ma.points.size(), 151u);
    // From 0.7 to 2.2 GHz, steps of 25 MHz give 61 points and steps of 10 MHz give 151. Index 18
    // here and index 45 there are therefore both 1.15 GHz, the pair compared at the end.
    ASSERT_EQ(seg.points.size(), 61u);
    EXPECT_EQ(ri.points.front().Freq, 0.7);
    EXPECT_EQ(seg.points.back().Freq, 2.2);
    for (std::size_t k = 0; k < ri.points.size(); ++k) {
        EXPECT_NEAR(ri.points[k].GamRe, ma.points[k].GamRe, 2e-6);
        EXPECT_NEAR(ri.points[k].GamIm, ma.points[k].GamIm, 2e-6);
    }
    // The segment's points fall on every 25 MHz, the Touchstone files' on every 10 MHz.
    EXPECT_NEAR(seg.points[18].GamRe, ri.points[45].GamRe, 2e-6);
}

}  // namespace
}  // namespace ostrelic
