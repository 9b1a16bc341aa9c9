#pragma once
// The bandwidth potential: at each point, the ideal two-part L-networks that match that point
// exactly, each held over the whole measurement; how wide a run of points around it stays at
// or below a VSWR. The widest of the networks is the point's potential.
#include <cstddef>
#include <vector>

#include "matching/ladder_text.h"
#include "matching/limits.h"

namespace ostrelic {

// The L-networks that turn the normalised impedance r + jx at angular frequency w (rad/ns)
// into 1 + j0 with ideal parts, each a ladder of two parts, slot 0 at the antenna: a series
// part and then a shunt part (for r < 1), a shunt part and then a series part (for a
// conductance below 1), each with the two signs of its root, in that order; a reactance's
// sign picks the inductor or the capacitor. Networks with a zero reactance are left out; a
// point without resistance, or an open, has none.
std::vector<Ladder> matchingNetworks(double r, double x, double w);

// One point's potential: the run [first, last] of positions around it whose exact VSWR
// under `ladder` is at most the level, the widest over its networks (the first of them on a
// tie), and its width f(last) − f(first) in MHz. A point without a network has an empty
// ladder, the run of itself alone and width 0.
struct PointPotential {
    std::size_t first = 0, last = 0;
    double widthMHz = 0;
    Ladder ladder;
};

// The potential of every point at a level (a VSWR above 1).
std::vector<PointPotential> bandwidthPotential(const AntennaPoints& points, double level);

}  // namespace ostrelic
