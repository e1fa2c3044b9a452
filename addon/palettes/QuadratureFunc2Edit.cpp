// The tree-editing commands of the schedule tree palette and the snapshot
// undo of the document.
#include "addon/palettes/QuadratureFunc2.hpp"

#include "addon/dialogs/DlgCreateTreeItem.hpp"
#include "addon/dialogs/DlgEditArea.hpp"
#include "addon/dialogs/DlgEditArea2Target.hpp"
#include "addon/dialogs/DlgEditCr.hpp"
#include "addon/dialogs/DlgEditTreeShowItem.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"

#include <cstdio>

namespace {

// Update hint that TreeShowChanged passes to OnUpdate after the tree's display options change.
constexpr HINT kHintTreeShow = static_cast<HINT>(16);

// Reads the CAreaTree pointer stored as user data on an item of ITEM_TREE. The result is null when
// the item carries none.
CAreaTree* NodeOf(short dialId, std::int32_t tvItem)
{
    return reinterpret_cast<CAreaTree*>(DGTreeViewGetItemUserData(dialId, CQuadratureFunc2::ITEM_TREE, tvItem));
}

} // namespace

// Reports whether any ancestor of tvItem in the tree view has m_bDeleteMask set. tvItem's own flag
// is not tested.
bool CQuadratureFunc2::CheckDelete(short dialId, int tvItem)
{
    // The walk starts at the parent and climbs one level per step. It ends on 0 (no parent) or on
    // DG_TVI_ROOT, so the root's user data is never read.
    for (std::int32_t tv = DGTreeViewGetItem(dialId, ITEM_TREE, tvItem, DG_TVG_PARENT); tv != 0 && tv != DG_TVI_ROOT;
         tv = DGTreeViewGetItem(dialId, ITEM_TREE, tv, DG_TVG_PARENT)) {
        CAreaTree* node = NodeOf(dialId, tv);
        // Items whose user data is null are skipped rather than ending the walk.
        if (node != nullptr && node->m_bDeleteMask)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Insert

GSErrCode CQuadratureFunc2::DoItemInsert(short dialId)
{
    // Only a selected node with a positive area code can take the new item. An element node
    // (negative code) or code 0 makes the command a no-op.
    CAreaTree* node = GetSelectedTreeItem(dialId);
    if (node == nullptr || node->m_AreaCode < 1)
        return NoError;
    // The dialog opens with the values of the previous insert, which InsertItem remembers.
    CDlgCreateTreeItem dlg(m_pParam);
    dlg.m_Name = m_LastInsertName;
    dlg.m_Kind = m_LastInsertKind;
    dlg.m_AllFloorRoundType = m_LastInsertAll;
    dlg.m_FloorRoundType = m_LastInsertFloor;
    if (dlg.DoModal() != DG_OK)
        return NoError;
    // InsertItem reads the selection again instead of using node, so it can also be called without
    // this dialog.
    return InsertItem(dialId, dlg.m_Name, dlg.m_Kind, dlg.m_AllFloorRoundType, dlg.m_FloorRoundType);
}

// Adds a new area object under the selected node. Kind 0 makes a CArea2Object whose tree entry
// carries the negated code; any other kind makes a CArea4Object with the positive code. For
// example, with m_AreaObjectCode at 41 the object gets 42, and the tree entry is -42 for kind 0
// and 42 otherwise.
GSErrCode CQuadratureFunc2::InsertItem(short dialId, const GS::UniString& name, int kind, const CRoundTypeItem& all,
                                       const CRoundTypeItem& floor)
{
    CAreaTree* selected = GetSelectedTreeItem(dialId);
    if (selected == nullptr || selected->m_AreaCode < 1)
        return NoError;
    const int parentCode = selected->m_AreaCode;
    // The inputs are remembered before the tree is checked, so the next insert dialog starts with
    // them even when nothing is inserted.
    m_LastInsertName = name;
    m_LastInsertKind = kind;
    m_LastInsertAll = all;
    m_LastInsertFloor = floor;
    // The snapshot is taken before any change, so DoUndo brings back the document as it was before
    // this insert.
    m_pParam->SetUndo2();

    CAreaTree* pCurTree = m_pParam->GetTree();
    QEL_ASSERT(pCurTree != NULL);
    if (pCurTree == nullptr)
        return NoError;
    // Pre-increment: the counter holds the last code handed out, and each new object takes the
    // next one.
    const int code = ++m_pParam->m_AreaObjectCode;
    if (kind == 0) {
        m_pParam->m_Area2ObjectArray.push_back(CArea2Object::MakeNew(m_pParam, CAreaNameArray(name), code));
        pCurTree->Insert2(parentCode, -code, all, floor);
    } else {
        m_pParam->m_Area4ObjectArray.push_back(CArea4Object::MakeNew(m_pParam, CAreaNameArray(name), code));
        pCurTree->Insert2(parentCode, code, all, floor);
    }
    // Item numbers are reassigned before the views are rebuilt, because the new entry shifts the
    // items after it.
    pCurTree->SetItemNo(m_pParam);
    SetTreeItem(dialId);
    SetAreaListItem(dialId);
    if (m_pListInfoParam != nullptr)
        m_pListInfoParam->HideItem();
    DGListSelectItem(dialId, ITEM_AREALIST, 0);
    return m_pParam->SaveData();
}

// ---------------------------------------------------------------------------
// Delete

GSErrCode CQuadratureFunc2::DoItemDelete(short dialId)
{
    const CSelectList selected = GetSelTree(dialId);
    char count[32];
    std::snprintf(count, sizeof count, " %ld ", static_cast<long>(selected.m_Array.size()));
    const GS::UniString text =
        GS::UniString(u"選択された") + GS::UniString(count, CC_UTF8) + GS::UniString(u"個の項目を削除します。\nよろしいですか？");
    // Only the first button returns 1; any other answer leaves the document unchanged.
    if (DGAlert(DG_ERROR, u"ソルカ", text, u"", u"はい", u"いいえ", u"") != 1)
        return NoError;
    // The message counts every selected item, while DeleteSelectedItem acts on the node that
    // GetSelectedTreeItem returns.
    return DeleteSelectedItem(dialId);
}

// Deletes by mark and sweep. DeleteMask flags entries by area code, and Delete then removes what
// is flagged. An undo snapshot is taken first.
GSErrCode CQuadratureFunc2::DeleteSelectedItem(short dialId)
{
    CAreaTree* node = GetSelectedTreeItem(dialId);
    if (node == nullptr)
        return NoError;
    m_pParam->SetUndo2();
    CAreaTree* pCurTree = m_pParam->GetTree();
    QEL_ASSERT(pCurTree != NULL);
    if (pCurTree == nullptr)
        return NoError;
    pCurTree->DeleteMask(node->m_AreaCode);
    pCurTree->Delete();
    SetTreeItem(dialId);
    pCurTree->SetItemNo(m_pParam);
    SetAreaListItem(dialId);
    return m_pParam->SaveData();
}

// ---------------------------------------------------------------------------
// Edit

GSErrCode CQuadratureFunc2::DoItemEdit(short dialId)
{
    // With several items selected, only the rounding rules are edited, and they are applied to all
    // of them. With one item, the name and its kind-specific fields are edited too.
    const CSelectList selected = GetSelTree(dialId);
    if (selected.m_Array.empty())
        return NoError;
    if (selected.m_Array.size() > 1) {
        // The multi-item dialog opens with the first selected item's rules as its starting values.
        CAreaTree* first = NodeOf(dialId, selected.m_Array.front());
        QEL_ASSERT(first != NULL);
        if (first == nullptr)
            return NoError;
        CDlgEditArea4 dlg(m_pParam, false, false);
        dlg.m_AllFloorRoundType = first->m_RoundTypeAll;
        dlg.m_FloorRoundType = first->m_RoundTypeFloor;
        if (dlg.DoModal() != DG_OK)
            return NoError;
        return EditRoundTypes(dialId, dlg.m_AllFloorRoundType, dlg.m_FloorRoundType);
    }
    const std::int32_t tv = selected.m_Array.front();
    CAreaTree* node = NodeOf(dialId, tv);
    QEL_ASSERT(node != NULL);
    CAreaTree* parent = node != nullptr ? m_pParam->m_AreaTree2.GetParent(node) : nullptr;
    CAreaObject* object = node != nullptr ? m_pParam->SearchAreaObject(node->m_AreaCode) : nullptr;
    CAreaObject* parentObject = parent != nullptr ? m_pParam->SearchAreaObject(parent->m_AreaCode) : nullptr;
    // Both the item's object and its parent's object must be found, or nothing opens.
    if (object == nullptr || parentObject == nullptr)
        return NoError;
    // The top-level item's parent is the pattern, named with it.
    const bool top = DGTreeViewGetItem(dialId, ITEM_TREE, tv, DG_TVG_PARENT) == DG_TVI_ROOT;
    // Copies the dialog's name and rounding rules into the object and the node. The parent's
    // common name changes only for a top-level item.
    auto writeBack = [&](const CDlgEditAreaCore& dlg) {
        object->m_NameArray = dlg.m_Name;
        if (top)
            parentObject->m_NameArray.m_CommonName = dlg.m_PatternName;
        node->m_RoundTypeAll = dlg.m_AllFloorRoundType;
        node->m_RoundTypeFloor = dlg.m_FloorRoundType;
    };
    // Fills either dialog kind through the shared CDlgEditAreaCore fields before the kind-specific
    // values are set.
    auto preset = [&](CDlgEditAreaCore& dlg) {
        dlg.m_Name = object->m_NameArray;
        dlg.m_PatternName = parentObject->m_NameArray.m_CommonName;
        dlg.m_AllFloorRoundType = node->m_RoundTypeAll;
        dlg.m_FloorRoundType = node->m_RoundTypeFloor;
    };
    // A negative code marks an element (CArea2Object), as InsertItem creates them; positive codes
    // go to the CDlgEditArea4 branch.
    if (node->m_AreaCode < 0) {
        auto* element = dynamic_cast<CArea2Object*>(object);
        QEL_ASSERT(element != NULL);
        if (element == nullptr)
            return NoError;
        // The mode and manual values live in the element's record for the active story, so only
        // that story is edited.
        CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(CGSUtil::GetActStory());
        CDlgEditArea2 dlg(m_pParam, true, top);
        preset(dlg);
        dlg.m_Mode = floor->m_Mode;
        // The manual area and equation are preset only when the record is already in manual mode.
        if (floor->m_Mode == CArea2ObjectFloor::MODE_MANUAL) {
            dlg.m_ManualArea = floor->m_ManualArea;
            dlg.m_ManualEquation = floor->m_ManualText;
        }
        if (dlg.DoModal() != DG_OK)
            return NoError;
        // The snapshot is taken only after OK, so cancelling leaves the undo state untouched.
        m_pParam->SetUndo2();
        writeBack(dlg);
        // ChangeAreaType runs only when the mode actually changes, and before the manual values
        // are stored.
        if (dlg.m_Mode != floor->m_Mode)
            ChangeAreaType(floor, CurrentStory(), dlg.m_Mode);
        if (dlg.m_Mode == CArea2ObjectFloor::MODE_MANUAL) {
            floor->m_ManualArea = dlg.m_ManualArea;
            floor->m_ManualText = dlg.m_ManualEquation;
        }
        UpdateTreeItem(dialId);
        SetAreaListItem(dialId);
        // The automatic-area list is refreshed as well, because the element's mode may have
        // changed.
        SetAutoAreaListItem(dialId);
    } else {
        CDlgEditArea4 dlg(m_pParam, true, top);
        preset(dlg);
        if (dlg.DoModal() != DG_OK)
            return NoError;
        m_pParam->SetUndo2();
        writeBack(dlg);
        UpdateTreeItem(dialId);
        SetAreaListItem(dialId);
    }
    // The columns are refreshed after the save, and the save's result is returned.
    const GSErrCode err = m_pParam->SaveData();
    RefreshAreaColumns();
    return err;
}

// Sets the chosen rules on every selected item, field by field. ROUNDTYPE_NONE keeps each item's
// round type and a negative digit keeps its digit. For example, choosing {NONE, 2} on an item with
// {X, 0} gives {X, 2}.
GSErrCode CQuadratureFunc2::EditRoundTypes(short dialId, const CRoundTypeItem& all, const CRoundTypeItem& floor)
{
    const CSelectList selected = GetSelTree(dialId);
    if (selected.m_Array.empty())
        return NoError;
    m_pParam->SetUndo2();
    auto apply = [](CRoundTypeItem& rule, const CRoundTypeItem& chosen) {
        if (chosen.m_RoundType != CRoundTypeTable::ROUNDTYPE_NONE)
            rule.m_RoundType = chosen.m_RoundType;
        if (chosen.m_Digit >= 0)
            rule.m_Digit = chosen.m_Digit;
    };
    // An item without a node is skipped, so the others still get the rules.
    for (int tv : selected.m_Array) {
        CAreaTree* node = NodeOf(dialId, tv);
        QEL_ASSERT(node != NULL);
        if (node == nullptr)
            continue;
        apply(node->m_RoundTypeAll, all);
        apply(node->m_RoundTypeFloor, floor);
    }
    UpdateTreeItem(dialId);
    SetAreaListItem(dialId);
    return m_pParam->SaveData();
}

// ---------------------------------------------------------------------------
// Copy

GSErrCode CQuadratureFunc2::DoItemCopy(short dialId)
{
    // Exactly one item must be selected, and it must have a positive area code.
    const CSelectList selected = GetSelTree(dialId);
    if (selected.m_Array.size() != 1)
        return NoError;
    CAreaTree* pSrcCode = NodeOf(dialId, selected.m_Array.front());
    QEL_ASSERT(pSrcCode != NULL);
    if (pSrcCode == nullptr || pSrcCode->m_AreaCode < 1)
        return NoError;
    m_pParam->SetUndo2();
    CAreaTree* pCurTree = m_pParam->GetTree();
    QEL_ASSERT(pCurTree != NULL);
    if (pCurTree == nullptr)
        return NoError;
    // Duplicate works on a copy, so the source node is left as it is. The result is placed
    // relative to the source by its area code.
    CAreaTree copy = *pSrcCode;
    copy.Duplicate(m_pParam);
    pCurTree->MoveUnder(pSrcCode->m_AreaCode, &copy);
    pCurTree->SetItemNo(m_pParam);
    SetTreeItem(dialId);
    SetAreaListItem(dialId);
    return m_pParam->SaveData();
}

// ---------------------------------------------------------------------------
// Line breaks

GSErrCode CQuadratureFunc2::DoEditCr(short dialId)
{
    // Line-break marks are edited for a single item only.
    const CSelectList selected = GetSelTree(dialId);
    if (selected.m_Array.size() != 1)
        return NoError;
    CAreaTree* node = NodeOf(dialId, selected.m_Array.front());
    QEL_ASSERT(node != NULL);
    CAreaObject* object = node != nullptr ? m_pParam->SearchAreaObject(node->m_AreaCode) : nullptr;
    if (object == nullptr)
        return NoError;
    const short story = CGSUtil::GetActStory();
    // A positive code takes the CArea4Object path: either a manual equation for the active story,
    // or break marks on the node's children.
    if (node->m_AreaCode > 0) {
        auto* pObject4 = dynamic_cast<CArea4Object*>(object);
        QEL_ASSERT(pObject4 != NULL);
        if (pObject4 == nullptr)
            return NoError;
        CDlgEditCr4 dlg(m_pParam, pObject4, node->m_Child);
        if (dlg.DoModal() != DG_OK)
            return NoError;
        m_pParam->SetUndo2();
        // A manual equation replaces the story's entry. Choosing otherwise erases the entry, and
        // the marks are then taken from the dialog.
        if (dlg.m_bManual) {
            pObject4->m_ManualEquationArray.Add(story, dlg.m_ManualEquation);
        } else {
            pObject4->m_ManualEquationArray.Erase(story);
            pObject4->m_bAutoCr = dlg.m_pArea4->m_bAutoCr;
            // Marks are copied only when automatic breaking is off. The loop stops at the shorter
            // of the two arrays; for example, 5 children and 3 dialog entries copy the first 3.
            if (!pObject4->m_bAutoCr)
                for (std::size_t i = 0; i < node->m_Child.size() && i < dlg.m_Children.size(); ++i)
                    node->m_Child[i].m_CrMark = dlg.m_Children[i].m_CrMark;
        }
    } else {
        auto* pArea2 = dynamic_cast<CArea2Object*>(object);
        QEL_ASSERT(pArea2 != NULL);
        if (pArea2 == nullptr)
            return NoError;
        CArea2ObjectFloor* floor = pArea2->m_FloorArray.SearchFloor(story);
        // The element dialog opens only when the list type is LISTTYPE_FORMULA and the active
        // story's record has at least two rows.
        if (floor->m_Area2ListArray.size() < 2 || pArea2->m_ListType != CArea2ListTypeTable::LISTTYPE_FORMULA)
            return NoError;
        CDlgEditCr2 dlg(m_pParam, pArea2, &floor->m_Area2ListArray);
        if (dlg.DoModal() != DG_OK)
            return NoError;
        m_pParam->SetUndo2();
        pArea2->m_bAutoCr = dlg.m_bAutoCr;
        const CArea2ListArray2& chosen = dlg.m_FloorRecord.m_Area2ListArray;
        if (!pArea2->m_bAutoCr)
            for (std::size_t i = 0; i < floor->m_Area2ListArray.size() && i < chosen.size(); ++i)
                floor->m_Area2ListArray[i].m_CrMark = chosen[i].m_CrMark;
    }
    // Only the selected area-list row is redrawn, from the node stored as its user data. A result
    // of 0 or less means no row is selected.
    const short row = DGListGetSelected(dialId, ITEM_AREALIST, 1);
    if (auto* rowNode = row > 0 ? reinterpret_cast<CAreaTree*>(DGListGetItemUserData(dialId, ITEM_AREALIST, row)) : nullptr)
        SetAreaListItem(dialId, row, rowNode);
    return m_pParam->SaveData();
}

// ---------------------------------------------------------------------------
// Display options and columns

GSErrCode CQuadratureFunc2::DoTreeEdit(short dialId)
{
    // The options are edited in place in the document's environment, but are changed only after
    // OK.
    CTreeShowItem& options = m_pParam->m_EnvParam.m_TreeShowItem;
    CDlgEditTreeShowItem dlg;
    dlg.m_bFloorArea = options.m_bFloorArea;
    dlg.m_bTotalArea = options.m_bTotalArea;
    dlg.m_bMark = options.m_bMark;
    if (dlg.DoModal() != DG_OK)
        return NoError;
    options.m_bFloorArea = dlg.m_bFloorArea;
    options.m_bTotalArea = dlg.m_bTotalArea;
    options.m_bMark = dlg.m_bMark;
    return TreeShowChanged(dialId);
}

// dialId is not used. The redraw goes through OnUpdate with kHintTreeShow, then the document is
// saved.
GSErrCode CQuadratureFunc2::TreeShowChanged(short)
{
    OnUpdate(kHintTreeShow);
    return m_pParam->SaveData();
}

GSErrCode CQuadratureFunc2::DoEditAreaListItem(short dialId)
{
    // The dialog works on the document's column list, and its result is copied into a fresh array
    // before being applied.
    CDlgEditAreaListItem dlg(&m_pParam->m_AreaListItemArray);
    if (dlg.DoModal() != DG_OK)
        return NoError;
    CAreaListItemArray columns;
    columns.assign(dlg.m_AreaListItemArray.begin(), dlg.m_AreaListItemArray.end());
    AreaListItemChanged(dialId, columns);
    return NoError;
}

void CQuadratureFunc2::AreaListItemChanged(short dialId, const CAreaListItemArray& columns)
{
    // The old records point at columns that the header rebuild frees.
    for (CAreaListItem& record : m_pParam->m_AreaListItemArray)
        record.m_pColumn = nullptr;
    m_pParam->m_AreaListItemArray = columns;
    // The copied records get null column pointers too. SetAreaListHeader then rebuilds the header,
    // and the columns are linked after it.
    for (CAreaListItem& record : m_pParam->m_AreaListItemArray)
        record.m_pColumn = nullptr;
    // The document is saved before the header and rows are rebuilt. The save's error code is not
    // passed on.
    m_pParam->SaveData();
    SetAreaListHeader(dialId);
    SetAreaListItem(dialId);
    RefreshAreaColumns();
}

// ---------------------------------------------------------------------------
// Undo

GSErrCode CQuadratureFunc2::DoUndo(short dialId)
{
    // Restores the snapshot that the last SetUndo2 took.
    m_pParam->DoUndo2();
    // The flag must be clear on entry. It stays set only while the tree and list are rebuilt, so
    // the selection changes made by the rebuild happen with it set.
    QEL_ASSERT(!*m_bIgnoreSelection);
    *m_bIgnoreSelection = true;
    SetTreeItem(dialId);
    SetAreaListItem(dialId);
    *m_bIgnoreSelection = false;
    const GSErrCode err = m_pParam->SaveData();
    // The item enable states are recomputed for the restored document.
    EnableItem(dialId);
    return err;
}
