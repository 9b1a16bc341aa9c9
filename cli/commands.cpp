#include "cli/commands.h"

#include <QImage>

#include <exception>
#include <fstream>
#include <sstream>

#include "charts/image_surface.h"
#include "cli/args.h"
#include "cli/discarding_surface.h"
#include "cli/optimize.h"
#include "cli/session.h"
#include "form/writers.h"
#include "form/best_values.h"

namespace ostrelic::cli {
namespace {

// Loads and sets up the form; on failure reports the reason and gives the exit status.
std::optional<int> prepare(Session& session, const Arguments& arguments, std::ostream& err) {
    const auto failure = session.run(arguments);
    for (const auto& warning : session.startMessages()) err << warning << '\n';
    if (!failure) return std::nullopt;
    err << failure->message << '\n';
    // A band edge outside the file is a command line the window would not take.
    return failure->kind == RunFailure::Kind::EdgeRefused ? kExitUsage : kExitFailed;
}

int cannotWrite(const std::string& path, std::ostream& err) {
    err << "ostrelic-cli: cannot write '" << path << "'\n";
    return kExitFailed;
}

int runTable(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    DiscardingSurface surface;
    Session session(surface);
    if (auto status = prepare(session, arguments, err)) return *status;
    writeTable(out, session.state());
    out.flush();
    return out ? kExitSuccess : kExitFailed;
}

int runRender(const Arguments& arguments, std::ostream& err) {
    ImageSurface surface;
    Session session(surface);
    if (auto status = prepare(session, arguments, err)) return *status;
    if (!surface.image().save(QString::fromStdString(arguments.out), "PNG"))
        return cannotWrite(arguments.out, err);
    return kExitSuccess;
}

int runExport(const Arguments& arguments, std::ostream& err) {
    DiscardingSurface surface;
    Session session(surface);
    if (auto status = prepare(session, arguments, err)) return *status;
    std::ostringstream text;
    writeMatchedTouchstone(text, session.state(), "ostrelic-cli", arguments.file, *arguments.ladder);
    std::ofstream file(arguments.out, std::ios::binary | std::ios::trunc);
    file << text.str();
    file.close();
    if (!file) return cannotWrite(arguments.out, err);
    return kExitSuccess;
}

int runOptimize(const Arguments& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    DiscardingSurface surface;
    Session session(surface);
    if (auto status = prepare(session, arguments, err)) return *status;
    const SearchInput input = bestValuesSearch(session.form(), arguments.top, arguments.threads);
    const auto best = findBestValues(input, {}, errIsTerminal ? progressBar(err) : SearchProgress{});
    if (errIsTerminal) clearProgress(err);
    writeBestValues(out, session.form(), *best);  // nothing stops it, so it has an answer
    out.flush();
    return out ? kExitSuccess : kExitFailed;
}

int dispatch(const Arguments& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    switch (arguments.command) {
        case Command::Help: out << helpText(); return kExitSuccess;
        case Command::Version: out << "ostrelic-cli " OSTRELIC_VERSION "\n"; return kExitSuccess;
        case Command::Table: return runTable(arguments, out, err);
        case Command::Render: return runRender(arguments, err);
        case Command::Export: return runExport(arguments, err);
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
        err << "ostrelic-cli: " << e.what() << '\n';
        return kExitFailed;
    }
}

}  // namespace ostrelic::cli
