/*
 * Turns a reflection coefficient into a normalised impedance, or an open near 1 + j0.
 */
#include "matching/reflection.h"

namespace ostrelic {

Impedance impedanceOf(Reflection g) {
    const double d = 1 / (sq(1 - g.re) + sq(g.im));
    if (!std::isfinite(d)) return kOpen;
    return {(1 - sq(g.re) - sq(g.im)) * d, g.im * (2 * d), false};
}

}  // namespace ostrelic
