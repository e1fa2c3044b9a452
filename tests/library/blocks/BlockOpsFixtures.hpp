#pragma once
// Rectangles and lists for the tests of the block operations.

#include "BlockFixtures.hpp"

#include "library/blocks/QelBlockCubeArray.hpp"

#include <initializer_list>

namespace blockfix {

inline CQelBlockCube Rect(double x0, double y0, double x1, double y1, double top = 0.0)
{
    return Block({{x0, y0, top}, {x1, y0, top}, {x1, y1, top}, {x0, y1, top}});
}

inline CQelBlockCubeArray List(std::initializer_list<CQelBlockCube> blocks)
{
    CQelBlockCubeArray list;
    for (const CQelBlockCube& b : blocks) list.push_back(b);
    return list;
}

} // namespace blockfix
