#pragma once
// Whether the sky tests run under the sanitizers, at -O0, where the
// per-sector forms at 1 degree (360 sectors) take seconds a scene and the
// scene tables run fewer cases.

#include "tests/Sanitized.hpp"

#ifdef QUAD_SANITIZED
#define SKY_SANITIZED 1
#endif
