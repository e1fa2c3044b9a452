// The conforming building of one boundary: the source blocks trimmed at the
// two ends of the boundary as the calculation kind asks, and marked.
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "library/core/QelShims.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/slantline/LineCondExArea.hpp"

#include <algorithm>
#include <cmath>

namespace {

using Blocks = std::vector<CQelBlockCube>;

CQelCoord2D Plus(const CQelCoord2D& a, double x, double y)
{
    return CQelCoord2D(a.m_x + x, a.m_y + y);
}

// Divides every block by the line in place, the pieces where the block was.
void SplitInPlace(Blocks& list, const CQelCoord2D& a, const CQelCoord2D& b)
{
    // Divides with an empty mask so every piece is kept, then steps past the inserted pieces so
    // none is divided again. Example: a block at index 2 split in three fills 2 to 4, and the scan
    // resumes at 5.
    std::size_t i = 0;
    while (i < list.size()) {
        Blocks pieces;
        if (list[i].Divide(nullptr, a, b, pieces, static_cast<CQelBlockCube::DELETEMASK>(0))) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin(), pieces.end());
            i += pieces.size();
        } else {
            ++i;
        }
    }
}

// Moves the blocks on the given side of the line to another list, in order;
// a block across the line stays.
void MoveSide(Blocks& list, const CQelCoord2D& a, const CQelCoord2D& b, int side, Blocks& to)
{
    // Both lists keep their order; the index advances only when nothing is removed.
    std::size_t j = 0;
    while (j < list.size()) {
        if (list[j].SidesOfLine(a, b) == side) {
            to.push_back(list[j]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
            ++j;
        }
    }
}

// at() throws std::out_of_range for an index outside the area.
const CLineCondEx& EdgeAt(const CLineCondExArea& area, int i)
{
    return area.at(static_cast<std::size_t>(i));
}

} // namespace

// A divided block is replaced by the pieces Divide returns under the mask. An undivided block is
// removed when SidesOfLine gives exactly the mask or both flags, and kept otherwise.
void CSyasenCheckBlockParam::CutBlock(std::vector<CQelBlockCube>& list, const CQelCoord2D& p1, const CQelCoord2D& p2,
                                      CQelBlockCube::DELETEMASK mask)
{
    std::size_t i = 0;
    while (i < list.size()) {
        Blocks pieces;
        if (list[i].Divide(nullptr, p1, p2, pieces, mask)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin(), pieces.end());
            i += pieces.size();
            continue;
        }
        const int sides = list[i].SidesOfLine(p1, p2);
        if (sides == mask || sides == (CQelBlockCube::DEL_TOP | CQelBlockCube::DEL_BOT))
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// NaN and infinities fail, as do coordinates beyond kFarCoord; a block without vertices counts as
// near.
bool CSyasenCheckBlockParam::IsNear(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kFarCoord;
}

bool CSyasenCheckBlockParam::IsNear(const CQelBlockCube& block)
{
    return std::all_of(block.m_Coord.begin(), block.m_Coord.end(),
                       [](const CQelBlockCoord& v) { return IsNear(v.m_x) && IsNear(v.m_y); });
}

// The cut passes through the start of edge i in the direction the area computes, and the DEL_BOT
// side is dropped.
void CSyasenCheckBlockParam::DoBegHalfCut(const CLineCondExArea& area, std::vector<CQelBlockCube>& list, int i) const
{
    double x = 0.0, y = 0.0;
    area.CalcBegHalfCutAngle(i, &x, &y);
    const CQelCoord2D s = EdgeAt(area, i).m_StartPt;
    CutBlock(list, s, Plus(s, x, y), CQelBlockCube::DEL_BOT);
}

// Unlike the beginning cut, the line passes through m_EndPoint; edge j only chooses the direction.
void CSyasenCheckBlockParam::DoEndHalfCut(const CLineCondExArea& area, std::vector<CQelBlockCube>& list, int j) const
{
    double x = 0.0, y = 0.0;
    area.CalcEndHalfCutAngle(m_EndPoint, j, &x, &y);
    CutBlock(list, m_EndPoint, Plus(m_EndPoint, x, y), CQelBlockCube::DEL_BOT);
}

void CSyasenCheckBlockParam::DoHorzCut(const CLineCondExArea& area, std::vector<CQelBlockCube>& list, int a) const
{
    const CLineCondEx& edge = EdgeAt(area, a);
    CutBlock(list, edge.m_StartPt, Plus(edge.m_StartPt, edge.m_Cos, edge.m_Sin), CQelBlockCube::DEL_BOT);
}

// Measures the start of the edge after a in the frame of the previous real edge, from q along (c,
// s); when that point lies to the left, no cut is needed. Otherwise the blocks beyond edge a's
// line (only when u < 0) and those on the DEL_BOT side of the previous edge's line go back
// untouched. The rest lose their DEL_TOP side at the square through the start. Returned pieces
// come before the trimmed ones, so block order changes.
void CSyasenCheckBlockParam::DoBegVertCut(const CLineCondExArea& area, std::vector<CQelBlockCube>& list, int a) const
{
    const CLineCondEx& edge = EdgeAt(area, a);
    const int p = area.PrevRealEdge(a);
    const CQelCoord2D q = EdgeAt(area, area.GetSiteNextNo(p + 1)).m_StartPt;
    double c = 1.0, s = 0.0;
    CalcCosSin(EdgeAt(area, p).m_StartPt, q, &c, &s, nullptr);
    const CQelCoord2D r = EdgeAt(area, area.GetSiteNextNo(a + 1)).m_StartPt;
    const double u = (r.m_x - q.m_x) * c + (r.m_y - q.m_y) * s;
    const double v = -(r.m_x - q.m_x) * s + (r.m_y - q.m_y) * c;
    // The test here is v > 0, but DoEndVertCut uses v >= 0: a point exactly on the line is cut at
    // the beginning but not at the end.
    if (v > 0) return;
    Blocks work;
    work.swap(list);
    const CQelCoord2D& start = edge.m_StartPt;
    if (u < 0) {
        const CQelCoord2D along = Plus(start, edge.m_Cos, edge.m_Sin);
        CutBlock(work, start, along, static_cast<CQelBlockCube::DELETEMASK>(0));
        MoveSide(work, start, along, CQelBlockCube::DEL_TOP, list);
    }
    SplitInPlace(work, start, Plus(start, c, s));
    MoveSide(work, start, Plus(start, c, s), CQelBlockCube::DEL_BOT, list);
    CutBlock(work, start, Plus(start, -s, c), CQelBlockCube::DEL_TOP);
    list.insert(list.end(), work.begin(), work.end());
}

// Mirrors DoBegVertCut: the start of edge a is measured in the frame of the next real edge, and
// the cut lines pass through m_EndPoint, dropping the DEL_BOT side of its square.
void CSyasenCheckBlockParam::DoEndVertCut(const CLineCondExArea& area, std::vector<CQelBlockCube>& list, int a) const
{
    const CLineCondEx& edge = EdgeAt(area, a);
    const int n = area.NextRealEdge(a);
    const CQelCoord2D nStart = EdgeAt(area, n).m_StartPt;
    double c = 1.0, s = 0.0;
    CalcCosSin(nStart, EdgeAt(area, area.GetSiteNextNo(n + 1)).m_StartPt, &c, &s, nullptr);
    const CQelCoord2D& start = edge.m_StartPt;
    const double u = (start.m_x - nStart.m_x) * c + (start.m_y - nStart.m_y) * s;
    const double v = -(start.m_x - nStart.m_x) * s + (start.m_y - nStart.m_y) * c;
    if (v >= 0) return;
    Blocks work;
    work.swap(list);
    if (u < 0) {
        const CQelCoord2D along = Plus(start, edge.m_Cos, edge.m_Sin);
        CutBlock(work, start, along, static_cast<CQelBlockCube::DELETEMASK>(0));
        MoveSide(work, start, along, CQelBlockCube::DEL_TOP, list);
    }
    const CQelCoord2D& e = m_EndPoint;
    SplitInPlace(work, e, Plus(e, c, s));
    MoveSide(work, e, Plus(e, c, s), CQelBlockCube::DEL_BOT, list);
    CutBlock(work, e, Plus(e, -s, c), CQelBlockCube::DEL_BOT);
    list.insert(list.end(), work.begin(), work.end());
}

// Returns the first edge whose start point compares equal; the index is left unchanged when none
// does.
bool CSyasenCheckBlockParam::SearchSiteNo(const CLineCondExArea& area, CQelCoord2D point, int* index) const
{
    for (std::size_t i = 0; i < area.size(); ++i) {
        if (area[i].m_StartPt == point) {
            if (index) *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// The steps run in a fixed order on one work list: the beginning cut, then the end cut, then the
// block limits at each end.
void CSyasenCheckBlockParam::TrimAtEnds(const CLineCondExArea& area, std::vector<CQelBlockCube>& work,
                                        const CSphereRatioParam* point) const
{
    const int a = m_EdgeNo;
    const CSyasenCheckCalcKind& kind = m_CalcKind;
    const bool ownEnds = point && point->m_bOwnEnds;
    switch (kind.m_BegCutType) {
    case 1: {
        int i = a;
        // Falls back to edge a when the point's begin point starts no edge.
        if (kind.m_CalcType != 0 && ownEnds) SearchSiteNo(area, point->m_BegPoint, &i);
        DoBegHalfCut(area, work, i);
        break;
    }
    case 2: DoBegVertCut(area, work, a); break;
    case 3: DoHorzCut(area, work, a); break;
    default: break;
    }
    switch (kind.m_EndCutType) {
    case 1: {
        int j = a;
        int k = 0;
        // Takes the edge before the one starting at the end point, wrapping around: with five
        // edges and k = 0, j is 4.
        if (kind.m_CalcType != 0 && ownEnds && SearchSiteNo(area, point->m_EndPoint, &k))
            j = k - 1 < 0 ? k - 1 + static_cast<int>(area.size()) : k - 1;
        DoEndHalfCut(area, work, j);
        break;
    }
    case 2: DoEndVertCut(area, work, a); break;
    case 3: DoHorzCut(area, work, a); break;
    default: break;
    }

    const CLineCondEx& edge = EdgeAt(area, a);
    const double dx = edge.m_Cos, dy = edge.m_Sin;
    // Square to the boundary at X, dropping the part named by the mask.
    auto limit = [&work, dx, dy](const CQelCoord2D& x, CQelBlockCube::DELETEMASK mask) {
        CutBlock(work, x, Plus(x, -dy, dx), mask);
    };
    // Along the ray from the origin towards the check point; a step
    // without a check point, or with one at the origin, is skipped.
    auto radial = [&](const CQelCoord2D& o, int side) {
        if (!point) return;
        const CQelCoord3D c = point->GetPoint();
        const double len = _hypot(c.m_x - o.m_x, c.m_y - o.m_y);
        if (!(len > 0.0)) return;
        const double rx = (c.m_x - o.m_x) / len, ry = (c.m_y - o.m_y) / len;
        SplitInPlace(work, o, Plus(o, rx, ry));
        Blocks sideList;
        MoveSide(work, o, Plus(o, rx, ry), side, sideList);
        // Without m_bKeepSide the side blocks are dropped along with the local list. Otherwise
        // they are trimmed to the edge's kept side and beyond o, then returned to work.
        if (!point->m_bKeepSide) return;
        CutBlock(sideList, edge.m_StartPt, Plus(edge.m_StartPt, dx, dy), CQelBlockCube::DEL_BOT);
        CutBlock(sideList, o, Plus(o, -ry, rx), CQelBlockCube::DEL_TOP);
        work.insert(work.end(), sideList.begin(), sideList.end());
    };
    switch (kind.m_BegBlockType) {
    case 0: limit(m_BegPoint, CQelBlockCube::DEL_TOP); break;
    // Example: with begin point (10, 0), the edge along (1, 0) and length 2, the limit stands at
    // (8, 0); type 3 at the end moves forward instead.
    case 3: limit(Plus(m_BegPoint, -kind.m_BegBlockLength * dx, -kind.m_BegBlockLength * dy), CQelBlockCube::DEL_TOP); break;
    case 4: radial(ownEnds ? point->m_BegPoint : m_BegPoint, CQelBlockCube::DEL_BOT); break;
    default: break;
    }
    switch (kind.m_EndBlockType) {
    case 0: limit(m_EndPoint, CQelBlockCube::DEL_BOT); break;
    case 3: limit(Plus(m_EndPoint, kind.m_EndBlockLength * dx, kind.m_EndBlockLength * dy), CQelBlockCube::DEL_BOT); break;
    case 4: radial(ownEnds ? point->m_EndPoint : m_EndPoint, CQelBlockCube::DEL_TOP); break;
    default: break;
    }
}

// The blocks arrive by value. Each source is prepared, trimmed and marked, and a piece lacking
// either plane equation is dropped silently, whereas AddBlockSub fails on such a piece.
CQelBlockCubeArray CSyasenCheckBlockParam::CreateBaseBlock(const CLineCondExArea& area, CQelBlockCubeArray blocks,
                                                          bool plan, const CSphereRatioParam* point) const
{
    CQelBlockCubeArray result;
    const bool hasEdge = HasEdge(area);
    for (const CQelBlockCube& source : blocks) {
        Blocks work = PrepareBlocks(source);
        if (work.empty()) continue;
        // Without a boundary edge there is nothing to cut at.
        if (hasEdge) TrimAtEnds(area, work, point);

        for (CQelBlockCube& block : work) {
            if (plan)
                block.SetPlanBlock();
            else
                block.SetBaseBlock();
            const bool top = block.GetPlaneEquation(false);
            const bool bottom = block.GetPlaneEquation(true);
            if (!top || !bottom) continue;
            result.AddBlock(block);
        }
    }
    return result;
}
