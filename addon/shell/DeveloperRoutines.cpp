/*
 * Runs developer routines over the current selection: a zone dump to the debug print, user-data
 * set, get and delete tests, a hatch builder, a test layout drawing and a zone-division test.
 * Selection() supplies the element guids for each loop, and RunTest wraps a per-element body in
 * one undoable command that stops at the first failing header lookup or body. TestDivide feeds
 * CGSUtil::ZoneToQelArea2, SeparateToPolygonAndArc and autoarea::ToRect2 into CreateHatch.
 * DrawTestDrawing needs a fixed order of steps: create the layout, make it current, start drawing
 * data with a pen table, create a line, stop the recording, then place the drawing with the
 * recorded memo.
 */
#include "addon/shell/DeveloperRoutines.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "addon/figures/AutoAreaDivide.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelCoord3DCrsPnt.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

// Returns the selected elements' neighbour records; when the query fails the array is cleared, so
// the callers' loops run over nothing.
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
    // A null handle or a negative count prints nothing.
    if (handle == nullptr || count < 0)
        return;
    // The number of whole T entries that the handle's byte size allows.
    const GSSize slots = BMGetHandleSize(reinterpret_cast<GSHandle>(handle)) / static_cast<GSSize>(sizeof(T));
    // Stops at whichever comes first, count+1 entries or the handle's slots. Example: count 4 with
    // a handle of 3 entries prints slots 0, 1 and 2 only.
    for (Int32 i = 0; i <= count && i < slots; ++i)
        print(i, (*handle)[i]);
}

// Runs body once per selected element inside one undoable command named "Test". A failed header
// lookup or a failing body ends the loop, but the command still returns NoError, so the changes
// made before that point are kept.
void RunTest(const std::function<GSErrCode(API_Elem_Head&)>& body)
{
    ACAPI_CallUndoableCommand(u"Test", [&]() -> GSErrCode {
        for (const API_Neig& neig : Selection()) {
            // Only the guid is set; ACAPI_Element_GetHeader fills the rest of the header that body
            // receives.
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

// The first failing Get or GetMemo ends the loop and its code is returned; an empty selection
// returns NoError.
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
        // poly's counts bound memo.pends and memo.coords, and refPoly's counts bound the
        // additional pends and coords tables.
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
        // The tables are one-based, so entries 0 to nSubPolys and 0 to nCoords are printed, each
        // as index/count = value.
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
        // Each element's memo handles are freed after printing, before the next element is
        // fetched.
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    return err;
}

// Gives every selected element user data holding one Int32 with the value 1.
void TestSetUserData()
{
    RunTest([](API_Elem_Head& head) {
        API_ElementUserData data{};
        data.dataVersion = 0;
        data.platformSign = 0x5757;
        // A cleared four-byte handle holds the Int32; a failed allocation returns APIERR_MEMFULL,
        // which ends RunTest's loop.
        data.dataHdl = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
        if (data.dataHdl == nullptr)
            return static_cast<GSErrCode>(APIERR_MEMFULL);
        const Int32 value = 1;
        std::memcpy(*data.dataHdl, &value, sizeof value);
        const GSErrCode err = ACAPI_Element_SetUserData(&head, &data);
        // The handle is killed after SetUserData whether or not the call succeeded.
        BMKillHandle(&data.dataHdl);
        return err;
    });
}

// Prints the first Int32 of each selected element's user data; a missing handle or one shorter
// than four bytes prints 0.
void TestGetUserData()
{
    RunTest([](API_Elem_Head& head) {
        API_ElementUserData data{};
        GSErrCode err = ACAPI_Element_GetUserData(&head, &data);
        if (err != NoError)
            return err;
        Int32 value = 0;
        // Copies only when the handle holds at least sizeof(Int32) bytes, so shorter data leaves
        // value at 0.
        if (data.dataHdl != nullptr && BMGetHandleSize(data.dataHdl) >= static_cast<GSSize>(sizeof value))
            std::memcpy(&value, *data.dataHdl, sizeof value);
        DBPrintf("Value=%d\n", static_cast<int>(value));
        // This routine frees the handle that GetUserData filled.
        BMKillHandle(&data.dataHdl);
        return NoError;
    });
}

void TestDeleteUserData()
{
    // The first failing deletion ends the loop over the selection.
    RunTest([](API_Elem_Head& head) { return ACAPI_Element_DeleteUserData(&head); });
}

// Pen n gets n/10 in each colour channel and width 0.025. Example: pen 3 has red, green and blue
// 0.3. The caller owns the handle and must kill it.
API_PenType** CreateQelPenTable()
{
    constexpr Int32 kPens = 10;
    auto** table = reinterpret_cast<API_PenType**>(BMAllocateHandle(kPens * sizeof(API_PenType), ALLOCATE_CLEAR, 0));
    if (table == nullptr)
        return nullptr;
    for (Int32 n = 1; n <= kPens; ++n) {
        // Slot n-1 carries pen index n, so the table is zero-based while the pen indices start at
        // 1.
        API_PenType& pen = (*table)[n - 1];
        pen.head.typeID = API_PenID;
        pen.head.index = static_cast<short>(n);
        pen.rgb.f_red = pen.rgb.f_green = pen.rgb.f_blue = n / 10.0;
        pen.width = 0.025;
    }
    return table;
}

GSErrCode CreateHatch(const CQelAreaCoord2D& outline)
{
    // An empty outline returns APIERR_BADPOLY before any host call.
    if (outline.empty())
        return APIERR_BADPOLY;
    API_Element element{};
    element.header.typeID = API_HatchID;
    API_ElementMemo memo{};
    GSErrCode err = ACAPI_Element_GetDefaults(&element, &memo);
    if (err != NoError)
        return err;
    // GetDefaults may fill memo handles; they are disposed and memo is reset, so only the handles
    // allocated below reach Create.
    ACAPI_DisposeElemMemoHdls(&memo);
    memo = API_ElementMemo{};
    // One contour, closed by repeating its first vertex; entry 0 is unused.
    const Int32 count = static_cast<Int32>(outline.size()) + 1;
    // Example: a three-point outline gives count 4, a handle of five coordinates with slot 0
    // unused, and pends[1] = 4.
    memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle((count + 1) * sizeof(API_Coord), ALLOCATE_CLEAR, 0));
    // Two entries: entry 0 stays cleared, and entry 1 is the end index of the only contour.
    memo.pends = reinterpret_cast<Int32**>(BMAllocateHandle(2 * sizeof(Int32), ALLOCATE_CLEAR, 0));
    if (memo.coords == nullptr || memo.pends == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return APIERR_MEMFULL;
    }
    // i runs from 0 to count-1, and the modulo wraps the last i back to outline[0], so
    // coords[count] equals coords[1].
    for (Int32 i = 0; i < count; ++i) {
        const auto& v = outline[static_cast<std::size_t>(i) % outline.size()];
        (*memo.coords)[i + 1] = API_Coord{v.m_x, v.m_y};
    }
    (*memo.pends)[1] = count;
    element.hatch.poly.nCoords = count;
    element.hatch.poly.nSubPolys = 1;
    element.hatch.poly.nArcs = 0;
    err = ACAPI_Element_Create(&element, &memo);
    // The memo's handles are freed whether Create succeeded or not.
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

namespace {

// Copies at most N-1 characters and always writes the terminator, so a longer text is cut short.
template <std::size_t N>
void CopyName(std::u16string_view text, GS::UniChar (&field)[N])
{
    const std::size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, field);
    field[n] = 0;
}

// Each failing host call returns its code at once, and the steps already done are not undone here.
GSErrCode DrawTestDrawing()
{
    API_DatabaseUnId* masters = nullptr;
    GSErrCode err = ACAPI_Database(APIDb_GetMasterLayoutDatabasesID, &masters);
    if (err != NoError)
        return err;
    // The master list counts as non-empty only when the returned block holds at least one whole
    // API_DatabaseUnId; the first entry is copied before the block is freed.
    const bool any = masters != nullptr && BMGetPtrSize(reinterpret_cast<GSPtr>(masters)) >= GSSize(sizeof(API_DatabaseUnId));
    API_DatabaseInfo master{};
    if (any)
        master.databaseUnId = masters[0];
    // The list is freed on both paths, before the empty case returns APIERR_BADDATABASE.
    BMKillPtr(reinterpret_cast<GSPtr*>(&masters));
    if (!any)
        return APIERR_BADDATABASE;
    if ((err = ACAPI_Database(APIDb_GetDatabaseInfoID, &master)) != NoError)
        return err;

    API_DatabaseInfo layout{};
    layout.typeID = APIWind_LayoutID;
    layout.masterLayoutUnId = master.databaseUnId;
    CopyName(u"TestForm", layout.name);
    if ((err = ACAPI_Database(APIDb_NewDatabaseID, &layout)) != NoError)
        return err;
    // The new layout becomes current, so the drawing below is created on it; the code does not
    // switch back afterwards.
    if ((err = ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &layout)) != NoError)
        return err;

    // The same scale goes to StartDrawingData and to the drawing element, so the recorded data and
    // the drawing agree.
    double scale = 0.005;
    API_PenType** pens = CreateQelPenTable();
    if (pens == nullptr)
        return APIERR_MEMFULL;
    err = ACAPI_Database(APIDb_StartDrawingDataID, &scale, pens);
    // The pen table is killed right after StartDrawingData, whatever that call returned.
    BMKillHandle(reinterpret_cast<GSHandle*>(&pens));
    if (err != NoError)
        return err;
    API_Element line{};
    line.header.typeID = API_LineID;
    if ((err = ACAPI_Element_GetDefaults(&line, nullptr)) == NoError) {
        line.line.begC = API_Coord{0.0, 0.0};
        line.line.endC = API_Coord{5.0, 5.0};
        err = ACAPI_Element_Create(&line, nullptr);
    }
    API_ElementMemo memo{};
    // The recording is ended whatever the line gave, so that it never stays open.
    const GSErrCode stop = ACAPI_Database(APIDb_StopDrawingDataID, &memo.drawingData);
    // The line's own error takes precedence; the stop's code is kept only when the line succeeded.
    if (err == NoError)
        err = stop;
    if (err != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return err;
    }

    API_Element drawing{};
    drawing.header.typeID = API_DrawingID;
    if ((err = ACAPI_Element_GetDefaults(&drawing, nullptr)) == NoError) {
        CopyName(u"DrawingName", drawing.drawing.name);
        drawing.drawing.anchorPoint = static_cast<API_AnchorID>(6);
        drawing.drawing.pos = API_Coord{0.0, 0.0};
        drawing.drawing.frame = API_Box{0.0, 0.0, 0.2, 0.1};
        drawing.drawing.drawingScale = scale;
        err = ACAPI_Element_Create(&drawing, &memo);
    }
    // The memo holding the recorded drawing data is freed after Create, whether it succeeded or
    // not.
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

} // namespace

void DumpDrawing()
{
    // The command's name is empty, and DrawTestDrawing's error goes to the command rather than to
    // this function's caller.
    ACAPI_CallUndoableCommand(u"", [] { return DrawTestDrawing(); });
}

// Returns the first failing code. The undoable command itself always reports NoError, so the
// hatches made before a failure stay.
GSErrCode TestDivide()
{
    GSErrCode result = NoError;
    // One outline's pieces, each as a fill: the first failing code.
    auto divide = [](const CQelCoord3DCrsPntArray& contour) -> GSErrCode {
        CQelAreaCoord2D polygon;
        CQelAreaCoord2DArray arcs[4];
        // The arcs are split off into four arrays and dropped; only the straight-sided polygon is
        // divided.
        contour.SeparateToPolygonAndArc(polygon, arcs[0], arcs[1], arcs[2], arcs[3]);
        CQelAreaCoord2DArray pieces;
        autoarea::ToRect2(polygon, true, true, pieces);
        for (const CQelAreaCoord2D& piece : pieces) {
            const GSErrCode err = CreateHatch(piece);
            if (err != NoError)
                return err;
        }
        return NoError;
    };
    ACAPI_CallUndoableCommand(u"Test", [&]() -> GSErrCode {
        for (const API_Neig& neig : Selection()) {
            API_Element zone{};
            zone.header.guid = neig.guid;
            if ((result = ACAPI_Element_Get(&zone)) != NoError)
                break;
            // Selected elements that are not zones are skipped without ending the loop.
            if (zone.header.typeID != API_ZoneID)
                continue;
            // Each contour of the zone is divided on its own; a failure leaves result set, and the
            // check after this loop then ends the outer loop too.
            for (const CQelCoord3DCrsPntArray& contour : CGSUtil::ZoneToQelArea2(zone, true))
                if ((result = divide(contour)) != NoError)
                    break;
            if (result != NoError)
                break;
        }
        return NoError;
    });
    // result is captured by reference and set inside the command, which carries the failure out of
    // the lambda.
    return result;
}
