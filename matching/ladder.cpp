#include "core/form.h"

namespace ostrelic {

// TODO(matching): CalcMatching
void Form1::CalcMatching(std::array<Entry, 4>&, SlotPointArray&, SlotPointArray&, SlotPointArray&) {}

}  // namespace ostrelic
