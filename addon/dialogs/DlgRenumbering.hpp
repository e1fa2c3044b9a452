#pragma once
// The start number of a renumbering of figures, with a preview of its item
// number in the document's current numbering style.

#include "addon/areas/Table.hpp"
#include "addon/dialogs/DlgModalCore.hpp"

class CQuadratureParam;

// Writes "( " + the text of the 0-based item number + " )" into the item.
void ShowItemNoPreview(short dialId, short item, CItemType2Table::ITEMTYPE style, int n);

class CDlgRenumbering : public CDlgModalCore {
public:
    CDlgRenumbering(CQuadratureParam* param, int startNo);

    bool UpdateData(short dialId, bool save) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;

    void ShowNo(short dialId);
    void EnableItem(short) {}

    int m_StartNo;  // 1-based
    CQuadratureParam* m_pParam;
};
