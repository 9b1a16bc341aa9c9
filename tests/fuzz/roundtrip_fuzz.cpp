// A measurement through the whole export path and back, as `export` and a later load run it:
// load, ladder, the readout's figures, the Touchstone writer, and a load of what was written.
// The input is a ladder text on its first line, then the measurement file.
//
// What comes back is what was written, to the bit: frequency and matched reflection of every
// point. The one change allowed is the one the import documents: a reflection whose magnitude
// after rounding lies just above 1 is pulled onto the unit circle along its own direction.
#include <cmath>
#include <sstream>

#include "cli/discarding_surface.h"
#include "cli/headless_window.h"
#include "form/readout.h"
#include "form/writers.h"
#include "fuzz/fuzz_support.h"
#include "matching/reflection.h"

using namespace ostrelic;
using namespace ostrelic::fuzzing;

namespace {

struct Loaded {
    cli::DiscardingSurface surface;
    cli::HeadlessWindow window{surface};
    bool ok = false;

    explicit Loaded(const std::string& path) {
        window.form().readsValueLists = false;  // the export takes every value from the ladder
        ok = !window.start({}) && !window.load(path);
    }
};

bool sameBits(double a, double b) { return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b))); }

// The readout's figures of every point, and of the whole sweep, are numbers a person can read:
// no NaN, a VSWR of at least 1, a worst no better than the mean (up to its rounding).
void checkReadout(const Form1& form) {
    const WindowState& s = form.state;
    for (int k = 1; k <= pointCount(s); ++k) {
        const PointFigures p = pointFigures(form, k);
        require(p.index == k && p.count == pointCount(s), "a point's readout names another point");
        require(!std::isnan(p.vswr) && p.vswr >= 1, "a point's VSWR reads " + std::to_string(p.vswr));
        // 20·log10|Γ| lies above 0 dB only for a reflection above 1, which a negative resistance gives.
        require(!std::isnan(p.returnLossDb) && (p.returnLossDb <= 0 || p.gamMag > 1), "a point's return loss is above 0 dB");
        const double shares = p.power.delivered + p.power.reflected + p.power.dissipated;
        require(p.power.delivered >= 0 && p.power.dissipated >= 0 && (p.power.reflected > 1 || std::fabs(shares - 1) < 1e-12),
                "a point's power shares do not add up");
        require(!std::isnan(p.gamMag) && !std::isnan(p.gamDeg), "a point's reflection reads NaN");
    }
    for (const BandFigures& band : bandFigures(form))
        for (const auto& figures : {band.measured, band.matched})
            if (figures)
                // The mean is the sum in point order over the count, which rounding can leave a few
                // units in the last place above the worst of equal values.
                require(!std::isnan(figures->meanVswr) && figures->worstVswr >= figures->meanVswr * (1 - 1e-12) &&
                            figures->meanVswr >= 1,
                        band.name + ": worst " + roundTripText(figures->worstVswr) + ", mean " +
                            roundTripText(figures->meanVswr));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = bytesOf(data, size);
    const std::size_t end = input.find('\n');
    if (end == std::string_view::npos) return 0;
    const LadderResult ladder = parseLadder(input.substr(0, end));
    if (!ladder.ok()) return 0;

    const std::string measured = writeScratchFile("roundtrip/measured.s1p", input.substr(end + 1));
    Loaded first(measured);
    if (!first.ok) return 0;
    first.window.applyLadder(ladder.ladder);
    checkReadout(first.window.form());

    std::ostringstream written;
    writeMatchedTouchstone(written, first.window.state(), "ostrelic-cli", measured, ladder.ladder);
    const std::string path = writeScratchFile("roundtrip/matched.s1p", written.str());
    Loaded again(path);
    require(again.ok, "the matched file does not load back:\n" + written.str());

    const WindowState& was = first.window.state();
    const WindowState& now = again.window.state();
    require(pointCount(now) == pointCount(was), "the matched file has another number of points");
    for (int k = 1; k <= pointCount(was); ++k) {
        const auto i = static_cast<std::size_t>(k);
        const double re = was.GamReMatched[0][i], im = was.GamImMatched[0][i];
        const double m = magnitudeOf(re, im);
        // Pulled onto the circle exactly as the import does it, and only then.
        const double wantRe = m > 1 ? re / m : re, wantIm = m > 1 ? im / m : im;
        require(sameBits(now.Freq[i], was.Freq[i]), "point " + std::to_string(k) + ": the frequency changed");
        require(sameBits(now.GamReMeas[0][i], wantRe) && sameBits(now.GamImMeas[0][i], wantIm),
                "point " + std::to_string(k) + ": the reflection reads back as " + roundTripText(now.GamReMeas[0][i]) +
                    " " + roundTripText(now.GamImMeas[0][i]) + ", written " + roundTripText(re) + " " +
                    roundTripText(im));
    }
    return 0;
}
