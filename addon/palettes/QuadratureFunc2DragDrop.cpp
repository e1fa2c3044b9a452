// Drag and drop in the schedule tree palette: moving tree items, assigning
// figures and automatic areas to an element, reordering the area list.
#include "addon/palettes/QuadratureFunc2.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "addon/shell/QuadraturePalette.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace {

CAreaTree* NodeOf(short dialId, std::int32_t tvItem)
{
    // The tree item's user data is the CAreaTree node the tree was filled with.
    return reinterpret_cast<CAreaTree*>(DGTreeViewGetItemUserData(dialId, CQuadratureFunc2::ITEM_TREE, tvItem));
}

} // namespace

void CQuadratureFunc2::RefreshAfterAssign(short dialId)
{
    // After an assignment the detail, area and automatic-area lists and the area columns are
    // refreshed, then the document is saved.
    if (m_pDetailListInfoParam != nullptr)
        m_pDetailListInfoParam->SetList(false);
    SetAreaListItem(dialId);
    SetAutoAreaListItem(dialId);
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

short CQuadratureFunc2::DoMsgDragDropTree(short dialId, DG::DragDropEventArg* arg)
{
    // Only the first selected tree item is moved.
    const CSelectList selected = GetSelTree(dialId);
    if (selected.m_Array.empty())
        return 0;
    const std::int32_t source = selected.m_Array.front();
    const std::int32_t target = arg->targetRow;
    const short position = arg->relativePos;
    // Dropping an item onto itself does nothing, and only on, under and above are accepted.
    if (position == DG::DG_DRAG_INSERT_ON && target == source)
        return 0;
    if (position != DG::DG_DRAG_INSERT_ON && position != DG::DG_DRAG_INSERT_UNDER &&
        position != DG::DG_DRAG_INSERT_ABOVE)
        return 0;

    // The undo state is taken before the checks, so a rejected drop still calls SetUndo2.
    m_pParam->SetUndo2();
    CAreaTree* pSrcCode = NodeOf(dialId, source);
    CAreaTree* pDstCode = NodeOf(dialId, target);
    QEL_ASSERT(pSrcCode != NULL);
    QEL_ASSERT(pDstCode != NULL);
    if (pSrcCode == nullptr || pDstCode == nullptr)
        return 0;
    // The target's parent must be a real node whose code is 1 or more; otherwise a message is
    // written and nothing moves.
    const std::int32_t parent = DGTreeViewGetItem(dialId, ITEM_TREE, target, DG_TVG_PARENT);
    CAreaTree* parentNode = parent != 0 && parent != DG_TVI_ROOT ? NodeOf(dialId, parent) : nullptr;
    if (parentNode == nullptr)
        return 0;
    if (parentNode->m_AreaCode < 1) {
        GSWriteReport(GS::UniString(u"小計項目以外の項目に移動することはできません"));
        return 0;
    }
    // Before or after itself: the item stays where it is.
    if (target == source)
        return 0;

    CAreaTree* pCurTree = m_pParam->GetTree();
    QEL_ASSERT(pCurTree != NULL);
    if (pCurTree == nullptr)
        return 0;
    // The source is copied before it is masked for deletion; CheckDelete then tests the target
    // against the mask, and element nodes (negative codes) cannot take a child.
    CAreaTree copy = *pSrcCode;
    const int sourceCode = pSrcCode->m_AreaCode;
    const int targetCode = pDstCode->m_AreaCode;
    pCurTree->DeleteMask(sourceCode);
    if (CheckDelete(dialId, target) || (position == DG::DG_DRAG_INSERT_ON && targetCode < 0)) {
        // On rejection the mask is cleared, so the tree stays unchanged.
        pCurTree->ClearDeleteMask();
        GSWriteReport(GS::UniString(u"この項目に移動することはできません"));
        return 0;
    }
    bool moved = false;
    switch (position) {
    // On makes the copy a child of the target, under places it after, and the default case is
    // above, since other positions returned earlier.
    case DG::DG_DRAG_INSERT_ON: moved = pCurTree->MoveChild(targetCode, &copy); break;
    case DG::DG_DRAG_INSERT_UNDER: moved = pCurTree->MoveUnder(targetCode, &copy); break;
    default: moved = pCurTree->MoveAbove(targetCode, &copy); break;
    }
    // Without the copy in place the original must stay.
    if (moved)
        pCurTree->Delete();
    else
        pCurTree->ClearDeleteMask();
    // The palette's own tree and area list are rebuilt and saved before the main palette's tree is
    // refreshed.
    SetTreeItem(dialId);
    SetAreaListItem(dialId);
    GSWriteReport(m_pParam->SaveData());
    if (m_pMain != nullptr)
        m_pMain->SetTreeItem();
    // A drop onto an item refills the area list again; other positions only update the items'
    // enabling.
    if (position == DG::DG_DRAG_INSERT_ON)
        SetAreaListItem(dialId);
    else
        EnableItem(dialId);
    return 0;
}

void CQuadratureFunc2::AssignDrop(short dialId, DG::DragDropEventArg* arg,
                                  const std::function<bool(CArea2Object*)>& assign)
{
    // Only a drop onto a tree item assigns anything.
    if (arg->relativePos != DG::DG_DRAG_INSERT_ON)
        return;
    CAreaTree* node = NodeOf(dialId, arg->targetRow);
    CAreaObject* object = node != nullptr ? m_pParam->SearchAreaObject(node->m_AreaCode) : nullptr;
    if (object == nullptr)
        return;
    // Only element nodes are assigned to; the lists are refreshed also when the target is no
    // element or the assignment fails.
    if (auto* element = node->m_AreaCode < 0 ? dynamic_cast<CArea2Object*>(object) : nullptr) {
        // Figures are replaced only when the assignment reports a change.
        if (assign(element))
            GSWriteReport(ReplaceFigures({element}, CArea1ObjectPtrArray()));
    }
    RefreshAfterAssign(dialId);
}

void CQuadratureFunc2::DoDragDropDetailListToTree(short dialId, DG::DragDropEventArg* arg)
{
    AssignDrop(dialId, arg, [&](CArea2Object* element) {
        CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(CGSUtil::GetActStory());
        // The same modes as TakesFigures in the detail list: other modes write a message and
        // assign nothing.
        if (floor->m_Mode != CArea2ObjectFloor::MODE_LIST && floor->m_Mode != CArea2ObjectFloor::MODE_AUTO_LIST) {
            GSWriteReport(GS::UniString(u"計算要素の集計面積タイプが、求積区画に設定されていません"));
            return false;
        }
        const CSelectList rows = GetSelDetailList(dialId);
        CDlgProgress progress;
        progress.OpenProgress(GS::UniString(), false);
        progress.SetRange(static_cast<int>(rows.m_Array.size()), GS::UniString());
        for (int r : rows.m_Array) {
            const auto row = static_cast<short>(r);
            auto* pObject = reinterpret_cast<CArea1Object*>(DGListGetItemUserData(dialId, ITEM_DETAILLIST, row));
            QEL_ASSERT(pObject != NULL);
            if (pObject == nullptr)
                continue;
            // Each dropped figure ends up with OPERATOR_PLUS, whether its entry existed or is
            // appended now, and its row is rewritten.
            if (CArea2List* entry = floor->m_Area2ListArray.Search(pObject))
                entry->m_Operator = COperatorTable::OPERATOR_PLUS;
            else
                floor->m_Area2ListArray.push_back(CArea2List(pObject, COperatorTable::OPERATOR_PLUS));
            progress.StepIt();
            SetDetailListItem(dialId, row, pObject);
        }
        progress.Close();
        return true;
    });
}

void CQuadratureFunc2::DoDragDropAutoAreaListToTree(short dialId, DG::DragDropEventArg* arg)
{
    AssignDrop(dialId, arg, [&](CArea2Object* element) {
        // Each selected automatic area is added as a target of the element.
        for (int r : GetSelAutoAreaList(dialId).m_Array) {
            auto* pAutoArea =
                reinterpret_cast<CAutoAreaParam*>(DGListGetItemUserData(dialId, ITEM_AUTOAREALIST, static_cast<short>(r)));
            QEL_ASSERT(pAutoArea != NULL);
            if (pAutoArea != nullptr)
                AddTarget(pAutoArea, element);
        }
        return true;
    });
}

short CQuadratureFunc2::DoMsgDragDropAreaList(short dialId, DG::DragDropEventArg* arg)
{
    // A drop onto a row does not reorder; the list is only refilled.
    if (arg->relativePos == DG::DG_DRAG_INSERT_ON) {
        SetAreaListItem(dialId);
        return 0;
    }
    const int target = arg->targetRow;
    // The reordering runs as one undoable command.
    ACAPI_CallUndoableCommand(GS::UniString(u"ソルカ[求積図形リスト"), [&]() -> GSErrCode {
        m_pParam->SetUndo2();
        const short rows = DGListGetItemCount(dialId, ITEM_AREALIST);
        const CSelectList selected = GetSelAreaList(dialId);
        std::vector<short> order;
        // New order: unselected rows up to the target, then the selected rows, then unselected
        // rows after it; rows 1 to 5 with 2 and 4 selected and target 3 give 1, 3, 2, 4, 5.
        for (short row = 1; row <= rows && row <= target; ++row)
            if (!selected.IsSelected(row))
                order.push_back(row);
        for (int row : selected.m_Array)
            order.push_back(static_cast<short>(row));
        for (short row = static_cast<short>(target + 1); row <= rows; ++row)
            if (row >= 1 && !selected.IsSelected(row))
                order.push_back(row);
        std::vector<CAreaTree*> nodes;
        for (short row : order) {
            auto* pObject = reinterpret_cast<CAreaTree*>(DGListGetItemUserData(dialId, ITEM_AREALIST, row));
            QEL_ASSERT(pObject != NULL);
            nodes.push_back(pObject);
        }
        CDlgProgress progress;
        progress.OpenProgress(GS::UniString(), false);
        progress.SetRange(static_cast<int>(nodes.size()), GS::UniString());
        // Each object's sort index becomes its position in the new order, counted from 0.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            CAreaObject* object = nodes[i] != nullptr ? m_pParam->SearchAreaObject(nodes[i]->m_AreaCode) : nullptr;
            if (object != nullptr)
                object->m_SortIndex = static_cast<int>(i);
            progress.StepIt();
        }
        progress.Close();
        return NoError;
    });
    // The tree's item numbers are set again after the new sort indices, before the list is
    // refilled and saved.
    if (CAreaTree* tree = m_pParam->GetTree())
        tree->SetItemNo(m_pParam);
    SetAreaListItem(dialId);
    GSWriteReport(m_pParam->SaveData());
    return 0;
}
