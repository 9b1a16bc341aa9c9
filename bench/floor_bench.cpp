// What the ladder cannot go below on each instruction set: the fixture's ladder divides seven
// times and takes one square root per point (series L 1, shunt L 2, series C 1, shunt C 1, the
// reflection 1, the VSWR 1), and the divider does these one after the other whatever else the
// kernel does. BM_DividerFloor_* times that work alone, as independent vectors of the path's
// width over BM_CalcMatching's points (rounded up to whole vectors of eight); BM_PowHalf times
// one call of the library's pow for x^0.5, which the ladder makes for the roots near a rounding
// midpoint (46 for the fixture).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "matching/lanes.h"

namespace ostrelic {
namespace {

template <std::size_t Width>
using Lanes [[gnu::vector_size(Width * sizeof(double))]] = double;

// Seven quotients of each vector of a by seven divisors, summed, and the square root of the
// sum: no two vectors depend on each other, so only the divider's throughput limits it.
template <std::size_t Width>
[[gnu::always_inline]] inline void dividerWork(const double* a, const double* b, double* out, std::size_t n) {
    using V = Lanes<Width>;
    for (std::size_t i = 0; i + Width <= n; i += Width) {
        V x, d;
        __builtin_memcpy(&x, a + i, sizeof x);
        __builtin_memcpy(&d, b + i, sizeof d);
        const V q = ((x / d + x / (d + 1)) + (x / (d + 2) + x / (d + 3))) + ((x / (d + 4) + x / (d + 5)) + x / (d + 6));
        V s;
        for (std::size_t k = 0; k < Width; ++k) s[k] = __builtin_sqrt(q[k]);
        __builtin_memcpy(out + i, &s, sizeof s);
    }
}

void dividerBaseline(const double* a, const double* b, double* out, std::size_t n) { dividerWork<2>(a, b, out, n); }
[[gnu::target("arch=x86-64-v3")]] void dividerAvx2(const double* a, const double* b, double* out, std::size_t n) {
    dividerWork<4>(a, b, out, n);
}
[[gnu::target("arch=x86-64-v4")]] void dividerAvx512(const double* a, const double* b, double* out, std::size_t n) {
    dividerWork<8>(a, b, out, n);
}

using DividerWork = void (*)(const double*, const double*, double*, std::size_t);

void dividerFloor(benchmark::State& st, DividerWork work, lanes::Path path) {
    if (!lanes::runs(path)) return st.SkipWithError("this processor does not run the path");
    const auto n = static_cast<std::size_t>(st.range(0)) + 7;  // whole vectors of 8 cover every point
    std::vector<double> a(n), b(n), out(n);
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = 1.0 + 0.001 * static_cast<double>(i);
        b[i] = 0.5 + 0.0007 * static_cast<double>(i);
    }
    for (auto _ : st) {
        work(a.data(), b.data(), out.data(), n);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void BM_DividerFloor_Avx512(benchmark::State& st) { dividerFloor(st, dividerAvx512, lanes::Path::Avx512); }
void BM_DividerFloor_Avx2(benchmark::State& st) { dividerFloor(st, dividerAvx2, lanes::Path::Avx2); }
void BM_DividerFloor_Baseline(benchmark::State& st) { dividerFloor(st, dividerBaseline, lanes::Path::Baseline); }
BENCHMARK(BM_DividerFloor_Avx512)->Arg(1601)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DividerFloor_Avx2)->Arg(1601)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DividerFloor_Baseline)->Arg(1601)->Unit(benchmark::kMicrosecond);

// Squared magnitudes between 0.01 and 0.9, as the ladder's reflections give them.
void BM_PowHalf(benchmark::State& st) {
    std::vector<double> x(1024);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.01 + 0.00087 * static_cast<double>(i);
    std::size_t i = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(std::pow(x[i], 0.5));
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_PowHalf);

}  // namespace
}  // namespace ostrelic
