#pragma once
// The ladder as a network of its own: the two-port between the source (port 1) and the antenna
// (port 2), both against 50 ohm, with the parts ideal or as their models make them. Terminating
// port 2 with the antenna gives the matched reflection the window shows.
#include <span>

#include "matching/ladder.h"
#include "matching/lossy.h"

namespace ostrelic {

// A complex number: a scattering parameter, an impedance or an admittance.
struct Complex {
    double re = 0, im = 0;
    bool operator==(const Complex&) const = default;
};

// What a part puts into the line, normalised to 50 ohm: a series part its impedance, a shunt
// part its admittance; `endless` where that is infinite: a series part that blocks (a capacitor
// at 0 Hz, a reactance or a loss too large for a number), a shunt part that shorts the line (an
// inductor at 0 Hz, a capacitance too large for a number). Each is the impedance the parts of
// matching/lossy.h add: |X|·δ + jX for a reactance X and a loss tangent δ, of which a shunt part
// puts in the reciprocal; δ = 0 for ideal parts.
struct PartImmittance {
    Complex value;
    bool endless = false;
};
PartImmittance partImmittance(PartKind kind, double w, double v, const PointLoss& loss);
// The same for parts with a Cp, an ESL or a library (matching/built_parts.h): a series part's
// impedance, a shunt part's admittance; a library part the library cannot give blocks.
PartImmittance builtImmittance(PartKind kind, double w, double v, const PartModels& models, const PointLoss& loss);

struct SParameters {
    Complex s11, s21, s12, s22;
    bool operator==(const SParameters&) const = default;
};

// The scattering parameters of the ladder at angular frequency w (rad/ns), slot 0 at port 2;
// slots without a value pass the line through. A ladder that blocks or shorts the line somewhere
// transmits nothing (S21 = S12 = 0), and each port sees what lies between it and that part.
SParameters ladderTwoPort(std::span<const LadderPart> ladder, double w, const PartModels& models, const PointLoss& loss);

}  // namespace ostrelic
