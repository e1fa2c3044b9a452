// The automatic-area list of the schedule tree palette: the current story's
// automatic areas, the elements they are assigned to, and their assignment
// to the element selected in the tree or through the check-list dialog.
#include "addon/palettes/QuadratureFunc2.hpp"

#include "addon/dialogs/DlgCheckList.hpp"
#include "addon/dialogs/DlgEditArea2Target.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/palettes/QuadratureFunc2Editors.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <algorithm>
#include <cmath>

namespace {

using F2 = CQuadratureFunc2;

// Positions of the automatic-area list's columns.
enum AutoAreaColumn : short {
    // Column numbers start at 1 to match the tabs that SetAutoAreaListHeader derives as k + 1 from
    // its column order. COL_TARGET is the text column listing assigned elements. COL_BUTTON is the
    // sixth entry, where the target editor sits.
    COL_NAME = 1,
    COL_CATEGORY = 2,
    COL_LAYER = 3,
    COL_OPERATOR = 4,
    COL_TARGET = 5,
    COL_BUTTON = 6
};

// Rows filled by SetAutoAreaListItem carry the area pointer as user data. Callers treat a null
// result as a row without an area and skip it.
CAutoAreaParam* RowArea(short dialId, short row)
{
    return reinterpret_cast<CAutoAreaParam*>(DGListGetItemUserData(dialId, F2::ITEM_AUTOAREALIST, row));
}

// Only these two automatic modes keep a list of assigned automatic areas. AddTarget refuses every
// other mode, and the list, sort and target lookups treat elements in other modes as holding no
// areas.
bool TakesAreas(CArea2ObjectFloor::MODE mode)
{
    return mode == CArea2ObjectFloor::MODE_AUTO || mode == CArea2ObjectFloor::MODE_AUTO_LIST;
}

// The area's API guid is converted to the GS form before the search. SearchAutoAreaIndex answers a
// negative index when the guid is not in the floor's list.
bool IsAssigned(const CArea2ObjectFloor* floor, const CAutoAreaParam* area)
{
    const GS::Guid guid = APIGuid2GSGuid(area->m_Head.guid);
    return CArea2Object::SearchAutoAreaIndex(&guid, &floor->m_AutoAreaArray) >= 0;
}

// A colour component from 0 to 1 on the dialog manager's 16-bit scale.
std::uint16_t Channel(double v)
{
    // The negated test also maps NaN to 0, because NaN > 0 is false. Example: 0.5 gives 32767
    // after truncation, and 1.2 clamps to 65535.
    if (!(v > 0.0))
        return 0;
    return v >= 1.0 ? 65535 : static_cast<std::uint16_t>(v * 65535.0);
}

// The layer column and the layer sort key both come from this lookup of the area's layer
// attribute.
GS::UniString LayerName(const CAutoAreaParam* area)
{
    GS::UniString name;
    CGSUtil::GetAttrName(API_LayerID, area->m_Head.layer, name);
    return name;
}

} // namespace

// ---------------------------------------------------------------------------
// Cell editors

void CQuadratureAutoAreaOperator::Func(short row, short column, bool writeText)
{
    // Row numbers start at 1, so row 0 gets neither text nor an editor.
    if (row < 1)
        return;
    // In text mode the cell is cleared. In edit mode the popup is taken off the column. Either
    // way, a row with nothing to assign to shows no value and no editor.
    auto empty = [&]() {
        if (writeText)
            DGListSetItemText(m_DialogID, m_ListItem, row, column, GS::UniString());
        else
            Detach(column);
    };
    CArea2Object* element = m_pPalette->GetSelectedElement(m_DialogID);
    CAutoAreaParam* pAutoArea = RowArea(m_DialogID, row);
    if (element == nullptr || pAutoArea == nullptr)
        return empty();
    // The assignment lives on the selected element's floor record for the active story. The same
    // area can therefore be assigned on one story and not on another.
    CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(CGSUtil::GetActStory());
    // An element whose area type is not automatic takes no areas, so the cell is left blank.
    if (!TakesAreas(floor->m_Mode))
        return empty();
    const bool assigned = IsAssigned(floor, pAutoArea);
    if (writeText) {
        // The plus operator's text is shown only for an assigned area. An unassigned area, or a
        // table without the plus entry, leaves the cell empty.
        const COperatorTable* plus = m_pParam->m_OperatorTable.SearchFromCode(COperatorTable::OPERATOR_PLUS);
        DGListSetItemText(m_DialogID, m_ListItem, row, column,
                          assigned && plus != nullptr ? plus->m_Text : GS::UniString());
        return;
    }
    // The popup is placed over the cell and preselected with user data 1 for assigned and 0 for
    // not. DoMsgChangeAutoAreaOperator reads this value back, where any nonzero value means
    // assign.
    Lay(row, column);
    CDGDlgCore::PopUpSelectItemUserData(m_DialogID, m_EditItem, assigned ? 1 : 0);
}

void CQuadratureAutoAreaTarget::Func(short row, short column, bool writeText)
{
    // This editor writes no text. Its button is laid out only when exactly one row is selected,
    // which is the same condition DoMsgClickAutoAreaTarget requires before opening its dialog.
    if (writeText || row < 1)
        return;
    if (m_pPalette->GetSelAutoAreaList(m_DialogID).m_Array.size() == 1)
        Lay(row, column);
    else
        Detach(column);
}

// ---------------------------------------------------------------------------
// Columns and rows

void CQuadratureFunc2::SetAutoAreaListHeader(short dialId)
{
    // The columns are built once. A second call asserts and returns, keeping the existing column
    // objects.
    QEL_ASSERT(!m_pAutoAreaListInfoParam);
    if (m_pAutoAreaListInfoParam != nullptr)
        return;
    using namespace func2just;
    const short list = ITEM_AUTOAREALIST;
    m_pAutoAreaListInfoParam = new CDGListItemParamArray(dialId, list);
    // Seven entries give tabs 1 to 7, and their order must match AutoAreaColumn. Entries with an
    // edit item, the operator and target editors, get Func calls for their cells. The last entry,
    // with width 0, is a trailing filler.
    m_pAutoAreaListInfoParam->m_Items = {
        new CDGListItemParamCore(dialId, list, 60, u"ｿﾞｰﾝ名", kLeft, 0, 0),
        new CDGListItemParamCore(dialId, list, 60, u"ｿﾞｰﾝｶﾃｺﾞﾘ", kLeft, 0, 0),
        new CDGListItemParamCore(dialId, list, 100, u"ﾚｲﾔｰ", kLeft, 0, 0),
        new CQuadratureAutoAreaOperator(this, dialId, list, 100, u"計算式", kRight, ITEM_AUTOAREA_OPERATOR),
        new CDGListItemParamCore(dialId, list, 100, u"割当先", kLeft, 0, 0),
        new CQuadratureAutoAreaTarget(this, dialId, list, 20, u"", kLeft, ITEM_AUTOAREA_TARGET),
        new CDGListItemParamCore(dialId, list, 0, u"", kRight, 0, 0),
    };
    m_pAutoAreaListInfoParam->LoadHeaderPosition(m_ResID);
    m_pAutoAreaListInfoParam->InitializeList(false);
    bool sizeable = false, pushable = false, dragable = false;
    DGListGetHeaderFlags(dialId, list, &sizeable, &pushable, &dragable);
    // The current flags are read first so that sizeable and dragable keep their values. Only
    // pushable is forced on.
    DGListSetHeaderFlags(dialId, list, sizeable, true, dragable);
    const auto& columns = m_pAutoAreaListInfoParam->m_Items;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const auto tab = static_cast<short>(k + 1);
        // Headers of columns without an editor are switched to italic, while the operator and
        // target columns keep their font.
        if (columns[k]->m_EditItem == 0)
            DGListSetHeaderItemFont(dialId, list, tab,
                                    static_cast<short>(DGListGetHeaderItemFont(dialId, list, tab) | DG_IS_HEADER_ITALIC));
    }
}

void CQuadratureFunc2::SetAutoAreaListItem(short dialId)
{
    // With no current story the count is 0, and the list is emptied.
    CFloorParam* story = CurrentStory();
    const auto count = static_cast<short>(story != nullptr ? story->m_AutoAreaArray.size() : 0);
    dlgcheck::SetRowCount(dialId, ITEM_AUTOAREALIST, count);
    // Row r shows index r - 1 of the story's array. The pointer stored for that row points at that
    // array element.
    for (short row = 1; row <= count; ++row)
        SetAutoAreaListItem(dialId, row, &story->m_AutoAreaArray[static_cast<std::size_t>(row - 1)]);
    if (m_pAutoAreaListInfoParam != nullptr)
        m_pAutoAreaListInfoParam->HideItem();
    // Row 0 is passed so that no row stays selected after the refill.
    DGListSelectItem(dialId, ITEM_AUTOAREALIST, 0);
}

void CQuadratureFunc2::SetAutoAreaListItem(short dialId, short row, CAutoAreaParam* area)
{
    // Out-of-range rows and null areas are ignored, so callers can pass any row from a selection
    // without checking it.
    if (row < 1 || row > DGListGetItemCount(dialId, ITEM_AUTOAREALIST) || area == nullptr)
        return;
    // The pointer is stored before the header check, so RowArea works even before the columns
    // exist. Colours and text need the column objects.
    DGListSetItemUserData(dialId, ITEM_AUTOAREALIST, row, reinterpret_cast<DGUserData>(area));
    if (m_pAutoAreaListInfoParam == nullptr)
        return;
    const API_RGBColor rgb = area->GetColor();
    // The area's colour, with components from 0 to 1, becomes the background of every cell in the
    // row. Example: a red of 0.5 becomes 32767.
    const DG_RGBColor color{Channel(rgb.f_red), Channel(rgb.f_green), Channel(rgb.f_blue)};
    const auto& columns = m_pAutoAreaListInfoParam->m_Items;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const auto tab = static_cast<short>(k + 1);
        DGListSetItemBackgroundColor(dialId, ITEM_AUTOAREALIST, row, tab, color);
        // Editor columns write their own text through Func in text mode. For example, the operator
        // column shows the plus text when the area is assigned to the selected element.
        if (columns[k]->m_EditItem != 0)
            columns[k]->Func(row, tab, true);
    }
    DGListSetItemText(dialId, ITEM_AUTOAREALIST, row, COL_NAME, area->GetName());
    DGListSetItemText(dialId, ITEM_AUTOAREALIST, row, COL_CATEGORY, area->GetZoneCategory());
    DGListSetItemText(dialId, ITEM_AUTOAREALIST, row, COL_LAYER, LayerName(area));
    // This lists the names of elements on the active story whose floor records hold this area.
    DGListSetItemText(dialId, ITEM_AUTOAREALIST, row, COL_TARGET, GetAutoAreaTarget(area));
}

CSelectList CQuadratureFunc2::GetSelAutoAreaList(short dialId)
{
    // The selected row numbers; callers such as DoMsgClickAutoAreaTarget and the target editor act
    // only when there is exactly one.
    return dlgcheck::GetSelList(dialId, ITEM_AUTOAREALIST);
}

// ---------------------------------------------------------------------------
// Selection

void CQuadratureFunc2::DoMsgChangeAutoAreaList(short dialId)
{
    // The flag is shared through a pointer and set while the selection is pushed out. Any change
    // message handled while it is set returns at once instead of running again.
    if (*m_bIgnoreSelection)
        return;
    *m_bIgnoreSelection = true;
    AutoAreaListChangeSelection(dialId);
    if (m_pAutoAreaListInfoParam != nullptr)
        m_pAutoAreaListInfoParam->SetList(false);
    *m_bIgnoreSelection = false;
}

GSErrCode CQuadratureFunc2::AutoAreaListChangeSelection(short dialId)
{
    // For each selected row the callback supplies the area's guid to SelectRowElements. Returning
    // false marks rows that have no area.
    return SelectRowElements(dialId, ITEM_AUTOAREALIST, [dialId](short row, API_Guid& guid) {
        CAutoAreaParam* pAutoArea = RowArea(dialId, row);
        QEL_ASSERT(pAutoArea != NULL);
        if (pAutoArea != nullptr)
            guid = pAutoArea->m_Head.guid;
        return pAutoArea != nullptr;
    });
}

// ---------------------------------------------------------------------------
// Assigning

void CQuadratureFunc2::AddTarget(CAutoAreaParam* area, CArea2Object* element)
{
    if (element == nullptr || area == nullptr)
        return;
    // Only the floor record of the active story changes, so assignment is per story.
    CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(CGSUtil::GetActStory());
    // When the element's area type is not automatic, a report is written and nothing is assigned.
    if (!TakesAreas(floor->m_Mode)) {
        GSWriteReport(GS::UniString(u"計算要素の集計面積タイプが、自動作成区画に設定されていません"));
        return;
    }
    const GS::Guid guid = APIGuid2GSGuid(area->m_Head.guid);
    // A guid already listed is not added again. SetAutoArea still runs with the area's figures
    // each time.
    if (CArea2Object::SearchAutoAreaIndex(&guid, &floor->m_AutoAreaArray) < 0)
        floor->m_AutoAreaArray.push_back(guid);
    floor->m_Area2ListArray.SetAutoArea(area->GetAutoArea(m_pParam));
}

void CQuadratureFunc2::RemoveTarget(CArea2ObjectFloor* floor, CAutoAreaParam* area, CArea1ObjectPtrArray& removed,
                                    CQuadratureParam* param)
{
    // This undoes AddTarget: the guid leaves the floor's list, and the area's figures leave the
    // figure list. Those figures are gathered in removed for ReplaceFigures. The floor must not be
    // null.
    floor->m_AutoAreaArray.Remove(APIGuid2GSGuid(area->m_Head.guid));
    floor->m_Area2ListArray.Remove(area->GetAutoArea(param), &removed);
}

GSErrCode CQuadratureFunc2::ReplaceFigures(const std::vector<CArea2Object*>& elements,
                                          const CArea1ObjectPtrArray& removed)
{
    // Every figure is tried; the command answers the first failure.
    return ACAPI_CallUndoableCommand(GS::UniString(u"ソルカ[]"), [&]() -> GSErrCode {
        // Both loops run inside one undoable command, so element colours and removed figures form
        // a single undo step. The first error is kept and later ones are dropped.
        GSErrCode first = NoError;
        for (CArea2Object* element : elements) {
            const GSErrCode err = ChangeAreaColor(element);
            if (first == NoError)
                first = err;
        }
        // Null entries are skipped. Figures taken off an element are updated through ChangeParam
        // after the elements are.
        for (CArea1Object* figure : removed) {
            if (figure == nullptr)
                continue;
            const GSErrCode err = figure->ChangeParam(m_pParam, false);
            if (first == NoError)
                first = err;
        }
        return first;
    });
}

void CQuadratureFunc2::DoMsgChangeAutoAreaOperator(short dialId)
{
    CArea2Object* element = GetSelectedElement(dialId);
    if (element == nullptr)
        return;
    // The floor record is looked up once, for the selected element on the active story, and reused
    // for every row.
    CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(CGSUtil::GetActStory());
    // A value of 0 means not assigned and any other value means assigned, matching the
    // preselection in CQuadratureAutoAreaOperator::Func.
    const long long value = CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_AUTOAREA_OPERATOR);
    CArea1ObjectPtrArray removed;
    dlgcheck::ForEachSelected(dialId, ITEM_AUTOAREALIST, [&](short row) {
        CAutoAreaParam* pAutoArea = RowArea(dialId, row);
        QEL_ASSERT(pAutoArea != NULL);
        if (pAutoArea == nullptr || !TakesAreas(floor->m_Mode))
            return;
        const bool assigned = IsAssigned(floor, pAutoArea);
        // Only a change of state acts. An unassigned row with a nonzero value is added, and an
        // assigned row with 0 is removed. Example: with two rows selected, one assigned and one
        // not, choosing 1 adds only the second.
        if (!assigned && value != 0)
            AddTarget(pAutoArea, element);
        else if (assigned && value == 0)
            RemoveTarget(floor, pAutoArea, removed, m_pParam);
        SetAutoAreaListItem(dialId, row, pAutoArea);
    });
    // One undoable command covers the selected element and every figure removed from it. The lists
    // and the saved data are refreshed afterwards.
    GSWriteReport(ReplaceFigures({element}, removed));
    if (m_pAutoAreaListInfoParam != nullptr)
        m_pAutoAreaListInfoParam->SetList(false);
    SetAreaListItem(dialId);
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgClickAutoAreaTarget(short dialId)
{
    const CSelectList rows = GetSelAutoAreaList(dialId);
    // Only a single selected row opens the dialog, the same condition under which the target
    // editor shows its button.
    if (rows.m_Array.size() != 1)
        return;
    CAutoAreaParam* area = RowArea(dialId, static_cast<short>(rows.m_Array.front()));
    QEL_ASSERT(area != NULL);
    CAreaTree* pCurTree = m_pParam->GetTree();
    QEL_ASSERT(pCurTree != NULL);
    if (area == nullptr || pCurTree == nullptr)
        return;
    // The tree must have exactly one top child; otherwise nothing is shown.
    QEL_ASSERT(pCurTree->m_Child.size() == 1);
    if (pCurTree->m_Child.size() != 1)
        return;
    const short story = CGSUtil::GetActStory();
    CArea2ObjectPtrArray targets;
    // The elements currently holding this area on the active story give each dialog row its
    // starting check.
    GetAutoAreaTarget(story, area, pCurTree, targets);

    CDlgEditArea2Target dlg;
    CSelectList items;
    // Tree item IDs below the root are collected. Only element nodes, which have negative area
    // codes, become dialog rows.
    SetTreeID(dialId, DG_TVI_ROOT, items);
    for (int tv : items.m_Array) {
        auto* pTree = reinterpret_cast<CAreaTree*>(DGTreeViewGetItemUserData(dialId, ITEM_TREE, tv));
        QEL_ASSERT(pTree != NULL);
        if (pTree == nullptr || pTree->m_AreaCode >= 0)
            continue;
        CDlgEditArea2TargetWork work;
        work.m_pArea2 = dynamic_cast<CArea2Object*>(m_pParam->SearchAreaObject(pTree->m_AreaCode));
        QEL_ASSERT(work.m_pArea2 != NULL);
        if (work.m_pArea2 == nullptr)
            continue;
        // m_bOrgCheck keeps the starting state, so after the dialog only rows whose check changed
        // are acted on.
        work.m_bCheck = work.m_bOrgCheck = targets.Search(work.m_pArea2->m_Code) != nullptr;
        dlg.m_WorkArray.push_back(work);
    }
    if (dlg.DoModal() != DG_OK)
        return;

    CArea1ObjectPtrArray removed;
    std::vector<CArea2Object*> elements;
    // Every listed element, changed or not, goes to ReplaceFigures. Example: an element checked at
    // first and then unchecked is removed on its active-story floor, and its figures are
    // collected.
    for (const CDlgEditArea2TargetWork& work : dlg.m_WorkArray) {
        elements.push_back(work.m_pArea2);
        if (work.m_bOrgCheck && !work.m_bCheck)
            RemoveTarget(work.m_pArea2->m_FloorArray.SearchFloor(story), area, removed, m_pParam);
        else if (!work.m_bOrgCheck && work.m_bCheck)
            AddTarget(area, work.m_pArea2);
    }
    GSWriteReport(ReplaceFigures(elements, removed));
    // Both lists are rebuilt, since the assignment changes the target text of rows and the
    // contents of elements.
    SetAreaListItem(dialId);
    SetAutoAreaListItem(dialId);
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

// ---------------------------------------------------------------------------
// Targets and sorting

void CQuadratureFunc2::GetAutoAreaTarget(short story, CAutoAreaParam* area, CAreaTree* node,
                                         CArea2ObjectPtrArray& targets)
{
    // A depth-first walk collects, in tree order, each element node whose floor on the given story
    // is automatic and lists the area. Every child is descended into, whatever its kind.
    if (node == nullptr || area == nullptr)
        return;
    for (CAreaTree& child : node->m_Child) {
        if (child.m_AreaCode < 0) {
            CAreaObject* pAreaObject = m_pParam->SearchAreaObject(child.m_AreaCode);
            QEL_ASSERT(pAreaObject != NULL);
            // Objects that are not CArea2Object cast to null and are skipped.
            if (auto* element = dynamic_cast<CArea2Object*>(pAreaObject)) {
                CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(story);
                if (TakesAreas(floor->m_Mode) && IsAssigned(floor, area))
                    targets.push_back(element);
            }
        }
        GetAutoAreaTarget(story, area, &child, targets);
    }
}

GS::UniString CQuadratureFunc2::GetAutoAreaTarget(CAutoAreaParam* area)
{
    // Without a tree the text is empty. Otherwise the names of the collected elements are joined
    // in tree order.
    CAreaTree* pCurTree = m_pParam->GetTree();
    QEL_ASSERT(pCurTree != NULL);
    if (pCurTree == nullptr)
        return GS::UniString();
    QEL_ASSERT(pCurTree->m_Child.size() == 1);
    CArea2ObjectPtrArray targets;
    GetAutoAreaTarget(CGSUtil::GetActStory(), area, pCurTree, targets);
    std::vector<GS::UniString> names;
    for (const CArea2Object* element : targets)
        names.push_back(element->m_NameArray.m_CommonName);
    return JoinNames(names);
}

bool CQuadratureFunc2::CheckSortAutoAreaList(short dialId, short headerItem, int row1, int row2, short direction)
{
    // Row numbers are narrowed to short. When either row has no area, the answer is false, so
    // neither is ordered ahead of the other.
    CAutoAreaParam* a = RowArea(dialId, static_cast<short>(row1));
    CAutoAreaParam* b = RowArea(dialId, static_cast<short>(row2));
    if (a == nullptr || b == nullptr)
        return false;
    auto key = [&](CAutoAreaParam* area) -> GS::UniString {
        switch (headerItem) {
        case COL_NAME: return area->GetName();
        case COL_CATEGORY: return area->GetZoneCategory();
        case COL_LAYER: return LayerName(area);
        // The operator column is keyed by the area's room name.
        case COL_OPERATOR: return area->GetRoomName();
        default: return GetAutoAreaTarget(area);
        }
    };
    // Headers outside 1 to 5, including the button column, do not sort.
    if (headerItem < COL_NAME || headerItem > COL_TARGET)
        return false;
    const GS::UniString ka = key(a);
    const GS::UniString kb = key(b);
    // A direction of 1 puts the larger key first, and any other value the smaller. Example: with
    // keys "B" and "A", direction 1 answers true.
    return direction == 1 ? ka > kb : ka < kb;
}
