#include "core/textinput.h"
#include "import/failures.h"
#include "import/measurement.h"

namespace ostrelic {

LineSource inputLines(InputOpener open) {
    return [open = std::move(open)](const LineVisitor& visit) -> std::optional<LoadFailure> {
        TextInput in;
        if (auto failure = open(in)) return failure;
        for (long number = 1; !in.atEnd(); ++number) {
            bool cut = false;
            const std::string line = in.readLine(kMaxLineLength, cut);
            // A line that a read error cut short is no line of the file.
            if (in.failed()) return cannotRead(in.failure());
            // The size seen at opening does not bound a file that grows while it is read, so the
            // bytes taken are checked after each line.
            if (in.bytesRead() > kMaxMeasurementBytes) return tooLarge();
            if (cut) return lineTooLong(number);
            // A visitor that has seen enough ends the pass as a success.
            if (!visit(line, number)) return std::nullopt;
        }
        // A read error also makes atEnd() true, and would otherwise pass for the end of the file.
        if (in.failed()) return cannotRead(in.failure());
        return std::nullopt;
    };
}

LineSource fileLines(std::string path) {
    return inputLines([path = std::move(path)](TextInput& in) -> std::optional<LoadFailure> {
        if (const auto failure = in.open(path)) return LoadFailure{"The file cannot be opened: " + failure->reason};
        if (in.size() > kMaxMeasurementBytes) return tooLarge();
        return std::nullopt;
    });
}

LineSource textLines(std::vector<std::string> lines) {
    return [lines = std::move(lines)](const LineVisitor& visit) -> std::optional<LoadFailure> {
        long number = 0;
        for (const auto& line : lines) {
            if (!visit(line, ++number)) break;
        }
        return std::nullopt;
    };
}

}  // namespace ostrelic
