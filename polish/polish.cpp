#include "polish/polish.h"

#include <nlopt.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

namespace ostrelic {
namespace {

// How far the optimiser goes: enough evaluations for four parts to settle, a relative step in
// the values far below what the ±2 % check can see.
constexpr int kMaxEvaluations = 4000;
constexpr double kValueTolerance = 1e-10;
constexpr int kRounds = 4;

// The objective's worst figure as a number to minimise, whose order is the figures': the worst
// VSWR rises with the largest reflection magnitude, so that magnitude stands for it.
double badnessOf(Objective objective, const std::vector<LadderScore::PointScore>& scores) {
    double bad = -std::numeric_limits<double>::infinity();
    for (const auto& s : scores) bad = std::max(bad, objective == Objective::Vswr ? s.magnitude : -s.delivered);
    return bad;
}

// One combination being polished: its free parts, which the optimiser moves by their
// logarithms, and the best ladder seen so far, at first the combination's own.
class Problem {
public:
    Problem(const SearchInput& input, const LadderScore& score, const Combination& c)
        : objective_(input.objective), score_(score), ranges_(polishRanges(input, c)) {
        for (const ChosenPart& part : c.ladder) best_.push_back({part.kind, part.candidate.value});
        for (std::size_t m = 0; m < ranges_.size(); ++m)
            if (!ranges_[m].fixed) free_.push_back(m);
        bestBadness_ = badness(best_);
    }

    std::size_t dimension() const { return free_.size(); }
    const Ladder& best() const { return best_; }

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

    // One run of the optimiser from the best ladder so far.
    void optimise() {
        const unsigned n = static_cast<unsigned>(free_.size()) + 1;  // the values, then t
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
        const std::vector<double> tolerances(score_.points(), 0.0);
        nlopt_add_inequality_mconstraint(
            opt, static_cast<unsigned>(score_.points()),
            [](unsigned m, double* result, unsigned n, const double* x, double*, void* data) {
                auto& self = *static_cast<Problem*>(data);
                const auto& scores = self.scoresAt(x);
                for (unsigned i = 0; i < m; ++i)
                    result[i] = (self.objective_ == Objective::Vswr ? scores[i].magnitude : -scores[i].delivered) -
                                x[n - 1];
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
        Figures current = score_.figures(best_);
        while (true) {
            std::optional<Ladder> bestMove;
            Figures bestFigures = current;
            for (const std::size_t m : free_)
                for (const double factor : {1 + kPolishMove, 1 - kPolishMove}) {
                    Ladder move = best_;
                    move[m].value = std::clamp(*best_[m].value * factor, ranges_[m].low, ranges_[m].high);
                    const Figures f = score_.figures(move);
                    if (clearlyBetter(objective_, f, current) && (!bestMove || better(f, bestFigures))) {
                        bestMove = move;
                        bestFigures = f;
                    }
                }
            if (!bestMove) return moved;
            best_ = *bestMove;
            bestBadness_ = badness(best_);
            current = bestFigures;
            moved = true;
        }
    }

private:
    double badness(const Ladder& ladder) {
        score_.pointScores(ladder, scores_);
        return badnessOf(objective_, scores_);
    }
    bool better(const Figures& a, const Figures& b) const {
        return objective_ == Objective::Vswr ? a.worstVswr < b.worstVswr : a.worstDelivered > b.worstDelivered;
    }

    Objective objective_;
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

bool clearlyBetter(Objective objective, const Figures& candidate, const Figures& current) {
    if (objective == Objective::Vswr) return current.worstVswr - candidate.worstVswr > kPolishGain * current.worstVswr;
    return candidate.worstDelivered - current.worstDelivered > kPolishGain * current.worstDelivered;
}

Polished polishCombination(const SearchInput& input, const LadderScore& score, const Combination& c) {
    Problem problem(input, score, c);
    if (problem.dimension() > 0)
        for (int round = 0; round < kRounds; ++round) {
            problem.optimise();
            if (!problem.climb()) break;
        }
    return {problem.best(), score.figures(problem.best())};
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
