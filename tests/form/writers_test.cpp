// What ostrelic-cli writes from the window state: the CSV table and the matched Touchstone file.
#include <gtest/gtest.h>

#include <sstream>

#include "form/writers.h"

namespace ostrelic::cli {
namespace {

using enum PartKind;

// Two points with distinct values in every column.
WindowState twoPoints() {
    WindowState s;
    s.NPoints = 2;
    // Points count from 1: entry 0 keeps its default, and the expected outputs have no row for it.
    for (std::size_t k = 1; k <= 2; ++k) {
        const double f = static_cast<double>(k);
        s.Freq[k] = 0.8 + f / 10;
        s.GamReMeas[0][k] = 0.1 * f;
        s.GamImMeas[0][k] = -0.2 * f;
        s.RMeas[0][k] = 1.5 * f;
        s.XMeas[0][k] = -0.25 * f;
        s.SwrMeas[0][k] = 1.001 + f;
        s.GamReMatched[0][k] = 0.01 * f;
        // A third and a sixth have no short decimal: the expected texts carry 16 and 17
        // significant digits, so a writer that rounded to 15 would fail.
        s.GamImMatched[0][k] = 1.0 / (3 * f);
        s.SwrMatched[0][k] = 2 * f;
    }
    s.Freq[3] = 99;  // beyond NPoints: never written
    return s;
}

TEST(TableWriter, HeaderThenOneLinePerPoint) {
    std::ostringstream out;
    writeTable(out, twoPoints());
    EXPECT_EQ(out.str(),
              "k,freq_ghz,gam_re_meas,gam_im_meas,r_meas,x_meas,swr_meas,gam_re_matched,gam_im_matched,swr_matched\n"
              "1,0.9,0.1,-0.2,1.5,-0.25,2.001,0.01,0.3333333333333333,2\n"
              "2,1,0.2,-0.4,3,-0.5,3.001,0.02,0.16666666666666666,4\n");
}

TEST(TableWriter, NoPointsGiveTheHeaderAlone) {
    std::ostringstream out;
    writeTable(out, WindowState{});
    EXPECT_EQ(out.str(), std::string(kTableHeader) + "\n");
}

// The source name holds a line break that must come out as a backslash and an n: written raw, it
// would put name.s1p on a line outside the comment. The data lines take the frequency and the two
// matched reflection parts, so the second point, at 0.8 + 2/10 GHz, reads 1, 0.02 and
// 0.16666666666666666.
TEST(TouchstoneWriter, OptionLineCommentsAndMatchedPoints) {
    std::ostringstream out;
    writeMatchedTouchstone(out, twoPoints(), "ostrelic-cli", "ant\nname.s1p", {{SeriesL, 10.0}, {ShuntC, 1.5}});
    EXPECT_EQ(out.str(),
              "! Matched reflection written by ostrelic-cli " OSTRELIC_VERSION "\n"
              "! Source: ant\\nname.s1p\n"
              "! Ladder (slot 0 at the antenna first): series-l=10,shunt-c=1.5\n"
              "# GHz S RI R 50\n"
              "0.9 0.01 0.3333333333333333\n"
              "1 0.02 0.16666666666666666\n");
}

}  // namespace
}  // namespace ostrelic::cli
