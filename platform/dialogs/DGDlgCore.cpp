/*
 * Runs the add-on's dialogs and the helpers shared by dialogs, tab pages and palettes. DoModal and
 * DoModeless open the resource from the add-on's own resource module and pass the object's address
 * as user data. The static DlgCallBack turns that value back into the object and routes each
 * dialog-manager message to one virtual handler. Because every message dereferences that address,
 * the object must stay alive while its dialog is open. Most default handlers do nothing or return
 * 0; the click and init defaults call UpdateData.
 */
#include "platform/dialogs/DGDlgCore.hpp"

#include "ACAPinc.h"

// m_DialogID stays 0 until DoModeless stores the id of the dialog it opens; DoModal never sets it.
CDGDlgCore::CDGDlgCore(short resId) : m_ResID(resId), m_DialogID(0) {}

CDGDlgCore::~CDGDlgCore() = default;

long long CDGDlgCore::DoModal()
{
    GSResModule module = ACAPI_GetOwnResModule();
    // The same module serves as the resource module and the help module, and this object is the
    // user data that DlgCallBack receives with every message.
    return DGModalDialog(module, m_ResID, module, DlgCallBack, reinterpret_cast<DGUserData>(this));
}

void CDGDlgCore::DoModeless()
{
    GSResModule module = ACAPI_GetOwnResModule();
    m_DialogID = DGModelessInit(module, m_ResID, module, DlgCallBack, reinterpret_cast<DGUserData>(this), 1);
}

void CDGDlgCore::CloseDialog() {}

bool CDGDlgCore::UpdateData(short, bool)
{
    return true;
}

short CDGDlgCore::DoMsgClick(short dialId, short item, long long)
{
    // A zero result keeps the dialog open, so OK closes only when UpdateData with save true
    // accepts the values. Cancel closes without calling it.
    if (item == DG_OK)
        return UpdateData(dialId, true) ? DG_OK : 0;
    if (item == DG_CANCEL)
        return DG_CANCEL;
    return 0;
}

short CDGDlgCore::DoMsgDoubleClick(short, short, long long)
{
    return 0;
}

void CDGDlgCore::DoMsgChange(short, short, long long) {}

void CDGDlgCore::DoMsgTrack(short, short, long long) {}

void CDGDlgCore::DoMsgInit(short dialId)
{
    // The default init asks UpdateData for the direction with save false; with the base
    // UpdateData, which returns true, nothing happens.
    UpdateData(dialId, false);
}

short CDGDlgCore::DoMsgHotKey(short, short)
{
    return 0;
}

short CDGDlgCore::DoMsgUser(short, short, short, long long)
{
    return 0;
}

void CDGDlgCore::DoMsgTopStatusChange(short, DG::PanelTopStatusChangeEventArg*) {}

void CDGDlgCore::DoMsgActivate(short, long long) {}

void CDGDlgCore::DoMsgResize(short, DG::ResizeEventArg*) {}

void CDGDlgCore::DoMsgGrow(short, short, short) {}

void CDGDlgCore::DoMsgUpdate(short, short, long long) {}

short CDGDlgCore::DoMsgDragDrop(short, short, DG::DragDropEventArg*)
{
    return 0;
}

bool CDGDlgCore::DoMsgListHeaderClick(short, short, DG::ListBoxHeaderEventArg*)
{
    return false;
}

void CDGDlgCore::DoMsgSplitterDrag(short, short, DG::SplitterDragEventArg*) {}

short CDGDlgCore::DoMsgBackgroundPaint(short, short, DG::PanelBackgroundPaintEventArg*)
{
    return 0;
}

short CDGDlgCore::DoMsgListHeaderResize(short, short, DG::ListBoxHeaderEventArg*)
{
    return 0;
}

short CDGDlgCore::DlgCallBack(short message, short dialId, short item, DGUserData userData, DGMessageData msgData)
{
    // A null user data makes the callback answer 0 to every message without calling any handler.
    auto* dlg = reinterpret_cast<CDGDlgCore*>(userData);
    if (!dlg)
        return 0;
    // Every message number at or above DG_MSG_USER goes to DoMsgUser with the number itself,
    // before the switch is reached.
    if (message >= DG_MSG_USER)
        return dlg->DoMsgUser(message, dialId, item, msgData);
    switch (message) {
    case DG_MSG_INIT:
        dlg->DoMsgInit(dialId);
        DGSetFocus(dialId, -1);
        return 0;
    case DG_MSG_CLOSE:
        return dlg->DoMsgClose(dialId, item);
    case DG_MSG_CLICK:
        return dlg->DoMsgClick(dialId, item, msgData);
    case DG_MSG_DOUBLECLICK:
        // The double-click handler's result is dropped, and the callback always answers 0 here.
        dlg->DoMsgDoubleClick(dialId, item, msgData);
        return 0;
    case DG_MSG_CHANGE:
        dlg->DoMsgChange(dialId, item, msgData);
        return 0;
    case DG_MSG_TRACK:
        dlg->DoMsgTrack(dialId, item, msgData);
        return 0;
    case DG_MSG_HOTKEY:
        return dlg->DoMsgHotKey(dialId, item);
    case DG_MSG_GROW:
        // The grow message packs the horizontal change in the low 16 bits and the vertical change
        // in the next 16. For example, 0x0005000A gives hGrow 10 and vGrow 5.
        dlg->DoMsgGrow(dialId, static_cast<short>(msgData & 0xFFFF), static_cast<short>((msgData >> 16) & 0xFFFF));
        return 0;
    case DG_MSG_RESIZE:
        dlg->DoMsgResize(dialId, reinterpret_cast<DG::ResizeEventArg*>(msgData));
        return 0;
    case DG_MSG_ACTIVATE:
        dlg->DoMsgActivate(dialId, msgData);
        return 0;
    case DG_MSG_TOPSTATUSCHANGE:
        dlg->DoMsgTopStatusChange(dialId, reinterpret_cast<DG::PanelTopStatusChangeEventArg*>(msgData));
        return 0;
    case DG_MSG_UPDATE:
        dlg->DoMsgUpdate(dialId, item, msgData);
        return 0;
    case DG_MSG_DRAGDROP:
        return dlg->DoMsgDragDrop(dialId, item, reinterpret_cast<DG::DragDropEventArg*>(msgData));
    case DG_MSG_BACKGROUNDPAINT:
        return dlg->DoMsgBackgroundPaint(dialId, item, reinterpret_cast<DG::PanelBackgroundPaintEventArg*>(msgData));
    case DG_MSG_LISTHEADERCLICK:
        // The handler's bool becomes 1 or 0 for the dialog manager.
        return dlg->DoMsgListHeaderClick(dialId, item, reinterpret_cast<DG::ListBoxHeaderEventArg*>(msgData)) ? 1 : 0;
    case DG_MSG_LISTHEADERRESIZE:
        return dlg->DoMsgListHeaderResize(dialId, item, reinterpret_cast<DG::ListBoxHeaderEventArg*>(msgData));
    case DG_MSG_SPLITTERDRAG:
        dlg->DoMsgSplitterDrag(dialId, item, reinterpret_cast<DG::SplitterDragEventArg*>(msgData));
        return 0;
    default:
        return 0;
    }
}

void CDGDlgCore::SetDialogSize(short dialId, short addWidth, short addHeight)
{
    GrowDialogToResourceSize(dialId, addWidth, addHeight);
}

void GrowDialogToResourceSize(short dialId, short addWidth, short addHeight)
{
    GSResModule module = ACAPI_GetOwnResModule();
    short targetW = 0, targetH = 0, fromW = 0, fromH = 0;
    // The target is the layout's original client size plus the extra. For example, an original of
    // 300 by 200 with addWidth 20, against a current 310 by 200, grows the dialog by 10 and 0.
    DGGetDialogClientSize(module, dialId, DG_CLIENT_ORIGINAL, &targetW, &targetH);
    DGGetDialogClientSize(module, dialId, DG_CLIENT_CURRENT, &fromW, &fromH);
    targetW = static_cast<short>(targetW + addWidth);
    targetH = static_cast<short>(targetH + addHeight);
    // When the size already matches, the grow type is left untouched.
    if (targetW == fromW && targetH == fromH)
        return;
    short growType = DGGetDialogGrowType(dialId);
    // Both directions are allowed only for this call, and the dialog's own grow type is restored
    // afterwards.
    DGSetDialogGrowType(dialId, DG_GROW_HV);
    DGGrowDialog(dialId, static_cast<short>(targetW - fromW), static_cast<short>(targetH - fromH));
    DGSetDialogGrowType(dialId, growType);
}

// ---------------------------------------------------------------------------
// Pop-ups and items

void CDGDlgCore::PopUpInsert(short dialId, short item, const GS::UniString& text, long long userData)
{
    DGPopUpInsertItem(dialId, item, DG_POPUP_BOTTOM);
    DGPopUpSetItemText(dialId, item, DG_POPUP_BOTTOM, text);
    DGPopUpSetItemUserData(dialId, item, DG_POPUP_BOTTOM, userData);
}

short CDGDlgCore::PopUpSearchIndex(short dialId, short item, long long userData)
{
    short count = DGPopUpGetItemCount(dialId, item);
    // Entries are searched from 1 upward, so among duplicate user values the first wins; 0 means
    // no entry matched.
    for (short i = 1; i <= count; ++i)
        if (DGPopUpGetItemUserData(dialId, item, i) == userData)
            return i;
    return 0;
}

long long CDGDlgCore::PopUpSelectedUserData(short dialId, short item)
{
    short selected = DGPopUpGetSelected(dialId, item);
    // No selection gives 0, the same value as an entry whose user value is 0.
    return selected > 0 ? DGPopUpGetItemUserData(dialId, item, selected) : 0;
}

void CDGDlgCore::PopUpSelectItemUserData(short dialId, short item, long long userData)
{
    DGPopUpSelectItem(dialId, item, PopUpSearchIndex(dialId, item, userData));
}

void CDGDlgCore::PopUpSelectItemUserData2(short dialId, short item, long long userData)
{
    short index = PopUpSearchIndex(dialId, item, userData);
    // An unknown value falls back to the entry carrying 0; if that is missing too, the index stays
    // 0.
    if (index == 0)
        index = PopUpSearchIndex(dialId, item, 0);
    DGPopUpSelectItem(dialId, item, index);
}

void CDGDlgCore::PopUpSelectItemUserDataNew(short dialId, short item, std::int32_t* userData)
{
    // The 32-bit value is widened for the search. When nothing matches, the first entry is
    // selected and its user value is written back, cut to 32 bits.
    short index = PopUpSearchIndex(dialId, item, *userData);
    if (index == 0) {
        index = 1;
        *userData = static_cast<std::int32_t>(DGPopUpGetItemUserData(dialId, item, 1));
    }
    DGPopUpSelectItem(dialId, item, index);
}

GS::UniString CDGDlgCore::GetItemText(short dialId, short item)
{
    return DGGetItemText(dialId, item);
}

void CDGDlgCore::SetItemText(short dialId, short item, const GS::UniString& text)
{
    DGSetItemText(dialId, item, text);
}

void CDGDlgCore::EnableItem(short dialId, short item, bool enable)
{
    // One flag covers both calls, so callers need no branch of their own.
    if (enable)
        DGEnableItem(dialId, item);
    else
        DGDisableItem(dialId, item);
}
