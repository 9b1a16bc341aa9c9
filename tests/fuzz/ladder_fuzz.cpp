// The command line's ladder syntax on arbitrary text: a ladder it accepts is well formed and
// reads back from its own canonical text unchanged; a refusal names a reason. The network of
// an accepted ladder is a passive two-port at any frequency, with ideal and with lossy parts,
// and its netlist holds each part once.
#include <algorithm>
#include <cmath>

#include "matching/ladder_text.h"
#include "matching/netlist.h"
#include "matching/two_port.h"
#include "fuzz/fuzz_check.h"

using namespace ostrelic;
using namespace ostrelic::fuzzing;

namespace {

void requireWellFormed(const Ladder& ladder) {
    require(!ladder.empty() && ladder.size() <= static_cast<std::size_t>(kMaxLadderSlots),
            "an accepted ladder has " + std::to_string(ladder.size()) + " slots");
    for (const LadderPart& slot : ladder) {
        require(partKindAt(listIndexOf(slot.kind)).has_value(), "a slot kind out of range");
        require(slot.value && std::isfinite(*slot.value) && *slot.value > 0, "a slot without a finite value above 0");
    }
}

// |S11|² + |S21|² ≤ 1 and the same seen from port 2: no power is made, none is lost with
// ideal parts beyond rounding.
void requirePassive(const Ladder& ladder) {
    const PartModels lossy{PartModel{30, 900, 0.5}, PartModel{200, 1000, -1}};
    for (const double w : {0.0, 1e-9, 0.5, 6.0, 1e9})
        for (const PartModels& models : {PartModels{}, lossy}) {
            const SParameters s = ladderTwoPort(ladder, w, models, pointLossAt(models, w));
            for (const Complex c : {s.s11, s.s21, s.s12, s.s22})
                require(std::isfinite(c.re) && std::isfinite(c.im), "a scattering parameter that is no number");
            const auto power = [](Complex a, Complex b) { return a.re * a.re + a.im * a.im + b.re * b.re + b.im * b.im; };
            require(power(s.s11, s.s21) <= 1 + 1e-9 && power(s.s22, s.s12) <= 1 + 1e-9, "the network makes power");
        }
}

// Each part is its comment and its element; beside them the ports' comment, .SUBCKT, .ENDS and,
// without a series part, the source that joins the ports.
void requireEveryPartInTheNetlist(const Ladder& ladder) {
    const std::string text = spiceSubcircuit(ladder, {}, {});
    for (std::size_t s = 0; s < ladder.size(); ++s) {
        const std::string name = std::string(isCapacitor(ladder[s].kind) ? "\nC" : "\nL") + std::to_string(s + 1) + " ";
        require(text.find(name) != std::string::npos, "a part missing from the netlist: " + name.substr(1));
    }
    const bool seriesPart = std::any_of(ladder.begin(), ladder.end(), [](const LadderPart& p) {
        return p.kind == PartKind::SeriesL || p.kind == PartKind::SeriesC;
    });
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    require(lines == 2 * ladder.size() + 3 + (seriesPart ? 0 : 1), "the netlist has lines beside its parts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LadderResult result = parseLadder(bytesOf(data, size));
    if (!result.ok()) {
        require(result.ladder.empty(), "a refused ladder kept slots");
        require(!result.error->reason.empty(), "a refusal without a reason");
        return 0;
    }
    requireWellFormed(result.ladder);
    const std::string canonical = ladderText(result.ladder);
    const LadderResult again = parseLadder(canonical);
    require(again.ok() && again.ladder == result.ladder, "the canonical text reads back differently: " + canonical);
    requirePassive(result.ladder);
    requireEveryPartInTheNetlist(result.ladder);
    return 0;
}
