/*
 * Moves the legacy sky-factor record through an archive and compares two records; Serialize keeps
 * one fixed field order gated by the archive version and carries the line condition's m_Mode3 for
 * older versions.
 */
#include "library/site/QelHsiteSphereTable.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/slantline/LineCondExCondition.hpp"

#include <algorithm>

bool CQelHsiteSphereTable::Serialize(CQelArchive2& ar, CLineCondExCondition& cond)
{
    const int version = ar.GetVersion();
    if (version >= 20) {
        ar.SerializeClassTag("CQelHsiteSphereTable", 2);
        for (double& v : m_ValueA) ar.Serialize(v);
        for (double& v : m_ValueB) ar.Serialize(v);
        // Archives from version 30 on leave m_Mode3 out of this record.
        if (version < 30) ar.Serialize(cond.m_Mode3);
        for (short& v : m_Code) ar.Serialize(v);
        for (double& v : m_ValueC) ar.Serialize(v);
        for (CQelCoord2D& p : m_Point) p.Serialize(ar);
        m_CheckFlag.Serialize(ar, nullptr);
    }
    if (version >= 25) {
        // E before D, as the record has always held them.
        ar.Serialize(m_ValueE);
        ar.Serialize(m_ValueD);
    }
    return true;
}

bool CQelHsiteSphereTable::operator==(const CQelHsiteSphereTable& other) const
{
    // Only A, the points, B and the check flag are compared; m_Code, C, D and E take no part.
    return std::equal(std::begin(m_ValueA), std::end(m_ValueA), std::begin(other.m_ValueA))
        && std::equal(std::begin(m_Point), std::end(m_Point), std::begin(other.m_Point))
        && std::equal(std::begin(m_ValueB), std::end(m_ValueB), std::begin(other.m_ValueB))
        && m_CheckFlag == other.m_CheckFlag;
}
