/*
 * Runs the area sub-palette: a tree of area nodes beside three lists (automatic areas, areas and
 * detail figures), of which the document's list type 1, 2 or 3 shows one. Host messages arrive
 * through the init, click, change, update, drag, resize and splitter handlers, which refill the
 * tree and lists from the document and then re-enable the buttons. A tree selection is mirrored
 * into the area list and the drawing's selection, and a drawing selection is mirrored back into
 * the detail and automatic-area lists, with the ignore-selection flag set while the palette
 * changes selections itself. The document and flag belong to the main palette when there is one,
 * else to this object.
 */
#include "addon/palettes/QuadratureFunc2.hpp"

#include "DGGraphix.h"
#include "addon/document/QuadratureParam.hpp"
#include "addon/palettes/QuadratureFunc2Editors.hpp"
#include "addon/shell/QuadraturePalette.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <cstdio>

namespace {

// The palette's own hint: the tree display options changed.
constexpr HINT kHintTreeShow = static_cast<HINT>(16);
// The host palette-control flag the sub-palettes add to the base's.
constexpr GSFlags kSubPaletteFlag = 4;
// Below this the splitter would squeeze the buttons.
constexpr short kSplitterMin = 255;

} // namespace

// When the parent is not a CQuadraturePalette, the cast gives null and this palette runs on its
// own document and its own ignore flag.
CQuadratureFunc2::CQuadratureFunc2(CDGPaletteCore* parent) :
    CQuadratureSubPalette(kResId, dynamic_cast<CQuadraturePalette*>(parent))
{
    // m_pParent has already been set by the base constructor from the cast parent.
    m_pMain = m_pParent;
    if (m_pMain != nullptr) {
        m_pParam = &m_pMain->m_Param;
        m_bIgnoreSelection = &m_pMain->m_bIgnoreSelection;
    } else {
        m_pOwnParam = std::make_unique<CQuadratureParam>();
        m_pParam = m_pOwnParam.get();
        m_bIgnoreSelection = &m_bOwnIgnoreSelection;
    }
    // Added to the flags the base has already set, not in place of them.
    m_RegisterFlags |= kSubPaletteFlag;
}

CQuadratureFunc2::~CQuadratureFunc2()
{
    // Columns already freed on close are null here, so these calls do nothing then.
    FreeColumns(m_pListInfoParam);
    FreeColumns(m_pDetailListInfoParam);
    FreeColumns(m_pAutoAreaListInfoParam);
}

// Takes the member by reference so it is left null; a second call on the same member is then
// harmless. Each column is deleted before the array that held it.
void CQuadratureFunc2::FreeColumns(CDGListItemParamArray*& columns)
{
    if (columns == nullptr)
        return;
    for (CDGListItemParamCore* column : columns->m_Items)
        delete column;
    columns->m_Items.clear();
    delete columns;
    columns = nullptr;
}

CFloorParam* CQuadratureFunc2::CurrentStory()
{
    // Null when the active story has no record.
    return m_pParam->m_FloorParamArray.Search(CGSUtil::GetActStory());
}

void CQuadratureFunc2::RefreshAreaColumns()
{
    // Only the area list's columns are laid out again; the other two lists are left alone.
    if (m_pListInfoParam != nullptr)
        m_pListInfoParam->SetList(false);
}

// ---------------------------------------------------------------------------
// Opening, closing, initialisation

GSErrCode CQuadratureFunc2::OpenPalette()
{
    CmdOpenPalette();
    return NoError;
}

void CQuadratureFunc2::ClosePalette()
{
    DoPaletteClose();
}

// Nothing is ever stored, and the result is always true; a load only refreshes the enabled state.
bool CQuadratureFunc2::UpdateData(short dialId, bool save)
{
    if (!save)
        EnableItem(dialId);
    return true;
}

void CQuadratureFunc2::FillPopUps(short dialId)
{
    CQuadratureParam& doc = *m_pParam;
    // Every pop-up in the item range is emptied first, so a repeated init does not double the
    // entries; other items in the range are skipped.
    for (short item = ITEM_DETAIL_ROUNDTYPE; item <= ITEM_AUTOAREA_OPERATOR; ++item) {
        if (DGGetItemType(dialId, item) == DG_ITEM_POPUP)
            DGPopUpDeleteItem(dialId, item, DG_ALL_ITEMS);
    }
    for (const CItemType1Table& mark : doc.m_ItemType1Table)
        CDGDlgCore::PopUpInsert(dialId, ITEM_AREA_ITEMTYPE1, mark.m_Text, mark.m_Code);
    for (const CItemType2Table& style : doc.m_ItemType2Table)
        CDGDlgCore::PopUpInsert(dialId, ITEM_AREA_ITEMTYPE2, style.m_Text, style.m_Code);
    // Each list offers different operators: the area pop-up omits OPERATOR_NONE, the detail pop-up
    // takes all of them, and the automatic-area pop-up omits OPERATOR_MINUS.
    for (const COperatorTable& op : doc.m_OperatorTable) {
        if (op.m_Code != COperatorTable::OPERATOR_NONE)
            CDGDlgCore::PopUpInsert(dialId, ITEM_AREA_OPERATOR, op.m_Text, op.m_Code);
        CDGDlgCore::PopUpInsert(dialId, ITEM_DETAIL_OPERATOR, op.m_Text, op.m_Code);
        if (op.m_Code != COperatorTable::OPERATOR_MINUS)
            CDGDlgCore::PopUpInsert(dialId, ITEM_AUTOAREA_OPERATOR, op.m_Text, op.m_Code);
    }
    for (const CRoundTypeTable& type : doc.m_RoundTypeTable) {
        // Each rounding type goes into all four rounding pop-ups under its name.
        for (short item : {ITEM_AREA_ROUNDTYPE, ITEM_DETAIL_ROUNDTYPE, ITEM_AREA_BLDTYPE, ITEM_AREA_FLRTYPE})
            CDGDlgCore::PopUpInsert(dialId, item, type.m_Name, type.m_Code);
    }
    for (const CArea2ListTypeTable& type : doc.m_Area2ListTypeTable)
        CDGDlgCore::PopUpInsert(dialId, ITEM_AREA_LISTTYPE, type.m_Text, type.m_Code);
    for (const CAutoCrTable& mode : doc.m_AutoCrTable)
        CDGDlgCore::PopUpInsert(dialId, ITEM_AREA_AUTOCR, mode.m_Text, mode.m_bFlag ? 1 : 0);
    // Digits from GetDigitMin up to 6 inclusive fill both the building and the floor digit
    // pop-ups.
    for (int digit = CQuadratureParam::GetDigitMin(); digit <= 6; ++digit) {
        const GS::UniString text = DigitText(digit);
        CDGDlgCore::PopUpInsert(dialId, ITEM_AREA_BLDDIGIT, text, digit);
        CDGDlgCore::PopUpInsert(dialId, ITEM_AREA_FLRDIGIT, text, digit);
    }
    for (CArea2ObjectFloor::MODE mode : {CArea2ObjectFloor::MODE_LIST, CArea2ObjectFloor::MODE_AUTO,
                                         CArea2ObjectFloor::MODE_AUTO_LIST, CArea2ObjectFloor::MODE_MANUAL})
        CDGDlgCore::PopUpInsert(dialId, ITEM_AREA_AREATYPE, CArea2ObjectFloor::GetAreaTypeName(mode), mode);
    for (const CShowTotalTable& choice : m_ShowTotalTable)
        CDGDlgCore::PopUpInsert(dialId, ITEM_AREA_SHOWTOTAL, choice.m_Text, choice.m_Code);
    CDGDlgCore::SetUserControlPenWithNull(dialId, ITEM_AREA_COLOR);
}

void CQuadratureFunc2::DoMsgInit(short dialId)
{
    // The pop-ups and headers are built before UpdateData and the list fills that depend on them.
    FillPopUps(dialId);
    SetAreaListHeader(dialId);
    SetDetailListHeader(dialId);
    SetAutoAreaListHeader(dialId);
    UpdateData(dialId, false);

    static const short kRadio[] = {ITEM_RADIO_AUTOAREA, ITEM_RADIO_AREA, ITEM_RADIO_DETAIL};
    const short type = m_pParam->m_ListType;
    // Type 1 sets the automatic-area radio, 2 the area radio and 3 the detail radio; any other
    // value leaves all three off.
    for (short k = 0; k < 3; ++k)
        DGSetItemValLong(dialId, kRadio[k], type == k + 1 ? 1 : 0);

    DoChangeListType(dialId);
    SetTreeItem(dialId);
    SetAreaListItem(dialId);
    SetDetailListItem(dialId);
    SetAutoAreaListItem(dialId);
    EnableItem(dialId);
    // Columns are laid over the lists only after the lists are filled.
    for (CDGListItemParamArray* columns : {m_pListInfoParam, m_pDetailListInfoParam, m_pAutoAreaListInfoParam}) {
        if (columns != nullptr)
            columns->SetList(false);
    }
    DGEnableMessage(dialId, 0, DG_MSG_DRAGDROP, true);

    // What was last inserted is forgotten on every init.
    m_LastInsertName = GS::UniString();
    m_LastInsertKind = -1;
    m_LastInsertAll = CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_NONE, 0);
    m_LastInsertFloor = CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_NONE, 0);

    UpdateData(dialId, false);
    EnableItem(dialId);
}

// Header positions are saved under the resource id before each column set is freed; sets that are
// already null are skipped.
short CQuadratureFunc2::DoMsgClose(short, short)
{
    // The records must not keep columns that are about to be freed.
    for (CAreaListItem& record : m_pParam->m_AreaListItemArray)
        record.m_pColumn = nullptr;
    for (CDGListItemParamArray** columns : {&m_pListInfoParam, &m_pDetailListInfoParam, &m_pAutoAreaListInfoParam}) {
        if (*columns == nullptr)
            continue;
        (*columns)->SaveHeaderPosition(m_ResID);
        FreeColumns(*columns);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Enabled state, clicks and changes

void CQuadratureFunc2::EnableItem(short dialId)
{
    DGEnableItem(dialId, ITEM_CLOSE);
    for (short item = ITEM_TREEEDIT; item <= ITEM_SPLITTER; ++item)
        DGEnableItem(dialId, item);

    const CSelectList selected = GetSelTree(dialId);
    const std::size_t count = selected.m_Array.size();
    // A node is looked at only when exactly one tree item is selected.
    CAreaTree* node = count == 1 ? GetSelectedTreeItem(dialId) : nullptr;
    // A positive area code marks a folder; a negative code marks an element, which is checked
    // below.
    const bool folder = node != nullptr && node->m_AreaCode > 0;
    // A top item is a direct child of the tree's root.
    const bool top = count == 1 &&
                     DGTreeViewGetItem(dialId, ITEM_TREE, selected.m_Array.front(), DG_TVG_PARENT) == DG_TVI_ROOT;
    bool formulaElement = false;
    if (node != nullptr && node->m_AreaCode < 0) {
        auto* element = dynamic_cast<CArea2Object*>(m_pParam->SearchAreaObject(node->m_AreaCode));
        formulaElement = element != nullptr && element->m_ListType == CArea2ListTypeTable::LISTTYPE_FORMULA;
    }
    auto set = [dialId](short item, bool on) {
        if (on)
            DGEnableItem(dialId, item);
        else
            DGDisableItem(dialId, item);
    };
    set(ITEM_INSERT, count == 1 && folder);
    set(ITEM_COPY, count == 1 && folder && !top);
    set(ITEM_DELETE, count == 1 && !top);
    set(ITEM_EDIT, count >= 1);
    set(ITEM_UNDO, !m_pParam->m_UndoParam2.empty());
    set(ITEM_EDITCR, count == 1 && (folder || formulaElement));
}

// Only the close button and close box return nonzero, handing their item back to the host. The
// enabled state is skipped then, but the error report and the main palette's tree refresh follow
// every click.
short CQuadratureFunc2::DoMsgClick(short dialId, short item, long long)
{
    GSErrCode result = NoError;
    short answer = 0;
    switch (item) {
    case ITEM_CLOSE:
    case DG_CLOSEBOX:
        if (m_pMain != nullptr)
            m_pMain->ShowPalette();
        answer = item;
        break;
    case ITEM_INSERT:
        result = DoItemInsert(dialId);
        break;
    case ITEM_COPY:
        result = DoItemCopy(dialId);
        break;
    case ITEM_DELETE:
        result = DoItemDelete(dialId);
        break;
    case ITEM_EDIT:
        result = DoItemEdit(dialId);
        break;
    case ITEM_UNDO:
        result = DoUndo(dialId);
        break;
    case ITEM_EDITCR:
        result = DoEditCr(dialId);
        break;
    case ITEM_TREEEDIT:
        result = DoTreeEdit(dialId);
        // Snapshots taken under other display options are not undone.
        m_pParam->ClearUndo2();
        break;
    case ITEM_LISTITEM:
        DoEditAreaListItem(dialId);
        break;
    case ITEM_AUTOAREA_TARGET:
        DoMsgClickAutoAreaTarget(dialId);
        break;
    default:
        break;
    }
    if (answer == 0)
        EnableItem(dialId);
    GSWriteReport(result);
    if (m_pMain != nullptr)
        m_pMain->SetTreeItem();
    return answer;
}

void CQuadratureFunc2::DoMsgChange(short dialId, short item, long long msgData)
{
    switch (item) {
    case ITEM_RADIO_AUTOAREA:
    case ITEM_RADIO_AREA:
    case ITEM_RADIO_DETAIL:
        // The three radio items are taken as consecutive ids in the automatic-area, area, detail
        // order, giving list types 1, 2 and 3, the same order DoMsgInit uses.
        m_pParam->m_ListType = static_cast<short>(item - ITEM_RADIO_AUTOAREA + 1);
        DoChangeListType(dialId);
        break;
    case ITEM_DETAIL_ROUNDTYPE: DoMsgChangeDetailRoundType(dialId); break;
    case ITEM_DETAIL_OPERATOR: DoMsgChangeDetailOperator(dialId); break;
    case ITEM_AREA_ITEMTYPE1: DoMsgChangeAreaItemType1(dialId); break;
    case ITEM_AREA_ITEMTYPE2: DoMsgChangeAreaItemType2(dialId); break;
    case ITEM_AREA_ROUNDTYPE: DoMsgChangeAreaRoundType(dialId); break;
    case ITEM_AREA_OPERATOR: DoMsgChangeAreaOperator(dialId); break;
    case ITEM_AREA_NAME: DoMsgChangeAreaName(dialId); break;
    case ITEM_AREA_SHOWTOTAL: DoMsgChangeAreaShowTotal(dialId); break;
    case ITEM_AREA_LISTTYPE: DoMsgChangeAreaListType(dialId); break;
    case ITEM_AREA_AUTOCR: DoMsgChangeAreaAutoCr(dialId); break;
    case ITEM_AREA_BLDTYPE: DoMsgChangeAreaBldType(dialId); break;
    case ITEM_AREA_BLDDIGIT: DoMsgChangeAreaBldDigit(dialId); break;
    case ITEM_AREA_FLRTYPE: DoMsgChangeAreaFlrType(dialId); break;
    case ITEM_AREA_FLRDIGIT: DoMsgChangeAreaFlrDigit(dialId); break;
    case ITEM_AREA_AREATYPE: DoMsgChangeAreaType(dialId); break;
    case ITEM_AREA_EQUATION: DoMsgChangeAreaEquation(dialId); break;
    case ITEM_AREA_ORGAREA: DoMsgChangeAreaOrgArea(dialId); break;
    case ITEM_AREA_COLOR: DoMsgChangeAreaColor(dialId); break;
    case ITEM_AUTOAREA_OPERATOR: DoMsgChangeAutoAreaOperator(dialId); break;
    // For the tree, msgData carries the change event.
    case ITEM_TREE: DoMsgChangeTree(dialId, reinterpret_cast<const DG::TreeViewChangeEventArg*>(msgData)); break;
    case ITEM_AREALIST: DoMsgChangeAreaList(dialId); break;
    case ITEM_DETAILLIST: DoMsgChangeDetailList(dialId); break;
    case ITEM_AUTOAREALIST: DoMsgChangeAutoAreaList(dialId); break;
    default: break;
    }
    EnableItem(dialId);
    if (m_pMain != nullptr)
        m_pMain->SetTreeItem();
}

// Tracking on the colour control applies each colour as it is picked.
void CQuadratureFunc2::DoMsgTrack(short dialId, short item, long long)
{
    if (item == ITEM_AREA_COLOR)
        DoMsgChangeAreaColor(dialId);
}

void CQuadratureFunc2::DoChangeListType(short dialId)
{
    // Everything is hidden first, so a list type outside 1 to 3 shows none of the lists.
    for (short item : {ITEM_AREALIST, ITEM_DEFAULTROUND, ITEM_DETAILLIST, ITEM_AUTOAREALIST, ITEM_LISTITEM})
        DGHideItem(dialId, item);
    switch (m_pParam->m_ListType) {
    case 1:
        DGShowItem(dialId, ITEM_AUTOAREALIST);
        break;
    case 2:
        DGShowItem(dialId, ITEM_AREALIST);
        DGShowItem(dialId, ITEM_LISTITEM);
        break;
    case 3:
        DGShowItem(dialId, ITEM_DEFAULTROUND);
        DGShowItem(dialId, ITEM_DETAILLIST);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Hints and host events

void CQuadratureFunc2::OnUpdate(HINT hint)
{
    // Hints arriving while the palette is not open are ignored.
    const short dialId = m_PaletteID;
    if (dialId == 0)
        return;
    switch (static_cast<int>(hint)) {
    case HINT_FLOOR:
        SetDetailListItem(dialId);
        SetAutoAreaListItem(dialId);
        SetAreaListItem(dialId);
        break;
    case HINT_ROUND:
        SetDetailListItem(dialId);
        SetAreaListItem(dialId);
        break;
    case HINT_FLOORSETTING:
        SetTreeItem(dialId);
        SetAreaListItem(dialId);
        break;
    case HINT_REPLACE:
    case HINT_TREE_CHANGED:
        SetTreeItem(dialId);
        SetDetailListItem(dialId);
        SetAutoAreaListItem(dialId);
        SetAreaListItem(dialId);
        break;
    case HINT_ELEMENTS:
        SetDetailListItem(dialId);
        SetTreeItem(dialId);
        SetAutoAreaListItem(dialId);
        SetAreaListItem(dialId);
        break;
    case HINT_TREE_DELETED: {
        SetTreeItem(dialId);
        // The earlier flag value is restored rather than cleared, so a caller that had already set
        // it keeps it set.
        const bool was = *m_bIgnoreSelection;
        *m_bIgnoreSelection = true;
        TreeChangeSelection(dialId);
        SetAreaListItem(dialId);
        SetDetailListItem(dialId);
        SetAutoAreaListItem(dialId);
        SetArea1Selection(dialId);
        *m_bIgnoreSelection = was;
        if (m_pDetailListInfoParam != nullptr)
            m_pDetailListInfoParam->SetList(false);
        break;
    }
    // Relabels the existing tree items instead of rebuilding the tree.
    case kHintTreeShow:
        UpdateTreeItem(dialId);
        SetAreaListItem(dialId);
        break;
    default:
        break;
    }
}

void CQuadratureFunc2::ProjectionNotification(API_NotifyEventID) {}

GSErrCode CQuadratureFunc2::SelectionChangeHandler(const API_Neig*)
{
    // Drawing selection changes are mirrored only while the palette is open.
    if (m_PaletteID != 0)
        ElementSelectionChange(m_PaletteID);
    return NoError;
}

GSErrCode CQuadratureFunc2::ElementEventHandlerProc(const API_NotifyElementType*)
{
    return NoError;
}

// ---------------------------------------------------------------------------
// Tree view

namespace {

CAreaTree* NodeOf(short dialId, std::int32_t tvItem)
{
    return reinterpret_cast<CAreaTree*>(DGTreeViewGetItemUserData(dialId, CQuadratureFunc2::ITEM_TREE, tvItem));
}

std::int32_t Relative(short dialId, std::int32_t tvItem, short relation)
{
    return DGTreeViewGetItem(dialId, CQuadratureFunc2::ITEM_TREE, tvItem, relation);
}

} // namespace

CSelectList CQuadratureFunc2::GetSelTree(short dialId)
{
    CSelectList list;
    // Starts from DG_TVI_NONE and asks for the next selected item until the host returns 0.
    for (std::int32_t tv = DGTreeViewGetSelected(dialId, ITEM_TREE, DG_TVI_NONE); tv != 0;
         tv = DGTreeViewGetSelected(dialId, ITEM_TREE, tv))
        list.m_Array.push_back(tv);
    return list;
}

CAreaTree* CQuadratureFunc2::GetSelectedTreeItem(short dialId)
{
    const CSelectList selected = GetSelTree(dialId);
    // Null unless exactly one item is selected.
    if (selected.m_Array.size() != 1)
        return nullptr;
    CAreaTree* pTree = NodeOf(dialId, selected.m_Array.front());
    QEL_ASSERT(pTree != NULL);
    return pTree;
}

int CQuadratureFunc2::SetTreeItem(short dialId)
{
    CAreaTree* pCurTree = m_pParam->GetTree();
    QEL_ASSERT(pCurTree != NULL);
    // The tree view is emptied even when the document has no tree. Only the tree's single child is
    // shown, placed under the view's root; a tree with another child count stays empty. The result
    // is always 0.
    DGTreeViewDeleteItem(dialId, ITEM_TREE, DG_ALL_ITEMS);
    if (pCurTree == nullptr)
        return 0;
    QEL_ASSERT(pCurTree->m_Child.size() == 1);
    if (pCurTree->m_Child.size() != 1)
        return 0;
    pCurTree->m_Child.front().UpdateTree(m_pParam, dialId, ITEM_TREE, DG_TVI_ROOT, CGSUtil::GetActStory());
    return 0;
}

void CQuadratureFunc2::UpdateTreeItem(short dialId, int tvItem)
{
    const short story = CGSUtil::GetActStory();
    // Walks the siblings from tvItem and recurses into each one's first child. For the root, only
    // its subtree is visited before the loop stops. Each label is the area's common name followed
    // by the node's text, built under its own progress dialog.
    for (std::int32_t tv = tvItem; tv != 0; tv = Relative(dialId, tv, DG_TVG_NEXT)) {
        if (CAreaTree* node = tv != DG_TVI_ROOT ? NodeOf(dialId, tv) : nullptr) {
            CAreaObject* pAreaObject = m_pParam->SearchAreaObject(node->m_AreaCode);
            QEL_ASSERT(pAreaObject != NULL);
            if (pAreaObject != nullptr) {
                CDlgProgress progress;
                progress.OpenProgress(GS::UniString(), false);
                DGTreeViewSetItemText(dialId, ITEM_TREE, tv,
                                      pAreaObject->m_NameArray.m_CommonName + node->GetText(m_pParam, story, progress));
                progress.Close();
                node->SetIcon(pAreaObject, dialId, ITEM_TREE, tv, story);
            }
        }
        UpdateTreeItem(dialId, Relative(dialId, tv, DG_TVG_FIRSTCHILD));
        if (tv == DG_TVI_ROOT)
            break;
    }
}

void CQuadratureFunc2::UpdateTreeItem(short dialId)
{
    UpdateTreeItem(dialId, DG_TVI_ROOT);
}

bool CQuadratureFunc2::SelectTreeItem(short dialId, int tvItem, CAreaTree* node)
{
    // Depth-first; the first item holding the node is selected and ends the search.
    for (std::int32_t tv = tvItem; tv != 0; tv = Relative(dialId, tv, DG_TVG_NEXT)) {
        if (tv != DG_TVI_ROOT && NodeOf(dialId, tv) == node) {
            DGTreeViewSelectItem(dialId, ITEM_TREE, tv);
            return true;
        }
        if (SelectTreeItem(dialId, Relative(dialId, tv, DG_TVG_FIRSTCHILD), node))
            return true;
        if (tv == DG_TVI_ROOT)
            break;
    }
    return false;
}

void CQuadratureFunc2::DoMsgChangeTree(short dialId, const DG::TreeViewChangeEventArg* arg)
{
    if (arg == nullptr)
        return;
    switch (arg->subMessage) {
    case DG::TreeItemExpanded:
    case DG::TreeItemCollapsed:
        // The node keeps its own expand state so a rebuilt tree can restore it.
        if (CAreaTree* node = NodeOf(dialId, arg->tvItem))
            node->m_bExpand = arg->subMessage == DG::TreeItemExpanded;
        break;
    case DG::TreeSelectionChanged:
        // While the flag is set, selection changes made by the palette itself do not re-enter
        // here; the flag is cleared when done.
        if (*m_bIgnoreSelection)
            break;
        *m_bIgnoreSelection = true;
        TreeChangeSelection(dialId);
        SetDetailListItem(dialId);
        SetAutoAreaListItem(dialId);
        RefreshAreaColumns();
        SetArea1Selection(dialId);
        *m_bIgnoreSelection = false;
        break;
    default:
        break;
    }
}

GSErrCode CQuadratureFunc2::TreeChangeSelection(short dialId)
{
    // A failure to deselect ends the step before the area list is touched.
    GSErrCode err = ACAPI_Element_DeselectAll();
    if (err != NoError)
        return err;
    const CSelectList selected = GetSelTree(dialId);
    GSPtr buffer = nullptr;
    if (!selected.m_Array.empty()) {
        // The selected ids are copied into a memory block that is released at the end; with no
        // selection no block is made.
        buffer = BMAllocatePtr(static_cast<GSSize>(selected.m_Array.size() * sizeof(std::int32_t)), 0, 0);
        if (buffer == nullptr)
            return APIERR_MEMFULL;
        auto* ids = reinterpret_cast<std::int32_t*>(buffer);
        for (std::size_t k = 0; k < selected.m_Array.size(); ++k)
            ids[k] = selected.m_Array[k];
    }
    if (m_pListInfoParam != nullptr)
        m_pListInfoParam->HideItem();
    // Row 0 clears the list's selection. Then every row whose tree node is selected in the tree is
    // selected again.
    DGListSelectItem(dialId, ITEM_AREALIST, 0);
    const short rows = DGListGetItemCount(dialId, ITEM_AREALIST);
    for (std::size_t k = 0; k < selected.m_Array.size(); ++k) {
        CAreaTree* node = NodeOf(dialId, reinterpret_cast<std::int32_t*>(buffer)[k]);
        for (short row = 1; row <= rows; ++row) {
            if (node != nullptr &&
                reinterpret_cast<CAreaTree*>(DGListGetItemUserData(dialId, ITEM_AREALIST, row)) == node)
                DGListSelectItem(dialId, ITEM_AREALIST, row);
        }
    }
    BMKillPtr(&buffer);
    return NoError;
}

void CQuadratureFunc2::SetArea1Selection(short dialId)
{
    ACAPI_Element_DeselectAll();
    const CSelectList selected = GetSelTree(dialId);
    // Only a single tree selection selects figures. An element selects its own figures; a folder
    // selects those of every element below it.
    if (selected.m_Array.size() != 1)
        return;
    CArea1ObjectPtrArray figures;
    if (CAreaTree* node = NodeOf(dialId, selected.m_Array.front())) {
        if (node->m_AreaCode < 0)
            SetArea1Selection(dialId, node, figures);
        else
            SetArea1Selection(dialId, Relative(dialId, selected.m_Array.front(), DG_TVG_FIRSTCHILD), figures);
    }
    if (figures.empty())
        return;
    GS::Array<API_Neig> neigs;
    for (CArea1Object* figure : figures) {
        API_Neig neig{};
        neig.neigID = API_ObjectID;
        neig.guid = GSGuid2APIGuid(figure->m_ElementGuid);
        neigs.Push(neig);
    }
    // Figures are selected by their element guids.
    ACAPI_Element_Select(neigs, true);
}

void CQuadratureFunc2::SetArea1Selection(short, CAreaTree* node, CArea1ObjectPtrArray& figures)
{
    // The figures come from the element's list entries on the active story; entries without a
    // figure are skipped.
    auto* pArea2Object = dynamic_cast<CArea2Object*>(m_pParam->SearchAreaObject(node->m_AreaCode));
    QEL_ASSERT(pArea2Object != NULL);
    if (pArea2Object == nullptr)
        return;
    CArea2ObjectFloor* floor = pArea2Object->m_FloorArray.SearchFloor(CGSUtil::GetActStory());
    for (CArea2List& entry : floor->m_Area2ListArray) {
        CArea2List* pArea2List = &entry;
        QEL_ASSERT(pArea2List ->m_pArea1 != NULL);
        if (pArea2List->m_pArea1 != nullptr)
            figures.Add(pArea2List->m_pArea1);
    }
}

void CQuadratureFunc2::SetArea1Selection(short dialId, int tvItem, CArea1ObjectPtrArray& figures)
{
    // Visits every sibling from tvItem and all of their descendants.
    for (std::int32_t tv = tvItem; tv != 0; tv = Relative(dialId, tv, DG_TVG_NEXT)) {
        CAreaTree* node = NodeOf(dialId, tv);
        if (node != nullptr && node->m_AreaCode < 0)
            SetArea1Selection(dialId, node, figures);
        SetArea1Selection(dialId, Relative(dialId, tv, DG_TVG_FIRSTCHILD), figures);
    }
}

void CQuadratureFunc2::ElementSelectionChange(short dialId)
{
    GS::Array<API_Neig> neigs;
    API_SelectionInfo info{};
    GSErrCode err = ACAPI_Selection_Get(&info, &neigs, false);
    // An empty drawing selection counts as no rows, so both lists get cleared; any other error
    // leaves them as they are.
    if (err == APIERR_NOSEL) {
        err = NoError;
        neigs.Clear();
    }
    if (err != NoError)
        return;
    CSelectList detailRows;
    CSelectList areaRows;
    const short details = DGListGetItemCount(dialId, ITEM_DETAILLIST);
    const short areas = DGListGetItemCount(dialId, ITEM_AUTOAREALIST);
    // A row is gathered once for each selected element matching its figure or its automatic area.
    for (const API_Neig& neig : neigs) {
        const GS::Guid guid = APIGuid2GSGuid(neig.guid);
        for (short row = 1; row <= details; ++row) {
            auto* pObject = reinterpret_cast<CArea1Object*>(DGListGetItemUserData(dialId, ITEM_DETAILLIST, row));
            QEL_ASSERT(pObject != NULL);
            if (pObject != nullptr && pObject->m_ElementGuid == guid)
                detailRows.m_Array.push_back(row);
        }
        for (short row = 1; row <= areas; ++row) {
            auto* pAutoArea = reinterpret_cast<CAutoAreaParam*>(DGListGetItemUserData(dialId, ITEM_AUTOAREALIST, row));
            QEL_ASSERT(pAutoArea != NULL);
            if (pAutoArea != nullptr && APIGuid2GSGuid(pAutoArea->m_Head.guid) == guid)
                areaRows.m_Array.push_back(row);
        }
    }
    auto follow = [&](short list, CDGListItemParamArray* columns, const CSelectList& rows) {
        // When the rows equal the current selection, nothing is touched, which avoids hiding and
        // relaying the columns.
        if (rows == (list == ITEM_DETAILLIST ? GetSelDetailList(dialId) : GetSelAutoAreaList(dialId)))
            return;
        QEL_ASSERT(!*m_bIgnoreSelection);
        if (columns != nullptr)
            columns->HideItem();
        DGListSelectItem(dialId, list, 0);
        for (int row : rows.m_Array)
            DGListSelectItem(dialId, list, static_cast<short>(row));
        if (columns != nullptr)
            columns->SetList(false);
    };
    follow(ITEM_DETAILLIST, m_pDetailListInfoParam, detailRows);
    follow(ITEM_AUTOAREALIST, m_pAutoAreaListInfoParam, areaRows);
}

void CQuadratureFunc2::UpdateList(short dialId)
{
    // Each area list row is refilled from the tree node held in its user data.
    const short rows = DGListGetItemCount(dialId, ITEM_AREALIST);
    for (short row = 1; row <= rows; ++row) {
        auto* pTree = reinterpret_cast<CAreaTree*>(DGListGetItemUserData(dialId, ITEM_AREALIST, row));
        QEL_ASSERT(pTree != NULL);
        if (pTree != nullptr)
            SetAreaListItem(dialId, row, pTree);
    }
}

void CQuadratureFunc2::DumpTree(short dialId, short indent, int tvItem)
{
    // Debug print of the subtree below tvItem, indented one space per level.
    for (std::int32_t tv = Relative(dialId, tvItem, DG_TVG_FIRSTCHILD); tv != 0; tv = Relative(dialId, tv, DG_TVG_NEXT)) {
        CAreaTree* node = NodeOf(dialId, tv);
        const std::string text = DGTreeViewGetItemText(dialId, ITEM_TREE, tv).ToCStr(CC_UTF8).Get();
        DBPrintf("%*s:[%d][Code=%d] %s %d %s\n", indent, "", static_cast<int>(tv),
                 node != nullptr ? node->m_AreaCode : 0, text.c_str(), node != nullptr ? node->m_bDeleteMask : 0,
                 DGTreeViewIsItemExpanded(dialId, ITEM_TREE, tv) ? "Expand" : "collapsed");
        DumpTree(dialId, static_cast<short>(indent + 1), tv);
    }
}

// ---------------------------------------------------------------------------
// Layout

void CQuadratureFunc2::DoMsgResize(short dialId, DG::ResizeEventArg* arg)
{
    // Reacts only while resizing. The tree and the splitter grow in height only, the lists in both
    // directions, and the default rounding item in width only.
    if (arg == nullptr || arg->subMessage != DG::Resizing)
        return;
    DGBeginMoveGrowItems(dialId);
    DGGrowItem(dialId, ITEM_TREE, 0, arg->vGrow);
    for (short list : {ITEM_AREALIST, ITEM_DETAILLIST, ITEM_AUTOAREALIST})
        DGGrowItem(dialId, list, arg->hGrow, arg->vGrow);
    DGGrowItem(dialId, ITEM_SPLITTER, 0, arg->vGrow);
    DGGrowItem(dialId, ITEM_DEFAULTROUND, arg->hGrow, 0);
    DGEndMoveGrowItems(dialId);
}

void CQuadratureFunc2::DoMsgSplitterDrag(short dialId, short item, DG::SplitterDragEventArg* arg)
{
    if (arg == nullptr)
        return;
    // Positions below kSplitterMin are ignored. d is the step since the last recorded position:
    // from 300 to 320, d is 20, so the tree widens by 20 and the lists move right by 20 and narrow
    // by 20, keeping their right edges.
    if (arg->subMessage == DG::SplitterDragging && item == ITEM_SPLITTER && arg->position >= kSplitterMin) {
        const short d = static_cast<short>(arg->position - m_SplitterPos);
        DGBeginMoveGrowItems(dialId);
        DGGrowItem(dialId, ITEM_TREE, d, 0);
        DGMoveItem(dialId, ITEM_SPLITTER, d, 0);
        for (short list : {ITEM_AREALIST, ITEM_DETAILLIST, ITEM_AUTOAREALIST})
            DGMoveGrowItem(dialId, list, d, 0, static_cast<short>(-d), 0);
        // Every item from the automatic-area radio up to the default rounding item moves with the
        // splitter.
        for (short moved = ITEM_RADIO_AUTOAREA; moved <= ITEM_DEFAULTROUND; ++moved)
            DGMoveItem(dialId, moved, d, 0);
        DGEndMoveGrowItems(dialId);
    }
    // Recorded at the start and at each drag step, so each move is measured from the previous one.
    if (arg->subMessage == DG::SplitterDragBegin || arg->subMessage == DG::SplitterDragging)
        m_SplitterPos = arg->position;
}

void CQuadratureFunc2::DoMsgUpdate(short dialId, short item, long long msgData)
{
    // Draws the area list's colour cell in the row area's pen colour; a colour index below 1 draws
    // nothing.
    if (item != ITEM_AREALIST)
        return;
    const auto* data = reinterpret_cast<const DGListUpdateData*>(msgData);
    if (data == nullptr)
        return;
    auto* pTree = reinterpret_cast<CAreaTree*>(DGListGetItemUserData(dialId, ITEM_AREALIST, data->row));
    QEL_ASSERT(pTree != NULL);
    if (pTree == nullptr)
        return;
    CAreaObject* pArea = m_pParam->SearchAreaObject(pTree->m_AreaCode);
    QEL_ASSERT(pArea != NULL);
    if (pArea == nullptr || pArea->m_Color < 1)
        return;
    API_Attribute attr{};
    attr.header.typeID = API_PenID;
    attr.header.index = pArea->m_Color;
    if (ACAPI_Attribute_Get(&attr) != NoError)
        return;
    // Maps 0 to 1 onto 0 to 65535 with clamping and rounding: 0.5 gives 32768.
    auto channel = [](double v) { return static_cast<std::uint16_t>(v <= 0.0 ? 0 : v >= 1.0 ? 65535 : v * 65535.0 + 0.5); };
    const DG_RGBColor color{channel(attr.pen.rgb.f_red), channel(attr.pen.rgb.f_green), channel(attr.pen.rgb.f_blue)};
    const short w = data->width;
    const short h = data->height;
    DGGraphixFrameRect(data->drawContext, 1, 2, static_cast<short>(w - 3), static_cast<short>(h - 2), color);
    DGGraphixLine(data->drawContext, 7, 5, 7, static_cast<short>(h - 5), color);
    // Too small a cell would invert the fill box, so the edges are swapped: with width 18, right
    // is 12 and the box runs from 12 to 15.
    short left = 15, top = 5, right = static_cast<short>(w - 6), bottom = static_cast<short>(h - 5);
    if (bottom < top)
        std::swap(top, bottom);
    if (right < left)
        std::swap(left, right);
    DGGraphixFillRect(data->drawContext, left, top, right, bottom, color);
}

short CQuadratureFunc2::DoMsgListHeaderResize(short, short item, DG::ListBoxHeaderEventArg* arg)
{
    // Any other item has no column set and is ignored.
    CDGListItemParamArray* columns = item == ITEM_AREALIST     ? m_pListInfoParam
                                     : item == ITEM_DETAILLIST ? m_pDetailListInfoParam
                                     : item == ITEM_AUTOAREALIST ? m_pAutoAreaListInfoParam
                                                                 : nullptr;
    if (columns != nullptr)
        columns->DoMsgListHeaderResize(arg);
    return 0;
}

// ---------------------------------------------------------------------------
// Drag and drop dispatch

short CQuadratureFunc2::DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg)
{
    if (arg == nullptr)
        return 0;
    switch (arg->subMessage) {
    case DG::DG_DRAG_STARTING:
        // Answering 1 lets every drag start.
        return 1;
    case DG::DG_DRAG_START:
        // The drag source is remembered so the drop can pick a handler; the data is supplied at
        // once rather than delayed.
        m_DragSource = item;
        arg->delayedData = false;
        break;
    case DG::DG_DRAG_END:
        // The automatic-area list is redrawn whenever it was the drag's source or its target.
        if (item == ITEM_AUTOAREALIST || m_DragSource == ITEM_AUTOAREALIST)
            DGListRedraw(dialId, ITEM_AUTOAREALIST);
        break;
    case DG::DG_DRAG_ENTER:
        if (item == ITEM_AREALIST) {
            arg->effect = DG::DG_DRAG_ACCEPT_COPY | DG::DG_DRAG_ACCEPT_MOVE | DG::DG_DRAG_ACCEPT_LINK;
            arg->feedback = DG::DG_DRAG_FEEDBACK_BETWEEN;
        } else if (item == ITEM_TREE) {
            arg->effect = DG::DG_DRAG_ACCEPT_COPY | DG::DG_DRAG_ACCEPT_MOVE | DG::DG_DRAG_ACCEPT_LINK;
        }
        break;
    case DG::DG_DRAG_OVER:
        if (item == ITEM_AREALIST)
            arg->feedback = DG::DG_DRAG_FEEDBACK_BETWEEN;
        else if (item == ITEM_TREE)
            arg->feedback = DG::DG_DRAG_FEEDBACK_ON;
        break;
    case DG::DG_DRAG_DROP:
        // Only four source and target pairs are handled: inside the area list, inside the tree,
        // detail list to tree, and automatic-area list to tree; any other drop does nothing.
        if (item == ITEM_AREALIST && m_DragSource == ITEM_AREALIST)
            DoMsgDragDropAreaList(dialId, arg);
        else if (item == ITEM_TREE && m_DragSource == ITEM_TREE)
            DoMsgDragDropTree(dialId, arg);
        else if (item == ITEM_TREE && m_DragSource == ITEM_DETAILLIST)
            DoDragDropDetailListToTree(dialId, arg);
        else if (item == ITEM_TREE && m_DragSource == ITEM_AUTOAREALIST)
            DoDragDropAutoAreaListToTree(dialId, arg);
        break;
    default:
        break;
    }
    return 0;
}
