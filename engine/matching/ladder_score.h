#pragma once
// One ladder's figures over the scored points of a search's measurements, with the search's
// own arithmetic: what a front end or a refinement of the search's answers compares with it.
#include <span>
#include <vector>

#include "matching/ladder.h"
#include "matching/lossy.h"
#include "matching/search.h"

namespace ostrelic {

class LadderScore {
public:
    LadderScore(const std::vector<SearchMeasurement>& measurements, const PartModels& models);

    // At each scored point, in the search's order: the reflection magnitude at the ladder's
    // input and the share of the available power the antenna receives.
    struct PointScore {
        double magnitude = 0, delivered = 0;
    };
    void pointScores(std::span<const LadderPart> ladder, std::vector<PointScore>& out) const;
    // The same at the scored point t alone.
    PointScore pointScore(std::span<const LadderPart> ladder, std::size_t t) const;

    // The worst and mean figures, as the search gives them (no robust worst).
    Figures figures(std::span<const LadderPart> ladder) const;

    std::size_t points() const { return w_.size(); }
    // Scored point t as pointScore starts from it: its angular frequency, the antenna's settled
    // impedance, the share of the power it accepts; and whether the parts are ideal.
    double omega(std::size_t t) const { return w_[t]; }
    Impedance antenna(std::size_t t) const { return z0_[t]; }
    double accepted(std::size_t t) const { return accepted_[t]; }
    bool ideal() const { return models_.ideal(); }

private:
    std::vector<double> w_;
    std::vector<Impedance> z0_;
    std::vector<PointLoss> loss_;
    std::vector<double> accepted_;
    PartModels models_;
};

}  // namespace ostrelic
