#pragma once

namespace ostrelic::testing {

// Starts the one QGuiApplication of a plain test program, headless, unless one runs: text
// on an image (the Smith chart picture's labels) needs it.
void ensureGuiApplication();

}  // namespace ostrelic::testing
