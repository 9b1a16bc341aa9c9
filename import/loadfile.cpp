#include "core/form.h"

namespace ostrelic {

// TODO(import): LoadDataFile
void Form1::LoadDataFile(int) {}

void Form1::Command1_Click() {
    LoadDataFile(0);
    if (state.FMin == 0) return;
    Command1.SetFocus();
    followDataRange();
    RefreshAll();
}

}  // namespace ostrelic
