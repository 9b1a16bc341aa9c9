#pragma once
// The worst figure of one ladder over the corners of its parts' tolerances.
#include <cstddef>
#include <functional>
#include <span>

#include "matching/search_space.h"

namespace ostrelic::searching {

// The worst ranked figure (Problem::rankOf) over the corners of the tolerance grid of the
// ladder of shape t whose slots hold `values`, abandoned above `bound`, when it is the figure
// of the corner that passed it: the points in `order` (those that dropped the most lately
// first), at each the corners as a tree, each choice of the first slots' corners applied once.
// A part without a tolerance has one corner: its three would be the same ladder. Before each
// point stopping(n) is asked, with the n corners the point takes; once it is true, infinity.
double robustWorstOf(const Problem& p, const Topology& t, const PerSlot<double>& values,
                     std::span<const std::size_t> order, double bound,
                     const std::function<bool(std::size_t)>& stopping);

}  // namespace ostrelic::searching
