#include "cli/commands.h"

#include <exception>
#include <sstream>

#include "charts/image_format.h"
#include "charts/image_surface.h"
#include "cli/args.h"
#include "cli/discarding_surface.h"
#include "cli/optimize.h"
#include "cli/output.h"
#include "cli/session.h"
#include "form/best_values.h"
#include "form/writers.h"

namespace ostrelic::cli {
namespace {

void report(std::ostream& err, const std::string& line) { err << "ostrelic-cli: " << line << '\n'; }

// Starts the form, loads the file and sets it up; on failure reports the reason and gives
// the exit status.
std::optional<int> prepare(Session& session, const Arguments& arguments, std::ostream& err) {
    const auto failure = session.run(arguments);
    for (const auto& warning : session.startMessages()) report(err, warning);
    if (!failure) return std::nullopt;
    switch (failure->kind) {
        case RunFailure::Kind::NotStarted: report(err, failure->message); break;
        case RunFailure::Kind::NotLoaded: report(err, "cannot load '" + arguments.file + "': " + failure->message); break;
        case RunFailure::Kind::EdgeRefused:
            report(err, "band edge outside '" + arguments.file + "': " + failure->message);
            // A band edge outside the file is a command line the window would not take.
            return kExitUsage;
    }
    return kExitFailed;
}

// Sends a result to standard output for "-", else to the file, replaced whole; never over the
// measurement it was made from.
int deliver(const Arguments& arguments, const std::string& target, std::string_view bytes, std::ostream& out,
            std::ostream& err) {
    const auto refusal = writeOutput(target, bytes, arguments.file, out);
    if (!refusal) return kExitSuccess;
    report(err, refusal->message);
    return refusal->status;
}

int runTable(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    DiscardingSurface surface;
    Session session(surface);
    if (auto status = prepare(session, arguments, err)) return *status;
    std::ostringstream text;
    writeTable(text, session.state());
    return deliver(arguments, std::string(kStandardOutput), text.str(), out, err);
}

int refuseImageFormat(const std::string& path, std::ostream& err) {
    report(err, "the extension names no image format that can be written (" + writableImageExtensions() +
                    "): '" + path + "'");
    return kExitUsage;
}

int runRender(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto format = imageFormatOf(arguments.out);
    if (!format) return refuseImageFormat(arguments.out, err);
    ImageSurface surface;
    Session session(surface);
    if (auto status = prepare(session, arguments, err)) return *status;
    const EncodedImage encoded = encodeImage(surface.image(), *format);
    if (encoded.error) {
        report(err, cannotWrite(arguments.out, *encoded.error));
        return kExitFailed;
    }
    return deliver(arguments, arguments.out,
                   std::string_view(encoded.bytes.constData(), static_cast<std::size_t>(encoded.bytes.size())), out,
                   err);
}

int runExport(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    DiscardingSurface surface;
    Session session(surface);
    if (auto status = prepare(session, arguments, err)) return *status;
    std::ostringstream text;
    writeMatchedTouchstone(text, session.state(), "ostrelic-cli", arguments.file, *arguments.ladder);
    return deliver(arguments, arguments.out, text.str(), out, err);
}

int runOptimize(const Arguments& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    DiscardingSurface surface;
    Session session(surface);
    if (auto status = prepare(session, arguments, err)) return *status;
    const SearchInput input = bestValuesSearch(session.form(), arguments.top, arguments.threads);
    const auto best = findBestValues(input, {}, errIsTerminal ? progressBar(err) : SearchProgress{});
    if (errIsTerminal) clearProgress(err);
    std::ostringstream text;
    writeBestValues(text, session.form(), *best);  // nothing stops the search, so it has an answer
    return deliver(arguments, std::string(kStandardOutput), text.str(), out, err);
}

int dispatch(const Arguments& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    if (arguments.command == Command::Render || arguments.command == Command::Export) {
        if (const auto refusal = checkOutput(arguments.out, arguments.file)) {
            report(err, refusal->message);
            return refusal->status;
        }
    }
    switch (arguments.command) {
        case Command::Help: out << helpText(); return kExitSuccess;
        case Command::Version: out << "ostrelic-cli " OSTRELIC_VERSION "\n"; return kExitSuccess;
        case Command::Table: return runTable(arguments, out, err);
        case Command::Render: return runRender(arguments, out, err);
        case Command::Export: return runExport(arguments, out, err);
        case Command::Optimize: return runOptimize(arguments, out, err, errIsTerminal);
    }
    return kExitUsage;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    const ArgumentsResult parsed = parseArguments(args);
    if (!parsed.ok()) {
        err << syntaxErrorLine(*parsed.error) << '\n' << usageText();
        return kExitUsage;
    }
    try {
        return dispatch(parsed.arguments, out, err, errIsTerminal);
    } catch (const std::exception& e) {
        report(err, e.what());
        return kExitFailed;
    }
}

}  // namespace ostrelic::cli
