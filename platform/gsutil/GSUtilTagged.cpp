// CGSUtil: finding the add-on's tagged elements and deleting elements with
// their layers opened around the deletion, reserving them in teamwork.

#include "platform/gsutil/GSUtil.hpp"

#include "library/core/QelProgressCore.hpp"
#include "library/geometry/SelectList.hpp"
#include "platform/gsutil/LayeyStatusParam.hpp"
#include "platform/report/GSWriteReport.hpp"
#include "platform/userdata/MyUserData.hpp"

#include <cstring>

namespace {

// The caption shown with each progress range set in this file.
const char* const SearchText = "削除するエレメントを検索中";

// Only the guid is set in the zeroed element; the host fills in the rest.
GSErrCode readElement(const API_Guid& guid, API_Element& e)
{
    std::memset(&e, 0, sizeof(e));
    e.header.guid = guid;
    return ACAPI_Element_Get(&e);
}

// Loads the element's user data into the shared tag object, overwriting what it held, and compares
// its data type with tagValue.
bool hasTag(CMyUserDataCore* tag, const API_Element& e, int tagValue)
{
    tag->GetUserData(&e.header);
    return tag->m_DataType == tagValue;
}

// Records the layer's state and opens it (unlocked, shown); the status of
// the first failing step.
GSErrCode openLayer(short layer, CLayeyStatusParamArray& states)
{
    // The state is read before anything is changed and recorded only when both reads succeed; a
    // failed read leaves the layer untouched and unrecorded. Each call adds one record, so a layer
    // shared by several elements is recorded once per element.
    bool locked = false, visible = true;
    GSErrCode err = CGSUtil::GetLayerLockStatus(layer, &locked);
    if (err == NoError)
        err = CGSUtil::GetLayerVisibleStatus(layer, &visible);
    if (err == NoError) {
        CLayeyStatusParam state(layer, visible, locked);
        states.Add(state);
        err = CGSUtil::SetLayerLockStatus(layer, false);
    }
    if (err == NoError)
        err = CGSUtil::SetLayerVisibleStatusNew(layer, true);
    return err;
}

// The guid form: every guid is tried; the first failure is kept for the
// report while the elements that could be prepared are still deleted.
GSErrCode deleteByGuid(std::vector<GS::Guid>& guids, CQelProgressCore* progress)
{
    // The range is the number of guids given.
    if (progress != nullptr)
        progress->SetRange(static_cast<int>(guids.size()), SearchText);
    GSErrCode first = NoError;
    CLayeyStatusParamArray states;
    GS::Array<API_Guid> list;
    for (const GS::Guid& g : guids) {
        API_Element e;
        GSErrCode err = readElement(GSGuid2APIGuid(g), e);
        // With a progress, a bad index is not kept as the failure to report.
        if (err == APIERR_BADINDEX && progress != nullptr)
            err = NoError;
        // Zombie elements are skipped; err is NoError for them, so they set no failure.
        if (err != NoError || e.header.typeID == API_ZombieElemID) {
            if (first == NoError)
                first = err;
            continue;
        }
        err = openLayer(e.header.layer, states);
        if (err == NoError)
            list.Push(e.header.guid);
        else if (first == NoError)
            first = err;
    }
    // All prepared elements go in one delete call, and an empty list makes no call. A delete
    // failure is reported only when no earlier failure was kept.
    GSErrCode err = list.IsEmpty() ? NoError : ACAPI_Element_Delete(list);
    if (first == NoError)
        first = err;
    // Layers are put back whether or not the deletion succeeded.
    states.Restore();
    if (first != NoError) {
        // 1024 units is 2048 bytes, which is the byte size usprintf expects, so up to 1023 units
        // of text fit. The report line reads as "(code)NAME".
        unsigned short text[1024] = {};
        CGSUtil::usprintf(text, sizeof(text), "(%d)%s\n", first, CGSUtil::ErrID_To_Name(first));
        GSWriteReport(GS::UniString(reinterpret_cast<const GS::UniChar*>(text)));
    }
    return first;
}

} // namespace

namespace {

// Walks the elements of a type in the host's order: elements the host's
// filter refuses are skipped, a bad index counts as no element unless asked
// otherwise, and the first other error ends the walk. With a progress, each
// element is a step and a cancel ends the walk with the cancel code.
template <class Visit>
GSErrCode walkElements(API_ElemTypeID type, bool badIndexFails, CQelProgressCore* progress, Visit visit)
{
    // If the host cannot list the elements, the loop never runs and that error is returned.
    GS::Array<API_Guid> guids;
    GSErrCode err = ACAPI_Element_GetElemList(type, &guids, 0, APIVarId_Generic, APIRenovationStatus_All);
    if (progress != nullptr)
        progress->SetRange(static_cast<int>(guids.GetSize()), SearchText);
    for (UIndex i = 0; i < guids.GetSize() && err == NoError; ++i) {
        // Each listed element takes a step before it is filtered, so skipped elements still
        // advance the progress. A cancel returns at once with whatever has already been visited.
        if (progress != nullptr) {
            progress->StepIt();
            if (progress->CheckAbort())
                return APIERR_CANCEL;
        }
        if (!ACAPI_Element_Filter(guids[i], 0))
            continue;
        API_Element e;
        err = readElement(guids[i], e);
        if (err == APIERR_BADINDEX && !badIndexFails) {
            err = NoError;
            continue;
        }
        if (err == NoError)
            visit(e);
    }
    return err;
}

} // namespace

// Filters apply in turn: tag, library index (objects only), selected layer, then story. A null
// tag, layer list or story turns that filter off. result must not be null.
GSErrCode CGSUtil::GSGetElement(API_ElemTypeID type, CMyUserDataCore* tag, int libInd, int tagValue,
                                CSelectList* layers, short* story, CQelProgressCore* progress,
                                GS::Array<API_Elem_Head>* result)
{
    return walkElements(type, false, progress, [&](const API_Element& e) {
        if (tag != nullptr && !hasTag(tag, e, tagValue))
            return;
        if (type == API_ObjectID && e.object.libInd != libInd)
            return;
        if (layers != nullptr && !layers->IsSelected(e.header.layer))
            return;
        if (story != nullptr && e.header.floorInd != *story)
            return;
        result->Push(e.header);
    });
}

// The story test comes first, before the element's user data is read for the tag.
GSErrCode CGSUtil::GSGetElementOnFloor(API_ElemTypeID type, CMyUserDataCore* tag, int libInd, int tagValue,
                                       short story, GS::Array<API_Elem_Head>* result)
{
    return walkElements(type, false, nullptr, [&](const API_Element& e) {
        if (e.header.floorInd != story)
            return;
        if (tag != nullptr && !hasTag(tag, e, tagValue))
            return;
        if (type == API_ObjectID && e.object.libInd != libInd)
            return;
        result->Push(e.header);
    });
}

// Layer 0 means any layer. Here a bad index ends the walk as an error instead of being skipped.
GSErrCode CGSUtil::GSGetElement(API_ElemTypeID type, CMyUserDataCore* tag, int tagValue, short layer,
                                GS::Array<API_Guid>& result)
{
    return walkElements(type, true, nullptr, [&](const API_Element& e) {
        if (layer != 0 && e.header.layer != layer)
            return;
        if (tag != nullptr && !hasTag(tag, e, tagValue))
            return;
        result.Push(e.header.guid);
    });
}

// Looks across all stories, then deletes what it finds. Nothing is deleted if the search fails or
// is cancelled.
GSErrCode CGSUtil::GSDeleteObject(API_ElemTypeID type, CMyUserDataCore* tag, int libInd, int tagValue,
                                  CSelectList* layers, CQelProgressCore* progress, bool)
{
    GS::Array<API_Elem_Head> heads;
    GSErrCode err = GSGetElement(type, tag, libInd, tagValue, layers, nullptr, progress, &heads);
    if (err == NoError)
        err = GSDeleteElement(&heads);
    return err;
}

// heads must not be null. The loop stops at the first layer that cannot be opened, and then
// nothing is deleted. Every layer opened so far is still restored.
GSErrCode CGSUtil::GSDeleteElement(GS::Array<API_Elem_Head>* heads)
{
    GSErrCode err = NoError;
    CLayeyStatusParamArray states;
    GS::Array<API_Guid> list;
    for (UIndex i = 0; i < heads->GetSize() && err == NoError; ++i) {
        const API_Elem_Head& h = (*heads)[i];
        list.Push(h.guid);
        err = openLayer(h.layer, states);
    }
    if (err == NoError && !list.IsEmpty())
        err = ACAPI_Element_Delete(list);
    states.Restore();
    return err;
}

GSErrCode CGSUtil::GSDeleteElement2(API_ElemTypeID type, CMyUserDataCore* tag, int libInd, int tagValue,
                                    CSelectList* layers, CQelProgressCore* progress)
{
    GS::Array<API_Elem_Head> heads;
    GSErrCode err = GSGetElement(type, tag, libInd, tagValue, layers, nullptr, progress, &heads);
    if (err == NoError)
        err = GSDeleteElement3(heads);
    return err;
}

// Without an online teamwork connection, this is a plain delete.
GSErrCode CGSUtil::GSDeleteElement3(GS::Array<API_Elem_Head>& heads)
{
    if (!ACAPI_TeamworkControl_HasConnection() || !ACAPI_TeamworkControl_IsOnline())
        return GSDeleteElement(&heads);
    // Elements whose lock owner is already this user are not reserved. For example, with three
    // heads and one already held, two are reserved.
    short userId = 0;
    IsTeamworkProject(&userId);
    GS::Array<API_Guid> toReserve;
    for (auto& h : heads)
        if (!TeamworkControl_GetLockableStatus(userId, h.guid))
            toReserve.Push(h.guid);
    GS::HashTable<API_Guid, short> conflicts;
    GSErrCode err = ACAPI_TeamworkControl_ReserveElements(toReserve, &conflicts);
    // Any conflict means nothing is deleted. The reserved elements are then released and
    // APIERR_NOTMINE returned.
    if (err == NoError && conflicts.IsEmpty())
        err = GSDeleteElement(&heads);
    if (err == NoError)
        err = ACAPI_TeamworkControl_ReleaseElements(toReserve);
    if (err == NoError && !conflicts.IsEmpty())
        err = APIERR_NOTMINE;
    return err;
}

// Deletes by guid without a progress, so a bad index is kept as a failure.
GSErrCode CGSUtil::GSDeleteObject(std::vector<GS::Guid>& guids) { return deleteByGuid(guids, nullptr); }

GSErrCode CGSUtil::GSDeleteObject(std::vector<GS::Guid>& guids, CQelProgressCore* progress)
{
    return deleteByGuid(guids, progress);
}

// Stops at the first element that cannot be read; user data of the elements before it is already
// cleared.
GSErrCode CGSUtil::GSClearUserData(GS::Array<API_Guid>* guids)
{
    GSErrCode err = NoError;
    for (UIndex i = 0; i < guids->GetSize() && err == NoError; ++i) {
        API_Element e;
        err = readElement((*guids)[i], e);
        if (err == NoError)
            ACAPI_Element_DeleteUserData(&e.header);
    }
    return err;
}
