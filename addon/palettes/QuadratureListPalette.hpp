#pragma once
// What the figure list and automatic-area palettes share: one list whose
// rows stand for elements of the model, its columns made at each opening
// and their widths kept at each closing, and the selection the list and the
// model exchange under the main palette's ignore flag.

#include "addon/document/QuadratureParam.hpp"
#include "addon/shell/QuadratureSubPalette.hpp"
#include "platform/dialogs/DGListItemParam.hpp"

#include <memory>
#include <vector>

class CQuadratureListPalette : public CQuadratureSubPalette {
public:
    CQuadratureListPalette(short resId, CDGPaletteCore* owner, short listItem);
    ~CQuadratureListPalette() override;

    GSErrCode OpenPalette() override;
    void ClosePalette() override;
    void ProjectionNotification(API_NotifyEventID event) override;
    GSErrCode ElementEventHandlerProc(const API_NotifyElementType* elemType) override;
    GSErrCode SelectionChangeHandler(const API_Neig* selElemNeig) override;
    // Keeps the column widths and frees the columns.
    short DoMsgClose(short dialId, short item) override;
    // The list grows with the palette.
    void DoMsgResize(short dialId, DG::ResizeEventArg* arg) override;
    short DoMsgListHeaderResize(short dialId, short item, DG::ListBoxHeaderEventArg* arg) override;
    void DoMsgTrack(short dialId, short item, long long msgData) override;

    // The list selection from the model's.
    virtual void ElementSelectionChange(short dialId) = 0;
    // The selected rows (from 1), in the host's order.
    std::vector<short> GetSelList(short dialId);

    CQuadraturePalette* m_pOwner;
    CQuadratureParam* m_pParam;
    std::unique_ptr<CDGListItemParamArray> m_pListInfoParam;
    bool* m_bIgnoreSelection;

protected:
    // The close button and box show the main palette; the item closes.
    short CloseToOwner(short item);
    void FreeColumns();
    // The list from the columns, with their kept widths and a pushable header.
    void SetUpColumns(short dialId);
    // Deletes rows from the end, or appends them, to the count.
    void ResizeRows(short dialId, short count);
    // The model's selection becomes exactly these elements.
    static GSErrCode SelectInModel(const GS::Array<API_Neig>& neigs);
    // The model's selection; an empty one is no error.
    static GSErrCode GetModelSelection(GS::Array<API_Neig>& neigs);
    // The column's header takes the arrow, every other header none.
    void ShowSortArrow(short dialId, short column, short arrow);

    short m_ListItem;
};
