#include "cli/optimize.h"

#include <algorithm>
#include <string>

#include "cli/commands.h"
#include "cli/discarding_surface.h"
#include "cli/number_text.h"
#include "cli/session.h"
#include "form/best_values.h"

namespace ostrelic::cli {
namespace {

// "[#####.....]  50%", redrawn in place.
void drawProgress(std::ostream& err, double share) {
    constexpr int kWidth = 40;
    const int filled = static_cast<int>(share * kWidth);
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << static_cast<int>(share * 100) << "%"
        << std::flush;
}

// The ladder in the --ladder syntax, each value as its list entry reads.
std::string ladderOf(const Form1& form, const Combination& c) {
    std::string text;
    for (std::size_t m = 0; m < c.ladder.size(); ++m) {
        if (!text.empty()) text += ',';
        text += kindWord(partKindAt(form.Component[m].ListIndex()).value_or(PartKind::SeriesL));
        text += '=';
        text += form.Value[m].items()[static_cast<std::size_t>(c.ladder[m].entry)];
    }
    return text;
}

}  // namespace

int runOptimize(const Arguments& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    DiscardingSurface surface;
    Session session(surface);
    const auto failure = session.run(arguments);
    for (const auto& warning : session.startMessages()) err << warning << '\n';
    if (failure) {
        err << *failure << '\n';
        return kExitFailed;
    }
    const Form1& form = session.form();
    const SearchInput input = bestValuesSearch(form, arguments.top, arguments.threads);
    SearchProgress progress;
    if (errIsTerminal) progress = [&](double share) { drawProgress(err, share); };
    const auto found = findBestValues(input, {}, progress);
    if (errIsTerminal) err << '\r' << std::string(50, ' ') << '\r' << std::flush;
    out << kOptimizeHeader << '\n';
    for (std::size_t i = 0; i < found->size(); ++i) {
        const Combination& c = (*found)[i];
        // The ladder holds commas, so its field is quoted.
        out << i + 1 << ",\"" << ladderOf(form, c) << "\"," << roundTripText(c.figures.worst) << ','
            << roundTripText(c.figures.mean) << '\n';
    }
    out.flush();
    return out ? kExitSuccess : kExitFailed;
}

}  // namespace ostrelic::cli
