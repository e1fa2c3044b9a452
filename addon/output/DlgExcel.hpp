#pragma once
// Choice of a worksheet-program template file. Nothing reads the template:
// the dialog only keeps the chosen path.

#include "addon/dialogs/DlgModalCore.hpp"

class CDlgExcel : public CDlgModalCore {
public:
    enum { IDD = 32511, ITEM_PATH = 5, ITEM_BROWSE = 6 };

    explicit CDlgExcel(GS::UniString path);
    ~CDlgExcel() override = default;

    bool UpdateData(short dialId, bool save) override;
    short DoMsgClick(short dialId, short item, long long msgData) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;

    // The path changes as soon as a file is picked, even when the dialog is
    // cancelled afterwards: the caller goes by DoModal's result.
    void DoBrowse(short dialId);

    GS::UniString m_Path;
};
