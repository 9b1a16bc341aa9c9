// The command line's ladder syntax on arbitrary text: a ladder it accepts is well formed and
// reads back from its own canonical text unchanged; a refusal names a reason.
#include <cmath>

#include "matching/ladder_text.h"
#include "fuzz/fuzz_check.h"

using namespace ostrelic;
using namespace ostrelic::fuzzing;

namespace {

void requireWellFormed(const Ladder& ladder) {
    require(!ladder.empty() && ladder.size() <= static_cast<std::size_t>(kMaxLadderSlots),
            "an accepted ladder has " + std::to_string(ladder.size()) + " slots");
    for (const LadderPart& slot : ladder) {
        require(partKindAt(listIndexOf(slot.kind)).has_value(), "a slot kind out of range");
        require(slot.value && std::isfinite(*slot.value), "a slot without a finite value");
    }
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
    return 0;
}
