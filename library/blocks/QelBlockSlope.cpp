/*
 * Slope records compare, serialize and narrow to the packed single-precision records, and the list
 * addresses its items by number. The numbering helpers rename or shift those numbers in place and
 * leave vector order as it is. Numbers, masks and floors compare exactly. Offsets compare through
 * fcmp5 or fcmpNearly, and coordinates through the base class's own comparisons.
 */
#include "library/blocks/QelBlockSlope.hpp"

#include "library/geometry/QelArchive.hpp"

#include <algorithm>
#include <stdexcept>

// ---- CCoordBldSurf

bool CCoordBldSurf::operator==(const CCoordBldSurf& other) const
{
    return CQelCoord3D::operator==(other) && m_Flr == other.m_Flr && fcmp5(m_Off - other.m_Off) == 0;
}

bool CCoordBldSurf::IsNearlyEqual(const CCoordBldSurf& other) const
{
    return CQelCoord3D::IsNearlyEqual(other) && m_Flr == other.m_Flr && fcmpNearly(m_Off - other.m_Off) == 0;
}

bool CCoordBldSurf::Serialize(CQelArchive2& ar)
{
    // The tag goes first, then floor and offset, and only then the base coordinate, so a reader
    // must take the fields in this same order. An archive error before the coordinate returns
    // false without reading or writing it.
    ar.SerializeClassTag("CCoordBldSurf", 2);
    ar.Serialize(m_Flr);
    ar.Serialize(m_Off);
    if (ar.GetError() != 0) return false;
    return CQelCoord3D::Serialize(ar);
}

BldSurfPntTag CCoordBldSurf::GetOldParam() const
{
    // Every double narrows to float, so digits beyond single precision are lost; the floor number
    // is copied as it is.
    return BldSurfPntTag{m_Flr, static_cast<float>(m_x), static_cast<float>(m_y), static_cast<float>(m_z),
                         static_cast<float>(m_Off)};
}

// ---- CQelBlockSlopeItem

bool CQelBlockSlopeItem::operator==(const CQelBlockSlopeItem& other) const
{
    return m_No == other.m_No && m_Mask == other.m_Mask && std::equal(m_Top, m_Top + 3, other.m_Top)
        && std::equal(m_Bot, m_Bot + 3, other.m_Bot);
}

bool CQelBlockSlopeItem::IsNearlyEqual(const CQelBlockSlopeItem& other) const
{
    auto nearly = [](const CCoordBldSurf& a, const CCoordBldSurf& b) { return a.IsNearlyEqual(b); };
    // Items match only with the same number and mask and all six points pairwise near, in order,
    // so the same three points in another order count as different.
    return m_No == other.m_No && m_Mask == other.m_Mask && std::equal(m_Top, m_Top + 3, other.m_Top, nearly)
        && std::equal(m_Bot, m_Bot + 3, other.m_Bot, nearly);
}

bool CQelBlockSlopeItem::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CQelBlockSlopeItem", 2);
    ar.Serialize(m_No);
    ar.Serialize(m_Mask);
    if (ar.GetError() != 0) return false;
    // Top points go before bottom points, and the loop stops at the first point that fails.
    for (CCoordBldSurf& p : m_Top)
        if (!p.Serialize(ar)) return false;
    for (CCoordBldSurf& p : m_Bot)
        if (!p.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

BldSlope CQelBlockSlopeItem::GetOldParam() const
{
    BldSlope rec{};
    rec.No = m_No;
    rec.Mask = m_Mask;
    for (int i = 0; i < 3; ++i) {
        rec.Top[i] = m_Top[i].GetOldParam();
        rec.Bot[i] = m_Bot[i].GetOldParam();
    }
    return rec;
}

// ---- CQelBlockSlopeParam

void CQelBlockSlopeParam::AddSlope(CQelBlockSlopeItem& item, int number, int mask)
{
    // Number and mask are truncated to 16 bits, and the caller's item keeps them after the call.
    item.m_No = static_cast<std::uint16_t>(number);
    item.m_Mask = static_cast<std::uint16_t>(mask);
    push_back(item);
}

void CQelBlockSlopeParam::ChangeSlope(CQelBlockSlopeItem& item, int number, int index)
{
    // A negative index is rejected before the cast; at() throws the same exception type for an
    // index past the end.
    if (index < 0) throw std::out_of_range("CQelBlockSlopeParam::ChangeSlope");
    CQelBlockSlopeItem& target = at(static_cast<std::size_t>(index));
    // The mask comes from the caller's item; only the number is overridden.
    target = item;
    target.m_No = static_cast<std::uint16_t>(number);
}

void CQelBlockSlopeParam::DeleteSlope(int number)
{
    // Every item with this number is removed, not only the first.
    std::erase_if(*this, [number](const CQelBlockSlopeItem& s) { return s.m_No == number; });
}

void CQelBlockSlopeParam::ChangeSlopeNo(int oldNumber, int newNumber)
{
    for (CQelBlockSlopeItem& s : *this)
        if (s.m_No == oldNumber) s.m_No = static_cast<std::uint16_t>(newNumber);
}

int CQelBlockSlopeParam::SearchSlopeNo(int number) const
{
    // Returns the position of the first item with the number, or -1 when none has it.
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].m_No == number) return static_cast<int>(i);
    return -1;
}

void CQelBlockSlopeParam::MoveSlopeNo(int number, int direction)
{
    // Example with numbers 1, 2, 3: MoveSlopeNo(2, 1) gives 1, 3, 4 and leaves 2 free. After
    // DeleteSlope(2), MoveSlopeNo(2, 0) turns 1, 3 into 1, 2.
    for (CQelBlockSlopeItem& s : *this) {
        if (direction >= 1) {
            if (s.m_No >= number) ++s.m_No;
        } else if (s.m_No > number) {
            --s.m_No;
        }
    }
}

bool CQelBlockSlopeParam::operator==(const CQelBlockSlopeParam& other) const
{
    return QelListEqual(*this, other);
}

bool CQelBlockSlopeParam::IsNearlyEqual(const CQelBlockSlopeParam& other) const
{
    return QelListNearlyEqual(*this, other);
}

bool CQelBlockSlopeParam::Serialize(CQelArchive2& ar, int, void* list, void*)
{
    if (!list) return false;
    // Number, mask and six points of a name-less archive: 4 + 6 * 34 bytes.
    return QelSerializeList(ar, *static_cast<CQelBlockSlopeParam*>(list), 4 + 6 * 34);
}

void CQelBlockSlopeParam::GetOldParam(BldSlope*& out) const
{
    // out is reset first, so it never keeps an earlier pointer.
    out = nullptr;
    if (empty()) return;
    out = new BldSlope[size()];
    for (std::size_t i = 0; i < size(); ++i) out[i] = (*this)[i].GetOldParam();
}
