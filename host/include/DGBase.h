#pragma once
// Types of the host's dialog manager: callback, message numbers, the item
// kinds of layouts and the records that messages carry.

#include "GSResources.hpp"
#include "GSRoot.hpp"
#include "InputOutput.hpp"

#include <cstdint>

using DGUserData = std::int64_t;
using DGMessageData = std::int64_t;

// The one callback of a dialog: (message, dialog id, item, user data, data).
using DGDialCallBack = short(short message, short dialId, short item, DGUserData userData,
                             DGMessageData msgData);

// Message numbers sent to the callback.
enum : short {
    DG_MSG_INIT = 1,
    DG_MSG_CLOSEREQUEST = 2,
    DG_MSG_CLOSE = 3,
    DG_MSG_CLICK = 4,
    DG_MSG_DOUBLECLICK = 5,
    DG_MSG_CHANGE = 6,
    DG_MSG_TRACK = 7,
    DG_MSG_MOUSEMOVE = 8,
    DG_MSG_FOCUS = 9,
    DG_MSG_FILTERCHAR = 10,
    DG_MSG_HOTKEY = 11,
    DG_MSG_GROW = 12,           // data: horizontal growth | vertical growth << 16
    DG_MSG_RESIZE = 13,         // data: DG::ResizeEventArg*
    DG_MSG_ACTIVATE = 14,
    DG_MSG_TOPSTATUSCHANGE = 15, // data: DG::PanelTopStatusChangeEventArg*
    DG_MSG_UPDATE = 16,
    DG_MSG_DRAGDROP = 17,       // data: DG::DragDropEventArg*
    DG_MSG_CONTEXTMENU = 18,
    DG_MSG_WHEELCLICK = 19,
    DG_MSG_WHEELTRACK = 20,
    DG_MSG_ITEMHELP = 21,
    DG_MSG_BACKGROUNDPAINT = 22, // data: DG::PanelBackgroundPaintEventArg*
    DG_MSG_LISTHEADERCLICK = 23, // data: DG::ListBoxHeaderEventArg*
    DG_MSG_LISTHEADERDRAG = 24,
    DG_MSG_LISTHEADERRESIZE = 25,
    DG_MSG_CHANGEREQUEST = 26,
    DG_MSG_SPLITTERDRAG = 27,   // data: DG::SplitterDragEventArg*
    DG_MSG_USER = 0x3FFF        // and every number above it
};

// Standard items.
enum : short { DG_OK = 1, DG_CANCEL = 2, DG_CLOSEBOX = -1, DG_NO_ITEM = 0 };

// Positions and selectors.
enum : short { DG_ALL_ITEMS = 0, DG_POPUP_BOTTOM = -1, DG_POPUP_TOP = -2, DG_LIST_BOTTOM = -1, DG_LIST_TOP = -2 };

// Show a modeless dialog in front of all others.
enum : short { DG_TOP_MODAL = -32768 };

// Item kinds of a layout (DGGetItemType).
enum : short {
    DG_ITEM_NONE = 0,
    DG_ITEM_BUTTON = 1,
    DG_ITEM_CHECKBOX = 2,
    DG_ITEM_RADIOBUTTON = 3,
    DG_ITEM_POPUP = 4,
    DG_ITEM_TEXTEDIT = 5,
    DG_ITEM_INTEDIT = 6,
    DG_ITEM_REALEDIT = 7,
    DG_ITEM_STATICTEXT = 8,
    DG_ITEM_ICON = 9,
    DG_ITEM_LISTBOX = 10,
    DG_ITEM_TREEVIEW = 11,
    DG_ITEM_TABCONTROL = 12,
    DG_ITEM_USERCONTROL = 13,
    DG_ITEM_SPLITTER = 14,
    DG_ITEM_GROUPBOX = 15,
    DG_ITEM_SEPARATOR = 16
};

// Sub-type bit of a list box appended at run time: several rows may be
// selected.
enum : short { DG_LIST_SUBTYPE_MULTISELECT = 0x0002 };

// Tree views.
enum : std::int32_t { DG_TVI_NONE = 0, DG_TVI_ROOT = -1, DG_TVI_BOTTOM = -2, DG_TVI_TOP = -3 };
enum : short { DG_TVG_FIRSTCHILD = 1, DG_TVG_NEXT = 2, DG_TVG_PREVIOUS = 3, DG_TVG_PARENT = 4 };
enum : short { DG_TVIT_NORMAL = 1, DG_TVIT_EXPANDED = 2 };

// Font bits of items and list rows.
enum : short { DG_IS_LARGE = 0x0000, DG_IS_SMALL = 0x0001, DG_IS_EXTRASMALL = 0x0002,
               DG_IS_PLAIN = 0x0000, DG_IS_BOLD = 0x0004, DG_IS_ITALIC = 0x0008,
               DG_IS_UNDERLINE = 0x0010, DG_IS_HEADER_ITALIC = 0x0020 };

// Directions a dialog may grow in.
enum : short { DG_GROW_NONE = 0, DG_GROW_H = 1, DG_GROW_V = 2, DG_GROW_HV = 3 };

// One tab field (column) of a list box: its begin and end in pixels from the
// list's left edge, justification and truncation.
struct DGListTabData {
    short begPos = 0;
    short endPos = 0;
    short justFlag = 0;
    short truncFlag = 0;
    bool hasSeparator = false;
    bool disabled = false;
};

// Colours of list rows, 16 bits per channel.
struct DG_RGBColor {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
};

namespace DG {

// Resize sub-messages.
enum : short { ResizeBegin = 0, Resizing = 1, ResizeEnd = 2 };

struct ResizeEventArg {
    short subMessage = Resizing;
    short hGrow = 0;
    short vGrow = 0;
};

// Header sub-messages of list-header resize: a drag is going on, or ended.
enum : short { HeaderDragging = 1, HeaderDragEnded = 2 };

struct ListBoxHeaderEventArg {
    short subMessage = 0;
    short listItem = 0;
    short headerItem = 0;   // from 1
    short sizeChange = 0;   // width change of a resize
    short newPosition = 0;  // position of a header drag
};

// Drag stages.
enum : short {
    DG_DRAG_STARTING = 0,
    DG_DRAG_START = 1,
    DG_DRAG_END = 2,
    DG_DRAG_SETDELAYEDDATA = 3,
    DG_DRAG_ENTER = 4,
    DG_DRAG_OVER = 5,
    DG_DRAG_LEAVE = 6,
    DG_DRAG_DROP = 7
};

// Where a drop lands relative to the target row or tree item.
enum : short { DG_DRAG_INSERT_ON = 0, DG_DRAG_INSERT_UNDER = 1, DG_DRAG_INSERT_ABOVE = 2 };

// Effects and feedback.
enum : short { DG_DRAG_ACCEPT_COPY = 1, DG_DRAG_ACCEPT_MOVE = 2, DG_DRAG_ACCEPT_LINK = 4 };
enum : short { DG_DRAG_FEEDBACK_ON = 0, DG_DRAG_FEEDBACK_BETWEEN = 0x100 };

struct DragDropEventArg {
    short subMessage = DG_DRAG_STARTING;
    short sourceItem = 0;       // the item the drag began in
    std::int32_t sourceRow = 0; // its row or tree item
    std::int32_t targetRow = 0; // the row or tree item under the pointer
    short relativePos = DG_DRAG_INSERT_ON;
    bool delayedData = true;    // cleared by the handler at the start to hand the data at once
    short effect = 0;           // accepted effects, set by the handler
    short feedback = 0;         // list feedback, set by the handler
};

enum : short { SplitterDragBegin = 0, SplitterDragging = 1, SplitterDragEnd = 2 };

struct SplitterDragEventArg {
    short subMessage = SplitterDragBegin;
    short position = 0;
};

// What happened in a tree view (the change message of the tree item).
enum : short { TreeSelectionChanged = 1, TreeItemExpanded = 2, TreeItemCollapsed = 3 };

struct TreeViewChangeEventArg {
    short subMessage = TreeSelectionChanged;
    std::int32_t tvItem = 0;
};

struct PanelTopStatusChangeEventArg {
    short subMessage = 0;
    bool isTop = false;
};

struct PanelBackgroundPaintEventArg {
    short left = 0;
    short top = 0;
    short right = 0;
    short bottom = 0;
};

} // namespace DG
