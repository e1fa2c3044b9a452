// Operations of the document on the figures of several stories and on
// the elements behind them.

#include <vector>

#include "addon/document/QuadratureParam.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

std::vector<GS::Guid> ElementsOf(const CArea1ObjectPtrArray& figures)
{
    std::vector<GS::Guid> guids;
    for (const CArea1Object* figure : figures)
        guids.push_back(figure->m_ElementGuid);
    return guids;
}

} // namespace

void CQuadratureParam::DeleteArea1(short floor)
{
    CFloorParam* record = m_FloorParamArray.Search(floor);
    if (record == nullptr)
        return;
    CArea1ObjectPtrArray figures;
    for (CArea1Object* figure : record->m_Area1ObjectArray)
        figures.push_back(figure);
    std::vector<GS::Guid> guids = ElementsOf(figures);
    CGSUtil::GSDeleteObject(guids);
    record->m_Area1ObjectArray.Remove(figures);
    m_Area2ObjectArray.Remove(figures);
}

int CQuadratureParam::DoDeleteArea1(const CArea1ObjectPtrArray& figures)
{
    std::vector<GS::Guid> guids = ElementsOf(figures);
    GS::PagedArray<API_Guid, 8> elements;
    for (const GS::Guid& guid : guids)
        elements.Push(GSGuid2APIGuid(guid));
    const int reserved = DoTeamworkReceive(elements);
    if (reserved != NoError)
        return reserved;
    m_Area2ObjectArray.Remove(figures);
    const int err = CGSUtil::GSDeleteObject(guids);
    if (CFloorParam* record = m_FloorParamArray.Search(CGSUtil::GetActStory()))
        record->m_Area1ObjectArray.Remove(figures);
    return err;
}

// --- teamwork --------------------------------------------------------------------

bool CQuadratureParam::GetTeamworkStatus2(const GS::PagedArray<API_Guid, 8>& elements)
{
    for (API_Guid guid : elements) {
        if (!CGSUtil::TeamworkControl_GetLockableStatus(m_UserId, guid))
            return false;
    }
    return true;
}

int CQuadratureParam::DoTeamworkReceive(GS::PagedArray<API_Guid, 8> elements)
{
    if (!ACAPI_TeamworkControl_HasConnection() || !ACAPI_TeamworkControl_IsOnline())
        return NoError;
    const GSErrCode err = ACAPI_TeamworkControl_ReserveElements(elements, nullptr);
    if (!GetTeamworkStatus2(elements))
        return APIERR_NOTMINE;
    return err;
}
