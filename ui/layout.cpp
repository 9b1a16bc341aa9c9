/*
 * Each method enables or disables one whole control array, so its members never differ afterwards.
 */
#include "core/form.h"

namespace ostrelic {

void Form1::EnableGridLabels(bool flag) {
    for (auto& label : Label5) label.setEnabled(flag);
}

void Form1::EnableFormatOptions(bool flag) {
    for (auto& option : Option1) option.setEnabled(flag);
}

}  // namespace ostrelic
