// The detail list of the schedule tree palette: every figure of the current
// story, and how the element selected in the tree sums it.
#include "addon/palettes/QuadratureFunc2.hpp"

#include "addon/dialogs/DlgCheckList.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/palettes/QuadratureFunc2Editors.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace {

using F2 = CQuadratureFunc2;

// Positions of the detail list's columns.
enum DetailColumn : short {
    COL_FIGURE = 1,
    COL_OPERATOR = 2,
    COL_AREA = 3,
    COL_ROUNDTYPE = 4,
    COL_ROUNDAREA = 5,
    COL_AUTOAREA = 6,
    COL_TARGET = 7
};

// Rows of figures on another layer than the pattern's.
constexpr std::uint16_t kGrey = 50000;

CArea1Object* RowFigure(short dialId, short row)
{
    return reinterpret_cast<CArea1Object*>(DGListGetItemUserData(dialId, F2::ITEM_DETAILLIST, row));
}

// The element's entry of the figure on the current story; none without an
// element.
CArea2List* EntryOf(CArea2Object* element, CArea1Object* figure)
{
    if (element == nullptr)
        return nullptr;
    return element->m_FloorArray.SearchFloor(CGSUtil::GetActStory())->m_Area2ListArray.Search(figure);
}

// The name of the automatic area that made the figure, on the current story.
GS::UniString AutoAreaName(CFloorParam* story, const CArea1Object* figure)
{
    CAutoAreaParam* area =
        story != nullptr ? story->m_AutoAreaArray.Search(GSGuid2APIGuid(figure->m_AutoArea.m_Guid)) : nullptr;
    return area != nullptr ? area->GetName() : GS::UniString();
}

bool TakesFigures(CArea2ObjectFloor::MODE mode)
{
    return mode == CArea2ObjectFloor::MODE_LIST || mode == CArea2ObjectFloor::MODE_AUTO_LIST;
}

} // namespace

// ---------------------------------------------------------------------------
// The cell editors of the two lists of rows that are not tree nodes

CQuadratureFunc2RowEditor::CQuadratureFunc2RowEditor(CQuadratureFunc2* palette, short dialId, short listItem,
                                                     short width, const GS::UniChar* title, short justFlag,
                                                     short editItem) :
    CDGListItemParamCore(dialId, listItem, width, title, justFlag, editItem, 0),
    m_pParam(palette->Document()), m_pPalette(palette)
{
}

void CQuadratureFunc2RowEditor::Detach(short column)
{
    DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, 0);
}

void CQuadratureFunc2RowEditor::Lay(short row, short column)
{
    SetItemSize(row, column);
    DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, m_EditItem);
}

// Func runs with writeText true to fill a cell's text while a row is filled, and with false to put
// the operator pop-up over the cell or take it away.
void CQuadratureDetail2Operator::Func(short row, short column, bool writeText)
{
    // List rows are 1-based, so a row of 0 or less is not a list row and nothing is done.
    if (row < 1)
        return;
    CArea1Object* pObject = RowFigure(m_DialogID, row);
    QEL_ASSERT(pObject != NULL);
    CArea2Object* element = m_pPalette->GetSelectedElement(m_DialogID);
    // Without a figure on the row or a selected element, the cell is blanked when writing text, or
    // else the editor is taken off the column.
    if (pObject == nullptr || element == nullptr) {
        if (writeText)
            DGListSetItemText(m_DialogID, m_ListItem, row, column, GS::UniString());
        else
            Detach(column);
        return;
    }
    CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(CGSUtil::GetActStory());
    // The entry is null while the element does not sum the figure yet; the cell text is then
    // empty.
    CArea2List* entry = floor->m_Area2ListArray.Search(pObject);
    if (writeText) {
        DGListSetItemText(m_DialogID, m_ListItem, row, column,
                          entry != nullptr ? entry->GetOperatorStr(m_pParam) : GS::UniString());
        return;
    }
    // Manual mode takes no figures, so the pop-up is removed; any other mode leaves the column as
    // it is.
    switch (floor->m_Mode) {
    case CArea2ObjectFloor::MODE_LIST:
    case CArea2ObjectFloor::MODE_AUTO:
    case CArea2ObjectFloor::MODE_AUTO_LIST:
        // Also without an entry: choosing an operator adds the figure.
        Lay(row, column);
        // The pop-up is preset to the entry's operator, or to OPERATOR_NONE for a figure the
        // element does not sum yet.
        CDGDlgCore::PopUpSelectItemUserData(m_DialogID, m_EditItem,
                                            entry != nullptr ? entry->m_Operator : COperatorTable::OPERATOR_NONE);
        break;
    case CArea2ObjectFloor::MODE_MANUAL:
        Detach(column);
        break;
    default:
        break;
    }
}

// Unlike the operator, the rounding type only edits existing entries: without an entry the editor
// is removed.
void CQuadratureDetail2RoundType::Func(short row, short column, bool writeText)
{
    if (row < 1)
        return;
    CArea1Object* pObject = RowFigure(m_DialogID, row);
    QEL_ASSERT(pObject != NULL);
    // A null figure and a missing selected element both give a null entry.
    CArea2List* entry = pObject != nullptr ? EntryOf(m_pPalette->GetSelectedElement(m_DialogID), pObject) : nullptr;
    if (writeText) {
        DGListSetItemText(m_DialogID, m_ListItem, row, column,
                          entry != nullptr ? entry->GetRoundTypeStr(m_pParam) : GS::UniString());
        return;
    }
    if (entry == nullptr) {
        Detach(column);
        return;
    }
    Lay(row, column);
    CDGDlgCore::PopUpSelectItemUserData(m_DialogID, m_EditItem, entry->m_RoundType);
}

// ---------------------------------------------------------------------------
// Columns and rows

CArea2Object* CQuadratureFunc2::GetSelectedElement(short dialId)
{
    // Only nodes with a negative area code stand for calculation elements; a missing node or a
    // code of 0 or more gives null.
    CAreaTree* node = GetSelectedTreeItem(dialId);
    if (node == nullptr || node->m_AreaCode >= 0)
        return nullptr;
    // dynamic_cast gives null when the found object is not a CArea2Object.
    auto* pArea2 = dynamic_cast<CArea2Object*>(m_pParam->SearchAreaObject(node->m_AreaCode));
    QEL_ASSERT(pArea2 != NULL);
    return pArea2;
}

void CQuadratureFunc2::SetDetailListHeader(short dialId)
{
    // The header is built once; a second call returns and keeps the existing items.
    QEL_ASSERT(!m_pDetailListInfoParam);
    if (m_pDetailListInfoParam != nullptr)
        return;
    using namespace func2just;
    const short list = ITEM_DETAILLIST;
    // The order of the items gives the DetailColumn numbers, so the first item is column 1; only
    // the operator and rounding-type items have an edit item, and SetDetailListItem calls Func
    // just on those.
    m_pDetailListInfoParam = new CDGListItemParamArray(dialId, list);
    m_pDetailListInfoParam->m_Items = {
        new CDGListItemParamCore(dialId, list, 50, u"求積図形", kLeft, 0, 0),
        new CQuadratureDetail2Operator(this, dialId, list, 100, u"計算式", kRight, ITEM_DETAIL_OPERATOR),
        new CDGListItemParamCore(dialId, list, 80, u"面積", kRight, 0, 0),
        new CQuadratureDetail2RoundType(this, dialId, list, 70, u"端数処理", kCenter, ITEM_DETAIL_ROUNDTYPE),
        new CDGListItemParamCore(dialId, list, 80, u"端数処理後面積", kRight, 0, 0),
        new CDGListItemParamCore(dialId, list, 80, u"自動", kRight, 0, 0),
        new CDGListItemParamCore(dialId, list, 80, u"割当先", kLeft, 0, 0),
        new CDGListItemParamCore(dialId, list, 0, u"", kRight, 0, 0),
    };
    // Saved header positions are loaded after the items exist, so they apply to these columns.
    m_pDetailListInfoParam->LoadHeaderPosition(m_ResID);
    m_pDetailListInfoParam->InitializeList(false);
}

void CQuadratureFunc2::SetDetailListItem(short dialId)
{
    CFloorParam* story = CurrentStory();
    // Without a current story the array is empty, so count is 0 and the list is emptied.
    const CArea1ObjectArray figures = story != nullptr ? story->m_Area1ObjectArray : CArea1ObjectArray();
    const auto count = static_cast<short>(figures.size());
    dlgcheck::SetRowCount(dialId, ITEM_DETAILLIST, count);
    // A row that no figure claims must not keep one of an earlier fill.
    for (short row = 1; row <= count; ++row)
        DGListSetItemUserData(dialId, ITEM_DETAILLIST, row, 0);
    // Each figure goes to the row after its sort index: m_SortIndex 0 fills row 1, 4 fills row 5;
    // an index outside 0 to count-1 is skipped and its row keeps user data 0.
    for (CArea1Object* pArea1 : figures) {
        if (pArea1 == nullptr)
            continue;
        QEL_ASSERT(pArea1->m_SortIndex >= 0);
        if (pArea1->m_SortIndex >= 0 && pArea1->m_SortIndex < count)
            SetDetailListItem(dialId, static_cast<short>(pArea1->m_SortIndex + 1), pArea1);
    }
    if (m_pDetailListInfoParam != nullptr)
        m_pDetailListInfoParam->HideItem();
    // Selecting item 0 clears the list's selection after every fill.
    DGListSelectItem(dialId, ITEM_DETAILLIST, 0);
    ShowDefaultRoundType(dialId);
}

void CQuadratureFunc2::SetDetailListItem(short dialId, short row, CArea1Object* figure)
{
    // Rows outside 1 to the item count and null figures are ignored, so callers may pass any row.
    if (row < 1 || row > DGListGetItemCount(dialId, ITEM_DETAILLIST) || figure == nullptr)
        return;
    // The figure is stored before the header check, so RowFigure finds it even when no header has
    // been built.
    DGListSetItemUserData(dialId, ITEM_DETAILLIST, row, reinterpret_cast<DGUserData>(figure));
    if (m_pDetailListInfoParam == nullptr)
        return;
    auto text = [&](short column, const GS::UniString& value) {
        DGListSetItemText(dialId, ITEM_DETAILLIST, row, column, value);
    };
    text(COL_FIGURE, figure->GetMarkStr(m_pParam) + figure->GetItemNoStr(m_pParam));
    const DG_RGBColor black{0, 0, 0};
    const DG_RGBColor grey{kGrey, kGrey, kGrey};
    // Figures on a layer other than the pattern's are drawn grey, with kGrey in all three
    // components.
    DGListSetItemColor(dialId, ITEM_DETAILLIST, row, figure->m_Layer == m_pParam->GetLayer() ? black : grey);
    const auto& columns = m_pDetailListInfoParam->m_Items;
    // The column number is k + 1; only columns with an edit item write their text through Func.
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (columns[k]->m_EditItem != 0)
            columns[k]->Func(row, static_cast<short>(k + 1), true);
    }
    // The selected element is looked up once per row and gives both area cells.
    CArea2List* entry = EntryOf(GetSelectedElement(dialId), figure);
    text(COL_AREA, entry != nullptr ? entry->GetOrgAreaStr(m_pParam) : GS::UniString());
    text(COL_ROUNDAREA, entry != nullptr ? entry->GetRoundAreaStr(m_pParam) : GS::UniString());
    text(COL_AUTOAREA, AutoAreaName(CurrentStory(), figure));
    // The target column lists every element of the whole tree that sums the figure.
    text(COL_TARGET, GetArea1Target(dialId, figure));
}

CSelectList CQuadratureFunc2::GetSelDetailList(short dialId)
{
    return dlgcheck::GetSelList(dialId, ITEM_DETAILLIST);
}

// ---------------------------------------------------------------------------
// The pop-ups

void CQuadratureFunc2::DoMsgChangeDetailOperator(short dialId)
{
    // Nothing changes while no element is selected in the tree.
    CArea2Object* element = GetSelectedElement(dialId);
    if (element == nullptr)
        return;
    CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(CGSUtil::GetActStory());
    // Operators can only be set in the two list modes; otherwise a message is written and the list
    // reset before returning.
    if (!TakesFigures(floor->m_Mode)) {
        GSWriteReport(GS::UniString(u"計算要素の集計面積タイプが、求積区画に設定されていません"));
        if (m_pDetailListInfoParam != nullptr)
            m_pDetailListInfoParam->SetList(false);
        return;
    }
    // One operator, read from the pop-up's user data, applies to every selected row.
    const auto op = static_cast<COperatorTable::OPERATOR>(
        CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_DETAIL_OPERATOR));
    // Figures dropped from the element's list are collected here and handed to ReplaceFigures.
    CArea1ObjectPtrArray removed;
    dlgcheck::ForEachSelected(dialId, ITEM_DETAILLIST, [&](short row) {
        CArea1Object* pObject = RowFigure(dialId, row);
        QEL_ASSERT(pObject != NULL);
        if (pObject == nullptr)
            return;
        CArea2ListArray& entries = floor->m_Area2ListArray;
        CArea2List* entry = entries.Search(pObject);
        // A figure without an entry and a real operator is appended; an entry set to OPERATOR_NONE
        // is removed; any other entry takes the new operator. No entry with OPERATOR_NONE leaves
        // the list unchanged.
        if (entry == nullptr && op != COperatorTable::OPERATOR_NONE) {
            entries.push_back(CArea2List(pObject, op));
        } else if (entry != nullptr && op == COperatorTable::OPERATOR_NONE) {
            CArea1ObjectPtrArray gone;
            gone.push_back(pObject);
            entries.Remove(gone, &removed);
        } else if (entry != nullptr) {
            entry->m_Operator = op;
        }
        // The row is rewritten at once, so its operator and area cells match the changed entry.
        SetDetailListItem(dialId, row, pObject);
    });
    if (m_pDetailListInfoParam != nullptr)
        m_pDetailListInfoParam->SetList(false);
    // The area list and its columns are refreshed once after all rows, then the figures are
    // replaced and the document saved.
    SetAreaListItem(dialId);
    RefreshAreaColumns();
    GSWriteReport(ReplaceFigures({element}, removed));
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgChangeDetailRoundType(short dialId)
{
    CArea2Object* element = GetSelectedElement(dialId);
    if (element == nullptr)
        return;
    const auto type = static_cast<CRoundTypeTable::ROUNDTYPE>(
        CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_DETAIL_ROUNDTYPE));
    // ROUNDTYPE_NONE changes nothing: rows stay, the list is reset, and the function returns
    // before the refresh and save.
    if (type != CRoundTypeTable::ROUNDTYPE_NONE) {
        dlgcheck::ForEachSelected(dialId, ITEM_DETAILLIST, [&](short row) {
            CArea1Object* pObject = RowFigure(dialId, row);
            QEL_ASSERT(pObject != NULL);
            // A figure without an entry is skipped, but its row is still rewritten.
            if (CArea2List* entry = pObject != nullptr ? EntryOf(element, pObject) : nullptr)
                entry->m_RoundType = type;
            SetDetailListItem(dialId, row, pObject);
        });
    }
    if (m_pDetailListInfoParam != nullptr)
        m_pDetailListInfoParam->SetList(false);
    if (type == CRoundTypeTable::ROUNDTYPE_NONE)
        return;
    SetAreaListItem(dialId);
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

// ---------------------------------------------------------------------------
// Selection

void CQuadratureFunc2::DoMsgChangeDetailList(short dialId)
{
    // The flag is set while handling, so a selection message raised meanwhile returns at once; it
    // is cleared only after SetList.
    if (*m_bIgnoreSelection)
        return;
    *m_bIgnoreSelection = true;
    DetailListChangeSelection(dialId);
    if (m_pDetailListInfoParam != nullptr)
        m_pDetailListInfoParam->SetList(false);
    *m_bIgnoreSelection = false;
}

GSErrCode SelectRowElements(short dialId, short list, const std::function<bool(short, API_Guid&)>& elementOf)
{
    // Deselecting first makes the selection exactly the elements of the selected rows; no selected
    // rows leave nothing selected.
    ACAPI_Element_DeselectAll();
    const CSelectList rows = dlgcheck::GetSelList(dialId, list);
    if (rows.m_Array.empty())
        return NoError;
    // Room for one 32-bit row number per selected row; if allocation fails, APIERR_MEMFULL is
    // returned with everything deselected.
    GSPtr buffer = BMAllocatePtr(static_cast<GSSize>(rows.m_Array.size() * sizeof(std::int32_t)), 0, 0);
    if (buffer == nullptr)
        return APIERR_MEMFULL;
    std::copy(rows.m_Array.begin(), rows.m_Array.end(), reinterpret_cast<std::int32_t*>(buffer));
    GS::Array<API_Neig> neigs;
    for (std::size_t k = 0; k < rows.m_Array.size(); ++k) {
        API_Neig neig{};
        neig.neigID = API_ObjectID;
        // elementOf fills the guid and returns false for rows without an element, which are left
        // out.
        if (elementOf(static_cast<short>(reinterpret_cast<std::int32_t*>(buffer)[k]), neig.guid))
            neigs.Push(neig);
    }
    BMKillPtr(&buffer);
    return ACAPI_Element_Select(neigs, true);
}

GSErrCode CQuadratureFunc2::DetailListChangeSelection(short dialId)
{
    // Only the invariant of a selected element is asked here.
    GetSelectedElement(dialId);
    // Each selected row yields the element guid of its figure.
    return SelectRowElements(dialId, ITEM_DETAILLIST, [dialId](short row, API_Guid& guid) {
        CArea1Object* pObject = RowFigure(dialId, row);
        QEL_ASSERT(pObject != NULL);
        if (pObject != nullptr)
            guid = GSGuid2APIGuid(pObject->m_ElementGuid);
        return pObject != nullptr;
    });
}

// ---------------------------------------------------------------------------
// Targets and sorting

GS::UniString CQuadratureFunc2::GetArea1Target(short dialId, CArea1Object* figure)
{
    std::vector<GS::UniString> names;
    // The search starts at the tree root, so names come in tree order before being joined.
    GetArea1Target(dialId, CGSUtil::GetActStory(), figure, DG_TVI_ROOT, names);
    return JoinNames(names);
}

void CQuadratureFunc2::GetArea1Target(short dialId, short story, CArea1Object* figure, int tvItem,
                                      std::vector<GS::UniString>& names)
{
    // Walks the siblings through DG_TVG_NEXT until 0 and recurses into each item's first child;
    // the root is not walked past, its children are visited and the loop breaks.
    for (std::int32_t tv = tvItem; tv != 0; tv = DGTreeViewGetItem(dialId, ITEM_TREE, tv, DG_TVG_NEXT)) {
        auto* node = tv != DG_TVI_ROOT
                         ? reinterpret_cast<CAreaTree*>(DGTreeViewGetItemUserData(dialId, ITEM_TREE, tv))
                         : nullptr;
        // Only element nodes count; a name is added when the element's floor on the given story
        // lists the figure, so a figure summed by two elements gives two names.
        if (node != nullptr && node->m_AreaCode < 0) {
            CAreaObject* pAreaObject = m_pParam->SearchAreaObject(node->m_AreaCode);
            QEL_ASSERT(pAreaObject != NULL);
            auto* element = dynamic_cast<CArea2Object*>(pAreaObject);
            if (element != nullptr && element->m_FloorArray.SearchFloor(story)->m_Area2ListArray.Search(figure))
                names.push_back(element->m_NameArray.m_CommonName);
        }
        GetArea1Target(dialId, story, figure, DGTreeViewGetItem(dialId, ITEM_TREE, tv, DG_TVG_FIRSTCHILD), names);
        if (tv == DG_TVI_ROOT)
            break;
    }
}

// With direction 1 the result is true when row1's key is greater than row2's, otherwise when it is
// less.
bool CQuadratureFunc2::CheckSortDetailList(short dialId, short headerItem, int row1, int row2, short direction)
{
    CArea1Object* pObject1 = RowFigure(dialId, static_cast<short>(row1));
    CArea1Object* pObject2 = RowFigure(dialId, static_cast<short>(row2));
    QEL_ASSERT(pObject1 != NULL);
    QEL_ASSERT(pObject2 != NULL);
    if (pObject1 == nullptr || pObject2 == nullptr)
        return false;
    CArea2Object* element = GetSelectedElement(dialId);
    CArea2List* e1 = EntryOf(element, pObject1);
    CArea2List* e2 = EntryOf(element, pObject2);
    auto decide = [direction](const GS::UniString& a, const GS::UniString& b) {
        return direction == 1 ? a > b : a < b;
    };
    auto entries = [&](GS::UniString (CArea2List::*key)(CQuadratureParam*) const) {
        // If either figure has no entry in the selected element, the comparison is false.
        return e1 != nullptr && e2 != nullptr && decide((e1->*key)(m_pParam), (e2->*key)(m_pParam));
    };
    switch (headerItem) {
    case COL_FIGURE: {
        // Only a result of 1 or -1 counts; equal figures give false in both directions.
        const int order = m_pParam->CompareASCII(pObject1, pObject2);
        return direction == 1 ? order == 1 : order == -1;
    }
    case COL_OPERATOR: return entries(&CArea2List::GetOperatorStr);
    case COL_AREA: return entries(&CArea2List::GetOrgAreaStr);
    case COL_ROUNDTYPE: return entries(&CArea2List::GetRoundTypeStr);
    case COL_ROUNDAREA: return entries(&CArea2List::GetRoundAreaStr);
    case COL_AUTOAREA:
        // The automatic-area and target columns compare the same strings the cells show.
        return decide(AutoAreaName(CurrentStory(), pObject1), AutoAreaName(CurrentStory(), pObject2));
    case COL_TARGET: return decide(GetArea1Target(dialId, pObject1), GetArea1Target(dialId, pObject2));
    default: return false;
    }
}
