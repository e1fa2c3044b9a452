// Height clipping: within another block's plan, the parts of a list that
// rise above that block's top are removed or lowered onto it.

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/Vctfile.hpp"

#include <cmath>

namespace {

// Whether the piece rises above the cutter's top. A vertex below before the
// first one above means the piece was not cut where the tops meet.
bool RisesAbove(const CQelBlockCube& piece, const CQelBlockCube& cutter, bool& bLower)
{
    bLower = false;
    for (const CQelBlockCoord& v : piece.m_Coord) {
        // The height of the cutter's top at the vertex's plan position.
        const double top = cutter.Check_CalcZH(v);
        // Tolerance 0.001: a vertex at 3.002 under a top of 3.0 counts as above. The return comes
        // at the first such vertex, so bLower reflects only the vertices before it.
        if (v.m_z - top > 0.001) return true;
        if (top - v.m_z > 0.001) bLower = true;
    }
    // Reached only when every vertex is at or below the top, within 0.001.
    return false;
}

// Puts the outside pieces first and the surviving inside pieces after them, so the list's order
// differs from before the clip.
void Refill(CQelBlockCubeArray& list, const CQelBlockCubeArray& outside, const CQelBlockCubeArray& inside)
{
    list.Clear();
    for (const CQelBlockCube& block : outside) list.AddBlock(block);
    for (const CQelBlockCube& block : inside) list.AddBlock(block);
}

using ClipFn = bool (CQelBlockCube::*)(CQelBlockCubeArray&, const CQelBlockCube&) const;

// Starts from X alone and clips it against each other block in turn, each step working on the
// pieces left by the steps before.
CQelBlockCubeArray SolidSub(const CQelBlockCube& X, const CQelBlockCubeArray& others, ClipFn clip)
{
    CQelBlockCubeArray result;
    result.AddBlock(X);
    for (const CQelBlockCube& O : others) {
        // The skip compares addresses, so X can be passed inside others without clipping itself.
        // An equal copy of X is not skipped.
        if (&O == &X) continue;
        // Kept so that a cut which the clip then leaves unused can be undone.
        const CQelBlockCubeArray saved = result;
        CQelCoord3D b, e;
        if (LineEquatinFromPlanes(X.PlaneA(false), X.PlaneB(false), X.PlaneC(false), X.PlaneD(false),
                                  O.PlaneA(false), O.PlaneB(false), O.PlaneC(false), O.PlaneD(false), &b, &e)) {
            // Cut where the tops meet, far beyond both blocks.
            double c, s;
            CalcCosSin(b, e, &c, &s, nullptr);
            // Moving 1000 units past both ends along the line's direction makes the cut line cross
            // both blocks entirely.
            const CQelCoord2D p1(b.m_x - 1000 * c, b.m_y - 1000 * s);
            const CQelCoord2D p2(e.m_x + 1000 * c, e.m_y + 1000 * s);
            result.CutBlock(nullptr, p1, p2, static_cast<CQelBlockCube::DELETEMASK>(0), nullptr);
        }
        // The clip reports false when it changed nothing, and the result is then reset to the copy
        // taken before the cut, so that needless cut pieces do not remain.
        if (!(X.*clip)(result, O)) result = saved;
    }
    // Merges back the pieces that were split by cuts and survived.
    result.CombineBlock(nullptr);
    return result;
}

// Each block of the list is clipped on its own, and the parts are concatenated in list order
// before one combine pass.
CQelBlockCubeArray SolidSubList(const CQelBlockCubeArray& list, const CQelBlockCubeArray& others, ClipFn clip)
{
    CQelBlockCubeArray result;
    for (const CQelBlockCube& block : list) {
        const CQelBlockCubeArray part = SolidSub(block, others, clip);
        result.insert(result.cend(), part.cbegin(), part.cend());
    }
    result.CombineBlock(nullptr);
    return result;
}

} // namespace

bool CQelBlockCube::SubBlock(CQelBlockCubeArray& list, const CQelBlockCube& cutter) const
{
    CQelBlockCubeArray inside;
    // The list is split by the cutter's plan: pieces outside it are returned, pieces inside it go
    // into inside.
    const CQelBlockCubeArray outside = list.SubBlock(nullptr, cutter, &inside);
    bool removed = false;
    // The index advances only when nothing was erased, because Erase moves the next piece into
    // slot i.
    for (int i = 0; i < inside.Size();) {
        bool bLower = false;
        const bool bUpper = RisesAbove(inside[static_cast<size_t>(i)], cutter, bLower);
        // A piece that rises above the top should not also have dipped below it earlier, since
        // that means it was not cut where the tops meet.
        QEL_ASSERT(!bLower || !bUpper);
        if (bUpper) {
            inside.Erase(i);
            removed = true;
        } else {
            ++i;
        }
    }
    // With nothing removed, the list is left untouched and false is returned, which lets SolidSub
    // restore its pre-cut copy.
    if (removed) Refill(list, outside, inside);
    return removed;
}

bool CQelBlockCube::SubBlock2(CQelBlockCubeArray& list, const CQelBlockCube& cutter) const
{
    CQelBlockCubeArray inside;
    const CQelBlockCubeArray outside = list.SubBlock(nullptr, cutter, &inside);
    bool lowered = false;
    for (int i = 0; i < inside.Size();) {
        CQelBlockCube& piece = inside[static_cast<size_t>(i)];
        bool bLower = false;
        const bool bUpper = RisesAbove(piece, cutter, bLower);
        QEL_ASSERT(!(bLower && bUpper));
        if (!bUpper) {
            ++i;
            continue;
        }
        lowered = true;
        bool atGround = true;
        for (CQelBlockCoord& v : piece.m_Coord) {
            // Every vertex of a rising piece is pulled onto the cutter's top, including those that
            // were already below it.
            v.m_z = cutter.Check_CalcZH(v);
            if (std::fabs(v.m_z) > 0.001) atGround = false;
        }
        // A piece whose lowered vertices are all within 0.001 of height 0 has no height left and
        // is dropped.
        if (atGround) {
            inside.Erase(i);
            continue;
        }
        // The surviving lowered piece takes the cutter's top plane and its m_Work.
        piece.SetTopPlaneParam(cutter.PlaneA(false), cutter.PlaneB(false), cutter.PlaneC(false), cutter.PlaneD(false));
        piece.SetWork(cutter.m_Work);
        ++i;
    }
    if (lowered) Refill(list, outside, inside);
    // True whenever some piece rose above the top, even if every such piece was then dropped.
    return lowered;
}

// Clips this block against others, removing the parts that rise above them.
CQelBlockCubeArray CQelBlockCube::SolidSubBlock(const CQelBlockCubeArray& others) const
{
    return SolidSub(*this, others, &CQelBlockCube::SubBlock);
}

// Same as SolidSubBlock, but lowers the rising parts onto the other blocks' tops instead of
// removing them.
CQelBlockCubeArray CQelBlockCube::SolidSubBlock2(const CQelBlockCubeArray& others) const
{
    return SolidSub(*this, others, &CQelBlockCube::SubBlock2);
}

CQelBlockCubeArray CQelBlockCubeArray::SolidSubBlock(const CQelBlockCubeArray& others) const
{
    return SolidSubList(*this, others, &CQelBlockCube::SubBlock);
}

CQelBlockCubeArray CQelBlockCubeArray::SolidSubBlock2(const CQelBlockCubeArray& others) const
{
    return SolidSubList(*this, others, &CQelBlockCube::SubBlock2);
}
