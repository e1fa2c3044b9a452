#pragma once
// Base of a tab page of a tabbed dialog. A page has no callback of its own:
// the dialog holding the tab control gives each page its dialog id
// (DGTabControlGetTabPageId) and forwards the messages addressed to it.

#include "ACAPinc.h"
#include "DG.h"

class CDGDlgTabCore {
public:
    explicit CDGDlgTabCore(short resId);
    // The owning dialog deletes its pages through this base.
    virtual ~CDGDlgTabCore() = default;

    virtual void DoMsgChange(short item, long long msgData) = 0;
    virtual void SetEnableItem() = 0;
    virtual bool UpdateData(bool save) = 0;
    virtual void DoMsgInit() = 0;
    virtual void DoMsgClick(short item, long long msgData) = 0;
    virtual void DoMsgDoubleClick(short item, long long msgData);
    virtual void DoMsgTrack(short item, long long msgData) = 0;
    virtual void DoMsgClose() = 0;
    virtual void DoMsgActivate(long long msgData);
    virtual void DoMsgUpdate(short item, long long msgData);
    virtual short DoMsgUser(short message, short item, long long msgData);
    virtual void DoMsgResize(DG::ResizeEventArg* arg);
    virtual void DoMsgGrow(short hGrow, short vGrow);
    virtual bool DoMsgListHeaderClick(short item, DG::ListBoxHeaderEventArg* arg);
    virtual short DoMsgDragDrop(short item, DG::DragDropEventArg* arg);
    virtual void DoMsgSplitterDrag(short item, DG::SplitterDragEventArg* arg);
    virtual short DoMsgTopStatusChange(short item, DG::PanelTopStatusChangeEventArg* arg);
    virtual short DoMsgListHeaderResize(short item, DG::ListBoxHeaderEventArg* arg);
    virtual GSErrCode ElementEventHandlerProc(const API_NotifyElementType* elemType);
    virtual void ProjectionNotification(API_NotifyEventID notifID);
    virtual GSErrCode SelectionChangeHandler(const API_Neig* selElemNeig);
    virtual GSErrCode ElementReservationChangeHandler(const GS::HashTable<API_Guid, short>& reserved,
                                                      const GS::HashSet<API_Guid>& released,
                                                      const GS::HashSet<API_Guid>& deleted);
    virtual void ChangeTab();

    void EnableItem(short item, bool enable);

    short m_DialogID;
    short m_ResID;
};
