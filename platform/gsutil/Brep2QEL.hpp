#pragma once
// The kind of library geometry the 3D half of the geometry bridge reads a
// host element into. Stored records keep it as its 16-bit value; any such
// value reads back as it was written.

#include <cstdint>

class CBrep2QEL {
public:
    enum TYPE : std::int16_t {
        TYPE_AREA = 0,  // lists of 3D contours, one list per host polygon
        TYPE_BREP = 1,  // boundary representations, one per host body
    };
};
