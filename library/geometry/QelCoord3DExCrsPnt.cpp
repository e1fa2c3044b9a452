#include "library/geometry/QelCoord3DExCrsPnt.hpp"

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
