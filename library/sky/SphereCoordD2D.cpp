/*
 * Compares, projects and stores sky chart points and lists of them. ConvertCoordXY derives a
 * point's chart position from its azimuth and elevation, and the list measures the signed area its
 * chart positions enclose. Points go to an archive under a class tag, or to a file as a versioned
 * record that LoadData reads back from versions 1000 to 1002.
 */
#include "library/sky/SphereCoordD2D.hpp"

#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <cmath>

bool CSphereCoordD2D::operator==(const CSphereCoordD2D& other) const
{
    return m_XY == other.m_XY && m_AD == other.m_AD && m_AE == other.m_AE && m_Tag == other.m_Tag
        && m_SrcPt == other.m_SrcPt && m_Type == other.m_Type;
}

void CSphereCoordD2D::ConvertCoordXY()
{
    // Orthographic projection onto the unit disc with radius cos(elevation): AD 0 and AE 0 give
    // (-1, 0), while AE pi/2 gives the centre (0, 0).
    m_XY = CQelCoord2D(-std::cos(m_AE) * std::cos(m_AD), std::cos(m_AE) * std::sin(m_AD));
}

bool CSphereCoordD2D::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereCoordD2D", 2);
    ar.Serialize(m_AD);
    ar.Serialize(m_AE);
    ar.Serialize(m_Tag);
    ar.Serialize(m_Type);
    if (!m_XY.Serialize(ar) || !m_SrcPt.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CSphereCoordD2D::LoadData(CQelFileIO& file, int* budget)
{
    int version = 0;
    if (!QelRecordRead(file, budget, version) || version < 1000 || version > 1002) return false;
    if (!m_XY.LoadData(file, budget)) return false;
    // A version 1000 record holds only the chart position, so the tag is reset while the angles,
    // source point and type keep their prior values.
    if (version == 1000) {
        m_Tag = 0;
        return true;
    }
    if (!QelRecordRead(file, budget, m_AD) || !QelRecordRead(file, budget, m_AE) || !QelRecordRead(file, budget, m_Tag))
        return false;
    // Version 1001 adds the angles and tag, and only 1002 also carries the source point and type.
    if (version == 1001) return true;
    return m_SrcPt.LoadData(file, budget) && QelRecordRead(file, budget, m_Type);
}

bool CSphereCoordD2D::SaveData(CQelFileIO& file) const
{
    return QelRecordWrite(file, Version) && m_XY.SaveData(file) && QelRecordWrite(file, m_AD)
        && QelRecordWrite(file, m_AE) && QelRecordWrite(file, m_Tag) && m_SrcPt.SaveData(file)
        && QelRecordWrite(file, m_Type);
}

bool CSphereCoordD2DArray::operator==(const CSphereCoordD2DArray& other) const
{
    return QelListEqual(*this, other);
}

double CSphereCoordD2DArray::CalcArea() const
{
    const std::size_t n = size();
    if (n == 0) return 0.0;
    double sum = 0.0;
    std::size_t prev = n - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const CQelCoord2D& p = (*this)[prev].m_XY;
        const CQelCoord2D& q = (*this)[i].m_XY;
        sum += (p.m_x - q.m_x) * (p.m_y + q.m_y);
        prev = i;
    }
    return sum / 2.0;
}

bool CSphereCoordD2DArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereCoordD2DArray", 2);
    // 21 bytes of fields and two points of 16 bytes at least.
    return QelSerializeList(ar, *this, 53);
}
