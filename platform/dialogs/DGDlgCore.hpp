#pragma once
// Base of every dialog of the add-on: the dialog manager's messages reach
// one virtual handler each through DlgCallBack. The defaults make a plain
// OK/Cancel dialog: item 1 validates (UpdateData) and closes, item 2 closes.
// The control helpers that dialogs, tab pages and palettes share live here
// as static members.

#include "ACAPinc.h"
#include "DG.h"

#include <cstdint>
#include <string>
#include <vector>

class CDGDlgCore {
public:
    explicit CDGDlgCore(short resId);

    virtual long long DoModal();
    virtual void CloseDialog();
    virtual bool UpdateData(short dialId, bool save);
    virtual short DoMsgClick(short dialId, short item, long long msgData);
    virtual short DoMsgDoubleClick(short dialId, short item, long long msgData);
    virtual void DoMsgChange(short dialId, short item, long long msgData) = 0;
    virtual void DoMsgTrack(short dialId, short item, long long msgData);
    virtual void DoMsgInit(short dialId);
    virtual short DoMsgClose(short dialId, short item) = 0;
    virtual short DoMsgHotKey(short dialId, short item);
    virtual short DoMsgUser(short message, short dialId, short item, long long msgData);
    virtual void DoMsgTopStatusChange(short dialId, DG::PanelTopStatusChangeEventArg* arg);
    virtual void DoMsgActivate(short dialId, long long msgData);
    virtual void DoMsgResize(short dialId, DG::ResizeEventArg* arg);
    virtual void DoMsgGrow(short dialId, short hGrow, short vGrow);
    virtual void DoMsgUpdate(short dialId, short item, long long msgData);
    virtual short DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg);
    virtual bool DoMsgListHeaderClick(short dialId, short item, DG::ListBoxHeaderEventArg* arg);
    virtual void DoMsgSplitterDrag(short dialId, short item, DG::SplitterDragEventArg* arg);
    virtual short DoMsgBackgroundPaint(short dialId, short item, DG::PanelBackgroundPaintEventArg* arg);
    virtual short DoMsgListHeaderResize(short dialId, short item, DG::ListBoxHeaderEventArg* arg);
    virtual ~CDGDlgCore();

    void DoModeless();
    void SetDialogSize(short dialId, short addWidth, short addHeight);

    static short DlgCallBack(short message, short dialId, short item, DGUserData userData, DGMessageData msgData);

    // Pop-ups whose entries carry a 64-bit user value.
    static void PopUpInsert(short dialId, short item, const GS::UniString& text, long long userData);
    static short PopUpSearchIndex(short dialId, short item, long long userData);
    static long long PopUpSelectedUserData(short dialId, short item);
    static void PopUpSelectItemUserData(short dialId, short item, long long userData);
    static void PopUpSelectItemUserData2(short dialId, short item, long long userData);
    static void PopUpSelectItemUserDataNew(short dialId, short item, std::int32_t* userData);

    static GS::UniString GetItemText(short dialId, short item);
    static void SetItemText(short dialId, short item, const GS::UniString& text);
    static void EnableItem(short dialId, short item, bool enable);

    // The host's attribute choosers on user-control items.
    static void SetUserControlPen(short dialId, short item);
    static void SetUserControlPenWithNull(short dialId, short item);
    static void SetUserControlWallComposites(short dialId, short item);
    static void SetUserControlCompFill(short dialId, short item);
    static void SetUserControlMaterial(short dialId, short item);
    static void SetUserControlLayer(short dialId, short item);
    static void SetUserControlLineType(short dialId, short item);
    static void SetUserControlBuildingMaterial(short dialId, short item);
    static void SetUserControlFill(short dialId, short item, API_UserControlType type);

    // Font pop-ups: entries carry the font's attribute index.
    static void SetUserControlFont(short dialId, short item);
    static void FontSelectItem(short dialId, short item, const GS::UniString& fontName);
    static GS::UniString FontGetSelectedName(short dialId, short item);

    short m_ResID;
    short m_DialogID;
};

// One font of the project as the font pop-ups list it.
class CStoreFontList {
public:
    CStoreFontList(const char* name, short index);
    CStoreFontList(CStoreFontList&&) = default;
    CStoreFontList& operator=(CStoreFontList&&) = default;
    CStoreFontList(const CStoreFontList&) = delete;
    CStoreFontList& operator=(const CStoreFontList&) = delete;

    std::string m_Name;  // 8-bit, the host's default set
    short m_Index;
};

using CStoreFontListArray = std::vector<CStoreFontList>;

// The project's fonts, read once by the first font pop-up of the add-on's
// life and kept until it is unloaded.
extern CStoreFontListArray FontName;

// Makes a user-control item the host's chooser of the given kind.
void SetUpUserControl(short dialId, short item, API_UserControlType type);

// Growth of a dialog or palette to its layout size plus an extra; shared by
// the dialog and the palette base.
void GrowDialogToResourceSize(short dialId, short addWidth, short addHeight);
