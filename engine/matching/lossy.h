#pragma once
// The ladder with real parts, and the share of the source's available power that reaches the
// antenna. A part of reactance X (normalised to 50 ohm) and loss tangent δ = 1/Q has the
// impedance |X|·δ + jX; a series part adds it to the impedance so far, a shunt part adds its
// admittance to the admittance so far.
//
// The power figures step from the antenna toward the source: of the power that enters a
// part's port, the share η passes on toward the antenna, η = Re(Z)/Re(Z + z) after a series
// part z on Z and Re(Y)/Re(Y + y) after a shunt part y on Y = 1/Z, which is Re(Z)/(Re(Z) +
// Re(y)·|Z|²). The share of the available power that enters the ladder is 1 − |Γin|², so the
// antenna receives (1 − |Γin|²)·Πη, the transducer gain.
//
// The limits, where a formula has none:
// - A series part with an endless resistance (Q = 0) or reactance blocks: an open from there on.
// - A shunt part with an endless resistance or inductance carries no current: the impedance
//   passes through. A 0-nH inductor or an endless capacitance shorts the line, lossy or not.
// - A part with no reactance (0 nH in series) has no resistance either, whatever its Q.
// - At 0 Hz the parts are ideal (part_model.h): an inductor shorts, a capacitor blocks.
// - No power passes into an open, a short or any impedance without a positive resistance
//   (a pure reactance, a measured |Γ| of 1 or more): the antenna receives 0 there, and so
//   does it behind a part that blocks or shorts.
// - A squared reflection above 1 (a measured |Γ| above 1) leaves no power to share: the
//   delivered and dissipated shares are 0, the reflected share is what it is.
#include <span>
#include <vector>

#include "matching/ladder.h"
#include "matching/part_model.h"

namespace ostrelic {

// The losses of the parts at one point: for each family 1/Q and 1/(1 + 1/Q²).
struct FamilyLoss {
    double delta = 0, k = 1;
};
struct PointLoss {
    FamilyLoss inductor, capacitor;
};

inline FamilyLoss familyLossOf(double delta) { return {delta, 1 / (1 + sq(delta))}; }
inline PointLoss pointLossAt(const PartModels& models, double w) {
    return {familyLossOf(lossTangentAt(models.inductor, w)), familyLossOf(lossTangentAt(models.capacitor, w))};
}

// The resistance |x|·δ of a part of reactance x; none without reactance.
inline double lossResistance(double x, double delta) { return x == 0 ? 0 : std::fabs(x) * delta; }

// A series impedance rho + j·xi (rho ≥ 0) on z; eta gets the share that passes on.
inline Impedance lossySeries(Impedance z, double rho, double xi, double& eta) {
    const Impedance n = settled({z.r + rho, z.x + xi});
    eta = n.open || !(z.r > 0) ? 0 : z.r / (z.r + rho);
    return n;
}

// A shunt admittance g + j·b (g ≥ 0) on z, not open: z/(1 + z·y), with the reciprocal of the
// squared magnitude of the denominator formed once, as the ideal shunt parts do.
inline Impedance lossyShunt(Impedance z, double g, double b, double& eta) {
    const double dr = (1 + z.r * g) - z.x * b, di = z.r * b + z.x * g;
    const double den = sq(dr) + sq(di);
    if (den == 0) {  // resonance with a purely reactive impedance
        eta = 0;
        return kOpen;
    }
    const double d = 1 / den;
    const Impedance n = settled({d * (z.r * dr + z.x * di), d * (z.x * dr - z.r * di)});
    eta = n.open || !(z.r > 0) ? 0 : z.r / (z.r + g * (sq(z.r) + sq(z.x)));
    return n;
}

// The parts, each at angular frequency w (rad/ns) with value v (nH or pF) and its family's
// loss; the reactances and susceptances are those of the ideal parts.
inline Impedance lossySeriesL(Impedance z, double w, double v, FamilyLoss loss, double& eta) {
    if (z.open) {
        eta = 0;
        return z;
    }
    const double t = (w * v) / 50;
    return lossySeries(z, lossResistance(t, loss.delta), t, eta);
}

inline Impedance lossySeriesC(Impedance z, double w, double v, FamilyLoss loss, double& eta) {
    if (z.open || w * v == 0) {
        eta = 0;
        return kOpen;
    }
    const double p = 20 / (w * v);
    return lossySeries(z, lossResistance(p, loss.delta), -p, eta);
}

// The admittance of the inductor's |t|·δ + jt is (δ − j·sign t)·k/|t|, k = 1/(1 + δ²).
inline Impedance lossyShuntL(Impedance z, double w, double v, FamilyLoss loss, double& eta) {
    const double t = (w * v) / 50;
    eta = 1;
    if (!std::isfinite(t) || !std::isfinite(loss.delta)) return z;
    eta = 0;
    if (t == 0) return kShort;
    if (z.open) return settled({lossResistance(t, loss.delta), t});
    const double u = loss.k / t;
    return lossyShunt(z, loss.delta * std::fabs(u), -u, eta);
}

// The admittance of the capacitor's |1/b|·δ − j/b is (δ + j·sign b)·|b|·k.
inline Impedance lossyShuntC(Impedance z, double w, double v, FamilyLoss loss, double& eta) {
    const double b = (w * v) * 0.05;
    eta = 0;
    if (!std::isfinite(b)) return kShort;
    if (!std::isfinite(loss.delta)) {
        eta = 1;
        return z;
    }
    if (z.open) return settled({lossResistance(-1 / b, loss.delta), -1 / b});
    const double c = b * loss.k;
    return lossyShunt(z, loss.delta * std::fabs(c), c, eta);
}

inline Impedance applyLossyPart(PartKind kind, Impedance z, double w, double v, const PointLoss& loss, double& eta) {
    switch (kind) {
        case PartKind::SeriesL: return lossySeriesL(z, w, v, loss.inductor, eta);
        case PartKind::ShuntL: return lossyShuntL(z, w, v, loss.inductor, eta);
        case PartKind::SeriesC: return lossySeriesC(z, w, v, loss.capacitor, eta);
        case PartKind::ShuntC: return lossyShuntC(z, w, v, loss.capacitor, eta);
    }
    eta = 1;
    return z;
}

// The share of the power entering an impedance that it takes in: 1 where it has a positive
// resistance, else 0.
inline double acceptedShare(Impedance z) { return !z.open && z.r > 0 ? 1 : 0; }

// The impedance after the lossy ladder at one point, and the product of the shares η.
struct LossyImpedance {
    Impedance z;
    double eta = 1;
};
// One point at a time in plain arithmetic: the form the tests hold the lanes of applyLossyLadder
// and the two-port's ABCD form to; nothing else needs it.
LossyImpedance evaluateLossyLadder(std::span<const LadderPart> ladder, Impedance z, double w, const PointLoss& loss);

// Shares of the power available from the 50-ohm source: to the antenna, back to the source,
// into the parts.
struct PowerFractions {
    double delivered = 0, reflected = 0, dissipated = 0;
    bool operator==(const PowerFractions&) const = default;
};

// The shares from the ladder's input reflection and the product of the shares η.
inline PowerFractions powerFractions(Reflection in, double eta) {
    const double reflected = sq(in.re) + sq(in.im);
    const double entering = reflected < 1 ? 1 - reflected : 0;
    const double delivered = entering * eta;
    return {delivered, reflected, entering - delivered};
}

// Ideal parts lose nothing: the antenna receives 1 − |Γin|², exactly.
inline PowerFractions idealPowerFractions(Impedance antenna, Reflection in) {
    const PowerFractions shares = powerFractions(in, acceptedShare(antenna));
    return {shares.delivered, shares.reflected, 0};  // no tiny remainder where nothing enters
}

// The shares in dB as a person reads them: the power delivered (0 dB or below), and the two
// losses behind it (0 dB or above), by mismatch (what does not enter the ladder) and in the
// parts, which add up to the delivered power's dB. Nothing lost in the parts is 0 dB even
// where nothing enters.
struct PowerDb {
    double delivered = 0, mismatchLoss = 0, dissipativeLoss = 0;
};
inline PowerDb powerInDb(const PowerFractions& p) {
    const double entering = p.reflected < 1 ? 1 - p.reflected : 0;
    // 0 − x rather than −x: no loss reads 0, not −0.
    return {10 * std::log10(p.delivered), 0 - 10 * std::log10(entering),
            p.dissipated == 0 ? 0 : 0 - 10 * std::log10(p.delivered / entering)};
}

// Where the power figures of n points go.
struct PowerPoints {
    std::span<double> delivered, reflected, dissipated;
};

// The ladder of applyLadder with the parts of the models, and the power figures of every
// point. Without models (ideal parts) the matched arrays are exactly applyLadder's.
void applyLossyLadder(std::span<const LadderPart> ladder, const PartModels& models, const LadderPoints& points,
                      const PowerPoints& power);

}  // namespace ostrelic
