/*
 * Separates what a fuzzing process makes once from what it builds afresh. The scratch folder, the
 * value lists and the reference measurement are function-local statics, made at first use and
 * shared by later inputs, while each StartedForm opens its own window. Files reach a window by
 * path: bytes go through writeScratchFile, the path goes to load, and requireNoViolations then
 * aborts if the form and its surface give a non-empty report.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "form/actions.h"
#include "support/invariants.h"
#include "support/loaded.h"

namespace ostrelic::fuzzing {
namespace {

std::string measurementLines() {
    std::string text = "! reference measurement\n# MHz S RI R 50\n";
    // Gives 35 points. The real part runs from about -0.267 at 800 to 0.3 at 2500, the imaginary
    // part from about 0.533 to 0.25, so the magnitude stays below 1.
    for (int f = 800; f <= 2500; f += 50) {
        const double re = 0.3 * (f - 1600) / 900.0;
        text += std::to_string(f) + " " + std::to_string(re) + " " + std::to_string(0.4 - re / 2) + "\n";
    }
    return text;
}

}  // namespace

// makeTempFolder removes the folder when the process ends.
const std::string& scratchFolder() {
    static const std::string folder = testing::makeTempFolder();
    return folder;
}

std::string writeScratchFile(const std::string& relativePath, std::string_view bytes) {
    const auto path = std::filesystem::path(scratchFolder()) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // Truncating keeps the tail of a longer earlier input out of a shorter one at the same path;
    // binary mode keeps line ends as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

const std::string& ordinaryValueLists() {
    static const std::string folder = [] {
        writeScratchFile("ordinary/L_value.txt", testing::kFewInductors);
        writeScratchFile("ordinary/C_value.txt", testing::kFewCapacitors);
        return (std::filesystem::path(scratchFolder()) / "ordinary").string();
    }();
    return folder;
}

const std::string& referenceMeasurement() {
    static const std::string path = writeScratchFile("reference/reference.s1p", measurementLines());
    return path;
}

StartedForm::StartedForm(const std::string& valueListFolder) {
    form.valueListFolders = {valueListFolder};
    started = openWindow(form);
}

void StartedForm::load(const std::string& path) {
    services.dialogAnswers.push_back(path);
    form.Command1.userClick();
    // Drops an answer the click did not use, so that it cannot serve a later dialog.
    services.dialogAnswers.clear();
}

void requireNoViolations(const StartedForm& f, const char* after) {
    const std::string report = testing::violationReport(f.form, f.surface);
    require(report.empty(), std::string("after ") + after + ":\n" + report);
}

}  // namespace ostrelic::fuzzing
