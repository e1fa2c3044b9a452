#pragma once
// Asks which stored calculation pattern of the document's settings goes into
// the document as a new tree, and on which layer.

#include "addon/dialogs/DlgModalCore.hpp"

class CQuadratureParam;

class CDlgSelectTree : public CDlgModalCore {
public:
    enum { IDD = 32508, ITEM_PATTERN = 4, ITEM_LAYER = 7 };

    explicit CDlgSelectTree(CQuadratureParam* param);

    bool UpdateData(short dialId, bool save) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgTrack(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    void EnableItem(short dialId);

    // 0-based index into the stored patterns; -1 when there was none to
    // choose.
    int m_TreeIndex = 0;
    short m_Layer = 0;
    CQuadratureParam* m_pParam;
};
