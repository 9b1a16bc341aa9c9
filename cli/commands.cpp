#include "cli/commands.h"

#include <QImage>

#include <exception>
#include <fstream>
#include <sstream>

#include "charts/image_surface.h"
#include "cli/args.h"
#include "cli/session.h"
#include "form/writers.h"

namespace ostrelic::cli {
namespace {

// The surface of the commands that draw nothing the user sees: the form still draws every
// refresh, and every number it computes is the same.
class DiscardingSurface : public PlotSurface {
protected:
    void drawClear() override {}
    void drawLine(float, float, float, float) override {}
    void drawPoint(float, float) override {}
    void drawCircle(float, float, float) override {}
};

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

int dispatch(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    switch (arguments.command) {
        case Command::Help: out << helpText(); return kExitSuccess;
        case Command::Version: out << "ostrelic-cli " OSTRELIC_VERSION "\n"; return kExitSuccess;
        case Command::Table: return runTable(arguments, out, err);
        case Command::Render: return runRender(arguments, err);
        case Command::Export: return runExport(arguments, err);
    }
    return kExitUsage;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ArgumentsResult parsed = parseArguments(args);
    if (!parsed.ok()) {
        err << syntaxErrorLine(*parsed.error) << '\n' << usageText();
        return kExitUsage;
    }
    try {
        return dispatch(parsed.arguments, out, err);
    } catch (const std::exception& e) {
        err << "ostrelic-cli: " << e.what() << '\n';
        return kExitFailed;
    }
}

}  // namespace ostrelic::cli
