#include <cmath>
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
struct Impedance {
    double r = 0, x = 0;
    bool open = false;
};

constexpr Impedance kOpen{0, 0, true};
constexpr Impedance kShort{0, 0, false};

double sq(double v) { return std::pow(v, 2); }

// An impedance whose squared magnitude overflows is an open circuit for every later step
// (that is also how a measured open arrives, as kOpenResistance).
Impedance settled(Impedance z) {
    if (z.open) return z;
    const bool usable = std::isfinite(z.r) && std::isfinite(z.x) && std::isfinite(sq(z.r) + sq(z.x));
    return usable ? z : kOpen;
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

Impedance applySlot(int kind, Impedance z, double w, double v) {
    switch (kind) {
        case SeriesL: return seriesL(z, w, v);
        case ShuntL: return shuntL(z, w, v);
        case SeriesC: return seriesC(z, w, v);
        case ShuntC: return shuntC(z, w, v);
        default: return z;  // no kind chosen
    }
}

struct Reflection {
    double re = 0, im = 0;
};

// The right edge of the Smith area: where the pole of the reflection at z = -1 is shown.
constexpr double kPoleReflection = 1.02;

Reflection reflectionOf(Impedance z) {
    if (z.open) return {1, 0};
    const double den = sq(z.r + 1) + sq(z.x);
    if (den == 0) return {kPoleReflection, 0};
    const double g = 1 / den;
    const Reflection gam{g * ((sq(z.r) + sq(z.x)) - 1), (g * 2) * z.x};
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

    const int points = std::min<int>(state.NPoints, kMaxPoints);
    for (int s = 0; s <= state.LastSlot && s <= 1; ++s) {
        const auto si = static_cast<std::size_t>(s);
        for (int k = 1; k <= points; ++k) {
            const auto ki = static_cast<std::size_t>(k);
            Impedance z = settled({state.RMeas[si][ki], state.XMeas[si][ki]});
            for (const LadderSlot& slot : ladder)
                if (slot.value) z = applySlot(slot.kind, z, state.Omega[ki], *slot.value);
            state.RWork[ki] = z.open ? kOpenResistance : z.r;
            state.XWork[ki] = z.open ? 0 : z.x;
            const Reflection gam = reflectionOf(z);
            gamRe[si][ki] = gam.re;
            gamIm[si][ki] = gam.im;
            swr[si][ki] = vswrOfMagnitude(std::pow(sq(gam.re) + sq(gam.im), 0.5));
        }
    }
}

}  // namespace ostrelic
