/*
 * Turns a false condition into a stderr message and an abort; true returns silently.
 */
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace ostrelic::fuzzing {

void require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace ostrelic::fuzzing
