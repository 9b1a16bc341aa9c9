/*
 * Works out the impedance of parts that are not ideal, from a library of measured parts or from a
 * formula with one parasitic, and applies it to the impedance z they are joined to. A library
 * takes precedence over its family's parasitic. applyBuiltPart leads through the code: a family
 * with neither goes to applyLossyPart, the others through partImpedance and applyPartImpedance.
 * unheldValue and uncoveredPoint put into words the cases that applyBuiltPart answers with an
 * open. Impedances are in units of 50 ohm, and w is in rad/ns, which suits nH and pF.
 */
#include "matching/built_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/limits.h"
#include "core/numtext.h"

namespace ostrelic {
namespace {

double parasiticOf(const PartModels& models, PartFamily family) {
    return family == PartFamily::Inductor ? models.inductorCpPf : models.capacitorEslNh;
}

// Puts Cp across the series pair rho + jt. With w = 10, v = 5 and cp = 0.2, t is 1 and bp is 0.1;
// if rho is 0, the reactance is (1 - 0.1) / 0.81 = 1.11, above the 1 of the bare inductor.
Impedance inductorImpedance(double w, double v, double cp, const FamilyLoss& loss) {
    const double t = (w * v) / 50;
    const double rho = lossResistance(t, loss.delta);
    // rad/ns times pF is in millisiemens, so 0.05 is 50 ohm / 1000.
    const double bp = (w * cp) * 0.05;
    // An endless inductance or loss leaves Cp alone (an open without it).
    if (!std::isfinite(t) || !std::isfinite(rho)) return bp > 0 ? Impedance{0, -1 / bp} : kOpen;
    const double den = sq(1 - bp * t) + sq(bp * rho);
    if (den == 0) return kOpen;  // a lossless parallel resonance
    return settled({rho / den, (t - bp * (sq(t) + sq(rho))) / den});
}

Impedance capacitorImpedance(double w, double v, double esl, const FamilyLoss& loss) {
    // Tested before the division by w * v below.
    if (w * v == 0) return kOpen;  // at 0 Hz, or with 0 pF, the capacitor blocks
    const double p = 20 / (w * v);
    const double rho = lossResistance(p, loss.delta);
    if (!std::isfinite(p) || !std::isfinite(rho)) return kOpen;
    // With w = 10, v = 2 and esl = 0.5, p is 1 and the reactance is 0.1 - 1 = -0.9.
    return settled({rho, (w * esl) / 50 - p});
}

std::string valueText(PartKind kind, double v) { return roundTripText(v) + (isCapacitor(kind) ? " pF" : " nH"); }

std::string partName(PartKind kind, const LibraryPart& part) {
    return (part.partNumber.empty() ? std::string() : part.partNumber + " ") + "(" + valueText(kind, part.value) +
           ", " + part.file + ")";
}

}  // namespace

// The pointer is not owning and is null when the family has no library.
const PartLibrary* libraryOf(const PartModels& models, PartFamily family) {
    return (family == PartFamily::Inductor ? models.inductorLibrary : models.capacitorLibrary).get();
}

bool builtFamily(const PartModels& models, PartFamily family) {
    return libraryOf(models, family) != nullptr || parasiticOf(models, family) != 0;
}

// nullopt arises only with a library: it holds no part of value v, or the part has no impedance at
// w. On that path loss is not read, as the part's own data stand for it.
std::optional<Impedance> partImpedance(PartKind kind, double w, double v, const PartModels& models,
                                       const FamilyLoss& loss) {
    const PartFamily family = familyOf(kind);
    if (const PartLibrary* library = libraryOf(models, family)) {
        const LibraryPart* part = library->find(v);
        if (!part) return std::nullopt;
        return part->impedanceAt(w);
    }
    return family == PartFamily::Inductor ? inductorImpedance(w, v, models.inductorCpPf, loss)
                                          : capacitorImpedance(w, v, models.capacitorEslNh, loss);
}

Impedance applyPartImpedance(bool series, Impedance z, Impedance zp, double& eta) {
    // Stands for the early returns below that deliver nothing to z; the lossy helpers receive eta
    // to fill in.
    eta = 0;
    if (series) {
        if (z.open || zp.open) return kOpen;
        return lossySeries(z, zp.r, zp.x, eta);
    }
    // Must precede the m computation, which reads r and x of a part that is not open.
    if (zp.open) {  // no current flows through it
        eta = 1;
        return z;
    }
    const double m = sq(zp.r) + sq(zp.x);
    // Also taken when the part is so small that its squares underflow to 0.
    if (m == 0) return kShort;
    // With nothing connected behind it, the shunt part alone is the impedance, and eta stays 0.
    if (z.open) return zp;
    // 1/zp = (r − jx)/|zp|²; a part too large to square carries no current.
    const double d = 1 / m;
    return lossyShunt(z, zp.r * d, -zp.x * d, eta);
}

Impedance applyBuiltPart(PartKind kind, Impedance z, double w, double v, const PartModels& models,
                         const PointLoss& loss, double& eta) {
    const PartFamily family = familyOf(kind);
    if (!builtFamily(models, family)) return applyLossyPart(kind, z, w, v, loss, eta);
    const auto zp =
        partImpedance(kind, w, v, models, family == PartFamily::Inductor ? loss.inductor : loss.capacitor);
    // An open with eta 0 lets a caller carry on with a ladder that delivers no power, without a
    // separate error path.
    if (!zp) {
        eta = 0;
        return kOpen;
    }
    return applyPartImpedance(isSeries(kind), z, *zp, eta);
}

std::optional<double> selfResonanceOmega(PartKind kind, double v, const PartModels& models) {
    const PartFamily family = familyOf(kind);
    if (const PartLibrary* library = libraryOf(models, family)) {
        const LibraryPart* part = library->find(v);
        return part ? part->selfResonanceOmega : std::nullopt;
    }
    const double product = v * parasiticOf(models, family);  // nH·pF
    // Without a parasitic the product is 0 and there is no resonance; the negated test catches NaN
    // too.
    if (!(product > 0) || !std::isfinite(product)) return std::nullopt;
    // nH times pF is in thousandths of ns², hence the 1000. 10 nH with 0.1 pF gives 1 /
    // sqrt(0.001) = 31.6 rad/ns, about 5.03 GHz.
    return 1 / std::sqrt(product / 1000);
}

// Reports the first such slot only; slots without a value or a library are skipped, and an empty
// string means none was found.
std::string unheldValue(std::span<const LadderPart> ladder, const PartModels& models) {
    for (const LadderPart& slot : ladder) {
        const PartLibrary* library = slot.value ? libraryOf(models, familyOf(slot.kind)) : nullptr;
        if (library && !library->find(*slot.value))
            return "the " + std::string(isCapacitor(slot.kind) ? "capacitor" : "inductor") + " library " +
                   library->folder() + " holds no " + valueText(slot.kind, *slot.value) + " part";
    }
    return {};
}

std::string uncoveredPoint(std::span<const LadderPart> ladder, const PartModels& models, std::span<const double> omega) {
    for (const LadderPart& slot : ladder) {
        const PartLibrary* library = slot.value ? libraryOf(models, familyOf(slot.kind)) : nullptr;
        const LibraryPart* part = library ? library->find(*slot.value) : nullptr;
        // A value the library does not hold is left to unheldValue.
        if (!part) continue;
        for (const double w : omega)
            if (!part->impedanceAt(w))
                return "part " + partName(slot.kind, *part) + " has no measurement at " + gigahertzText(w) +
                       " GHz; its file covers " + gigahertzText(part->omega.front()) + " to " +
                       gigahertzText(part->omega.back()) + " GHz";
    }
    return {};
}

std::vector<std::string> selfResonanceWarnings(std::span<const LadderPart> ladder, const PartModels& models,
                                               std::span<const double> omega, const std::string& where) {
    // The order must match listIndexOf, which indexes this array.
    static constexpr const char* kNames[] = {"Series L", "Shunt L", "Series C", "Shunt C"};
    std::vector<std::string> lines;
    for (const LadderPart& part : ladder) {
        const auto srf = part.value ? selfResonanceOmega(part.kind, *part.value, models) : std::nullopt;
        // One point at or above the resonance is enough, and a part gets one line however many
        // points lie there.
        if (!srf || std::none_of(omega.begin(), omega.end(), [&](double w) { return w >= *srf; })) continue;
        char ghz[32];
        std::snprintf(ghz, sizeof ghz, "%.3g", *srf / (kPi * 2));
        lines.push_back(std::string(kNames[listIndexOf(part.kind)]) + " " + valueText(part.kind, *part.value) +
                        " is past its self-resonance (" + ghz + " GHz) in " + where);
    }
    return lines;
}

std::string gigahertzText(double omega) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", omega / (kPi * 2));
    return text;
}

}  // namespace ostrelic
