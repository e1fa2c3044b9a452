#pragma once
// The dialogs of the automatic-area palette: how new automatic areas are cut
// into figures and numbered (CDlgAutoAreaCreate), whether releasing areas
// deletes their figures (CDlgAutoAreaRelease), and a plain OK/Cancel dialog
// that no command opens (CDlgGetElement).

#include "addon/areas/Table.hpp"
#include "addon/document/AutoCutType.hpp"
#include "addon/dialogs/DlgModalCore.hpp"

class CQuadratureParam;

class CDlgAutoAreaCreate : public CDGDlgCore {
public:
    explicit CDlgAutoAreaCreate(CQuadratureParam* param);

    bool UpdateData(short dialId, bool save) override;
    short DoMsgClick(short dialId, short item, long long msgData) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgTrack(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    short DoMsgClose(short dialId, short item) override;

    void ShowNo(short dialId);
    void EnableItem(short dialId);

    CAutoCutType m_AutoCutType;
    CItemType1Table::ITEMTYPE m_ItemType1 = CItemType1Table::ITEMTYPE_NONE;
    CItemType2Table::ITEMTYPE m_ItemType2 = CItemType2Table::ITEMTYPE_NONE;
    int m_StartNo = 0;  // 0-based
    CQuadratureParam* m_pParam;

private:
    // The highest item number of the current story's figures of the
    // dialog's mark and numbering, plus one.
    int NextItemNo() const;
};

class CDlgAutoAreaRelease : public CDlgModalCore {
public:
    CDlgAutoAreaRelease();

    bool UpdateData(short dialId, bool save) override;

    bool m_bDeleteArea1 = true;
};

class CDlgGetElement : public CDlgModalCore {
public:
    CDlgGetElement();
};
