// The measurement import on arbitrary bytes: recognition, reading, conversion and
// completion together, as a first load and as a load over an earlier file, followed by the
// refresh and every display format.
#include "form/actions.h"
#include "fuzz/fuzz_support.h"
#include "support/invariants.h"

using namespace ostrelic;
using namespace ostrelic::fuzzing;

namespace {

void showEveryFormat(StartedForm& f) {
    for (const Display display : {Display::Vswr, Display::ReturnLoss, Display::Smith}) {
        f.surface.calls.clear();
        pickDisplay(f.form, display);
        requireNoViolations(f, "a format switch");
    }
}

// A refused file must leave the earlier measurement exactly as it was.
void loadOverReference(const std::string& path) {
    StartedForm f;
    f.load(referenceMeasurement());
    require(f.services.messages.empty(), "the reference file was refused: " +
                                             (f.services.messages.empty() ? "" : f.services.messages.front()));
    const testing::MeasuredSnapshot before = testing::snapshotMeasured(f.form);
    f.surface.calls.clear();
    f.load(path);
    requireNoViolations(f, "a load over the reference file");
    if (!f.services.messages.empty())
        require(testing::snapshotMeasured(f.form) == before,
                "a load that ended with \"" + f.services.messages.front() + "\" changed the measured data");
    showEveryFormat(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeScratchFile("import/data.s1p", bytesOf(data, size));
    {
        StartedForm first;
        require(first.started, "start-up failed");
        first.load(path);
        requireNoViolations(first, "a first load");
        require(first.services.messages.size() <= 1, "more than one message for one load");
        showEveryFormat(first);
    }
    loadOverReference(path);
    return 0;
}
