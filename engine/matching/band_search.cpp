/*
 * Prepares a search over frequency bands, runs it once per part count and judges the ladders it
 * finds. scoreBands must come first, since it picks the positions in targets that
 * scoredFrequencies turns into frequencies. Those feed scoredEfficiencies and rankBy, which writes
 * goals and efficiencies into the measurements that searchPerCount copies for each run.
 * targetFigures then judges the found ladders at the same points. Flat per-point vectors run
 * measurement after measurement in the order of targets, and both rankBy and targetFigures rely on
 * that order.
 */
#include "matching/band_search.h"

#include <algorithm>

#include "matching/ladder_score.h"
#include "matching/ladder_text.h"
#include "matching/search_points.h"

namespace ostrelic {

void scoreBands(std::vector<SearchMeasurement>& measurements, const std::vector<std::vector<double>>& freqGHz,
                std::span<const BandTarget> bands) {
    std::vector<std::optional<BandEdgesGHz>> edges;
    // edgesGHz brings the typed MHz to the unit of freqGHz, so 2400 becomes 2.4.
    for (const BandTarget& band : bands) edges.push_back(band.edgesGHz());
    for (std::size_t m = 0; m < measurements.size(); ++m)
        measurements[m].targets = scoredPoints(freqGHz[m], edges).positions;
}

std::vector<std::vector<double>> scoredFrequencies(const SearchInput& search,
                                                   const std::vector<std::vector<double>>& freqGHz) {
    std::vector<std::vector<double>> out(search.measurements.size());
    for (std::size_t m = 0; m < search.measurements.size(); ++m)
        for (const std::size_t t : search.measurements[m].targets) out[m].push_back(freqGHz[m][t]);
    return out;
}

std::variant<std::vector<double>, EfficiencyGap> scoredEfficiencies(std::span<const EfficiencyCurve* const> curves,
                                                                    const std::vector<std::vector<double>>& scoredGHz) {
    std::vector<double> out;
    if (curves.empty()) return out;
    for (std::size_t m = 0; m < scoredGHz.size(); ++m) {
        // A single curve serves every measurement; otherwise curves needs one entry per
        // measurement, as m indexes it.
        const EfficiencyCurve& curve = *curves[curves.size() == 1 ? 0 : m];
        auto at = efficienciesAt(curve, scoredGHz[m]);
        // The first gap ends the work, and the values gathered so far are dropped.
        if (const auto* gap = std::get_if<std::string>(&at)) return EfficiencyGap{m, *gap};
        const auto& values = std::get<std::vector<double>>(at);
        out.insert(out.end(), values.begin(), values.end());
    }
    return out;
}

void rankBy(SearchInput& search, const std::vector<std::vector<double>>& scoredGHz, std::span<const BandTarget> bands,
            std::span<const double> efficiency) {
    const bool targeted = allTargeted(bands);
    // Offset into the flat efficiency vector: with 3 and 2 scored points, the measurements take
    // elements 0 to 2 and 3 to 4. Unless it is empty, the vector must hold a value for every
    // target of every measurement.
    std::size_t at = 0;
    for (std::size_t m = 0; m < search.measurements.size(); ++m) {
        SearchMeasurement& measurement = search.measurements[m];
        measurement.goals = targeted ? pointGoals(scoredGHz[m], bands) : std::vector<double>{};
        const std::size_t count = measurement.targets.size();
        measurement.efficiency.clear();
        if (!efficiency.empty())
            measurement.efficiency.assign(efficiency.begin() + static_cast<std::ptrdiff_t>(at),
                                          efficiency.begin() + static_cast<std::ptrdiff_t>(at + count));
        at += count;
    }
}

std::optional<std::vector<Combination>> searchPerCount(const SearchInput& search, std::stop_token stop,
                                                       const SearchProgress& progress, SearchNotes* notes) {
    std::vector<Combination> all;
    const std::size_t slots = search.ladder.size();
    for (std::size_t m = 1; m <= slots; ++m) {
        SearchInput group = search;
        group.ladder.resize(m);
        // With fewer off, a run keeps to ladders of exactly m parts, so a shorter ladder does not
        // turn up again in a later group.
        group.fewer = false;
        // Maps a run's own share onto the whole: with 3 slots, the second run half done reports (1
        // + 0.5) / 3 = 0.5.
        const auto share = [&](double done) {
            if (progress) progress((static_cast<double>(m - 1) + done) / static_cast<double>(slots));
        };
        auto best = runSearch(group, stop, share, notes);
        if (!best) return std::nullopt;
        all.insert(all.end(), best->begin(), best->end());
    }
    return all;
}

// Yield samples alone do not count, because the yield is measured against the targets.
bool judges(const BandJudging& judging) { return allTargeted(judging.bands) || !judging.efficiency.empty(); }

std::optional<std::vector<TargetFigures>> targetFigures(const SearchInput& search,
                                                        const std::vector<std::vector<double>>& scoredGHz,
                                                        const BandJudging& judging, const std::vector<Combination>& found,
                                                        std::stop_token stop, const SearchProgress& progress) {
    std::vector<TargetFigures> out(found.size());
    // One empty entry per row, so that out[r] still belongs to found[r].
    if (!judges(judging)) return out;
    const bool targeted = allTargeted(judging.bands);
    std::vector<double> pointFreq;
    // Must follow the score's point order: members holds positions in this run, and marginOf uses
    // them to index figures.
    for (const std::vector<double>& f : scoredGHz) pointFreq.insert(pointFreq.end(), f.begin(), f.end());
    const LadderScore score(search.measurements, search.models);
    YieldInput in;
    in.score = &score;
    in.bands = judging.bands;
    in.members = bandMembers(pointFreq, judging.bands);
    in.inductorTolerance = search.inductorTolerance;
    in.capacitorTolerance = search.capacitorTolerance;
    in.samples = judging.yieldSamples;
    in.seed = judging.seed;
    in.threads = judging.threads;
    in.efficiency = judging.efficiency;
    in.stop = stop;
    std::vector<LadderScore::PointScore> work;
    std::vector<PointFigure> figures;
    for (std::size_t r = 0; r < found.size(); ++r) {
        Ladder ladder;
        for (const ChosenPart& p : found[r].ladder) ladder.push_back({p.kind, p.candidate.value});
        pointFigures(in, ladder, work, figures);
        TargetFigures& f = out[r];
        if (!judging.efficiency.empty()) {
            // front() needs at least one scored point. Powers of 0.5, 0.7 and 0.6 give a worst of
            // 0.5 and a mean of 0.6.
            double worst = figures.front().power, sum = 0;
            for (const PointFigure& point : figures) worst = std::min(worst, point.power), sum += point.power;
            f.worstTotal = worst;
            f.meanTotal = sum / static_cast<double>(figures.size());
        }
        if (targeted) f.margin = marginOf(figures, in.bands, in.members);
        if (targeted && judging.yieldSamples > 0)
            f.yield = static_cast<double>(yieldCount(in, ladder)) / static_cast<double>(in.samples);
        // Checked after the yield, so that a count cut short by the stop is not returned.
        if (stop.stop_requested()) return std::nullopt;
        if (progress) progress(static_cast<double>(r + 1) / static_cast<double>(found.size()));
    }
    return out;
}

}  // namespace ostrelic
