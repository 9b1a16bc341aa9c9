// The speed of a whole load of a full 1601-point Touchstone file, and of the refusal of a
// 100000-point one, which stops reading at its 1602nd point.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "import/measurement.h"

namespace ostrelic {
namespace {

std::string writeSweep(int points) {
    const auto path =
        std::filesystem::temp_directory_path() / ("ostrelic-bench-" + std::to_string(points) + ".s1p");
    std::ofstream out(path);
    out << "! bench sweep\n# MHz S RI R 50\n";
    for (int i = 0; i < points; ++i)
        out << 700 + i * 0.5 << "   " << 0.5 - i * 1e-5 << "   " << -0.25 + i * 1e-5 << "\n";
    return path.string();
}

void BM_LoadFullSweep(benchmark::State& state) {
    const std::string path = writeSweep(1601);
    for (auto _ : state) benchmark::DoNotOptimize(loadMeasurementFile(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFullSweep)->Unit(benchmark::kMillisecond);

void BM_RefuseLongSweep(benchmark::State& state) {
    const std::string path = writeSweep(100000);
    for (auto _ : state) benchmark::DoNotOptimize(loadMeasurementFile(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_RefuseLongSweep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrelic
