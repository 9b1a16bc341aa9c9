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
// x − s·s without a fused multiply-add, which SSE2 lacks. With u the last place of s, s is
// split into halves of 26 bits (Veltkamp), s = hi + lo with hi a multiple of 2^27·u and
// |lo| ≤ 2^26·u, so that hi², 2·hi·lo and lo² are exact, and they are taken from x one by one,
// each step exact: x − hi² is a multiple of 2^51·u² near 2·hi·lo; less 2·hi·lo it is a
// multiple of 2^28·u² below 2^54·u²; less lo² it is the residual, which is representable for
// the correctly rounded root s of x. Valid for s between 2^-12 and 2^12, the only roots whose
// residual is looked at.
inline V residualOf(V s, V x) {
    const V split = V{134217729.0, 134217729.0} * s;  // 2^27 + 1
    const V hi = split - (split - s), lo = s - hi;
    return ((x - hi * hi) - (hi + hi) * lo) - lo * lo;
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
