#include "matching/two_port.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "matching/built_parts.h"

namespace ostrelic {
namespace {

Complex add(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
Complex subtract(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
Complex multiply(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Complex divide(Complex a, Complex b) {
    const double d = 1 / (sq(b.re) + sq(b.im));
    return {(a.re * b.re + a.im * b.im) * d, (a.im * b.re - a.re * b.im) * d};
}

// The voltage and the current at a node of the ladder, normalised to 50 ohm, up to a common
// factor 2^scale: the chain of the parts multiplies them by the ABCD matrix of each part, and
// keeping their size near 2^-64 by powers of two (which round nothing) lets a long ladder of
// large reactances grow them past the range of a double without overflow.
struct NodeState {
    Complex v, i;
    int scale = 0;
    bool blocked = false;  // a part on the way blocks or shorts the line

    void rescale() {
        const double largest = std::max({std::fabs(v.re), std::fabs(v.im), std::fabs(i.re), std::fabs(i.im)});
        if (largest == 0 || !std::isfinite(largest)) return;
        const int exponent = std::ilogb(largest) + 64;
        v = {std::ldexp(v.re, -exponent), std::ldexp(v.im, -exponent)};
        i = {std::ldexp(i.re, -exponent), std::ldexp(i.im, -exponent)};
        scale += exponent;
    }
};

// Steps from the port that is terminated in 50 ohm (V = I) through the parts in the order given
// to the other port. A part that blocks leaves an open (I = 0) for the parts after it to see, a
// part that shorts a short (V = 0).
NodeState chain(const std::vector<const LadderPart*>& parts, double w, const PartModels& models, const PointLoss& loss) {
    NodeState s{{1, 0}, {1, 0}};
    for (const LadderPart* part : parts) {
        const PartImmittance p = builtImmittance(part->kind, w, *part->value, models, loss);
        const bool series = part->kind == PartKind::SeriesL || part->kind == PartKind::SeriesC;
        if (p.endless) {
            s = {series ? Complex{1, 0} : Complex{}, series ? Complex{} : Complex{1, 0}, 0, true};
            continue;
        }
        s.rescale();
        if (series) s.v = add(s.v, multiply(p.value, s.i));
        else s.i = add(s.i, multiply(p.value, s.v));
    }
    s.rescale();
    return s;
}

// At the far port of the chain: its reflection (V - I)/(V + I) and, with nothing blocked, the
// transmission to the terminated port, 2/(V + I) once the scale is taken out.
void farPort(const NodeState& s, Complex& reflection, Complex& transmission) {
    const Complex sum = add(s.v, s.i);
    reflection = divide(subtract(s.v, s.i), sum);
    if (s.blocked) {
        transmission = {};
        return;
    }
    const Complex t = divide({2, 0}, sum);
    transmission = {std::ldexp(t.re, -s.scale), std::ldexp(t.im, -s.scale)};
}

}  // namespace

PartImmittance partImmittance(PartKind kind, double w, double v, const PointLoss& loss) {
    constexpr PartImmittance kEndless{{}, true}, kNone{};
    switch (kind) {
        case PartKind::SeriesL: {
            const double t = (w * v) / 50;
            const double r = lossResistance(t, loss.inductor.delta);
            if (!std::isfinite(t) || !std::isfinite(r)) return kEndless;
            return {{r, t}};
        }
        case PartKind::SeriesC: {
            if (w * v == 0) return kEndless;
            const double p = 20 / (w * v);
            const double r = lossResistance(p, loss.capacitor.delta);
            if (!std::isfinite(p) || !std::isfinite(r)) return kEndless;
            return {{r, -p}};
        }
        case PartKind::ShuntL: {
            // (δ − j)·k/t, the admittance of |t|·δ + jt with k = 1/(1 + δ²).
            const double t = (w * v) / 50;
            if (!std::isfinite(t) || !std::isfinite(loss.inductor.delta)) return kNone;  // no current flows
            if (t == 0) return kEndless;
            const double u = loss.inductor.k / t;
            if (!std::isfinite(u)) return kEndless;
            return {{loss.inductor.delta * std::fabs(u), -u}};
        }
        case PartKind::ShuntC: {
            // (δ + j)·b·k, the admittance of |1/b|·δ − j/b.
            const double b = (w * v) * 0.05;
            if (!std::isfinite(b)) return kEndless;
            if (!std::isfinite(loss.capacitor.delta)) return kNone;
            const double c = b * loss.capacitor.k;
            return {{loss.capacitor.delta * std::fabs(c), c}};
        }
    }
    return kNone;
}

PartImmittance builtImmittance(PartKind kind, double w, double v, const PartModels& models, const PointLoss& loss) {
    const PartFamily family = familyOf(kind);
    if (!builtFamily(models, family)) return partImmittance(kind, w, v, loss);
    const auto z = partImpedance(kind, w, v, models, family == PartFamily::Inductor ? loss.inductor : loss.capacitor);
    if (!z) return {{}, true};
    if (isSeries(kind)) return z->open ? PartImmittance{{}, true} : PartImmittance{{z->r, z->x}};
    if (z->open) return {};  // no current flows through it
    const double m = sq(z->r) + sq(z->x);
    if (m == 0) return {{}, true};
    return {{z->r / m, -z->x / m}};
}

SParameters ladderTwoPort(std::span<const LadderPart> ladder, double w, const PartModels& models, const PointLoss& loss) {
    std::vector<const LadderPart*> fromAntenna;
    for (const LadderPart& part : ladder)
        if (part.value) fromAntenna.push_back(&part);
    const std::vector<const LadderPart*> fromSource(fromAntenna.rbegin(), fromAntenna.rend());
    SParameters s;
    farPort(chain(fromAntenna, w, models, loss), s.s11, s.s21);  // port 2 terminated, seen from port 1
    farPort(chain(fromSource, w, models, loss), s.s22, s.s12);   // port 1 terminated, seen from port 2
    return s;
}

}  // namespace ostrelic
