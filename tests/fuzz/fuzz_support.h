#pragma once
// What the fuzz targets of the window share: a scratch folder for the files they write and a
// started window with scripted services, beside the checks of fuzz_check.h.
#include <string>
#include <string_view>

#include "form/form.h"
#include "fuzz/fuzz_check.h"
#include "support/fakes.h"

namespace ostrelic::fuzzing {

// A folder of this process, removed when it exits.
const std::string& scratchFolder();

// Writes bytes to scratchFolder()/relativePath (creating its folder) and returns the path.
std::string writeScratchFile(const std::string& relativePath, std::string_view bytes);

// Folder holding a short, ordinary L_value.txt and C_value.txt.
const std::string& ordinaryValueLists();

// Path of a small, valid Touchstone file from 800 to 2500 MHz.
const std::string& referenceMeasurement();

// The window after start-up, with scripted services and a recording surface.
struct StartedForm {
    explicit StartedForm(const std::string& valueListFolder = ordinaryValueLists());
    testing::ScriptedServices services;
    testing::RecordingSurface surface;
    Form1 form{services, surface};
    bool started = false;

    // "Load File" with the dialog answering path.
    void load(const std::string& path);
};

// Aborts with the report when it is not empty; `after` names the action that came before.
void requireNoViolations(const StartedForm& f, const char* after);
}  // namespace ostrelic::fuzzing
