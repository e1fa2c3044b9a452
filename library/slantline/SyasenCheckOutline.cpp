// The blocks a check cuts: outlines it can hold, taken apart into simple
// outlines where they touch themselves (CQelBlockCube::SimpleOutlines).
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "library/geometry/QelCommon.hpp"

namespace {

// Area and bounds taken anew from an outline a check can hold: 3 vertices
// or more, every coordinate near, an area.
bool TakeOutline(CQelBlockCube& block)
{
    if (block.GetSize() < 3 || !CSyasenCheckBlockParam::IsNear(block)) return false;
    for (const CQelBlockCoord& v : block.m_Coord)
        if (!CSyasenCheckBlockParam::IsNear(v.m_z) || !CSyasenCheckBlockParam::IsNear(v.m_zL)) return false;
    // The stored area and bounds are the outline's own again: a division
    // trusts them.
    block.SetMinMax();
    return fcmp9(block.Menseki()) != 0;
}

} // namespace

bool CSyasenCheckBlockParam::PrepareBlock(CQelBlockCube& block)
{
    if (!TakeOutline(block)) return false;
    // A division cannot split an outline that crosses itself into pieces
    // of one side each.
    if (!block.CheckCross()) return false;
    const bool top = block.GetPlaneEquation(false);
    const bool bottom = block.GetPlaneEquation(true);
    return top && bottom;
}

std::vector<CQelBlockCube> CSyasenCheckBlockParam::PrepareBlocks(const CQelBlockCube& block)
{
    std::vector<CQelBlockCube> prepared;
    CQelBlockCube whole = block;
    if (!TakeOutline(whole)) return prepared;
    for (CQelBlockCube& piece : whole.SimpleOutlines())
        if (PrepareBlock(piece)) prepared.push_back(std::move(piece));
    return prepared;
}
