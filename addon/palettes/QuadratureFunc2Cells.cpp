// The change handlers of the area list's cell editors.
#include "addon/palettes/QuadratureFunc2.hpp"

#include "addon/dialogs/DlgEditArea.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/palettes/QuadratureFunc2Editors.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <algorithm>

namespace {

CAreaTree* RowNode(short dialId, short row)
{
    // Area-list rows carry the tree node pointer as user data.
    return reinterpret_cast<CAreaTree*>(DGListGetItemUserData(dialId, CQuadratureFunc2::ITEM_AREALIST, row));
}

} // namespace

template <class F>
void CQuadratureFunc2::ForEachSelectedRow(short dialId, F f)
{
    // The progress bar steps once per row whose object is found or missing. A row without a node
    // is skipped with no step and no redraw. Every other row is redrawn right after f runs.
    const CSelectList rows = GetSelAreaList(dialId);
    CDlgProgress progress;
    progress.OpenProgress(GS::UniString(), false);
    progress.SetRange(static_cast<int>(rows.m_Array.size()), GS::UniString());
    for (int r : rows.m_Array) {
        const auto row = static_cast<short>(r);
        CAreaTree* pTree = RowNode(dialId, row);
        QEL_ASSERT(pTree != NULL);
        if (pTree == nullptr)
            continue;
        // The object is found by the node's area code. Negative codes are elements, which
        // ElementOfRow relies on.
        CAreaObject* pAreaObject = m_pParam->SearchAreaObject(pTree->m_AreaCode);
        QEL_ASSERT(pAreaObject != NULL);
        if (pAreaObject != nullptr)
            f(*pTree, *pAreaObject);
        progress.StepIt();
        SetAreaListItem(dialId, row, pTree);
    }
    progress.Close();
}

namespace {

// The calculation element of an element row; a node of an element whose
// item is something else breaks an invariant.
CArea2Object* ElementOfRow(CAreaTree& node, CAreaObject& object)
{
    // A non-negative area code is not an element row and gives null, so handlers using this
    // function change only elements.
    if (node.m_AreaCode >= 0)
        return nullptr;
    auto* pArea2Object = dynamic_cast<CArea2Object*>(&object);
    QEL_ASSERT(pArea2Object != NULL);
    return pArea2Object;
}

} // namespace

void CQuadratureFunc2::ChangeItemType(short dialId, short item, bool mark)
{
    // A value of 0 changes no object; the columns are only refreshed.
    const long long value = CDGDlgCore::PopUpSelectedUserData(dialId, item);
    if (value == 0) {
        RefreshAreaColumns();
        return;
    }
    ForEachSelectedRow(dialId, [&](CAreaTree&, CAreaObject& object) {
        // mark chooses between the first and the second item-type field.
        if (mark)
            object.m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(value);
        else
            object.m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(value);
        // Setting -1 marks the number as unset before SetItemNo renumbers the whole tree below.
        object.m_ItemNo = -1;
    });
    if (CAreaTree* tree = m_pParam->GetTree())
        tree->SetItemNo(m_pParam);
    UpdateTreeItem(dialId);
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgChangeAreaItemType1(short dialId)
{
    ChangeItemType(dialId, ITEM_AREA_ITEMTYPE1, true);
}

void CQuadratureFunc2::DoMsgChangeAreaItemType2(short dialId)
{
    ChangeItemType(dialId, ITEM_AREA_ITEMTYPE2, false);
}

void CQuadratureFunc2::DoMsgChangeAreaRoundType(short dialId)
{
    const long long value = CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_AREA_ROUNDTYPE);
    // As with item types, a value of 0 changes nothing.
    if (value == 0) {
        RefreshAreaColumns();
        return;
    }
    ForEachSelectedRow(dialId, [&](CAreaTree&, CAreaObject& object) {
        object.m_RoundType = static_cast<CRoundTypeTable::ROUNDTYPE>(value);
    });
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgChangeAreaOperator(short dialId)
{
    const long long value = CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_AREA_OPERATOR);
    // The operator is stored on the tree node rather than the object, and any value, 0 included,
    // is written.
    ForEachSelectedRow(dialId, [&](CAreaTree& node, CAreaObject&) { node.m_Operator = static_cast<int>(value); });
    RefreshAreaColumns();
    UpdateTreeItem(dialId);
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgChangeAreaName(short dialId)
{
    const GS::UniString name = DGGetItemText(dialId, ITEM_AREA_NAME);
    const short story = CGSUtil::GetActStory();
    // SetName2 sets the name for the active story only.
    ForEachSelectedRow(dialId, [&](CAreaTree&, CAreaObject& object) { object.m_NameArray.SetName2(story, name); });
    RefreshAreaColumns();
    UpdateTreeItem(dialId);
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgChangeAreaShowTotal(short dialId)
{
    const long long value = CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_AREA_SHOWTOTAL);
    ForEachSelectedRow(dialId, [&](CAreaTree& node, CAreaObject& object) {
        // Only element rows take the total setting; other rows are left as they are.
        if (CArea2Object* element = ElementOfRow(node, object))
            element->m_ShowTotal = static_cast<CArea2Object::SHOWTOTAL>(value);
    });
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgChangeAreaListType(short dialId)
{
    const long long value = CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_AREA_LISTTYPE);
    ForEachSelectedRow(dialId, [&](CAreaTree&, CAreaObject& object) {
        object.m_ListType = static_cast<CArea2ListTypeTable::LISTTYPE>(value);
    });
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgChangeAreaAutoCr(short dialId)
{
    const long long value = CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_AREA_AUTOCR);
    const short story = CGSUtil::GetActStory();
    ForEachSelectedRow(dialId, [&](CAreaTree& node, CAreaObject& object) {
        // Element rows take the flag directly. Other rows must be CArea4Object, and they take it
        // only when they have no manual equation on the active story. Rows with such an equation
        // keep their flag.
        if (node.m_AreaCode < 0) {
            object.m_bAutoCr = value != 0;
            return;
        }
        auto* pObject4 = dynamic_cast<CArea4Object*>(&object);
        QEL_ASSERT(pObject4 != NULL);
        if (pObject4 != nullptr && pObject4->m_ManualEquationArray.Search(story) == nullptr)
            object.m_bAutoCr = value != 0;
    });
    RefreshAreaColumns();
    UpdateTreeItem(dialId);
}

void CQuadratureFunc2::ChangeNodeRule(short dialId, short item, bool building, bool digit)
{
    const long long value = CDGDlgCore::PopUpSelectedUserData(dialId, item);
    // For type popups, the NONE and DEFAULT entries change nothing. Digit popups accept any value.
    // building picks the whole-building rule instead of the per-floor rule. Example:
    // ITEM_AREA_FLRDIGIT with value 2 sets m_RoundTypeFloor.m_Digit to 2.
    if (!digit && (value == CRoundTypeTable::ROUNDTYPE_NONE || value == CRoundTypeTable::ROUNDTYPE_DEFAULT)) {
        RefreshAreaColumns();
        return;
    }
    ForEachSelectedRow(dialId, [&](CAreaTree& node, CAreaObject&) {
        CRoundTypeItem& rule = building ? node.m_RoundTypeAll : node.m_RoundTypeFloor;
        if (digit)
            rule.m_Digit = static_cast<int>(value);
        else
            rule.m_RoundType = static_cast<CRoundTypeTable::ROUNDTYPE>(value);
    });
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
    UpdateTreeItem(dialId);
    ListChangeSelection(dialId);
}

void CQuadratureFunc2::DoMsgChangeAreaBldType(short dialId)
{
    ChangeNodeRule(dialId, ITEM_AREA_BLDTYPE, true, false);
}

void CQuadratureFunc2::DoMsgChangeAreaBldDigit(short dialId)
{
    ChangeNodeRule(dialId, ITEM_AREA_BLDDIGIT, true, true);
}

void CQuadratureFunc2::DoMsgChangeAreaFlrType(short dialId)
{
    ChangeNodeRule(dialId, ITEM_AREA_FLRTYPE, false, false);
}

void CQuadratureFunc2::DoMsgChangeAreaFlrDigit(short dialId)
{
    ChangeNodeRule(dialId, ITEM_AREA_FLRDIGIT, false, true);
}

void CQuadratureFunc2::DoMsgChangeAreaType(short dialId)
{
    const long long value = CDGDlgCore::PopUpSelectedUserData(dialId, ITEM_AREA_AREATYPE);
    const short story = CGSUtil::GetActStory();
    // storyRecord may be null. ChangeAreaType then lists the guids but attaches no figures.
    CFloorParam* storyRecord = CurrentStory();
    ForEachSelectedRow(dialId, [&](CAreaTree& node, CAreaObject& object) {
        if (CArea2Object* element = ElementOfRow(node, object))
            ChangeAreaType(element->m_FloorArray.SearchFloor(story), storyRecord, static_cast<int>(value));
    });
    SetTreeItem(dialId);
    // The automatic-area list is rebuilt because the area type decides whether its operator and
    // target cells show anything.
    SetAutoAreaListItem(dialId);
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgChangeAreaEquation(short dialId)
{
    const GS::UniString text = DGGetItemText(dialId, ITEM_AREA_EQUATION);
    const short story = CGSUtil::GetActStory();
    ForEachSelectedRow(dialId, [&](CAreaTree& node, CAreaObject& object) {
        // The equation text goes on each element's floor record for the active story.
        if (CArea2Object* element = ElementOfRow(node, object))
            element->m_FloorArray.SearchFloor(story)->m_ManualText = text;
    });
    SetTreeItem(dialId);
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgChangeAreaOrgArea(short dialId)
{
    long long area = 0;
    // The typed text is parsed into an integer area, and only a successful read reaches the
    // selected elements.
    if (!ReadTypedArea(DGGetItemText(dialId, ITEM_AREA_ORGAREA), area)) {
        // Beyond what an area holds: the cell keeps its value.
        RefreshAreaColumns();
        return;
    }
    const short story = CGSUtil::GetActStory();
    ForEachSelectedRow(dialId, [&](CAreaTree& node, CAreaObject& object) {
        if (CArea2Object* element = ElementOfRow(node, object))
            element->m_FloorArray.SearchFloor(story)->m_ManualArea = area;
    });
    SetTreeItem(dialId);
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

void CQuadratureFunc2::DoMsgChangeAreaColor(short dialId)
{
    const auto color = static_cast<short>(DGUserControlGetValue(dialId, ITEM_AREA_COLOR));
    // All colour changes and figure updates run in one undoable command. Every selected object
    // takes the colour index, but only element rows update their figures. The first error is
    // reported after the command.
    const GSErrCode err = ACAPI_CallUndoableCommand(GS::UniString(u"ソルカ[]"), [&]() -> GSErrCode {
        GSErrCode first = NoError;
        ForEachSelectedRow(dialId, [&](CAreaTree& node, CAreaObject& object) {
            object.m_Color = color;
            if (CArea2Object* element = ElementOfRow(node, object)) {
                const GSErrCode placed = ChangeAreaColor(element);
                if (first == NoError)
                    first = placed;
            }
        });
        return first;
    });
    GSWriteReport(err);
    SetTreeItem(dialId);
    SetAutoAreaListItem(dialId);
    RefreshAreaColumns();
    GSWriteReport(m_pParam->SaveData());
}

// ---------------------------------------------------------------------------
// Area types and colours of elements

void CQuadratureFunc2::ChangeAreaType(CArea2ObjectFloor* floorRecord, CFloorParam* story, int mode)
{
    if (floorRecord == nullptr)
        return;
    // The mode is stored before the switch, so an unknown mode is stored and nothing else changes.
    floorRecord->m_Mode = static_cast<CArea2ObjectFloor::MODE>(mode);
    switch (mode) {
    case CArea2ObjectFloor::MODE_AUTO:
    case CArea2ObjectFloor::MODE_AUTO_LIST: {
        // Switching to an automatic mode clears the manual text and area, then converts the figure
        // list. The non-null automatic-area guid of each figure is collected, the list is cleared,
        // and it is rebuilt area by area.
        floorRecord->m_ManualText = GS::UniString();
        floorRecord->m_ManualArea = 0;
        CGuidArray areas;
        for (const CArea2List& entry : floorRecord->m_Area2ListArray) {
            if (entry.m_pArea1 != nullptr && !entry.m_pArea1->m_AutoArea.m_Guid.IsNull())
                areas.Add(entry.m_pArea1->m_AutoArea.m_Guid);
        }
        floorRecord->m_Area2ListArray.clear();
        for (const GS::Guid& guid : areas) {
            CArea2ObjectAutoAreaGuidArray& listed = floorRecord->m_AutoAreaArray;
            // A guid already listed is not added twice.
            if (std::find(listed.begin(), listed.end(), guid) == listed.end())
                listed.push_back(guid);
            // An area missing from the given story keeps its guid but gets no figures. Example: if
            // the story record lacks guid G, G is listed in m_AutoAreaArray and the figure list
            // stays without it.
            if (story == nullptr || story->m_AutoAreaArray.Search(GSGuid2APIGuid(guid)) == nullptr)
                continue;
            // The area's figures are the story's figures that name it.
            CArea1ObjectPtrArray figures;
            // The area's figures are found by scanning all of the story's figures for the guid.
            // This picks up figures the element did not hold before the switch.
            for (CArea1Object* figure : story->m_Area1ObjectArray) {
                if (figure != nullptr && figure->m_AutoArea.m_Guid == guid)
                    figures.Add(figure);
            }
            floorRecord->m_Area2ListArray.SetAutoArea(figures);
        }
        break;
    }
    case CArea2ObjectFloor::MODE_LIST:
        // List mode drops the assigned areas and manual values but keeps the figure list.
        floorRecord->m_AutoAreaArray.clear();
        floorRecord->m_ManualText = GS::UniString();
        floorRecord->m_ManualArea = 0;
        break;
    case CArea2ObjectFloor::MODE_MANUAL:
        // Manual mode drops the assigned areas but keeps the manual values and the figure list.
        floorRecord->m_AutoAreaArray.clear();
        break;
    default:
        break;
    }
}

GSErrCode CQuadratureFunc2::ChangeAreaColor(CArea2Object* element)
{
    if (element == nullptr)
        return NoError;
    // Every figure is tried; the first failure is the answer.
    GSErrCode first = NoError;
    // Every floor record of the element is visited, not only the active story's. Each figure on
    // any story goes through ChangeParam.
    for (CArea2ObjectFloor& floor : element->m_FloorArray) {
        for (CArea2List& entry : floor.m_Area2ListArray) {
            if (entry.m_pArea1 == nullptr)
                continue;
            const GSErrCode err = entry.m_pArea1->ChangeParam(m_pParam, false);
            if (first == NoError)
                first = err;
        }
    }
    return first;
}
