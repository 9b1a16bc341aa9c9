#include "core/form.h"

namespace ostrelic {

// TODO(startup): Form_Load
bool Form1::Form_Load() { return true; }

}  // namespace ostrelic
