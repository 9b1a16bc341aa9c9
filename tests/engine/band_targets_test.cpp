// Bands with targets as typed, and the margin held to a check of every point against its
// band's target.
#include <gtest/gtest.h>

#include <cmath>

#include "matching/band_targets.h"
#include "matching/reflection.h"

namespace ostrelic::testing {
namespace {

// Parsing yields either a band or a reason as text. With a faulty band std::get throws, so a slip
// in a test's own band text fails that test at once.
BandTarget bandOf(std::string_view text) { return std::get<BandTarget>(parseBandTarget(text)); }

// The edges are kept as typed as well as in numbers. The unit comes from the text after the @: a
// bare number is a VSWR, and the ending dB makes it a power level.
TEST(BandTarget, ReadsEdgesAndTargets) {
    const BandTarget plain = bandOf("617:960");
    EXPECT_EQ(plain.lowText, "617");
    EXPECT_EQ(plain.highMHz, 960);
    EXPECT_FALSE(plain.target);
    const BandTarget vswr = bandOf("1710:2200@2.5");
    EXPECT_EQ(vswr.target, 2.5);
    EXPECT_EQ(vswr.unit, TargetUnit::Vswr);
    const BandTarget db = bandOf("2300:2690@-1.5dB");
    EXPECT_EQ(db.target, -1.5);
    EXPECT_EQ(db.unit, TargetUnit::Decibel);
    EXPECT_EQ(bandOf("800:800").lowMHz, 800);  // one frequency is a band
}

// The ending dB decides which reason is given: "@0dB" and "@dB" get the power message, and "@" and
// "@abc" the VSWR one. A VSWR of exactly 1 and a level of exactly 0 dB are refused, both being the
// perfect match, and "nan" must not slip through as a number.
TEST(BandTarget, RefusesWithTheFault) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"617-960", "band edges must be LO:HI in MHz"},
        {"960:617", "the low edge lies above the high edge"},
        {"617:x", "band edge 'x' is not a number"},
        {"617:960@1", "a VSWR target must be a number above 1"},
        {"617:960@0.5", "a VSWR target must be a number above 1"},
        {"617:960@", "a VSWR target must be a number above 1"},
        {"617:960@abc", "a VSWR target must be a number above 1"},
        {"617:960@0dB", "a power target must be a number of dB below 0"},
        {"617:960@dB", "a power target must be a number of dB below 0"},
        {"617:960@nan", "a VSWR target must be a number above 1"},
    };
    for (const auto& c : cases) {
        const auto result = parseBandTarget(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
        EXPECT_EQ(std::get<std::string>(result), c.reason) << c.text;
    }
}

// An empty result of targetsProblem means that the bands are acceptable. Bands without any target
// are acceptable too, so allTargeted is what tells whether a margin can be worked out.
TEST(BandTarget, TargetsAreOnEveryBandAndInTheObjectivesUnit) {
    const std::vector<BandTarget> none = {bandOf("1:2"), bandOf("3:4")};
    const std::vector<BandTarget> some = {bandOf("1:2@3"), bandOf("3:4")};
    const std::vector<BandTarget> vswr = {bandOf("1:2@3"), bandOf("3:4@2")};
    const std::vector<BandTarget> db = {bandOf("1:2@-1dB"), bandOf("3:4@-3dB")};
    EXPECT_FALSE(targetsProblem(none, TargetUnit::Vswr));
    EXPECT_FALSE(allTargeted(none));
    EXPECT_EQ(targetsProblem(some, TargetUnit::Vswr), "targets on some bands only: give every band one");
    EXPECT_FALSE(targetsProblem(vswr, TargetUnit::Vswr));
    EXPECT_TRUE(allTargeted(vswr));
    EXPECT_EQ(targetsProblem(vswr, TargetUnit::Decibel), "with --objective power a target is a level in dB, e.g. @-1.5dB");
    EXPECT_EQ(targetsProblem(db, TargetUnit::Vswr), "a target in dB needs --objective power");
    EXPECT_FALSE(targetsProblem(db, TargetUnit::Decibel));
}

// Points at 0.7..3.6 GHz in steps of 0.1, with figures that vary from point to point.
struct Points {
    // In GHz, whereas the band edges are in MHz. This is the reason for the factor of 1000 in the
    // direct check.
    std::vector<double> freq;
    std::vector<PointFigure> figures;
};
Points points() {
    Points p;
    // Counting in whole numbers and dividing avoids the drift of adding 0.1 again and again, and
    // gives 30 points with both ends included.
    for (int k = 7; k <= 36; ++k) {
        // The first figure stays within 0.05 to 0.45 and the second within 0.3 to 0.9, so the VSWR
        // and the logarithm below are finite at each point.
        p.freq.push_back(k / 10.0);
        p.figures.push_back({0.05 + 0.4 * std::fabs(std::sin(k * 1.3)), 0.3 + 0.6 * std::fabs(std::cos(k * 0.7))});
    }
    return p;
}

// The margin's meaning said point by point: every band meets its target exactly when each of
// its points does, and the margin is the largest of the points' own ratios or shortfalls.
TEST(BandMargin, IsTheWorstPointOfTheWorstBand) {
    const Points p = points();
    // Each set keeps to one unit, which lets the first band's unit speak for the whole set further
    // down.
    const std::vector<std::vector<BandTarget>> sets = {
        {bandOf("700:960@3"), bandOf("1710:2200@2.2"), bandOf("2300:2690@2.5"), bandOf("3300:3600@1.8")},
        {bandOf("700:960@4"), bandOf("900:1000@4")},  // overlapping bands share a point
        {bandOf("700:960@-3dB"), bandOf("1710:2200@-1.5dB"), bandOf("3300:3600@-0.5dB")},
        {bandOf("700:3600@-6dB")},
    };
    for (const auto& bands : sets) {
        const auto members = bandMembers(p.freq, bands);
        const double margin = marginOf(p.figures, bands, members);
        // Starting from minus infinity lets the first point set the value, which is needed because
        // dB margins can be negative.
        double direct = -INFINITY;
        bool everyPointMeets = true;
        for (const BandTarget& b : bands)
            for (std::size_t k = 0; k < p.freq.size(); ++k) {
                // The small allowance keeps a point on the edge inside the band when the
                // conversion from GHz to MHz rounds to just beside it.
                if (p.freq[k] * 1000 < b.lowMHz - 1e-9 || p.freq[k] * 1000 > b.highMHz + 1e-9) continue;
                const PointFigure& f = p.figures[k];
                // The VSWR is divided by its target and the dB level subtracted from it. Larger is
                // worse in both, so one maximum serves the two units.
                const double own = b.unit == TargetUnit::Vswr ? exactVswrOfMagnitude(f.magnitude) / *b.target
                                                              : *b.target - 10 * std::log10(f.power);
                direct = std::max(direct, own);
                everyPointMeets = everyPointMeets && (b.unit == TargetUnit::Vswr ? exactVswrOfMagnitude(f.magnitude) <= *b.target
                                                                                 : 10 * std::log10(f.power) >= *b.target);
            }
        EXPECT_EQ(margin, direct);
        // The limit depends on the unit: a ratio is met up to 1, a shortfall in dB up to 0.
        EXPECT_EQ(targetsMet(margin, bands.front().unit), everyPointMeets);
        // The search's form: each point against its own goal, the largest of those.
        const std::vector<double> goals = pointGoals(p.freq, bands);
        double byGoal = -INFINITY;
        for (std::size_t k = 0; k < goals.size(); ++k)
            if (!std::isnan(goals[k]))
                byGoal = std::max(byGoal, bands.front().unit == TargetUnit::Vswr
                                              ? exactVswrOfMagnitude(p.figures[k].magnitude) / goals[k]
                                              : goals[k] - 10 * std::log10(p.figures[k].power));
        EXPECT_EQ(byGoal, margin);
    }
}

// A point's goal is the strictest target of the bands it lies in, both edges included.
TEST(BandMargin, APointsGoalIsTheStrictestOfItsBands) {
    // At 0.85 and 0.9 GHz the first two bands overlap. For VSWR the smaller target wins, 2 over 3,
    // and for power the higher level, -1 dB over -3 dB.
    const std::vector<double> freq = {0.8, 0.85, 0.9, 0.95, 1.0, 1.2};
    const auto goalsOf = [&](std::vector<BandTarget> bands) { return pointGoals(freq, bands); };
    const auto vswr = goalsOf({bandOf("800:900@3"), bandOf("850:950@2"), bandOf("1000:1100@2.5")});
    const auto db = goalsOf({bandOf("800:900@-3dB"), bandOf("850:950@-1dB")});
    // The lists stop at the last point inside a band. Any point beyond the end must have NaN as
    // its goal: 1.2 GHz for VSWR, and 1.0 and 1.2 GHz for power.
    const std::vector<double> vswrGoals = {3, 2, 2, 2, 2.5}, dbGoals = {-3, -1, -1, -1};
    for (std::size_t k = 0; k < freq.size(); ++k) {
        if (k < vswrGoals.size()) EXPECT_EQ(vswr[k], vswrGoals[k]) << k;
        else EXPECT_TRUE(std::isnan(vswr[k])) << k;
        if (k < dbGoals.size()) EXPECT_EQ(db[k], dbGoals[k]) << k;
        else EXPECT_TRUE(std::isnan(db[k])) << k;
    }
}

// A band that holds no point still gets its entry, an empty one, so the lists stay in step with
// the bands.
TEST(BandMargin, MembersIncludeBothEdges) {
    const std::vector<double> freq = {0.8, 0.9, 1.0, 1.1};
    const auto members = bandMembers(freq, std::vector<BandTarget>{bandOf("900:1000"), bandOf("2000:3000")});
    EXPECT_EQ(members[0], (std::vector<std::size_t>{1, 2}));
    EXPECT_TRUE(members[1].empty());
}

}  // namespace
}  // namespace ostrelic::testing
