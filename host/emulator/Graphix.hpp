#pragma once
// The drawing context the stand-in hands with an owner-draw update: it
// records the primitives drawn into it, so tests can read them back.

#include "DGBase.h"

#include <vector>

namespace host {

struct DrawnPrimitive {
    enum Kind { Frame, Line, Fill };
    Kind kind;
    short x1, y1, x2, y2;
    DG_RGBColor color;
};

class DrawingRecorder {
public:
    std::vector<DrawnPrimitive> primitives;
};

} // namespace host
