#pragma once
#include <QIcon>

namespace ostrelic {

// The window's own icon: a 32 × 32 and a 16 × 16 image of 16 colours.
QIcon appIcon();

}  // namespace ostrelic
