#pragma once
// The automatic-area palette: the current story's automatic areas in one
// list, with the commands that create, release, check and update them. The
// list and the model's selection follow each other.

#include "addon/palettes/QuadratureListPalette.hpp"

class CQuadratureFunc3 : public CQuadratureListPalette {
public:
    static constexpr short kResId = 32410;

    enum Item : short {
        ITEM_CLOSE = 1,
        ITEM_CREATE = 2,
        ITEM_DELETE = 3,
        ITEM_CHECK = 4,
        ITEM_UPDATE = 5,
        ITEM_LIST = 6
    };

    // The list's columns, from 1.
    enum Column : short {
        COLUMN_NAME = 1,
        COLUMN_ITEMTYPE1 = 2,
        COLUMN_ITEMTYPE2 = 3,
        COLUMN_CHANGED = 4,
        COLUMN_FILLER = 5
    };

    explicit CQuadratureFunc3(CDGPaletteCore* owner);
    ~CQuadratureFunc3() override;

    bool UpdateData(short dialId, bool save) override;
    short DoMsgClick(short dialId, short item, long long msgData) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    using CDGPaletteCore::EnableItem;
    void EnableItem(short dialId) override;
    short DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg) override;
    bool DoMsgListHeaderClick(short dialId, short item, DG::ListBoxHeaderEventArg* arg) override;
    void DoMsgSplitterDrag(short dialId, short item, DG::SplitterDragEventArg* arg) override;
    void OnUpdate(HINT hint) override;

    // --- the list --------------------------------------------------------------
    void SetListHeader(short dialId);
    void SetAreaListItem(short dialId);
    void SetAreaListItem(short dialId, short row, CAutoAreaParam* area);
    // The list selection to the model, and the model selection to the list.
    GSErrCode ListChangeSelection(short dialId);
    void ElementSelectionChange(short dialId) override;
    GSErrCode DoMsgChangeAreaList(short dialId);
    // Whether rows 1 and 2 are out of order for the column and arrow.
    bool CheckSortAutoAreaList(short dialId, short column, int row1, int row2, short arrow);

    // --- commands ----------------------------------------------------------------
    GSErrCode DoCreate(short dialId);
    GSErrCode DoDelete(short dialId);
    GSErrCode DoCheck(short dialId);
    GSErrCode DoUpdate(short dialId);
    // The body of the create command from the 0-based start number.
    GSErrCode DoCreateArea1(short dialId, int start);

    // The area of a row; asserted to exist.
    CAutoAreaParam* GetRowArea(short dialId, short row);
    // The current story's record; null when the document has none.
    CFloorParam* GetActFloor();

private:
    GSErrCode DoCommand(short dialId, short item);
    // Deletes the area's figures when asked, releases it and takes its GUID
    // out of every calculation element.
    GSErrCode ReleaseArea(CAutoAreaParam area, bool deleteFigures);
    void DeselectAll(short dialId);
};
