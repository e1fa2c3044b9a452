/*
 * Runs the palette that lists the active story's automatic areas and holds the commands to create,
 * release, check, update and sort them. Each row's user data points into that story's area array,
 * so every command runs inside an undoable command and then rebuilds all rows with
 * SetAreaListItem, because the records may have moved or been made anew. Selecting rows selects
 * the areas' elements in the model through ListChangeSelection. A change of the model's selection
 * reselects the matching rows through ElementSelectionChange. A flag shared with the main palette
 * keeps the first transfer from re-entering itself.
 */
#include "addon/palettes/QuadratureFunc3.hpp"

#include "addon/dialogs/DlgAutoArea.hpp"
#include "addon/shell/QuadraturePalette.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <algorithm>
#include <cstdint>

namespace {

constexpr short kJustLeft = 0;
constexpr short kJustCenter = 256;
constexpr short kJustRight = 512;

const DG_RGBColor kBlack{0, 0, 0};
const DG_RGBColor kRed{65535, 0, 0};

// The clamped value is scaled and then truncated, not rounded: 0.5 gives 32767.5, stored as 32767;
// -0.2 gives 0 and 1.7 gives 65535.
std::uint16_t Component(double value)
{
    // Colours of damaged records stay inside the 16-bit scale.
    const double scaled = std::clamp(value, 0.0, 1.0) * 65535.0;
    return static_cast<std::uint16_t>(scaled);
}

GS::UniString NumberingText(CQuadratureParam* param, CItemType2Table::ITEMTYPE code)
{
    // An item-type code missing from the table shows as an empty cell.
    const CItemType2Table* entry = param->m_ItemType2Table.SearchFromCode(code);
    return entry != nullptr ? entry->m_Text : GS::UniString();
}

GS::UniString ChangedText(const CAutoAreaParam& area)
{
    return GS::UniString(area.m_bChanged ? u"有" : u"無");
}

// The text a column shows for an area.
GS::UniString ColumnText(CQuadratureParam* param, const CAutoAreaParam& area, short column)
{
    // Display and sorting share this text, so a header click orders rows by exactly what the cells
    // show; the filler column and any unknown column are blank.
    switch (column) {
    case CQuadratureFunc3::COLUMN_NAME:
        return area.GetName();
    case CQuadratureFunc3::COLUMN_ITEMTYPE1:
        return param->m_ItemType1Table.GetMarkStr(area.m_ItemType1);
    case CQuadratureFunc3::COLUMN_ITEMTYPE2:
        return NumberingText(param, area.m_ItemType2);
    case CQuadratureFunc3::COLUMN_CHANGED:
        return ChangedText(area);
    default:
        return GS::UniString();
    }
}

} // namespace

CQuadratureFunc3::CQuadratureFunc3(CDGPaletteCore* owner) : CQuadratureListPalette(kResId, owner, ITEM_LIST) {}

CQuadratureFunc3::~CQuadratureFunc3() = default;

// ---------------------------------------------------------------------------
// Window

void CQuadratureFunc3::DoMsgInit(short dialId)
{
    // Initialisation expects the columns of the last opening to be freed already, which DoMsgClose
    // does.
    QEL_ASSERT(!m_pListInfoParam);
    SetListHeader(dialId);
    EnableItem(dialId);
    SetAreaListItem(dialId);
    // Drag-and-drop messages are turned off for the whole palette.
    DGEnableMessage(dialId, 0, DG_MSG_DRAGDROP, false);
    EnableItem(dialId);
}

bool CQuadratureFunc3::UpdateData(short dialId, bool save)
{
    // Only loading refreshes the buttons; saving has nothing to write back and always reports
    // success.
    if (!save)
        EnableItem(dialId);
    return true;
}

void CQuadratureFunc3::EnableItem(short dialId)
{
    // Close stays enabled; Delete and Update need at least one selected row, while Create and
    // Check are not touched here.
    DGEnableItem(dialId, ITEM_CLOSE);
    const bool selected = DGListGetSelCount(dialId, ITEM_LIST) > 0;
    for (short item : {ITEM_DELETE, ITEM_UPDATE}) {
        if (selected)
            DGEnableItem(dialId, item);
        else
            DGDisableItem(dialId, item);
    }
}

short CQuadratureFunc3::DoMsgDragDrop(short, short, DG::DragDropEventArg*)
{
    return 0;
}

void CQuadratureFunc3::DoMsgSplitterDrag(short, short, DG::SplitterDragEventArg*) {}

void CQuadratureFunc3::OnUpdate(HINT hint)
{
    // Nothing is refreshed while the palette is closed or before its columns exist.
    if (!IsOn() || !m_pListInfoParam)
        return;
    const short dialId = m_PaletteID;
    switch (hint) {
    case HINT_ELEMENTS:
        // Areas whose element lost its record go, with their figures.
        if (CFloorParam* floor = GetActFloor()) {
            // The array is copied because ReleaseArea removes records from the story's array
            // during the loop; walking the copy keeps the loop's positions valid.
            const CAutoAreaParamArray areas = floor->m_AutoAreaArray;
            for (const CAutoAreaParam& area : areas) {
                // A mutable copy of each record is tested and, when its element has no data left,
                // released together with its figures.
                CAutoAreaParam record = area;
                if (!record.IsHaveData(m_pParam))
                    ReleaseArea(record, true);
            }
        }
        SetAreaListItem(dialId);
        break;
    // These hints only rebuild the rows from the current story's records.
    case HINT_FLOOR:
    case HINT_ROUND:
    case HINT_FLOORSETTING:
    case HINT_REPLACE:
        SetAreaListItem(dialId);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Messages

short CQuadratureFunc3::DoMsgClick(short dialId, short item, long long)
{
    // The Close button and the window's close box both show the main palette and return the item.
    if (item == ITEM_CLOSE || item == DG_CLOSEBOX)
        return CloseToOwner(item);
    const GSErrCode err = DoCommand(dialId, item);
    // The buttons are re-enabled after every command, since rows or selection may have changed,
    // and the command's error is reported.
    EnableItem(dialId);
    GSWriteReport(err);
    return 0;
}

GSErrCode CQuadratureFunc3::DoCommand(short dialId, short item)
{
    switch (item) {
    case ITEM_CREATE:
        return DoCreate(dialId);
    case ITEM_DELETE:
        return DoDelete(dialId);
    case ITEM_CHECK:
        return DoCheck(dialId);
    case ITEM_UPDATE:
        return DoUpdate(dialId);
    default:
        // Items without a command report no error.
        return NoError;
    }
}

void CQuadratureFunc3::DoMsgChange(short dialId, short item, long long)
{
    GSErrCode err = NoError;
    // Only a change of the list itself does work; other items only refresh the buttons.
    if (item == ITEM_LIST)
        err = DoMsgChangeAreaList(dialId);
    EnableItem(dialId);
    GSWriteReport(err);
}

// ---------------------------------------------------------------------------
// The list

CFloorParam* CQuadratureFunc3::GetActFloor()
{
    // The record is looked up by the active story on each call, so it follows story switches; it
    // is null when the document has no record for that story.
    return m_pParam->m_FloorParamArray.Search(CGSUtil::GetActStory());
}

void CQuadratureFunc3::SetListHeader(short dialId)
{
    // Any earlier column set is freed first, so a repeated call does not leave the old columns
    // alive.
    FreeColumns();
    m_pListInfoParam = std::make_unique<CDGListItemParamArray>(dialId, ITEM_LIST);
    auto& columns = m_pListInfoParam->m_Items;
    auto add = [&](short width, const GS::UniChar* title, short just) {
        // The columns are raw pointers held in m_Items; FreeColumns deletes them.
        columns.push_back(new CDGListItemParamCore(dialId, ITEM_LIST, width, title, just, 0, 0));
    };
    add(60, u"ｿﾞｰﾝ名", kJustLeft);
    add(50, u"記号", kJustCenter);
    add(50, u"番号", kJustCenter);
    add(50, u"変更", kJustCenter);
    // The fifth column has no width and no title; it is COLUMN_FILLER, which the row code still
    // colours.
    add(0, u"", kJustRight);

    // The saved widths are applied and the header made pushable, which is what delivers header
    // clicks for sorting.
    SetUpColumns(dialId);
}

void CQuadratureFunc3::SetAreaListItem(short dialId)
{
    CFloorParam* floor = GetActFloor();
    const short count = floor != nullptr ? static_cast<short>(floor->m_AutoAreaArray.size()) : 0;
    // Rows are trimmed from the end or appended, then each is rewritten so row n points at slot
    // n-1 of the story's array. With no story record the list becomes empty.
    ResizeRows(dialId, count);
    for (short row = 1; row <= count; ++row)
        SetAreaListItem(dialId, row, &floor->m_AutoAreaArray[static_cast<std::size_t>(row - 1)]);
    if (m_pListInfoParam)
        m_pListInfoParam->SetList(false);
}

void CQuadratureFunc3::SetAreaListItem(short dialId, short row, CAutoAreaParam* area)
{
    // Rows outside 1 to the item count and a null area are ignored, so the list must be sized
    // before this is called.
    if (row < 1 || row > DGListGetItemCount(dialId, ITEM_LIST) || area == nullptr)
        return;
    DGListSetItemUserData(dialId, ITEM_LIST, row, reinterpret_cast<DGUserData>(area));
    // Every column, the filler included, takes the area's own colour as background.
    const API_RGBColor color = area->GetColor();
    const DG_RGBColor background{Component(color.f_red), Component(color.f_green), Component(color.f_blue)};
    for (short column = COLUMN_NAME; column <= COLUMN_FILLER; ++column) {
        DGListSetItemBackgroundColor(dialId, ITEM_LIST, row, column, background);
        DGListSetItemText(dialId, ITEM_LIST, row, column, ColumnText(m_pParam, *area, column));
    }
    // The host colours a row's text as a whole: a changed area's row is red.
    DGListSetItemColor(dialId, ITEM_LIST, row, area->m_bChanged ? kRed : kBlack);
}

CAutoAreaParam* CQuadratureFunc3::GetRowArea(short dialId, short row)
{
    auto* area = reinterpret_cast<CAutoAreaParam*>(DGListGetItemUserData(dialId, ITEM_LIST, row));
    // A row without data is asserted against but still returned as null, which callers test.
    QEL_ASSERT(area != nullptr);
    return area;
}

void CQuadratureFunc3::DeselectAll(short dialId)
{
    DGListSelectItem(dialId, ITEM_LIST, 0);
}

// ---------------------------------------------------------------------------
// Selection both ways

GSErrCode CQuadratureFunc3::DoMsgChangeAreaList(short dialId)
{
    return ListChangeSelection(dialId);
}

GSErrCode CQuadratureFunc3::ListChangeSelection(short dialId)
{
    // While a transfer is running a nested call returns at once; the flag points into the main
    // palette, so all its list palettes share it.
    if (*m_bIgnoreSelection)
        return NoError;
    *m_bIgnoreSelection = true;
    GS::Array<API_Neig> neigs;
    // Each selected row adds its area's element, identified by type and GUID.
    for (short row : GetSelList(dialId)) {
        if (const CAutoAreaParam* area = GetRowArea(dialId, row)) {
            API_Neig neig{};
            neig.neigID = area->m_Head.typeID;
            neig.guid = area->m_Head.guid;
            neigs.Push(neig);
        }
    }
    // The model's selection becomes exactly these elements; with no rows selected it is cleared.
    const GSErrCode err = SelectInModel(neigs);
    if (m_pListInfoParam)
        m_pListInfoParam->SetList(false);
    *m_bIgnoreSelection = false;
    return err;
}

void CQuadratureFunc3::ElementSelectionChange(short dialId)
{
    GS::Array<API_Neig> neigs;
    // A failed read of the model's selection is treated as an empty one, which clears the list's
    // selection.
    if (GetModelSelection(neigs) != NoError)
        neigs.Clear();
    std::vector<short> rows;
    const short count = DGListGetItemCount(dialId, ITEM_LIST);
    for (const API_Neig& neig : neigs) {
        API_Elem_Head head{};
        head.guid = neig.guid;
        // The first element whose header cannot be read ends the scan; the rows matched before it
        // are kept.
        if (ACAPI_Element_GetHeader(&head) != NoError)
            break;
        // Every row is compared, so one element matching two rows selects both, and a row is
        // recorded only once.
        for (short row = 1; row <= count; ++row) {
            const CAutoAreaParam* area = GetRowArea(dialId, row);
            if (area != nullptr && area->m_Head.guid == head.guid &&
                std::find(rows.begin(), rows.end(), row) == rows.end())
                rows.push_back(row);
        }
    }
    // Both sides are sorted before comparing, since the model's order and the host's order may
    // differ; an equal set leaves the list untouched. Example: elements matching rows 4 and 2 give
    // {2, 4}, and a current selection of rows 2 and 4 stops here.
    std::sort(rows.begin(), rows.end());
    std::vector<short> selected = GetSelList(dialId);
    std::sort(selected.begin(), selected.end());
    if (rows == selected)
        return;
    QEL_ASSERT(!*m_bIgnoreSelection);
    if (m_pListInfoParam)
        m_pListInfoParam->HideItem();
    DeselectAll(dialId);
    for (short row : rows)
        DGListSelectItem(dialId, ITEM_LIST, row);
    if (m_pListInfoParam)
        m_pListInfoParam->SetList(false);
    EnableItem(dialId);
}

// ---------------------------------------------------------------------------
// Sorting by a header click

bool CQuadratureFunc3::CheckSortAutoAreaList(short dialId, short column, int row1, int row2, short arrow)
{
    // Only the four text columns sort; the filler or any other column reports no pair out of
    // order.
    if (column < COLUMN_NAME || column > COLUMN_CHANGED)
        return false;
    const auto* a = reinterpret_cast<CAutoAreaParam*>(DGListGetItemUserData(dialId, ITEM_LIST, static_cast<short>(row1)));
    const auto* b = reinterpret_cast<CAutoAreaParam*>(DGListGetItemUserData(dialId, ITEM_LIST, static_cast<short>(row2)));
    if (a == nullptr || b == nullptr)
        return false;
    const auto order = ColumnText(m_pParam, *a, column) <=> ColumnText(m_pParam, *b, column);
    // Arrow 1 marks a pair out of order when the first text is greater, giving ascending order;
    // any other arrow value gives descending order. Example: "B" in row1 and "A" in row2 under
    // arrow 1 compare greater, so they swap.
    return arrow == 1 ? order > 0 : order < 0;
}

bool CQuadratureFunc3::DoMsgListHeaderClick(short dialId, short item, DG::ListBoxHeaderEventArg* arg)
{
    if (item != ITEM_LIST || arg == nullptr)
        return false;
    // The selected row numbers are noted and the list deselected before the records move; the same
    // row numbers are selected again afterwards.
    const std::vector<short> noted = GetSelList(dialId);
    QEL_ASSERT(!*m_bIgnoreSelection);
    if (m_pListInfoParam)
        m_pListInfoParam->HideItem();
    DeselectAll(dialId);

    const short column = arg->headerItem;
    short arrow = DGListGetHeaderItemArrowType(dialId, ITEM_LIST, column);
    // No arrow or a descending arrow becomes ascending and an ascending one becomes descending: 0
    // and 2 give 1, 1 gives 2.
    if (arrow == 0 || arrow == 2)
        arrow = 1;
    else if (arrow == 1)
        arrow = 2;
    ShowSortArrow(dialId, column, arrow);

    // The records themselves change places, so the story's list takes the
    // order of the rows.
    const short count = DGListGetItemCount(dialId, ITEM_LIST);
    // Each row f is compared with every later row i, and the two records swap whenever they are
    // out of order, so after pass f row f holds the first remaining record in the column's order.
    // Rows keep pointing at the same slots; the slot contents move. Example: C, A, B ascending:
    // f=1 swaps with row 2 giving A, C, B; f=2 swaps with row 3 giving A, B, C.
    for (short f = 1; f <= count; ++f) {
        for (short i = static_cast<short>(f + 1); i <= count; ++i) {
            if (CheckSortAutoAreaList(dialId, column, f, i, arrow)) {
                CAutoAreaParam* a = GetRowArea(dialId, f);
                CAutoAreaParam* b = GetRowArea(dialId, i);
                if (a != nullptr && b != nullptr)
                    std::swap(*a, *b);
            }
        }
    }
    // The rows are rewritten from the moved records, and the new order is saved with the document.
    SetAreaListItem(dialId);
    for (short row : noted)
        DGListSelectItem(dialId, ITEM_LIST, row);
    if (m_pListInfoParam)
        m_pListInfoParam->SetList(false);
    m_pParam->SaveData();
    EnableItem(dialId);
    return true;
}

// ---------------------------------------------------------------------------
// Release and check

GSErrCode CQuadratureFunc3::ReleaseArea(CAutoAreaParam area, bool deleteFigures)
{
    // The story is found from the area's own floor index, not from the active story.
    CFloorParam* floor = m_pParam->m_FloorParamArray.Search(area.m_Head.floorInd);
    GSErrCode err = NoError;
    // When figures go, the story's figures are renumbered afterwards: sort indices reset and item
    // numbers checked.
    if (deleteFigures) {
        err = area.DoDeleteArea1(m_pParam, nullptr);
        if (floor != nullptr) {
            floor->m_Area1ObjectArray.SetSortIndex();
            floor->m_Area1ObjectArray.CheckItemNo(m_pParam);
        }
    }
    if (floor != nullptr) {
        const GSErrCode released = floor->m_AutoAreaArray.ReleaseAutoArea(m_pParam, area);
        // The first failure is kept: a figure-deletion error wins over a release error, though the
        // release still runs.
        if (err == NoError)
            err = released;
    }
    m_pParam->m_Area2ObjectArray.Remove(&area);
    return err;
}

GSErrCode CQuadratureFunc3::DoDelete(short dialId)
{
    CDlgAutoAreaRelease dlg;
    // Declining the confirmation dialog is not an error.
    if (dlg.DoModal() != DG_OK)
        return NoError;
    const GSErrCode err = ACAPI_CallUndoableCommand(u"ソルカ[自動作成区画削除]", [&]() -> GSErrCode {
        // The list changes while the areas go: work on copies.
        std::vector<CAutoAreaParam> areas;
        for (short row : GetSelList(dialId))
            if (const CAutoAreaParam* area = GetRowArea(dialId, row))
                areas.push_back(*area);
        const GS::UniString title(u"自動分割区画解除");
        CDlgProgress progress;
        progress.OpenProgress(title, true);
        progress.SetRange(static_cast<int>(areas.size()), title);
        GSErrCode result = NoError;
        // The first failure stops the loop, and an abort from the progress window ends it with
        // APIERR_CANCEL; areas released before that stay released.
        for (const CAutoAreaParam& area : areas) {
            result = ReleaseArea(area, dlg.m_bDeleteArea1);
            progress.StepIt();
            if (result != NoError)
                break;
            if (progress.CheckAbort()) {
                result = APIERR_CANCEL;
                break;
            }
        }
        // The document is saved even after a failure or abort, before the progress window closes.
        m_pParam->SaveData();
        progress.Close();
        return result;
    });
    // The list is deselected and rebuilt afterwards, since its rows pointed at records that may be
    // gone.
    DeselectAll(dialId);
    SetAreaListItem(dialId);
    return err;
}

GSErrCode CQuadratureFunc3::DoCheck(short dialId)
{
    const GSErrCode err = ACAPI_CallUndoableCommand(u"ソルカ[自動作成区画変更チェック]", [&]() -> GSErrCode {
        // The scan makes every story's records anew, so every story is
        // tested; a record the scan skipped leaves the others to test.
        GSErrCode first = m_pParam->GetAutoElement2();
        for (CFloorParam& floor : m_pParam->m_FloorParamArray) {
            for (CAutoAreaParam& area : floor.m_AutoAreaArray) {
                // Every record is checked even after a failure; only the first error, the scan's
                // or a check's, is returned.
                const GSErrCode result = area.CheckAutoArea(m_pParam);
                if (first == NoError)
                    first = result;
            }
        }
        return first;
    });
    // The scan made the story's records anew: the rows must not keep the old.
    SetAreaListItem(dialId);
    // The rebuilt list's selection is pushed back to the model.
    ListChangeSelection(dialId);
    return err;
}
