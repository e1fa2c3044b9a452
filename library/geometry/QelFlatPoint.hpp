#pragma once
// The library's old flat point records: raw floats as older tables and the
// archive store them.

struct XY_FPAIR {
    float x;
    float y;
};

struct PNT3D {
    float x;
    float y;
    float z;
};

static_assert(sizeof(XY_FPAIR) == 8, "XY_FPAIR is stored as 8 bytes");
static_assert(sizeof(PNT3D) == 12, "PNT3D is stored as 12 bytes");
