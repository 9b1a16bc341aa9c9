#include "core/form.h"

namespace ostrelic {

// TODO(topology): Match_Click, Component_Click, Value_Click, VScroll1_Change
void Form1::Match_Click(int) {}
void Form1::Component_Click(int) {}
void Form1::Value_Click(int) {}
void Form1::VScroll1_Change(int) {}

}  // namespace ostrelic
