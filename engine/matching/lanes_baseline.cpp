// The lane code for every x86-64 processor: two doubles per SSE2 register.
#include <immintrin.h>

#include <array>

#include "matching/lanes.h"

namespace ostrelic::lanes {
namespace {

constexpr std::size_t kWidth = 2;
constexpr std::size_t kGroup = 8;  // vectors the ladders carry together
typedef double V __attribute__((vector_size(16)));
typedef long long M __attribute__((vector_size(16)));

// SSE2 compares no 64-bit integers, so the compiler must not see that a mask comes from a
// comparison: it would turn `mask & other` into a choice per lane, which it can only make in
// scalar code, lane by lane. The empty statement hides where the mask came from.
inline M asMask(M m) {
    __asm__("" : "+x"(m));
    return m;
}
// SSE2 has no blend: the bitwise choice.
inline V select(M c, V a, V b) { return (V)((c & (M)a) | (~c & (M)b)); }
// The sign bit of each lane.
inline unsigned bitsOf(M m) { return static_cast<unsigned>(_mm_movemask_pd((__m128d)m)); }
inline V sqrtOf(V v) { return (V)_mm_sqrt_pd((__m128d)v); }
// x − s·s without a fused multiply-add, which SSE2 lacks: Dekker's exact product s·s = p + e
// (s split into halves of 26 bits) gives x − s² = (x − p) − e, where x − p is exact because p
// lies within a factor of two of x, and the difference, being representable (s is the
// correctly rounded root of x), comes out exact too. Valid for s between 2^-40 and 2^40,
// the only roots whose residual is looked at.
inline V residualOf(V s, V x) {
    const V split = V{134217729.0, 134217729.0} * s;  // 2^27 + 1
    const V hi = split - (split - s), lo = s - hi;
    const V p = s * s;
    const V e = ((hi * hi - p) + (hi * lo) * V{2.0, 2.0}) + lo * lo;
    return (x - p) - e;
}

// Code before the kernel (a painter's fill, say) can leave the upper halves of the vector
// registers in use, which makes every legacy-SSE instruction after it several times slower.
inline void beforeKernel() {
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) clearUpperHalves();
}

#include "matching/lanes.inc"

}  // namespace

Kernels baselineKernels() { return {"baseline", ladderEntry, leafEntry, lossyLadderEntry}; }

}  // namespace ostrelic::lanes
