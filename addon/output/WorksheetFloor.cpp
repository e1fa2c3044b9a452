/*
 * Builds each story's output worksheets, one per top-level area pattern. For each pattern it finds
 * or creates a sheet by name and the shared reference id, switches to it, and in one undoable
 * command clears the tagged output already there before drawing it again. Create draws in a fixed
 * order: figure copies, the figure list, folder and element schedules, then optional auto-area
 * schedules. One CWorksheetPoint is passed by reference through these stages, so each stage starts
 * where the one before it stopped. Schedules are paged: every CreateObject call moves a start
 * index forward and reports a line count, which Drop turns into a downward step.
 * WalkOutputWorksheets finds the same sheets again for teamwork reserve, release or status.
 */
#include "addon/output/WorksheetFloor.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include "addon/areas/AreaSchedule.hpp"
#include "addon/areas/AreaScheduleObject.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/output/OutputSupport.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/userdata/MyUserData.hpp"

namespace {

// Library part names whose placed objects DeleteObject also collects, and only when every one of
// them resolves to a positive index.
const char16_t* const kFigureParts[] = {
    u"VornaSoftwareAreaTriangle", u"VornaSoftwareAreaRect",      u"VornaSoftwareAreaArc3Point",
    u"VornaSoftwareAreaArcOrigo", u"VornaSoftwareAreaTrapezoid", u"VornaSoftwareAreaArc",
    u"VornaSoftwareAreaCircle",   u"VornaSoftwareAreaEllipse"};

// One text height of a style in model metres.
double Unit(const CAreaListAttr& style, double scale)
{
    // Example: a text size of 2.5 at scale 100 gives 2.5 * 100 / 1000 = 0.25 m per unit.
    return style.m_TextSize * scale / 1000.0;
}

double TableWidth(const CAreaListAttr& style, double scale)
{
    // Every column and the offset are counted in text-height units; e.g. widths 10, 20, 15 and
    // offset 5 at a unit of 0.25 m give 50 * 0.25 = 12.5 m.
    return (style.m_ColWidth1 + style.m_ColWidth2 + style.m_ColWidth3 + style.m_OffsetX) * Unit(style, scale);
}

// Rows per object; a style asking for none would never finish a table, and
// the part cannot hold more than its rows.
int RowsPerTable(const CAreaListAttr& style)
{
    return style.RowsPerSchedule();
}

// The height of a table of `lines` text lines and the style's gap.
double Drop(const CAreaListAttr& style, double scale, int lines)
{
    // Each line takes two units; e.g. gap 1 and 3 lines at a unit of 0.25 m give (1 + 3) * 2 *
    // 0.25 = 2.0 m.
    return (style.m_RowGap + lines) * 2.0 * Unit(style, scale);
}

} // namespace

// Brings the given worksheet database to the front as the current window and returns the API's
// error code.
GSErrCode ChangeToWorksheet(const API_DatabaseUnId& database)
{
    API_WindowInfo info{};
    info.typeID = APIWind_WorksheetID;
    info.databaseUnId = database;
    return ACAPI_Automate(APIDo_ChangeWindowID, &info);
}

namespace {

// The reference id of every worksheet the output makes: with the name it
// tells the output's own sheets from sheets the user named alike.
const GS::UniChar* const kOutputSheetRef = u"求積図";

} // namespace

// A sheet matches only when both its name and its reference equal the output's own, and the first
// match wins. When nothing matches, database is left empty and the error is NoError; callers read
// that as a request to create the sheet. A failed info query ends the search and its error is
// returned.
GSErrCode FindWorksheet(const GS::UniString& name, std::optional<API_DatabaseUnId>& database)
{
    database.reset();
    API_DatabaseUnId* ids = nullptr;
    GSErrCode err = ACAPI_Database(APIDb_GetWorksheetDatabasesID, &ids);
    if (err != NoError)
        return err;
    // The number of ids is the handle's byte size divided by the size of one id record.
    const GSSize count = ids != nullptr ? BMpGetSize(reinterpret_cast<const char*>(ids)) /
                                              static_cast<GSSize>(sizeof(API_DatabaseUnId))
                                        : 0;
    for (GSSize i = 0; i < count && err == NoError; ++i) {
        API_DatabaseInfo info{};
        info.databaseUnId = ids[i];
        err = ACAPI_Database(APIDb_GetDatabaseInfoID, &info);
        if (err == NoError && GS::UniString(info.name) == name &&
            GS::UniString(info.ref) == GS::UniString(kOutputSheetRef)) {
            database = ids[i];
            break;
        }
    }
    // The id list is freed on every path once the list query has succeeded.
    BMKillPtr(reinterpret_cast<GSPtr*>(&ids));
    return err;
}

// Names longer than 255 characters are cut short; database is filled only when creation succeeds.
GSErrCode NewWorksheet(const GS::UniString& name, std::optional<API_DatabaseUnId>& database)
{
    API_DatabaseInfo info{};
    info.typeID = APIWind_WorksheetID;
    const GS::UniString ref(kOutputSheetRef);
    std::copy_n(name.ToUStr(), std::min<std::size_t>(name.GetLength(), 255), info.name);
    std::copy_n(ref.ToUStr(), ref.GetLength(), info.ref);
    const GSErrCode err = ACAPI_Database(APIDb_NewDatabaseID, &info);
    if (err == NoError)
        database = info.databaseUnId;
    return err;
}

// Unnamed stories get a numbered label: story 0 becomes 1 in the label and story -2 becomes B2,
// then the name is joined to the prefix with a space.
GS::UniString CWorksheetFloor::GetSheetName(const GS::UniString& prefix, short story)
{
    GS::UniString name = CGSUtil::GetFlrName(story);
    if (name.IsEmpty())
        name = story >= 0 ? GS::UniString::Printf("%d階", story + 1) : GS::UniString::Printf("B%d階", -story);
    return prefix + GS::UniString(u" ") + name;
}

// Falls back to 1.0 when the query fails or returns zero or a negative value, so the unit
// arithmetic never collapses to zero; the query's error is still reported through err when it is
// given.
double CWorksheetFloor::GetScale(GSErrCode* err)
{
    double scale = 0.0;
    const GSErrCode result = ACAPI_Database(APIDb_GetDrawingScaleID, &scale);
    if (err != nullptr)
        *err = result;
    return result == NoError && scale > 0.0 ? scale : 1.0;
}

// Used together with CreateDatabase, so a later run reuses the sheet an earlier run made under the
// same name rather than adding another.
int CWorksheetFloor::GetDatabase(std::optional<API_DatabaseUnId>& database, const GS::UniString& prefix, short story)
{
    return FindWorksheet(GetSheetName(prefix, story), database);
}

int CWorksheetFloor::CreateDatabase(std::optional<API_DatabaseUnId>& database, const GS::UniString& prefix,
                                    short story)
{
    return NewWorksheet(GetSheetName(prefix, story), database);
}

int CWorksheetFloor::OpenWindow(const API_DatabaseUnId& database)
{
    return ChangeToWorksheet(database);
}

namespace {

// Copies at most N - 1 characters and always writes the terminating zero, so long text is cut
// instead of overrunning the field.
template <std::size_t N>
void SetField(GS::UniChar (&field)[N], const GS::UniString& text)
{
    const std::size_t n = std::min<std::size_t>(text.GetLength(), N - 1);
    std::copy_n(text.ToUStr(), n, field);
    field[n] = 0;
}

// Turns a fixed character field into UTF-8 text for the debug print.
std::string FieldText(const GS::UniChar* field)
{
    return GS::UniString(field).ToCStr(CC_UTF8).Get();
}

// Lists the layouts to the debug output; the first one, if any.
GSErrCode FirstLayout(std::optional<API_DatabaseUnId>& first)
{
    API_DatabaseUnId* ids = nullptr;
    const GSErrCode err = ACAPI_Database(APIDb_GetLayoutDatabasesID, &ids);
    if (err != NoError)
        return err;
    const GSSize bytes = ids != nullptr ? BMGetPtrSize(reinterpret_cast<GSPtr>(ids)) : 0;
    const GSSize count = bytes / static_cast<GSSize>(sizeof(API_DatabaseUnId));
    if (count > 0) {
        DBPrintf("%d %d\n", static_cast<int>(bytes), static_cast<int>(sizeof(API_DatabaseUnId)));
        for (GSSize i = 0; i < count; ++i) {
            API_DatabaseInfo info{};
            info.databaseUnId = ids[i];
            if (ACAPI_Database(APIDb_GetDatabaseInfoID, &info) != NoError)
                continue;
            // The id's leading 32 bits stand for it in the line.
            DBPrintf("Layout database [%d] unId:(%d) title:\"%s\" name:\"%s\" ref:\"%s\"\n", static_cast<int>(i),
                     static_cast<int>(ids[i].elemSetId.time_low), FieldText(info.title).c_str(),
                     FieldText(info.name).c_str(), FieldText(info.ref).c_str());
        }
        // ids[0] is read only inside the count check, so an empty list leaves first empty.
        first = ids[0];
    }
    BMKillPtr(reinterpret_cast<GSPtr*>(&ids));
    return NoError;
}

} // namespace

// Places a drawing element linked to the given database on the first layout, making that layout
// current for the moment. With no layout, the drawing goes into whatever database is already
// current. The saved database is switched back after the creation attempt, whether or not it
// worked.
int CWorksheetFloor::SetDrawingView(const API_DatabaseUnId& database)
{
    std::optional<API_DatabaseUnId> layout;
    GSErrCode err = FirstLayout(layout);
    if (err != NoError)
        return err;
    API_WindowInfo saved{};
    if (layout) {
        if ((err = ACAPI_Database(APIDb_GetCurrentDatabaseID, &saved)) != NoError)
            return err;
        API_WindowInfo target{};
        target.typeID = APIWind_LayoutID;
        target.databaseUnId = *layout;
        if ((err = ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &target)) != NoError)
            return err;
    }
    API_Element drawing{};
    drawing.header.typeID = API_DrawingID;
    err = ACAPI_Element_GetDefaults(&drawing, nullptr);
    if (err == NoError) {
        SetField(drawing.drawing.name, GS::UniString(u"Drawing element from Element Test test add-on"));
        // The link uses the worksheet's element-set id; the drawing is anchored at its left-bottom
        // corner on the origin at scale 1.
        drawing.drawing.linkedDatabase = database.elemSetId;
        drawing.drawing.anchorPoint = APIAnc_LB;
        drawing.drawing.pos = API_Coord{0.0, 0.0};
        drawing.drawing.drawingScale = 1.0;
        err = ACAPI_Element_Create(&drawing, nullptr);
    }
    if (layout)
        ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &saved);
    return err;
}

// Sets the shared m_CurrentTree to each pattern's code before drawing, since DrawArea2 reads the
// pattern through GetTree. Patterns that this floor does not calculate, or does not send to a
// worksheet, are skipped.
int CWorksheetFloor::DoCreate(CDlgProgress& progress, CFloorParam* floor)
{
    CQuadratureParam* param = m_pParam;
    int result = NoError;
    for (const CAreaTree& pattern : param->m_AreaTree2.m_Child) {
        const int code = pattern.m_AreaCode;
        param->m_CurrentTree = code;
        CAreaObject* root = param->GetAreaObject(code);
        QEL_ASSERT(root != NULL);
        if (root == nullptr)
            continue;
        if (!floor->IsCalc(&param->m_FloorParamArray, code) || !floor->IsOutputWorksheet(code))
            continue;
        const GS::UniString prefix = root->m_NameArray.GetName(floor->m_FloorIndex);
        std::optional<API_DatabaseUnId> database;
        result = GetDatabase(database, prefix, floor->m_FloorIndex);
        // A missing sheet is created; a found one is reused and cleared by Create.
        if (result == NoError && !database)
            result = CreateDatabase(database, prefix, floor->m_FloorIndex);
        if (result == NoError)
            result = OpenWindow(*database);
        // Each sheet is redrawn as a single undo step, so undoing it removes both the deletion and
        // the new output.
        if (result == NoError)
            result = ACAPI_CallUndoableCommand(GS::UniString(u"ソルカ[出力]"),
                                               [&]() -> GSErrCode { return Create(floor, progress); });
    }
    return result;
}

// Deletion comes first so that output run twice does not pile up on the sheet. The progress range
// counts element schedules once, figures once and folders twice, and only the figure stage steps
// the progress bar.
int CWorksheetFloor::Create(CFloorParam* floor, CDlgProgress& progress)
{
    CQuadratureParam* param = m_pParam;
    int err = DeleteObject();
    if (err != NoError)
        return err;
    CWorksheetPoint point(0.0, 0.0);
    const int steps = static_cast<int>(param->m_Area2ObjectArray.size() + floor->m_Area1ObjectArray.size() +
                                       2 * param->m_Area4ObjectArray.size());
    progress.SetRange(steps, "");
    // Order matters: each stage reads the point the stage before it left behind.
    err = DrawArea1Element(floor, progress, point);
    if (err == NoError)
        err = DrawArea1List(floor, point);
    if (err == NoError)
        err = DrawArea2(floor, progress, point);
    if (err == NoError && param->m_bOutputAutoArea)
        err = DrawAutoArea(floor, point);
    return err;
}

// Copies each figure on the current layer into the output layer, tags the copy and measures its
// bounds. The point grows to the largest xMax and yMax seen, so the list drawn next starts to the
// right of and level with the highest copy. Progress steps and the abort check run for every
// figure, including those on other layers.
int CWorksheetFloor::DrawArea1Element(CFloorParam* floor, CDlgProgress& progress, CWorksheetPoint& point)
{
    CQuadratureParam* param = m_pParam;
    const short layer = param->GetLayer();
    CMyUserData tag = OutputTag();
    for (CArea1Object* figure : floor->m_Area1ObjectArray) {
        if (figure->m_Layer == layer) {
            API_Element copy{};
            GSErrCode err = figure->CreateElement(param, &copy, param->m_EnvParam.m_OutputLayer);
            if (err == NoError)
                err = tag.SetUserData(&copy.header);
            API_Box3D box{};
            if (err == NoError)
                err = ACAPI_Database(APIDb_CalcBoundsID, &copy.header.guid, &box);
            if (err != NoError)
                return err;
            // Example: a box with xMax 12 and yMax 8 turns the point (10, 9) into (12, 9).
            point.m_x = std::max(point.m_x, box.xMax);
            point.m_y = std::max(point.m_y, box.yMax);
        }
        progress.StepIt();
        if (progress.CheckAbort())
            return APIERR_CANCEL;
    }
    return NoError;
}

int CWorksheetFloor::DrawArea1List(CFloorParam* floor, CWorksheetPoint& point)
{
    CQuadratureParam* param = m_pParam;
    const CAreaListAttr& style = param->m_EnvParam.m_Area1ListAttr;
    GSErrCode err = NoError;
    const double scale = GetScale(&err);
    point.m_x += style.m_OffsetX * Unit(style, scale);
    if (err != NoError)
        return err;
    // Only objects on the current layer are counted, which matches the figures copied just before.
    const int count = floor->m_Area1ObjectArray.GetSize(param->GetLayer());
    CWorksheetPoint local = point;
    // Each CreateObject call places one table and moves start past the objects it used. The loop
    // stops if start did not move, so a table that takes nothing cannot loop forever.
    for (int start = 0; start < count;) {
        const int before = start;
        int lines = 0;
        err = floor->m_Area1ObjectArray.CreateObject(param, floor->m_FloorIndex, local, &start,
                                                     RowsPerTable(style), &lines);
        if (err != NoError)
            return err;
        // One extra line is allowed per table here; e.g. 4 lines with gap 1 at 0.25 m step down (1
        // + 5) * 2 * 0.25 = 3.0 m.
        local.m_y -= Drop(style, scale, lines + 1);
        if (start <= before)
            break;
    }
    return NoError;
}

// Moves the point right by the figure list's width, then draws only the first child of the current
// tree. Folders are drawn first on a copy of the point. Element schedules then start by layout:
// for 2 and 3, one folder table width to the right; for 1, four folder lines below; otherwise
// where the folder output ended.
int CWorksheetFloor::DrawArea2(CFloorParam* floor, CDlgProgress&, CWorksheetPoint& point)
{
    CQuadratureParam* param = m_pParam;
    const CEnvParam& env = param->m_EnvParam;
    GSErrCode err = NoError;
    const double scale = GetScale(&err);
    CAreaTree* pattern = param->GetTree();
    if (pattern == nullptr)
        return err;
    point.m_x += TableWidth(env.m_Area1ListAttr, scale);
    if (pattern->m_Child.empty())
        return NoError;
    CAreaTree& top = pattern->m_Child.front();
    CWorksheetPoint local = point;
    err = OutputArea4(floor, top, local, scale);
    if (err != NoError)
        return err;
    const CAreaListAttr& folderStyle = env.m_Area4ListAttr;
    CWorksheetPoint start = local;
    switch (param->m_OutputLayout) {
    case 2:
    case 3:
        start = CWorksheetPoint(point.m_x + TableWidth(folderStyle, scale), point.m_y);
        break;
    case 1:
        start = CWorksheetPoint(point.m_x, point.m_y - Drop(folderStyle, scale, 4));
        break;
    default:
        break;
    }
    return OutputArea2(floor, top, start, scale);
}

// Walks the tree depth-first and draws a folder at each node with a positive code before visiting
// its children. List-type folders are paged over the rows from GetList; other types become a
// single object. The point then moves by layout: 3 goes to where its tables ended, 2 drops a fixed
// four lines, 1 moves right one table width, and the children start from there.
int CWorksheetFloor::OutputArea4(CFloorParam* floor, CAreaTree& node, CWorksheetPoint& point, double scale)
{
    CQuadratureParam* param = m_pParam;
    const CEnvParam& env = param->m_EnvParam;
    const CAreaListAttr& style = env.m_Area4ListAttr;
    const short story = floor->m_FloorIndex;
    // Positive codes mark folders and negative codes mark elements, as OutputArea2 uses them; a
    // zero code draws nothing but its children are still visited.
    CArea4Object* folder = node.m_AreaCode > 0 ? param->m_Area4ObjectArray.Search(node.m_AreaCode) : nullptr;
    if (folder != nullptr) {
        CWorksheetPoint local = point;
        GSErrCode err = NoError;
        if (folder->m_ListType == CArea2ListTypeTable::LISTTYPE_LIST) {
            std::vector<std::vector<GS::UniString>> rows = folder->GetList(param, &node, story);
            for (int start = 0; err == NoError && start < static_cast<int>(rows.size());) {
                const int before = start;
                int lines = 0;
                err = folder->CreateObject(param, &node, story, env.m_OutputLayer, local, &rows, &start,
                                           RowsPerTable(style), &lines);
                local.m_y -= Drop(style, scale, lines);
                if (start <= before)
                    break;
            }
        } else {
            int lines = 0;
            err = folder->CreateObject(param, &node, story, env.m_OutputLayer, local, nullptr, nullptr,
                                       RowsPerTable(style), &lines);
            local.m_y -= Drop(style, scale, lines);
        }
        if (err != NoError)
            return err;
        switch (param->m_OutputLayout) {
        case 3:
            point.m_y = local.m_y;
            break;
        case 2:
            point.m_y -= Drop(style, scale, 4);
            break;
        case 1:
            point.m_x += TableWidth(style, scale);
            break;
        default:
            break;
        }
    }
    for (CAreaTree& child : node.m_Child) {
        const int err = OutputArea4(floor, child, point, scale);
        if (err != NoError)
            return err;
    }
    return NoError;
}

// Draws the element at each node with a negative code, looked up by its negated code, and only for
// layouts 1 to 3. In layout 1 one element's pages stack on a copy of the point, and the point then
// moves right one table width, starting a new column at the same height. In layouts 2 and 3 the
// shared point itself moves down, so the next element continues below.
int CWorksheetFloor::OutputArea2(CFloorParam* floor, CAreaTree& node, CWorksheetPoint& point, double scale)
{
    CQuadratureParam* param = m_pParam;
    const CEnvParam& env = param->m_EnvParam;
    const CAreaListAttr& style = env.m_Area2ListAttr;
    const short story = floor->m_FloorIndex;
    const int layout = param->m_OutputLayout;
    CArea2Object* element = node.m_AreaCode < 0 ? param->m_Area2ObjectArray.Search(-node.m_AreaCode) : nullptr;
    if (element != nullptr && layout >= 1 && layout <= 3) {
        CArea2ObjectFloor* record = element->m_FloorArray.SearchFloor(story);
        std::vector<CArea2List*> entries = element->GetList(record);
        // Layout 1 stacks the pages at its own point and moves on to the right.
        CWorksheetPoint local = point;
        CWorksheetPoint& at = layout == 1 ? local : point;
        GSErrCode err = NoError;
        if (element->m_ListType != CArea2ListTypeTable::LISTTYPE_LIST) {
            int lines = 0;
            err = element->CreateObject(param, story, &node, env.m_OutputLayer, at, &lines, nullptr, nullptr,
                                        RowsPerTable(style));
            at.m_y -= Drop(style, scale, lines);
        } else {
            int start = 0;
            // The do-while draws at least one table even when the entry list is empty, and stops
            // when start fails to move.
            do {
                const int before = start;
                int lines = 0;
                err = element->CreateObject(param, story, &node, env.m_OutputLayer, at, &lines, &entries, &start,
                                            RowsPerTable(style));
                at.m_y -= Drop(style, scale, lines);
                if (start <= before)
                    break;
            } while (err == NoError && start < static_cast<int>(entries.size()));
        }
        if (err != NoError)
            return err;
        // Only layout 1 moves sideways; the other layouts have already moved the shared point
        // down.
        if (layout == 1)
            point.m_x += TableWidth(style, scale);
    }
    for (CAreaTree& child : node.m_Child) {
        const int err = OutputArea2(floor, child, point, scale);
        if (err != NoError)
            return err;
    }
    return NoError;
}

// The first position skips past the folder and element output by layout. Layout 1 drops four lines
// of each of their styles; layouts 2 and 3 move right by both of their table widths. Each
// automatic area builds its record, is paged through CreateObject2, and then moves the start point
// the same way OutputArea4 moves a folder's.
int CWorksheetFloor::DrawAutoArea(CFloorParam* floor, CWorksheetPoint& point)
{
    CQuadratureParam* param = m_pParam;
    const CEnvParam& env = param->m_EnvParam;
    const CAreaListAttr& style = env.m_AutoAreaListAttr;
    GSErrCode err = NoError;
    const double scale = GetScale(&err);
    CWorksheetPoint start = point;
    switch (param->m_OutputLayout) {
    case 1:
        // Example: both styles with gap 1 at a unit of 0.25 m give 2.5 + 2.5, so drawing starts 5
        // m below the point.
        start.m_y = point.m_y - Drop(env.m_Area4ListAttr, scale, 4) - Drop(env.m_Area2ListAttr, scale, 4);
        break;
    case 2:
    case 3:
        start.m_x = point.m_x + TableWidth(env.m_Area4ListAttr, scale) + TableWidth(env.m_Area2ListAttr, scale);
        break;
    default:
        break;
    }
    for (CAutoAreaParam& area : floor->m_AutoAreaArray) {
        CArea2ObjectFloor record = MakeAutoAreaRecord(param, *floor, area);
        const int count = static_cast<int>(record.m_Area2ListArray.size());
        CWorksheetPoint local = start;
        // If the scale query failed, no table is drawn, but positions still move and that error is
        // returned at the end.
        if (err == NoError) {
            for (int first = 0; first < count;) {
                const int before = first;
                int lines = 0;
                const int result = CreateObject2(param, area.GetName(), record, env.m_OutputLayer, local,
                                                 &first, RowsPerTable(style), &lines);
                if (result != NoError)
                    return result;
                local.m_y -= Drop(style, scale, lines);
                if (first <= before)
                    break;
            }
        }
        switch (param->m_OutputLayout) {
        case 1:
            start.m_x += TableWidth(style, scale);
            break;
        case 2:
            start.m_y -= Drop(style, scale, 4);
            break;
        case 3:
            start.m_y = local.m_y;
            break;
        default:
            break;
        }
    }
    return err;
}

// Gathers objects carrying the output tag, plus lines and texts queried without a tag. Instances
// of the figure parts are added only when all of those parts resolve. Duplicate guids are dropped,
// the rest are reserved through teamwork, and deletion runs only when something was found.
int CWorksheetFloor::DeleteObject()
{
    CQuadratureParam* param = m_pParam;
    CMyUserData tag = OutputTag();
    GS::Array<API_Guid> found;
    GSErrCode err = CGSUtil::GSGetElement(API_ObjectID, &tag, CMyUserDataCore::TYPE_QUADRATURE, 0, found);
    if (err == NoError)
        err = CGSUtil::GSGetElement(API_LineID, nullptr, 0, 0, found);
    if (err == NoError)
        err = CGSUtil::GSGetElement(API_TextID, nullptr, 0, 0, found);

    std::vector<int> parts;
    for (const char16_t* name : kFigureParts) {
        int index = 0;
        if (CGSUtil::GetLibPartInd(APILib_ObjectID, reinterpret_cast<const GS::UniChar*>(name), &index) != NoError ||
            index <= 0)
            break;
        parts.push_back(index);
    }
    // Instances are taken all-or-nothing: one part that does not resolve makes this step take none
    // of them.
    if (parts.size() == std::size(kFigureParts)) {
        for (int index : parts) {
            GS::Array<API_Elem_Head> heads;
            if (CGSUtil::GSGetElement(API_ObjectID, nullptr, index, 0, nullptr, nullptr, nullptr, &heads) != NoError)
                break;
            for (const API_Elem_Head& head : heads)
                found.Push(head.guid);
        }
    }

    std::vector<GS::Guid> guids;
    GS::PagedArray<API_Guid, 8> reserve;
    // A linear search removes duplicates, since the same element can turn up in more than one
    // query; the first copy keeps its place.
    for (const API_Guid& guid : found) {
        const GS::Guid g = APIGuid2GSGuid(guid);
        if (std::find(guids.begin(), guids.end(), g) != guids.end())
            continue;
        guids.push_back(g);
        reserve.Push(guid);
    }
    err = param->DoTeamworkReceive(reserve);
    if (err != NoError)
        return err;
    return guids.empty() ? NoError : CGSUtil::GSDeleteObject(guids);
}

// Places one schedule object at the position and fills its parameters through SetParam inside the
// callback; start and lines pass through so the caller can page.
int CWorksheetFloor::CreateObject2(CQuadratureParam* param, const GS::UniString& title, CArea2ObjectFloor& record,
                                   short layer, CQelCoord2D position, int* start, int rowsPerTable, int* lines)
{
    return CreateAreaScheduleObject(param, layer, position,
                                    [&](API_ParamOwnerType& owner, API_GetParamsType& params) {
                                        return SetParam(param, title, record, start, rowsPerTable, lines, owner,
                                                        params);
                                    });
}

// Writes the header fields, then up to rowsPerTable rows starting at *start, and advances *start
// past them. Example: 5 entries, 3 rows per table, start 0 gives rows 0 to 2, start 3, row count
// 3. The next call gives rows 3 and 4, start 5, then the total in row 3, row count 3.
int CWorksheetFloor::SetParam(CQuadratureParam* param, const GS::UniString& title, CArea2ObjectFloor& record,
                              int* start, int rowsPerTable, int* lines, API_ParamOwnerType& owner,
                              API_GetParamsType& params)
{
    const CAreaListAttr& style = param->m_EnvParam.m_AutoAreaListAttr;
    CAreaScheduleParam out;
    if (out.Open(owner) != NoError)
        return out.m_Err;
    out.Set("matrix_title_b", style.m_bTitleShow);
    out.SetStyle(style, 0);
    out.Set("total_text", GS::UniString(u"合計"));
    out.Set("matrix_title", title);
    out.SetMarks(style, GS::UniString(), GS::UniString());
    out.Set("type", GS::UniString(u"求積表"));

    CArea2ListArray2& entries = record.m_Area2ListArray;
    const int count = static_cast<int>(entries.size());
    // A start outside 0 to count is set to count, so the call draws no rows and only the total
    // row.
    if (*start < 0 || *start > count)
        *start = count;
    int rows = 0;
    for (; *start + rows < count && rows < rowsPerTable; ++rows) {
        CArea2List& entry = entries[static_cast<std::size_t>(*start + rows)];
        CArea1Object* figure = entry.m_pArea1;
        const GS::UniString sign =
            entry.m_Operator == COperatorTable::OPERATOR_MINUS ? GS::UniString(u"-") : GS::UniString();
        const GS::UniString formula = figure->GetEquation(param, false, style.m_ColWidth2);
        // Schedule rows are numbered from 1, and minus entries show their area with a leading
        // minus sign.
        out.SetRow(rows + 1, figure->GetMarkStr(param), figure->GetItemNoStr(param), formula,
                   sign + entry.GetRoundAreaStr(param));
        *lines += figure->GetEquationLines() + 1;
    }
    *lines += 2;
    *start += rows;
    // Only the page holding the last entry gets the total row, which is why its row count is one
    // higher.
    if (*start >= count) {
        out.Set("matrix_rowcnt", rows + 1);
        out.SetRow(rows + 1, GS::UniString(), GS::UniString(), GS::UniString(u"合計"),
                   param->GetAreaStr(record.GetOrgArea(param), param->GetArea2ListDefaultRoundType()->m_Digit));
        *lines += 1;
    } else {
        out.Set("matrix_rowcnt", rows);
    }
    out.Set("total_show", false);
    return out.Finish(params);
}

// --- teamwork of the story's worksheets ---------------------------------------------

int WalkOutputWorksheets(CQuadratureParam* param, const std::function<GS::UniString(CAreaObject&)>& sheetName,
                   TeamworkWalk walk, bool* allMine)
{
    // Saves the current database, then for each pattern finds the sheet whose name sheetName
    // gives, makes it current and collects its tagged objects, lines and texts. guids is never
    // cleared, so each sheet's action also covers the elements collected from the sheets before
    // it. Sheets that cannot be found or read are skipped, and the saved database is made current
    // again at the end.
    API_WindowInfo current{};
    GSErrCode err = ACAPI_Database(APIDb_GetCurrentDatabaseID, &current);
    if (err != NoError) {
        *allMine = false;
        return err;
    }
    CMyUserData tag = OutputTag();
    GS::Array<API_Guid> guids;
    GSErrCode result = NoError;
    *allMine = true;
    for (const CAreaTree& pattern : param->m_AreaTree2.m_Child) {
        CAreaObject* root = param->GetAreaObject(pattern.m_AreaCode);
        QEL_ASSERT(root != NULL);
        if (root == nullptr)
            continue;
        std::optional<API_DatabaseUnId> database;
        result = FindWorksheet(sheetName(*root), database);
        if (result != NoError || !database)
            continue;
        API_WindowInfo sheet{};
        sheet.typeID = APIWind_WorksheetID;
        sheet.databaseUnId = *database;
        // The element queries run in this sheet only after switching to it succeeded.
        result = ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &sheet);
        for (API_ElemTypeID type : {API_ObjectID, API_LineID, API_TextID})
            if (result == NoError)
                result = CGSUtil::GSGetElement(type, &tag, CMyUserDataCore::TYPE_QUADRATURE, 0, guids);
        if (result != NoError)
            continue;
        switch (walk) {
        case TeamworkWalk::Receive:
            result = ACAPI_TeamworkControl_ReserveElements(guids, nullptr);
            break;
        case TeamworkWalk::Release:
            result = ACAPI_TeamworkControl_ReleaseElements(guids);
            break;
        case TeamworkWalk::Status:
            // allMine turns false as soon as any element is not lockable for the param's user.
            for (API_Guid guid : guids)
                if (!CGSUtil::TeamworkControl_GetLockableStatus(param->m_UserId, guid))
                    *allMine = false;
            break;
        }
    }
    ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &current);
    // A final error marks the result as not all mine, so status callers never read a failed walk
    // as owned.
    if (result != NoError)
        *allMine = false;
    return result;
}

// Builds sheet names the same way DoCreate does, so only this story's output sheets are reserved.
int CWorksheetFloor::TeamworkReceive(short story)
{
    bool mine = false;
    return WalkOutputWorksheets(
        m_pParam, [&](CAreaObject& root) { return GetSheetName(root.m_NameArray.GetName(story), story); },
        TeamworkWalk::Receive, &mine);
}

int CWorksheetFloor::TeamworkRelease(short story)
{
    bool mine = false;
    return WalkOutputWorksheets(
        m_pParam, [&](CAreaObject& root) { return GetSheetName(root.m_NameArray.GetName(story), story); },
        TeamworkWalk::Release, &mine);
}

// Errors are not returned here; a failed walk shows up only as false.
bool CWorksheetFloor::GetTeamworkStatus(short story)
{
    bool mine = false;
    WalkOutputWorksheets(
        m_pParam, [&](CAreaObject& root) { return GetSheetName(root.m_NameArray.GetName(story), story); },
        TeamworkWalk::Status, &mine);
    return mine;
}
