// The session reader on arbitrary bytes: a refusal gives a reason; a session it accepts
// reads back from its own text unchanged, and opened (on the reference measurement) into a
// window with work in it, it either leaves the window exactly as it was or leaves it sound.
#include <variant>

#include "form/actions.h"
#include "work/session.h"
#include "fuzz/fuzz_support.h"
#include "support/invariants.h"
#include "support/snapshot.h"

using namespace ostrelic;
using namespace ostrelic::fuzzing;

namespace {

void openOverWork(Session session) {
    StartedForm f;
    f.load(referenceMeasurement());
    switchSlot(f.form, 0, true);
    switchBand(f.form, 0, true);
    const testing::FormSnapshot before = testing::snapshot(f.form);
    const testing::MeasuredSnapshot measured = testing::snapshotMeasured(f.form);
    // Only the reference file is opened, whatever the paths say.
    for (Sweep& sweep : session.work.measurements) sweep.path = referenceMeasurement();
    const SessionOpening opening = openSession(f.form, session, scratchFolder());
    requireNoViolations(f, "opening a session");
    if (opening.refusal) {
        require(!opening.refusal->empty(), "a refusal without a reason");
        require(testing::snapshot(f.form) == before && testing::snapshotMeasured(f.form) == measured,
                "a refused session (" + *opening.refusal + ") changed the window");
        require(f.services.messages.empty(), "a refused session showed a message");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = parseSession(bytesOf(data, size));
    if (const auto* problem = std::get_if<SessionProblem>(&read)) {
        require(!problem->reason.empty(), "a refusal without a reason");
        return 0;
    }
    const Session& session = std::get<Session>(read);
    const auto again = parseSession(sessionText(session));
    require(std::holds_alternative<Session>(again) && std::get<Session>(again) == session,
            "a session reads back differently from its own text");
    openOverWork(session);
    return 0;
}
