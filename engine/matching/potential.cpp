#include "matching/potential.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

namespace ostrelic {
namespace {

// The part of a ladder slot that adds the normalised reactance `reactance` in series at
// angular frequency w, as the ladder's own formulas take its value: x + (w·L)/50 for an
// inductor, x − 20/(w·C) for a capacitor.
LadderPart seriesPart(double reactance, double w) {
    if (reactance > 0) return {PartKind::SeriesL, 50 * reactance / w};
    return {PartKind::SeriesC, -20 / (w * reactance)};
}

// The part that adds the normalised susceptance `susceptance` in parallel: (w·C)·0.05 for a
// capacitor, −50/(w·L) for an inductor.
LadderPart shuntPart(double susceptance, double w) {
    if (susceptance > 0) return {PartKind::ShuntC, 20 * susceptance / w};
    return {PartKind::ShuntL, -50 / (w * susceptance)};
}

bool usable(const Ladder& ladder) {
    for (const LadderPart& part : ladder)
        if (!(std::isfinite(*part.value) && *part.value > 0)) return false;
    return true;
}

}  // namespace

std::vector<Ladder> matchingNetworks(double r, double x, double w) {
    std::vector<Ladder> networks;
    if (!(r > 0 && std::isfinite(r) && std::isfinite(x) && w > 0)) return networks;
    const auto add = [&](Ladder ladder) {
        if (usable(ladder)) networks.push_back(std::move(ladder));
    };
    // Series first: r + j(x + Xs) whose admittance has conductance 1 needs (x + Xs)² = r(1 − r);
    // its susceptance is then −(x + Xs)/r, which the shunt part cancels.
    if (r < 1) {
        const double root = std::sqrt(r * (1 - r));
        for (const double sign : {1.0, -1.0}) {
            const double reactance = -x + sign * root;
            if (reactance != 0) add({seriesPart(reactance, w), shuntPart(sign * root / r, w)});
        }
    }
    // Shunt first, the same in admittances: g + j(b + B) with resistance 1 needs (b + B)² = g(1 − g),
    // and leaves the reactance −(b + B)/g for the series part to cancel.
    const double m2 = r * r + x * x;
    const double g = r / m2, b = -x / m2;
    if (g < 1) {
        const double root = std::sqrt(g * (1 - g));
        for (const double sign : {1.0, -1.0}) {
            const double susceptance = -b + sign * root;
            if (susceptance != 0) add({shuntPart(susceptance, w), seriesPart(sign * root / g, w)});
        }
    }
    return networks;
}

namespace {

// The largest reflection magnitude whose exact VSWR is at most the level; -1 when not even a
// perfect match's is. (1 + a)/(1 − a) is formed from a by correctly rounded operations, the
// numerator rising and the positive denominator falling with a, and is +inf from 1 on: it never
// falls as a rises. So a magnitude meets the level exactly when it is at most this one, found by
// halving the range of the doubles from 0 to +inf, whose bit patterns are in their order.
double largestMagnitudeWithin(double level) {
    const auto within = [&](std::uint64_t bits) { return exactVswrOfMagnitude(std::bit_cast<double>(bits)) <= level; };
    std::uint64_t low = 0, high = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity());
    if (!within(low)) return -1;
    if (within(high)) return std::numeric_limits<double>::infinity();
    while (high - low > 1) {  // within(low), !within(high)
        const std::uint64_t middle = low + (high - low) / 2;
        (within(middle) ? low : high) = middle;
    }
    return std::bit_cast<double>(low);
}

// The points a network is held at go through the ladder's lanes a block at a time, each block
// the next points outward from the run so far; a block reaches at most kBlock − 1 points past
// the end of the run, and those results are only looked at, never counted.
constexpr std::size_t kBlock = 64;

class RunFinder {
public:
    RunFinder(const AntennaPoints& p, double level) : p_(p), limit_(largestMagnitudeWithin(level)) {}

    // The run of points around k that stay within the level under the ladder.
    std::pair<std::size_t, std::size_t> runAround(const Ladder& ladder, std::size_t k) {
        std::size_t first = k, last = k;
        const std::size_t n = p_.freq.size();
        while (last + 1 < n) {  // outward above k
            const std::size_t from = last + 1, count = std::min(kBlock, n - from);
            evaluate(ladder, from, count);
            std::size_t i = 0;
            while (i < count && within(i)) ++i;
            last += i;
            if (i < count) break;
        }
        while (first > 0) {  // and below, nearest first
            const std::size_t count = std::min(kBlock, first), from = first - count;
            evaluate(ladder, from, count);
            std::size_t i = count;
            while (i > 0 && within(i - 1)) --i;
            first = from + i;
            if (i > 0) break;
        }
        return {first, last};
    }

private:
    void evaluate(const Ladder& ladder, std::size_t from, std::size_t count) {
        const auto in = [&](std::span<const double> a) { return a.subspan(from, count); };
        const auto out = [&](std::array<double, kBlock>& a) { return std::span<double>(a).first(count); };
        applyLadder(ladder, {in(p_.omega), in(p_.r), in(p_.x), out(r_), out(x_), out(re_), out(im_), out(swr_)});
    }
    bool within(std::size_t i) const { return magnitudeOf(re_[i], im_[i]) <= limit_; }

    const AntennaPoints& p_;
    double limit_;
    std::array<double, kBlock> r_{}, x_{}, re_{}, im_{}, swr_{};
};

}  // namespace

std::vector<PointPotential> bandwidthPotential(const AntennaPoints& p, double level) {
    const std::size_t n = p.freq.size();
    std::vector<PointPotential> out(n);
    RunFinder finder(p, level);
    for (std::size_t k = 0; k < n; ++k) {
        PointPotential& best = out[k];
        best.first = best.last = k;
        for (Ladder& ladder : matchingNetworks(p.r[k], p.x[k], p.omega[k])) {
            // The run is contiguous around k, so it ends at the first point on either side that
            // fails: no point beyond can join it.
            const auto [first, last] = finder.runAround(ladder, k);
            const double width = 1000 * p.freq[last] - 1000 * p.freq[first];
            if (best.ladder.empty() || width > best.widthMHz) best = {first, last, width, std::move(ladder)};
        }
    }
    return out;
}

}  // namespace ostrelic
