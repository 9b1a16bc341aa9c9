// The value-list reader on arbitrary bytes: start-up reads them as L_value.txt and
// C_value.txt (split at the first form feed, or the same bytes twice), then every kind and
// every value of slot 0 is chosen over a loaded measurement.
#include <algorithm>

#include "form/actions.h"
#include "fuzz/fuzz_support.h"
#include "support/invariants.h"

using namespace ostrelic;
using namespace ostrelic::fuzzing;

namespace {

// The lists' controls against the state, by the window's names: the controls are what is checked.
void requireListsMatchState(const StartedForm& f) {
    const WindowState& s = f.form.state;
    for (std::size_t k = 0; k < f.form.Value.size(); ++k) {
        require(f.form.Value[k].ListCount() == s.LLast + 1, "a Value list does not hold the L entries");
        require(f.form.VScroll1[k].Max() == s.LLast, "a scroll bar's Max is not LLast");
    }
}

void stepThroughEveryValue(StartedForm& f) {
    f.load(referenceMeasurement());
    switchSlot(f.form, 0, true);
    requireNoViolations(f, "checking Match(0)");
    for (int kind = 0; kind < 4; ++kind) {
        f.surface.calls.clear();
        pickKind(f.form, 0, partKindAt(kind));
        requireNoViolations(f, "choosing a kind");
        const std::size_t count = f.form.valueListTexts(partKindAt(kind)).size();
        for (std::size_t step = 0; step < count; ++step) {
            f.surface.calls.clear();
            stepValue(f.form, 0, 1);
            requireNoViolations(f, "stepping a value");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = bytesOf(data, size);
    const std::size_t split = bytes.find('\f');
    const std::string_view lList = bytes.substr(0, split);
    const std::string_view cList = split == std::string_view::npos ? bytes : bytes.substr(split + 1);
    writeScratchFile("lists/L_value.txt", lList);
    writeScratchFile("lists/C_value.txt", cList);

    StartedForm f(scratchFolder() + "/lists");
    if (!f.started) {
        require(f.services.messages.size() == 1, "a refused start-up must say why, once");
        return 0;
    }
    // One start-up, one message: the lists too long for the window are cut and named together.
    require(f.services.messages.size() <= 1, "more than one message for one start-up");
    requireNoViolations(f, "start-up");
    requireListsMatchState(f);
    stepThroughEveryValue(f);
    return 0;
}
