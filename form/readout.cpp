/*
 * Turns the state left by the last refresh into the figures and texts of the readout. One path
 * goes from a pixel to the nearest point, then through pointFigures to pointText; the other goes
 * from the bands through bandFigures and stretchFigures to bandText, which
 * bandsWithMeasurementsText and chartLabelLines extend. The calculations read trace slot 0, whose
 * points count from 1, while spans cut from the tables count from 0. Nothing here recalculates the
 * ladder, so the matched tables, RWork and XWork, and the lossy power must already belong to the
 * present ladder.
 */
#include "form/readout.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "charts/display.h"
#include "form/added_measurements.h"
#include "form/form.h"
#include "form/power.h"
#include "form/search_options.h"
#include "form/joint_figures.h"
#include "form/ladder_slots.h"
#include "matching/built_parts.h"
#include "matching/library_search.h"
#include "matching/reflection.h"
#include "matching/scored_figures.h"

namespace ostrelic {
namespace {

std::size_t at(int k) { return static_cast<std::size_t>(k); }

bool rectangular(const WindowState& s) { return s.DisplayMode != Display::Smith; }

// The first index of points 1..n with the smallest distance.
template <typename Distance>
int nearestIndex(int n, Distance distance) {
    // Needs n of at least 1, since point 1 is measured before the loop; nearestPoint returns early
    // when there is no data.
    int best = 1;
    double bestDistance = distance(1);
    for (int k = 2; k <= n; ++k) {
        const double d = distance(k);
        // The strict comparison keeps the lower index on a tie.
        if (d < bestDistance) best = k, bestDistance = d;
    }
    return best;
}

// A table holds an open as the resistance kOpenResistance.
Ohms ohmsOf(double r, double x) {
    // Compared before scaling, as the marker is a table value. Other entries are in units of 50
    // ohm: 0.5 and -0.2 become 25 and -10 ohm.
    if (r == kOpenResistance) return {0, 0, true};
    return {50 * r, 50 * x, false};
}

// A fixed number of decimals with "." whatever the locale; huge numbers (only absurd data
// gives them) in exponent form, so that a line stays readable.
std::string fixed(double v, int decimals) {
    // Below 1e9 a value takes at most a sign, ten digits (after rounding up) and the point, which
    // leaves room for 52 decimals. Larger requests would not fit.
    char buffer[64];
    // Infinity counts as huge as well and comes out as "inf", which a VSWR at total reflection can
    // give.
    const bool huge = std::fabs(v) >= 1e9;
    const auto result = huge ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 3)
                             : std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string ohmsText(const Ohms& z) {
    if (z.open) return "open";
    // The sign is written apart from the size so that the j can stand between them: 25 and -10
    // give "25.00 - j10.00" before the unit. signbit also tells a negative zero from a positive
    // one.
    const std::string sign = std::signbit(z.x) ? " - j" : " + j";
    return fixed(z.r, 2) + sign + fixed(std::fabs(z.x), 2) + " \u03A9";
}

// The width counts bytes, so columns line up for plain ASCII texts. A text already at the width or
// beyond is neither cut nor given a separating blank.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// One line of the band table: a caption, then the measured and the matched figure.
std::string row(const char* caption, const BandFigures& band, double StretchFigures::*field, double scale,
                int decimals) {
    // Both stretches are dereferenced below, so the band must contain points. bandFigures sets
    // measured and matched together, and bandText skips a band without matched before it gets
    // here.
    std::string line = padded(caption, 18);
    for (const auto* figures : {&band.measured, &band.matched})
        line += padded(fixed((**figures).*field * scale, decimals), 12);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The matched figure is padded like the measured one, and the loop above takes those trailing
    // blanks off again.
    return line + '\n';
}

// The tables hold GHz: 0.9 is written as 900.000.
std::string mhz(double ghz) { return fixed(ghz * 1000, 3); }

}  // namespace

std::string fixedDecimals(double v, int decimals) { return fixed(v, decimals); }
std::string paddedTo(std::string text, std::size_t width) { return padded(std::move(text), width); }

std::optional<int> nearestPoint(const WindowState& s, const Scale& scale, double px, double py) {
    const int n = pointCount(s);
    if (n == 0) return std::nullopt;
    if (rectangular(s)) {
        // Height plays no part here: a pointer far above or below the trace still finds the point
        // at its frequency.
        const double f = scale.toUserX(px);
        return nearestIndex(n, [&](int k) { return std::fabs(s.Freq[at(k)] - f); });
    }
    const double re = scale.toUserX(px), im = scale.toUserY(py);
    // Squared distances order the points just as the distances would, so no root is needed.
    return nearestIndex(n, [&](int k) {
        return sq(s.GamReMatched[0][at(k)] - re) + sq(s.GamImMatched[0][at(k)] - im);
    });
}

// The coordinates the chart passes to the surface for this point, in single precision.
PixelPoint matchedPixel(const WindowState& s, const Scale& scale, int k) {
    // The height goes through plottedValue with the same PlotKind as the drawn trace. A change in
    // how the trace is plotted has to be made here too, or the marker leaves the curve.
    if (rectangular(s))
        return {scale.toPixelX(toSingle(s.Freq[at(k)])),
                scale.toPixelY(toSingle(plottedValue(s.SwrMatched[0][at(k)], s.PlotKind)))};
    return {scale.toPixelX(toSingle(s.GamReMatched[0][at(k)])), scale.toPixelY(toSingle(s.GamImMatched[0][at(k)]))};
}

// The matched impedance is what the refresh left in RWork and XWork: the window calculates
// trace slot 0 alone.
PointFigures pointFigures(const Form1& form, int k) {
    const WindowState& s = form.state;
    const auto i = at(k);
    const double re = s.GamReMatched[0][i], im = s.GamImMatched[0][i];
    // VSWR and return loss both derive from this one magnitude, so they agree with the reflection
    // shown beside them.
    const double a = magnitudeOf(re, im);
    return {k,
            pointCount(s),
            s.Freq[i] * 1000,
            ohmsOf(s.RMeas[0][i], s.XMeas[0][i]),
            ohmsOf(s.RWork[i], s.XWork[i]),
            a,
            std::atan2(im, re) * 180 / std::numbers::pi,
            exactVswrOfMagnitude(a),
            s11DbOfMagnitude(a),
            matchedPower(form, k),
            partsText(form)};
}

std::optional<StretchFigures> stretchFigures(std::span<const double> freq, std::span<const double> magnitude,
                                             std::span<const double> delivered) {
    // An empty stretch has no worst point to look up in freq, hence the early return.
    if (magnitude.empty()) return std::nullopt;
    ScoredFigures scored;
    // Points are added in the order of freq, so that worstPoint can serve as an index into it. All
    // three spans must start at the same point.
    for (std::size_t k = 0; k < magnitude.size(); ++k) scored.add(magnitude[k], delivered[k]);
    const Figures worstAndMean = scored.figures();
    StretchFigures f;
    f.worstFreqGHz = freq[scored.worstPoint()];
    f.worstVswr = worstAndMean.worstVswr;
    f.meanVswr = worstAndMean.meanVswr;
    // The return loss rises with the magnitude too: the largest magnitude gives its worst.
    f.worstReturnLossDb = s11DbOfMagnitude(scored.worstMagnitude());
    // Shares become decibels last: a worst share of 0.5 gives about -3.01 dB, and a share of 0
    // gives minus infinity.
    f.worstDeliveredDb = 10 * std::log10(worstAndMean.worstDelivered);
    // The logarithm is taken of the mean share, which differs from averaging decibels: shares of 1
    // and 0.25 average 0.625, about -2.04 dB, not -3.01.
    f.meanDeliveredDb = 10 * std::log10(worstAndMean.meanDelivered);
    return f;
}

std::vector<BandFigures> bandFigures(const Form1& form) {
    const WindowState& s = form.state;
    const int n = pointCount(s);
    if (n == 0) return {};
    const auto freq = loadedPoints(s, s.Freq);
    // The points within the band's edges, both included: the points the search scores.
    auto figuresOf = [&](std::string name, const BandEdgesGHz& edges) {
        // The run counts from 0 within freq, while the band's first and last are point numbers
        // from 1. A run of 3 points starting at 4 becomes points 5 to 7.
        const PointRun run = pointsWithin(freq, edges);
        BandFigures band{std::move(name), static_cast<int>(run.first) + 1, static_cast<int>(run.first + run.count),
                         std::nullopt, std::nullopt, std::nullopt, TargetUnit::Vswr, std::nullopt};
        // The band is kept with its name but without figures, which bandText reports as having no
        // point inside.
        if (run.count == 0) return band;
        std::vector<double> measuredMagnitude, matchedMagnitude, measuredDelivered, matchedDelivered;
        for (int k = band.first; k <= band.last; ++k) {
            measuredMagnitude.push_back(magnitudeOf(s.GamReMeas[0][at(k)], s.GamImMeas[0][at(k)]));
            matchedMagnitude.push_back(magnitudeOf(s.GamReMatched[0][at(k)], s.GamImMatched[0][at(k)]));
            measuredDelivered.push_back(measuredPower(s, k).delivered);
            matchedDelivered.push_back(matchedPower(form, k).delivered);
        }
        // Cut to the same points as the vectors just filled, because stretchFigures indexes all of
        // them alike.
        const auto inBand = freq.subspan(run.first, run.count);
        band.measured = stretchFigures(inBand, measuredMagnitude, measuredDelivered);
        band.matched = stretchFigures(inBand, matchedMagnitude, matchedDelivered);
        return band;
    };
    std::vector<BandFigures> bands;
    // The bands the Search window searches, with their targets; texts it cannot read are left
    // to it to tell, and only the main window's bands are shown then.
    const std::array<WorkBand, 2> window{bandAt(form, 0), bandAt(form, 1)};
    const auto searched = searchBands(window, form.searchOptions(), form.locale);
    const auto on = edgesOfBandsOn(window, form.locale);
    if (const auto* list = std::get_if<std::vector<BandTarget>>(&searched)) {
        // b numbers the bands for their names, with the main window's two at 0 and 1 and further
        // ones from 2. The loop below steps over a main band that is off: with the first off and
        // the second on, the list's entries take 1, then 2, and so on. This relies on the list
        // giving the main window's bands first.
        std::size_t b = 0;
        for (const BandTarget& band : *list) {
            while (b < window.size() && !window[b].on) ++b;
            // The main window's bands take the edges it takes (bandEdgesOn), the others their own.
            BandFigures figures = figuresOf(searchBandName(b), b < window.size() ? *on[b] : band.edgesGHz());
            figures.target = band.target;
            figures.unit = band.unit;
            // A VSWR margin is a ratio, a power margin a difference. A worst VSWR of 1.8 against a
            // target of 2 gives 0.9, which is met; a worst power of -1.5 dB against -1 dB gives
            // 0.5, which is missed. Without points there is no margin, though the target is kept.
            if (band.target && figures.matched)
                figures.margin = band.unit == TargetUnit::Vswr ? figures.matched->worstVswr / *band.target
                                                               : *band.target - figures.matched->worstDeliveredDb;
            bands.push_back(std::move(figures));
            ++b;
        }
    } else {
        for (std::size_t b = 0; b < 2; ++b)
            if (on[b]) bands.push_back(figuresOf(searchBandName(b), *on[b]));
    }
    // Infinite edges take in the whole sweep, so with data the result has at least one entry.
    if (bands.empty()) bands.push_back(figuresOf("Whole sweep", {-std::numeric_limits<double>::infinity(),
                                                                 std::numeric_limits<double>::infinity()}));
    return bands;
}

std::string pointText(const PointFigures& f) {
    // The decibel figures and the percentage below come from the same shares, so both describe one
    // split.
    const PowerDb db = powerInDb(f.power);
    return (f.parts.empty() ? std::string() : f.parts + "\n") + "Point " + std::to_string(f.index) + " of " +
           std::to_string(f.count) + ", " + fixed(f.freqMHz, 3) + " MHz\n" + "Measured Z:  " + ohmsText(f.measured) +
           "\n" + "Matched Z:   " + ohmsText(f.matched) + "\n" + "Matched \u0393:   " + fixed(f.gamMag, 4) + " \u2220 " +
           fixed(f.gamDeg, 1) + "\u00B0\n" + "VSWR:        " + fixed(f.vswr, 3) + "\n" +
           "Return loss: " + fixed(f.returnLossDb, 2) + " dB\n" + "Delivered power:  " + fixed(db.delivered, 2) +
           " dB (" + fixed(100 * f.power.delivered, 1) + " %)\n" + "Mismatch loss:    " + fixed(db.mismatchLoss, 2) +
           " dB\n" + "Dissipative loss: " + fixed(db.dissipativeLoss, 2) + " dB";
}

std::string bandText(const WindowState& s, const std::vector<BandFigures>& bands) {
    if (bands.empty()) return kNoDataText;
    std::string text;
    for (const BandFigures& band : bands) {
        if (!text.empty()) text += '\n';
        // From here on the band has points, which the rows, the frequencies and the margin below
        // depend on.
        if (!band.matched) {
            text += band.name + ": no point inside the band\n";
            continue;
        }
        // These are the frequencies of the outermost loaded points inside the band, which can lie
        // short of its edges.
        text += band.name + ", " + mhz(s.Freq[at(band.first)]) + " to " + mhz(s.Freq[at(band.last)]) + " MHz (" +
                std::to_string(band.last - band.first + 1) + " points)\n";
        text += padded("", 18) + padded("Measured", 12) + "Matched\n";
        text += row("Worst VSWR", band, &StretchFigures::worstVswr, 1, 3);
        text += row("Mean VSWR", band, &StretchFigures::meanVswr, 1, 3);
        text += row("Worst RL (dB)", band, &StretchFigures::worstReturnLossDb, 1, 2);
        text += row("Worst at (MHz)", band, &StretchFigures::worstFreqGHz, 1000, 3);
        text += row("Worst power (dB)", band, &StretchFigures::worstDeliveredDb, 1, 2);
        text += row("Mean power (dB)", band, &StretchFigures::meanDeliveredDb, 1, 2);
        // A target on a band with points comes with a margin, as bandFigures sets the two
        // together, so the margin can be dereferenced here.
        if (band.target) {
            const bool vswr = band.unit == TargetUnit::Vswr;
            text += padded("Target", 18) + (vswr ? "VSWR " + roundTripText(*band.target) : roundTripText(*band.target) + " dB") +
                    ", margin " + fixed(*band.margin, 3) + (vswr ? "" : " dB") +
                    (targetsMet(*band.margin, band.unit) ? " (met)" : " (missed)") + "\n";
        }
    }
    // Each band's block ends in a newline. The last one is taken off so that callers choose their
    // own separator.
    text.pop_back();
    return text;
}

std::vector<std::string> selfResonanceLines(const Form1& form, const std::vector<BandFigures>& bands, const Ladder& ladder) {
    std::vector<std::string> lines;
    for (const BandFigures& band : bands) {
        if (!band.matched) continue;
        // Shifted back by one, since the span starts at point 1: points 5 to 7 are the 3 elements
        // from 4.
        const auto omega = loadedPoints(form.state, form.state.Omega)
                               .subspan(static_cast<std::size_t>(band.first - 1), static_cast<std::size_t>(band.last - band.first + 1));
        for (std::string& line : selfResonanceWarnings(ladder, form.partModels(), omega, band.name)) lines.push_back(std::move(line));
    }
    return lines;
}

std::string bandsWithMeasurementsText(const Form1& form) {
    const std::vector<BandFigures> bands = bandFigures(form);
    // The bands are worked out once and shared with the self-resonance lines, so both speak of the
    // same points.
    std::string text = bandText(form.state, bands);
    // Warnings follow directly under the band table, ahead of the joint figures; the two later
    // parts are set off by a blank line.
    for (const std::string& line : selfResonanceLines(form, bands, ladderOn(form))) text += "\n" + line;
    if (const std::string joint = jointBandText(jointBandFigures(form)); !joint.empty()) text += "\n\n" + joint;
    const auto shortOfBands = measurementsShortOfBands(form);
    if (!shortOfBands.empty()) {
        text += "\n\nNot covering a band that is on:";
        for (const std::string& name : shortOfBands) text += "\n  " + name;
    }
    return text;
}

std::vector<std::string> partsLines(const Form1& form) {
    std::vector<std::string> lines{partsLine(form.partModels())};
    // One library is enough for the line, even if the other family has a Q law or is ideal.
    if (form.partModels().inductorLibrary || form.partModels().capacitorLibrary)
        lines.push_back("Part numbers: " + partNumbersOf(ladderOn(form), form.partModels()));
    return lines;
}

std::string partsText(const Form1& form) {
    // partsLines would still give a line for ideal parts. Returning nothing lets pointText begin
    // with the point itself.
    if (form.partModels().ideal()) return {};
    std::string text;
    for (const std::string& line : partsLines(form)) text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::vector<std::string> chartLabelLines(const Form1& form) {
    const std::string ladder = ladderText(ladderOn(form));
    // A ladder without text is written as "none", so the line is not left bare.
    std::vector<std::string> lines{"File: " + form.loadedFile, "Ladder: " + (ladder.empty() ? std::string("none") : ladder)};
    for (std::string& line : partsLines(form)) lines.push_back(std::move(line));
    lines.push_back("Display: " + form.Label2.Caption());
    std::string bands = bandsWithMeasurementsText(form);
    // Splits the text at its newlines and keeps blank lines as empty entries: "a", a blank line
    // and "b" give three. The last piece has no newline, so its end is clipped to the size, and
    // start then passes the size and ends the loop.
    for (std::size_t start = 0; start <= bands.size();) {
        const auto end = std::min(bands.find('\n', start), bands.size());
        lines.push_back(bands.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace ostrelic
