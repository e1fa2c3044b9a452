#pragma once
// The schedule tree palette: the current pattern's calculation tree beside
// one of three lists (automatic areas, area items, figures of the selected
// element), with the tree-editing commands, the area list's cell editors,
// drag and drop and the document's snapshot undo.

#include "addon/document/AreaListItem.hpp"
#include "addon/document/RoundTypeParam.hpp"
#include "addon/shell/QuadratureSubPalette.hpp"
#include "library/geometry/SelectList.hpp"
#include "platform/dialogs/DGListItemParam.hpp"

#include <functional>
#include <memory>
#include <vector>

class CArea1Object;
class CArea1ObjectPtrArray;
class CArea2Object;
class CArea2ObjectFloor;
class CArea2ObjectPtrArray;
class CAreaObject;
class CAreaTree;
class CAutoAreaParam;
class CFloorParam;
class CQuadratureParam;

class CQuadratureFunc2 : public CQuadratureSubPalette {
public:
    static constexpr short kResId = 32409;

    enum Item : short {
        ITEM_CLOSE = 1,
        ITEM_INSERT = 2,
        ITEM_COPY = 3,
        ITEM_DELETE = 4,
        ITEM_EDIT = 5,
        ITEM_UNDO = 6,
        ITEM_EDITCR = 7,
        ITEM_TREEEDIT = 8,
        ITEM_RADIO_AUTOAREA = 9,
        ITEM_RADIO_AREA = 10,
        ITEM_RADIO_DETAIL = 11,
        ITEM_LISTITEM = 12,
        ITEM_DEFAULTROUND = 13,
        ITEM_DETAIL_ROUNDTYPE = 14,
        ITEM_DETAIL_OPERATOR = 15,
        ITEM_AREA_ITEMTYPE1 = 16,
        ITEM_AREA_ITEMTYPE2 = 17,
        ITEM_AREA_ROUNDTYPE = 18,
        ITEM_AREA_OPERATOR = 19,
        ITEM_AREA_NAME = 20,
        ITEM_AREA_SHOWTOTAL = 21,
        ITEM_AREA_LISTTYPE = 22,
        ITEM_AREA_AUTOCR = 23,
        ITEM_AREA_BLDTYPE = 24,
        ITEM_AREA_BLDDIGIT = 25,
        ITEM_AREA_FLRTYPE = 26,
        ITEM_AREA_FLRDIGIT = 27,
        ITEM_AREA_AREATYPE = 28,
        ITEM_AREA_EQUATION = 29,
        ITEM_AREA_ORGAREA = 30,
        ITEM_AREA_COLOR = 31,
        ITEM_AUTOAREA_OPERATOR = 32,
        ITEM_AUTOAREA_TARGET = 33,
        ITEM_TREE = 34,
        ITEM_AREALIST = 35,
        ITEM_DETAILLIST = 36,
        ITEM_AUTOAREALIST = 37,
        ITEM_SPLITTER = 38
    };

    explicit CQuadratureFunc2(CDGPaletteCore* parent);
    ~CQuadratureFunc2() override;

    // --- palette messages ---------------------------------------------------
    bool UpdateData(short dialId, bool save) override;
    short DoMsgClick(short dialId, short item, long long msgData) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgTrack(short dialId, short item, long long msgData) override;
    short DoMsgClose(short dialId, short item) override;
    void DoMsgUpdate(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    using CDGPaletteCore::EnableItem;
    void EnableItem(short dialId) override;
    void DoMsgResize(short dialId, DG::ResizeEventArg* arg) override;
    short DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg) override;
    bool DoMsgListHeaderClick(short dialId, short item, DG::ListBoxHeaderEventArg* arg) override;
    void DoMsgSplitterDrag(short dialId, short item, DG::SplitterDragEventArg* arg) override;
    short DoMsgListHeaderResize(short dialId, short item, DG::ListBoxHeaderEventArg* arg) override;
    GSErrCode SelectionChangeHandler(const API_Neig* selElemNeig) override;
    GSErrCode ElementEventHandlerProc(const API_NotifyElementType* elemType) override;
    GSErrCode OpenPalette() override;
    void ClosePalette() override;
    void OnUpdate(HINT hint) override;
    void ProjectionNotification(API_NotifyEventID event) override;

    // --- tree view ----------------------------------------------------------
    CSelectList GetSelTree(short dialId);
    CAreaTree* GetSelectedTreeItem(short dialId);
    int SetTreeItem(short dialId);
    void UpdateTreeItem(short dialId, int tvItem);
    void UpdateTreeItem(short dialId);
    bool SelectTreeItem(short dialId, int tvItem, CAreaTree* node);
    void DoChangeListType(short dialId);
    GSErrCode TreeChangeSelection(short dialId);
    void SetArea1Selection(short dialId);
    void SetArea1Selection(short dialId, CAreaTree* node, CArea1ObjectPtrArray& figures);
    void SetArea1Selection(short dialId, int tvItem, CArea1ObjectPtrArray& figures);
    void ElementSelectionChange(short dialId);
    void UpdateList(short dialId);
    void DumpTree(short dialId, short indent, int tvItem);
    void DoMsgChangeTree(short dialId, const DG::TreeViewChangeEventArg* arg);

    // --- tree editing and undo ------------------------------------------------
    GSErrCode DoItemInsert(short dialId);
    GSErrCode DoItemCopy(short dialId);
    GSErrCode DoItemDelete(short dialId);
    GSErrCode DoItemEdit(short dialId);
    GSErrCode DoUndo(short dialId);
    GSErrCode DoEditCr(short dialId);
    GSErrCode DoTreeEdit(short dialId);
    GSErrCode DoEditAreaListItem(short dialId);
    bool CheckDelete(short dialId, int tvItem);
    // What an accepted insertion dialog asks for: kind 0 an element, 1 a
    // folder, appended under the selected folder.
    GSErrCode InsertItem(short dialId, const GS::UniString& name, int kind, const CRoundTypeItem& all,
                         const CRoundTypeItem& floor);
    // The deletion once the user said yes.
    GSErrCode DeleteSelectedItem(short dialId);
    // Several nodes take the set parts of the two rules (type other than 0,
    // digit 0 or more).
    GSErrCode EditRoundTypes(short dialId, const CRoundTypeItem& all, const CRoundTypeItem& floor);
    // The display options once written back: hint 16 and the save.
    GSErrCode TreeShowChanged(short dialId);
    // The column set once the column dialog was accepted.
    void AreaListItemChanged(short dialId, const CAreaListItemArray& columns);

    // --- drag and drop ------------------------------------------------------------
    short DoMsgDragDropTree(short dialId, DG::DragDropEventArg* arg);
    void DoDragDropDetailListToTree(short dialId, DG::DragDropEventArg* arg);
    void DoDragDropAutoAreaListToTree(short dialId, DG::DragDropEventArg* arg);
    short DoMsgDragDropAreaList(short dialId, DG::DragDropEventArg* arg);

    // --- area list ------------------------------------------------------------------
    void SetAreaListHeader(short dialId);
    void SetAreaListItem(short dialId);
    void SetAreaListItem(short dialId, short row, CAreaTree* node);
    CSelectList GetSelAreaList(short dialId);
    GSErrCode ListChangeSelection(short dialId);
    void DoMsgChangeAreaList(short dialId);
    void ShowDefaultRoundType(short dialId);
    void SetTreeID(short dialId, int tvItem, CSelectList& items);
    bool CheckSortAreaList(short dialId, short headerItem, int row1, int row2, short direction);

    // --- area-list cell edits ------------------------------------------------------
    void DoMsgChangeAreaItemType1(short dialId);
    void DoMsgChangeAreaItemType2(short dialId);
    void DoMsgChangeAreaRoundType(short dialId);
    void DoMsgChangeAreaOperator(short dialId);
    void DoMsgChangeAreaName(short dialId);
    void DoMsgChangeAreaShowTotal(short dialId);
    void DoMsgChangeAreaListType(short dialId);
    void DoMsgChangeAreaAutoCr(short dialId);
    void DoMsgChangeAreaBldType(short dialId);
    void DoMsgChangeAreaBldDigit(short dialId);
    void DoMsgChangeAreaFlrType(short dialId);
    void DoMsgChangeAreaFlrDigit(short dialId);
    void DoMsgChangeAreaType(short dialId);
    void DoMsgChangeAreaEquation(short dialId);
    void DoMsgChangeAreaOrgArea(short dialId);
    void DoMsgChangeAreaColor(short dialId);
    static void ChangeAreaType(CArea2ObjectFloor* floorRecord, CFloorParam* story, int mode);
    GSErrCode ChangeAreaColor(CArea2Object* element);

    // --- detail list -------------------------------------------------------------
    void SetDetailListHeader(short dialId);
    void SetDetailListItem(short dialId);
    void SetDetailListItem(short dialId, short row, CArea1Object* figure);
    CSelectList GetSelDetailList(short dialId);
    void DoMsgChangeDetailList(short dialId);
    GSErrCode DetailListChangeSelection(short dialId);
    void DoMsgChangeDetailOperator(short dialId);
    void DoMsgChangeDetailRoundType(short dialId);
    // The elements holding the figure on the current story, joined by ",".
    GS::UniString GetArea1Target(short dialId, CArea1Object* figure);
    void GetArea1Target(short dialId, short story, CArea1Object* figure, int tvItem,
                        std::vector<GS::UniString>& names);
    bool CheckSortDetailList(short dialId, short headerItem, int row1, int row2, short direction);

    // --- automatic-area list ----------------------------------------------------
    void SetAutoAreaListHeader(short dialId);
    void SetAutoAreaListItem(short dialId);
    void SetAutoAreaListItem(short dialId, short row, CAutoAreaParam* area);
    CSelectList GetSelAutoAreaList(short dialId);
    void DoMsgChangeAutoAreaList(short dialId);
    GSErrCode AutoAreaListChangeSelection(short dialId);
    void DoMsgChangeAutoAreaOperator(short dialId);
    void DoMsgClickAutoAreaTarget(short dialId);
    // Appends the elements below the node to which the area is assigned on
    // the story, in tree order.
    void GetAutoAreaTarget(short story, CAutoAreaParam* area, CAreaTree* node, CArea2ObjectPtrArray& targets);
    GS::UniString GetAutoAreaTarget(CAutoAreaParam* area);
    // Assigns an automatic area to an element on the current story.
    void AddTarget(CAutoAreaParam* area, CArea2Object* element);
    bool CheckSortAutoAreaList(short dialId, short headerItem, int row1, int row2, short direction);

    // The element of the only selected tree item; null for a folder, for
    // several items or none.
    CArea2Object* GetSelectedElement(short dialId);

    CQuadratureParam* Document() const { return m_pParam; }

    CQuadraturePalette* m_pMain = nullptr;
    CQuadratureParam* m_pParam = nullptr;
    bool* m_bIgnoreSelection = nullptr;
    CDGListItemParamArray* m_pListInfoParam = nullptr;
    CDGListItemParamArray* m_pDetailListInfoParam = nullptr;
    CDGListItemParamArray* m_pAutoAreaListInfoParam = nullptr;
    short m_SplitterPos = 0;
    short m_DragSource = 0;
    CShowTotalTableArray m_ShowTotalTable;
    GS::UniString m_LastInsertName;
    int m_LastInsertKind = -1;
    CRoundTypeItem m_LastInsertAll;
    CRoundTypeItem m_LastInsertFloor;

private:
    // Runs f for every selected area-list row with its node; refills the row.
    template <class F>
    void ForEachSelectedRow(short dialId, F f);
    // The current story's record of the palette's document.
    CFloorParam* CurrentStory();
    void FreeColumns(CDGListItemParamArray*& columns);
    void RefreshAreaColumns();
    void FillPopUps(short dialId);
    // The mark or numbering of the selected rows' items (未定義 refused);
    // the tree numbers them again.
    void ChangeItemType(short dialId, short item, bool mark);
    // The all-floor or per-floor rule of the selected rows' nodes: its type
    // (none and default refused) or its digit.
    void ChangeNodeRule(short dialId, short item, bool building, bool digit);
    // Unassigns an automatic area from an element's story record, collecting
    // the figures that leave its list.
    static void RemoveTarget(CArea2ObjectFloor* floor, CAutoAreaParam* area, CArea1ObjectPtrArray& removed,
                             CQuadratureParam* param);
    // One host undo step: the elements' figures take their colours again, the
    // removed ones lose theirs. Answers the first figure that failed.
    GSErrCode ReplaceFigures(const std::vector<CArea2Object*>& elements, const CArea1ObjectPtrArray& removed);
    // The lists and columns after figures or automatic areas were assigned.
    void RefreshAfterAssign(short dialId);
    // A drop onto a tree item: an element is given the dragged rows, then,
    // unless it refused them, its figures are placed again in their new
    // colour; the lists follow.
    void AssignDrop(short dialId, DG::DragDropEventArg* arg, const std::function<bool(CArea2Object*)>& assign);
    // The sort of one list by a header click, rows compared by the given test.
    template <class Less, class Swap, class AfterRow>
    void SortRows(short dialId, short list, short headerItem, short direction, Less less, Swap swap,
                  AfterRow afterRow);

    // Fallbacks when no main palette owns the palette.
    std::unique_ptr<CQuadratureParam> m_pOwnParam;
    bool m_bOwnIgnoreSelection = false;
};
