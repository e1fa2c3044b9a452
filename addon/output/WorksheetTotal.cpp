/*
 * Draws the building-area worksheets. DoCreate visits each pattern not listed in m_NoTotalTree,
 * finds or creates its worksheet, switches the window to it and runs Create inside one undoable
 * command. Create removes the sheet's old lines and texts, stacks one summary table per flat list
 * downward, then places one small table per item of every list side by side. Each table is drawn
 * through CTableDrawer, which tags every element and collects its guid so the table becomes one
 * element group. All sizes are the total-area style's values multiplied by a unit derived from
 * text size and drawing scale.
 */
#include "addon/output/WorksheetTotal.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "addon/document/QuadratureParam.hpp"
#include "addon/output/OutputSupport.hpp"
#include "addon/output/WorksheetFloor.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/userdata/MyUserData.hpp"

namespace {

// Keeps the host's default drawing order.
constexpr short kDrawOrder = 15000;

// The places after the first "." of a value text.
int Decimals(const GS::UniString& text)
{
    // Example: "12.34" has its dot at index 2 in a length of 5, giving 5 - 2 - 1 = 2; a text
    // without a dot gives 0.
    const UIndex dot = text.FindFirst(u'.');
    return dot == MaxUIndex ? 0 : static_cast<int>(text.GetLength() - dot - 1);
}

// Draws the lines and texts of one table; every element is tagged and
// collected for the table's group. Single failures do not stop a table.
class CTableDrawer {
public:
    // Style, unit and font index are fixed here; guids and tag are borrowed references that must
    // outlive the drawer, and every element it creates appends its guid to the caller's array.
    CTableDrawer(CQuadratureParam* param, double unit, GS::Array<API_Guid>& guids, CMyUserDataCore& tag)
        : m_pParam(param), m_Style(param->m_EnvParam.m_TotalAreaParam), m_Unit(unit), m_Guids(guids), m_Tag(tag),
          m_Font(CGSUtil::GSSearchAttribute(API_FontID, m_Style.m_Font.ToUStr()))
    {
    }

    double W() const { return m_Style.m_ColWidth * m_Unit; }
    double H() const { return m_Style.m_RowHeight * m_Unit; }

    void Line(double x1, double y1, double x2, double y2)
    {
        Keep(CGSUtil::CreateLine(x1, y1, x2, y2, m_Style.m_LinePen, 1, m_pParam->m_EnvParam.m_OutputLayer,
                                 kDrawOrder, &m_Guids, nullptr, nullptr, &m_Tag, false));
    }

    void Text(double x, double y, const GS::UniString& text, API_AnchorID anchor, API_JustID just)
    {
        const std::string bytes = CGSUtil::Unicode2Sjis(text);
        Keep(CGSUtil::CreateText(x, y, bytes.c_str(), m_Style.m_TextSize, 0.0, true, anchor, just, m_Font,
                                 m_Style.m_TextPen, m_pParam->m_EnvParam.m_OutputLayer, kDrawOrder, &m_Guids,
                                 nullptr, &m_Tag, false));
    }

    // A value whose right end stands at `right`, shifted for the table's
    // decimals.
    void Value(double right, double y, const GS::UniString& text, int decimals)
    {
        // Each decimal place the value lacks against the table's count moves its right end left by
        // half a unit, so the dots line up; e.g. with 2 table decimals, "5.1" moves by (1 - 2) *
        // unit / 2 = -unit / 2.
        Text(right + (Decimals(text) - decimals) * m_Unit / 2.0, y, text, APIAnc_RM, APIJust_Right);
    }

    // Stays NoError unless an element failed; Keep overwrites it, so it holds the latest failure
    // rather than the first.
    GSErrCode m_Err = NoError;

private:
    void Keep(GSErrCode err)
    {
        if (err != NoError)
            m_Err = err;
    }

    CQuadratureParam* m_pParam;
    const CAttributeTotalAreaParam& m_Style;
    double m_Unit;
    GS::Array<API_Guid>& m_Guids;
    CMyUserDataCore& m_Tag;
    short m_Font;
};

// The values of one item: per calculating story from the highest down,
// then the total and the total in tsubo; none for an item gone from the
// tree.
struct CItemValues {
    std::vector<GS::UniString> floors;
    GS::UniString total;
    GS::UniString tubo;
    bool present = false;
};

// The item must be found by area code both in m_AreaTree2 and among the area objects; otherwise
// the column is not marked present, and DrawBody leaves it empty.
CItemValues GetValues(CQuadratureParam* param, CAreaTreeIndent& row, int patternCode)
{
    CItemValues values;
    CAreaTree* node = param->m_AreaTree2.Search(row.m_Tree.m_AreaCode);
    if (node == nullptr)
        return values;
    CAreaObject* object = param->GetAreaObject(row.m_Tree.m_AreaCode);
    QEL_ASSERT(object != NULL);
    if (object == nullptr)
        return values;
    values.present = true;
    // The ▲ prefix marks a subtracted item on its story values only; the total and tsubo texts
    // come from the tree node as they are.
    const GS::UniString minus =
        row.m_Tree.m_Operator == COperatorTable::OPERATOR_MINUS ? GS::UniString(u"▲") : GS::UniString();
    CFloorParamArray& floors = param->m_FloorParamArray;
    // Stories are walked from the last entry of m_FloorParamArray back to the first, keeping those
    // IsCalc accepts for the pattern; DrawBody walks them the same way, so value f lands on label
    // row f + 1.
    for (auto floor = floors.rbegin(); floor != floors.rend(); ++floor)
        if (floor->IsCalc(&floors, patternCode))
            values.floors.push_back(CQuadratureParam::TrimRight(
                minus + object->GetRoundAreaStr(param, &row.m_Tree, floor->m_FloorIndex)));
    values.total = CQuadratureParam::TrimRight(node->GetTextTotal(param));
    if (param->m_bTubo)
        values.tubo = CQuadratureParam::TrimRight(node->GetTextTotalTubo(param));
    return values;
}

// Tsubo texts are left out because DrawBody aligns each of them on its own places, which makes
// their shift zero.
int MostDecimals(const std::vector<CItemValues>& columns)
{
    int most = 0;
    for (const CItemValues& column : columns) {
        for (const GS::UniString& text : column.floors)
            most = std::max(most, Decimals(text));
        if (column.present)
            most = std::max(most, Decimals(column.total));
    }
    return most;
}

// The body of a table: the story labels, "合計" and "合計(坪)" in the name
// column and the columns' values, rows from just below the header.
void DrawBody(CQuadratureParam* param, CTableDrawer& draw, const CQelCoord2D& point,
              const std::vector<CItemValues>& columns, int patternCode)
{
    const double W = draw.W();
    const double H = draw.H();
    const int decimals = MostDecimals(columns);
    // Row 0 is the header row just below the point, so the first story's middle lies 1.5 rows
    // down.
    auto rowMiddle = [&](int k) { return point.m_y - (k + 0.5) * H; };

    int k = 0;
    CFloorParamArray& floors = param->m_FloorParamArray;
    for (auto floor = floors.rbegin(); floor != floors.rend(); ++floor)
        if (floor->IsCalc(&floors, patternCode))
            draw.Text(point.m_x, rowMiddle(++k), floor->m_FloorName, APIAnc_RM, APIJust_Right);
    draw.Text(point.m_x, rowMiddle(k + 1), GS::UniString(u"合計"), APIAnc_RM, APIJust_Right);
    if (param->m_bTubo)
        draw.Text(point.m_x, rowMiddle(k + 2), GS::UniString(u"合計(坪)"), APIAnc_RM, APIJust_Right);

    for (std::size_t c = 0; c < columns.size(); ++c) {
        const CItemValues& column = columns[c];
        if (!column.present)
            continue;
        // Value column c, counted from 0, ends at point.x + (c + 1) * W; the name column lies left
        // of point.x, with its labels right-aligned on it.
        const double right = point.m_x + static_cast<double>(c + 1) * W;
        for (std::size_t f = 0; f < column.floors.size(); ++f)
            draw.Value(right, rowMiddle(static_cast<int>(f) + 1), column.floors[f], decimals);
        draw.Value(right, rowMiddle(k + 1), column.total, decimals);
        if (param->m_bTubo)
            draw.Value(right, rowMiddle(k + 2), column.tubo, Decimals(column.tubo));
    }
}

// The grid of `columns` value columns and the name column below the header.
void DrawGrid(CTableDrawer& draw, const CQelCoord2D& point, int columns, int floorCount, int tubo)
{
    const double W = draw.W();
    const double H = draw.H();
    // i = -1 is the left edge of the name column, so there are columns + 2 vertical lines, all
    // starting one row below the point.
    for (int i = -1; i <= columns; ++i)
        draw.Line(point.m_x + i * W, point.m_y - H, point.m_x + i * W, point.m_y - (floorCount + 2 + tubo) * H);
    for (int j = -1; j <= floorCount + tubo; ++j)
        draw.Line(point.m_x - W, point.m_y - (j + 2) * H, point.m_x + columns * W, point.m_y - (j + 2) * H);
}

} // namespace

// Whether the header cell at level `depth` of column `row` gets a left border against column
// `previous`. The first column always does and an index outside the list never does. A line is
// drawn when the two levels differ once both are capped at depth, or when the previous level
// capped at depth + 1 is the smaller one; e.g. at depth 0 with levels 0 then 1, the second test
// gives 0 < 1. Otherwise a column deeper than depth gets none, and any other column gets one only
// when its node has no children.
bool CAreaTreeIndentArray::IsLeftLine(int row, int previous, int depth) const
{
    if (row <= 0)
        return true;
    if (row >= static_cast<int>(size()) || previous < 0)
        return false;
    const int r = (*this)[static_cast<std::size_t>(row)].m_Level;
    const int q = (*this)[static_cast<std::size_t>(previous)].m_Level;
    if (std::min(q, depth) != std::min(r, depth))
        return true;
    if (std::min(q, depth + 1) < std::min(r, depth + 1))
        return true;
    if (r > depth)
        return false;
    return (*this)[static_cast<std::size_t>(row)].m_Tree.m_Child.empty();
}

GS::UniString CWorksheetTotal::GetSheetName(const GS::UniString& prefix)
{
    return prefix + GS::UniString(u" 建物面積表");
}

int CWorksheetTotal::GetDatabase(std::optional<API_DatabaseUnId>& database, const GS::UniString& prefix)
{
    // With NoError and no database the sheet does not exist yet, which DoCreate takes as the cue
    // to create it.
    return FindWorksheet(GetSheetName(prefix), database);
}

int CWorksheetTotal::CreateDatabase(std::optional<API_DatabaseUnId>& database, const GS::UniString& prefix)
{
    return NewWorksheet(GetSheetName(prefix), database);
}

int CWorksheetTotal::OpenWindow(const API_DatabaseUnId& database)
{
    return ChangeToWorksheet(database);
}

int CWorksheetTotal::DoCreate()
{
    CQuadratureParam* param = m_pParam;
    CDlgProgress progress;
    progress.OpenProgress(GS::UniString(), true);
    progress.SetPhase(static_cast<int>(param->m_AreaTree2.m_Child.size()), GS::UniString());
    // m_CurrentTree is switched to each pattern in turn and restored after the loop.
    const int current = param->m_CurrentTree;
    // A pattern's failure does not stop the others; the first one is the
    // answer.
    int first = NoError;
    for (const CAreaTree& pattern : param->m_AreaTree2.m_Child) {
        const int code = pattern.m_AreaCode;
        if (param->m_NoTotalTree.IsExisted2(code))
            continue;
        param->m_CurrentTree = code;
        CAreaObject* root = param->GetAreaObject(code);
        QEL_ASSERT(root != NULL);
        if (root == nullptr)
            continue;
        const GS::UniString name = root->m_NameArray.m_CommonName;
        std::optional<API_DatabaseUnId> database;
        int result = GetDatabase(database, name);
        if (result == NoError && !database)
            result = CreateDatabase(database, name);
        if (result == NoError)
            result = OpenWindow(*database);
        // Deletion and redraw of the sheet form one undoable command.
        if (result == NoError)
            result = ACAPI_CallUndoableCommand(GS::UniString(u"ソルカ[出力]"),
                                               [&]() -> GSErrCode { return Create(progress); });
        if (first == NoError)
            first = result;
    }
    progress.Close();
    param->m_CurrentTree = current;
    return first;
}

int CWorksheetTotal::DeleteObject()
{
    GS::Array<API_Guid> found;
    // Lines and then texts are gathered into the same array; texts are only fetched when fetching
    // the lines succeeded.
    GSErrCode err = CGSUtil::GSGetElement(API_LineID, nullptr, 0, 0, found);
    if (err == NoError)
        err = CGSUtil::GSGetElement(API_TextID, nullptr, 0, 0, found);
    if (err != NoError)
        return err;
    // Reserved first, as every redraw of a worksheet is.
    err = m_pParam->DoTeamworkReceive(found);
    // Nothing is deleted when reservation fails or nothing was found.
    if (err != NoError || found.IsEmpty())
        return err;
    std::vector<GS::Guid> guids;
    for (const API_Guid& guid : found)
        guids.push_back(APIGuid2GSGuid(guid));
    return CGSUtil::GSDeleteObject(guids);
}

int CWorksheetTotal::Create(CDlgProgress& progress)
{
    CQuadratureParam* param = m_pParam;
    // A sheet whose old output cannot be removed is left as it is rather
    // than drawn over.
    int result = DeleteObject();
    if (result != NoError)
        return result;
    const double scale = CWorksheetFloor::GetScale();
    // E.g. text size 2.5 at scale 100 gives a unit of 0.25, and every width and height of the
    // style is multiplied by it.
    const double unit = param->m_EnvParam.m_TotalAreaParam.m_TextSize * scale / 1000.0;
    const CAttributeTotalAreaParam& style = param->m_EnvParam.m_TotalAreaParam;

    CAreaTree* pattern = param->GetTree();
    if (pattern == nullptr)
        return result;
    std::vector<CAreaTreeIndentArray> lists = pattern->GetFlat();
    const int floors = param->m_FloorParamArray.GetTotalLines(param, pattern->m_AreaCode);
    const double rowHeight = style.m_RowHeight * unit;
    CMyUserData tag = OutputTag();
    auto group = [](const GS::Array<API_Guid>& guids) {
        if (!guids.IsEmpty())
            ACAPI_ElementGroup_Create(guids);
    };

    CQelCoord2D point(0.0, 0.0);
    progress.SetRange(static_cast<int>(lists.size()), "");
    for (CAreaTreeIndentArray& rows : lists) {
        if (rows.empty())
            continue;
        GS::Array<API_Guid> guids;
        // A table's title is the name of its list's last item, or empty when that item has no area
        // object.
        CAreaObject* top = param->GetAreaObject(rows.back().m_Tree.m_AreaCode);
        const int drawn = CreateTotalArea(rows, top != nullptr ? top->m_NameArray.m_CommonName : GS::UniString(),
                                          point, unit, guids, tag);
        // result keeps the first failure, and later tables are still drawn.
        if (result == NoError)
            result = drawn;
        group(guids);
        // The next summary table starts floors + 3 + m_RowGap rows lower, with floors taken from
        // GetTotalLines.
        point.m_y -= (floors + 3 + style.m_RowGap) * rowHeight;
        progress.StepIt();
    }
    // The per-item tables start at the height the last summary table left, each stepping right by
    // two column widths (name and value) plus the style's gap.
    for (CAreaTreeIndentArray& rows : lists) {
        for (CAreaTreeIndent& row : rows) {
            GS::Array<API_Guid> guids;
            const int drawn = CreateEachArea(row, point, unit, guids, tag);
            if (result == NoError)
                result = drawn;
            group(guids);
            point.m_x += (2 * style.m_ColWidth + style.m_GapX) * unit;
        }
    }
    return result;
}

int CWorksheetTotal::DrawTitle(CAreaTreeIndentArray& rows, const GS::UniString& title, CQelCoord2D& point,
                               double unit, GS::Array<API_Guid>& guids, CMyUserDataCore& tag)
{
    CQuadratureParam* param = m_pParam;
    CTableDrawer draw(param, unit, guids, tag);
    const double W = draw.W();
    const double H = draw.H();
    // The header rises above the point by one row per level of the deepest item; level 0 is the
    // top row.
    int depth = 0;
    for (const CAreaTreeIndent& row : rows)
        depth = std::max(depth, row.m_Level);
    const double top = point.m_y + depth * H;
    const double bottom = point.m_y - H;

    // The title sits on top of the name column, whose box reaches down to one row below the point,
    // where the grid begins.
    draw.Text(point.m_x - W, top, title, APIAnc_LB, APIJust_Left);
    draw.Line(point.m_x - W, top, point.m_x, top);
    draw.Line(point.m_x - W, top, point.m_x - W, bottom);
    draw.Line(point.m_x, top, point.m_x, bottom);

    for (std::size_t c = 0; c < rows.size(); ++c) {
        const CAreaTreeIndent& row = rows[c];
        const double left = point.m_x + static_cast<double>(c) * W;
        const double right = left + W;
        for (int k = 0; k <= depth; ++k) {
            const double cellTop = top - k * H;
            if (k == row.m_Level) {
                CAreaObject* object = param->SearchAreaObject(row.m_Tree.m_AreaCode);
                QEL_ASSERT(object != NULL);
                if (object != nullptr)
                    draw.Text((left + right) / 2.0, cellTop - H / 2.0, object->m_NameArray.m_CommonName,
                              APIAnc_MM, APIJust_Center);
            }
            // Cells at or above the item's level get a top line and cells below it get none, so
            // the name's cell stays open down to the grid.
            if (k <= row.m_Level)
                draw.Line(left, cellTop, right, cellTop);
            // The first column's left border is the name column's right line drawn above, and the
            // last column is closed on its right.
            if (c > 0 && rows.IsLeftLine(static_cast<int>(c), static_cast<int>(c) - 1, k))
                draw.Line(left, cellTop, left, cellTop - H);
            if (c + 1 == rows.size())
                draw.Line(right, cellTop, right, cellTop - H);
        }
    }
    return draw.m_Err;
}

int CWorksheetTotal::CreateTotalArea(CAreaTreeIndentArray& rows, const GS::UniString& title, CQelCoord2D& point,
                                     double unit, GS::Array<API_Guid>& guids, CMyUserDataCore& tag)
{
    CQuadratureParam* param = m_pParam;
    // GetTree() is dereferenced unchecked; Create calls this only after its own null check.
    const int code = param->GetTree()->m_AreaCode;
    // Header, grid and body go into the same guid array and so into one group; a header failure is
    // reported ahead of a grid or body failure.
    const int header = DrawTitle(rows, title, point, unit, guids, tag);
    CTableDrawer draw(param, unit, guids, tag);
    DrawGrid(draw, point, static_cast<int>(rows.size()), param->m_FloorParamArray.GetTotalLines(param, code),
             param->m_bTubo ? 1 : 0);
    std::vector<CItemValues> columns;
    for (CAreaTreeIndent& row : rows)
        columns.push_back(GetValues(param, row, code));
    DrawBody(param, draw, point, columns, code);
    return header != NoError ? header : draw.m_Err;
}

int CWorksheetTotal::CreateEachArea(CAreaTreeIndent& row, CQelCoord2D& point, double unit,
                                    GS::Array<API_Guid>& guids, CMyUserDataCore& tag)
{
    CQuadratureParam* param = m_pParam;
    const int code = param->GetTree()->m_AreaCode;
    CTableDrawer draw(param, unit, guids, tag);
    // A grid with one value column; a present item's name is written on the grid's top line at the
    // name column's left edge.
    DrawGrid(draw, point, 1, param->m_FloorParamArray.GetTotalLines(param, code), param->m_bTubo ? 1 : 0);
    const CItemValues values = GetValues(param, row, code);
    if (values.present) {
        // values.present is only set after GetValues found an area object for this code, so object
        // is not null here.
        CAreaObject* object = param->GetAreaObject(row.m_Tree.m_AreaCode);
        draw.Text(point.m_x - draw.W(), point.m_y - draw.H(), object->m_NameArray.m_CommonName, APIAnc_LB,
                  APIJust_Left);
        DrawBody(param, draw, point, {values}, code);
    }
    return draw.m_Err;
}

int CWorksheetTotal::TeamworkReceive()
{
    bool mine = false;
    return WalkOutputWorksheets(
        m_pParam, [](CAreaObject& root) { return GetSheetName(root.m_NameArray.m_CommonName); },
        TeamworkWalk::Receive, &mine);
}

int CWorksheetTotal::TeamworkRelease()
{
    bool mine = false;
    return WalkOutputWorksheets(
        m_pParam, [](CAreaObject& root) { return GetSheetName(root.m_NameArray.m_CommonName); },
        TeamworkWalk::Release, &mine);
}

// The walk's error code is dropped; the answer is false unless the walk sets it.
bool CWorksheetTotal::GetTeamworkStatus()
{
    bool mine = false;
    WalkOutputWorksheets(
        m_pParam, [](CAreaObject& root) { return GetSheetName(root.m_NameArray.m_CommonName); },
        TeamworkWalk::Status, &mine);
    return mine;
}
