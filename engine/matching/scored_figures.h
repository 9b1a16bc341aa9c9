#pragma once
// The worst and the mean over the scored points of a matched trace, taken point by point in
// their order: the figures the search's answer, the readout and the joint figures give.
#include <algorithm>
#include <cstddef>
#include <limits>

#include "matching/reflection.h"
#include "matching/search.h"

namespace ostrelic {

class ScoredFigures {
public:
    // A point: the reflection magnitude at the ladder's input and the share of the available
    // power the antenna receives.
    void add(double magnitude, double delivered) {
        if (magnitude > worstMagnitude_) worstMagnitude_ = magnitude, worstPoint_ = count_;
        sumVswr_ += exactVswrOfMagnitude(magnitude);
        worstDelivered_ = std::min(worstDelivered_, delivered);
        sumDelivered_ += delivered;
        ++count_;
    }

    // The worst VSWR is that of the largest magnitude: (1 + a) / (1 − a) in correctly rounded
    // steps never falls as a rises (each step is monotonic, and infinity from 1 on lies above
    // every finite value), so it is bit for bit the largest VSWR of the points. Without a
    // point the worst VSWR is 0 (the start, −1, gives it) and the means are not numbers.
    Figures figures() const {
        const auto n = static_cast<double>(count_);
        return {exactVswrOfMagnitude(worstMagnitude_), sumVswr_ / n, worstDelivered_, sumDelivered_ / n, std::nullopt};
    }
    double worstMagnitude() const { return worstMagnitude_; }
    // The first point of the largest magnitude, counted from 0.
    std::size_t worstPoint() const { return worstPoint_; }
    std::size_t count() const { return count_; }

private:
    double worstMagnitude_ = -1;  // below every magnitude
    double worstDelivered_ = std::numeric_limits<double>::infinity();
    double sumVswr_ = 0, sumDelivered_ = 0;
    std::size_t worstPoint_ = 0, count_ = 0;
};

}  // namespace ostrelic
