#pragma once
// Common ground of the add-on's small modal dialogs: opening returns the
// dialog to its layout's size and loads the controls, changes do nothing,
// and closing keeps the item that closed it.

#include "platform/dialogs/DGDlgCore.hpp"

class CDlgModalCore : public CDGDlgCore {
public:
    explicit CDlgModalCore(short resId) : CDGDlgCore(resId) {}

    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    short DoMsgClose(short dialId, short item) override;
};
