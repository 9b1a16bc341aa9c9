// The lane code for processors with AVX2 and FMA: four doubles per register. Compiled with
// -march=x86-64-v3; called only where the processor has them.
#include <immintrin.h>

#include <array>

#include "matching/lanes.h"

namespace ostrelic::lanes {
namespace {

constexpr std::size_t kWidth = 4;
constexpr std::size_t kGroup = 8;  // vectors the ladders carry together
typedef double V __attribute__((vector_size(32)));
typedef long long M __attribute__((vector_size(32)));

// Comparing 64-bit lanes is native here: a mask is just the comparison's result.
inline M asMask(M m) { return m; }
// The choice in one instruction, by the sign of each lane of the mask.
inline V select(M c, V a, V b) { return (V)_mm256_blendv_pd((__m256d)b, (__m256d)a, (__m256d)c); }
// The sign bit of each lane.
inline unsigned bitsOf(M m) { return static_cast<unsigned>(_mm256_movemask_pd((__m256d)m)); }
inline V sqrtOf(V v) { return (V)_mm256_sqrt_pd((__m256d)v); }
// x − s·s in one rounding, which is exact for a correctly rounded root s of x.
inline V residualOf(V s, V x) { return (V)_mm256_fmadd_pd((__m256d)(-s), (__m256d)s, (__m256d)x); }

// The upper halves are the kernel's own from here on.
inline void beforeKernel() { _mm256_zeroupper(); }

#include "matching/lanes.inc"

}  // namespace

Kernels avx2Kernels() { return {"avx2", ladderEntry, leafEntry, lossyLadderEntry}; }

void clearUpperHalves() { _mm256_zeroupper(); }

}  // namespace ostrelic::lanes
