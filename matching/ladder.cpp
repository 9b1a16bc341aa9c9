#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/form.h"
#include "matching/reflection.h"

namespace ostrelic {
namespace {

enum Kind { SeriesL = 0, ShuntL = 1, SeriesC = 2, ShuntC = 3 };

// The normalised impedance of one point while the ladder is applied. An open circuit has
// no finite impedance, so it is carried as a flag; the slots and the reflection step give
// it its limit values.
using Impedance = NormalisedImpedance;

constexpr Impedance kOpen{0, 0, true};
constexpr Impedance kShort{0, 0, false};

double sq(double v) { return std::pow(v, 2); }

// An impedance whose squared magnitude overflows is an open circuit for every later step,
// so that the parts after it give their exact limits (that is also how a measured open
// arrives, as kOpenResistance).
Impedance settled(Impedance z) {
    if (z.open) return z;
    // One test covers all: the squared magnitude is finite only when r and x are.
    return squareOverflows(z.r, z.x) ? kOpen : z;
}

Impedance seriesL(Impedance z, double w, double v) {
    if (z.open) return z;
    return settled({z.r, z.x + ((w * v) / 50)});
}

// z·jt/(z + jt): the inductor's normalised reactance t in parallel with z.
Impedance shuntL(Impedance z, double w, double v) {
    const double t = (w * v) / 50;
    if (!std::isfinite(t)) return z;  // no current flows through an endless inductance
    if (z.open) return {0, t};
    const double den = sq(z.r) + sq(z.x + t);
    // A zero denominator: either a 0-nH short across a short, or the inductor resonating
    // with a purely reactive impedance, which is an open.
    if (den == 0) return t == 0 ? kShort : kOpen;
    const double d = 1 / den;
    return settled({(d * z.r) * sq(t), (d * t) * ((sq(z.r) + sq(z.x)) + z.x * t)});
}

Impedance seriesC(Impedance z, double w, double v) {
    // At 0 Hz, or with 0 pF, the capacitor blocks: the ladder is open from here on.
    if (z.open || w * v == 0) return kOpen;
    return settled({z.r, z.x - (20 / (w * v))});
}

// 1/(1/z + jb): the capacitor's normalised susceptance b added to the admittance of z.
Impedance shuntC(Impedance z, double w, double v) {
    const double b = (w * v) * 0.05;
    if (!std::isfinite(b)) return kShort;  // an endless capacitance shorts the line
    if (z.open) return b == 0 ? kOpen : Impedance{0, -1 / b};
    const double den = sq(1 - b * z.x) + sq(b * z.r);
    if (den == 0) return kOpen;  // resonance with a purely reactive impedance
    const double d = 1 / den;
    return settled({d * z.r, d * (z.x - b * (sq(z.r) + sq(z.x)))});
}

// The points of one trace while the ladder is applied: RWork, XWork and which are open.
struct Points {
    double* r;
    double* x;
    bool* open;
    const double* omega;
    int n;
    Impedance at(int k) const { return {r[k], x[k], open[k]}; }
    void set(int k, Impedance z) {
        r[k] = z.r;
        x[k] = z.x;
        open[k] = z.open;
    }
};

// Applies one slot to every point. Each point depends only on itself, so a slot runs over
// all points before the next: the divisions of neighbouring points then overlap in the
// processor instead of waiting on each other, and every result stays the same.
template <Impedance (*Part)(Impedance, double, double)>
void applyToAll(Points& p, double v) {
    for (int k = 1; k <= p.n; ++k) p.set(k, Part(p.at(k), p.omega[k], v));
}

void applySlot(int kind, Points& p, double v) {
    switch (kind) {
        case SeriesL: return applyToAll<seriesL>(p, v);
        case ShuntL: return applyToAll<shuntL>(p, v);
        case SeriesC: return applyToAll<seriesC>(p, v);
        case ShuntC: return applyToAll<shuntC>(p, v);
        default: return;  // no kind chosen
    }
}

// The right edge of the Smith area: where the pole of the reflection at z = -1 is shown.
constexpr double kPoleReflection = 1.02;

Reflection matchedReflectionOf(Impedance z) {
    if (z.open) return {1, 0};
    if (sq(z.r + 1) + sq(z.x) == 0) return {kPoleReflection, 0};
    const Reflection gam = reflectionOf(z.r, z.x);
    return std::isfinite(gam.re) && std::isfinite(gam.im) ? gam : Reflection{1, 0};
}

// One checked slot of the ladder as read from the controls. A value that is not a number
// (a text the user's locale cannot read, or no value at all) has no component to apply.
struct LadderSlot {
    int kind = -1;
    std::optional<double> value;
};

std::optional<double> numberOf(const Entry& e, const NumberLocale& locale) {
    if (e.isNumber()) return e.number;
    if (e.isText()) return strictParse(e.text, locale);
    return std::nullopt;
}

}  // namespace

void Form1::CalcMatching(std::array<Entry, 4>& values, SlotPointArray& gamRe, SlotPointArray& gamIm,
                         SlotPointArray& swr) {
    // The ladder is read once per call: nothing changes the controls while it runs. The
    // run of checked slots ends at the first unchecked one.
    std::vector<LadderSlot> ladder;
    for (std::size_t m = 0; m < 4; ++m) {
        if (Match[m].Value() != 1) break;
        ladder.push_back({Component[m].ListIndex(), numberOf(values[m], locale)});
    }

    std::array<bool, kMaxPoints + 1> open;
    Points p{state.RWork.data(), state.XWork.data(), open.data(), state.Omega.data(),
             std::min<int>(state.NPoints, kMaxPoints)};
    for (int s = 0; s <= state.LastSlot && s <= 1; ++s) {
        const auto si = static_cast<std::size_t>(s);
        for (int k = 1; k <= p.n; ++k) p.set(k, settled({state.RMeas[si][k], state.XMeas[si][k]}));
        for (const LadderSlot& slot : ladder)
            if (slot.value) applySlot(slot.kind, p, *slot.value);
        for (int k = 1; k <= p.n; ++k) {
            const Reflection gam = matchedReflectionOf(p.at(k));
            gamRe[si][k] = gam.re;
            gamIm[si][k] = gam.im;
            if (open[k]) p.set(k, {kOpenResistance, 0, true});
        }
        for (int k = 1; k <= p.n; ++k)
            swr[si][k] = vswrOfMagnitude(magnitudeOf(gamRe[si][k], gamIm[si][k]));
    }
}

}  // namespace ostrelic
