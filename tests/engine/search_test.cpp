// The search for the best values against plain brute force: every combination run through
// the ladder as CalcMatching runs it, scored and sorted. The same best ones with the same
// figures, bit for bit, for any number of threads; a stopped search gives nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stop_token>

#include "core/valuelist.h"
#include "matching/ladder.h"
#include "matching/search.h"
#include "support/fakes.h"

namespace ostrelic::testing {
namespace {

// Every combination, each scored from the ladder's results at all points.
std::vector<Combination> bruteForce(const SearchInput& in) {
    std::vector<Combination> all;
    std::vector<std::size_t> at(in.ladder.size(), 0);
    const std::size_t n = in.r.size();
    while (true) {
        std::vector<LadderPart> ladder;
        Combination c;
        for (std::size_t m = 0; m < in.ladder.size(); ++m) {
            c.ladder.push_back(in.ladder[m].candidates[at[m]]);
            ladder.push_back({in.ladder[m].kind, c.ladder.back().value});
        }
        std::vector<double> r = in.r, x = in.x, re(n), im(n), swr(n);
        applyLadder(ladder, {in.omega, in.r, in.x, r, x, re, im, swr});
        double sum = 0;
        for (std::size_t t : in.targets) {
            c.figures.worst = std::max(c.figures.worst, swr[t]);
            sum += swr[t];
        }
        c.figures.mean = sum / static_cast<double>(in.targets.size());
        all.push_back(c);
        std::size_t m = in.ladder.size();
        while (m-- > 0 && ++at[m] == in.ladder[m].candidates.size()) at[m] = 0;
        if (m == static_cast<std::size_t>(-1)) break;
    }
    std::stable_sort(all.begin(), all.end(), [](const Combination& a, const Combination& b) {
        if (a.figures.worst != b.figures.worst) return a.figures.worst < b.figures.worst;
        return a.figures.mean < b.figures.mean;  // stable: equal ones stay in entry order
    });
    all.resize(std::min(all.size(), in.best));
    return all;
}

// A random antenna: a smooth resonance with a few odd points (an open, a short, 0 Hz,
// a reflection above 1).
void randomSweep(std::mt19937_64& rng, SearchInput& in, std::size_t n) {
    std::uniform_real_distribution<double> u(0, 1);
    const double a = 0.2 + u(rng), b = 2 * u(rng), c = 1 + 4 * u(rng);
    for (std::size_t k = 0; k < n; ++k) {
        const double f = 0.5 + 2.0 * static_cast<double>(k) / static_cast<double>(n);
        in.omega.push_back(2 * kPi * f);
        in.r.push_back(a + 0.3 * f);
        in.x.push_back(b * std::sin(c * f));
    }
    switch (rng() % 5) {
        case 0: in.r[rng() % n] = kOpenResistance; break;
        case 1: in.r[rng() % n] = 0; break;
        case 2: in.omega[0] = 0; break;
        case 3: in.r[rng() % n] = -0.2; break;
        default: break;
    }
}

// A small list of values, with repeats (ties), a zero now and then, an entry that is text
// and an empty one (both left out).
std::vector<Entry> randomList(std::mt19937_64& rng) {
    std::vector<Entry> list;
    const std::size_t n = 2 + rng() % 4;
    for (std::size_t i = 0; i < n; ++i) {
        const auto roll = rng() % 10;
        if (roll == 0) list.push_back(Entry::of(std::string("n/a")));
        else if (roll == 1) list.push_back(Entry::empty());
        else if (roll == 2 && !list.empty()) list.push_back(list.front());
        else list.push_back(Entry::of(roll == 3 ? 0.0 : 0.1 * static_cast<double>(1 + rng() % 150)));
    }
    return list;
}

std::vector<std::size_t> randomTargets(std::mt19937_64& rng, std::size_t n) {
    const int count = static_cast<int>(n);
    std::array<std::int16_t, 4> idx{};
    for (auto& i : idx) i = static_cast<std::int16_t>(1 + rng() % n);
    if (rng() % 3 == 0) idx[1] = idx[0];  // a band that covers one point
    std::sort(idx.begin(), idx.begin() + 2);
    std::sort(idx.begin() + 2, idx.end());
    return targetPoints({rng() % 2 == 0, rng() % 2 == 0}, idx, count);
}

SearchInput randomProblem(std::mt19937_64& rng) {
    SearchInput in;
    randomSweep(rng, in, 3 + rng() % 40);
    in.targets = randomTargets(rng, in.r.size());
    for (std::size_t m = 0, slots = 1 + rng() % 4; m < slots; ++m) {
        std::vector<Candidate> candidates;
        while (candidates.empty()) candidates = candidatesOf(randomList(rng), NumberLocale{});
        in.ladder.push_back({kPartKinds[rng() % 4], candidates});
    }
    in.best = 1 + rng() % 12;
    return in;
}

TEST(Search, EqualsBruteForceForAnyNumberOfThreads) {
    std::mt19937_64 rng(2026);
    for (int i = 0; i < 300; ++i) {
        SearchInput in = randomProblem(rng);
        const auto expected = bruteForce(in);
        for (unsigned threads : {1u, 2u, 8u}) {
            in.threads = threads;
            const auto found = findBestValues(in, {});
            ASSERT_TRUE(found.has_value());
            ASSERT_EQ(*found, expected) << "problem " << i << ", " << threads << " threads, " << in.ladder.size()
                                        << " slots";
        }
    }
}

// The shipped examples, three slots of a few values each, over both bands.
TEST(Search, EqualsBruteForceOnTheShippedExamples) {
    std::mt19937_64 rng(7);
    for (const auto& file : std::filesystem::directory_iterator(OSTRELIC_SOURCE_DIR "/assets/examples")) {
        FormFixture fx;
        ASSERT_TRUE(fx.form.openDataFile(file.path().string()));
        const WindowState& s = fx.form.state;
        SearchInput in;
        for (int k = 1; k <= s.NPoints; ++k) {
            in.omega.push_back(s.Omega[k]);
            in.r.push_back(s.RMeas[0][k]);
            in.x.push_back(s.XMeas[0][k]);
        }
        const auto n = static_cast<std::int16_t>(s.NPoints);
        in.targets = targetPoints({true, true}, {static_cast<std::int16_t>(n / 5), static_cast<std::int16_t>(n / 4),
                                                 static_cast<std::int16_t>(n / 2), static_cast<std::int16_t>(n / 2 + 9)},
                                  n);
        for (int m = 0; m < 3; ++m) {
            std::vector<Candidate> values;
            for (int i = 0; i < 5; ++i) values.push_back({i, 0.2 + 0.7 * static_cast<double>(rng() % 40)});
            in.ladder.push_back({kPartKinds[rng() % 4], values});
        }
        in.threads = 4;
        EXPECT_EQ(findBestValues(in, {}), bruteForce(in)) << file.path();
    }
}

TEST(Search, EveryKindAloneAndTiesGoToTheEarlierEntries) {
    for (PartKind kind : kPartKinds) {
        SearchInput in;
        // A matched load: a part of 0 (or one that does nothing) ties with its repeat.
        in.omega = {2 * kPi, 4 * kPi};
        in.r = {1, 1};
        in.x = {0, 0};
        in.targets = {0, 1};
        const std::vector<Entry> list = {Entry::of(5.0), Entry::of(std::string("x")), Entry::of(2.0), Entry::of(2.0)};
        in.ladder = {{kind, candidatesOf(list, NumberLocale{})}};
        const auto found = findBestValues(in, {});
        ASSERT_TRUE(found.has_value());
        const auto expected = bruteForce(in);
        ASSERT_EQ(*found, expected);
        ASSERT_EQ(found->size(), 3u);
        // Entries 2 and 3 give the same figures: 2 ranks first.
        const auto at2 = std::find_if(found->begin(), found->end(), [](const Combination& c) { return c.ladder[0].entry == 2; });
        ASSERT_NE(at2 + 1, found->end());
        EXPECT_EQ((at2 + 1)->ladder[0].entry, 3);
    }
}

TEST(Search, NothingToSearchGivesNoCombination) {
    SearchInput in;
    in.omega = {1};
    in.r = {1};
    in.x = {0};
    in.targets = {0};
    in.ladder = {{PartKind::SeriesL, {}}};  // a list without a number
    EXPECT_EQ(findBestValues(in, {}), std::vector<Combination>{});
}

// A search of 10^8 combinations stopped at its first report of progress ends at once with
// nothing.
TEST(Search, StoppedSearchReturnsNothing) {
    SearchInput in;
    for (int k = 0; k < 400; ++k) {
        const double f = 0.7 + 2.0 * k / 399;
        in.omega.push_back(2 * kPi * f);
        in.r.push_back(0.4 + 0.3 * f);
        in.x.push_back(1.5 * std::sin(3 * f));
        in.targets.push_back(static_cast<std::size_t>(k));
    }
    std::vector<Candidate> values;
    for (int i = 0; i < 101; ++i) values.push_back({i, 0.5 + 0.2 * i});
    for (PartKind kind : {PartKind::SeriesL, PartKind::ShuntC, PartKind::SeriesL, PartKind::ShuntC})
        in.ladder.push_back({kind, values});
    in.threads = 2;
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(findBestValues(in, stop.get_token()), std::nullopt);
    std::stop_source later;
    int reports = 0;
    EXPECT_EQ(findBestValues(in, later.get_token(), [&](double) { ++reports, later.request_stop(); }), std::nullopt);
    EXPECT_GE(reports, 1);
}

TEST(SearchCandidates, AreTheValuesTheListShowsWhenChosen) {
    const NumberLocale comma{','};
    const std::vector<Entry> list = {Entry::of(2.2), Entry::empty(), Entry::of(std::string("tbd")),
                                     Entry::of(1.23456789012345678), Entry::of(std::string("3,3"))};
    const std::vector<Candidate> expected = {{0, 2.2}, {3, 1.23456789012346}, {4, 3.3}};
    EXPECT_EQ(candidatesOf(list, comma), expected);
    EXPECT_EQ(candidatesOf(list, NumberLocale{}), (std::vector<Candidate>{{0, 2.2}, {3, 1.23456789012346}}));
}

struct TargetCase {
    std::array<bool, 2> on;
    std::array<std::int16_t, 4> idx;
    std::vector<std::size_t> expected;
};

TEST(SearchTargets, AreThePointsTheBandSegmentsAreDrawnOver) {
    const std::vector<TargetCase> cases = {
        {{false, false}, {2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},  // no band on: every point
        {{true, false}, {2, 3, 4, 5}, {1, 2}},               // edges included
        {{true, true}, {2, 4, 3, 6}, {1, 2, 3, 4, 5}},       // overlapping bands: each point once
        {{false, true}, {2, 3, 5, 5}, {4}},                  // one point
        {{true, false}, {0, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},   // an edge outside the data draws nothing
        {{true, false}, {4, 2, 4, 5}, {0, 1, 2, 3, 4, 5}},   // reversed edges draw nothing
    };
    for (const TargetCase& c : cases) EXPECT_EQ(targetPoints(c.on, c.idx, 6), c.expected);
}

}  // namespace
}  // namespace ostrelic::testing
