/*
 * Keeps the sun-shadow record of one block wall in step with the block edge it came from.
 * SetWallDatParam copies an edge's ends, heights and direction, CompareWallParam checks that the
 * same edge still holds those ends exactly, and SearchSameParam finds the ends again by tolerance
 * on any edge. The frame conversions and IsInWall work from the stored first end and direction.
 * Drawing commands compare by the operands their code lays out and travel through archives as raw
 * bytes, while the wall table has a file record and an archive form with different field orders.
 */
#include "library/sunshadow/HikageWall.hpp"

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/QelRecord.hpp"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

template <class T>
T Operand(const GFCMD& cmd, int offset)
{
    // memcpy reads the operand out of the unaligned byte array of the packed struct without a
    // misaligned or type-punned access; for code -4, for instance, it reads an int16 at 0, an
    // int16 at 2 and an int32 at 4.
    T value;
    std::memcpy(&value, cmd.m_Param + offset, sizeof value);
    return value;
}

template <class T>
bool SameOperand(const GFCMD& a, const GFCMD& b, int offset)
{
    return Operand<T>(a, offset) == Operand<T>(b, offset);
}

// The packed record's fields go through aligned copies.
void SerializePoint(CQelArchive2& ar, BldPntTag& p)
{
    // Serialize takes references, and references to packed members may be misaligned. So the
    // fields are copied out in field order and the whole record is rebuilt afterwards; on a save
    // the record gets its own values back.
    float f[6] = {p.x, p.y, p.zL, p.z, p.offL, p.offH};
    std::int16_t s[3] = {p.flrL, p.flrH, p.reserved};
    for (float& v : f) ar.Serialize(v);
    for (std::int16_t& v : s) ar.Serialize(v);
    p = BldPntTag{f[0], f[1], f[2], f[3], f[4], f[5], s[0], s[1], s[2]};
}

// The vertex holds the stored single-precision end exactly.
bool SameEnd(const BldPntTag& p, const CQelBlockCoord& v)
{
    // The comparison is exact: each float end is widened to double, so a vertex moved by any
    // amount does not match.
    return v.m_x == static_cast<double>(p.x) && v.m_y == static_cast<double>(p.y)
        && v.m_zL == static_cast<double>(p.zL) && v.m_z == static_cast<double>(p.z);
}

bool NearEnd(const BldPntTag& p, const CQelBlockCoord& v)
{
    // The absolute tolerance of 2.5e-5 applies to x, y, zL and z each; a vertex at x 10.00002
    // matches a stored 10.0.
    const auto near = [](double a, float b) { return std::fabs(a - static_cast<double>(b)) < 2.5e-5; };
    return near(v.m_x, p.x) && near(v.m_y, p.y) && near(v.m_zL, p.zL) && near(v.m_z, p.z);
}

} // namespace

// ---- GFCMD

bool GFCMD::operator==(const GFCMD& other) const
{
    if (m_Code != other.m_Code) return false;
    switch (m_Code) {
    case 1:
    case 2:
    // Codes 1 to 3 compare two floats covering all 8 bytes. The negative codes compare only their
    // listed operands, so for -2 the bytes after the first two are ignored. Any other code is
    // equal on the code alone.
    case 3: return SameOperand<float>(*this, other, 0) && SameOperand<float>(*this, other, 4);
    case -1: return SameOperand<std::int16_t>(*this, other, 0) && SameOperand<std::int16_t>(*this, other, 2);
    case -2: return SameOperand<std::int16_t>(*this, other, 0);
    case -3: return SameOperand<float>(*this, other, 0);
    case -4:
        return SameOperand<std::int16_t>(*this, other, 0) && SameOperand<std::int16_t>(*this, other, 2)
            && SameOperand<std::int32_t>(*this, other, 4);
    default: return true;
    }
}

namespace {

template <class T>
CQelArchive2& ReadRecord(CQelArchive2& ar, T& record)
{
    T read;
    // The temporary is copied over only when Read succeeds; with the packed structs the byte count
    // is 10 for GFCMD and 6 for MESH_HGT.
    if (ar.Read(&read, static_cast<int>(sizeof read))) record = read;
    return ar;
}

} // namespace

CQelArchive2& operator<<(CQelArchive2& ar, const GFCMD& cmd)
{
    ar.Write(&cmd, static_cast<int>(sizeof cmd));
    return ar;
}

CQelArchive2& operator>>(CQelArchive2& ar, GFCMD& cmd) { return ReadRecord(ar, cmd); }

CQelArchive2& operator<<(CQelArchive2& ar, const MESH_HGT& hgt)
{
    ar.Write(&hgt, static_cast<int>(sizeof hgt));
    return ar;
}

CQelArchive2& operator>>(CQelArchive2& ar, MESH_HGT& hgt) { return ReadRecord(ar, hgt); }

// ---- CHikageWallTable

bool CHikageWallTable::operator==(const CHikageWallTable& other) const
{
    return m_IdxNo == other.m_IdxNo && m_PntNo == other.m_PntNo && m_Status == other.m_Status
        && m_GfCmd[0] == other.m_GfCmd[0] && m_GfCmd[1] == other.m_GfCmd[1];
}

bool CHikageWallTable::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CHikageWallTable", 2);
    ar.Serialize(m_IdxNo);
    ar.Serialize(m_PntNo);
    // m_SortNo is only in archives above version 14; loading an older one leaves it as it was,
    // which is -1 on a fresh table.
    if (ar.GetVersion() > 14) ar.Serialize(m_SortNo);
    ar.Serialize(m_Cos);
    ar.Serialize(m_Sin);
    ar.Serialize(m_Length);
    ar.Serialize(m_YMin);
    ar.Serialize(m_YMax);
    ar.Serialize(m_Param1);
    ar.Serialize(m_Param2);
    ar.Serialize(m_Param3);
    ar.Serialize(m_Param4);
    ar.Serialize(m_Status);
    SerializePoint(ar, m_Pnt1);
    SerializePoint(ar, m_Pnt2);
    if (ar.GetError() != 0) return false;
    for (GFCMDList& list : m_GfCmd) {
        bool ok = QelSerializeList(ar, list, sizeof(GFCMD), [&ar](GFCMD& cmd) {
            if (ar.IsLoading())
                ar >> cmd;
            else
                ar << cmd;
            return ar.GetError() == 0;
        });
        if (!ok) return false;
    }
    return ar.GetError() == 0;
}

// The file record differs from the archive form. The ends come right after the indices, m_Data
// goes in the order 0, 2, 1, 3, m_SortNo and the command lists are absent, and 32 reserved bytes
// close it. The sizes make RecordSize: 8 of indices, 60 for two 30-byte ends, 36 of floats and
// ints, 16 of m_Data, 4 of status and 32 reserved give 156.
bool CHikageWallTable::LoadData(CQelFileIO& io, int& budget)
{
    std::array<std::uint8_t, 32> reserved{};
    int* b = &budget;
    return QelRecordRead(io, b, m_IdxNo) && QelRecordRead(io, b, m_PntNo) && QelRecordRead(io, b, m_Pnt1)
        && QelRecordRead(io, b, m_Pnt2) && QelRecordRead(io, b, m_Cos) && QelRecordRead(io, b, m_Sin)
        && QelRecordRead(io, b, m_Length) && QelRecordRead(io, b, m_YMin) && QelRecordRead(io, b, m_YMax)
        && QelRecordRead(io, b, m_Param1) && QelRecordRead(io, b, m_Param2) && QelRecordRead(io, b, m_Param3)
        && QelRecordRead(io, b, m_Param4) && QelRecordRead(io, b, m_Data[0]) && QelRecordRead(io, b, m_Data[2])
        && QelRecordRead(io, b, m_Data[1]) && QelRecordRead(io, b, m_Data[3]) && QelRecordRead(io, b, m_Status)
        && QelRecordRead(io, b, reserved);
}

bool CHikageWallTable::SaveData(CQelFileIO& io) const
{
    const std::array<std::uint8_t, 32> reserved{};
    return QelRecordWrite(io, m_IdxNo) && QelRecordWrite(io, m_PntNo) && QelRecordWrite(io, m_Pnt1) && QelRecordWrite(io, m_Pnt2) && QelRecordWrite(io, m_Cos)
        && QelRecordWrite(io, m_Sin) && QelRecordWrite(io, m_Length) && QelRecordWrite(io, m_YMin) && QelRecordWrite(io, m_YMax) && QelRecordWrite(io, m_Param1)
        && QelRecordWrite(io, m_Param2) && QelRecordWrite(io, m_Param3) && QelRecordWrite(io, m_Param4) && QelRecordWrite(io, m_Data[0])
        && QelRecordWrite(io, m_Data[2]) && QelRecordWrite(io, m_Data[1]) && QelRecordWrite(io, m_Data[3]) && QelRecordWrite(io, m_Status)
        && QelRecordWrite(io, reserved);
}

// ---- CHikageWall

bool CHikageWall::operator==(const CHikageWall& other) const
{
    return m_Item == other.m_Item && m_CpntParam == other.m_CpntParam;
}

bool CHikageWall::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CHikageWall", 2);
    if (!m_Item.Serialize(ar)) return false;
    if (!m_CpntParam.Serialize2(ar)) return false;
    return ar.GetError() == 0;
}

bool CHikageWall::SetWallDatParam(CQelBlockCubeArray* pBlock, int IdxNo, int PntNo1)
{
    if (!pBlock) return false;
    // Every false return comes before the first write, so a rejected call leaves m_Item untouched.
    if (!(IdxNo >= 0 && IdxNo < pBlock->Size())) {
        QEL_ASSERT(IdxNo < pBlock ->Size());
        return false;
    }
    const CQelBlockCube& block = (*pBlock)[static_cast<std::size_t>(IdxNo)];
    const int n = static_cast<int>(block.m_Coord.size());
    if (!(PntNo1 >= 0 && PntNo1 < n)) {
        qel::AssertFailed(__FILE__, __LINE__, "PntNo1 < (*pBlock)[IdxNo].m_Coord.size()");
        return false;
    }
    if (block.IsHikage()) return false;
    const CQelBlockCoord& a = block.m_Coord[static_cast<std::size_t>(PntNo1)];
    // The closing edge wraps: with 4 vertices, PntNo1 3 pairs vertex 3 with vertex 0.
    const CQelBlockCoord& b = block.m_Coord[static_cast<std::size_t>(PntNo1 + 1 < n ? PntNo1 + 1 : 0)];
    m_Item.m_Pnt1 = a.OldCoord();
    m_Item.m_Pnt2 = b.OldCoord();
    m_Item.m_IdxNo = IdxNo;
    m_Item.m_PntNo = PntNo1;
    m_Item.m_YMin = static_cast<float>(std::min(a.m_zL, b.m_zL));
    m_Item.m_YMax = static_cast<float>(std::max(a.m_z, b.m_z));
    double c = 1.0, s = 0.0, length = 0.0;
    CalcCosSin(a, b, &c, &s, &length);
    m_Item.m_Cos = static_cast<float>(c);
    m_Item.m_Sin = static_cast<float>(s);
    m_Item.m_Length = static_cast<float>(length);
    return true;
}

bool CHikageWall::CompareWallParam(CQelBlockCubeArray& blocks) const
{
    // A stored negative index designates no block.
    if (m_Item.m_IdxNo < 0 || m_Item.m_IdxNo >= blocks.Size()) return false;
    const CQelBlockCube& block = blocks[static_cast<std::size_t>(m_Item.m_IdxNo)];
    const int n = static_cast<int>(block.m_Coord.size());
    if (block.IsHikage() || m_Item.m_PntNo < 0 || m_Item.m_PntNo >= n) return false;
    const int end = m_Item.m_PntNo + 1 < n ? m_Item.m_PntNo + 1 : 0;
    // Only the stored block and edge are checked; a wall whose ends now lie on another edge needs
    // SearchSameParam.
    return SameEnd(m_Item.m_Pnt1, block.m_Coord[static_cast<std::size_t>(m_Item.m_PntNo)])
        && SameEnd(m_Item.m_Pnt2, block.m_Coord[static_cast<std::size_t>(end)]);
}

bool CHikageWall::SearchSameParam(CQelBlockCubeArray& blocks)
{
    for (int i = 0; i < blocks.Size(); ++i) {
        const CQelBlockCube& block = blocks[static_cast<std::size_t>(i)];
        if (block.IsHikage()) continue;
        const int n = static_cast<int>(block.m_Coord.size());
        for (int k = 0; k < n; ++k) {
            // k is the edge's end vertex, so k 0 tests the closing edge from n - 1, and the stored
            // m_PntNo is the start as in SetWallDatParam. The ends must match in order, so an edge
            // running the other way is not found.
            const int start = k == 0 ? n - 1 : k - 1;
            const CQelBlockCoord& a = block.m_Coord[static_cast<std::size_t>(start)];
            const CQelBlockCoord& b = block.m_Coord[static_cast<std::size_t>(k)];
            if (!NearEnd(m_Item.m_Pnt1, a) || !NearEnd(m_Item.m_Pnt2, b)) continue;
            // The first match in block and vertex order wins. Only the indices and ends change;
            // direction, length and height range keep their stored values.
            m_Item.m_IdxNo = i;
            m_Item.m_PntNo = start;
            m_Item.m_Pnt1 = a.OldCoord();
            m_Item.m_Pnt2 = b.OldCoord();
            return true;
        }
    }
    return false;
}

CQelCoord3D CHikageWall::ChangeABStoWall(const CQelCoord3D& p) const
{
    const double c = m_Item.m_Cos, s = m_Item.m_Sin;
    const double dx = p.m_x - m_Item.m_Pnt1.x;
    const double dy = p.m_y - m_Item.m_Pnt1.y;
    // The point is rotated about the first end. For a wall running along +y (cos 0, sin 1) from
    // the origin, the point (-1, 2, 5) becomes along 2, height 5, across 1.
    return CQelCoord3D(dx * c + dy * s, p.m_z, -dx * s + dy * c);
}

CQelCoord3D CHikageWall::ChangeWallToABS(const CQelCoord3D& q) const
{
    const double c = m_Item.m_Cos, s = m_Item.m_Sin;
    // This is the inverse of ChangeABStoWall while m_Cos and m_Sin form a unit pair; on that wall,
    // (2, 5, 1) returns to (-1, 2, 5).
    return CQelCoord3D(q.m_x * c - q.m_z * s + m_Item.m_Pnt1.x, q.m_x * s + q.m_z * c + m_Item.m_Pnt1.y, q.m_y);
}

bool CHikageWall::IsInWall(const CQelCoord2D& q) const
{
    const double u = q.m_x, h = q.m_y;
    // A wall without length has no face; NaN lies nowhere.
    if (!(XMax() > XMin()) || !(u >= XMin() && u <= XMax())) return false;
    // The top runs linearly from the first end's z to the second's, and the bottom likewise over
    // zL, with both ends included. With length 10 and tops 3 and 5, u 5 gives f 0.5 and a top of
    // 4, so h 4.5 is outside.
    const double f = (u - XMin()) / (XMax() - XMin());
    if (h > YMax1() + (YMax2() - YMax1()) * f) return false;
    if (h < YMin1() + (YMin2() - YMin1()) * f) return false;
    return true;
}

void CHikageWall::InsertPoint(int, CQelCoord3D)
{
    // The wall's geometry changes only through SetWallDatParam and SearchSameParam; every editing
    // call of the object interface asserts and does nothing.
    QEL_ASSERT(false);
}

void CHikageWall::MovePoint(int, CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CHikageWall::SwapCoord(int, int)
{
    QEL_ASSERT(false);
}

void CHikageWall::Append(CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CHikageWall::DeletePoint(int)
{
    QEL_ASSERT(false);
}

CQelCoord3D CHikageWall::GetCoord3D(int Index) const
{
    if (Index == 0) return CQelCoord3D(m_Item.m_Pnt1.x, m_Item.m_Pnt1.y, m_Item.m_Pnt1.z);
    if (Index == 1) return CQelCoord3D(m_Item.m_Pnt2.x, m_Item.m_Pnt2.y, m_Item.m_Pnt2.z);
    // Only 0 and 1 name a point, each at its end's top z; any other index asserts and yields a
    // default coordinate.
    QEL_ASSERT(false);
    return CQelCoord3D();
}

void CHikageWall::Clear()
{
    QEL_ASSERT(false);
}

void CHikageWall::MoveBlock(CQelCoord2D, CQelCoord3D)
{
    QEL_ASSERT(false);
}

// ---- CHikageWallArray

CQelObject* CHikageWallArray::GetElement(int Index)
{
    return &at(static_cast<std::size_t>(Index));
}

void CHikageWallArray::AddElement(CQelObject* pObject)
{
    // A non-wall object asserts and leaves the list as it was; a wall is copied, so pObject stays
    // the caller's.
    auto* pItem = dynamic_cast<CHikageWall*>(pObject);
    if (!pItem) {
        QEL_ASSERT(pItem != NULL);
        return;
    }
    push_back(*pItem);
}

void CHikageWallArray::Erase(int Index)
{
    if (Index < 0 || Index >= GetSize()) throw std::out_of_range("CHikageWallArray::Erase");
    erase(begin() + Index);
}
