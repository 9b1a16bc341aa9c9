#pragma once
// The walk's screens for parts as built (Problem::built), whose impedance follows no line as
// the value grows: they work from the tables of what each value adds at each point.
#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "matching/search_prune.h"
#include "matching/search_space.h"

namespace ostrelic::searching {

// The values of shape t's last slot, a part as built, that can pass at target `at` on the
// point z before it within the disc of the squared magnitude m2, as an interval (a superset of
// them; every value where it does not hold).
std::pair<double, double> builtPassing(const Problem& p, const Topology& t, std::size_t at,
                                       const Impedance& z, double m2);

// Of the values [from, to) of slot m of shape t, the slot before the last, those whose point
// may still reach the disc through a value of the last slot at the given points (in order),
// into reaching, their count returned: a superset of those that can pass. before(at) is the
// point before slot m at target `at`, m2(at) the squared magnitude of the bound there;
// stopping(n) is asked before each point with the values it tries, and once true, none is
// left. bounds: room for the bounds of the last slot's blocks at one point.
std::size_t builtReaching(const Problem& p, const Topology& t, std::size_t m, std::size_t from,
                          std::size_t to, std::span<const std::size_t> points,
                          const std::function<Impedance(std::size_t)>& before,
                          const std::function<double(std::size_t)>& m2,
                          const std::function<bool(std::size_t)>& stopping, std::vector<int>& reaching,
                          std::vector<BlockBounds>& bounds);

}  // namespace ostrelic::searching
