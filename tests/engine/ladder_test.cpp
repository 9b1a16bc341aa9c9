// The engine's ladder function, called on plain arrays, gives what the window's CalcMatching
// gives through its controls, bit for bit: on the shipped examples and on points that are
// open or at 0 Hz, for ladders of every kind and length, values that are no number included.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "form/antenna_points.h"
#include "import/measurement.h"
#include "matching/ladder.h"
#include "support/data.h"
#include "support/fakes.h"

namespace ostrelic::testing {
namespace {

using enum PartKind;

struct Slot {
    PartKind kind;
    Entry value;
};

const std::vector<std::vector<Slot>> kLadders = {
    {},
    {{SeriesL, Entry::of(10.0)}},
    {{ShuntC, Entry::of(1.5)}, {SeriesL, Entry::of(10.0)}},
    {{ShuntL, Entry::of(4.7)}, {SeriesC, Entry::of(2.2)}, {ShuntC, Entry::of(0.8)}},
    {{SeriesL, Entry::of(3.3)}, {ShuntL, Entry::of(12.0)}, {SeriesC, Entry::of(1.5)}, {ShuntC, Entry::of(0.8)}},
    {{SeriesC, Entry::of(0.0)}, {ShuntL, Entry::of(0.0)}},                      // a block, then a short
    {{ShuntC, Entry::of(std::string("n/a"))}, {SeriesL, Entry::of(std::string("5.6"))}},  // texts
    {{ShuntL, Entry::empty()}, {SeriesC, Entry::of(std::numeric_limits<double>::max())}},
};

// The measured points of a sweep: the examples' files, or points set straight into the state.
struct Sweep {
    std::string name;
    std::vector<double> freq, omega, r, x;
};

Sweep sweepOfState(const std::string& name, const WindowState& s) {
    const AntennaPoints p = antennaPoints(s);
    const auto copy = [](std::span<const double> a) { return std::vector<double>(a.begin(), a.end()); };
    return {name, copy(p.freq), copy(p.omega), copy(p.r), copy(p.x)};
}

std::vector<Sweep> sweeps() {
    std::vector<Sweep> all;
    for (const auto& entry : std::filesystem::directory_iterator(OSTRELIC_SOURCE_DIR "/assets/examples")) {
        FormFixture fx;
        if (fx.form.openDataFile(entry.path().string())) all.push_back(sweepOfState(entry.path().filename(), fx.form.state));
    }
    // 0 Hz, an open, a short, a pure reactance and a resistance too large to square.
    WindowState s;
    setMeasured(s, {{0.0, 1, 0}, {0.5, 1, 0}, {1.0, 0, 0}, {1.5, 0, -1.2}, {2.0, 1e200, 3}, {2.5, 0.3, 0.7}});
    s.RMeas[0][2] = kOpenResistance;
    s.XMeas[0][2] = 0;
    all.push_back(sweepOfState("synthetic", s));
    return all;
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

TEST(EngineLadder, EqualsCalcMatchingBitForBit) {
    const auto all = sweeps();
    ASSERT_EQ(all.size(), 4u) << "three shipped examples and the synthetic sweep";
    for (const Sweep& sweep : all) {
        for (const auto& slots : kLadders) {
            FormFixture fx;
            WindowState& s = fx.form.state;
            std::vector<SweepPoint> points;
            for (std::size_t k = 0; k < sweep.freq.size(); ++k) points.push_back({sweep.freq[k], sweep.r[k], sweep.x[k]});
            setMeasured(s, points);
            std::vector<LadderPart> ladder;
            for (std::size_t m = 0; m < slots.size(); ++m) {
                setLadderSlot(fx.form, static_cast<int>(m), listIndexOf(slots[m].kind), slots[m].value);
                const Entry& v = slots[m].value;
                std::optional<double> number;
                if (v.isNumber()) number = v.number;
                if (v.isText()) number = strictParse(v.text, fx.form.locale);
                ladder.push_back({slots[m].kind, number});
            }
            // The window's own procedure on its state, by their names: what the engine is held to.
            fx.form.CalcMatching(s.CompValue, s.GamReMatched, s.GamImMatched, s.SwrMatched);

            const std::size_t n = sweep.freq.size();
            std::vector<double> r(n), x(n), gamRe(n), gamIm(n), swr(n);
            applyLadder(ladder, {sweep.omega, sweep.r, sweep.x, r, x, gamRe, gamIm, swr});
            int mismatches = 0;
            for (std::size_t k = 0; k < n; ++k) {
                const bool same = sameBits(r[k], s.RWork[k + 1]) && sameBits(x[k], s.XWork[k + 1]) &&
                                  sameBits(gamRe[k], s.GamReMatched[0][k + 1]) &&
                                  sameBits(gamIm[k], s.GamImMatched[0][k + 1]) && sameBits(swr[k], s.SwrMatched[0][k + 1]);
                mismatches += same ? 0 : 1;
            }
            EXPECT_EQ(mismatches, 0) << sweep.name << ", ladder of " << slots.size() << " slots";
        }
    }
}

TEST(EngineLadder, OpensAndZeroHertzGiveTheirLimits) {
    // A series C blocks at 0 Hz; a shunt C across an open is its own reactance; an open stays
    // held as the largest resistance.
    const std::vector<double> omega = {0.0, 2 * kPi};
    std::vector<double> r = {1, kOpenResistance}, x = {0, 0}, gamRe(2), gamIm(2), swr(2);
    const LadderPart series{SeriesC, 1.0}, shunt{ShuntC, 1.0};
    const std::vector<LadderPart> ladder = {series, shunt};
    applyLadder(ladder, {omega, r, x, r, x, gamRe, gamIm, swr});  // in place
    EXPECT_EQ(r[0], kOpenResistance);  // blocked, and a 0-Hz shunt C leaves the open open
    EXPECT_EQ(gamRe[0], 1);
    EXPECT_EQ(gamIm[0], 0);
    const double b = (2 * kPi * 1.0) * 0.05;
    EXPECT_TRUE(sameBits(x[1], -1 / b));
    EXPECT_EQ(r[1], 0);
}

}  // namespace
}  // namespace ostrelic::testing
