/*
 * Compares and archives an edge's calculation settings. m_Mode4 is archived but not compared, and
 * m_Mode3 is compared but not archived here.
 */
#include "library/slantline/LineCondExCondition.hpp"

#include "library/geometry/QelArchive.hpp"

bool CLineCondExCondition::operator==(const CLineCondExCondition& other) const
{
    return m_Index == other.m_Index && !(m_CalcKind != other.m_CalcKind) && m_bFlag1 == other.m_bFlag1
        && m_bFlag2 == other.m_bFlag2 && m_Mode1 == other.m_Mode1 && m_Mode2 == other.m_Mode2
        && m_Value1 == other.m_Value1 && m_Value2 == other.m_Value2 && m_Mode3 == other.m_Mode3
        && m_bFlag3 == other.m_bFlag3;
}

bool CLineCondExCondition::Serialize(CQelArchive2& ar)
{
    // Archives below version 12 read and write nothing here. The field order below is the stored
    // order, with m_bFlag3 last, and it differs from the declaration order.
    if (ar.GetVersion() >= 12) {
        ar.SerializeClassTag("CLineCondExCondition", 2);
        if (!m_CalcKind.Serialize(ar)) return false;
        ar.Serialize(m_Index);
        ar.Serialize(m_bFlag1);
        ar.Serialize(m_bFlag2);
        ar.Serialize(m_Mode1);
        ar.Serialize(m_Mode2);
        ar.Serialize(m_Value1);
        ar.Serialize(m_Value2);
        ar.Serialize(m_bFlag3);
    }
    if (ar.GetVersion() >= 20) ar.Serialize(m_Mode4);
    return ar.GetError() == 0;
}
