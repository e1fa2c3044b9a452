#pragma once
// The add-on's main palette: opens and closes with the menu command, owns the
// project's document and the sub-palettes, and keeps the document in step
// with what the user does in the drawing while it is open.

#include "addon/document/QuadratureParam.hpp"
#include "addon/shell/ElementChange.hpp"
#include "addon/shell/QuadratureSubPalette.hpp"

#include <memory>

class CQuadraturePalette : public CDGPaletteCore {
public:
    static constexpr short kResId = 32400;
    static constexpr short kMenuResId = 32500;
    static constexpr short kMenuTextsResId = 128;
    // Extra client height for the teamwork rows.
    static constexpr short kTeamworkHeight = 28;

    enum Item : short {
        ITEM_FLOORSETTING = 1,
        ITEM_FLOORCOPY = 2,
        ITEM_OUTPUT = 3,
        ITEM_ENVIRONMENT = 4,
        ITEM_TREE_INSERT = 5,
        ITEM_TREE_COPY = 6,
        ITEM_TREE_DELETE = 7,
        ITEM_TREE_POPUP = 8,
        ITEM_ROUND_POPUP = 9,
        ITEM_AUTOAREA = 10,
        ITEM_AREALIST = 11,
        ITEM_AREATREE = 12,
        ITEM_FLOORNAME = 13,
        ITEM_TW_ICON = 14,
        ITEM_TW_TEXT = 15,
        ITEM_TW_BUTTON = 16,
        ITEM_TW_TOTAL = 17
    };
    static constexpr short kIconNotReserved = 2701;
    static constexpr short kIconReserved = 2702;

    CQuadraturePalette();
    ~CQuadraturePalette() override;

    short DoMsgClick(short dialId, short item, long long msgData) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    short DoMsgClose(short dialId, short item) override;
    void DoMsgInit(short dialId) override;
    using CDGPaletteCore::EnableItem;
    void EnableItem(short dialId) override;
    void DoMsgResize(short dialId, DG::ResizeEventArg* arg) override;
    short DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg) override;
    bool DoMsgListHeaderClick(short dialId, short item, DG::ListBoxHeaderEventArg* arg) override;
    void DoMsgSplitterDrag(short dialId, short item, DG::SplitterDragEventArg* arg) override;
    GSErrCode SelectionChangeHandler(const API_Neig* selElemNeig) override;
    GSErrCode ElementEventHandlerProc(const API_NotifyElementType* elemType) override;
    GSErrCode OpenPalette() override;
    void ClosePalette() override;

    bool IsToolPaletteOpened() const { return IsOn(); }
    void ProjectionNotification(API_NotifyEventID event);
    GSErrCode ElementReservationChangeHandler();

    // Refreshes of the palette's items.
    void SetRoundTypeItem(short dialId);
    void SetTreeItem(short dialId, int code);
    void SetTreeItem();
    void SetLayerStatus();
    void ShowCurFloor(short dialId);
    using CDGPaletteCore::SetDialogSize;
    void SetDialogSize(short dialId);
    void SendUpdateMessage(HINT hint);

    // Commands.
    void CallQuadratureFunction(short dialId, short item);
    GSErrCode DoTreeInsert(short dialId);
    // The settings dialog and the taking of its settings.
    GSErrCode DoEnvironment(short dialId);
    GSErrCode DoTreeCopy(short dialId);
    GSErrCode DoTreeDelete(short dialId);

    // The whole-document file of the palette's document; its path is the
    // caller's.
    int Export(const GS::UniString& path);
    int Import(const GS::UniString& path);

    // Teamwork state of the current story.
    bool GetTeamworkStatus2();
    void SetTeamworkStatus2(short dialId);
    GSErrCode DoTeamwork(short unused);

    bool m_bIgnoreSelection = false;
    CQuadratureParam m_Param;
    CElementChangeCoreArray m_ElementChangeArray;
    bool m_bTeamworkReserved = false;
    // Figure list, schedule tree and automatic areas; made on first use.
    std::unique_ptr<CQuadratureSubPalette> m_pFunc1;
    std::unique_ptr<CQuadratureSubPalette> m_pFunc2;
    std::unique_ptr<CQuadratureSubPalette> m_pFunc3;
    short m_TreePopupLeft = 0;
    short m_TreePopupRight = 0;

private:
    // Set while a project event closes the palette after the host went over
    // to another project: the document is not written then.
    bool m_bOtherProject = false;

    void ChangeRoundType(short dialId);
    // Re-places every placed figure inside an undoable command.
    GSErrCode ReplaceFigures(bool keepStyles);
    GSErrCode InsertPattern(CQuadratureParam& source, CAreaTree& pattern, short layer);
    void ShowSubPalette(std::unique_ptr<CQuadratureSubPalette>& palette);
    void RemoveCallbacks();
    void RefreshTeamworkStatus(short dialId);
    template <class F>
    void ForEachOpenSubPalette(F f);
};

// The host callbacks; each reaches the palette only while it is open.
GSErrCode ElementEventHandlerProc(const API_NotifyElementType* elemType);
GSErrCode SelectionChangeHandler(const API_Neig* selElemNeig);
GSErrCode ElementReservationChangeHandler(const GS::HashTable<API_Guid, short>& reserved,
                                          const GS::HashSet<API_Guid>& released,
                                          const GS::HashSet<API_Guid>& deleted);
