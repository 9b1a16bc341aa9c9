#include "cli/optimize.h"

#include <string>

#include "core/numtext.h"
#include "core/valuelist.h"
#include "form/best_values.h"
#include "matching/ladder_text.h"

namespace ostrelic::cli {
namespace {

constexpr int kBarWidth = 40;

std::span<const Entry> listOf(const Form1& form, PartKind kind) {
    const WindowState& s = form.state;
    const int last = isCapacitor(kind) ? s.CLast : s.LLast;
    return std::span<const Entry>(isCapacitor(kind) ? s.CValues : s.LValues)
        .first(static_cast<std::size_t>(std::max(last + 1, 0)));
}

std::string ladderOf(const Form1& form, const Combination& c) {
    std::string text;
    for (const ChosenPart& part : c.ladder) {
        if (!text.empty()) text += ',';
        text += kindWord(part.kind);
        text += '=';
        const int entry = part.candidate.entry;
        text += entry == kFixedEntry ? roundTripText(part.candidate.value)
                                     : listText(listOf(form, part.kind)[static_cast<std::size_t>(entry)], form.locale);
    }
    return text;
}

}  // namespace

std::optional<SearchMeasurement> searchedMeasurement(const Form1& form) {
    const WindowState& s = form.state;
    const auto points = scoredPoints(loadedPoints(s, s.Freq), form.bandEdgesOn());
    if (points.emptyBand) return std::nullopt;
    const auto copy = [&](const PointArray& a) {
        const auto loaded = loadedPoints(s, a);
        return std::vector<double>(loaded.begin(), loaded.end());
    };
    return SearchMeasurement{copy(s.Omega), copy(s.RMeas[0]), copy(s.XMeas[0]), points.positions};
}

std::string bandRefusal(const Form1& form, const Arguments& arguments, const std::string& file) {
    const WindowState& s = form.state;
    const std::size_t band = scoredPoints(loadedPoints(s, s.Freq), form.bandEdgesOn()).emptyBand.value_or(0);
    const BandEdges& edges = arguments.bands[band].value_or(BandEdges{});
    return "band holds no point of '" + file + "': --band" + std::to_string(band + 1) + " " + edges.low + ":" +
           edges.high + " MHz";
}

SearchInput optimizeSearch(const Form1& form, const Arguments& arguments) {
    // Without KINDS a session gave the slots: those that are on, as the window searches them.
    SearchInput in = arguments.kindSlots.empty() ? bestValuesSearch(form) : SearchInput{};
    in.measurements.clear();
    for (const KindSlot& slot : arguments.kindSlots) {
        if (slot.fixed) {
            in.ladder.push_back(SearchSlot::fixedPart(slot.kinds.front(), *slot.fixed));
            continue;
        }
        SearchSlot& s = in.ladder.emplace_back();
        for (PartKind kind : slot.kinds) s.kinds.push_back({kind, candidatesOf(listOf(form, kind), form.locale)});
    }
    in.fewer = arguments.fewer;
    in.models = form.partModels;  // the command line's, or a session's
    in.objective = arguments.objective;
    in.inductorTolerance = arguments.toleranceL;
    in.capacitorTolerance = arguments.toleranceC;
    in.best = arguments.top;
    in.threads = arguments.threads;
    return in;
}

void writeBestValues(std::ostream& out, const Form1& form, const std::vector<Combination>& best,
                     const std::vector<Polished>* polished, Objective objective) {
    const bool power = objective == Objective::Power;
    out << kOptimizeHeader;
    if (polished) out << ",polished_ladder,polished_worst_vswr" << (power ? ",polished_worst_delivered" : "");
    out << '\n';
    for (std::size_t i = 0; i < best.size(); ++i) {
        const Figures& f = best[i].figures;
        out << i + 1 << ",\"" << ladderOf(form, best[i]) << "\"," << roundTripText(f.worstVswr) << ','
            << roundTripText(f.meanVswr) << ',' << best[i].ladder.size() << ',' << roundTripText(f.worstDelivered)
            << ',' << roundTripText(f.meanDelivered) << ',' << (f.robustWorst ? roundTripText(*f.robustWorst) : "");
        if (polished) {
            const Polished& p = (*polished)[i];
            out << ",\"" << ladderText(p.ladder) << "\"," << roundTripText(p.figures.worstVswr);
            if (power) out << ',' << roundTripText(p.figures.worstDelivered);
        }
        out << '\n';
    }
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
