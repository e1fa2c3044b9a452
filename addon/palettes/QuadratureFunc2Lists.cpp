// The detail list and the automatic-area list of the schedule tree palette,
// so far as the rest of the palette leans on them: their rows carry the
// current story's figures and automatic areas.
#include "addon/palettes/QuadratureFunc2.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <algorithm>

namespace {

// Walks the selection with DGListGetSelected, each call giving the next selected row from the
// given start; 0 ends the walk, so no selection gives an empty list. Example: rows 2 and 5
// selected give calls from 1, 3 and 6 and the list {2, 5}.
CSelectList SelectedRows(short dialId, short list)
{
    CSelectList rows;
    for (short row = DGListGetSelected(dialId, list, 1); row != 0;
         row = DGListGetSelected(dialId, list, static_cast<short>(row + 1)))
        rows.m_Array.push_back(row);
    return rows;
}

// After trimming rows from the end or appending them at the bottom, every row's user data is
// zeroed, so a row no figure claims afterwards carries no stale pointer.
void ResizeRows(short dialId, short list, short wanted)
{
    short rows = DGListGetItemCount(dialId, list);
    for (; rows > wanted; --rows)
        DGListDeleteItem(dialId, list, rows);
    for (; rows < wanted; ++rows)
        DGListInsertItem(dialId, list, DG_LIST_BOTTOM);
    for (short row = 1; row <= rows; ++row)
        DGListSetItemUserData(dialId, list, row, 0);
}

} // namespace

void CQuadratureFunc2::SetDetailListHeader(short dialId)
{
    // The column set is built once per opening; a second call is asserted against and otherwise
    // keeps the existing set.
    QEL_ASSERT(!m_pDetailListInfoParam);
    if (m_pDetailListInfoParam == nullptr)
        m_pDetailListInfoParam = new CDGListItemParamArray(dialId, ITEM_DETAILLIST);
}

void CQuadratureFunc2::SetDetailListItem(short dialId)
{
    // Rows are placed by each figure's sort index, not its array position: index 0 goes to row 1.
    // A figure whose index lies outside 0 to count-1, such as 5 with three figures, is skipped and
    // its row keeps 0.
    CFloorParam* story = CurrentStory();
    const auto count = static_cast<short>(story != nullptr ? story->m_Area1ObjectArray.size() : 0);
    ResizeRows(dialId, ITEM_DETAILLIST, count);
    // With no current story the list is emptied and nothing more is done.
    if (story == nullptr)
        return;
    for (CArea1Object* figure : story->m_Area1ObjectArray) {
        if (figure != nullptr && figure->m_SortIndex >= 0 && figure->m_SortIndex < count)
            SetDetailListItem(dialId, static_cast<short>(figure->m_SortIndex + 1), figure);
    }
}

void CQuadratureFunc2::SetDetailListItem(short dialId, short row, CArea1Object* figure)
{
    DGListSetItemUserData(dialId, ITEM_DETAILLIST, row, reinterpret_cast<DGUserData>(figure));
}

CSelectList CQuadratureFunc2::GetSelDetailList(short dialId)
{
    return SelectedRows(dialId, ITEM_DETAILLIST);
}

void CQuadratureFunc2::DoMsgChangeDetailOperator(short) {}

void CQuadratureFunc2::DoMsgChangeDetailRoundType(short) {}

void CQuadratureFunc2::DetailListChangeSelection(short) {}

// Returning false reports no pair out of order, so a header click never reorders this list.
bool CQuadratureFunc2::CheckSortDetailList(short, short, int, int, short)
{
    return false;
}

// Unlike the detail list's header, a second call here is not asserted against.
void CQuadratureFunc2::SetAutoAreaListHeader(short dialId)
{
    if (m_pAutoAreaListInfoParam == nullptr)
        m_pAutoAreaListInfoParam = new CDGListItemParamArray(dialId, ITEM_AUTOAREALIST);
}

void CQuadratureFunc2::SetAutoAreaListItem(short dialId)
{
    CFloorParam* story = CurrentStory();
    const auto count = static_cast<short>(story != nullptr ? story->m_AutoAreaArray.size() : 0);
    ResizeRows(dialId, ITEM_AUTOAREALIST, count);
    // Each row points at a slot of the story's array by position, so the pointers hold only until
    // that array changes. With no story the count is 0 and the loop does not run.
    for (short row = 1; row <= count; ++row)
        DGListSetItemUserData(dialId, ITEM_AUTOAREALIST, row,
                              reinterpret_cast<DGUserData>(&story->m_AutoAreaArray[static_cast<std::size_t>(row - 1)]));
}

CSelectList CQuadratureFunc2::GetSelAutoAreaList(short dialId)
{
    return SelectedRows(dialId, ITEM_AUTOAREALIST);
}

void CQuadratureFunc2::DoMsgChangeAutoAreaOperator(short) {}

void CQuadratureFunc2::AutoAreaListChangeSelection(short) {}

void CQuadratureFunc2::DoMsgClickAutoAreaTarget(short) {}

bool CQuadratureFunc2::CheckSortAutoAreaList(short, short, int, int, short)
{
    return false;
}

void CQuadratureFunc2::AddTarget(CArea2Object* element, CAutoAreaParam* area)
{
    if (element == nullptr || area == nullptr)
        return;
    CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(CGSUtil::GetActStory());
    // Only the two automatic modes accept an area; any other mode writes a report and leaves the
    // element as it was.
    if (floor->m_Mode != CArea2ObjectFloor::MODE_AUTO && floor->m_Mode != CArea2ObjectFloor::MODE_AUTO_LIST) {
        GSWriteReport(GS::UniString(u"計算要素の集計面積タイプが、自動作成区画に設定されていません"));
        return;
    }
    const GS::Guid guid = APIGuid2GSGuid(area->m_Head.guid);
    // The area's GUID is added only once; a repeated call for the same area adds nothing.
    if (std::find(floor->m_AutoAreaArray.begin(), floor->m_AutoAreaArray.end(), guid) == floor->m_AutoAreaArray.end())
        floor->m_AutoAreaArray.push_back(guid);
    // Only the current story's figures cut from this area are collected and handed to the
    // element's floor list through SetAutoArea.
    CArea1ObjectPtrArray figures;
    if (CFloorParam* story = CurrentStory()) {
        for (CArea1Object* figure : story->m_Area1ObjectArray) {
            if (figure != nullptr && figure->m_AutoArea.m_Guid == guid)
                figures.Add(figure);
        }
    }
    floor->m_Area2ListArray.SetAutoArea(figures);
}
