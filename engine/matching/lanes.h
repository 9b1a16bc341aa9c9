#pragma once
// The per-point arithmetic of the ladder, written once over vectors of points and compiled
// for three instruction sets, with the one the processor runs best chosen at start.
//
// Every lane computes exactly what the scalar parts of ladder.h compute: the same operations
// in the same grouping, each rounded to double, no fused multiply-add. Where the scalar code
// takes a special branch (an open, a zero denominator, an overflow, a magnitude near a rounding
// midpoint of the square root) a lane is flagged and the scalar code computes that point.
// This header names only plain types, so that the files compiled for wider instruction sets
// share no inline function with the rest of the program.
#include <cstddef>
#include <cstdint>

namespace ostrelic::lanes {

// A part of the ladder: its kind as the kind list numbers it, and its value (nH or pF).
struct Part {
    int kind;
    double value;
};

// Where the kernel writes its n results: the matched impedance (which may be the measured
// one's arrays), reflection and VSWR.
struct Results {
    double *r, *x, *gamRe, *gamIm, *swr;
};

// The ladder of parts applied to n points of measured impedance r + jx, as applyLadder
// describes it.
using LadderKernel = void (*)(const Part* parts, std::size_t partCount, const double* omega, const double* r,
                              const double* x, Results out, std::size_t n);

// The verdict on a squared reflection magnitude m2 of the search: rejected when
// rejectAbove < m2 < rejectBelow, passed when m2 < passBelow or m2 > passAbove, else (NaN
// included) left to the scalar parts.
struct LeafLimits {
    double rejectAbove, rejectBelow, passBelow, passAbove;
};
inline constexpr std::int64_t kLeafReject = 0, kLeafPass = 1, kLeafExact = 2;

// The squared reflection magnitude after one last part on the impedance r + jx, for each of n
// values of the part's parameter p (t for the inductors, 20/(W·V) for the series capacitor,
// b for the shunt capacitor), and its verdict. A lane whose scalar computation takes a special
// branch gives NaN.
using LeafKernel = void (*)(int kind, double r, double x, const double* p, std::size_t n, const LeafLimits& limits,
                            double* magnitude2, std::int64_t* verdict);

// The lossy ladder (lossy.h): the per-point losses of the parts, 1/Q and 1/(1 + 1/Q²) for
// each family, and where the power figures go, beside the ladder kernel's results.
struct Losses {
    const double *inductorDelta, *inductorK, *capacitorDelta, *capacitorK;
};
struct PowerResults {
    double *delivered, *reflected, *dissipated;
};
using LossyLadderKernel = void (*)(const Part* parts, std::size_t partCount, const double* omega, const double* r,
                                   const double* x, Losses losses, Results out, PowerResults power, std::size_t n);

struct Kernels {
    const char* name;
    LadderKernel ladder;
    LeafKernel leaf;
    LossyLadderKernel lossyLadder;
};

// The instruction sets, each compiled from the same lane code.
enum class Path { Baseline, Avx2, Avx512 };

// Whether this processor runs the path; the best one it runs; the kernels of a path.
bool runs(Path path);
Path bestPath();
const Kernels& kernelsOf(Path path);

// The kernels in use: those of bestPath() unless a test or benchmark chose another path
// (one that runs here).
const Kernels& active();
void usePath(Path path);

// Clears the upper halves of the vector registers (needs AVX).
void clearUpperHalves();

// What the scalar code computes for one point where a lane is flagged. Defined in the
// baseline build so that they are the very functions of ladder.h.
void partAt(int kind, double w, double v, double& r, double& x, std::int64_t& open);
void reflectionAt(double r, double x, std::int64_t open, double& gamRe, double& gamIm);
double powHalfSlow(double m2);  // std::pow(m2, 0.5), out of line
// One lossy part, as lossy.h computes it: the impedance after it and the share eta that
// passes on; the point's losses in the order of Losses.
void lossyPartAt(int kind, double w, double v, const double (&loss)[4], double& r, double& x, std::int64_t& open,
                 double& eta);

}  // namespace ostrelic::lanes
