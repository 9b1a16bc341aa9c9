#pragma once
// The least a fuzz target needs: its input as text, and a hard stop when an invariant breaks
// (the fuzzer records the input that got there). Engine only, so that a target of pure text
// handling links nothing of the form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrelic::fuzzing {

// Aborts with `what` when ok is false.
void require(bool ok, const std::string& what);

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace ostrelic::fuzzing
