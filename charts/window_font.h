#pragma once
// The window's face, for its controls and for the texts drawn over its chart.
#include <QFont>

namespace ostrelic {

// The window is laid out for "MS Sans Serif", a narrow face that Linux desktops lack. At the
// same point sizes the usual sans serifs are too wide for the fixed controls (the kind lists,
// the band boxes, the file name and frequency range labels), so Liberation Sans Narrow stands
// in: the one narrow sans serif Debian ships, installed with the program's dependencies.
QFont windowFont(double points);

}  // namespace ostrelic
