#include "matching/reflection.h"

namespace ostrelic {

Impedance impedanceOf(Reflection g) {
    const double d = 1 / (std::pow(1 - g.re, 2) + std::pow(g.im, 2));
    if (!std::isfinite(d)) return kOpen;
    return {(1 - std::pow(g.re, 2) - std::pow(g.im, 2)) * d, g.im * (2 * d), false};
}

}  // namespace ostrelic
