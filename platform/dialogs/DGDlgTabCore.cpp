/*
 * Gives the tab-page base default handlers: each optional message and host-notification handler
 * does nothing and returns 0, false or NoError, so a page overrides only what it uses. EnableItem
 * acts on m_DialogID, which stays 0 from the constructor until the owning dialog stores the page's
 * id.
 */
#include "platform/dialogs/DGDlgTabCore.hpp"

CDGDlgTabCore::CDGDlgTabCore(short resId) : m_DialogID(0), m_ResID(resId) {}

void CDGDlgTabCore::DoMsgDoubleClick(short, long long) {}

void CDGDlgTabCore::DoMsgActivate(long long) {}

void CDGDlgTabCore::DoMsgUpdate(short, long long) {}

short CDGDlgTabCore::DoMsgUser(short, short, long long)
{
    return 0;
}

void CDGDlgTabCore::DoMsgResize(DG::ResizeEventArg*) {}

void CDGDlgTabCore::DoMsgGrow(short, short) {}

bool CDGDlgTabCore::DoMsgListHeaderClick(short, DG::ListBoxHeaderEventArg*)
{
    return false;
}

short CDGDlgTabCore::DoMsgDragDrop(short, DG::DragDropEventArg*)
{
    return 0;
}

void CDGDlgTabCore::DoMsgSplitterDrag(short, DG::SplitterDragEventArg*) {}

short CDGDlgTabCore::DoMsgTopStatusChange(short, DG::PanelTopStatusChangeEventArg*)
{
    return 0;
}

short CDGDlgTabCore::DoMsgListHeaderResize(short, DG::ListBoxHeaderEventArg*)
{
    return 0;
}

GSErrCode CDGDlgTabCore::ElementEventHandlerProc(const API_NotifyElementType*)
{
    return NoError;
}

void CDGDlgTabCore::ProjectionNotification(API_NotifyEventID) {}

GSErrCode CDGDlgTabCore::SelectionChangeHandler(const API_Neig*)
{
    return NoError;
}

GSErrCode CDGDlgTabCore::ElementReservationChangeHandler(const GS::HashTable<API_Guid, short>&,
                                                         const GS::HashSet<API_Guid>&, const GS::HashSet<API_Guid>&)
{
    return NoError;
}

void CDGDlgTabCore::ChangeTab() {}

void CDGDlgTabCore::EnableItem(short item, bool enable)
{
    // Until a page id is stored, these calls address dialog id 0.
    if (enable)
        DGEnableItem(m_DialogID, item);
    else
        DGDisableItem(m_DialogID, item);
}
