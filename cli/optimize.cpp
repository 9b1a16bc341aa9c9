#include "cli/optimize.h"

#include <string>

#include "core/numtext.h"
#include "matching/ladder_text.h"

namespace ostrelic::cli {
namespace {

constexpr int kBarWidth = 40;

std::string ladderOf(const Form1& form, const Combination& c) {
    std::string text;
    for (std::size_t m = 0; m < c.ladder.size(); ++m) {
        if (!text.empty()) text += ',';
        text += kindWord(form.kindAt(static_cast<int>(m)).value_or(PartKind::SeriesL));
        text += '=';
        text += form.Value[m].items()[static_cast<std::size_t>(c.ladder[m].entry)];
    }
    return text;
}

}  // namespace

void writeBestValues(std::ostream& out, const Form1& form, const std::vector<Combination>& best) {
    out << kOptimizeHeader << '\n';
    for (std::size_t i = 0; i < best.size(); ++i)
        out << i + 1 << ",\"" << ladderOf(form, best[i]) << "\"," << roundTripText(best[i].figures.worst) << ','
            << roundTripText(best[i].figures.mean) << '\n';
}

SearchProgress progressBar(std::ostream& err) {
    return [&err](double share) {
        const int filled = static_cast<int>(share * kBarWidth);
        err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] "
            << static_cast<int>(share * 100) << "%" << std::flush;
    };
}

void clearProgress(std::ostream& err) { err << '\r' << std::string(kBarWidth + 8, ' ') << '\r' << std::flush; }

}  // namespace ostrelic::cli
