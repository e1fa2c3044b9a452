#include "addon/shell/DeveloperRoutines.hpp"

#include <cstring>
#include <functional>

namespace {

GS::Array<API_Neig> Selection()
{
    API_SelectionInfo info{};
    GS::Array<API_Neig> neigs;
    if (ACAPI_Selection_Get(&info, &neigs, false) != NoError)
        neigs.Clear();
    return neigs;
}

// Prints a one-based memo table from slot 0 to its count, as far as the
// handle really holds entries.
template <class T, class F>
void DumpTable(T** handle, Int32 count, F print)
{
    if (handle == nullptr || count < 0)
        return;
    const GSSize slots = BMGetHandleSize(reinterpret_cast<GSHandle>(handle)) / static_cast<GSSize>(sizeof(T));
    for (Int32 i = 0; i <= count && i < slots; ++i)
        print(i, (*handle)[i]);
}

void RunTest(const std::function<GSErrCode(API_Elem_Head&)>& body)
{
    ACAPI_CallUndoableCommand(u"Test", [&]() -> GSErrCode {
        for (const API_Neig& neig : Selection()) {
            API_Elem_Head head{};
            head.guid = neig.guid;
            if (ACAPI_Element_GetHeader(&head) != NoError)
                break;
            if (body(head) != NoError)
                break;
        }
        return NoError;
    });
}

} // namespace

GSErrCode DumpZone()
{
    GSErrCode err = NoError;
    for (const API_Neig& neig : Selection()) {
        API_Element elem{};
        elem.header.guid = neig.guid;
        if ((err = ACAPI_Element_Get(&elem)) != NoError)
            break;
        API_ElementMemo memo{};
        if ((err = ACAPI_Element_GetMemo(neig.guid, &memo)) != NoError)
            break;
        const API_Polygon& poly = elem.zone.poly;
        const API_Polygon& ref = elem.zone.refPoly;
        DBPrintf("manual:%d\n", elem.zone.manual ? 1 : 0);
        DBPrintf("refLineFlag:%d\n", elem.zone.refLineFlag ? 1 : 0);
        DBPrintf("poly:nSubPolys:%d\n", static_cast<int>(poly.nSubPolys));
        DBPrintf("poly:nCoords:%d\n", static_cast<int>(poly.nCoords));
        DBPrintf("poly:nArcs:%d\n", static_cast<int>(poly.nArcs));
        DBPrintf("refPoly:nSubPolys:%d\n", static_cast<int>(ref.nSubPolys));
        DBPrintf("refPoly:nCoords:%d\n", static_cast<int>(ref.nCoords));
        DBPrintf("refPoly:nArcs:%d\n", static_cast<int>(ref.nArcs));
        DumpTable(memo.pends, poly.nSubPolys, [&](Int32 i, Int32 v) {
            DBPrintf("pends[%d/%d] = %d\n", static_cast<int>(i), static_cast<int>(poly.nSubPolys), static_cast<int>(v));
        });
        DumpTable(memo.coords, poly.nCoords, [&](Int32 i, const API_Coord& c) {
            DBPrintf("coords[%d/%d] = %lf, %lf\n", static_cast<int>(i), static_cast<int>(poly.nCoords), c.x, c.y);
        });
        DumpTable(memo.additionalPolyPends, ref.nSubPolys, [&](Int32 i, Int32 v) {
            DBPrintf("additionalPolyPends[%d/%d] = %d\n", static_cast<int>(i), static_cast<int>(ref.nSubPolys),
                     static_cast<int>(v));
        });
        DumpTable(memo.additionalPolyCoords, ref.nCoords, [&](Int32 i, const API_Coord& c) {
            DBPrintf("additionalPolyCoords[%d/%d] = %lf, %lf\n", static_cast<int>(i), static_cast<int>(ref.nCoords),
                     c.x, c.y);
        });
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    return err;
}

void TestSetUserData()
{
    RunTest([](API_Elem_Head& head) {
        API_ElementUserData data{};
        data.dataVersion = 0;
        data.platformSign = 0x5757;
        data.dataHdl = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
        if (data.dataHdl == nullptr)
            return static_cast<GSErrCode>(APIERR_MEMFULL);
        const Int32 value = 1;
        std::memcpy(*data.dataHdl, &value, sizeof value);
        const GSErrCode err = ACAPI_Element_SetUserData(&head, &data);
        BMKillHandle(&data.dataHdl);
        return err;
    });
}

void TestGetUserData()
{
    RunTest([](API_Elem_Head& head) {
        API_ElementUserData data{};
        GSErrCode err = ACAPI_Element_GetUserData(&head, &data);
        if (err != NoError)
            return err;
        Int32 value = 0;
        if (data.dataHdl != nullptr && BMGetHandleSize(data.dataHdl) >= static_cast<GSSize>(sizeof value))
            std::memcpy(&value, *data.dataHdl, sizeof value);
        DBPrintf("Value=%d\n", static_cast<int>(value));
        BMKillHandle(&data.dataHdl);
        return NoError;
    });
}

void TestDeleteUserData()
{
    RunTest([](API_Elem_Head& head) { return ACAPI_Element_DeleteUserData(&head); });
}
