/*
 * Defines the one global debug-drawing sink, whose calls all do nothing.
 */
#include "library/geometry/QelDebugWindowBlank.hpp"

CQelDebugWindow QelDebugWindow;
