// Compiled with the engine's include set alone: the form is out of its reach.
#include "form/form.h"
