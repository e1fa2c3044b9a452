/*
 * Builds, fills and sorts the area list, whose rows show the calculation tree's nodes, and sorts
 * the other two lists by header clicks. SetAreaListHeader rebuilds the columns from the document's
 * visible column records, pairing each editable id with a cell editor. SetAreaListItem then walks
 * the tree and puts each node in the row given by its object's sort index, so a row's order is
 * kept in the objects, not in the tree. A selection in the list is mirrored into the tree under
 * the shared m_bIgnoreSelection flag. A header click reorders rows by swapping their user data,
 * writes the new order back and saves.
 */
#include "addon/palettes/QuadratureFunc2.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "addon/palettes/QuadratureFunc2Editors.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

#include "DGGraphix.h"

#include <algorithm>
#include <functional>

namespace {

using func2just::kCenter;
using func2just::kLeft;
using func2just::kRight;

// One column of the area list by its id.
struct ColumnLayout {
    // Column id, matched against CAreaListItem::m_Id; the column built from it carries the id as
    // m_Reserved.
    int id;
    short width;
    short just;
    // Dialog control placed over the cell for editing; 0 makes the column read-only, filled as
    // plain text by SetAreaListItem.
    short editItem;
};

// Ids 3 and 10 have no editor because their text is computed: mark plus item number, and rounded
// area on the active story.
constexpr ColumnLayout kColumns[] = {
    {1, 40, kLeft, CQuadratureFunc2::ITEM_AREA_ITEMTYPE1},
    {2, 60, kLeft, CQuadratureFunc2::ITEM_AREA_ITEMTYPE2},
    {3, 60, kLeft, 0},
    {4, 40, kCenter, CQuadratureFunc2::ITEM_AREA_OPERATOR},
    {5, 100, kLeft, CQuadratureFunc2::ITEM_AREA_NAME},
    {6, 70, kLeft, CQuadratureFunc2::ITEM_AREA_LISTTYPE},
    {7, 100, kLeft, CQuadratureFunc2::ITEM_AREA_EQUATION},
    {8, 80, kRight, CQuadratureFunc2::ITEM_AREA_ORGAREA},
    {9, 70, kCenter, CQuadratureFunc2::ITEM_AREA_ROUNDTYPE},
    {10, 90, kRight, 0},
    {11, 70, kCenter, CQuadratureFunc2::ITEM_AREA_SHOWTOTAL},
    {12, 70, kCenter, CQuadratureFunc2::ITEM_AREA_AUTOCR},
    {13, 70, kLeft, CQuadratureFunc2::ITEM_AREA_BLDTYPE},
    {14, 70, kLeft, CQuadratureFunc2::ITEM_AREA_BLDDIGIT},
    {15, 70, kLeft, CQuadratureFunc2::ITEM_AREA_FLRTYPE},
    {16, 70, kLeft, CQuadratureFunc2::ITEM_AREA_FLRDIGIT},
    {17, 70, kLeft, CQuadratureFunc2::ITEM_AREA_AREATYPE},
    {18, 50, kLeft, CQuadratureFunc2::ITEM_AREA_COLOR},
};

// The colour column's tab field is the only one SetAreaListHeader flags for updating.
constexpr int kColorColumn = 18;

// Linear search over kColumns; null for an id not in the table, which SetAreaListHeader then
// skips.
const ColumnLayout* LayoutOf(int id)
{
    for (const ColumnLayout& layout : kColumns) {
        if (layout.id == id)
            return &layout;
    }
    return nullptr;
}

// Returns a new column owned by m_pListInfoParam->m_Items, which SetAreaListHeader deletes on the
// next rebuild. Ids with no editor class, 3 and 10 among them, become plain core columns with edit
// item 0.
CDGListItemParamCore* MakeColumn(CQuadratureFunc2* palette, short dialId, const ColumnLayout& layout,
                                 const GS::UniChar* title)
{
    const short list = CQuadratureFunc2::ITEM_AREALIST;
    const auto id = static_cast<short>(layout.id);
    // The null tag pointer only carries the editor type and is never dereferenced; every editor
    // class must take this same constructor argument list.
    auto make = [&](auto* tag) -> CDGListItemParamCore* {
        using Editor = std::remove_pointer_t<decltype(tag)>;
        return new Editor(palette, dialId, list, layout.width, title, layout.just, layout.editItem, id);
    };
    switch (layout.id) {
    case 1: return make(static_cast<CQuadratureFunc2ItemType1*>(nullptr));
    case 2: return make(static_cast<CQuadratureFunc2ItemType2*>(nullptr));
    case 4: return make(static_cast<CQuadratureFunc2Operator*>(nullptr));
    case 5: return make(static_cast<CQuadratureFunc2Name*>(nullptr));
    case 6: return make(static_cast<CQuadratureFunc2ListType*>(nullptr));
    case 7: return make(static_cast<CQuadratureFunc2Equation*>(nullptr));
    case 8: return make(static_cast<CQuadratureFunc2OrgArea*>(nullptr));
    case 9: return make(static_cast<CQuadratureFunc2RoundType*>(nullptr));
    case 11: return make(static_cast<CQuadratureFunc2ShowTotal*>(nullptr));
    case 12: return make(static_cast<CQuadratureFunc2AutoCr*>(nullptr));
    case 13: return make(static_cast<CQuadratureFunc2BldRoundType*>(nullptr));
    case 14: return make(static_cast<CQuadratureFunc2BldRoundDigit*>(nullptr));
    case 15: return make(static_cast<CQuadratureFunc2FlrRoundType*>(nullptr));
    case 16: return make(static_cast<CQuadratureFunc2FlrRoundDigit*>(nullptr));
    case 17: return make(static_cast<CQuadratureFunc2AreaType*>(nullptr));
    case 18: return make(static_cast<CQuadratureFunc2AreaColor*>(nullptr));
    default: return new CDGListItemParamCore(dialId, list, layout.width, title, layout.just, 0, id);
    }
}

// The row's user data is the tree node stored by SetAreaListItem; a row left at 0 yields null.
CAreaTree* RowNode(short dialId, short row)
{
    return reinterpret_cast<CAreaTree*>(DGListGetItemUserData(dialId, CQuadratureFunc2::ITEM_AREALIST, row));
}

CAreaTree* TreeNode(short dialId, std::int32_t tvItem)
{
    return reinterpret_cast<CAreaTree*>(DGTreeViewGetItemUserData(dialId, CQuadratureFunc2::ITEM_TREE, tvItem));
}

// -1, 0 or 1 as a is below, equal to or above b.
template <class T>
int Compare(const T& a, const T& b)
{
    // Uses only operator<, so ints, doubles and strings all work; Compare(3, 5) gives -1,
    // Compare(5, 5) gives 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Columns

void CQuadratureFunc2::SetAreaListHeader(short dialId)
{
    // Before a column object is deleted, its tab is unhooked from its edit control and update
    // flag, so the list keeps no link to a freed editor.
    if (m_pListInfoParam != nullptr) {
        for (std::size_t k = 0; k < m_pListInfoParam->m_Items.size(); ++k) {
            DGListSetDialItemOnTabField(dialId, ITEM_AREALIST, static_cast<short>(k + 1), 0);
            DGListSetTabFieldUpdateFlag(dialId, ITEM_AREALIST, static_cast<short>(k + 1), false);
            delete m_pListInfoParam->m_Items[k];
        }
        m_pListInfoParam->m_Items.clear();
    } else {
        m_pListInfoParam = new CDGListItemParamArray(dialId, ITEM_AREALIST);
    }
    // Every record's m_pColumn is cleared first, so hidden or unknown records never keep a pointer
    // to a column deleted above.
    for (CAreaListItem& record : m_pParam->m_AreaListItemArray) {
        record.m_pColumn = nullptr;
        const ColumnLayout* layout = LayoutOf(record.m_Id);
        if (layout == nullptr)
            continue;
        // Visible records get columns in record order. A hidden editable column has its control
        // hidden too, so it cannot stay over the list.
        if (record.m_bVisible) {
            record.m_pColumn = MakeColumn(this, dialId, *layout, record.m_Label.ToUStr());
            m_pListInfoParam->m_Items.push_back(record.m_pColumn);
        } else if (layout->editItem != 0) {
            DGHideItem(dialId, layout->editItem);
        }
    }
    // A trailing zero-width column with id 0 and no record; CheckSortAreaList finds no record for
    // it and sorts nothing.
    m_pListInfoParam->m_Items.push_back(new CDGListItemParamCore(dialId, ITEM_AREALIST, 0, u"", kRight, 0, 0));

    // Stored header positions are loaded under the resource id before the list is initialised with
    // the new columns.
    m_pListInfoParam->LoadHeaderPosition(m_ResID);
    m_pListInfoParam->InitializeList(false);

    // Only the pushable flag is forced on, so header clicks reach DoMsgListHeaderClick; the
    // sizeable and dragable flags stay as they were.
    bool sizeable = false, pushable = false, dragable = false;
    DGListGetHeaderFlags(dialId, ITEM_AREALIST, &sizeable, &pushable, &dragable);
    DGListSetHeaderFlags(dialId, ITEM_AREALIST, sizeable, true, dragable);
    for (std::size_t k = 0; k < m_pListInfoParam->m_Items.size(); ++k) {
        const auto tab = static_cast<short>(k + 1);
        const CDGListItemParamCore* column = m_pListInfoParam->m_Items[k];
        // Read-only columns get italic headers.
        if (column->m_EditItem == 0)
            DGListSetHeaderItemFont(dialId, ITEM_AREALIST, tab,
                                    static_cast<short>(DGListGetHeaderItemFont(dialId, ITEM_AREALIST, tab) |
                                                       DG_IS_HEADER_ITALIC));
        if (column->m_Reserved == kColorColumn)
            DGListSetTabFieldUpdateFlag(dialId, ITEM_AREALIST, tab, true);
    }
}

// ---------------------------------------------------------------------------
// Rows

void CQuadratureFunc2::SetTreeID(short dialId, int tvItem, CSelectList& items)
{
    // Pre-order walk: each item, then its children, then its next sibling, ending when DG_TVG_NEXT
    // returns 0. For a root with children A (holding A1) and B it collects A, A1, B. The root is
    // not collected, and the walk stops after its children.
    for (std::int32_t tv = tvItem; tv != 0; tv = DGTreeViewGetItem(dialId, ITEM_TREE, tv, DG_TVG_NEXT)) {
        if (tv != DG_TVI_ROOT)
            items.m_Array.push_back(tv);
        SetTreeID(dialId, DGTreeViewGetItem(dialId, ITEM_TREE, tv, DG_TVG_FIRSTCHILD), items);
        if (tv == DG_TVI_ROOT)
            break;
    }
}

void CQuadratureFunc2::SetAreaListItem(short dialId)
{
    CSelectList items;
    SetTreeID(dialId, DG_TVI_ROOT, items);
    // One row per tree item; surplus rows are deleted from the bottom and missing ones appended.
    const auto wanted = static_cast<short>(items.m_Array.size());
    short rows = DGListGetItemCount(dialId, ITEM_AREALIST);
    for (; rows > wanted; --rows)
        DGListDeleteItem(dialId, ITEM_AREALIST, rows);
    for (; rows < wanted; ++rows)
        DGListInsertItem(dialId, ITEM_AREALIST, DG_LIST_BOTTOM);
    // No row may keep a node of an earlier tree.
    for (short row = 1; row <= rows; ++row)
        DGListSetItemUserData(dialId, ITEM_AREALIST, row, 0);

    // Each node goes to row m_SortIndex + 1 (sort index 0 gives row 1), not to its tree position.
    // A node without an object or with an out-of-range index leaves its row without a node. Two
    // nodes with the same index share a row, and the later one wins.
    for (int tv : items.m_Array) {
        CAreaTree* pTree = TreeNode(dialId, tv);
        QEL_ASSERT(pTree != NULL);
        if (pTree == nullptr)
            continue;
        CAreaObject* object = m_pParam->SearchAreaObject(pTree->m_AreaCode);
        if (object == nullptr)
            continue;
        QEL_ASSERT(object->m_SortIndex >= 0);
        if (object->m_SortIndex >= 0 && object->m_SortIndex < rows)
            SetAreaListItem(dialId, static_cast<short>(object->m_SortIndex + 1), pTree);
    }
    // After the rows come the tree items, the default rounding text and the column editors.
    UpdateTreeItem(dialId);
    ShowDefaultRoundType(dialId);
    RefreshAreaColumns();
}

// The node pointer is stored before the object lookup, so the row points at its node even when
// that lookup fails.
void CQuadratureFunc2::SetAreaListItem(short dialId, short row, CAreaTree* node)
{
    DGListSetItemUserData(dialId, ITEM_AREALIST, row, reinterpret_cast<DGUserData>(node));
    CAreaObject* object = m_pParam->SearchAreaObject(node->m_AreaCode);
    QEL_ASSERT(object != NULL);
    if (object == nullptr || m_pListInfoParam == nullptr)
        return;
    const short story = CGSUtil::GetActStory();
    for (std::size_t k = 0; k < m_pListInfoParam->m_Items.size(); ++k) {
        CDGListItemParamCore* column = m_pListInfoParam->m_Items[k];
        const auto tab = static_cast<short>(k + 1);
        // Editable columns fill their own cell through Func; read-only columns other than ids 3
        // and 10 get empty text.
        if (column->m_EditItem > 0) {
            column->Func(row, tab, true);
            continue;
        }
        GS::UniString text;
        if (column->m_Reserved == 3)
            text = object->GetMarkStr(m_pParam) + object->GetItemNoStr(m_pParam);
        else if (column->m_Reserved == 10)
            text = object->GetRoundAreaStr(m_pParam, node, story);
        DGListSetItemText(dialId, ITEM_AREALIST, row, tab, text);
    }
}

// DGListGetSelected returns the first selected row at or after the given one, or 0; the rows come
// back ascending.
CSelectList CQuadratureFunc2::GetSelAreaList(short dialId)
{
    CSelectList rows;
    for (short row = DGListGetSelected(dialId, ITEM_AREALIST, 1); row != 0;
         row = DGListGetSelected(dialId, ITEM_AREALIST, static_cast<short>(row + 1)))
        rows.m_Array.push_back(row);
    return rows;
}

// Clears the host's element selection first. With no rows selected it stops there, and the tree
// selection is left as it was.
GSErrCode CQuadratureFunc2::ListChangeSelection(short dialId)
{
    ACAPI_Element_DeselectAll();
    const CSelectList rows = GetSelAreaList(dialId);
    if (rows.m_Array.empty())
        return NoError;
    // The selected row numbers are copied into a host buffer; if allocation fails, the call
    // returns APIERR_MEMFULL before the tree is touched.
    GSPtr buffer = BMAllocatePtr(static_cast<GSSize>(rows.m_Array.size() * sizeof(std::int32_t)), 0, 0);
    if (buffer == nullptr)
        return APIERR_MEMFULL;
    std::copy(rows.m_Array.begin(), rows.m_Array.end(), reinterpret_cast<std::int32_t*>(buffer));
    // The tree selection is cleared, then each selected row's node is found from the root and
    // selected, so the tree follows the list.
    DGTreeViewSelectItem(dialId, ITEM_TREE, DG_TVI_NONE);
    for (std::size_t k = 0; k < rows.m_Array.size(); ++k) {
        CAreaTree* pTree = RowNode(dialId, static_cast<short>(reinterpret_cast<std::int32_t*>(buffer)[k]));
        QEL_ASSERT(pTree != NULL);
        if (pTree != nullptr)
            SelectTreeItem(dialId, DG_TVI_ROOT, pTree);
    }
    BMKillPtr(&buffer);
    return NoError;
}

void CQuadratureFunc2::DoMsgChangeAreaList(short dialId)
{
    // The flag is shared with the palette's other handlers; while it is set, selection events
    // raised by the tree changes below do not mirror back into the list.
    if (*m_bIgnoreSelection)
        return;
    *m_bIgnoreSelection = true;
    ListChangeSelection(dialId);
    RefreshAreaColumns();
    *m_bIgnoreSelection = false;
}

void CQuadratureFunc2::ShowDefaultRoundType(short dialId)
{
    DGSetItemText(dialId, ITEM_DEFAULTROUND, m_pParam->GetDefaultStr(*m_pParam->GetArea2ListDefaultRoundType()));
}

// ---------------------------------------------------------------------------
// Sorting by a header click

bool CQuadratureFunc2::CheckSortAreaList(short dialId, short headerItem, int row1, int row2, short direction)
{
    CAreaTree* n1 = RowNode(dialId, static_cast<short>(row1));
    CAreaTree* n2 = RowNode(dialId, static_cast<short>(row2));
    CAreaObject* a = n1 != nullptr ? m_pParam->SearchAreaObject(n1->m_AreaCode) : nullptr;
    CAreaObject* b = n2 != nullptr ? m_pParam->SearchAreaObject(n2->m_AreaCode) : nullptr;
    if (a == nullptr || b == nullptr)
        return false;
    // Header items count from 1, visible records from 0; the trailing
    // column has no record and sorts nothing.
    CAreaListItem* record = m_pParam->m_AreaListItemArray.SearchActIndex(headerItem - 1);
    if (record == nullptr)
        return false;
    const short story = CGSUtil::GetActStory();
    CQuadratureParam* doc = m_pParam;
    auto element = [](CAreaObject* o) { return dynamic_cast<CArea2Object*>(o); };
    auto folderTyped = [story](CAreaObject* o) {
        auto* folder = dynamic_cast<CArea4Object*>(o);
        return folder != nullptr && folder->m_ManualEquationArray.Search(story) != nullptr;
    };
    int order = 0;
    switch (record->m_Id) {
    case 1: order = Compare<int>(a->m_ItemType1, b->m_ItemType1); break;
    case 2: order = Compare<int>(a->m_ItemType2, b->m_ItemType2); break;
    case 3: order = doc->CompareASCII(a, b); break;
    // The operator and ids 13 to 16 come from the tree nodes, the other keys from the area
    // objects. Ids 13 and 15 compare rounding-type names, not numbers.
    case 4: order = Compare(n1->m_Operator, n2->m_Operator); break;
    case 5: order = Compare(a->m_NameArray.m_CommonName, b->m_NameArray.m_CommonName); break;
    case 6: {
        // Anything that is not an element keys as -1, so under direction 1 such rows end up before
        // the elements.
        auto key = [&](CAreaObject* o) { return element(o) != nullptr ? static_cast<int>(o->m_ListType) : -1; };
        order = Compare(key(a), key(b));
        break;
    }
    case 7: order = Compare(a->GetEquation(doc, story, false, 0), b->GetEquation(doc, story, false, 0)); break;
    case 8: order = Compare(a->GetOrgArea(doc, story), b->GetOrgArea(doc, story)); break;
    case 9: order = Compare<int>(a->m_RoundType, b->m_RoundType); break;
    case 10: order = Compare(a->GetRoundArea(doc, n1, story), b->GetRoundArea(doc, n2, story)); break;
    case 11: {
        auto key = [&](CAreaObject* o) { return element(o) != nullptr ? static_cast<int>(element(o)->m_ShowTotal) : 0; };
        order = Compare(key(a), key(b));
        break;
    }
    case 12: {
        // A folder with a manual equation on the active story keys -1, below objects with
        // automatic creation off (0) or on (1).
        auto key = [&](CAreaObject* o) { return folderTyped(o) ? -1 : (o->m_bAutoCr ? 1 : 0); };
        order = Compare(key(a), key(b));
        break;
    }
    case 13:
        order = Compare(doc->m_RoundTypeTable.GetRoundTypeStr(static_cast<CRoundTypeTable::ROUNDTYPE>(n1->m_RoundTypeAll.m_RoundType)),
                        doc->m_RoundTypeTable.GetRoundTypeStr(static_cast<CRoundTypeTable::ROUNDTYPE>(n2->m_RoundTypeAll.m_RoundType)));
        break;
    case 14: order = Compare(n1->m_RoundTypeAll.m_Digit, n2->m_RoundTypeAll.m_Digit); break;
    case 15:
        order = Compare(doc->m_RoundTypeTable.GetRoundTypeStr(static_cast<CRoundTypeTable::ROUNDTYPE>(n1->m_RoundTypeFloor.m_RoundType)),
                        doc->m_RoundTypeTable.GetRoundTypeStr(static_cast<CRoundTypeTable::ROUNDTYPE>(n2->m_RoundTypeFloor.m_RoundType)));
        break;
    case 16: order = Compare(n1->m_RoundTypeFloor.m_Digit, n2->m_RoundTypeFloor.m_Digit); break;
    case 17: {
        auto key = [&](CAreaObject* o) {
            return element(o) != nullptr ? static_cast<int>(element(o)->m_FloorArray.SearchFloor(story)->m_Mode) : 0;
        };
        order = Compare(key(a), key(b));
        break;
    }
    case 18: order = Compare(a->m_Color, b->m_Color); break;
    default: return false;
    }
    // Direction 1 swaps when row1's key is larger, giving ascending order, and direction 2 the
    // reverse. Keys 5 and 3 under direction 1 give order 1, so the rows swap and 3 moves up.
    return direction == 1 ? order > 0 : order < 0;
}

// Exchange sort: row f is compared with every later row and swapped whenever less says so, so row
// f is final when its pass ends. Keys [3,1,2] ascending become [1,3,2], then [1,2,3]. afterRow
// runs once per finished row, and any error it returns stops the sort, leaving later rows as they
// are.
template <class Less, class Swap, class AfterRow>
void CQuadratureFunc2::SortRows(short dialId, short list, short headerItem, short direction, Less less, Swap swap,
                                AfterRow afterRow)
{
    const short rows = DGListGetItemCount(dialId, list);
    for (short f = 1; f <= rows; ++f) {
        for (short i = static_cast<short>(f + 1); i <= rows; ++i) {
            if (less(dialId, headerItem, f, i, direction))
                swap(f, i);
        }
        if (afterRow(f) != NoError)
            return;
    }
}

bool CQuadratureFunc2::DoMsgListHeaderClick(short dialId, short item, DG::ListBoxHeaderEventArg* arg)
{
    // Clicks on other items, or without event data, are ignored and still answered true.
    if (arg == nullptr || (item != ITEM_AREALIST && item != ITEM_DETAILLIST && item != ITEM_AUTOAREALIST))
        return true;
    const short list = item;
    const short headerItem = arg->headerItem;

    // Rows move during the sort, so the selection is remembered by user data and restored
    // afterwards by reselect.
    std::vector<DGUserData> remembered;
    for (short row = DGListGetSelected(dialId, list, 1); row != 0;
         row = DGListGetSelected(dialId, list, static_cast<short>(row + 1)))
        remembered.push_back(DGListGetItemUserData(dialId, list, row));

    QEL_ASSERT(!*m_bIgnoreSelection);
    // Cell editors are hidden before rows change under them.
    if (list == ITEM_AREALIST && m_pListInfoParam != nullptr)
        m_pListInfoParam->HideItem();
    if (list == ITEM_AUTOAREALIST && m_pAutoAreaListInfoParam != nullptr)
        m_pAutoAreaListInfoParam->HideItem();
    DGListSelectItem(dialId, list, 0);

    // The arrow cycles: none or 2 becomes 1, and 1 becomes 2, so the first click sorts ascending.
    // Every other header loses its arrow.
    short direction = DGListGetHeaderItemArrowType(dialId, list, headerItem);
    if (direction == 0 || direction == 2)
        direction = 1;
    else if (direction == 1)
        direction = 2;
    const short headers = DGListGetHeaderItemCount(dialId, list);
    for (short h = 1; h <= headers; ++h)
        DGListSetHeaderItemArrowType(dialId, list, h, h == headerItem ? direction : 0);

    // Only the user data pointers change places; each branch refills the row texts afterwards.
    auto swapUserData = [dialId, list](short f, short i) {
        const DGUserData a = DGListGetItemUserData(dialId, list, f);
        DGListSetItemUserData(dialId, list, f, DGListGetItemUserData(dialId, list, i));
        DGListSetItemUserData(dialId, list, i, a);
    };
    auto reselect = [&]() {
        QEL_ASSERT(!*m_bIgnoreSelection);
        const short rows = DGListGetItemCount(dialId, list);
        for (short row = 1; row <= rows; ++row) {
            if (std::find(remembered.begin(), remembered.end(), DGListGetItemUserData(dialId, list, row)) !=
                remembered.end())
                DGListSelectItem(dialId, list, row);
        }
    };

    if (list == ITEM_AREALIST) {
        SortRows(
            dialId, list, headerItem, direction,
            [this](short d, short h, int a, int b, short dir) { return CheckSortAreaList(d, h, a, b, dir); },
            swapUserData,
            [&](short f) {
                if (CAreaTree* node = RowNode(dialId, f)) {
                    if (CAreaObject* object = m_pParam->SearchAreaObject(node->m_AreaCode))
                        object->m_SortIndex = f - 1;
                }
                return NoError;
            });
        SetAreaListItem(dialId);
        reselect();
        GSWriteReport(m_pParam->SaveData());
    } else if (list == ITEM_DETAILLIST) {
        // The whole sort is one host undo step. Only figures whose index changed are saved, and
        // the first failed save is kept in result, which stops SortRows and becomes the command's
        // answer.
        const GSErrCode err = ACAPI_CallUndoableCommand(GS::UniString(u"ソルカ[求積図形リスト]"), [&]() -> GSErrCode {
            GSErrCode result = NoError;
            SortRows(
                dialId, list, headerItem, direction,
                [this](short d, short h, int a, int b, short dir) { return CheckSortDetailList(d, h, a, b, dir); },
                swapUserData,
                [&](short f) {
                    auto* figure = reinterpret_cast<CArea1Object*>(DGListGetItemUserData(dialId, list, f));
                    if (figure != nullptr && figure->m_SortIndex != f - 1) {
                        figure->m_SortIndex = f - 1;
                        result = figure->Save();
                    }
                    return result;
                });
            return result;
        });
        // A write that failed part-way leaves some indices twice: make them
        // a clean sequence again before the list is refilled from them.
        if (CFloorParam* story = CurrentStory())
            story->m_Area1ObjectArray.SetSortIndex();
        SetDetailListItem(dialId);
        reselect();
        // Reports the undo command's result after the list has been refilled.
        GSWriteReport(err);
    } else {
        // The rows show the story's records in place: the records themselves
        // change places, and the areas are found again by their elements.
        CFloorParam* story = CurrentStory();
        // Remembered pointers stop matching once the records swap in place, so the selected areas'
        // guids are taken first and looked up again after the sort.
        std::vector<API_Guid> areas;
        for (DGUserData data : remembered)
            if (data != 0)
                areas.push_back(reinterpret_cast<CAutoAreaParam*>(data)->m_Head.guid);
        const auto count = static_cast<short>(story != nullptr ? story->m_AutoAreaArray.size() : 0);
        SortRows(
            dialId, list, headerItem, direction,
            [this](short d, short h, int a, int b, short dir) { return CheckSortAutoAreaList(d, h, a, b, dir); },
            [&](short f, short i) {
                // Rows beyond the story's record count are never swapped; with no current story
                // the count is 0 and no row moves.
                if (f <= count && i <= count)
                    std::swap(story->m_AutoAreaArray[static_cast<std::size_t>(f - 1)],
                              story->m_AutoAreaArray[static_cast<std::size_t>(i - 1)]);
            },
            [](short) { return NoError; });
        SetAutoAreaListItem(dialId);
        // The remembered pointers are replaced by those of the records now holding the saved
        // guids, so reselect picks the moved areas.
        remembered.clear();
        for (const API_Guid& guid : areas)
            if (CAutoAreaParam* area = story->m_AutoAreaArray.Search(guid))
                remembered.push_back(reinterpret_cast<DGUserData>(area));
        reselect();
        GSWriteReport(m_pParam->SaveData());
    }
    return true;
}
