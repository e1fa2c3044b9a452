// The slant-line slope cut: tops put onto one plane, or onto two planes that
// meet along a line and cover its two sides in plan.

#include "library/blocks/QelBlockCube.hpp"

void CQelBlockCube::CutSlopeOneBlock(const CPrfPlanItem* item, const std::vector<CQelCoord3D>& pts, double zBottom)
{
    if (pts.size() != 3) return;
    CQelBlockSlopeItem slope;
    slope.m_No = 0;
    slope.m_Mask = CQelBlockSlopeItem::MASK_TOP;
    for (int k = 0; k < 3; ++k) {
        slope.m_Top[k].m_x = pts[static_cast<size_t>(k)].m_x;
        slope.m_Top[k].m_y = pts[static_cast<size_t>(k)].m_y;
        slope.m_Top[k].m_z = pts[static_cast<size_t>(k)].m_z;
    }
    for (CQelBlockCoord& v : m_Coord) {
        v.CutSlope(&slope);
        v.SetZH(v.m_z, item);
        // The bottom level alone: its floor and offset stay as they were.
        if (zBottom < 0) v.SetZL2(zBottom);
    }
    GetPlaneEquation(false);
    GetPlaneEquation(true);
}

std::vector<CQelBlockCube> CQelBlockCube::CutSyasenSlope(const CPrfPlanParam* prf, const std::vector<CQelCoord3D>& pts,
                                                         double zBottom, double zCap, double zCapBase) const
{
    std::vector<CQelBlockCube> result;
    const CPrfPlanItem* item = prf ? prf->GetCurProf(PpNo()) : nullptr;

    // Four points whose line has no length in plan divide nothing: they are
    // taken like any other count that gives no plane.
    if (pts.size() == 4 && !(static_cast<const CQelCoord2D&>(pts[0]) == static_cast<const CQelCoord2D&>(pts[3]))) {
        const CQelCoord2D from = pts[0];
        const CQelCoord2D to = pts[3];
        struct Side {
            DELETEMASK dropped;
            DELETEMASK whole;
            std::vector<CQelCoord3D> triple;
        };
        const Side sides[2] = {{DEL_TOP, DEL_BOT, {pts[0], pts[1], pts[3]}},
                               {DEL_BOT, DEL_TOP, {pts[0], pts[2], pts[3]}}};
        for (const Side& side : sides) {
            std::vector<CQelBlockCube> pieces;
            CQelBlockCube(*this).Divide(prf, from, to, pieces, side.dropped);
            // A block the line could not divide although it lies on both
            // sides (no area, a damaged outline) belongs to neither plane:
            // it is skipped.
            if (pieces.empty() && SidesOfLine(from, to) == side.whole) pieces.push_back(*this);
            for (CQelBlockCube& piece : pieces) {
                piece.CutSlopeOneBlock(item, side.triple, zBottom);
                result.push_back(piece);
            }
        }
    } else {
        result.push_back(*this);
        result.back().CutSlopeOneBlock(item, pts, zBottom);
    }

    for (CQelBlockCube& block : result) {
        block.SetType();
        block.SetMinMax();
        block.GetPlaneEquation(false);
        block.GetPlaneEquation(true);
    }

    if (zCap > 0) {
        std::vector<CQelBlockCube> capped;
        for (const CQelBlockCube& block : result) {
            std::vector<CQelBlockCube> below = block.GetCutHorzPlane(prf, true, false, zCap + zCapBase);
            capped.insert(capped.end(), below.begin(), below.end());
        }
        result.swap(capped);
    }
    return result;
}
