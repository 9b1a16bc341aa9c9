// Compiled with the engine's include set alone: the charts are out of its reach.
#include "charts/surface.h"
