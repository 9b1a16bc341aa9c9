// The speed of a whole load of a full 1601-point Touchstone file, of the refusal of a
// 100000-point one, which stops reading at its 1602nd point, and of the largest file read.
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

// The longest a load can take: a CITIFILE of the largest size read, whose DATA line comes
// after 64 MiB of comments, so that both passes read the whole file before its 1601 points.
std::string writeLargestAcceptedFile() {
    const auto path = std::filesystem::temp_directory_path() / "ostrelic-bench-largest.cti";
    const std::string head = "CITIFILE A.01.00\nNAME DATA\nVAR FREQ MAG 1601\n";
    std::string tail = "DATA S RI\nSEG_LIST_BEGIN\nSEG 1000000000 2000000000 1601\nSEG_LIST_END\nBEGIN\n";
    for (int i = 0; i < 1601; ++i) tail += "0.1,0.2\n";
    tail += "END\n";
    const std::string comment = "COMMENT " + std::string(1000, 'x') + "\n";
    std::ofstream out(path, std::ios::binary);
    out << head;
    for (std::uint64_t size = head.size() + tail.size(); size + comment.size() <= kMaxMeasurementBytes;
         size += comment.size())
        out << comment;
    out << tail;
    return path.string();
}

void BM_LoadLargestAcceptedFile(benchmark::State& state) {
    const std::string path = writeLargestAcceptedFile();
    for (auto _ : state) {
        const auto outcome = loadMeasurementFile(path);
        if (!std::holds_alternative<Measurement>(outcome)) state.SkipWithError("the largest file was refused");
        benchmark::DoNotOptimize(outcome);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLargestAcceptedFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrelic
