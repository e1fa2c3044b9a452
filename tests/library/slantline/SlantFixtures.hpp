#pragma once
// Small fixtures of the slant-line tests: edge-condition lists along an
// outline, and marked blocks.

#include "library/blocks/QelBlockCube.hpp"
#include "library/slantline/LineCondExArea.hpp"

#include <cmath>
#include <vector>

namespace slanttest {

// One edge per point, each running to the next point.
inline CLineCondExArea Outline(const std::vector<CQelCoord2D>& points)
{
    CLineCondExArea list;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CQelCoord2D a = points[i];
        const CQelCoord2D b = points[(i + 1) % points.size()];
        CLineCondEx e;
        e.m_StartPt = a;
        e.m_Length = std::hypot(b.m_x - a.m_x, b.m_y - a.m_y);
        e.m_Cos = (b.m_x - a.m_x) / e.m_Length;
        e.m_Sin = (b.m_y - a.m_y) / e.m_Length;
        list.push_back(e);
    }
    return list;
}

// A block of the conforming (base) or the planned building.
inline CQelBlockCube Marked(CQelBlockCube b, bool base)
{
    if (base)
        b.SetBaseBlock();
    else
        b.SetPlanBlock();
    return b;
}

} // namespace slanttest
