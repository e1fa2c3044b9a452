/*
 * Builds, for an automatic area, a record of the story's figures whose automatic-area GUID matches
 * the area's, which the schedules then total like a stored element. Also gives the outputs' tag
 * with a fixed type and version.
 */
#include "addon/output/OutputSupport.hpp"

#include "addon/document/QuadratureParam.hpp"

CArea2ObjectFloor MakeAutoAreaRecord(CQuadratureParam*, const CFloorParam& floor, const CAutoAreaParam& area)
{
    CArea2ObjectFloor record;
    record.m_FloorIndex = floor.m_FloorIndex;
    record.m_Mode = CArea2ObjectFloor::MODE_AUTO;
    CArea2ListArray2& entries = record.m_Area2ListArray;
    entries.m_FloorIndex = floor.m_FloorIndex;
    const GS::Guid guid = APIGuid2GSGuid(area.m_Head.guid);
    for (CArea1Object* figure : floor.m_Area1ObjectArray) {
        if (figure == nullptr || figure->m_AutoArea.m_Guid != guid)
            continue;
        // Insertion goes past every entry whose sort index is not greater, so equal indices land
        // after earlier ones; N figures can cost about N²/2 comparisons.
        auto place = entries.begin();
        while (place != entries.end() && place->m_pArea1->m_SortIndex <= figure->m_SortIndex)
            ++place;
        entries.insert(place, CArea2List(figure, figure->m_AutoArea.m_Operator));
    }
    return record;
}

CMyUserData OutputTag()
{
    CMyUserData tag;
    tag.m_DataType = CMyUserDataCore::TYPE_QUADRATURE;
    tag.m_DataVersion = 1;
    return tag;
}
