/*
 * Builds and searches an index of wall references over a block collection. SetHekimenIndex walks
 * every block vertex and takes each wall of positive length, fixing its block and vertex numbers.
 * It then sorts the references by sort number and writes back sort numbers 0 to count-1.
 * SearchIndex and GetMasSortNo read those numbers through the references, which point into the
 * blocks' vertex storage, so the index must be rebuilt after that storage moves. The older wall
 * settings hold walls by value and are searched and pruned against the blocks on their own.
 */
#include "library/sunshadow/HekimenIndex.hpp"

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/sunshadow/ObjectListAccess.hpp"

#include <algorithm>

#include <utility>

namespace {

int SortNo(const CHekimenIndex& ref)
{
    // A null reference counts as -1, so it sorts first and never raises GetMasSortNo.
    return ref.m_pWall ? ref.m_pWall->m_Item.m_SortNo : -1;
}

} // namespace

// ---- CHekimenIndex

bool CHekimenIndex::operator==(const CHekimenIndex& other) const
{
    // Two null references are equal and one null is unequal; otherwise walls match by block and
    // vertex number alone.
    if (!m_pWall || !other.m_pWall) return m_pWall == other.m_pWall;
    return m_pWall->m_Item.m_IdxNo == other.m_pWall->m_Item.m_IdxNo
        && m_pWall->m_Item.m_PntNo == other.m_pWall->m_Item.m_PntNo;
}

void CHekimenIndex::InsertPoint(int, CQelCoord3D)
{
    // Asserts: an index entry has no points to edit or read.
    QEL_ASSERT(false);
}

void CHekimenIndex::MovePoint(int, CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CHekimenIndex::SwapCoord(int, int)
{
    QEL_ASSERT(false);
}

void CHekimenIndex::Append(CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CHekimenIndex::DeletePoint(int)
{
    QEL_ASSERT(false);
}

CQelCoord3D CHekimenIndex::GetCoord3D(int) const
{
    QEL_ASSERT(false);
    return CQelCoord3D();
}

int CHekimenIndex::GetSize() const
{
    // Asserts and reports no points.
    QEL_ASSERT(false);
    return 0;
}

void CHekimenIndex::Clear()
{
    QEL_ASSERT(false);
}

void CHekimenIndex::MoveBlock(CQelCoord2D, CQelCoord3D)
{
    QEL_ASSERT(false);
}

// ---- CHekimenIndexArray

CQelObject* CHekimenIndexArray::GetElement(int Index)
{
    return qel::objlist::Element(*this, Index);
}

void CHekimenIndexArray::AddElement(CQelObject* pObject)
{
    qel::objlist::Add<CHekimenIndex>(*this, pObject);
}

void CHekimenIndexArray::Erase(int Index)
{
    qel::objlist::Erase(*this, Index);
}

bool CHekimenIndexArray::operator==(const CHekimenIndexArray& other) const
{
    return QelListEqual(*this, other);
}

void CHekimenIndexArray::SetHekimenIndex(CQelBlockCubeArray* blocks)
{
    // Clears first, so a null collection leaves the index empty.
    clear();
    if (!blocks) return;
    for (std::size_t b = 0; b < blocks->size(); ++b) {
        CQelBlockCube& block = (*blocks)[b];
        for (std::size_t v = 0; v < block.m_Coord.size(); ++v) {
            CHikageWallTable& item = block.m_Coord[v].m_HikageWall.m_Item;
            // The negated test also skips a NaN length.
            if (!(item.m_Length > 0)) continue;
            // The asserts expect the numbers to match already; the next two lines set them either
            // way.
            QEL_ASSERT(item.m_IdxNo == static_cast<int>(b));
            QEL_ASSERT(item.m_PntNo == static_cast<int>(v));
            item.m_IdxNo = static_cast<int>(b);
            item.m_PntNo = static_cast<int>(v);
            // Stores a pointer into block.m_Coord, which the index does not own.
            push_back(CHekimenIndex(&block.m_Coord[v].m_HikageWall));
        }
    }
    // The exchange sort the wall numbers have always had: equal numbers can
    // change places through a third.
    for (std::size_t i = 0; i < size(); ++i)
        for (std::size_t j = i + 1; j < size(); ++j)
            if (SortNo((*this)[j]) < SortNo((*this)[i])) std::swap((*this)[i], (*this)[j]);
    // Renumbers by sorted place: sort numbers 5, 2 and 9 become 1, 0 and 2.
    for (std::size_t k = 0; k < size(); ++k) (*this)[k].m_pWall->m_Item.m_SortNo = static_cast<int>(k);
}

int CHekimenIndexArray::SearchIndex(int IdxNo, int PntNo) const
{
    // Linear search for the first entry with both numbers, skipping null references; -1 when none
    // matches.
    for (std::size_t i = 0; i < size(); ++i) {
        const CHikageWall* wall = (*this)[i].m_pWall;
        if (wall && wall->m_Item.m_IdxNo == IdxNo && wall->m_Item.m_PntNo == PntNo) return static_cast<int>(i);
    }
    return -1;
}

int CHekimenIndexArray::GetMasSortNo() const
{
    // -1 for an empty index; after SetHekimenIndex on a non-empty index it is the count minus one.
    int best = -1;
    for (const CHekimenIndex& ref : *this) best = std::max(best, SortNo(ref));
    return best;
}

// ---- CSSHekimenParamOld

CQelObject* CSSHekimenParamOld::GetElement(int Index)
{
    return qel::objlist::Element(*this, Index);
}

void CSSHekimenParamOld::AddElement(CQelObject* pObject)
{
    qel::objlist::Add<CHikageWall>(*this, pObject);
}

void CSSHekimenParamOld::Erase(int Index)
{
    qel::objlist::Erase(*this, Index);
}

bool CSSHekimenParamOld::operator==(const CSSHekimenParamOld& other) const
{
    return QelListEqual(*this, other);
}

int CSSHekimenParamOld::Search(int IdxNo, int PntNo) const
{
    // First match by block and vertex number, or -1.
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].m_Item.m_IdxNo == IdxNo && (*this)[i].m_Item.m_PntNo == PntNo) return static_cast<int>(i);
    return -1;
}

void CSSHekimenParamOld::CheckWallCoord(CQelBlockCubeArray& blocks)
{
    // i advances only when the wall is kept, since erase shifts the next wall into place;
    // SearchSameParam runs only when CompareWallParam is false.
    for (std::size_t i = 0; i < size();) {
        CHikageWall& wall = (*this)[i];
        if (wall.CompareWallParam(blocks) || wall.SearchSameParam(blocks))
            ++i;
        else
            erase(begin() + static_cast<std::ptrdiff_t>(i));
    }
}
