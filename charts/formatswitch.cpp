#include "core/form.h"

namespace ostrelic {

// TODO(charts): Option1_Click
void Form1::Option1_Click(int) {}

}  // namespace ostrelic
