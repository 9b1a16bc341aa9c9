#pragma once
// What the fuzz targets share: a scratch folder for the files they write, a started window
// with scripted services, and a hard stop when an invariant breaks (the fuzzer records the
// input that got there).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "form/form.h"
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
// Aborts with `what` when ok is false.
void require(bool ok, const std::string& what);

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace ostrelic::fuzzing
