/*
 * Computes matched figures per band for the loaded measurement and each added one that is on, then
 * once more over their pooled points, and lays the result out as a text table. The added
 * measurements are run through the ladder the window applies now, so their rows compare with the
 * loaded one under the same matching. Bands, edges, traces and labels are parallel lists joined by
 * index, which makes their order part of the contract. The form is only read.
 */
#include "form/joint_figures.h"

#include <algorithm>

#include "form/added_measurements.h"
#include "form/form.h"
#include "form/ladder_slots.h"
#include "form/power.h"

namespace ostrelic {
namespace {

std::string padded(std::string text, std::size_t width) { return paddedTo(std::move(text), width); }
std::string threeDecimals(double v) { return fixedDecimals(v, 3); }

std::string figuresRow(const std::string& label, const std::optional<StretchFigures>& f) {
    if (!f) return padded(label, 16) + "no point in the band\n";
    return padded(label, 16) + padded(threeDecimals(f->worstVswr), 10) + padded(threeDecimals(f->meanVswr), 10) +
           padded(fixedDecimals(f->worstDeliveredDb, 2), 10) + fixedDecimals(f->meanDeliveredDb, 2) + '\n';
}

}  // namespace

std::vector<JointBand> jointBandFigures(const Form1& form) {
    const WindowState& s = form.state;
    const bool anyOn = std::any_of(form.addedMeasurements().begin(), form.addedMeasurements().end(),
                                   [](const AddedMeasurement& m) { return m.on; });
    if (pointCount(s) == 0 || !anyOn) return {};
    const auto ladder = ladderOn(form);
    std::vector<AddedTrace> traces;
    for (const AddedMeasurement& m : form.addedMeasurements())
        if (m.on) traces.push_back(addedTrace(m, ladder, form.partModels()));
    // Uses the same filter and order as the traces above, so labels[i] names traces[i]; a change
    // to one loop must be made in the other.
    std::vector<std::string> labels;
    for (const AddedMeasurement& m : form.addedMeasurements())
        if (m.on) labels.push_back(m.label);

    const auto loadedBands = bandFigures(form);
    // The bands that are on, in the order bandFigures gives them; every point when none is.
    std::vector<BandEdgesGHz> edges;
    for (const auto& band : form.bandEdgesOn())
        if (band) edges.push_back(*band);
    const bool wholeSweep = edges.empty();
    std::vector<JointBand> bands;
    for (std::size_t b = 0; b < loadedBands.size(); ++b) {
        const BandFigures& loaded = loadedBands[b];
        JointBand band{loaded.name, {{"Loaded", loaded.matched, true}}, std::nullopt};
        // Every point of every measurement that reaches the band, the loaded one first, in
        // point order: the worst and the mean over all of them.
        std::vector<double> freq, magnitude, delivered;
        // The range first to last is used only when the band has matched figures. It is inclusive
        // and indexes the state arrays directly, where loaded points start at 1; the added traces
        // below start at 0 and use a start and a count.
        if (loaded.matched)
            for (int k = loaded.first; k <= loaded.last; ++k) {
                const auto i = static_cast<std::size_t>(k);
                freq.push_back(s.Freq[i]);
                magnitude.push_back(magnitudeOf(s.GamReMatched[0][i], s.GamImMatched[0][i]));
                delivered.push_back(matchedPower(form, k).delivered);
            }
        for (std::size_t i = 0; i < traces.size(); ++i) {
            const AddedTrace& t = traces[i];
            // With no band on, edges is empty, so wholeSweep has to be tested before edges[b] is
            // read, here and in the next line.
            MeasurementRow row{labels[i], std::nullopt, wholeSweep || covers(t.freq, edges[b])};
            const PointRun run = wholeSweep ? PointRun{0, t.freq.size()} : pointsWithin(t.freq, edges[b]);
            const std::span<const double> f = std::span<const double>(t.freq).subspan(run.first, run.count);
            std::vector<double> a, p;
            for (std::size_t k = run.first; k < run.first + run.count; ++k) {
                a.push_back(magnitudeOf(t.gamRe[k], t.gamIm[k]));
                p.push_back(t.delivered[k]);
            }
            // The row gets figures from whatever points fall in the band, even when the sweep
            // misses an edge. Only covering rows join the pool, so a partial sweep cannot shift
            // the joint figures; jointBandText prints a note in its place.
            row.matched = stretchFigures(f, a, p);
            if (row.covers) {
                freq.insert(freq.end(), f.begin(), f.end());
                magnitude.insert(magnitude.end(), a.begin(), a.end());
                delivered.insert(delivered.end(), p.begin(), p.end());
            }
            band.rows.push_back(std::move(row));
        }
        // Recomputed from the pooled points, not from the rows' own figures, so a measurement with
        // 200 points in the band contributes 200 entries and one with 20 contributes 20. The
        // pooled frequencies start over at each measurement and are not sorted overall.
        band.all = stretchFigures(freq, magnitude, delivered);
        bands.push_back(std::move(band));
    }
    return bands;
}

std::string jointBandText(const std::vector<JointBand>& bands) {
    std::string text;
    for (const JointBand& band : bands) {
        if (!text.empty()) text += '\n';
        text += band.name + ", matched, each measurement (VSWR; delivered power in dB)\n";
        text += padded("", 16) + padded("Worst", 10) + padded("Mean", 10) + padded("Worst dB", 10) + "Mean dB\n";
        for (const MeasurementRow& row : band.rows)
            text += row.covers ? figuresRow(row.label, row.matched)
                               : padded(row.label, 16) + "does not cover the band\n";
        text += figuresRow("All", band.all);
    }
    // Each row ends in a newline; the last one is dropped so that the text ends on its final
    // figure.
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace ostrelic
