#include "core/textinput.h"
#include "import/failures.h"
#include "import/measurement.h"

namespace ostrelic {

LineSource fileLines(std::string path) {
    return [path = std::move(path)](const LineVisitor& visit) -> std::optional<LoadFailure> {
        TextInput in;
        std::string error;
        if (!in.open(path, &error)) return LoadFailure{"The file cannot be opened: " + error};
        for (long number = 1; !in.atEnd(); ++number) {
            bool cut = false;
            const std::string line = in.readLine(kMaxLineLength, cut);
            if (cut) return lineTooLong(number);
            if (!visit(line, number)) break;
        }
        in.close();
        return std::nullopt;
    };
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
