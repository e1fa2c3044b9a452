#pragma once
// Profiles, volumes and heights for the tests of the block cuts.

#include "library/blocks/QelBlockCube.hpp"

#include <cmath>
#include <vector>

namespace cutfix {

// One basement and three floors of 3 m over ground level 0: levels -3, 0,
// 3, 6, 9.
inline CPrfPlanParam Profiles()
{
    CPrfPlanItem item;
    item.m_B = 1;
    item.m_F = 3;
    item.m_T = 4;
    item.SBCalcEx(0, 3);
    return CPrfPlanParam{item};
}

// Volume between bottom and top, both taken as linear over each triangle of
// a fan from the first vertex (exact for planar tops and bottoms).
inline double Volume(const CQelBlockCube& b)
{
    const auto& c = b.m_Coord;
    double volume = 0.0;
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        const double area = ((c[i].m_x - c[0].m_x) * (c[i + 1].m_y - c[0].m_y) -
                             (c[i + 1].m_x - c[0].m_x) * (c[i].m_y - c[0].m_y)) /
                            2;
        const double h = ((c[0].m_z - c[0].m_zL) + (c[i].m_z - c[i].m_zL) + (c[i + 1].m_z - c[i + 1].m_zL)) / 3;
        volume += area * h;
    }
    return volume;
}

inline double Volume(const std::vector<CQelBlockCube>& blocks)
{
    double volume = 0.0;
    for (const CQelBlockCube& b : blocks) volume += Volume(b);
    return volume;
}

inline bool AllTops(const CQelBlockCube& b, double z)
{
    for (const CQelBlockCoord& v : b.m_Coord)
        if (std::fabs(v.m_z - z) > 1e-9) return false;
    return true;
}

inline bool AllBottoms(const CQelBlockCube& b, double z)
{
    for (const CQelBlockCoord& v : b.m_Coord)
        if (std::fabs(v.m_zL - z) > 1e-9) return false;
    return true;
}

} // namespace cutfix
