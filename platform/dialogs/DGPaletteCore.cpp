/*
 * Runs one palette window for a derived object. DoPaletteInit creates a plain modeless or a
 * dockable window with the object's address as its user data, and the static PaletteDlgCallBack
 * turns that address back into the object to pass each dialog message to a virtual handler. At
 * DG_MSG_INIT the window is registered with the host, whose palette messages then reach
 * PaletteAPIControlCallBack by dialog id. m_PaletteID is nonzero from creation until DG_MSG_CLOSE
 * or DoPaletteClose clears it, and most methods test it first. Two process-wide flags let user and
 * host hiding settle each other in Do_PaletteShowHide.
 */
#include "platform/dialogs/DGPaletteCore.hpp"

#include "library/core/QelAssert.hpp"
#include "platform/dialogs/DGDlgCore.hpp"

namespace {

// Shared by every palette for the whole process: a palette the user hid
// keeps every palette from coming back when the host ends its hiding.
bool g_hiddenByUser = false;
// Set from the start of a host hiding until its end; while it is set, Do_PaletteShowHide ignores a
// user's request to show a palette.
bool g_hiddenByAC = false;

// Both callbacks reach the object only through this pointer, so the object has to stay alive while
// its window exists. A null user data gives null, which they answer with 0 or NoError.
CDGPaletteCore* PaletteOf(DGUserData userData)
{
    return reinterpret_cast<CDGPaletteCore*>(userData);
}

} // namespace

bool& CDGPaletteCore::HiddenByUser()
{
    return g_hiddenByUser;
}

bool& CDGPaletteCore::HiddenByAC()
{
    return g_hiddenByAC;
}

// m_PaletteID 0 means there is no window yet. m_RegisterFlags 1 goes to
// ACAPI_RegisterModelessWindow, and m_bDockable false makes DoPaletteInit build a plain modeless
// window unless it is set first.
CDGPaletteCore::CDGPaletteCore(short resId)
    : m_PaletteID(0), m_ResID(resId), m_RegisterFlags(1), m_bDockable(false), m_PaletteGuid(),
      m_bWasVisible(false)
{
}

CDGPaletteCore::~CDGPaletteCore() = default;

void CDGPaletteCore::ShowPalette()
{
    DGShowModelessDialog(m_PaletteID, DG_TOP_MODAL);
    SetPaletteMenuTexts(true, true);
}

bool CDGPaletteCore::UpdateData(short, bool)
{
    return true;
}

// The callback returns this value for DG_MSG_CLICK: the close box item for the close box, and 0
// for every other item.
short CDGPaletteCore::DoMsgClick(short, short item, long long)
{
    return item == DG_CLOSEBOX ? DG_CLOSEBOX : 0;
}

void CDGPaletteCore::DoMsgDoubleClick(short, short, long long) {}

void CDGPaletteCore::DoMsgChange(short, short, long long) {}

void CDGPaletteCore::DoMsgTrack(short, short, long long) {}

void CDGPaletteCore::DoMsgUpdate(short, short, long long) {}

void CDGPaletteCore::DoMsgInit(short dialId)
{
    UpdateData(dialId, false);
}

// Reached through EnablePaletteControls and at the end of a host hiding; the base passes item 0 to
// DGEnableItem, just as DisablePaletteControls(dialId) passes it to DGDisableItem.
void CDGPaletteCore::EnableItem(short dialId)
{
    DGEnableItem(dialId, 0);
}

short CDGPaletteCore::DoMsgUser(short, short, short, long long)
{
    return 0;
}

short CDGPaletteCore::DoMsgTopStatusChange(short, short, DG::PanelTopStatusChangeEventArg*)
{
    return 0;
}

void CDGPaletteCore::DoMsgResize(short, DG::ResizeEventArg*) {}

void CDGPaletteCore::DoMsgGrow(short, short, short) {}

short CDGPaletteCore::DoMsgDragDrop(short, short, DG::DragDropEventArg*)
{
    return 0;
}

bool CDGPaletteCore::DoMsgListHeaderClick(short, short, DG::ListBoxHeaderEventArg*)
{
    return false;
}

void CDGPaletteCore::DoMsgSplitterDrag(short, short, DG::SplitterDragEventArg*) {}

short CDGPaletteCore::DoMsgListHeaderDrag(short, short, DG::ListBoxHeaderEventArg*)
{
    return 0;
}

short CDGPaletteCore::DoMsgListHeaderResize(short, short, DG::ListBoxHeaderEventArg*)
{
    return 0;
}

short CDGPaletteCore::DoMsgBackgroundPaint(short, short, DG::PanelBackgroundPaintEventArg*)
{
    return 0;
}

GSErrCode CDGPaletteCore::SelectionChangeHandler(const API_Neig*)
{
    return NoError;
}

GSErrCode CDGPaletteCore::ElementEventHandlerProc(const API_NotifyElementType*)
{
    return NoError;
}

void CDGPaletteCore::DonePaletteCommand(short) {}

void CDGPaletteCore::DisablePaletteControls(short dialId)
{
    DGDisableItem(dialId, 0);
}

bool CDGPaletteCore::IsOn() const
{
    return m_PaletteID != 0 && DGIsDialogOpen(m_PaletteID) != 0;
}

// An open palette is left as it is. Both branches hand this object over as user data and show the
// window at once. The dockable one gets a fresh guid on each creation, has event processing
// started, and then gets DGDisablePaletteDock with 1. A zero id gives APIERR_GENERAL; otherwise
// the result is that of the guid generation, which is NoError for a plain window.
GSErrCode CDGPaletteCore::DoPaletteInit()
{
    if (IsOn())
        return NoError;
    GSResModule module = ACAPI_GetOwnResModule();
    GSErrCode err = NoError;
    if (m_bDockable) {
        err = m_PaletteGuid.Generate();
        m_PaletteID = DGCreateDockablePalette(module, m_ResID, module, PaletteDlgCallBack,
                                              reinterpret_cast<DGUserData>(this), m_PaletteGuid);
        DGBeginProcessEvents(m_PaletteID);
        DGShowModelessDialog(m_PaletteID, DG_TOP_MODAL);
        DGDisablePaletteDock(m_PaletteGuid, 1);
    } else {
        m_PaletteID = DGModelessInit(module, m_ResID, module, PaletteDlgCallBack, reinterpret_cast<DGUserData>(this), 0);
        DGShowModelessDialog(m_PaletteID, DG_TOP_MODAL);
    }
    if (m_PaletteID == 0)
        return APIERR_GENERAL;
    SetPaletteMenuTexts(true, true);
    return err;
}

// Toggles by the recorded id alone: any nonzero id, even one of a window that is no longer open,
// leads to DoPaletteClose, which then only clears it.
void CDGPaletteCore::CmdOpenPalette()
{
    if (m_PaletteID == 0)
        DoPaletteInit();
    else
        DoPaletteClose();
}

void CDGPaletteCore::DoPaletteClose()
{
    if (IsOn())
        DGModelessClose(m_PaletteID);
    // Cleared even when the window was not open, so the next CmdOpenPalette creates a new one.
    m_PaletteID = 0;
}

void CDGPaletteCore::DoPaletteShowHide()
{
    if (!IsOn())
        return;
    if (DGIsModelessDialogVisible(m_PaletteID))
        HidePalette();
    else
        ShowPalette();
}

void CDGPaletteCore::HidePalette()
{
    DGHideModelessDialog(m_PaletteID);
    SetPaletteMenuTexts(true, false);
}

void CDGPaletteCore::SetPaletteMenuTexts(bool, bool) {}

// With byUser, a visible palette is hidden and hiddenByUser is set, while a hidden one is shown
// and the flag cleared unless the host is hiding palettes. Otherwise hide starts a host hiding and
// false ends one. Example: the host's start hides a visible palette and sets m_bWasVisible; a user
// toggle then does nothing, and the host's end shows the palette again. Had the user hidden it
// earlier, hiddenByUser stays true, and the end neither shows it nor calls EnableItem.
void CDGPaletteCore::Do_PaletteShowHide(short dialId, bool byUser, bool hide)
{
    if (dialId == 0 || !DGIsDialogOpen(dialId))
        return;
    bool& hiddenByUser = HiddenByUser();
    bool& hiddenByAC = HiddenByAC();
    if (byUser) {
        if (DGIsModelessDialogVisible(dialId)) {
            DGHideModelessDialog(dialId);
            SetPaletteMenuTexts(true, false);
            hiddenByUser = true;
        } else if (!hiddenByAC) {
            DGShowModelessDialog(dialId, DG_TOP_MODAL);
            SetPaletteMenuTexts(true, true);
            hiddenByUser = false;
        }
    } else if (hide) {
        hiddenByAC = true;
        // Kept per palette, so the end of the hiding shows again only the palettes that were
        // visible at its start.
        m_bWasVisible = DGIsModelessDialogVisible(dialId) != 0;
        if (m_bWasVisible) {
            DGHideModelessDialog(dialId);
            SetPaletteMenuTexts(true, false);
        }
    } else {
        hiddenByAC = false;
        if (!hiddenByUser) {
            if (m_bWasVisible)
                DGShowModelessDialog(dialId, DG_TOP_MODAL);
            SetPaletteMenuTexts(true, true);
            EnableItem(dialId);
        }
    }
}

// Goes through the virtual pair EnableItem(dialId) and DisablePaletteControls(dialId), so a
// derived palette can choose what the host's disabling affects. A zero or closed dialog is
// skipped.
void CDGPaletteCore::EnablePaletteControls(short dialId, bool enable)
{
    if (dialId == 0 || !DGIsDialogOpen(dialId))
        return;
    if (enable)
        EnableItem(dialId);
    else
        DisablePaletteControls(dialId);
}

// Works on m_PaletteID and ignores its first argument; nothing happens while the palette is off.
void CDGPaletteCore::DisablePaletteControls(short, bool disable)
{
    if (!IsOn())
        return;
    if (disable)
        DGDisableItem(m_PaletteID, 0);
    else
        DGEnableItem(m_PaletteID, 0);
}

void CDGPaletteCore::EnableItem(short item, bool enable)
{
    QEL_ASSERT(m_PaletteID != 0);
    if (m_PaletteID == 0)
        return;
    if (enable)
        DGEnableItem(m_PaletteID, item);
    else
        DGDisableItem(m_PaletteID, item);
}

void CDGPaletteCore::PopupInsert(short dialId, short item, const char* text, long long userData)
{
    CDGDlgCore::PopUpInsert(dialId, item, GS::UniString(text, CC_Default), userData);
}

void CDGPaletteCore::SetDialogSize(short dialId, short addWidth, short addHeight)
{
    GrowDialogToResourceSize(dialId, addWidth, addHeight);
}

short CDGPaletteCore::PaletteDlgCallBack(short message, short dialId, short item, DGUserData userData,
                                         DGMessageData msgData)
{
    CDGPaletteCore* pal = PaletteOf(userData);
    if (!pal)
        return 0;
    // Messages numbered DG_MSG_USER or above go to DoMsgUser before the switch, so no case below
    // sees them.
    if (message >= DG_MSG_USER)
        return pal->DoMsgUser(message, dialId, item, msgData);
    switch (message) {
    case DG_MSG_INIT:
        pal->DoMsgInit(dialId);
        DGSetFocus(dialId, -1);
        // The dialog id is the reference that the host later passes to PaletteAPIControlCallBack.
        // A failed registration is only logged, and the init still returns 0.
        if (ACAPI_RegisterModelessWindow(dialId, PaletteAPIControlCallBack, pal->m_RegisterFlags, APINULLGuid)
            != NoError)
            DBPrintf("Test:: ACAPI_RegisterModelessWindow failed\n");
        return 0;
    case DG_MSG_CLOSE:
        pal->DoMsgClose(dialId, item);
        pal->SetPaletteMenuTexts(false, false);
        ACAPI_UnregisterModelessWindow(dialId);
        // Clearing the id last makes IsOn false and lets CmdOpenPalette create the window again.
        pal->m_PaletteID = 0;
        return 0;
    case DG_MSG_CLICK:
        return pal->DoMsgClick(dialId, item, msgData);
    case DG_MSG_DOUBLECLICK:
        pal->DoMsgDoubleClick(dialId, item, msgData);
        return 0;
    case DG_MSG_CHANGE:
        pal->DoMsgChange(dialId, item, msgData);
        return 0;
    case DG_MSG_TRACK:
        pal->DoMsgTrack(dialId, item, msgData);
        return 0;
    case DG_MSG_GROW:
        // msgData carries the horizontal growth in its low 16 bits and the vertical growth in the
        // next 16: 0x0014000A gives hGrow 10 and vGrow 20.
        pal->DoMsgGrow(dialId, static_cast<short>(msgData & 0xFFFF), static_cast<short>((msgData >> 16) & 0xFFFF));
        return 0;
    case DG_MSG_RESIZE:
        pal->DoMsgResize(dialId, reinterpret_cast<DG::ResizeEventArg*>(msgData));
        return 0;
    case DG_MSG_TOPSTATUSCHANGE:
        return pal->DoMsgTopStatusChange(dialId, item, reinterpret_cast<DG::PanelTopStatusChangeEventArg*>(msgData));
    case DG_MSG_UPDATE:
        pal->DoMsgUpdate(dialId, item, msgData);
        return 0;
    case DG_MSG_DRAGDROP:
        return pal->DoMsgDragDrop(dialId, item, reinterpret_cast<DG::DragDropEventArg*>(msgData));
    case DG_MSG_BACKGROUNDPAINT:
        return pal->DoMsgBackgroundPaint(dialId, item, reinterpret_cast<DG::PanelBackgroundPaintEventArg*>(msgData));
    case DG_MSG_LISTHEADERCLICK:
        return pal->DoMsgListHeaderClick(dialId, item, reinterpret_cast<DG::ListBoxHeaderEventArg*>(msgData)) ? 1 : 0;
    case DG_MSG_LISTHEADERDRAG:
        return pal->DoMsgListHeaderDrag(dialId, item, reinterpret_cast<DG::ListBoxHeaderEventArg*>(msgData));
    case DG_MSG_LISTHEADERRESIZE:
        return pal->DoMsgListHeaderResize(dialId, item, reinterpret_cast<DG::ListBoxHeaderEventArg*>(msgData));
    case DG_MSG_SPLITTERDRAG:
        pal->DoMsgSplitterDrag(dialId, item, reinterpret_cast<DG::SplitterDragEventArg*>(msgData));
        return 0;
    default:
        return 0;
    }
}

// referenceId is the dialog id registered at DG_MSG_INIT, and a dialog without a palette object is
// ignored. Every message is answered with NoError.
GSErrCode CDGPaletteCore::PaletteAPIControlCallBack(Int32 referenceId, API_PaletteMessageID messageId, Int64)
{
    short dialId = static_cast<short>(referenceId);
    CDGPaletteCore* pal = PaletteOf(DGGetDialogUserData(dialId));
    if (!pal)
        return NoError;
    switch (messageId) {
    case APIPalMsg_ClosePalette:
        DGModelessClose(dialId);
        break;
    case APIPalMsg_HidePalette_Begin:
        pal->Do_PaletteShowHide(dialId, false, true);
        break;
    case APIPalMsg_HidePalette_End:
        pal->Do_PaletteShowHide(dialId, false, false);
        break;
    case APIPalMsg_DisableItems_Begin:
        pal->EnablePaletteControls(dialId, false);
        break;
    case APIPalMsg_DisableItems_End:
        pal->EnablePaletteControls(dialId, true);
        break;
    default:
        break;
    }
    return NoError;
}
