/*
 * Default handlers of the small modal dialogs; subclasses override where they need more.
 */
#include "addon/dialogs/DlgModalCore.hpp"

void CDlgModalCore::DoMsgChange(short, short, long long) {}

void CDlgModalCore::DoMsgInit(short dialId)
{
    SetDialogSize(dialId, 0, 0);
    UpdateData(dialId, false);
}

short CDlgModalCore::DoMsgClose(short, short item)
{
    return item;
}
