/*
 * Holds one window's state from DoPaletteInit until its close. Derived classes must supply
 * DoMsgChange, DoMsgClose, OpenPalette and ClosePalette, and may override the other handlers,
 * whose base versions do little or nothing and return 0, true or NoError. m_ResID and m_bDockable
 * must be set before DoPaletteInit, which creates the window from them.
 */
#pragma once
// Base of every palette of the add-on: a modeless window of the dialog
// manager whose messages reach virtual handlers through PaletteDlgCallBack,
// registered with the host so that the host can close it, hide and show it
// with its own palettes and disable its controls (PaletteAPIControlCallBack).

#include "ACAPinc.h"
#include "DG.h"

class CDGPaletteCore {
public:
    explicit CDGPaletteCore(short resId);

    virtual void ShowPalette();
    virtual ~CDGPaletteCore();
    virtual bool UpdateData(short dialId, bool save);
    virtual short DoMsgClick(short dialId, short item, long long msgData);
    virtual void DoMsgDoubleClick(short dialId, short item, long long msgData);
    virtual void DoMsgChange(short dialId, short item, long long msgData) = 0;
    virtual void DoMsgTrack(short dialId, short item, long long msgData);
    virtual short DoMsgClose(short dialId, short item) = 0;
    virtual void DoMsgUpdate(short dialId, short item, long long msgData);
    virtual void DoMsgInit(short dialId);
    // Distinct from the non-virtual EnableItem(item, enable) below, which works on m_PaletteID;
    // this one takes a dialog id.
    virtual void EnableItem(short dialId);
    virtual short DoMsgUser(short message, short dialId, short item, long long msgData);
    virtual short DoMsgTopStatusChange(short dialId, short item, DG::PanelTopStatusChangeEventArg* arg);
    virtual void DoMsgResize(short dialId, DG::ResizeEventArg* arg);
    virtual void DoMsgGrow(short dialId, short hGrow, short vGrow);
    virtual short DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg);
    virtual bool DoMsgListHeaderClick(short dialId, short item, DG::ListBoxHeaderEventArg* arg);
    virtual void DoMsgSplitterDrag(short dialId, short item, DG::SplitterDragEventArg* arg);
    virtual short DoMsgListHeaderDrag(short dialId, short item, DG::ListBoxHeaderEventArg* arg);
    virtual short DoMsgListHeaderResize(short dialId, short item, DG::ListBoxHeaderEventArg* arg);
    virtual short DoMsgBackgroundPaint(short dialId, short item, DG::PanelBackgroundPaintEventArg* arg);
    virtual GSErrCode SelectionChangeHandler(const API_Neig* selElemNeig);
    virtual GSErrCode ElementEventHandlerProc(const API_NotifyElementType* elemType);
    virtual GSErrCode OpenPalette() = 0;
    virtual void ClosePalette() = 0;
    virtual void DonePaletteCommand(short command);
    // Likewise, DisablePaletteControls(dialId, disable) below acts on m_PaletteID and first tests
    // IsOn.
    virtual void DisablePaletteControls(short dialId);

    bool IsOn() const;
    GSErrCode DoPaletteInit();
    void CmdOpenPalette();
    void DoPaletteClose();
    void DoPaletteShowHide();
    void HidePalette();
    void SetPaletteMenuTexts(bool open, bool shown);
    void Do_PaletteShowHide(short dialId, bool byUser, bool hide);
    void EnablePaletteControls(short dialId, bool enable);
    void DisablePaletteControls(short dialId, bool disable);
    void EnableItem(short item, bool enable);
    void PopupInsert(short dialId, short item, const char* text, long long userData);
    void SetDialogSize(short dialId, short addWidth, short addHeight);
    static void SetUserControlPen(short dialId, short item);
    static void SetUserControlFill(short dialId, short item);

    // Static so that it can be handed to the dialog manager as a plain function; userData carries
    // the object.
    static short PaletteDlgCallBack(short message, short dialId, short item, DGUserData userData,
                                    DGMessageData msgData);
    // referenceId is the dialog id given at registration.
    static GSErrCode PaletteAPIControlCallBack(Int32 referenceId, API_PaletteMessageID messageId, Int64 param);

    // The show/hide flags shared by every palette of the add-on.
    static bool& HiddenByUser();
    static bool& HiddenByAC();

    // Nonzero only while a window exists; DG_MSG_CLOSE and DoPaletteClose reset it to 0.
    short m_PaletteID;
    short m_ResID;
    // Passed when the window is registered with the host.
    GSFlags m_RegisterFlags;
    bool m_bDockable;
    // Regenerated on each dockable creation.
    GS::Guid m_PaletteGuid;
    // Whether the window was visible when the host last began hiding palettes; it is read when
    // that hiding ends.
    bool m_bWasVisible;
};
