// The tree-editing commands of the schedule tree palette and the snapshot
// undo of the document.
#include "addon/palettes/QuadratureFunc2.hpp"

#include "addon/dialogs/DlgEditTreeShowItem.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"

#include <cstdio>

namespace {

constexpr HINT kHintTreeShow = static_cast<HINT>(16);

CAreaTree* NodeOf(short dialId, std::int32_t tvItem)
{
    return reinterpret_cast<CAreaTree*>(DGTreeViewGetItemUserData(dialId, CQuadratureFunc2::ITEM_TREE, tvItem));
}

} // namespace

bool CQuadratureFunc2::CheckDelete(short dialId, int tvItem)
{
    for (std::int32_t tv = DGTreeViewGetItem(dialId, ITEM_TREE, tvItem, DG_TVG_PARENT); tv != 0 && tv != DG_TVI_ROOT;
         tv = DGTreeViewGetItem(dialId, ITEM_TREE, tv, DG_TVG_PARENT)) {
        CAreaTree* node = NodeOf(dialId, tv);
        if (node != nullptr && node->m_bDeleteMask)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Insert

GSErrCode CQuadratureFunc2::DoItemInsert(short dialId)
{
    CAreaTree* node = GetSelectedTreeItem(dialId);
    if (node == nullptr || node->m_AreaCode < 1)
        return NoError;
    return NoError;
}

GSErrCode CQuadratureFunc2::InsertItem(short dialId, const GS::UniString& name, int kind, const CRoundTypeItem& all,
                                       const CRoundTypeItem& floor)
{
    CAreaTree* selected = GetSelectedTreeItem(dialId);
    if (selected == nullptr || selected->m_AreaCode < 1)
        return NoError;
    const int parentCode = selected->m_AreaCode;
    m_LastInsertName = name;
    m_LastInsertKind = kind;
    m_LastInsertAll = all;
    m_LastInsertFloor = floor;
    m_pParam->SetUndo2();

    CAreaTree* pCurTree = m_pParam->GetTree();
    QEL_ASSERT(pCurTree != NULL);
    if (pCurTree == nullptr)
        return NoError;
    const int code = ++m_pParam->m_AreaObjectCode;
    if (kind == 0) {
        m_pParam->m_Area2ObjectArray.push_back(CArea2Object::MakeNew(m_pParam, CAreaNameArray(name), code));
        pCurTree->Insert2(parentCode, -code, all, floor);
    } else {
        m_pParam->m_Area4ObjectArray.push_back(CArea4Object::MakeNew(m_pParam, CAreaNameArray(name), code));
        pCurTree->Insert2(parentCode, code, all, floor);
    }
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
    if (DGAlert(DG_ERROR, u"ソルカ", text, u"", u"はい", u"いいえ", u"") != 1)
        return NoError;
    return DeleteSelectedItem(dialId);
}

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

GSErrCode CQuadratureFunc2::DoItemEdit(short)
{
    return NoError;
}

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

GSErrCode CQuadratureFunc2::DoEditCr(short)
{
    return NoError;
}

// ---------------------------------------------------------------------------
// Display options and columns

GSErrCode CQuadratureFunc2::DoTreeEdit(short dialId)
{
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

GSErrCode CQuadratureFunc2::TreeShowChanged(short)
{
    OnUpdate(kHintTreeShow);
    return m_pParam->SaveData();
}

GSErrCode CQuadratureFunc2::DoEditAreaListItem(short)
{
    return NoError;
}

void CQuadratureFunc2::AreaListItemChanged(short dialId, const CAreaListItemArray& columns)
{
    // The old records point at columns that the header rebuild frees.
    for (CAreaListItem& record : m_pParam->m_AreaListItemArray)
        record.m_pColumn = nullptr;
    m_pParam->m_AreaListItemArray = columns;
    for (CAreaListItem& record : m_pParam->m_AreaListItemArray)
        record.m_pColumn = nullptr;
    m_pParam->SaveData();
    SetAreaListHeader(dialId);
    SetAreaListItem(dialId);
    RefreshAreaColumns();
}

// ---------------------------------------------------------------------------
// Undo

GSErrCode CQuadratureFunc2::DoUndo(short dialId)
{
    m_pParam->DoUndo2();
    QEL_ASSERT(!*m_bIgnoreSelection);
    *m_bIgnoreSelection = true;
    SetTreeItem(dialId);
    SetAreaListItem(dialId);
    *m_bIgnoreSelection = false;
    const GSErrCode err = m_pParam->SaveData();
    EnableItem(dialId);
    return err;
}
