#pragma once
// The fixed records of the older block storage: packed, little-endian, with
// single-precision values.

#include <cstdint>

#pragma pack(push, 1)

// A block vertex.
struct BldPntTag {
    float x;
    float y;
    float zL;
    float z;
    float offL;
    float offH;
    std::int16_t flrL;
    std::int16_t flrH;
    std::int16_t reserved;
};

// A block; its vertices follow from PntIndex in the vertex array.
struct BldIndexTag {
    float XMax;
    float XMin;
    float YMax;
    float YMin;
    float Menseki;
    // Unsigned: a long list numbers its vertices past 32767.
    std::uint16_t PntCount;
    std::uint16_t PntIndex;
    std::int16_t PpNo;
    std::uint16_t Flag; // 1 slant-line, 2 sun-shadow, 0x8000 shown
    std::int16_t Kind;  // 2 raised, 1 on the ground
};

// A point of a slope plane.
struct BldSurfPntTag {
    std::int16_t flr;
    float x;
    float y;
    float z;
    float off;
};

struct BldSlope {
    std::uint16_t No;
    std::uint16_t Mask;
    BldSurfPntTag Top[3];
    BldSurfPntTag Bot[3];
};

#pragma pack(pop)

static_assert(sizeof(BldPntTag) == 30);
static_assert(sizeof(BldIndexTag) == 30);
static_assert(sizeof(BldSurfPntTag) == 18);
static_assert(sizeof(BldSlope) == 112);
