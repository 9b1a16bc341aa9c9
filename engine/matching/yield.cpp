#include "matching/yield.h"

#include <algorithm>
#include <bit>
#include <system_error>
#include <thread>

#include "matching/kind.h"
#include "matching/lanes.h"
#include "matching/lossy.h"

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

// Every band's points, a point once per band that holds it, as the ladder's lanes take them:
// with ideal parts a board is scored a block of points at a time, the lanes computing what
// pointScore computes, bit for bit (lanes.h), so that it meets its targets exactly when it
// does point by point; the first block with a point beyond its target settles it.
class BandPoints {
public:
    explicit BandPoints(const YieldInput& in) {
        for (const BandTarget& band : in.bands) passing_.push_back(passingSquares(band));
        for (std::size_t b = 0; b < in.bands.size(); ++b)
            for (const std::size_t k : in.members[b]) {
                const Impedance z = in.score->antenna(k);
                point_.push_back(k), band_.push_back(b);
                omega_.push_back(in.score->omega(k));
                r_.push_back(heldResistance(z)), x_.push_back(heldReactance(z));
            }
    }
    bool meets(const YieldInput& in, std::span<const LadderPart> board) {
        parts_.clear();
        for (const LadderPart& part : board)
            if (part.value) parts_.push_back({listIndexOf(part.kind), *part.value});
        constexpr std::size_t kBlock = 64;
        double outR[kBlock], outX[kBlock], re[kBlock], im[kBlock], swr[kBlock];
        for (std::size_t from = 0; from < point_.size(); from += kBlock) {
            const std::size_t n = std::min(kBlock, point_.size() - from);
            lanes::active().ladder(parts_.data(), parts_.size(), &omega_[from], &r_[from], &x_[from],
                                   {outR, outX, re, im, swr}, n);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t k = point_[from + i];
                const Reflection g{re[i], im[i]};
                if (const auto& m2 = passing_[band_[from + i]]) {  // decided by the square alone
                    const double square = sq(g.re) + sq(g.im);
                    if (square < (*m2) * (1 - 1e-14)) continue;
                    if (square > (*m2) * (1 + 1e-14)) return false;
                }
                const double delivered = powerFractions(g, in.score->accepted(k)).delivered;
                const PointFigure f{magnitudeOf(g.re, g.im), in.efficiency.empty() ? delivered : in.efficiency[k] * delivered};
                const BandTarget& band = in.bands[band_[from + i]];
                if (!targetsMet(pointMargin(band, f), band.unit)) return false;
            }
        }
        return true;
    }

private:
    // For a VSWR target, the largest squared magnitude M whose point meets it: the exact VSWR of
    // its root over the target never falls as the square rises (each rounding keeps the order),
    // so a point meets the target when its square is below M and fails above. Squares within a
    // relative 1e-14 of M, far beyond the rounding of the root, are judged by pointMargin
    // itself. nullopt for a dB target (judged point by point) and where no square, or every
    // one, meets it.
    static std::optional<double> passingSquares(const BandTarget& band) {
        if (band.unit != TargetUnit::Vswr) return std::nullopt;
        const auto meets = [&](double m2) { return targetsMet(pointMargin(band, {powHalf(m2), 0}), band.unit); };
        if (!meets(0) || meets(4)) return std::nullopt;  // every passive point's square is below 4
        std::uint64_t lo = 0, hi = std::bit_cast<std::uint64_t>(4.0);
        while (hi - lo > 1) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            (meets(std::bit_cast<double>(mid)) ? lo : hi) = mid;
        }
        return std::bit_cast<double>(lo);
    }
    std::vector<std::optional<double>> passing_;  // per band
    std::vector<std::size_t> point_, band_;
    std::vector<double> omega_, r_, x_;
    std::vector<lanes::Part> parts_;
};

std::size_t countRange(const YieldInput& in, std::span<const LadderPart> ladder, std::size_t first, std::size_t last) {
    std::vector<LadderPart> board(ladder.begin(), ladder.end());
    std::optional<BandPoints> lanes;
    if (in.score->ideal()) lanes.emplace(in);
    std::size_t met = 0;
    for (std::size_t s = first; s < last; ++s) {
        if (in.stop.stop_requested()) break;
        for (std::size_t p = 0; p < ladder.size(); ++p) {
            const auto& tolerance = isCapacitor(ladder[p].kind) ? in.capacitorTolerance : in.inductorTolerance;
            if (!ladder[p].value || !tolerance) continue;
            board[p].value = sampledValue(*ladder[p].value, tolerance->of(*ladder[p].value), yieldUniform(in.seed, s, p));
        }
        if (lanes ? lanes->meets(in, board) : boardMeets(in, board)) ++met;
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
