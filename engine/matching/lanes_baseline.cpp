// The lane code for every x86-64 processor: two doubles per SSE2 register.
#include <immintrin.h>

#include <cmath>

#include "matching/lanes.h"

namespace ostrelic::lanes {
namespace {

constexpr std::size_t kWidth = 2;
typedef double V __attribute__((vector_size(16)));
typedef long long M __attribute__((vector_size(16)));

inline V sqrtOf(V v) { return (V)_mm_sqrt_pd((__m128d)v); }
// SSE2 has no fused multiply-add: the library's exact one, lane by lane.
inline V fmaOf(V a, V b, V c) { return V{std::fma(a[0], b[0], c[0]), std::fma(a[1], b[1], c[1])}; }

// Code before the kernel (a painter's fill, say) can leave the upper halves of the vector
// registers in use, which makes every legacy-SSE instruction after it several times slower.
inline void beforeKernel() {
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) clearUpperHalves();
}

#include "matching/lanes.inc"

}  // namespace

Kernels baselineKernels() { return {"baseline", ladderEntry, leafEntry}; }

}  // namespace ostrelic::lanes
