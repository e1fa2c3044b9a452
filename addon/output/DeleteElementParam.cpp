/*
 * Collects and deletes the add-on's elements in the floor plan. Add records searches; SetList runs
 * each search and keeps the unique heads found; GetPagedGuids and Delete then work on those heads.
 * SetList has to run before Delete, since Delete removes only the heads already collected.
 */
#include "addon/output/DeleteElementParam.hpp"

#include <set>

#include "platform/gsutil/GSUtil.hpp"

namespace {

// Runs `body` on the floor plan: as it is from the floor plan, from the 3D
// window through a switch to the floor plan and back. Any other window, or
// none readable, gives the user-cancel code.
template <class Body>
int InFloorPlan(Body body)
{
    API_WindowInfo start{};
    if (ACAPI_Database(APIDb_GetCurrentWindowID, &start) != NoError)
        return APIERR_CANCEL;
    if (start.typeID != APIWind_FloorPlanID && start.typeID != APIWind_3DModelID)
        return APIERR_CANCEL;
    int err = NoError;
    // The switch only happens from the 3D window. If the switch fails, the body is skipped and its
    // error is returned.
    if (start.typeID != APIWind_FloorPlanID)
        err = CGSUtil::ChangeDatabaseFloorPlan();
    if (err == NoError)
        err = body();
    // The starting window is restored whenever it was left, whether or not the body succeeded; the
    // result of restoring it is not checked.
    if (start.typeID != APIWind_FloorPlanID)
        ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &start);
    return err;
}

} // namespace

void CGSDeleteElementParamArray::Add(API_ElemTypeID type, Int32 tagValue, Int32 libInd)
{
    push_back(CGSDeleteElementParam{type, tagValue, libInd});
}

int CGSDeleteElementParamArray::SetList(CMyUserDataCore* tag, CQelProgressCore* progress, CSelectList* selection,
                                        short* story)
{
    return InFloorPlan([&]() -> int {
        // Seeding the set with heads already listed means a second SetList call adds only elements
        // that are new.
        std::set<API_Guid> listed;
        for (const API_Elem_Head& head : m_Heads)
            listed.insert(head.guid);
        for (const CGSDeleteElementParam& search : *this) {
            GS::Array<API_Elem_Head> found;
            const GSErrCode err =
                CGSUtil::GSGetElement(static_cast<API_ElemTypeID>(search.m_TypeID), tag, search.m_LibInd,
                                      search.m_TagValue, selection, story, progress, &found);
            // Heads found by a failing search are still kept before its error ends the loop.
            for (const API_Elem_Head& head : found)
                if (listed.insert(head.guid).second)
                    m_Heads.Push(head);
            if (err != NoError)
                return err;
        }
        return NoError;
    });
}

GS::PagedArray<API_Guid, 8> CGSDeleteElementParamArray::GetPagedGuids() const
{
    GS::PagedArray<API_Guid, 8> guids;
    for (const API_Elem_Head& head : m_Heads)
        guids.Push(head.guid);
    return guids;
}

int CGSDeleteElementParamArray::Delete()
{
    // The delete uses every collected head in one call, under the same floor-plan switching as
    // SetList.
    return InFloorPlan([&]() -> int { return CGSUtil::GSDeleteElement(&m_Heads); });
}
