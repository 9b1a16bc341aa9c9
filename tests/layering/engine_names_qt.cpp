// Compiled with the engine's include set alone: Qt is out of its reach.
#include <QString>
