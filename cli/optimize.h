#pragma once
// What ostrelic-cli optimize writes: the best combinations of "Find best values" as CSV, and the
// progress bar of the search.
#include <ostream>
#include <string_view>
#include <vector>

#include "form/form.h"
#include "matching/search.h"

namespace ostrelic::cli {

inline constexpr std::string_view kOptimizeHeader = "rank,ladder,worst_vswr,mean_vswr";

// The header and one row per combination, best first, its ladder in the --ladder syntax with
// each value as the form's list shows the entry (quoted: it holds commas).
void writeBestValues(std::ostream& out, const Form1& form, const std::vector<Combination>& best);

// "[#####.....] 50%" on err, redrawn in place; clearProgress wipes it.
SearchProgress progressBar(std::ostream& err);
void clearProgress(std::ostream& err);

}  // namespace ostrelic::cli
