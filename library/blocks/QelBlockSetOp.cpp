// Plan set operations on block lists: a list is clipped against the convex
// pieces of a block edge by edge, the inside of a counter-clockwise piece
// lying left of every edge.

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelCommon.hpp"

namespace {

// Moves the parts of rest inside the convex piece out of rest and returns
// them.
CQelBlockCubeArray Clip(CQelBlockCubeArray& rest, const CQelBlockCube& piece, const CPrfPlanParam* table)
{
    CQelBlockCubeArray work = rest;
    rest.Clear();
    const int n = piece.GetSize();
    for (int j = 0; j < n; ++j) {
        CQelBlockCubeArray left, right;
        work.DivideBlock(table, piece.m_Coord[static_cast<size_t>(piece.PrevPos(j))],
                         piece.m_Coord[static_cast<size_t>(j)], left, right);
        work = left;
        for (const CQelBlockCube& block : right) rest.AddBlock(block);
    }
    return work;
}

// The convex pieces of a cutter. One that encloses no region of its own
// has none and cuts nothing: a sliver thinner than the point tolerance,
// which taking it apart reduces to nothing, or an outline crossing itself
// (a user's thin or badly drawn outline, not a caller's error).
std::vector<CQelBlockCube> ConvexPieces(const CQelBlockCube& block, const CPrfPlanParam* table)
{
    std::vector<CQelBlockCube> pieces;
    if (!block.CutBlock(table, pieces, 0)) pieces.clear();
    return pieces;
}

void SetMinMaxAll(CQelBlockCubeArray& list)
{
    for (CQelBlockCube& block : list) block.SetMinMax();
}

void AppendAll(CQelBlockCubeArray& to, const CQelBlockCubeArray& from)
{
    to.insert(to.cend(), from.cbegin(), from.cend());
}

} // namespace

CQelBlockCubeArray CQelBlockCubeArray::SubBlock(const CPrfPlanParam* table, const CQelBlockCube& Area2,
                                                CQelBlockCubeArray* inside) const
{
    CQelBlockCubeArray result = *this;
    if (Area2.GetSize() > 0) {
        QEL_ASSERT(Area2.Menseki() > 0);
        for (const CQelBlockCube& piece : ConvexPieces(Area2, table)) {
            const CQelBlockCubeArray in = Clip(result, piece, table);
            if (inside)
                for (const CQelBlockCube& block : in) inside->AddBlock(block);
        }
    }
    result.CombineBlock(table);
    SetMinMaxAll(result);
    return result;
}

CQelBlockCubeArray CQelBlockCubeArray::SubBlock(const CPrfPlanParam* table, const CQelBlockCubeArray& others) const
{
    CQelBlockCubeArray result;
    for (const CQelBlockCube& block : *this) {
        CQelBlockCubeArray work;
        work.push_back(block);
        for (const CQelBlockCube& cutter : others) work = work.SubBlock(table, cutter, nullptr);
        AppendAll(result, work);
    }
    result.CombineBlock(table);
    return result;
}

CQelBlockCubeArray CQelBlockCubeArray::AddBlock(const CPrfPlanParam* table, const CQelBlockCubeArray& others) const
{
    CQelBlockCubeArray result = others.SubBlock(table, *this);
    AppendAll(result, *this);
    result.CombineBlock(table);
    return result;
}

CQelBlockCubeArray CQelBlockCubeArray::AndBlock(const CPrfPlanParam* table, const CQelBlockCube& block) const
{
    CQelBlockCubeArray result;
    CQelBlockCubeArray rest = *this;
    for (const CQelBlockCube& piece : ConvexPieces(block, table)) {
        // New vertices on the cut take floor 0, whatever the table.
        for (const CQelBlockCube& in : Clip(rest, piece, nullptr)) result.AddBlock(in);
    }
    result.CombineBlock(table);
    SetMinMaxAll(result);
    return result;
}

CQelBlockCubeArray CQelBlockCubeArray::AndBlock(const CPrfPlanParam* table, const CQelBlockCubeArray& others) const
{
    CQelBlockCubeArray result;
    for (const CQelBlockCube& block : others) AppendAll(result, AndBlock(table, block));
    result.CombineBlock(table);
    return result;
}

CQelBlockCubeArray CQelBlockCubeArray::GetHikageBlock() const
{
    CQelBlockCubeArray result;
    for (const CQelBlockCube& block : *this) {
        if (!block.IsHikage()) continue;
        std::vector<CQelBlockCube> pieces;
        if (block.CutBlock(nullptr, pieces, 0))
            for (const CQelBlockCube& piece : pieces) result.AddBlock(piece);
        else
            result.AddBlock(block);
    }
    return result;
}

bool CQelBlockCubeArray::IsInsideBlock(const CQelBlockCube& block) const
{
    for (const CQelBlockCube& b : *this)
        if (b.IsInsideBlock(block)) return true;
    return false;
}

int CQelBlockCube::InArea(const CQelCoord2D& point) const
{
    CQelArea<CQelCoord2D> outline;
    for (const CQelBlockCoord& v : m_Coord) outline.emplace_back(v.m_x, v.m_y);
    // The stored bounds, widened by a tenth of the outline tolerance.
    outline.m_MinX = m_XMin;
    outline.m_MaxX = m_XMax;
    outline.m_MinY = m_YMin;
    outline.m_MaxY = m_YMax;
    return outline.InArea(point, 1e-5, 1e-5);
}

bool CQelBlockCube::OnLinePoint(const CQelCoord2D& p, const CQelCoord2D& a, const CQelCoord2D& b)
{
    double c, s, len;
    CalcCosSin(a, b, &c, &s, &len);
    const double dx = p.m_x - a.m_x, dy = p.m_y - a.m_y;
    if (SignOf(-dx * s + dy * c, 1e-5) != 0) return false;
    const double u = dx * c + dy * s;
    return SignOf(u, 1e-5) >= 0 && SignOf(u - len, 1e-5) <= 0;
}
