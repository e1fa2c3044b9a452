/*
 * Keeps each plan segment's unit direction and length in step with its ends: the constructors and
 * LoadData recompute them through SetCosSin, and SetDistance moves both ends by the same offset,
 * so they stay valid. Local coordinates measure a point along the segment and across it from its
 * start, and IsOnLine and CheckRange test against them. The 3D segment adds 3D ends to the plan
 * part. Its compare, load, save and archive steps handle the plan part first, and it refuses every
 * point edit.
 */
#include "library/geometry/CoordLine.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/QelRecord.hpp"

#include <cmath>

// ---- CoordLine2D

CoordLine2D::CoordLine2D(double begX, double begY, double endX, double endY)
    : m_Beg(begX, begY), m_End(endX, endY)
{
    SetCosSin();
}

CoordLine2D::CoordLine2D(CQelCoord2D beg, CQelCoord2D end) : m_Beg(beg), m_End(end)
{
    SetCosSin();
}

void CoordLine2D::SetCosSin()
{
    // A zero-length line gets the x axis, never NaN.
    CalcCosSin(m_Beg, m_End, &m_Cos, &m_Sin, &m_Length);
}

void CoordLine2D::SetDistance(double d)
{
    double ox = -m_Sin * d;
    // The offset is the left normal (−sin, cos) times d. For example, the line (0, 0)–(10, 0) with
    // d = 2 moves to (0, 2)–(10, 2), and its direction and length stay the same.
    double oy = m_Cos * d;
    m_Beg.m_x += ox;
    m_Beg.m_y += oy;
    m_End.m_x += ox;
    m_End.m_y += oy;
}

double CoordLine2D::GetLocalCoordX(CQelCoord2D p) const
{
    // Projects onto the direction: on (0, 0)–(10, 0), the point (3, 5) gives 3 here and 5 from
    // GetLocalCoordY.
    return (p.m_x - m_Beg.m_x) * m_Cos + (p.m_y - m_Beg.m_y) * m_Sin;
}

double CoordLine2D::GetLocalCoordY(CQelCoord2D p) const
{
    return -(p.m_x - m_Beg.m_x) * m_Sin + (p.m_y - m_Beg.m_y) * m_Cos;
}

bool CoordLine2D::IsOnLine(CQelCoord2D p, const double* tol) const
{
    double lx = GetLocalCoordX(p);
    // The tolerance and both span ends are inclusive, so a point lying exactly at either end
    // passes.
    return std::fabs(GetLocalCoordY(p)) <= *tol && lx >= 0.0 && lx <= m_Length;
}

bool CoordLine2D::CheckRange(CQelCoord2D p, double* limit) const
{
    double dist = std::fabs(GetLocalCoordY(p));
    double lx = GetLocalCoordX(p);
    // The test is strict, so a later point at exactly the distance already in *limit fails.
    if (!(dist < *limit && lx >= 0.0 && lx <= m_Length)) return false;
    *limit = dist;
    return true;
}

bool CoordLine2D::operator==(const CoordLine2D& other) const
{
    // Compares all five values exactly; IsNearlyEqual allows rounding differences.
    return m_Beg == other.m_Beg && m_End == other.m_End && m_Cos == other.m_Cos && m_Sin == other.m_Sin
           && m_Length == other.m_Length;
}

bool CoordLine2D::IsNearlyEqual(const CoordLine2D& other) const
{
    return m_Beg.IsNearlyEqual(other.m_Beg) && m_End.IsNearlyEqual(other.m_End) && fcmpNearly(m_Cos - other.m_Cos) == 0
           && fcmpNearly(m_Sin - other.m_Sin) == 0 && fcmpNearly(m_Length - other.m_Length) == 0;
}

bool CoordLine2D::LoadData(CQelFileIO& file, int* budget)
{
    // A failed read returns before the direction is recomputed.
    if (!m_Beg.LoadData(file, budget) || !m_End.LoadData(file, budget)) return false;
    SetCosSin();
    return true;
}

bool CoordLine2D::SaveData(CQelFileIO& file) const
{
    return m_Beg.SaveData(file) && m_End.SaveData(file);
}

bool CoordLine2D::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CoordLine2D", 2);
    // The field order fixes the archive layout: direction, length, then the two ends.
    ar.Serialize(m_Cos);
    ar.Serialize(m_Sin);
    ar.Serialize(m_Length);
    if (!m_Beg.Serialize(ar) || !m_End.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

// ---- CoordLine3D

bool CoordLine3D::operator==(const CoordLine3D& other) const
{
    return CoordLine2D::operator==(other) && m_Beg3D == other.m_Beg3D && m_End3D == other.m_End3D;
}

bool CoordLine3D::IsNearlyEqual(const CoordLine3D& other) const
{
    return CoordLine2D::IsNearlyEqual(other) && m_Beg3D.IsNearlyEqual(other.m_Beg3D) && m_End3D.IsNearlyEqual(other.m_End3D);
}

bool CoordLine3D::LoadData(CQelFileIO& file, int* budget)
{
    return CoordLine2D::LoadData(file, budget) && m_Beg3D.LoadData(file, budget) && m_End3D.LoadData(file, budget);
}

bool CoordLine3D::SaveData(CQelFileIO& file) const
{
    return CoordLine2D::SaveData(file) && m_Beg3D.SaveData(file) && m_End3D.SaveData(file);
}

bool CoordLine3D::Serialize(CQelArchive2& ar)
{
    // Older archives hold no 3D line, so nothing is read or written and only the archive's error
    // state is reported.
    if (ar.GetVersion() < 9) return ar.GetError() == 0;
    ar.SerializeClassTag("CoordLine3D", 9);
    if (!CoordLine2D::Serialize(ar) || !m_Beg3D.Serialize(ar) || !m_End3D.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

// Each edit only asserts; the line stays unchanged.
void CoordLine3D::InsertPoint(int, CQelCoord2D) { QEL_ASSERT(false); }
void CoordLine3D::MovePoint(int, CQelCoord2D) { QEL_ASSERT(false); }
void CoordLine3D::SwapCoord(int, int) { QEL_ASSERT(false); }
void CoordLine3D::Append(CQelCoord2D) { QEL_ASSERT(false); }
void CoordLine3D::DeletePoint(int) { QEL_ASSERT(false); }
void CoordLine3D::Clear() { QEL_ASSERT(false); }
void CoordLine3D::InsertPoint(int, CQelCoord3D) { QEL_ASSERT(false); }
void CoordLine3D::MovePoint(int, CQelCoord3D) { QEL_ASSERT(false); }
void CoordLine3D::Append(CQelCoord3D) { QEL_ASSERT(false); }
void CoordLine3D::MoveBlock(CQelCoord2D, CQelCoord3D) { QEL_ASSERT(false); }

CQelCoord3D CoordLine3D::GetCoord3D(int Index) const
{
    // Index 0 is the start and 1 the end; any other index asserts and yields a default point.
    if (Index == 0) return m_Beg3D;
    if (Index == 1) return m_End3D;
    QEL_ASSERT(false);
    return CQelCoord3D();
}

// ---- CoordLine3DArray

bool CoordLine3DArray::operator==(const CoordLine3DArray& other) const
{
    return QelListEqual(*this, other);
}

bool CoordLine3DArray::IsNearlyEqual(const CoordLine3DArray& other) const
{
    return QelListNearlyEqual(*this, other);
}

bool CoordLine3DArray::Serialize(CQelArchive2& ar)
{
    // The raw doubles of one line; before version 9 a line stores nothing.
    constexpr std::size_t kLineBytes = 13 * sizeof(double);
    ar.SerializeClassTag("CoordLine3DArray", 2);
    // The 13 doubles are the 4 plan end coordinates, the direction pair and the length, and the 6
    // coordinates of the 3D ends.
    return QelSerializeList(ar, *this, ar.GetVersion() >= 9 ? kLineBytes : 0);
}

bool CoordLine3DArray::LoadData(CQelFileIO& file, int* budget)
{
    return QelRecordLoadList(file, budget, *this, 80);
}

bool CoordLine3DArray::SaveData(CQelFileIO& file) const
{
    return QelRecordSaveList(file, *this);
}
