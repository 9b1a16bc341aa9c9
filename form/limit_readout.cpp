/*
 * Gathers each band's theoretical limits beside the matched worst VSWR, and words them for the
 * readout. bandLimitFigures pairs the matched figures with band edges by position and computes the
 * limits from the antenna's own points. Its result feeds both text functions: one lists the limits
 * band by band, the other splits a search result's worst VSWR into gaps.
 */
#include "form/limit_readout.h"

#include "form/antenna_points.h"
#include "form/form.h"
#include "form/readout.h"

namespace ostrelic {

std::vector<BandLimitFigures> bandLimitFigures(const Form1& form, double level) {
    const WindowState& s = form.state;
    const std::vector<BandFigures> figures = bandFigures(form);
    // Leaving here without figures also protects the front() and back() calls below, which need at
    // least one point.
    if (figures.empty()) return {};
    const AntennaPoints points = antennaPoints(s);
    // bandFigures lists the bands that are on in order, or the whole sweep alone.
    std::vector<BandEdgesGHz> edges;
    for (const auto& band : form.bandEdgesOn())
        if (band) edges.push_back(*band);
    if (edges.empty()) edges.push_back({points.freq.front(), points.freq.back()});
    std::vector<BandLimitFigures> out;
    for (std::size_t b = 0; b < figures.size() && b < edges.size(); ++b) {
        BandLimitFigures f{figures[b].name, bandLimits(points, edges[b], level), 0, std::nullopt};
        // The centre is an index into the antenna points, whose frequencies are in GHz: 0.859
        // becomes 859 MHz. Without limits it stays 0, and bandLimitText does not print it.
        if (f.limits.limits) f.centreMHz = 1000 * points.freq[f.limits.limits->centre];
        if (figures[b].matched) f.matchedWorstVswr = figures[b].matched->worstVswr;
        out.push_back(std::move(f));
    }
    return out;
}

std::string bandLimitText(const std::vector<BandLimitFigures>& bands, double level) {
    if (bands.empty()) return {};
    std::string text = "Limits at VSWR " + fixedDecimals(level, 2) + " (the antenna as one resonance)";
    for (const BandLimitFigures& band : bands) {
        text += "\n" + band.name;
        if (!band.limits.limits) {
            // The problem text completes the sentence begun here, so it has to read on from "the
            // band".
            text += ": none, the band " + band.limits.problem;
            continue;
        }
        const BandLimits& l = *band.limits.limits;
        text += ": Q " + fixedDecimals(l.q, 2) + " at " + fixedDecimals(band.centreMHz, 3) + " MHz\n";
        // Bandwidths are held as fractions: 0.085 prints as 8.50 %.
        text += paddedTo("  Single-tuned BW", 20) + fixedDecimals(100 * l.singleTunedFbw, 2) + " %\n";
        text += paddedTo("  Bode-Fano BW", 20) + fixedDecimals(100 * l.fanoFbw, 2) + " %\n";
        text += paddedTo("  Bound VSWR", 20) + fixedDecimals(l.vswrBound, 3);
        if (band.matchedWorstVswr) text += "  (matched worst " + fixedDecimals(*band.matchedWorstVswr, 3) + ")";
    }
    return text;
}

std::string polishGapsText(const PolishGaps& g, const std::vector<BandLimitFigures>& bands) {
    const auto vswr = [](double v) { return fixedDecimals(v, 3); };
    std::string text = "Polished: " + g.polishedLadder + " (worst VSWR " + vswr(g.polishedWorst) + ")\n";
    // Each gap is a plain difference of worst VSWRs: a row at 1.620 whose polished values reach
    // 1.550 owes 0.070 to the standard values.
    text += "Standard values: " + vswr(g.rowWorst - g.polishedWorst) + " (" + vswr(g.rowWorst) + " against " +
            vswr(g.polishedWorst) + ")\n";
    text += "Topology: " + vswr(g.polishedWorst - g.bestPolishedWorst) + " (against rank " + std::to_string(g.bestRank) +
            " polished, " + vswr(g.bestPolishedWorst) +
            (g.compared ? ", the best of the first " + std::to_string(g.compared) : std::string()) + ")\n";
    std::optional<double> highest;
    std::string each;
    for (const BandLimitFigures& band : bands) {
        if (!band.limits.limits) continue;
        const double bound = band.limits.limits->vswrBound;
        // The polished worst spans all the bands, so the strictest bound is the one to compare
        // with: for bounds 1.200 and 1.350 and a polished worst of 1.550, the gap is 0.200. The
        // first bound seeds the maximum, and bands without limits are left out.
        highest = std::max(highest.value_or(bound), bound);
        each += (each.empty() ? "" : ", ") + band.name + " " + vswr(bound);
    }
    if (!highest) return text + "Physics: no bound (no band with a Q)";
    return text + "Physics: " + vswr(g.polishedWorst - *highest) + " (against the bound " + vswr(*highest) + "; " + each +
           ")";
}

}  // namespace ostrelic
