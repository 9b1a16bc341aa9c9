#pragma once
// Parts as they are built. An inductor is its L in series with the Q law's resistance, with a
// capacitance Cp across both; a capacitor its C in series with the Q law's resistance and an
// inductance ESL. Cp and ESL are the same for every value of a family. Or a family's parts are
// measured ones, from a library (matching/part_library.h), which replaces every model of it.
//
// Normalised to 50 ohm at angular frequency w (rad/ns), with t = (w·L)/50 and ρ = |t|·δ the
// inductor's own impedance ρ + jt, and bp = (w·Cp)·0.05 the admittance of Cp:
//   Z_L = (ρ + jt)/(1 + j·bp·(ρ + jt)) = (ρ + j·(t − bp·(t² + ρ²)))/((1 − bp·t)² + (bp·ρ)²),
// and with p = 20/(w·C), its resistance |p|·δ and e = (w·ESL)/50:
//   Z_C = |p|·δ + j·(e − p).
// A series part adds Z to the impedance so far, a shunt part adds 1/Z to its admittance, with
// the shares of power of matching/lossy.h. Without Cp, ESL or a library a family's parts are
// those of matching/lossy.h to the last bit.
//
// Self-resonance: 1/√(L·Cp) and 1/√(ESL·C) (in rad/ns: nH·pF is 10⁻³ ns²); for a library part
// the first frequency where its reactance changes sign.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "matching/ladder.h"
#include "matching/lossy.h"
#include "matching/part_library.h"
#include "matching/part_model.h"

namespace ostrelic {

inline PartFamily familyOf(PartKind kind) { return isCapacitor(kind) ? PartFamily::Capacitor : PartFamily::Inductor; }

const PartLibrary* libraryOf(const PartModels& models, PartFamily family);

// Whether the family's parts take the general path below: a Cp, an ESL or a library.
bool builtFamily(const PartModels& models, PartFamily family);

// The part's own impedance at w, normalised to 50 ohm (an open as kOpen): its equivalent
// circuit with the family's loss, or its library measurement. nullopt for a library that does
// not hold v or has no measurement at w.
std::optional<Impedance> partImpedance(PartKind kind, double w, double v, const PartModels& models,
                                       const FamilyLoss& loss);

// A part of impedance zp in a series or shunt position on z; eta the share that passes on.
Impedance applyPartImpedance(bool series, Impedance z, Impedance zp, double& eta);

// applyLossyPart for any models. A part a library cannot give here blocks (an open); the front
// ends refuse such a ladder first (unheldValue, uncoveredPoint).
Impedance applyBuiltPart(PartKind kind, Impedance z, double w, double v, const PartModels& models,
                         const PointLoss& loss, double& eta);

// The angular frequency of the part's self-resonance in rad/ns; none for a family without Cp,
// ESL or library, a zero value, or a library part whose reactance keeps its sign.
std::optional<double> selfResonanceOmega(PartKind kind, double v, const PartModels& models);

// What keeps a ladder from being scored with these models, empty when nothing does: a value a
// library does not hold (unheldValue), or one of the points outside a library part's file
// (uncoveredPoint).
std::string unheldValue(std::span<const LadderPart> ladder, const PartModels& models);
std::string uncoveredPoint(std::span<const LadderPart> ladder, const PartModels& models, std::span<const double> omega);

// One line per part of the ladder used at or above its self-resonance at one of the points
// (angular frequencies in rad/ns), "where" naming them: "Shunt L 51 nH is past its
// self-resonance (1.82 GHz) in BAND II". None without a Cp, an ESL or a library.
std::vector<std::string> selfResonanceWarnings(std::span<const LadderPart> ladder, const PartModels& models,
                                               std::span<const double> omega, const std::string& where);

// A frequency in GHz as messages give it, from an angular frequency in rad/ns.
std::string gigahertzText(double omega);

}  // namespace ostrelic
