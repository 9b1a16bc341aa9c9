// Compiled with the engine's include set alone: every engine header is reachable.
#include "core/numtext.h"
#include "core/textinput.h"
#include "core/valuelist.h"
#include "import/measurement.h"
#include "matching/freqindex.h"
#include "matching/ladder.h"
#include "matching/lanes.h"
#include "matching/search.h"
