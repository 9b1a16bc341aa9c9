// The lane code for processors with AVX-512: eight doubles per register. Compiled with
// -march=x86-64-v4; called only where the processor has it.
#include <immintrin.h>

#include <array>

#include "matching/lanes.h"

namespace ostrelic::lanes {
namespace {

constexpr std::size_t kWidth = 8;
constexpr std::size_t kGroup = 8;  // vectors the ladders carry together
typedef double V __attribute__((vector_size(64)));
typedef long long M __attribute__((vector_size(64)));

// Comparing 64-bit lanes is native here: a mask is just the comparison's result.
inline M asMask(M m) { return m; }
// The compiler makes one ternary logic instruction of the bitwise choice.
inline V select(M c, V a, V b) { return (V)((c & (M)a) | (~c & (M)b)); }
// The sign bit of each lane.
inline unsigned bitsOf(M m) { return _mm512_movepi64_mask((__m512i)m); }
// The masked form: the plain one trips a false warning of GCC 12 about an undefined operand.
inline V sqrtOf(V v) { return (V)_mm512_mask_sqrt_pd((__m512d)v, 0xFF, (__m512d)v); }
// x − s·s in one rounding, which is exact for a correctly rounded root s of x.
inline V residualOf(V s, V x) { return (V)_mm512_fmadd_pd((__m512d)(-s), (__m512d)s, (__m512d)x); }

// The upper halves are the kernel's own from here on.
inline void beforeKernel() { _mm256_zeroupper(); }

#include "matching/lanes.inc"

}  // namespace

Kernels avx512Kernels() { return {"avx512", ladderEntry, leafEntry, lossyLadderEntry}; }

}  // namespace ostrelic::lanes
