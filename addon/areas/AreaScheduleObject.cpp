/*
 * Places one object of the schedule library part: CreateAreaScheduleObject finds the part, lets
 * the caller's fill function build its parameter list, puts that list into the host's object
 * defaults, creates the element and then tags it. The three CreateObject methods differ only in
 * the SetParam they wrap in that fill function. Their lambdas capture by reference and are called
 * before CreateAreaScheduleObject returns, so their captures stay valid.
 */
#include "addon/areas/AreaScheduleObject.hpp"

#include "addon/areas/Area1Object.hpp"
#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/userdata/MyUserData.hpp"

GSErrCode CreateAreaScheduleObject(CQuadratureParam* param, short layer, const CQelCoord2D& position,
                                   const AreaScheduleFill& fill, API_Guid* created)
{
    int libInd = 0;
    GSErrCode err = CGSUtil::GetLibPartInd(APILib_ObjectID,
                                           reinterpret_cast<const GS::UniChar*>(u"VornaSoftwareAreaSchedule"), &libInd);
    if (err != NoError)
        return err;

    API_ParamOwnerType owner{};
    owner.libInd = libInd;
    owner.typeID = API_ObjectID;
    API_GetParamsType params{};
    // The fill function builds params; whatever handle it leaves is disposed on every path below.
    err = fill(owner, params);
    if (err != NoError) {
        ACAPI_DisposeAddParHdl(&params.params);
        return err;
    }

    API_Element element{};
    API_ElementMemo memo{};
    element.header.typeID = API_ObjectID;
    err = ACAPI_Element_GetDefaults(&element, &memo);
    if (err == NoError) {
        element.header.layer = layer;
        element.object.libInd = libInd;
        element.object.pos = {position.m_x, position.m_y};
        element.object.a = params.a;
        element.object.b = params.b;
        // The defaults' own parameter handle is freed and the filled one is moved into the memo;
        // nulling params.params keeps the dispose below from freeing the handle that the memo now
        // owns.
        ACAPI_DisposeAddParHdl(&memo.params);
        memo.params = params.params;
        params.params = nullptr;

        // The layer from param->GetLayer() is made visible and unlocked before creation; the
        // element itself lies on layer.
        const short shown = param->GetLayer();
        CGSUtil::SetLayerVisibleStatusNew(shown, true);
        CGSUtil::SetLayerLockStatus(shown, false);
        err = ACAPI_Element_Create(&element, &memo);
    }
    // Both disposes run whether GetDefaults or Create failed or not.
    ACAPI_DisposeElemMemoHdls(&memo);
    ACAPI_DisposeAddParHdl(&params.params);
    if (err != NoError)
        return err;

    // The GUID is written only after a successful creation; from here on the result is that of the
    // tag write.
    if (created != nullptr)
        *created = element.header.guid;
    CMyUserData tag;
    tag.m_DataType = CMyUserDataCore::TYPE_QUADRATURE;
    tag.m_DataVersion = 1;
    return tag.SetUserData(&element.header);
}

GSErrCode CArea1ObjectArray::CreateObject(CQuadratureParam* param, short floor, CQelCoord2D position, int* start,
                                          int rowsPerTable, int* lines)
{
    return CreateAreaScheduleObject(param, param->m_EnvParam.m_OutputLayer, position,
                                    [&](API_ParamOwnerType& owner, API_GetParamsType& params) {
                                        return SetParam(param, floor, start, rowsPerTable, lines, owner, params);
                                    });
}

GSErrCode CArea2Object::CreateObject(CQuadratureParam* param, short floor, CAreaTree* node, short layer,
                                     CQelCoord2D position, int* lines, std::vector<CArea2List*>* entries,
                                     int* start, int rowsPerTable)
{
    // Without a caller's counter a local one starting at 0 is used, so the running row count is
    // not passed back.
    int first = 0;
    int* running = start != nullptr ? start : &first;
    return CreateAreaScheduleObject(param, layer, position,
                                    [&](API_ParamOwnerType& owner, API_GetParamsType& params) {
                                        return SetParam(param, floor, node, running, entries, lines, rowsPerTable,
                                                        owner, params);
                                    });
}

GSErrCode CArea4Object::CreateObject(CQuadratureParam* param, CAreaTree* node, short floor, short layer,
                                     CQelCoord2D position, std::vector<std::vector<GS::UniString>>* rows,
                                     int* start, int rowsPerTable, int* lines)
{
    int first = 0;
    int* running = start != nullptr ? start : &first;
    return CreateAreaScheduleObject(param, layer, position,
                                    [&](API_ParamOwnerType& owner, API_GetParamsType& params) {
                                        return SetParam(param, node, floor, rows, running, rowsPerTable, lines,
                                                        owner, params);
                                    });
}
