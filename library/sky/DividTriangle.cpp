/*
 * One sky-chart triangle is measured and stored here, along with lists of them. SetTriangleParam
 * fixes the apex and the foot of the height, which GetTriangleData reads, so it must run first on
 * a new triangle; loaded triangles carry both. The archive form changes its reserved fields with
 * the archive version. File records are read for versions 1000 to 1004 and are always written as
 * 1004.
 */
#include "library/sky/DividTriangle.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/core/QelShims.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/QelRecord.hpp"
#include "library/sky/SphereCoordD2D.hpp"

#include <cmath>

namespace {

int BaseStart(int apex)
{
    // The base runs from the corner after the apex to the one after that: apex 1 gives base P2 to
    // P0.
    return (apex + 1) % 3;
}

int BaseEnd(int apex)
{
    return (apex + 2) % 3;
}

bool ValidApex(int apex)
{
    return apex >= 0 && apex <= 2;
}

} // namespace

bool CSphereTriangleData::operator==(const CSphereTriangleData& other) const
{
    return m_Pnt[0] == other.m_Pnt[0] && m_Pnt[1] == other.m_Pnt[1] && m_Pnt[2] == other.m_Pnt[2]
        && m_ApexNo == other.m_ApexNo && m_Foot == other.m_Foot;
}

double CSphereTriangleData::SetTriangleParam()
{
    const double a = length_2point(m_Pnt[0], m_Pnt[1]);
    const double b = length_2point(m_Pnt[1], m_Pnt[2]);
    const double c = length_2point(m_Pnt[2], m_Pnt[0]);
    // a is opposite P2, b is opposite P0 and c is opposite P1, so the apex faces the longest side;
    // with sides 3, 4, 5 the apex is 1. With a equal to b and larger than c, the apex is 2.
    if (b > a)
        m_ApexNo = c > b ? 1 : 0;
    else
        m_ApexNo = c > a ? 1 : 2;
    const CQelCoord2D& s = m_Pnt[BaseStart(m_ApexNo)];
    const CQelCoord2D& e = m_Pnt[BaseEnd(m_ApexNo)];
    const CQelCoord2D& apex = m_Pnt[m_ApexNo];
    // Coincident base ends give the direction (1, 0): the foot then stays at
    // the base start instead of becoming NaN.
    double cs = 1.0, sn = 0.0, len = 0.0;
    CalcCosSin(s, e, &cs, &sn, &len);
    // t is the apex's distance along the base direction, so the foot is the apex projected onto
    // the base line.
    const double t = (apex.m_x - s.m_x) * cs + (apex.m_y - s.m_y) * sn;
    m_Foot = CQelCoord2D(s.m_x + t * cs, s.m_y + t * sn);
    const double h = (a + b + c) / 2.0;
    // For sides 3, 4, 5 the half perimeter is 6 and the result is 36, the square of area 6.
    return h * (h - a) * (h - b) * (h - c);
}

void CSphereTriangleData::GetTriangleData(int mode, double* base, double* height, double* area) const
{
    double b = 0.0, h = 0.0, s = 0.0;
    if (!ValidApex(m_ApexNo)) {
        QEL_ASSERT(false);
    } else {
        const CQelCoord2D& apex = m_Pnt[m_ApexNo];
        const CQelCoord2D& p = m_Pnt[BaseStart(m_ApexNo)];
        const CQelCoord2D& q = m_Pnt[BaseEnd(m_ApexNo)];
        h = _hypot(apex.m_x - m_Foot.m_x, apex.m_y - m_Foot.m_y);
        b = _hypot(q.m_x - p.m_x, q.m_y - p.m_y);
        // The area is half of base times height: the 3-4-5 triangle gives base 5, height 2.4 and
        // area 6.
        if (mode == -1) {
            s = b * h / 2.0;
        } else if (mode == 0 || mode == 1) {
            double (*round)(double) = mode == 0 ? static_cast<double (*)(double)>(std::ceil)
                                                : static_cast<double (*)(double)>(std::floor);
            // Base and height are rounded at 1e-5, and the area, taken from those rounded values,
            // at 1e-7. Mode 0 turns a base of 3.000004 into 3.00001.
            b = round(b * 100000) / 100000;
            h = round(h * 100000) / 100000;
            s = round(b * h / 2.0 * 10000 * 1000) / 1000 / 10000;
        }
    }
    *base = b;
    *height = h;
    *area = s;
}

bool CSphereTriangleData::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereTriangleData", 2);
    const int version = ar.GetVersion();
    // The apex travels through a 32-bit temporary and, on load, is taken only after a range check.
    // Points and foot read before a refusal stay overwritten.
    std::int32_t apex = m_ApexNo;
    ar.Serialize(apex);
    if (version < 31) ar.Serialize(m_Reserve0);
    for (CQelCoord2D& p : m_Pnt)
        if (!p.Serialize(ar)) return false;
    if (!m_Foot.Serialize(ar)) return false;
    if (version == 29 || version == 30) {
        ar.Serialize(m_Reserve1);
        ar.Serialize(m_Reserve2);
        ar.Serialize(m_Reserve3);
    }
    if (ar.IsLoading()) {
        if (!ValidApex(apex)) return false;
        m_ApexNo = apex;
    }
    return ar.GetError() == 0;
}

bool CSphereTriangleData::LoadData(CQelFileIO& file, int* budget, const CSphereCoordD2DArray& vertices)
{
    int version = 0;
    // Records outside versions 1000 to 1004 are refused, and every read gets the same budget
    // pointer.
    if (!QelRecordRead(file, budget, version) || version < 1000 || version > Version) return false;
    const auto vertex = [&vertices](int index, CQelCoord2D& out) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return false;
        out = vertices[static_cast<std::size_t>(index)].m_XY;
        return true;
    };
    // Versions up to 1001 store the corners and the apex as indices into vertices, each
    // bounds-checked. The apex is matched back to the first corner equal to it.
    if (version <= 1001) {
        int index[3] = {};
        for (int& i : index)
            if (!QelRecordRead(file, budget, i)) return false;
        for (int k = 0; k < 3; ++k)
            if (!vertex(index[k], m_Pnt[k])) return false;
        int apexIndex = 0;
        CQelCoord2D apex;
        if (!QelRecordRead(file, budget, apexIndex) || !vertex(apexIndex, apex)) return false;
        int found = -1;
        for (int k = 0; k < 3 && found < 0; ++k)
            if (apex == m_Pnt[k]) found = k;
        if (found < 0) return false;
        m_ApexNo = found;
    } else {
        for (CQelCoord2D& p : m_Pnt)
            if (!p.LoadData(file, budget)) return false;
        // A refused apex is not kept: the triangle stays one that can be measured.
        std::int32_t apex = 0;
        if (!QelRecordRead(file, budget, apex) || !ValidApex(apex)) return false;
        m_ApexNo = apex;
    }
    if (version <= 1003 && !QelRecordRead(file, budget, m_Reserve0)) return false;
    // Version 1000 stored the foot as a sphere coordinate, of which only the chart position is
    // kept.
    if (version == 1000) {
        CSphereCoordD2D foot;
        if (!foot.LoadData(file, budget)) return false;
        m_Foot = foot.m_XY;
        return true;
    }
    return m_Foot.LoadData(file, budget);
}

bool CSphereTriangleData::SaveData(CQelFileIO& file) const
{
    // Writes the current layout without the reserved fields and stops at the first failed write.
    return QelRecordWrite(file, Version) && m_Pnt[0].SaveData(file) && m_Pnt[1].SaveData(file)
        && m_Pnt[2].SaveData(file) && QelRecordWrite(file, m_ApexNo) && m_Foot.SaveData(file);
}

bool CSphereTriangleDataArray::operator==(const CSphereTriangleDataArray& other) const
{
    return QelListEqual(*this, other);
}

bool CSphereTriangleDataArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereTriangleDataArray", 2);
    // The apex and four points of 16 bytes at least.
    return QelSerializeList(ar, *this, 68);
}
