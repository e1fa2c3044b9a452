/*
 * Default figure operations: height moves and end lookups fail their assertion, IsCenter always
 * answers false and IsCCW true.
 */
#include "library/geometry/QelObject.hpp"

void CQelObject::MoveZ(int, double)
{
    QEL_ASSERT(false);
}

CQelCoord3D CQelObject::GetFrontCoord3D() const
{
    QEL_ASSERT(false);
    return CQelCoord3D();
}

CQelCoord3D CQelObject::GetBackCoord3D() const
{
    QEL_ASSERT(false);
    return CQelCoord3D();
}

bool CQelObject::IsCenter(int) const
{
    return false;
}

bool CQelObject::IsCCW() const
{
    return true;
}
