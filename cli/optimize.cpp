#include "cli/optimize.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "core/numtext.h"
#include "core/valuelist.h"
#include "form/added_measurements.h"
#include "form/antenna_points.h"
#include "form/best_values.h"
#include "form/captions.h"
#include "form/ladder_slots.h"
#include "form/search_options.h"
#include "matching/freqindex.h"
#include "matching/efficiency.h"
#include "matching/ladder_score.h"
#include "matching/ladder_text.h"
#include "matching/library_search.h"
#include "work/search_input.h"

namespace ostrelic::cli {
namespace {

constexpr int kBarWidth = 40;

// The ladder in the --ladder syntax, each value as its list shows the entry.
std::string listedLadderText(const Form1& form, const Combination& c) {
    std::string text;
    for (const ChosenPart& part : c.ladder) {
        if (!text.empty()) text += ',';
        text += kindWord(part.kind);
        text += '=';
        const int entry = part.candidate.entry;
        text += entry == kFixedEntry ? roundTripText(part.candidate.value) : entryValue(form, part.kind, entry).text;
    }
    return text;
}

// A CSV field, quoted when it holds a comma or a quote (a part number may).
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The refusal of a band that holds no point of a measurement of these frequencies.
std::optional<std::string> emptyBandRefusal(const Form1& form, std::span<const double> freq, const Arguments& arguments,
                                            const std::string& file) {
    const auto band = scoredPoints(freq, form.bandEdgesOn()).emptyBand;
    if (!band) return std::nullopt;
    const BandEdges& edges = arguments.bands[*band].value_or(BandEdges{});
    return "band holds no point of '" + file + "': --band" + std::to_string(*band + 1) + " " + edges.low + ":" +
           edges.high + " MHz";
}

// The window's refusal of an edge of the command line outside an added measurement, as the
// window refuses one outside the loaded measurement when it is typed into its box.
std::optional<std::string> edgeRefusal(const Form1& form, std::span<const double> freq, const Arguments& arguments,
                                       const std::string& file) {
    for (std::size_t b = 0; b < arguments.bands.size(); ++b) {
        const auto& edges = arguments.bands[b];
        if (!edges) continue;
        for (const int box : {static_cast<int>(2 * b), static_cast<int>(2 * b + 1)}) {
            const std::string& edge = box % 2 == 0 ? edges->low : edges->high;
            const auto mhz = strictParse(edge, form.locale);
            if (mhz && frequencyIndex(freq, freq.front(), freq.back(), *mhz / 1000) != 0) continue;
            std::string message = outOfRangeMessage(box, edge, freq.front(), freq.back());
            std::replace(message.begin(), message.end(), '\n', ' ');
            return "band edge outside '" + file + "': " + message + " (--band" + std::to_string(b + 1) + ")";
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::vector<double>> searchedFrequencies(const Form1& form) {
    const auto loaded = antennaPoints(form.state).freq;
    std::vector<std::vector<double>> out = {std::vector<double>(loaded.begin(), loaded.end())};
    if (form.searchOptions().allMeasurements)
        for (const AddedMeasurement& added : form.addedMeasurements())
            if (added.on) out.push_back(frequenciesOf(added));
    return out;
}

namespace {

// The refusal of a band of --band that holds no point of a searched measurement.
std::optional<std::string> emptyTargetBandRefusal(const Form1& form, const Arguments& arguments) {
    const std::vector<std::vector<double>> freqs = searchedFrequencies(form);
    for (std::size_t m = 0; m < freqs.size(); ++m)
        for (const BandTarget& band : arguments.targetBands)
            if (pointsWithin(freqs[m], band.edgesGHz()).count == 0)
                return "band holds no point of measurement " + std::to_string(m + 1) + ": --band " + band.lowText + ":" +
                       band.highText + " MHz";
    return std::nullopt;
}

// The points each measurement scores: those of --band1, --band2 and every --band.
void scoreEveryBand(const Form1& form, const Arguments& arguments, SearchInput& in) {
    if (arguments.targetBands.empty()) return;
    const auto on = form.bandEdgesOn();
    std::vector<std::optional<BandEdgesGHz>> bands(on.begin(), on.end());
    for (const BandTarget& band : arguments.targetBands) bands.push_back(band.edgesGHz());
    const std::vector<std::vector<double>> freqs = searchedFrequencies(form);
    for (std::size_t m = 0; m < in.measurements.size(); ++m)
        in.measurements[m].targets = scoredPoints(freqs[m], bands).positions;
}

}  // namespace

namespace {

// The frequency of every scored point of each measurement, in the order the ladder's score takes them.
std::vector<std::vector<double>> scoredFrequencies(const Form1& form, const SearchInput& search) {
    const std::vector<std::vector<double>> freqs = searchedFrequencies(form);
    std::vector<std::vector<double>> out(search.measurements.size());
    for (std::size_t m = 0; m < search.measurements.size(); ++m)
        for (const std::size_t t : search.measurements[m].targets) out[m].push_back(freqs[m][t]);
    return out;
}

std::variant<EfficiencyCurve, std::string> readEfficiencyFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file.is_open()) return "cannot read efficiency file '" + path + "'";
    auto curve = EfficiencyCurve::read(text.str());
    if (const auto* problem = std::get_if<std::string>(&curve)) return "--efficiency '" + path + "': " + *problem;
    return curve;
}

}  // namespace

std::variant<std::vector<double>, std::string> pointEfficiencies(const Form1& form, const Arguments& arguments,
                                                                 const SearchInput& search) {
    const auto& files = arguments.efficiencyFiles;
    std::vector<double> out;
    if (files.empty()) return out;
    const std::size_t measurements = search.measurements.size();
    if (files.size() != 1 && files.size() != measurements)
        return "--efficiency: give one file for every measurement or one for each of the " +
               std::to_string(measurements);
    const std::vector<std::vector<double>> freqs = scoredFrequencies(form, search);
    for (std::size_t m = 0; m < measurements; ++m) {
        const std::string& path = files[files.size() == 1 ? 0 : m];
        auto curve = readEfficiencyFile(path);
        if (const auto* problem = std::get_if<std::string>(&curve)) return *problem;
        auto at = efficienciesAt(std::get<EfficiencyCurve>(curve), freqs[m]);
        if (const auto* problem = std::get_if<std::string>(&at))
            return "--efficiency '" + path + "' " + *problem + ", a scored point of measurement " + std::to_string(m + 1);
        const auto& values = std::get<std::vector<double>>(at);
        out.insert(out.end(), values.begin(), values.end());
    }
    return out;
}

TargetColumns targetColumns(const Form1& form, const Arguments& arguments, const SearchInput& search,
                            std::span<const double> efficiency, const std::vector<Combination>& best) {
    TargetColumns out;
    const bool targeted = allTargeted(arguments.targetBands);
    if (!targeted && efficiency.empty()) return out;
    std::vector<double> pointFreq;
    for (const std::vector<double>& f : scoredFrequencies(form, search)) pointFreq.insert(pointFreq.end(), f.begin(), f.end());
    const LadderScore score(search.measurements, search.models);
    YieldInput in;
    in.score = &score;
    in.bands = arguments.targetBands;
    in.members = bandMembers(pointFreq, arguments.targetBands);
    in.inductorTolerance = search.inductorTolerance;
    in.capacitorTolerance = search.capacitorTolerance;
    in.samples = arguments.yieldSamples.value_or(0);
    in.seed = arguments.seed;
    in.threads = arguments.threads;
    in.efficiency = efficiency;
    if (!efficiency.empty()) out.header += ",worst_total,mean_total";
    if (targeted) out.header += ",margin";
    if (arguments.yieldSamples) out.header += ",yield";
    std::vector<LadderScore::PointScore> work;
    std::vector<PointFigure> figures;
    for (const Combination& c : best) {
        Ladder ladder;
        for (const ChosenPart& p : c.ladder) ladder.push_back({p.kind, p.candidate.value});
        pointFigures(in, ladder, work, figures);
        std::string cells;
        if (!efficiency.empty()) {
            // The lowest, and the sum in point order over the number of points, as for delivered power.
            double worst = figures.front().power, sum = 0;
            for (const PointFigure& f : figures) worst = std::min(worst, f.power), sum += f.power;
            cells += "," + roundTripText(worst) + "," + roundTripText(sum / static_cast<double>(figures.size()));
        }
        if (targeted) cells += "," + roundTripText(marginOf(figures, in.bands, in.members));
        if (arguments.yieldSamples)
            cells += "," + roundTripText(static_cast<double>(yieldCount(in, ladder)) / static_cast<double>(in.samples));
        out.cells.push_back(std::move(cells));
    }
    return out;
}

std::optional<std::string> unscoredRefusal(const Form1& form, const Arguments& arguments) {
    if (auto refusal = emptyBandRefusal(form, antennaPoints(form.state).freq, arguments, form.loadedFile)) return refusal;
    if (auto refusal = emptyTargetBandRefusal(form, arguments)) return refusal;
    if (arguments.session.empty()) {
        for (const AddedMeasurement& added : form.addedMeasurements()) {
            const std::vector<double> freq = frequenciesOf(added);
            if (auto refusal = edgeRefusal(form, freq, arguments, added.path)) return refusal;
            if (auto refusal = emptyBandRefusal(form, freq, arguments, added.path)) return refusal;
        }
    } else if (form.searchOptions().allMeasurements) {
        if (const auto short_ = measurementsShortOfBands(form); !short_.empty())
            return "an added measurement of the session does not reach a band that is on: " + short_.front();
    }
    return std::nullopt;
}

SearchInput optimizeSearch(const Form1& form, const Arguments& arguments) {
    // The search the Search window runs with the session's options (the defaults without one),
    // over the loaded measurement and the added ones; the command line overrides each option.
    SearchInput in = searchInputOf(workOf(form), valueListsOf(form), arguments.threads);
    if (!arguments.kindSlots.empty()) in.ladder.clear();
    for (const KindSlot& slot : arguments.kindSlots) {
        if (slot.fixed) {
            in.ladder.push_back(SearchSlot::fixedPart(slot.kinds.front(), *slot.fixed));
            continue;
        }
        SearchSlot& s = in.ladder.emplace_back();
        for (PartKind kind : slot.kinds) s.kinds.push_back(kindValuesOf(form, kind));
    }
    if (arguments.fewer) in.fewer = true;
    in.reducible = arguments.reducible;
    if (arguments.objective) in.objective = *arguments.objective;
    if (arguments.toleranceL) in.inductorTolerance = arguments.toleranceL;
    if (arguments.toleranceC) in.capacitorTolerance = arguments.toleranceC;
    if (arguments.top) in.best = *arguments.top;
    scoreEveryBand(form, arguments, in);
    if (allTargeted(arguments.targetBands)) {
        const std::vector<std::vector<double>> freqs = scoredFrequencies(form, in);
        for (std::size_t m = 0; m < in.measurements.size(); ++m)
            in.measurements[m].goals = pointGoals(freqs[m], arguments.targetBands);
    }
    return in;
}

void setEfficiencies(SearchInput& search, std::span<const double> efficiency) {
    if (efficiency.empty()) return;
    std::size_t at = 0;
    for (SearchMeasurement& m : search.measurements) {
        m.efficiency.assign(efficiency.begin() + static_cast<std::ptrdiff_t>(at),
                            efficiency.begin() + static_cast<std::ptrdiff_t>(at + m.targets.size()));
        at += m.targets.size();
    }
}

void writeSearchResults(std::ostream& out, const Form1& form, const std::vector<Combination>& best,
                        const std::vector<Polished>* polished, Objective objective,
                        const TargetColumns& targets, bool rankPerCount) {
    const bool power = objective == Objective::Power;
    out << kOptimizeHeader;
    if (polished) out << ",polished_ladder,polished_worst_vswr" << (power ? ",polished_worst_delivered" : "");
    out << targets.header << ',' << kPartNumbersColumn << '\n';
    std::size_t rank = 0;
    for (std::size_t i = 0; i < best.size(); ++i) {
        const Figures& f = best[i].figures;
        rank = rankPerCount && i > 0 && best[i].ladder.size() != best[i - 1].ladder.size() ? 1 : rank + 1;
        out << rank << ",\"" << listedLadderText(form, best[i]) << "\"," << roundTripText(f.worstVswr) << ','
            << roundTripText(f.meanVswr) << ',' << best[i].ladder.size() << ',' << roundTripText(f.worstDelivered)
            << ',' << roundTripText(f.meanDelivered) << ',' << (f.robustWorst ? roundTripText(*f.robustWorst) : "");
        if (polished) {
            const Polished& p = (*polished)[i];
            out << ",\"" << ladderText(p.ladder) << "\"," << roundTripText(p.figures.worstVswr);
            if (power) out << ',' << roundTripText(p.figures.worstDelivered);
        }
        if (!targets.cells.empty()) out << targets.cells[i];
        out << ',' << csvField(partNumbersOf(best[i].ladder, form.partModels())) << '\n';
    }
}

std::optional<std::vector<Combination>> searchPerCount(const SearchInput& search,
                                                       const SearchProgress& progress, SearchNotes* notes) {
    std::vector<Combination> all;
    const std::size_t slots = search.ladder.size();
    for (std::size_t m = 1; m <= slots; ++m) {
        SearchInput group = search;
        group.ladder.resize(m);
        group.fewer = false;
        const auto share = [&](double done) {
            if (progress) progress((static_cast<double>(m - 1) + done) / static_cast<double>(slots));
        };
        auto best = runSearch(group, {}, share, notes);
        if (!best) return std::nullopt;
        all.insert(all.end(), best->begin(), best->end());
    }
    return all;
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
