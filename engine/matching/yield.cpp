#include "matching/yield.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "matching/kind.h"

namespace ostrelic {
namespace {

// A 64-bit finaliser with full avalanche: neighbouring samples and parts give unrelated numbers.
std::uint64_t mix(std::uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Whether a board meets every target: the margin is the largest pointMargin of any band point,
// so it is within its limit exactly when each point's is, and the first point beyond it
// settles the board without scoring the rest.
bool boardMeets(const YieldInput& in, std::span<const LadderPart> board) {
    for (std::size_t b = 0; b < in.bands.size(); ++b)
        for (const std::size_t k : in.members[b]) {
            const LadderScore::PointScore s = in.score->pointScore(board, k);
            const PointFigure f{s.magnitude, in.efficiency.empty() ? s.delivered : in.efficiency[k] * s.delivered};
            if (!targetsMet(pointMargin(in.bands[b], f), in.bands[b].unit)) return false;
        }
    return true;
}

std::size_t countRange(const YieldInput& in, std::span<const LadderPart> ladder, std::size_t first, std::size_t last) {
    std::vector<LadderPart> board(ladder.begin(), ladder.end());
    std::size_t met = 0;
    for (std::size_t s = first; s < last; ++s) {
        for (std::size_t p = 0; p < ladder.size(); ++p) {
            const auto& tolerance = isCapacitor(ladder[p].kind) ? in.capacitorTolerance : in.inductorTolerance;
            if (!ladder[p].value || !tolerance) continue;
            board[p].value = sampledValue(*ladder[p].value, tolerance->of(*ladder[p].value), yieldUniform(in.seed, s, p));
        }
        if (boardMeets(in, board)) ++met;
    }
    return met;
}

}  // namespace

double yieldUniform(std::uint64_t seed, std::uint64_t sample, std::uint64_t part) {
    const std::uint64_t bits = mix(mix(mix(seed) ^ sample) ^ part);
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

double sampledValue(double value, double tolerance, double u) { return std::max(0.0, value - tolerance + 2 * tolerance * u); }

void pointFigures(const YieldInput& in, std::span<const LadderPart> ladder, std::vector<LadderScore::PointScore>& work,
                  std::vector<PointFigure>& out) {
    in.score->pointScores(ladder, work);
    out.resize(work.size());
    for (std::size_t k = 0; k < work.size(); ++k)
        out[k] = {work[k].magnitude, in.efficiency.empty() ? work[k].delivered : in.efficiency[k] * work[k].delivered};
}

std::size_t yieldCount(const YieldInput& in, std::span<const LadderPart> ladder) {
    const unsigned cores = in.threads ? in.threads : usableCores();
    const std::size_t workers = std::clamp<std::size_t>(in.samples / 256, 1, cores);
    // Each sample is drawn from its own number and counted once; the sum of whole counts is the
    // same however the samples are split.
    std::vector<std::size_t> counts(workers, 0);
    {
        std::vector<std::jthread> threads;
        for (std::size_t w = 1; w < workers; ++w) {
            const std::size_t first = in.samples * w / workers, last = in.samples * (w + 1) / workers;
            try {
                threads.emplace_back([&, w, first, last] { counts[w] = countRange(in, ladder, first, last); });
            } catch (const std::system_error&) {
                counts[w] = countRange(in, ladder, first, last);  // no thread to be had: count it here
            }
        }
        counts[0] = countRange(in, ladder, 0, in.samples / workers);
    }
    std::size_t met = 0;
    for (const std::size_t c : counts) met += c;
    return met;
}

}  // namespace ostrelic
