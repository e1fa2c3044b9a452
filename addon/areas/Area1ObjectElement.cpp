// A copy of a figure's element in the current database, as the worksheet
// output draws the figures of a story.

#include "addon/areas/Area1Object.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "platform/gsutil/GSUtil.hpp"

GSErrCode CArea1Object::CreateElement(CQuadratureParam*, API_Element* element, short layer)
{
    API_Element source{};
    source.header.guid = GSGuid2APIGuid(m_ElementGuid);
    GSErrCode err = ACAPI_Element_Get(&source);
    if (err != NoError)
        return err;
    API_ElementMemo memo{};
    err = ACAPI_Element_GetMemo(source.header.guid, &memo, APIMemoMask_AddPars);
    if (err != NoError)
        return err;

    *element = source;
    element->header.guid = API_Guid{};
    element->header.layer = layer;
    element->header.floorInd = CGSUtil::GetActStory();
    CGSUtil::SetLayerVisibleStatusNew(layer, true);
    CGSUtil::SetLayerLockStatus(layer, false);
    err = ACAPI_Element_Create(element, &memo);
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}
