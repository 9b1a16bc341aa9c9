// The lane code for processors with AVX-512: eight doubles per register. Compiled with
// -march=x86-64-v4; called only where the processor has it.
#include <immintrin.h>

#include "matching/lanes.h"

namespace ostrelic::lanes {
namespace {

constexpr std::size_t kWidth = 8;
typedef double V __attribute__((vector_size(64)));
typedef long long M __attribute__((vector_size(64)));

// The masked form: the plain one trips a false warning of GCC 12 about an undefined operand.
inline V sqrtOf(V v) { return (V)_mm512_mask_sqrt_pd((__m512d)v, 0xFF, (__m512d)v); }
inline V fmaOf(V a, V b, V c) { return (V)_mm512_fmadd_pd((__m512d)a, (__m512d)b, (__m512d)c); }

// The upper halves are the kernel's own from here on.
inline void beforeKernel() { _mm256_zeroupper(); }

#include "matching/lanes.inc"

}  // namespace

Kernels avx512Kernels() { return {"avx512", ladderEntry, leafEntry}; }

}  // namespace ostrelic::lanes
