#pragma once
// Asks for a new node of a calculation tree: its name, whether it is a
// calculation element or a subtotal folder, and its two rounding rules. The
// caller makes the node after OK.

#include "addon/document/RoundTypeParam.hpp"
#include "platform/dialogs/DGDlgCore.hpp"

class CQuadratureParam;

class CDlgCreateTreeItem : public CDGDlgCore {
public:
    enum KIND : int { KIND_NONE = -1, KIND_ELEMENT = 0, KIND_FOLDER = 1 };

    explicit CDlgCreateTreeItem(CQuadratureParam* param);

    bool UpdateData(short dialId, bool save) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    short DoMsgClose(short dialId, short item) override;

    void EnableItem(short) {}

    GS::UniString m_Name;
    int m_Kind = KIND_NONE;
    CRoundTypeItem m_AllFloorRoundType;
    CRoundTypeItem m_FloorRoundType;
    CQuadratureParam* m_pParam;
};
