#pragma once
// The host's dialog manager: modal dialogs, modeless dialogs and palettes,
// their items (buttons, edits, pop-ups, list boxes, tree views, tab
// controls, user controls), alerts and help locations. Dialogs are built
// from layouts by resource id; every message reaches one callback per dialog.

#include "DGBase.h"

#include <cstdint>

// ---------------------------------------------------------------------------
// Dialogs

// Runs a modal dialog; returns the item whose click ended it.
short DGModalDialog(GSResModule layoutModule, short resId, GSResModule iconModule,
                    DGDialCallBack* callback, DGUserData userData);

// Opens a modeless dialog or palette (hidden until shown); 0 on failure.
short DGModelessInit(GSResModule layoutModule, short resId, GSResModule iconModule,
                     DGDialCallBack* callback, DGUserData userData, short nextDialogId);
// Sends the close message and destroys the modeless dialog.
void DGModelessClose(short dialId);

short DGCreateDockablePalette(GSResModule layoutModule, short resId, GSResModule iconModule,
                              DGDialCallBack* callback, DGUserData userData, const GS::Guid& guid);
void DGBeginProcessEvents(short dialId);
void DGDisablePaletteDock(const GS::Guid& guid, short flag);

short DGIsDialogOpen(short dialId);
short DGIsModelessDialogVisible(short dialId);
void DGShowModelessDialog(short dialId, short refDialId);
void DGHideModelessDialog(short dialId);

DGUserData DGGetDialogUserData(short dialId);
void DGSetDialogUserData(short dialId, DGUserData userData);

// Client sizes of a dialog resource: DG_CLIENT_CURRENT is the open dialog's
// size (the layout's while it is not open), DG_CLIENT_MINIMUM the smallest
// it may shrink to, DG_CLIENT_ORIGINAL the layout's own size.
enum : short { DG_CLIENT_CURRENT = 0, DG_CLIENT_MINIMUM = 1, DG_CLIENT_ORIGINAL = 2 };
GSErrCode DGGetDialogClientSize(GSResModule module, short resId, short sizeKind, short* width, short* height);
short DGGetClientWidth(short dialId);
short DGGetClientHeight(short dialId);
void DGSetClientSize(short dialId, short width, short height);
// The smallest client size the user may shrink the open dialog to.
void DGSetDialogMinSize(short dialId, short width, short height);

short DGGetDialogGrowType(short dialId);
void DGSetDialogGrowType(short dialId, short growType);
// Grows the client area (negative values shrink it) in the directions the
// grow type allows, never below the minimum size; the dialog gets a resize
// message with the growth that took effect.
void DGGrowDialog(short dialId, short hGrow, short vGrow);

void DGSetFocus(short dialId, short item);
short DGGetFocus(short dialId);

// Switches one message of an item (0: the dialog itself) on or off.
void DGEnableMessage(short dialId, short item, short message, bool enable);

void DGSetDialogTitle(short dialId, const GS::UniString& title);
GS::UniString DGGetDialogTitle(short dialId);

// ---------------------------------------------------------------------------
// Items (item 0 stands for every item of the dialog where noted)

void DGEnableItem(short dialId, short item);   // 0: all
void DGDisableItem(short dialId, short item);  // 0: all
bool DGIsItemEnabled(short dialId, short item);
void DGShowItem(short dialId, short item);     // 0: all
void DGHideItem(short dialId, short item);     // 0: all
bool DGIsItemVisible(short dialId, short item);

GS::UniString DGGetItemText(short dialId, short item);
void DGSetItemText(short dialId, short item, const GS::UniString& text);
std::int32_t DGGetItemValLong(short dialId, short item);
void DGSetItemValLong(short dialId, short item, std::int32_t value);
double DGGetItemValDouble(short dialId, short item);
void DGSetItemValDouble(short dialId, short item, double value);
void DGSetItemMinLong(short dialId, short item, std::int32_t value);
void DGSetItemMaxLong(short dialId, short item, std::int32_t value);
short DGGetItemFont(short dialId, short item);
void DGSetItemFont(short dialId, short item, short font);
void DGSetItemIcon(short dialId, short item, short iconResId);
short DGGetItemIcon(short dialId, short item);
short DGGetItemType(short dialId, short item);
short DGGetItemCount(short dialId);

void DGGetItemRect(short dialId, short item, short* left, short* top, short* right, short* bottom);
void DGSetItemRect(short dialId, short item, short left, short top, short right, short bottom);
void DGMoveItem(short dialId, short item, short hDisp, short vDisp);
void DGGrowItem(short dialId, short item, short hGrow, short vGrow);
void DGMoveGrowItem(short dialId, short item, short hDisp, short vDisp, short hGrow, short vGrow);
void DGBeginMoveGrowItems(short dialId);
void DGEndMoveGrowItems(short dialId);

// Appends an item at run time; returns its number.
short DGAppendDialogItem(short dialId, short type, short subType, short data, short left, short top,
                         short width, short height);

// ---------------------------------------------------------------------------
// Pop-ups (entries counted from 1)

void DGPopUpInsertItem(short dialId, short item, short pos);  // DG_POPUP_BOTTOM: append
void DGPopUpDeleteItem(short dialId, short item, short pos);  // DG_ALL_ITEMS: all
short DGPopUpGetItemCount(short dialId, short item);
void DGPopUpSetItemText(short dialId, short item, short pos, const GS::UniString& text);
GS::UniString DGPopUpGetItemText(short dialId, short item, short pos);
void DGPopUpSetItemUserData(short dialId, short item, short pos, DGUserData value);
DGUserData DGPopUpGetItemUserData(short dialId, short item, short pos);
void DGPopUpSelectItem(short dialId, short item, short pos);
short DGPopUpGetSelected(short dialId, short item);

// ---------------------------------------------------------------------------
// List boxes (rows, tab fields and header items counted from 1)

void DGListInsertItem(short dialId, short item, short pos);  // DG_LIST_BOTTOM: append
void DGListDeleteItem(short dialId, short item, short pos);  // DG_ALL_ITEMS: all
short DGListGetItemCount(short dialId, short item);
void DGListSetItemText(short dialId, short item, short row, short tabField, const GS::UniString& text);
GS::UniString DGListGetItemText(short dialId, short item, short row, short tabField);
void DGListSetItemUserData(short dialId, short item, short row, DGUserData value);
DGUserData DGListGetItemUserData(short dialId, short item, short row);
void DGListSetItemStyle(short dialId, short item, short row, short style);
short DGListGetItemStyle(short dialId, short item, short row);
void DGListSetItemColor(short dialId, short item, short row, const DG_RGBColor& color);
DG_RGBColor DGListGetItemColor(short dialId, short item, short row);
void DGListSetItemBackgroundColor(short dialId, short item, short row, short tabField, const DG_RGBColor& color);
void DGListSetItemHeight(short dialId, short item, short height);
short DGListGetItemHeight(short dialId, short item);
void DGListGetItemRect(short dialId, short item, short row, short* left, short* top, short* right, short* bottom);
void DGListRedrawItem(short dialId, short item, short row);
void DGListRedraw(short dialId, short item);
std::int32_t DGListGetRedrawCount(short dialId, short item);

// Selection: DGListSelectItem with row 0 clears it.
void DGListSelectItem(short dialId, short item, short row);
void DGListDeselectItem(short dialId, short item, short row);
// The first selected row after the given one (0 when there is none).
short DGListGetSelected(short dialId, short item, short prevRow);
short DGListGetSelCount(short dialId, short item);

void DGListSetTabFieldCount(short dialId, short item, short count);
short DGListGetTabFieldCount(short dialId, short item);
void DGListSetTabData(short dialId, short item, short count, const DGListTabData* tabs);
void DGListGetTabFieldData(short dialId, short item, short tabField, short* begPos, short* endPos,
                           short* justFlag, short* truncFlag);
void DGListSetDialItemOnTabField(short dialId, short item, short tabField, short dialItem);
short DGListGetDialItemOnTabField(short dialId, short item, short tabField);

void DGListSetHeaderFlags(short dialId, short item, bool sizeable, bool pushable, bool dragable);
void DGListGetHeaderFlags(short dialId, short item, bool* sizeable, bool* pushable, bool* dragable);
void DGListSetHeaderItemCount(short dialId, short item, short count);
short DGListGetHeaderItemCount(short dialId, short item);
void DGListSetHeaderItemText(short dialId, short item, short headerItem, const GS::UniString& text);
GS::UniString DGListGetHeaderItemText(short dialId, short item, short headerItem);
void DGListSetHeaderItemFlags(short dialId, short item, short headerItem, short sizeFlag, bool buttonFlag);
void DGListGetHeaderItemFlags(short dialId, short item, short headerItem, short* sizeFlag, bool* buttonFlag);
void DGListSetHeaderItemFont(short dialId, short item, short headerItem, short font);
short DGListGetHeaderItemFont(short dialId, short item, short headerItem);
void DGListSetHeaderItemArrowType(short dialId, short item, short headerItem, short arrow);
short DGListGetHeaderItemArrowType(short dialId, short item, short headerItem);

// ---------------------------------------------------------------------------
// Tree views (items are numbered by the tree; DG_TVI_ROOT is the invisible root)

std::int32_t DGTreeViewInsertItem(short dialId, short item, std::int32_t parent, std::int32_t insertAfter);
void DGTreeViewDeleteItem(short dialId, short item, std::int32_t tvItem);  // DG_ALL_ITEMS: all
std::int32_t DGTreeViewGetItemCount(short dialId, short item);
void DGTreeViewSetItemText(short dialId, short item, std::int32_t tvItem, const GS::UniString& text);
GS::UniString DGTreeViewGetItemText(short dialId, short item, std::int32_t tvItem);
void DGTreeViewSetItemUserData(short dialId, short item, std::int32_t tvItem, DGUserData value);
DGUserData DGTreeViewGetItemUserData(short dialId, short item, std::int32_t tvItem);
void DGTreeViewSetItemIcon(short dialId, short item, std::int32_t tvItem, short iconType, short iconResId);
short DGTreeViewGetItemIcon(short dialId, short item, std::int32_t tvItem, short iconType);
void DGTreeViewExpandItem(short dialId, short item, std::int32_t tvItem);
void DGTreeViewCollapseItem(short dialId, short item, std::int32_t tvItem);
bool DGTreeViewIsItemExpanded(short dialId, short item, std::int32_t tvItem);
// Walks the tree: DG_TVG_FIRSTCHILD, DG_TVG_NEXT, DG_TVG_PREVIOUS, DG_TVG_PARENT; 0 when there is none.
std::int32_t DGTreeViewGetItem(short dialId, short item, std::int32_t tvItem, short relation);
void DGTreeViewSelectItem(short dialId, short item, std::int32_t tvItem);  // DG_TVI_NONE: clears
void DGTreeViewDeselectItem(short dialId, short item, std::int32_t tvItem);
// The selected items in the order they were selected, after the given one.
std::int32_t DGTreeViewGetSelected(short dialId, short item, std::int32_t prevTvItem);
std::int32_t DGTreeViewGetSelectedCount(short dialId, short item);

// ---------------------------------------------------------------------------
// Tab controls and tab pages

short DGTabControlGetTabPageCount(short dialId, short item);
short DGTabControlGetTabPageId(short dialId, short item, short page);
short DGTabControlGetSelectedTabPage(short dialId, short item);
void DGTabControlSelectTabPage(short dialId, short item, short page);
void DGSetTabPageFixPoint(short dialId, short fixPoint);
short DGGetTabPageFixPoint(short dialId);
void DGSetTabPageGrowType(short dialId, short growType);
short DGGetTabPageGrowType(short dialId);

// ---------------------------------------------------------------------------
// User controls (attribute choosers set up by the add-on API)

short DGGetUserControlType(short dialId, short item);
std::int32_t DGUserControlGetValue(short dialId, short item);
void DGUserControlSetValue(short dialId, short item, std::int32_t value);

// ---------------------------------------------------------------------------
// Alerts: type, title, large text, small text, up to three buttons (an
// empty text means no button); returns the number of the button pressed.

enum : short { DG_INFORMATION = -1, DG_WARNING = -2, DG_ERROR = -3 };
short DGAlert(short type, const GS::UniString& title, const GS::UniString& largeText,
              const GS::UniString& smallText, const GS::UniString& button1,
              const GS::UniString& button2 = GS::UniString(), const GS::UniString& button3 = GS::UniString());

// ---------------------------------------------------------------------------
// Help locations of add-ons, by the add-on's identifier pair

GSErrCode DGRegisterAdditionalHelpLocation(std::uint32_t developerId, std::uint32_t localId,
                                           const IO::Location* location);
void DGUnregisterAdditionalHelpLocation(std::uint32_t developerId, std::uint32_t localId);
