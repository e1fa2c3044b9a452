/*
 * Keeps one check point, a coordinate with its counts, times and sky result, and converts it to
 * and from packed legacy records, which form its file form. CheckWallNo decides whether the point
 * stands within tolerance on the face of a given block edge and records that edge.
 * SSCPntSearchWallNo tries the stored edge, then every edge. SSChkpntTime runs the calculation
 * object to refresh the point's times.
 */
#include "library/sunshadow/QelCpntTable.hpp"

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/QelRecord.hpp"
#include "library/sunshadow/QelBaseParam.hpp"

#include <cmath>

namespace {

// 0 within e, else the sign.
int ToleranceClass(double x, double e)
{
    // With e 0.001, the input 0.0005 gives 0, 0.002 gives 1 and -0.002 gives -1; NaN gives -1.
    if (std::fabs(x) <= e) return 0;
    return x > e ? 1 : -1;
}

} // namespace

void CQelCpntTable::Init()
{
    *this = CQelCpntTable();
}

bool CQelCpntTable::SameCounts(const CQelCpntTable& other) const
{
    // m_WallDist is in neither comparison; IsNearlyEqual relaxes only the coordinate and the two
    // values.
    return m_Time == other.m_Time && m_Attr == other.m_Attr && m_CpntNo == other.m_CpntNo
        && m_WallIdxNo == other.m_WallIdxNo && m_WallPntNo == other.m_WallPntNo && m_Time0 == other.m_Time0
        && m_Time1 == other.m_Time1 && m_Time2 == other.m_Time2 && m_Flag == other.m_Flag;
}

bool CQelCpntTable::operator==(const CQelCpntTable& other) const
{
    return CQelCoord3D::operator==(other) && SameCounts(other) && m_Value1 == other.m_Value1
        && m_Value2 == other.m_Value2 && m_Sphere == other.m_Sphere;
}

bool CQelCpntTable::IsNearlyEqual(const CQelCpntTable& other) const
{
    return CQelCoord3D::IsNearlyEqual(other) && SameCounts(other) && fcmpNearly(m_Value1 - other.m_Value1) == 0
        && fcmpNearly(m_Value2 - other.m_Value2) == 0 && m_Sphere == other.m_Sphere;
}

_CPntItem CQelCpntTable::GetOldParam() const
{
    _CPntItem item{};
    // The legacy record holds floats and lacks m_WallDist and m_Sphere. A file round trip
    // therefore narrows the coordinate, and Load leaves those two fields as they were.
    item.x = static_cast<float>(m_x);
    item.y = static_cast<float>(m_y);
    item.z = static_cast<float>(m_z);
    item.m_Time = m_Time;
    item.m_Attr = m_Attr;
    item.m_CpntNo = m_CpntNo;
    item.m_WallIdxNo = m_WallIdxNo;
    item.m_WallPntNo = m_WallPntNo;
    item.m_Time0 = m_Time0;
    item.m_Time1 = m_Time1;
    item.m_Time2 = m_Time2;
    item.m_Value1 = m_Value1;
    item.m_Value2 = m_Value2;
    item.m_Flag = m_Flag;
    return item;
}

void CQelCpntTable::SetOldParam(const _CPntItem& item)
{
    // The packed fields go through copies.
    const _CPntItem r = item;
    m_x = r.x;
    m_y = r.y;
    m_z = r.z;
    m_Time = r.m_Time;
    m_Attr = r.m_Attr;
    m_CpntNo = r.m_CpntNo;
    m_WallIdxNo = r.m_WallIdxNo;
    m_WallPntNo = r.m_WallPntNo;
    m_Time0 = r.m_Time0;
    m_Time1 = r.m_Time1;
    m_Time2 = r.m_Time2;
    m_Value1 = r.m_Value1;
    m_Value2 = r.m_Value2;
    m_Flag = r.m_Flag;
}

void CQelCpntTable::SetOldParam(const ChekPointDataTag& item)
{
    // This older record carries only the coordinate, time, attribute and number; the other fields
    // keep their values.
    const ChekPointDataTag r = item;
    m_x = r.x;
    m_y = r.y;
    m_z = r.z;
    m_Time = r.m_Time;
    m_Attr = r.m_Attr;
    m_CpntNo = r.m_CpntNo;
}

bool CQelCpntTable::Load(CQelFileIO& file, int& budget)
{
    _CPntItem item{};
    // SetOldParam runs only after a whole record has been read, so a short read leaves the point
    // unchanged.
    if (!QelRecordRead(file, &budget, item)) return false;
    SetOldParam(item);
    return true;
}

bool CQelCpntTable::Save(CQelFileIO& file) const
{
    return QelRecordWrite(file, GetOldParam());
}

bool CQelCpntTable::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CQelCpntTable", 2);
    ar.Serialize(m_Time);
    ar.Serialize(m_Attr);
    ar.Serialize(m_CpntNo);
    ar.Serialize(m_WallIdxNo);
    ar.Serialize(m_WallPntNo);
    ar.Serialize(m_Time0);
    ar.Serialize(m_Time1);
    ar.Serialize(m_Time2);
    ar.Serialize(m_Value1);
    ar.Serialize(m_Value2);
    ar.Serialize(m_Flag);
    ar.Serialize(m_WallDist);
    if (ar.GetError() != 0) return false;
    if (!m_Sphere.Serialize(ar) || !CQelCoord3D::Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CQelCpntTable::CheckWallNo(CQelBlockCubeArray& blocks, int IdxNo, int PntNo)
{
    if (IdxNo < 0 || IdxNo >= blocks.Size()) return false;
    const CQelBlockCube& block = blocks[static_cast<std::size_t>(IdxNo)];
    if (PntNo < 0 || PntNo >= static_cast<int>(block.m_Coord.size())) return false;
    const CQelBlockCoord a = block.m_Coord[static_cast<std::size_t>(PntNo)];
    const CQelBlockCoord b = block.m_Coord[static_cast<std::size_t>(block.GetNextNo(PntNo + 1))];
    double c = 1.0, s = 0.0, length = 0.0;
    CalcCosSin(a, b, &c, &s, &length);
    // A wall without length has no face to stand on.
    if (!(length > 0)) return false;
    const double dx = m_x - a.m_x;
    const double dy = m_y - a.m_y;
    const double t = dx * c + dy * s;
    const double v = -dx * s + dy * c;
    // t runs along the edge and v across it, left positive. t may lie up to 0.001 beyond either
    // end. v must lie between -m_WallDist - 1e-4 and 0, with no tolerance on the positive side:
    // with m_WallDist 0.5, v -0.5 passes while -0.6 and 0.00001 fail.
    if (ToleranceClass(t, 0.001) < 0 || ToleranceClass(t - length, 0.001) > 0) return false;
    if (ToleranceClass(-m_WallDist - v, 1e-4) > 0 || v > 0) return false;
    const double top = a.m_z + (b.m_z - a.m_z) * t / length;
    const double bottom = a.m_zL + (b.m_zL - a.m_zL) * t / length;
    // The height may pass the interpolated bottom or top by 0.001; with tops 3 and 5 and t at half
    // the length, the top is 4, so a z of 4.0005 passes.
    if (ToleranceClass(bottom - m_z, 0.001) > 0 || ToleranceClass(m_z - top, 0.001) > 0) return false;
    m_WallIdxNo = static_cast<std::int16_t>(IdxNo);
    m_WallPntNo = static_cast<std::int16_t>(PntNo);
    return true;
}

bool CQelCpntTable::SSCPntSearchWallNo(CQelBlockCubeArray& blocks)
{
    // The stored edge is tried first, then every block and vertex in order, blocks with the shadow
    // flag included. The first fit wins, and no fit sets both numbers to -1.
    if (CheckWallNo(blocks, m_WallIdxNo, m_WallPntNo)) return true;
    for (int i = 0; i < blocks.Size(); ++i) {
        const int n = static_cast<int>(blocks[static_cast<std::size_t>(i)].m_Coord.size());
        for (int j = 0; j < n; ++j)
            if (CheckWallNo(blocks, i, j)) return true;
    }
    m_WallIdxNo = -1;
    m_WallPntNo = -1;
    return false;
}

bool CQelCpntTable::SSChkpntTime(CQelBaseParam& settings)
{
    CHikageTimeCalc* calc = settings.m_pCalc;
    if (!calc) return false;
    // The order of steps matters. CalcTime1's result becomes m_Time1, m_Time2 is set to -1 before
    // CalcTime0 runs, and m_Time is left holding CalcTime0's result. The calls' own results are
    // ignored; the return value says whether any of the three times changed.
    calc->SetBaseParam(settings);
    const std::int32_t time1 = m_Time1;
    calc->CalcTime1(*this);
    m_Time1 = m_Time;
    const std::int32_t time2 = m_Time2;
    m_Time2 = -1;
    const std::int32_t time0 = m_Time0;
    calc->CalcTime0(*this);
    m_Time0 = m_Time;
    return m_Time1 != time1 || m_Time2 != time2 || m_Time0 != time0;
}

void CQelCpntTable::InsertPoint(int, CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CQelCpntTable::MovePoint(int, CQelCoord3D point)
{
    // Only x and y move; z and the index are ignored.
    m_x = point.m_x;
    m_y = point.m_y;
}

void CQelCpntTable::SwapCoord(int, int)
{
    QEL_ASSERT(false);
}

void CQelCpntTable::Append(CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CQelCpntTable::DeletePoint(int)
{
    QEL_ASSERT(false);
}

CQelCoord3D CQelCpntTable::GetCoord3D(int) const
{
    // Every index gives the same single point.
    return CQelCoord3D(m_x, m_y, m_z);
}

void CQelCpntTable::MoveBlock(CQelCoord2D, CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CQelCpntTable::MoveLine(int, CQelCoord3D)
{
    QEL_ASSERT(false);
}
