#include "polish/polish.h"

#include <nlopt.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

#include "matching/reflection.h"

namespace ostrelic {
namespace {

// How far the optimiser goes: enough evaluations for four parts to settle, a relative step in
// the values far below what the ±2 % check can see.
constexpr int kMaxEvaluations = 4000;
constexpr double kValueTolerance = 1e-10;
constexpr int kRounds = 4;

// What the search ranks a ladder by, point by point: a term per scored point whose largest
// over the points orders ladders as the search's worst does (search.h). Without targets the
// reflection magnitude stands for the VSWR (the exact VSWR rises with it), and the delivered
// power, times the radiation efficiency where there is one, is negated; with targets the term
// is the point's margin itself, and a point without a target has none.
class Ranking {
public:
    explicit Ranking(const SearchInput& input) : objective_(input.objective) {
        for (const SearchMeasurement& m : input.measurements) {
            margin_ = margin_ || !m.goals.empty();
            for (std::size_t k = 0; k < m.targets.size(); ++k) {
                goal_.push_back(m.goals.empty() ? kNoGoal : m.goals[k]);
                efficiency_.push_back(m.efficiency.empty() ? 1.0 : m.efficiency[k]);
            }
        }
        for (std::size_t t = 0; t < goal_.size(); ++t)
            if (!margin_ || goal_[t] == goal_[t]) bounded_.push_back(t);
    }

    bool margin() const { return margin_; }
    bool efficiency() const { return std::any_of(efficiency_.begin(), efficiency_.end(), [](double e) { return e != 1; }); }
    // The points whose term bounds the worst, ascending.
    const std::vector<std::size_t>& bounded() const { return bounded_; }

    double term(std::size_t t, const LadderScore::PointScore& s) const {
        const double total = efficiency_[t] * s.delivered;
        if (!margin_) return objective_ == Objective::Vswr ? s.magnitude : -total;
        return objective_ == Objective::Vswr ? exactVswrOfMagnitude(s.magnitude) / goal_[t]
                                             : goal_[t] - 10 * std::log10(total);
    }
    double worst(const std::vector<LadderScore::PointScore>& scores) const {
        double bad = -std::numeric_limits<double>::infinity();
        for (const std::size_t t : bounded_) bad = std::max(bad, term(t, scores[t]));
        return bad;
    }
    // term(t, s) <= x in a form that stays finite where the term does not (a magnitude of 1, a
    // power of 0): the same inequality, each side taken through a function that rises.
    double excess(std::size_t t, const LadderScore::PointScore& s, double x) const {
        if (!margin_) return term(t, s) - x;
        if (objective_ == Objective::Vswr) {  // VSWR/g <= x: |Γ| <= (g·x − 1)/(g·x + 1)
            const double v = goal_[t] * x;
            return s.magnitude - (v - 1) / (v + 1);
        }
        return std::pow(10.0, (goal_[t] - x) / 10) - efficiency_[t] * s.delivered;  // e·p >= 10^((g − x)/10)
    }
    // Whether a worst `candidate` improves on `current` by more than kPolishGain of it: a lower
    // magnitude, VSWR margin or power negated; in dB, by as many dB as a power kPolishGain
    // higher is.
    bool clearlyBetter(double candidate, double current) const {
        if (!margin_ && objective_ == Objective::Vswr) {  // by the VSWR, not the magnitude
            candidate = exactVswrOfMagnitude(candidate);
            current = exactVswrOfMagnitude(current);
        }
        if (margin_ && objective_ == Objective::Power) return current - candidate > 10 * std::log10(1 + kPolishGain);
        return current - candidate > kPolishGain * std::fabs(current);
    }

private:
    static constexpr double kNoGoal = std::numeric_limits<double>::quiet_NaN();
    Objective objective_;
    bool margin_ = false;
    std::vector<double> goal_, efficiency_;  // per scored point
    std::vector<std::size_t> bounded_;
};

// One combination being polished: its free parts, which the optimiser moves by their
// logarithms, and the best ladder seen so far, at first the combination's own.
class Problem {
public:
    Problem(const SearchInput& input, const LadderScore& score, const Combination& c)
        : ranking_(input), score_(score), ranges_(polishRanges(input, c)) {
        for (const ChosenPart& part : c.ladder) best_.push_back({part.kind, part.candidate.value});
        for (std::size_t m = 0; m < ranges_.size(); ++m)
            if (!ranges_[m].fixed) free_.push_back(m);
        bestBadness_ = badness(best_);
    }

    std::size_t dimension() const { return free_.size(); }
    // The polished ladder's figures, with the worst it was polished by where that is the
    // margin or the total efficiency.
    Polished result() const {
        Polished out{best_, score_.figures(best_), std::nullopt, std::nullopt};
        if (ranking_.margin()) out.margin = bestBadness_;
        else if (ranking_.efficiency()) out.worstTotal = -bestBadness_;
        return out;
    }

    // The scores of the values exp(u), each kept within its range; the best ladder seen is kept.
    const std::vector<LadderScore::PointScore>& scoresAt(const double* u) {
        Ladder ladder = best_;
        for (std::size_t i = 0; i < free_.size(); ++i) {
            const PartRange& r = ranges_[free_[i]];
            ladder[free_[i]].value = std::clamp(std::exp(u[i]), r.low, r.high);
        }
        const double bad = badness(ladder);
        if (bad < bestBadness_) {
            bestBadness_ = bad;
            best_ = ladder;
        }
        return scores_;
    }

    // One run of the optimiser from the best ladder so far: the minimax form, minimise x with
    // every bounded point's term at most x.
    void optimise() {
        const unsigned n = static_cast<unsigned>(free_.size()) + 1;  // the values, then x
        nlopt_opt opt = nlopt_create(NLOPT_LN_COBYLA, n);
        if (!opt) return;
        std::vector<double> x(n), low(n), high(n), step(n, std::log1p(kPolishMove));
        for (std::size_t i = 0; i < free_.size(); ++i) {
            const PartRange& r = ranges_[free_[i]];
            x[i] = std::log(*best_[free_[i]].value);
            low[i] = std::log(r.low);
            high[i] = std::log(r.high);
            x[i] = std::clamp(x[i], low[i], high[i]);
        }
        x[n - 1] = bestBadness_;
        low[n - 1] = -HUGE_VAL;
        high[n - 1] = HUGE_VAL;
        step[n - 1] = 0.01;
        nlopt_set_lower_bounds(opt, low.data());
        nlopt_set_upper_bounds(opt, high.data());
        nlopt_set_initial_step(opt, step.data());
        nlopt_set_xtol_rel(opt, kValueTolerance);
        nlopt_set_maxeval(opt, kMaxEvaluations);
        nlopt_set_min_objective(
            opt, [](unsigned n, const double* x, double*, void*) { return x[n - 1]; }, nullptr);
        const std::vector<std::size_t>& bounded = ranking_.bounded();
        const std::vector<double> tolerances(bounded.size(), 0.0);
        nlopt_add_inequality_mconstraint(
            opt, static_cast<unsigned>(bounded.size()),
            [](unsigned m, double* result, unsigned n, const double* x, double*, void* data) {
                auto& self = *static_cast<Problem*>(data);
                const auto& scores = self.scoresAt(x);
                for (unsigned i = 0; i < m; ++i) {
                    const std::size_t t = self.ranking_.bounded()[i];
                    result[i] = self.ranking_.excess(t, scores[t], x[n - 1]);
                }
            },
            this, tolerances.data());
        double value = 0;
        nlopt_optimize(opt, x.data(), &value);  // whatever it returns, the best point seen is kept
        nlopt_destroy(opt);
    }

    // Takes single-part moves of ±kPolishMove while the best of them improves clearly; whether
    // any was taken.
    bool climb() {
        bool moved = false;
        while (true) {
            std::optional<Ladder> bestMove;
            double bestMoveBadness = bestBadness_;
            for (const std::size_t m : free_)
                for (const double factor : {1 + kPolishMove, 1 - kPolishMove}) {
                    Ladder move = best_;
                    move[m].value = std::clamp(*best_[m].value * factor, ranges_[m].low, ranges_[m].high);
                    const double bad = badness(move);
                    if (ranking_.clearlyBetter(bad, bestBadness_) && (!bestMove || bad < bestMoveBadness)) {
                        bestMove = move;
                        bestMoveBadness = bad;
                    }
                }
            if (!bestMove) return moved;
            best_ = *bestMove;
            bestBadness_ = bestMoveBadness;
            moved = true;
        }
    }

private:
    double badness(const Ladder& ladder) {
        score_.pointScores(ladder, scores_);
        return ranking_.worst(scores_);
    }

    Ranking ranking_;
    const LadderScore& score_;
    std::vector<PartRange> ranges_;
    Ladder best_;
    std::vector<std::size_t> free_;
    std::vector<LadderScore::PointScore> scores_;
    double bestBadness_ = 0;
};

}  // namespace

std::vector<PartRange> polishRanges(const SearchInput& input, const Combination& c) {
    std::vector<PartRange> ranges;
    for (std::size_t m = 0; m < c.ladder.size(); ++m) {
        const ChosenPart& part = c.ladder[m];
        PartRange range;
        if (m < input.ladder.size() && !input.ladder[m].fixed() && part.candidate.value > 0)
            for (const KindValues& k : input.ladder[m].kinds) {
                if (k.kind != part.kind) continue;
                for (const Candidate& candidate : k.candidates) {
                    if (!(candidate.value > 0)) continue;
                    range.low = range.fixed ? candidate.value : std::min(range.low, candidate.value);
                    range.high = range.fixed ? candidate.value : std::max(range.high, candidate.value);
                    range.fixed = false;
                }
            }
        if (range.fixed || !(range.low < range.high)) range = {part.candidate.value, part.candidate.value, true};
        ranges.push_back(range);
    }
    return ranges;
}

Polished polishCombination(const SearchInput& input, const LadderScore& score, const Combination& c) {
    Problem problem(input, score, c);
    if (problem.dimension() > 0)
        for (int round = 0; round < kRounds; ++round) {
            problem.optimise();
            if (!problem.climb()) break;
        }
    return problem.result();
}

std::vector<Polished> polishAll(const SearchInput& input, const std::vector<Combination>& best) {
    const LadderScore score(input.measurements, input.models);
    std::vector<Polished> out(best.size());
    std::atomic<std::size_t> next{0};
    // Each result is polished on its own, so the answer is the same for any number of threads.
    const auto work = [&] {
        for (std::size_t i; (i = next++) < best.size();) out[i] = polishCombination(input, score, best[i]);
    };
    const unsigned cores = input.threads ? input.threads : usableCores();
    const std::size_t threads = std::min<std::size_t>(cores, best.size());
    {
        std::vector<std::jthread> pool;
        try {
            for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
        } catch (const std::system_error&) {
            // A process that may start no more threads polishes on those it has.
        }
        work();
    }
    return out;
}

}  // namespace ostrelic
