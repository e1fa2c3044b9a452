// The two preparations of a check: one conforming building for the whole
// boundary with its check points, or check points first and a conforming
// building of its own for each; and the retaining walls and the pitch.
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "library/core/QelAssert.hpp"
#include "library/slantline/SyasenCheck.hpp"

#include "library/geometry/QelArea.hpp"

#include <algorithm>

namespace {

// A check point inside the site checks nothing the slant lines ask; the
// line reaches into the site past a re-entrant corner or beyond the
// boundary's ends, where other edges run.
void DropInsideSite(const CLineCondExArea& area, CSphereRatioParamArray& points)
{
    CQelAreaCoord2D site;
    for (const CLineCondEx& edge : area) site.push_back(edge.m_StartPt);
    if (site.size() < 3) return;
    site.SetMaxMin();
    std::erase_if(points, [&site](const CSphereRatioParam& point) {
        const CQelCoord3D p = point.GetPoint();
        return site.InArea(CQelCoord2D(p.m_x, p.m_y), 0.0, 2.5e-5) == 1;
    });
}

} // namespace

bool CSyasenCheckBlockParam::HasEdge(const CLineCondExArea& area) const
{
    return 0 <= m_EdgeNo && m_EdgeNo < static_cast<int>(area.size());
}

bool CSyasenCheckBlockParam::IsEdgeBeyond(const CLineCondExArea& area) const
{
    return m_EdgeNo >= static_cast<int>(area.size());
}

bool CSyasenCheckBlockParam::HasKnownKinds() const
{
    const CSyasenCheckCalcKind& k = m_CalcKind;
    const auto known = [](int kind) { return 0 <= kind && kind <= 4; };
    return (k.m_CalcType == 0 || k.m_CalcType == 1) && known(k.m_BegCpntType) && known(k.m_EndCpntType);
}

bool CSyasenCheckBlockParam::IsInReach(bool range) const
{
    const CSyasenCheckCalcKind& k = m_CalcKind;
    const auto near = [](const CQelCoord2D& p) { return IsNear(p.m_x) && IsNear(p.m_y); };
    if (!near(m_BegPoint) || !near(m_EndPoint) || !IsNear(m_Length) || !IsNear(m_CpntDistance)) return false;
    if ((k.m_BegCpntType == 2 && !IsNear(k.m_BegCpntLength)) || (k.m_EndCpntType == 2 && !IsNear(k.m_EndCpntLength)))
        return false;
    if (m_bMidPoint && !(near(m_MidPoint) && IsNear(m_MidPoint.m_z))) return false;
    return !range || (IsNear(m_RangeBeg) && IsNear(m_RangeEnd));
}

bool CSyasenCheckBlockParam::NeedsWalls() const
{
    return m_GrdHeight > m_BegHeight || m_GrdHeight > m_EndHeight;
}

namespace {

// Walls reach down to the bottom: one at or above the ground, no number or
// one no site holds leaves them nothing to span.
bool BottomFits(const CSyasenCheckBlockParam& param, double bottom)
{
    return !param.NeedsWalls() || (bottom < param.m_GrdHeight && CSyasenCheckBlockParam::IsNear(bottom));
}

} // namespace

bool CSyasenCheckBlockParam::CreateBlock1(const CSyasenCheck* check, double BottomHeight, bool bCreateChkPnt)
{
    QEL_ASSERT(check || !bCreateChkPnt);
    // Without a check object only empty lists can be cut: there are no
    // edges to cut at.
    static const CLineCondExArea noEdges;
    const CLineCondExArea& area = check ? check->m_LineCondExArea : noEdges;
    // A stored edge number can outlive the site's edges: nothing is
    // measured against an edge that is not there.
    if (check && IsEdgeBeyond(area)) return false;
    // Kinds outside their tables say nothing of where the line runs.
    if (bCreateChkPnt && !HasKnownKinds()) return false;
    // Values no site holds, stored or passed, cannot be computed with.
    if ((check && !IsInReach(false)) || !BottomFits(*this, BottomHeight)) return false;
    m_Block.clear();
    const CQelBlockCubeArray walls = CreateYouhekiBlock(BottomHeight);
    if (check || (m_SrcBlock.empty() && walls.empty())) {
        m_Block.AddBlock(CreateBaseBlock(area, m_SrcBlock, false, nullptr));
        m_Block.AddBlock(CreateBaseBlock(area, walls, false, nullptr));
    }
    m_Block.CombineBlock(nullptr);
    if (!bCreateChkPnt || !check) return !check || HasEdge(area);
    m_BasicCpnt.clear();
    double xmin = 0.0, xmax = 0.0;
    CreateChkPntPos(area, &xmin, &xmax);
    CalcChkPntEx(check, xmin, xmax);
    m_UsedPitch = GetCpntPitch();
    m_CpntLine.CreateCheckPoint(m_CalcKind.m_bCpntDivide, &m_UsedPitch, m_BasicCpnt);
    DropInsideSite(area, m_BasicCpnt);
    return HasEdge(area);
}

bool CSyasenCheckBlockParam::CreateBlock2(const CSyasenCheck* check, double BottomHeight)
{
    QEL_ASSERT(check != nullptr);
    if (!check || IsEdgeBeyond(check->m_LineCondExArea)) return false;
    if (!IsInReach(true) || !BottomFits(*this, BottomHeight)) return false;
    m_RadialCpnt.clear();
    double from = 0.0, to = m_Length;
    if (!(m_RangeBeg >= m_Length || m_RangeEnd < 0)) {
        from = std::max(m_RangeBeg, 0.0);
        to = std::min(m_RangeEnd, m_Length);
    }
    CalcChkPntEx(check, from, to);
    m_UsedPitch = GetCpntPitch();
    m_CpntLine.CreateCheckPoint(m_CalcKind.m_bCpntDivide, &m_UsedPitch, m_RadialCpnt);
    DropInsideSite(check->m_LineCondExArea, m_RadialCpnt);
    for (CSphereRatioParam& point : m_RadialCpnt) {
        if (point.m_bOwnEnds) continue;
        point.m_BegPoint = m_BegPoint;
        point.m_EndPoint = m_EndPoint;
        point.m_bOwnEnds = true;
    }
    CreateBlock2(check->m_LineCondExArea, m_SrcBlock, false);
    CreateBlock2(check->m_LineCondExArea, CreateYouhekiBlock(BottomHeight), false);
    return HasEdge(check->m_LineCondExArea);
}

void CSyasenCheckBlockParam::CreateBlock2(const CLineCondExArea& area, CQelBlockCubeArray blocks, bool plan)
{
    for (CSphereRatioParam& point : m_RadialCpnt) {
        point.m_Blocks.AddBlock(CreateBaseBlock(area, blocks, plan, &point));
        point.m_Blocks.CombineBlock(nullptr);
    }
}

CQelBlockCubeArray CSyasenCheckBlockParam::CreateYouhekiBlock(double BottomHeight) const
{
    CQelBlockCubeArray walls;
    if (!NeedsWalls() || !BottomFits(*this, BottomHeight)) return walls;
    for (CQelBlockCube block : m_SiteBlock) {
        // A site block without vertices has no ground to stand on.
        if (block.m_Coord.empty() || ____fcmp(block.m_Coord.front().m_zL) > 0) continue;
        for (CQelBlockCoord& v : block.m_Coord) {
            v.SetZH(m_GrdHeight, nullptr);
            v.SetZL(BottomHeight, nullptr);
        }
        // New heights want their planes and raised flag anew.
        block.SetType();
        const bool top = block.GetPlaneEquation(false);
        const bool bottom = block.GetPlaneEquation(true);
        if (block.GetSize() >= 3 && !(top && bottom)) continue;
        walls.AddBlock(block);
    }
    walls.DeleteOnLine();
    walls.CombineBlock(nullptr);
    return walls;
}

double CSyasenCheckBlockParam::GetCpntPitch()
{
    if (m_CpntPitch == 0.0) m_CpntPitch = m_CpntDistance / 2.0;
    return m_CpntPitch;
}
