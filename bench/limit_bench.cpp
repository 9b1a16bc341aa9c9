// The speed of what physics allows: `limit` and `potential` on the benchmarks' 1601-point sweep
// (the engine alone, and the whole command with its load), and --polish for the top 10 of a
// 4-part search with the shipped lists, the search itself outside the timing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/commands.h"
#include "cli/discarding_surface.h"
#include "cli/limit.h"
#include "cli/optimize.h"
#include "cli/headless_window.h"
#include "core/numtext.h"
#include "matching/potential.h"
#include "polish/polish.h"
#include "sweep_fixture.h"
#include "work/search_input.h"

namespace ostrelic {
namespace {

// The sweep as a one-port Touchstone file, written once.
const std::string& sweepFile() {
    static const std::string path = [] {
        const bench::Sweep sweep(1601);
        const auto path = std::filesystem::temp_directory_path() / "ostrelic_limit_bench_sweep.s1p";
        std::ofstream out(path);
        out << "# GHz S RI R 50\n";
        for (const MeasuredPoint& p : workOf(sweep.form).loaded().data.points)
            out << roundTripText(p.Freq) << ' ' << roundTripText(p.GamRe) << ' ' << roundTripText(p.GamIm) << '\n';
        return path.string();
    }();
    return path;
}

void runCommand(benchmark::State& st, const std::vector<std::string>& args) {
    for (auto _ : st) {
        std::ostringstream out, err;
        if (cli::runCli(args, out, err) != 0) return st.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(out.str().size());
    }
}

void BM_LimitCommand(benchmark::State& st) {
    runCommand(st, {"limit", sweepFile(), "--band1", "824:894", "--band2", "1850:1990"});
}
BENCHMARK(BM_LimitCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PotentialCommand(benchmark::State& st) { runCommand(st, {"potential", sweepFile()}); }
BENCHMARK(BM_PotentialCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine alone on the sweep's points; the counter says how many points the networks were
// held at in all (1601 × up to 4 × 1601 for a plain evaluation).
void BM_LimitEngine(benchmark::State& st) {
    const bench::Sweep sweep(1601);
    const AntennaPoints points = antennaPoints(sweep.form.state);
    for (auto _ : st)
        for (const BandEdgesGHz band : {BandEdgesGHz{0.824, 0.894}, BandEdgesGHz{1.85, 1.99}})
            benchmark::DoNotOptimize(bandLimits(points, band, 3).limits->vswrBound);
}
BENCHMARK(BM_LimitEngine)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PotentialEngine(benchmark::State& st) {
    const bench::Sweep sweep(1601);
    const AntennaPoints points = antennaPoints(sweep.form.state);
    const double level = static_cast<double>(st.range(0));
    std::vector<PointPotential> potential;
    for (auto _ : st) potential = bandwidthPotential(points, level);
    double held = 0, networks = 0;
    for (std::size_t k = 0; k < potential.size(); ++k) {
        networks += static_cast<double>(matchingNetworks(points.r[k], points.x[k], points.omega[k]).size());
        held += static_cast<double>(potential[k].last - potential[k].first + 1);
    }
    st.counters["networks"] = networks;
    st.counters["widest_runs_points"] = held;
}
BENCHMARK(BM_PotentialEngine)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The top 10 of a 4-part search over both bands with the shipped lists, polished.
void BM_Polish(benchmark::State& st) {
    const std::vector<std::string> args = {"optimize", sweepFile(), "--ladder", "series-l,shunt-c,series-l,shunt-c",
                                           "--band1", "824:894", "--band2", "1850:1990", "--values-dir",
                                           OSTRELIC_SOURCE_DIR "/assets", "--top", "10"};
    const cli::Arguments a = cli::parseArguments(args).arguments;
    cli::DiscardingSurface surface;
    cli::HeadlessWindow window(surface);
    if (window.run(a)) return st.SkipWithError("the sweep did not load");
    const Work work = workOf(window.form());
    SearchInput in = cli::optimizeSearch(work, valueListsOf(window.form()), a);
    in.measurements = {searchedMeasurementOf(work, work.loaded(), window.form().locale)};
    const auto best = *runSearch(in, {});
    double gained = 0;
    for (auto _ : st) {
        const auto polished = polishAll(in, best);
        gained = best.front().figures.worstVswr - polished.front().figures.worstVswr;
    }
    st.counters["results"] = static_cast<double>(best.size());
    st.counters["top_gain_vswr"] = gained;
}
BENCHMARK(BM_Polish)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ostrelic
