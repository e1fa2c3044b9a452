/*
 * Compares, archives and stores as binary records the tagged two-height point and its list. Point
 * equality and near-equality need equal tags before deferring to the base point, while the list
 * versions go element by element through the shared list helpers. Archiving writes a class tag and
 * the fields only from version 9 on.
 */
#include "library/geometry/QelCoord3DExCrsPnt.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

bool CQelCoord3DExCrsPnt::operator==(const CQelCoord3DExCrsPnt& other) const
{
    return m_CrsType == other.m_CrsType && CQelCoord3DEx::operator==(other);
}

bool CQelCoord3DExCrsPnt::IsNearlyEqual(const CQelCoord3DExCrsPnt& other) const
{
    return m_CrsType == other.m_CrsType && CQelCoord3DEx::IsNearlyEqual(other);
}

bool CQelCoord3DExCrsPntArray::operator==(const CQelCoord3DExCrsPntArray& other) const
{
    return QelListEqual(*this, other);
}

bool CQelCoord3DExCrsPntArray::IsNearlyEqual(const CQelCoord3DExCrsPntArray& other) const
{
    return QelListNearlyEqual(*this, other);
}

bool CQelCoord3DExCrsPnt::Serialize(CQelArchive2& ar)
{
    // Older archives hold no such point: nothing is read or written, and success just means the
    // archive has no error.
    if (ar.GetVersion() < 9) return ar.GetError() == 0;
    ar.SerializeClassTag("CQelCoord3DExCrsPnt", 9);
    ar.Serialize(m_CrsType);
    return CQelCoord3DEx::Serialize(ar);
}

bool CQelCoord3DExCrsPntArray::Serialize(CQelArchive2& ar)
{
    // With a 4-byte int and 8-byte doubles this is 4 + 32 = 36 bytes per element.
    constexpr std::size_t kPointBytes = sizeof(int) + 4 * sizeof(double);
    if (ar.GetVersion() < 9) return ar.GetError() == 0;
    ar.SerializeClassTag("CQelCoord3DExCrsPntArray", 9);
    return QelSerializeList(ar, *this, kPointBytes);
}

bool CQelCoord3DExCrsPnt::LoadData(CQelFileIO& file, int* budget)
{
    // The base point is read first and the tag after it; if the base read fails, the tag is not
    // read.
    return CQelCoord3DEx::LoadData(file, budget) && QelRecordRead(file, budget, m_CrsType);
}

bool CQelCoord3DExCrsPnt::SaveData(CQelFileIO& file) const
{
    return CQelCoord3DEx::SaveData(file) && QelRecordWrite(file, m_CrsType);
}

bool CQelCoord3DExCrsPntArray::LoadData(CQelFileIO& file, int* budget)
{
    // The count times 36 bytes must fit the budget and the rest of the file before any element is
    // read.
    return QelRecordLoadList(file, budget, *this, 36);
}

bool CQelCoord3DExCrsPntArray::SaveData(CQelFileIO& file) const
{
    return QelRecordSaveList(file, *this);
}
