#include "core/form.h"

namespace ostrelic {

// TODO(bands): Check1_Click, Text1_KeyPress, Text1_LostFocus
void Form1::Check1_Click(int) {}
void Form1::Text1_KeyPress(int, int&) {}
void Form1::Text1_LostFocus(int) {}

}  // namespace ostrelic
