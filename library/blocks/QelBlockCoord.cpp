/*
 * Keeps a block vertex's two heights in step with a floor-number-plus-offset form measured against
 * a floor profile. It also cuts the heights onto slope planes, compares vertices, and moves them
 * through an archive, a counted binary record and an older float record. SetZH and SetZL go from
 * height to floor and offset. SetFlrH, SetFlrL, SetOffH and SetOffL go the other way and move the
 * height, so after any of them the height equals the floor's level plus the offset.
 * CQelBlockCoordArray::Add uses only the base point and heights to decide whether a vertex is
 * already present.
 */
#include "library/blocks/QelBlockCoord.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <algorithm>

namespace {

// The defaults are written first and stand when there is no profile: floor 0, with the whole
// height as the offset. With a profile, SetFlrLevel2 is given z and both outputs to fill.
void DeriveFloor(double z, const CPrfPlanItem* profile, int& floor, double& offset)
{
    floor = 0;
    offset = z;
    if (profile) profile->SetFlrLevel2(z, &floor, &offset);
}

// The level a floor number stands for, the floor limited to the profile.
double FloorLevel(int& floor, const CPrfPlanItem& profile)
{
    // floor is a reference, so the caller gets the limited value; SetFlrH stores that value. For
    // example, with m_B = 2 and m_F = 5, a request for floor 7 becomes 5 and floor -4 becomes -2.
    // The level is the upper value SBGetFlrL reports for the converted floor; the lower one is
    // discarded.
    floor = std::clamp(floor, -static_cast<int>(profile.m_B), static_cast<int>(profile.m_F));
    double lower = 0.0;
    double upper = 0.0;
    profile.SBGetFlrL(profile.GetConvFlr(1, floor), &lower, &upper);
    return upper;
}

// Solves the plane through the three points by Cramer's rule on the two edge vectors from p[0]. D
// is twice the signed plan area of the triangle, so points collinear in plan give p[0]'s height.
// For example, p = (0,0,0), (1,0,1), (0,1,0) gives D = 1, and at (2,3) the height is 0 + (2·1 +
// 3·0) / 1 = 2, on the plane z = x.
double SlopeHeight(const CCoordBldSurf (&p)[3], double x, double y)
{
    const double dx2 = p[1].m_x - p[0].m_x, dy2 = p[1].m_y - p[0].m_y, dz2 = p[1].m_z - p[0].m_z;
    const double dx3 = p[2].m_x - p[0].m_x, dy3 = p[2].m_y - p[0].m_y, dz3 = p[2].m_z - p[0].m_z;
    const double D = dx2 * dy3 - dx3 * dy2;
    if (D == 0.0) return p[0].m_z;
    return p[0].m_z + ((x - p[0].m_x) * (dy3 * dz2 - dy2 * dz3) + (y - p[0].m_y) * (dx2 * dz3 - dx3 * dz2)) / D;
}

} // namespace

void CQelBlockCoord::SetZH(double z, const CPrfPlanItem* profile)
{
    // The floor and offset are derived from the new height before it is stored; m_z itself is not
    // read by DeriveFloor.
    DeriveFloor(z, profile, m_FlrH, m_OffH);
    m_z = z;
}

void CQelBlockCoord::SetZL(double z, const CPrfPlanItem* profile)
{
    DeriveFloor(z, profile, m_FlrL, m_OffL);
    m_zL = z;
}

void CQelBlockCoord::SetFlrH(int floor, const CPrfPlanItem* profile)
{
    QEL_ASSERT(profile != nullptr);
    if (!profile) return;
    // The offset already held is kept, and the height is rebuilt on the limited floor, which is
    // what gets stored as m_FlrH.
    m_z = m_OffH + FloorLevel(floor, *profile);
    m_FlrH = floor;
}

void CQelBlockCoord::SetFlrL(int floor, const CPrfPlanItem* profile)
{
    QEL_ASSERT(profile != nullptr);
    if (!profile) return;
    m_zL = m_OffL + FloorLevel(floor, *profile);
    m_FlrL = floor;
}

void CQelBlockCoord::SetOffH(double offset)
{
    // The height moves by the change in offset, so the floor level it implies stays the same. For
    // example, m_z = 10 with m_OffH = 1, set to 3, gives m_z = 12.
    m_z += offset - m_OffH;
    m_OffH = offset;
}

void CQelBlockCoord::SetOffL(double offset)
{
    m_zL += offset - m_OffL;
    m_OffL = offset;
}

void CQelBlockCoord::CutSlope(const CQelBlockSlopeItem* slope)
{
    if (!slope) return;
    // Only the heights named by the mask are replaced. Floors and offsets are left as they were
    // and are not recomputed from the new height.
    if (slope->m_Mask & CQelBlockSlopeItem::MASK_TOP) m_z = SlopeHeight(slope->m_Top, m_x, m_y);
    if (slope->m_Mask & CQelBlockSlopeItem::MASK_BOT) m_zL = SlopeHeight(slope->m_Bot, m_x, m_y);
}

bool CQelBlockCoord::IsSameCoord2(const CPrfPlanParam*, const CQelBlockCoord& other) const
{
    // The table is not used; only the point and both heights are compared.
    return CQelCoord3DEx::operator==(other);
}

bool CQelBlockCoord::operator==(const CQelBlockCoord& other) const
{
    // Floors must match exactly, offsets within fcmp5 of their difference, and the wall record by
    // its own comparison.
    return CQelCoord3DEx::operator==(other) && m_FlrL == other.m_FlrL && m_FlrH == other.m_FlrH
        && fcmp5(m_OffL - other.m_OffL) == 0 && fcmp5(m_OffH - other.m_OffH) == 0
        && !(m_HikageWall != other.m_HikageWall);
}

bool CQelBlockCoord::IsNearlyEqual(const CQelBlockCoord& other) const
{
    return CQelCoord3DEx::IsNearlyEqual(other) && m_FlrL == other.m_FlrL && m_FlrH == other.m_FlrH
        && fcmpNearly(m_OffL - other.m_OffL) == 0 && fcmpNearly(m_OffH - other.m_OffH) == 0;
}

bool CQelBlockCoord::Serialize(CQelArchive2& ar)
{
    // One function both reads and writes, so the field order here is the stored layout for both.
    // The error test after the header fields stops the base and wall record from being read after
    // a failed read.
    ar.SerializeClassTag("CQelBlockCoord", 2);
    ar.Serialize(m_OffL);
    ar.Serialize(m_OffH);
    ar.Serialize(m_FlrL);
    ar.Serialize(m_FlrH);
    if (ar.GetError() != 0) return false;
    if (!CQelCoord3DEx::Serialize(ar)) return false;
    if (!m_HikageWall.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CQelBlockCoord::LoadData(CQelFileIO& io, int* budget)
{
    int version = 0;
    // Only the exact RecordVersion is accepted, and every read is charged against *budget.
    // SaveData writes the same fields in the same order.
    if (!QelRecordRead(io, budget, version) || version != RecordVersion) return false;
    return QelRecordRead(io, budget, m_OffL) && QelRecordRead(io, budget, m_OffH) && QelRecordRead(io, budget, m_FlrL)
        && QelRecordRead(io, budget, m_FlrH) && CQelCoord3DEx::LoadData(io, budget);
}

bool CQelBlockCoord::SaveData(CQelFileIO& io) const
{
    return QelRecordWrite(io, RecordVersion) && QelRecordWrite(io, m_OffL) && QelRecordWrite(io, m_OffH)
        && QelRecordWrite(io, m_FlrL) && QelRecordWrite(io, m_FlrH) && CQelCoord3DEx::SaveData(io);
}

BldPntTag CQelBlockCoord::OldCoord() const
{
    // Heights and offsets are narrowed to float and floors to 16 bits, so precision is lost in the
    // round trip back through operator=.
    BldPntTag rec{};
    rec.x = static_cast<float>(m_x);
    rec.y = static_cast<float>(m_y);
    rec.zL = static_cast<float>(m_zL);
    rec.z = static_cast<float>(m_z);
    rec.offL = static_cast<float>(m_OffL);
    rec.offH = static_cast<float>(m_OffH);
    rec.flrL = static_cast<std::int16_t>(m_FlrL);
    rec.flrH = static_cast<std::int16_t>(m_FlrH);
    rec.reserved = 0;
    return rec;
}

CQelBlockCoord& CQelBlockCoord::operator=(const BldPntTag& rec)
{
    m_x = rec.x;
    m_y = rec.y;
    m_z = rec.z;
    m_zL = rec.zL;
    m_FlrL = rec.flrL;
    m_FlrH = rec.flrH;
    m_OffL = rec.offL;
    m_OffH = rec.offH;
    return *this;
}

// ---- CQelBlockCoordArray

int CQelBlockCoordArray::Add(const CQelBlockCoord& v)
{
    // A linear search that compares only point and heights. A vertex that differs just in floors,
    // offsets or wall record gets the existing index and is not stored.
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].CQelCoord3DEx::operator==(v)) return static_cast<int>(i);
    push_back(v);
    return static_cast<int>(size()) - 1;
}

bool CQelBlockCoordArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CQelBlockCoordArray", 2);
    // Offsets, floors and at least a plan point: 8 + 8 + 4 + 4 + 16 bytes.
    return QelSerializeList(ar, *this, 40);
}
