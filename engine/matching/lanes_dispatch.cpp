// The choice of instruction set, and the scalar code that flagged lanes fall back to.
#include <atomic>
#include <cmath>

#include "matching/ladder.h"
#include "matching/lanes.h"
#include "matching/lossy.h"

namespace ostrelic::lanes {

Kernels baselineKernels();
Kernels avx2Kernels();
Kernels avx512Kernels();

bool runs(Path path) {
    switch (path) {
        case Path::Baseline: return true;
        case Path::Avx2: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
        case Path::Avx512:  // what -march=x86-64-v4 assumes
            return runs(Path::Avx2) && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                   __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512cd");
    }
    return false;
}

Path bestPath() {
    // Widest first, so the first path that runs is the best.
    for (Path path : {Path::Avx512, Path::Avx2})
        if (runs(path)) return path;
    return Path::Baseline;
}

const Kernels& kernelsOf(Path path) {
    // The order must follow the enumerators of Path, whose value is the index below.
    static const Kernels all[] = {baselineKernels(), avx2Kernels(), avx512Kernels()};
    return all[static_cast<int>(path)];
}

namespace {
std::atomic<const Kernels*>& chosen() {
    // Set on first use, so active() works even during static initialisation and starts with
    // bestPath().
    static std::atomic<const Kernels*> kernels{&kernelsOf(bestPath())};
    return kernels;
}
}  // namespace

// Relaxed order is enough: chosen() has the whole table built before its pointer exists, and the
// table never changes afterwards.
const Kernels& active() { return *chosen().load(std::memory_order_relaxed); }

void usePath(Path path) {
    // A path this processor cannot run is ignored and the kernels in use stay.
    if (runs(path)) chosen().store(&kernelsOf(path), std::memory_order_relaxed);
}

void partAt(int kind, double w, double v, double& r, double& x, std::int64_t& open) {
    const Impedance z = applyPart(static_cast<PartKind>(kind), {r, x, open != 0}, w, v);
    r = z.r;
    x = z.x;
    // An open is −1, all bits set, because the lanes use it as a mask: a bitwise select with 1
    // would mix the bits of both values.
    open = z.open ? -1 : 0;
}

void reflectionAt(double r, double x, std::int64_t open, double& gamRe, double& gamIm) {
    const Reflection g = reflectionOf({r, x, open != 0});
    gamRe = g.re;
    gamIm = g.im;
}

double powHalfSlow(double m2) { return std::pow(m2, 0.5); }

void lossyPartAt(int kind, double w, double v, const double (&loss)[4], double& r, double& x, std::int64_t& open,
                 double& eta) {
    // The order is that of Losses: inductor delta and k, then capacitor delta and k.
    const PointLoss point{{loss[0], loss[1]}, {loss[2], loss[3]}};
    const Impedance z = applyLossyPart(static_cast<PartKind>(kind), {r, x, open != 0}, w, v, point, eta);
    r = z.r;
    x = z.x;
    open = z.open ? -1 : 0;
}

}  // namespace ostrelic::lanes
