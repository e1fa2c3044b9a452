/*
 * Reads, writes and compares sky-chart angle annotations, singly and as a list. Each record starts
 * with its version. LoadData accepts 1000 up to Version and rebuilds the flag and point from older
 * layouts, while SaveData always writes the current version. The list loads every record but keeps
 * only the valid ones.
 */
#include "library/sunshadow/SphereAngleParam.hpp"

#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <array>
#include <cstdint>

bool CSphereAngleParam::operator==(const CSphereAngleParam& other) const
{
    return m_Valid == other.m_Valid && m_Point == other.m_Point && m_Direction == other.m_Direction
        && m_Elevation == other.m_Elevation;
}

bool CSphereAngleParam::LoadData(CQelFileIO& file, int* budget)
{
    int version = 0;
    if (!QelRecordRead(file, budget, version) || version < 1000 || version > Version) return false;
    // Version 1000 holds two integers in place of the flag; the annotation is valid only when both
    // are non-negative.
    if (version == 1000) {
        int a = 0, b = 0;
        if (!QelRecordRead(file, budget, a) || !QelRecordRead(file, budget, b)) return false;
        m_Valid = a >= 0 && b >= 0;
    } else if (!QelRecordRead(file, budget, m_Valid)) {
        return false;
    }
    // Before 1002 the point is three floats, from then on three doubles.
    if (version < 1002) {
        std::array<float, 3> p{};
        if (!QelRecordRead(file, budget, p)) return false;
        m_Point = CQelCoord3D(p[0], p[1], p[2]);
    } else {
        std::array<double, 3> p{};
        if (!QelRecordRead(file, budget, p)) return false;
        m_Point = CQelCoord3D(p[0], p[1], p[2]);
    }
    return QelRecordRead(file, budget, m_Direction) && QelRecordRead(file, budget, m_Elevation);
}

bool CSphereAngleParam::SaveData(CQelFileIO& file) const
{
    return QelRecordWrite(file, Version) && QelRecordWrite(file, m_Valid) && m_Point.SaveData(file)
        && QelRecordWrite(file, m_Direction) && QelRecordWrite(file, m_Elevation);
}

bool CSphereAngleParam::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereAngleParam", 2);
    // The archive puts the point last, unlike the file record, so the two forms differ in order.
    ar.Serialize(m_Valid);
    ar.Serialize(m_Direction);
    ar.Serialize(m_Elevation);
    if (!m_Point.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CSphereAngleParamArray::operator==(const CSphereAngleParamArray& other) const
{
    return QelListEqual(*this, other);
}

void CSphereAngleParamArray::SetAngleParam(const CSphereAngleParam& param)
{
    for (auto it = begin(); it != end(); ++it) {
        // Matching is by point alone: passing the same point twice removes what the first call
        // added. Only the first match is removed.
        if (it->m_Point == param.m_Point) {
            erase(it);
            return;
        }
    }
    push_back(param);
}

bool CSphereAngleParamArray::LoadData(CQelFileIO& file, int* budget)
{
    int count = 0;
    if (!QelRecordRead(file, budget, count)) return false;
    // A count beyond what the budget holds fails at the record that runs out.
    for (int i = 0; i < count; ++i) {
        CSphereAngleParam item;
        if (!item.LoadData(file, budget)) return false;
        // Invalid records are still read in full, so reading goes on at the next record, but they
        // are not kept.
        if (item.m_Valid) push_back(item);
    }
    return true;
}

bool CSphereAngleParamArray::SaveData(CQelFileIO& file) const
{
    return QelRecordSaveList(file, *this);
}

bool CSphereAngleParamArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereAngleParamArray", 2);
    // The flag, two angles and a point of 24 bytes at least.
    return QelSerializeList(ar, *this, 41);
}
