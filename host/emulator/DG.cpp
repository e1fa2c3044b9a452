// The dialog-manager calls of host/include/DG.h, acting on the dialog
// manager of the running host. With no running host they do nothing and
// answer 0.

#include "DG.h"

#include "DialogManager.hpp"
#include "Host.hpp"

#include <algorithm>
#include <sstream>

namespace {

// Looks the host up again on every call instead of caching it, so each DG call acts on whichever
// host is current at that moment. A null result is how the callers below detect that no host is
// running.
host::DialogManager* dm()
{
    host::Host* h = host::Host::current();
    return h ? &h->dialogs() : nullptr;
}

// The dialog state keeps all text as UTF-8 std::string. This helper converts on the way in and uni
// converts back on the way out. The temporary from ToCStr lives until the end of the full
// expression, so the std::string is built from it before it goes away.
std::string utf8(const GS::UniString& text)
{
    return text.ToCStr(CC_UTF8).Get();
}

GS::UniString uni(const std::string& text)
{
    return GS::UniString(text, CC_UTF8);
}

// Builds a line such as "DGSetClientSize(3,400,300)" and hands it to the manager's note. Every
// argument is cast to long long, so a bool shows as 1 or 0. The separator is empty for the first
// argument and "," afterwards, so there is no leading comma. A call with no arguments gives
// "name()".
template <typename... Args>
void logCall(host::DialogManager& m, const char* name, Args... args)
{
    std::ostringstream out;
    out << name << '(';
    const char* sep = "";
    ((out << sep << static_cast<long long>(args), sep = ","), ...);
    out << ')';
    m.note(out.str());
}

host::ItemState* itemOf(short dialId, short item)
{
    // Adds only the no-host case to the manager's own item lookup. The list and tree helpers below
    // follow the same pattern.
    host::DialogManager* m = dm();
    return m ? m->item(dialId, item) : nullptr;
}

host::ListState* listOf(short dialId, short item)
{
    host::DialogManager* m = dm();
    return m ? m->list(dialId, item) : nullptr;
}

host::TreeState* treeOf(short dialId, short item)
{
    host::DialogManager* m = dm();
    return m ? m->tree(dialId, item) : nullptr;
}

// Rows are numbered from 1, so row 1 is rows[0]. An out-of-range row gives null, which makes the
// row setters do nothing and the row getters return their defaults.
host::ListRow* rowOf(short dialId, short item, short row)
{
    host::ListState* l = listOf(dialId, item);
    if (!l || row < 1 || row > static_cast<short>(l->rows.size()))
        return nullptr;
    return &l->rows[row - 1];
}

// Pop-up positions are numbered from 1. The two sentinels are mapped to the last and first entry
// before the range check. With 3 entries, DG_POPUP_BOTTOM becomes 3 and gives popUp[2], while
// position 4 gives null. An empty pop-up returns null straight away, even for the sentinels.
host::PopUpEntry* entryOf(short dialId, short item, short pos)
{
    host::ItemState* it = itemOf(dialId, item);
    if (!it || it->popUp.empty())
        return nullptr;
    short count = static_cast<short>(it->popUp.size());
    if (pos == DG_POPUP_BOTTOM)
        pos = count;
    else if (pos == DG_POPUP_TOP)
        pos = 1;
    if (pos < 1 || pos > count)
        return nullptr;
    return &it->popUp[pos - 1];
}

host::TreeNode* nodeOf(short dialId, short item, std::int32_t tvItem)
{
    host::TreeState* t = treeOf(dialId, item);
    if (!t)
        return nullptr;
    // Uses find rather than operator[], so asking for an unknown id never adds an empty node to
    // the tree.
    auto it = t->nodes.find(tvItem);
    return it == t->nodes.end() ? nullptr : &it->second;
}

// Applies f to one item, or to every item for item 0.
template <typename F>
void forItems(short dialId, short item, F f)
{
    // An unknown dialog, or an unknown non-zero item, makes the call do nothing without any
    // report.
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    if (!d)
        return;
    if (item == 0) {
        for (auto& [id, it] : d->items)
            f(it);
    } else if (auto it = d->items.find(item); it != d->items.end()) {
        f(it->second);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Dialogs

short DGModalDialog(GSResModule, short resId, GSResModule, DGDialCallBack* callback, DGUserData userData)
{
    // The two resource-module arguments are ignored. Without a host no dialog runs and 0 is
    // returned; otherwise runModal's result is passed straight back.
    host::DialogManager* m = dm();
    if (!m)
        return 0;
    logCall(*m, "DGModalDialog", resId);
    return m->runModal(resId, callback, userData);
}

short DGModelessInit(GSResModule, short resId, GSResModule, DGDialCallBack* callback, DGUserData userData,
                     short nextDialogId)
{
    host::DialogManager* m = dm();
    if (!m)
        return 0;
    // nextDialogId appears only in the log line and is not passed to openModeless.
    logCall(*m, "DGModelessInit", resId, nextDialogId);
    return m->openModeless(resId, callback, userData);
}

void DGModelessClose(short dialId)
{
    if (host::DialogManager* m = dm()) {
        logCall(*m, "DGModelessClose", dialId);
        m->closeModeless(dialId);
    }
}

short DGCreateDockablePalette(GSResModule module, short resId, GSResModule iconModule, DGDialCallBack* callback,
                              DGUserData userData, const GS::Guid&)
{
    // A dockable palette is handled as an ordinary modeless dialog. The Guid is dropped, and the
    // fixed nextDialogId of 1 shows up only in the log.
    return DGModelessInit(module, resId, iconModule, callback, userData, 1);
}

void DGBeginProcessEvents(short dialId)
{
    // Only logs. No dialog state changes here.
    if (host::DialogManager* m = dm())
        logCall(*m, "DGBeginProcessEvents", dialId);
}

void DGDisablePaletteDock(const GS::Guid&, short flag)
{
    // Only logs the flag. The Guid is ignored.
    if (host::DialogManager* m = dm())
        logCall(*m, "DGDisablePaletteDock", flag);
}

short DGIsDialogOpen(short dialId)
{
    // A dialog the manager still knows but that is no longer open reports 0.
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    return d && d->open ? 1 : 0;
}

short DGIsModelessDialogVisible(short dialId)
{
    // Visibility counts only while the dialog is open, so a dialog left with visible set but
    // closed still reports 0.
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    return d && d->open && d->visible ? 1 : 0;
}

void DGShowModelessDialog(short dialId, short refDialId)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    // The call is logged even when dialId is unknown. refDialId appears only in the log and has no
    // effect on placement.
    logCall(*m, "DGShowModelessDialog", dialId, refDialId);
    if (host::DialogState* d = m->dialog(dialId))
        d->visible = true;
}

void DGHideModelessDialog(short dialId)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    logCall(*m, "DGHideModelessDialog", dialId);
    if (host::DialogState* d = m->dialog(dialId))
        d->visible = false;
}

DGUserData DGGetDialogUserData(short dialId)
{
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    // Without a host or dialog the answer is 0, which cannot be told apart from user data that
    // really is 0.
    return d ? d->userData : 0;
}

void DGSetDialogUserData(short dialId, DGUserData userData)
{
    // Unlike most setters here, this one writes no log line.
    host::DialogManager* m = dm();
    if (host::DialogState* d = m ? m->dialog(dialId) : nullptr)
        d->userData = userData;
}

GSErrCode DGGetDialogClientSize(GSResModule, short resId, short sizeKind, short* width, short* height)
{
    // Without a host this returns ErrNoHost, unlike the help-location call below, which returns
    // ErrParam in that case.
    host::DialogManager* m = dm();
    if (!m)
        return ErrNoHost;
    logCall(*m, "DGGetDialogClientSize", resId, sizeKind);
    short w = 0, h = 0;
    // resId is also looked up as a dialog id, so an open dialog whose id equals resId supplies the
    // current or fallback size.
    host::DialogState* open = m->dialog(resId);
    // The sources are tried in this order: the open dialog's current size (only for
    // DG_CLIENT_CURRENT), then the resource layout, then the open dialog's minimum or original
    // size. For example, DG_CLIENT_MINIMUM with a layout whose minimum is 200x100 yields 200 and
    // 100. Any other kind takes the full layout width and height.
    if (sizeKind == DG_CLIENT_CURRENT && open) {
        w = open->width;
        h = open->height;
    } else if (const host::DialogLayout* l = m->layouts().find(resId)) {
        w = sizeKind == DG_CLIENT_MINIMUM ? l->minWidth : l->width;
        h = sizeKind == DG_CLIENT_MINIMUM ? l->minHeight : l->height;
    } else if (open) {
        w = sizeKind == DG_CLIENT_MINIMUM ? open->minWidth : open->origWidth;
        h = sizeKind == DG_CLIENT_MINIMUM ? open->minHeight : open->origHeight;
    } else {
        // Without a layout or an open dialog the call fails with ErrParam and leaves both outputs
        // unwritten.
        return ErrParam;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return NoError;
}

short DGGetClientWidth(short dialId)
{
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    return d ? d->width : 0;
}

short DGGetClientHeight(short dialId)
{
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    return d ? d->height : 0;
}

void DGSetClientSize(short dialId, short width, short height)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    logCall(*m, "DGSetClientSize", dialId, width, height);
    // The requested size is turned into grow deltas. At 400x300 a request for 500x250 calls
    // grow(100, -50). The grow type is switched to DG_GROW_HV around the call and then put back,
    // so the dialog's own setting is left as it was.
    if (host::DialogState* d = m->dialog(dialId)) {
        short growType = d->growType;
        d->growType = DG_GROW_HV;
        m->grow(dialId, static_cast<short>(width - d->width), static_cast<short>(height - d->height));
        // Fetches the dialog again rather than reusing d after grow. If the dialog is gone by
        // then, the saved grow type is simply dropped.
        if (host::DialogState* still = m->dialog(dialId))
            still->growType = growType;
    }
}

void DGSetDialogMinSize(short dialId, short width, short height)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    logCall(*m, "DGSetDialogMinSize", dialId, width, height);
    // The minimum is only stored. Nothing in this file enforces it against later size changes.
    if (host::DialogState* d = m->dialog(dialId)) {
        d->minWidth = width;
        d->minHeight = height;
    }
}

short DGGetDialogGrowType(short dialId)
{
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    return d ? d->growType : 0;
}

void DGSetDialogGrowType(short dialId, short growType)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    logCall(*m, "DGSetDialogGrowType", dialId, growType);
    if (host::DialogState* d = m->dialog(dialId))
        d->growType = growType;
}

void DGGrowDialog(short dialId, short hGrow, short vGrow)
{
    if (host::DialogManager* m = dm()) {
        logCall(*m, "DGGrowDialog", dialId, hGrow, vGrow);
        // All resizing work, including any checks against the grow type, is left to the manager's
        // grow.
        m->grow(dialId, hGrow, vGrow);
    }
}

void DGSetFocus(short dialId, short item)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    logCall(*m, "DGSetFocus", dialId, item);
    // The item id is stored as given, with no check that the item exists.
    if (host::DialogState* d = m->dialog(dialId))
        d->focus = item;
}

short DGGetFocus(short dialId)
{
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    return d ? d->focus : 0;
}

void DGEnableMessage(short dialId, short item, short message, bool enable)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    logCall(*m, "DGEnableMessage", dialId, item, message, enable);
    // disabledMessages holds (item, message) pairs. Disabling inserts a pair and enabling erases
    // it by key, so one enable undoes any number of disables of the same pair. The enable flag
    // appears as 1 or 0 in the log.
    if (host::DialogState* d = m->dialog(dialId)) {
        if (enable)
            d->disabledMessages.erase({item, message});
        else
            d->disabledMessages.insert({item, message});
    }
}

void DGSetDialogTitle(short dialId, const GS::UniString& title)
{
    host::DialogManager* m = dm();
    // The title is stored as UTF-8, and this call writes no log line.
    if (host::DialogState* d = m ? m->dialog(dialId) : nullptr)
        d->title = utf8(title);
}

GS::UniString DGGetDialogTitle(short dialId)
{
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    return d ? uni(d->title) : GS::UniString();
}

// ---------------------------------------------------------------------------
// Items

void DGEnableItem(short dialId, short item)
{
    // The log line is written before the dialog is looked up, so it appears even when the dialog
    // or item is unknown. Item 0 enables every item of the dialog.
    if (host::DialogManager* m = dm())
        logCall(*m, "DGEnableItem", dialId, item);
    forItems(dialId, item, [](host::ItemState& it) { it.enabled = true; });
}

void DGDisableItem(short dialId, short item)
{
    if (host::DialogManager* m = dm())
        logCall(*m, "DGDisableItem", dialId, item);
    // As with enabling, item 0 disables every item of the dialog.
    forItems(dialId, item, [](host::ItemState& it) { it.enabled = false; });
}

bool DGIsItemEnabled(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    return it && it->enabled;
}

void DGShowItem(short dialId, short item)
{
    if (host::DialogManager* m = dm())
        logCall(*m, "DGShowItem", dialId, item);
    // Item 0 shows every item of the dialog. DGHideItem mirrors this.
    forItems(dialId, item, [](host::ItemState& it) { it.visible = true; });
}

void DGHideItem(short dialId, short item)
{
    if (host::DialogManager* m = dm())
        logCall(*m, "DGHideItem", dialId, item);
    forItems(dialId, item, [](host::ItemState& it) { it.visible = false; });
}

bool DGIsItemVisible(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    return it && it->visible;
}

GS::UniString DGGetItemText(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    if (!it)
        return GS::UniString();
    // A pop-up item reports the text of its selected entry rather than its own text. If the
    // selection matches no entry, the result is an empty string.
    if (it->kind == DG_ITEM_POPUP) {
        host::PopUpEntry* e = entryOf(dialId, item, it->popUpSelected);
        return e ? uni(e->text) : GS::UniString();
    }
    return uni(it->text);
}

void DGSetItemText(short dialId, short item, const GS::UniString& text)
{
    // The stored text is not what DGGetItemText reads back for a pop-up item, because that getter
    // uses the selected entry instead.
    if (host::ItemState* it = itemOf(dialId, item))
        it->text = utf8(text);
}

std::int32_t DGGetItemValLong(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    // Values are kept as doubles. The cast truncates toward zero, so 2.9 reads back as 2 and -2.9
    // as -2.
    return it ? static_cast<std::int32_t>(it->value) : 0;
}

void DGSetItemValLong(short dialId, short item, std::int32_t value)
{
    // Long values go through the double setter, so the radio-button grouping there also applies to
    // long writes.
    DGSetItemValDouble(dialId, item, value);
}

double DGGetItemValDouble(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    return it ? it->value : 0;
}

void DGSetItemValDouble(short dialId, short item, double value)
{
    host::ItemState* it = itemOf(dialId, item);
    if (!it)
        return;
    // Only a non-zero value on a radio button touches other items. Setting 0 clears just this
    // button and leaves the rest of the group alone.
    if (it->kind == DG_ITEM_RADIOBUTTON && value != 0) {
        // itemOf has already succeeded, which needs a running host, so dm() is used here without a
        // null check.
        host::DialogState* d = dm()->dialog(dialId);
        // Every radio button in the same group, this one included, is cleared before the new value
        // is written. After the call it is the only non-zero radio button in its group.
        for (auto& [id, other] : d->items)
            if (other.kind == DG_ITEM_RADIOBUTTON && other.group == it->group)
                other.value = 0;
    }
    it->value = value;
}

void DGSetItemMinLong(short dialId, short item, std::int32_t value)
{
    // The limit is only stored. DGSetItemValDouble does not clamp against minValue or maxValue.
    if (host::ItemState* it = itemOf(dialId, item))
        it->minValue = value;
}

void DGSetItemMaxLong(short dialId, short item, std::int32_t value)
{
    if (host::ItemState* it = itemOf(dialId, item))
        it->maxValue = value;
}

short DGGetItemFont(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    return it ? it->font : 0;
}

void DGSetItemFont(short dialId, short item, short font)
{
    if (host::DialogManager* m = dm())
        logCall(*m, "DGSetItemFont", dialId, item, font);
    if (host::ItemState* it = itemOf(dialId, item))
        it->font = font;
}

void DGSetItemIcon(short dialId, short item, short iconResId)
{
    if (host::ItemState* it = itemOf(dialId, item))
        it->icon = iconResId;
}

short DGGetItemIcon(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    return it ? it->icon : 0;
}

short DGGetItemType(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    // An unknown item reports DG_ITEM_NONE rather than 0.
    return it ? it->kind : short(DG_ITEM_NONE);
}

short DGGetItemCount(short dialId)
{
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    // Returns the largest item id, taken as the last key of the ordered item map, not the number
    // of items. With ids 1, 2 and 5 the answer is 5.
    return d && !d->items.empty() ? d->items.rbegin()->first : 0;
}

void DGGetItemRect(short dialId, short item, short* left, short* top, short* right, short* bottom)
{
    host::ItemState* it = itemOf(dialId, item);
    // An unknown item yields an all-zero rectangle. Null output pointers are skipped.
    host::LayoutRect r = it ? it->rect : host::LayoutRect{};
    if (left)
        *left = r.left;
    if (top)
        *top = r.top;
    if (right)
        *right = r.right;
    if (bottom)
        *bottom = r.bottom;
}

void DGSetItemRect(short dialId, short item, short left, short top, short right, short bottom)
{
    // The coordinates are stored exactly as given, with no check that left is at most right or top
    // at most bottom.
    if (host::ItemState* it = itemOf(dialId, item))
        it->rect = {left, top, right, bottom};
}

void DGMoveGrowItem(short dialId, short item, short hDisp, short vDisp, short hGrow, short vGrow)
{
    if (host::DialogManager* m = dm())
        logCall(*m, "DGMoveGrowItem", dialId, item, hDisp, vDisp, hGrow, vGrow);
    // The change is applied at once, whatever the dialog's moveGrowDepth is. The log line is
    // written even if the item is unknown.
    host::ItemState* it = itemOf(dialId, item);
    if (!it)
        return;
    // Left and top move by the displacement, while right and bottom move by the displacement plus
    // the growth. A rect (10,20,110,70) with hDisp 5 and hGrow 30 becomes left 15 and right 145.
    it->rect.left = static_cast<short>(it->rect.left + hDisp);
    it->rect.right = static_cast<short>(it->rect.right + hDisp + hGrow);
    it->rect.top = static_cast<short>(it->rect.top + vDisp);
    it->rect.bottom = static_cast<short>(it->rect.bottom + vDisp + vGrow);
}

void DGMoveItem(short dialId, short item, short hDisp, short vDisp)
{
    DGMoveGrowItem(dialId, item, hDisp, vDisp, 0, 0);
}

void DGGrowItem(short dialId, short item, short hGrow, short vGrow)
{
    DGMoveGrowItem(dialId, item, 0, 0, hGrow, vGrow);
}

void DGBeginMoveGrowItems(short dialId)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    logCall(*m, "DGBeginMoveGrowItems", dialId);
    // Increments a nesting counter, so begin/end pairs may be nested. The counter does not affect
    // how items move.
    if (host::DialogState* d = m->dialog(dialId))
        ++d->moveGrowDepth;
}

void DGEndMoveGrowItems(short dialId)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    logCall(*m, "DGEndMoveGrowItems", dialId);
    if (host::DialogState* d = m->dialog(dialId)) {
        // An end without a matching begin is reported through problem, and the counter stays at 0
        // instead of going negative.
        if (d->moveGrowDepth == 0)
            m->problem("DGEndMoveGrowItems without a begin on dialog " + std::to_string(dialId));
        else
            --d->moveGrowDepth;
    }
}

short DGAppendDialogItem(short dialId, short type, short subType, short data, short left, short top, short width,
                         short height)
{
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    if (!d)
        return 0;
    // The data argument appears only in the log line.
    logCall(*m, "DGAppendDialogItem", dialId, type, subType, data, left, top, width, height);
    // New ids continue after the largest existing id, starting at 1. Gaps left by missing ids are
    // never filled.
    short id = d->items.empty() ? 1 : static_cast<short>(d->items.rbegin()->first + 1);
    host::ItemState& it = d->items[id];
    it.id = id;
    it.kind = type;
    // Width and height are turned into right and bottom. Left 10 with width 100 gives right 110.
    it.rect = {left, top, static_cast<short>(left + width), static_cast<short>(top + height)};
    // Only list boxes and tree views get their sub-state. listOf and treeOf depend on it, so list
    // and tree calls on other item kinds find nothing.
    if (type == DG_ITEM_LISTBOX) {
        it.list = std::make_unique<host::ListState>();
        it.list->multiSelect = (subType & DG_LIST_SUBTYPE_MULTISELECT) != 0;
    } else if (type == DG_ITEM_TREEVIEW)
        it.tree = std::make_unique<host::TreeState>();
    return id;
}

// ---------------------------------------------------------------------------
// Pop-ups

void DGPopUpInsertItem(short dialId, short item, short pos)
{
    host::ItemState* it = itemOf(dialId, item);
    if (!it)
        return;
    // DG_POPUP_BOTTOM, or any position past the end, appends. DG_POPUP_TOP, or anything below 1,
    // inserts first. The bottom test comes first, so it takes precedence.
    short count = static_cast<short>(it->popUp.size());
    if (pos == DG_POPUP_BOTTOM || pos > count)
        pos = static_cast<short>(count + 1);
    else if (pos == DG_POPUP_TOP || pos < 1)
        pos = 1;
    it->popUp.insert(it->popUp.begin() + (pos - 1), host::PopUpEntry{});
    // The selection index moves up when the new entry lands at or before it, so the same entry
    // stays selected. With 3 entries, selection 2 and an insert at 1, the selection becomes 3.
    if (it->popUpSelected >= pos)
        ++it->popUpSelected;
}

void DGPopUpDeleteItem(short dialId, short item, short pos)
{
    host::ItemState* it = itemOf(dialId, item);
    if (!it)
        return;
    // DG_ALL_ITEMS empties the pop-up and resets the selection to 0, meaning nothing selected.
    if (pos == DG_ALL_ITEMS) {
        it->popUp.clear();
        it->popUpSelected = 0;
        return;
    }
    short count = static_cast<short>(it->popUp.size());
    if (pos == DG_POPUP_BOTTOM)
        pos = count;
    if (pos < 1 || pos > count)
        return;
    it->popUp.erase(it->popUp.begin() + (pos - 1));
    // Deleting the selected entry selects whatever now sits at that position, or the new last
    // entry. With 3 entries and 3 selected, deleting 3 leaves 2 selected. Deleting an entry before
    // the selection shifts the selection down by one.
    if (it->popUpSelected == pos)
        it->popUpSelected = it->popUp.empty() ? 0 : std::min<short>(pos, static_cast<short>(it->popUp.size()));
    else if (it->popUpSelected > pos)
        --it->popUpSelected;
}

short DGPopUpGetItemCount(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    return it ? static_cast<short>(it->popUp.size()) : 0;
}

void DGPopUpSetItemText(short dialId, short item, short pos, const GS::UniString& text)
{
    if (host::PopUpEntry* e = entryOf(dialId, item, pos))
        e->text = utf8(text);
}

GS::UniString DGPopUpGetItemText(short dialId, short item, short pos)
{
    host::PopUpEntry* e = entryOf(dialId, item, pos);
    return e ? uni(e->text) : GS::UniString();
}

void DGPopUpSetItemUserData(short dialId, short item, short pos, DGUserData value)
{
    if (host::PopUpEntry* e = entryOf(dialId, item, pos))
        e->userData = value;
}

DGUserData DGPopUpGetItemUserData(short dialId, short item, short pos)
{
    host::PopUpEntry* e = entryOf(dialId, item, pos);
    return e ? e->userData : 0;
}

void DGPopUpSelectItem(short dialId, short item, short pos)
{
    if (host::DialogManager* m = dm())
        logCall(*m, "DGPopUpSelectItem", dialId, item, pos);
    host::ItemState* it = itemOf(dialId, item);
    if (!it)
        return;
    // DG_POPUP_BOTTOM resolves to the count, so on an empty pop-up it selects 0, meaning nothing.
    short count = static_cast<short>(it->popUp.size());
    if (pos == DG_POPUP_BOTTOM)
        pos = count;
    // Entry 0 selects nothing; the host keeps its selection when asked for
    // an entry it lacks.
    if (pos >= 0 && pos <= count)
        it->popUpSelected = pos;
}

short DGPopUpGetSelected(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    return it ? it->popUpSelected : 0;
}

// ---------------------------------------------------------------------------
// List boxes

void DGListInsertItem(short dialId, short item, short pos)
{
    host::ListState* l = listOf(dialId, item);
    if (!l)
        return;
    short count = static_cast<short>(l->rows.size());
    // Row positions are shorts, so once there are 32767 rows, count + 1 would no longer fit and
    // the insert is refused.
    if (count == 32767)
        return;
    // The position is resolved the same way as for pop-ups. Bottom or past the end appends, and
    // top or below 1 inserts first.
    if (pos == DG_LIST_BOTTOM || pos > count)
        pos = static_cast<short>(count + 1);
    else if (pos == DG_LIST_TOP || pos < 1)
        pos = 1;
    l->rows.insert(l->rows.begin() + (pos - 1), host::ListRow{});
    // Selected rows at or after the insertion point move up by one, so the same rows stay
    // selected. With selection {2,4}, an insert at 3 gives {2,5}.
    for (short& s : l->selection)
        if (s >= pos)
            ++s;
}

void DGListDeleteItem(short dialId, short item, short pos)
{
    host::ListState* l = listOf(dialId, item);
    if (!l)
        return;
    // DG_ALL_ITEMS removes every row and clears the selection.
    if (pos == DG_ALL_ITEMS) {
        l->rows.clear();
        l->selection.clear();
        return;
    }
    short count = static_cast<short>(l->rows.size());
    if (pos == DG_LIST_BOTTOM)
        pos = count;
    if (pos < 1 || pos > count)
        return;
    l->rows.erase(l->rows.begin() + (pos - 1));
    // The deleted row leaves the selection, and later rows shift down by one. The order is kept,
    // so the sorted order needed by DGListGetSelected holds. {2,4,5} with row 4 deleted becomes
    // {2,4}.
    std::vector<short> sel;
    for (short s : l->selection)
        if (s != pos)
            sel.push_back(s > pos ? static_cast<short>(s - 1) : s);
    l->selection = sel;
}

short DGListGetItemCount(short dialId, short item)
{
    host::ListState* l = listOf(dialId, item);
    return l ? static_cast<short>(l->rows.size()) : 0;
}

void DGListSetItemText(short dialId, short item, short row, short tabField, const GS::UniString& text)
{
    // Cells are keyed by tab field, and any field number is accepted without a check against the
    // tab count.
    if (host::ListRow* r = rowOf(dialId, item, row))
        r->cells[tabField] = utf8(text);
}

GS::UniString DGListGetItemText(short dialId, short item, short row, short tabField)
{
    host::ListRow* r = rowOf(dialId, item, row);
    if (!r)
        return GS::UniString();
    // A field that was never set reads back as an empty string.
    auto c = r->cells.find(tabField);
    return c == r->cells.end() ? GS::UniString() : uni(c->second);
}

void DGListSetItemUserData(short dialId, short item, short row, DGUserData value)
{
    if (host::ListRow* r = rowOf(dialId, item, row))
        r->userData = value;
}

DGUserData DGListGetItemUserData(short dialId, short item, short row)
{
    host::ListRow* r = rowOf(dialId, item, row);
    return r ? r->userData : 0;
}

void DGListSetItemStyle(short dialId, short item, short row, short style)
{
    if (host::ListRow* r = rowOf(dialId, item, row))
        r->style = style;
}

short DGListGetItemStyle(short dialId, short item, short row)
{
    host::ListRow* r = rowOf(dialId, item, row);
    return r ? r->style : 0;
}

void DGListSetItemColor(short dialId, short item, short row, const DG_RGBColor& color)
{
    // Row color and style are stored as given. A missing row reads back as a default-constructed
    // colour.
    if (host::ListRow* r = rowOf(dialId, item, row))
        r->color = color;
}

DG_RGBColor DGListGetItemColor(short dialId, short item, short row)
{
    host::ListRow* r = rowOf(dialId, item, row);
    return r ? r->color : DG_RGBColor{};
}

void DGListSetItemBackgroundColor(short dialId, short item, short row, short tabField, const DG_RGBColor& color)
{
    // Background colours are kept per tab field of the row and are never read back in this file.
    if (host::ListRow* r = rowOf(dialId, item, row))
        r->background[tabField] = color;
}

void DGListSetItemHeight(short dialId, short item, short height)
{
    if (host::ListState* l = listOf(dialId, item))
        l->rowHeight = height;
}

short DGListGetItemHeight(short dialId, short item)
{
    host::ListState* l = listOf(dialId, item);
    return l ? l->rowHeight : 0;
}

void DGListGetItemRect(short dialId, short item, short row, short* left, short* top, short* right, short* bottom)
{
    // Rows lie in the list's own frame, below its header.
    host::ItemState* it = itemOf(dialId, item);
    host::LayoutRect r{};
    // The header takes one row height. With rowHeight 20 and a header, row 3 spans top 60 to
    // bottom 80. The width comes from the item's own rect, and anything out of range gives an
    // all-zero rect.
    if (it && it->list && row >= 1 && row <= static_cast<short>(it->list->rows.size())) {
        short header = it->list->hasHeader ? it->list->rowHeight : 0;
        r.left = 0;
        r.right = static_cast<short>(it->rect.right - it->rect.left);
        r.top = static_cast<short>(header + (row - 1) * it->list->rowHeight);
        r.bottom = static_cast<short>(r.top + it->list->rowHeight);
    }
    if (left)
        *left = r.left;
    if (top)
        *top = r.top;
    if (right)
        *right = r.right;
    if (bottom)
        *bottom = r.bottom;
}

void DGListRedrawItem(short dialId, short item, short row)
{
    // Redraws are only counted here, per row and per list. DGListGetRedrawCount exposes just the
    // list-level count.
    if (host::ListRow* r = rowOf(dialId, item, row))
        ++r->redraws;
}

void DGListRedraw(short dialId, short item)
{
    if (host::ListState* l = listOf(dialId, item))
        ++l->redraws;
}

std::int32_t DGListGetRedrawCount(short dialId, short item)
{
    host::ListState* l = listOf(dialId, item);
    return l ? l->redraws : 0;
}

void DGListSelectItem(short dialId, short item, short row)
{
    host::ListState* l = listOf(dialId, item);
    if (!l)
        return;
    // Row 0 clears the whole selection.
    if (row == 0) {
        l->selection.clear();
        return;
    }
    if (row < 1 || row > static_cast<short>(l->rows.size()))
        return;
    // A single-select list replaces its selection. A multi-select list adds to it.
    if (!l->multiSelect)
        l->selection.clear();
    // Each row is added at most once, and the selection is re-sorted so that DGListGetSelected can
    // walk it in row order.
    if (std::find(l->selection.begin(), l->selection.end(), row) == l->selection.end()) {
        l->selection.push_back(row);
        std::sort(l->selection.begin(), l->selection.end());
    }
}

void DGListDeselectItem(short dialId, short item, short row)
{
    host::ListState* l = listOf(dialId, item);
    if (!l)
        return;
    // Row 0 clears the selection. Any other row is removed if present, so no range check is
    // needed.
    if (row == 0)
        l->selection.clear();
    else
        l->selection.erase(std::remove(l->selection.begin(), l->selection.end(), row), l->selection.end());
}

short DGListGetSelected(short dialId, short item, short prevRow)
{
    host::ListState* l = listOf(dialId, item);
    if (!l)
        return 0;
    // Returns the first selected row at or after prevRow. The test is inclusive, so stepping
    // through the selection needs prevRow set to the last result + 1. With {2,5}: prevRow 1 gives
    // 2, prevRow 3 gives 5, and prevRow 6 gives 0.
    for (short s : l->selection)
        if (s >= prevRow)
            return s;
    return 0;
}

short DGListGetSelCount(short dialId, short item)
{
    host::ListState* l = listOf(dialId, item);
    return l ? static_cast<short>(l->selection.size()) : 0;
}

void DGListSetTabFieldCount(short dialId, short item, short count)
{
    if (host::DialogManager* m = dm())
        logCall(*m, "DGListSetTabFieldCount", dialId, item, count);
    // A negative count is treated as 0. Existing tab data is kept, and new fields start
    // value-initialised.
    if (host::ListState* l = listOf(dialId, item))
        l->tabs.resize(static_cast<std::size_t>(std::max<short>(count, 0)), DGListTabData{});
}

short DGListGetTabFieldCount(short dialId, short item)
{
    host::ListState* l = listOf(dialId, item);
    return l ? static_cast<short>(l->tabs.size()) : 0;
}

void DGListSetTabData(short dialId, short item, short count, const DGListTabData* tabs)
{
    if (host::DialogManager* m = dm())
        logCall(*m, "DGListSetTabData", dialId, item, count);
    host::ListState* l = listOf(dialId, item);
    // Replaces all tab data with count entries read from tabs. A null array or a negative count
    // leaves the tabs unchanged.
    if (!l || !tabs || count < 0)
        return;
    l->tabs.assign(tabs, tabs + count);
}

void DGListGetTabFieldData(short dialId, short item, short tabField, short* begPos, short* endPos,
                           short* justFlag, short* truncFlag)
{
    host::ListState* l = listOf(dialId, item);
    DGListTabData t{};
    // Tab fields are numbered from 1. An unknown field, or a missing list, reports zero values.
    if (l && tabField >= 1 && tabField <= static_cast<short>(l->tabs.size()))
        t = l->tabs[tabField - 1];
    if (begPos)
        *begPos = t.begPos;
    if (endPos)
        *endPos = t.endPos;
    if (justFlag)
        *justFlag = t.justFlag;
    if (truncFlag)
        *truncFlag = t.truncFlag;
}

void DGListSetDialItemOnTabField(short dialId, short item, short tabField, short dialItem)
{
    if (host::DialogManager* m = dm())
        logCall(*m, "DGListSetDialItemOnTabField", dialId, item, tabField, dialItem);
    host::ListState* l = listOf(dialId, item);
    if (!l)
        return;
    // A dialog item of 0 or less removes the link for that tab field instead of storing it.
    if (dialItem <= 0)
        l->dialItems.erase(tabField);
    else
        l->dialItems[tabField] = dialItem;
}

short DGListGetDialItemOnTabField(short dialId, short item, short tabField)
{
    host::ListState* l = listOf(dialId, item);
    if (!l)
        return 0;
    auto it = l->dialItems.find(tabField);
    return it == l->dialItems.end() ? 0 : it->second;
}

void DGListSetHeaderFlags(short dialId, short item, bool sizeable, bool pushable, bool dragable)
{
    if (host::ListState* l = listOf(dialId, item)) {
        // The flags are kept by index: 0 is sizeable, 1 is pushable and 2 is dragable. The getter
        // below reads the same slots.
        l->headerFlags[0] = sizeable;
        l->headerFlags[1] = pushable;
        l->headerFlags[2] = dragable;
    }
}

void DGListGetHeaderFlags(short dialId, short item, bool* sizeable, bool* pushable, bool* dragable)
{
    host::ListState* l = listOf(dialId, item);
    // Without a list, each flag that is asked for reads back as false.
    if (sizeable)
        *sizeable = l && l->headerFlags[0];
    if (pushable)
        *pushable = l && l->headerFlags[1];
    if (dragable)
        *dragable = l && l->headerFlags[2];
}

void DGListSetHeaderItemCount(short dialId, short item, short count)
{
    if (host::DialogManager* m = dm())
        logCall(*m, "DGListSetHeaderItemCount", dialId, item, count);
    // A negative count is treated as 0, and existing header items are kept when the count grows.
    if (host::ListState* l = listOf(dialId, item))
        l->header.resize(static_cast<std::size_t>(std::max<short>(count, 0)));
}

short DGListGetHeaderItemCount(short dialId, short item)
{
    host::ListState* l = listOf(dialId, item);
    return l ? static_cast<short>(l->header.size()) : 0;
}

namespace {

// Header items are numbered from 1, and out-of-range numbers give null.
host::ListHeaderItem* headerOf(short dialId, short item, short headerItem)
{
    host::ListState* l = listOf(dialId, item);
    if (!l || headerItem < 1 || headerItem > static_cast<short>(l->header.size()))
        return nullptr;
    return &l->header[headerItem - 1];
}

} // namespace

void DGListSetHeaderItemText(short dialId, short item, short headerItem, const GS::UniString& text)
{
    if (host::ListHeaderItem* h = headerOf(dialId, item, headerItem))
        h->text = utf8(text);
}

GS::UniString DGListGetHeaderItemText(short dialId, short item, short headerItem)
{
    host::ListHeaderItem* h = headerOf(dialId, item, headerItem);
    return h ? uni(h->text) : GS::UniString();
}

void DGListSetHeaderItemFlags(short dialId, short item, short headerItem, short sizeFlag, bool buttonFlag)
{
    if (host::ListHeaderItem* h = headerOf(dialId, item, headerItem)) {
        h->sizeFlag = sizeFlag;
        h->buttonFlag = buttonFlag;
    }
}

void DGListGetHeaderItemFlags(short dialId, short item, short headerItem, short* sizeFlag, bool* buttonFlag)
{
    host::ListHeaderItem* h = headerOf(dialId, item, headerItem);
    // A missing header item reports size flag 0 and button flag false.
    if (sizeFlag)
        *sizeFlag = h ? h->sizeFlag : 0;
    if (buttonFlag)
        *buttonFlag = h && h->buttonFlag;
}

void DGListSetHeaderItemFont(short dialId, short item, short headerItem, short font)
{
    if (host::ListHeaderItem* h = headerOf(dialId, item, headerItem))
        h->font = font;
}

short DGListGetHeaderItemFont(short dialId, short item, short headerItem)
{
    host::ListHeaderItem* h = headerOf(dialId, item, headerItem);
    return h ? h->font : 0;
}

void DGListSetHeaderItemArrowType(short dialId, short item, short headerItem, short arrow)
{
    if (host::ListHeaderItem* h = headerOf(dialId, item, headerItem))
        h->arrow = arrow;
}

short DGListGetHeaderItemArrowType(short dialId, short item, short headerItem)
{
    host::ListHeaderItem* h = headerOf(dialId, item, headerItem);
    return h ? h->arrow : 0;
}

// ---------------------------------------------------------------------------
// Tree views

std::int32_t DGTreeViewInsertItem(short dialId, short item, std::int32_t parent, std::int32_t insertAfter)
{
    host::TreeState* t = treeOf(dialId, item);
    // The parent must already be a node. A missing parent means no node is added and 0 is
    // returned.
    if (!t || !t->nodes.count(parent))
        return 0;
    // Ids come from an increasing counter and are not handed out again by this file, even after a
    // delete.
    std::int32_t id = t->next++;
    host::TreeNode& node = t->nodes[id];
    node.parent = parent;
    // The count check above guarantees the parent exists, so operator[] here does not create a
    // node.
    auto& siblings = t->nodes[parent].children;
    // DG_TVI_TOP puts the node first. Otherwise it goes right after insertAfter, and any id not
    // among the siblings, a bottom value included, appends it at the end.
    if (insertAfter == DG_TVI_TOP) {
        siblings.insert(siblings.begin(), id);
    } else {
        auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
        siblings.insert(after == siblings.end() ? siblings.end() : after + 1, id);
    }
    return id;
}

namespace {

// Removes a node and all its descendants, children first, and drops each removed id from the
// selection. It does not unlink the node from its parent's child list; DGTreeViewDeleteItem does
// that first.
void eraseSubtree(host::TreeState& t, std::int32_t id)
{
    auto it = t.nodes.find(id);
    if (it == t.nodes.end())
        return;
    // The child list is copied so the loop does not depend on the node's entry while other entries
    // are being erased.
    std::vector<std::int32_t> children = it->second.children;
    for (std::int32_t c : children)
        eraseSubtree(t, c);
    t.selection.erase(std::remove(t.selection.begin(), t.selection.end(), id), t.selection.end());
    // The root entry is never erased, only emptied. DGTreeViewGetItemCount relies on it still
    // being there.
    if (id != DG_TVI_ROOT)
        t.nodes.erase(id);
    else
        it->second.children.clear();
}

} // namespace

void DGTreeViewDeleteItem(short dialId, short item, std::int32_t tvItem)
{
    host::TreeState* t = treeOf(dialId, item);
    if (!t)
        return;
    // Deleting everything, or the root, clears the tree down to its bare root node.
    if (tvItem == DG_ALL_ITEMS || tvItem == DG_TVI_ROOT) {
        eraseSubtree(*t, DG_TVI_ROOT);
        return;
    }
    auto it = t->nodes.find(tvItem);
    if (it == t->nodes.end())
        return;
    // The node is removed from its parent's child list before its subtree is erased, so no child
    // list keeps a dangling id.
    auto& siblings = t->nodes[it->second.parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), tvItem), siblings.end());
    eraseSubtree(*t, tvItem);
}

std::int32_t DGTreeViewGetItemCount(short dialId, short item)
{
    host::TreeState* t = treeOf(dialId, item);
    // The -1 leaves the always-present root out of the count.
    return t ? static_cast<std::int32_t>(t->nodes.size() - 1) : 0;
}

void DGTreeViewSetItemText(short dialId, short item, std::int32_t tvItem, const GS::UniString& text)
{
    if (host::TreeNode* n = nodeOf(dialId, item, tvItem))
        n->text = utf8(text);
}

GS::UniString DGTreeViewGetItemText(short dialId, short item, std::int32_t tvItem)
{
    host::TreeNode* n = nodeOf(dialId, item, tvItem);
    return n ? uni(n->text) : GS::UniString();
}

void DGTreeViewSetItemUserData(short dialId, short item, std::int32_t tvItem, DGUserData value)
{
    if (host::TreeNode* n = nodeOf(dialId, item, tvItem))
        n->userData = value;
}

DGUserData DGTreeViewGetItemUserData(short dialId, short item, std::int32_t tvItem)
{
    host::TreeNode* n = nodeOf(dialId, item, tvItem);
    return n ? n->userData : 0;
}

void DGTreeViewSetItemIcon(short dialId, short item, std::int32_t tvItem, short iconType, short iconResId)
{
    // Any icon type other than DG_TVIT_EXPANDED sets the normal icon.
    if (host::TreeNode* n = nodeOf(dialId, item, tvItem))
        (iconType == DG_TVIT_EXPANDED ? n->iconExpanded : n->iconNormal) = iconResId;
}

short DGTreeViewGetItemIcon(short dialId, short item, std::int32_t tvItem, short iconType)
{
    host::TreeNode* n = nodeOf(dialId, item, tvItem);
    return n ? (iconType == DG_TVIT_EXPANDED ? n->iconExpanded : n->iconNormal) : short(0);
}

void DGTreeViewExpandItem(short dialId, short item, std::int32_t tvItem)
{
    if (host::TreeNode* n = nodeOf(dialId, item, tvItem))
        n->expanded = true;
}

void DGTreeViewCollapseItem(short dialId, short item, std::int32_t tvItem)
{
    if (host::TreeNode* n = nodeOf(dialId, item, tvItem))
        n->expanded = false;
}

bool DGTreeViewIsItemExpanded(short dialId, short item, std::int32_t tvItem)
{
    host::TreeNode* n = nodeOf(dialId, item, tvItem);
    return n && n->expanded;
}

std::int32_t DGTreeViewGetItem(short dialId, short item, std::int32_t tvItem, short relation)
{
    host::TreeState* t = treeOf(dialId, item);
    host::TreeNode* n = nodeOf(dialId, item, tvItem);
    if (!t || !n)
        return 0;
    // With children [7,9,12], the first child is 7. The root has no parent and no siblings, so
    // those relations give 0 for it.
    if (relation == DG_TVG_FIRSTCHILD)
        return n->children.empty() ? 0 : n->children.front();
    if (relation == DG_TVG_PARENT)
        return tvItem == DG_TVI_ROOT ? 0 : n->parent;
    if (tvItem == DG_TVI_ROOT)
        return 0;
    // The sibling list comes from the parent. With [7,9,12], the next of 9 is 12 and the previous
    // of 7 is 0. An unknown relation also gives 0.
    const auto& siblings = t->nodes[n->parent].children;
    auto pos = std::find(siblings.begin(), siblings.end(), tvItem);
    if (relation == DG_TVG_NEXT)
        return pos + 1 < siblings.end() ? *(pos + 1) : 0;
    if (relation == DG_TVG_PREVIOUS)
        return pos != siblings.begin() ? *(pos - 1) : 0;
    return 0;
}

void DGTreeViewSelectItem(short dialId, short item, std::int32_t tvItem)
{
    host::TreeState* t = treeOf(dialId, item);
    if (!t)
        return;
    // DG_TVI_NONE clears the selection.
    if (tvItem == DG_TVI_NONE) {
        t->selection.clear();
        return;
    }
    // Ids of 0 or less, the root among them, and unknown ids are not selectable.
    if (tvItem <= 0 || !t->nodes.count(tvItem))
        return;
    if (!t->multiSelect)
        t->selection.clear();
    // Unlike list rows, tree ids are kept in the order they were selected, not sorted.
    if (std::find(t->selection.begin(), t->selection.end(), tvItem) == t->selection.end())
        t->selection.push_back(tvItem);
}

void DGTreeViewDeselectItem(short dialId, short item, std::int32_t tvItem)
{
    if (host::TreeState* t = treeOf(dialId, item))
        t->selection.erase(std::remove(t->selection.begin(), t->selection.end(), tvItem), t->selection.end());
}

std::int32_t DGTreeViewGetSelected(short dialId, short item, std::int32_t prevTvItem)
{
    host::TreeState* t = treeOf(dialId, item);
    if (!t || t->selection.empty())
        return 0;
    // Without a previous item, or with the root, the first selected id is returned.
    if (prevTvItem == DG_TVI_NONE || prevTvItem == DG_TVI_ROOT)
        return t->selection.front();
    // Walks the selection in the order items were selected. With [12,7], 12 leads to 7 and 7 leads
    // to 0. A prevTvItem that is not selected also gives 0.
    auto pos = std::find(t->selection.begin(), t->selection.end(), prevTvItem);
    return pos != t->selection.end() && pos + 1 != t->selection.end() ? *(pos + 1) : 0;
}

std::int32_t DGTreeViewGetSelectedCount(short dialId, short item)
{
    host::TreeState* t = treeOf(dialId, item);
    return t ? static_cast<std::int32_t>(t->selection.size()) : 0;
}

// ---------------------------------------------------------------------------
// Tab controls and pages

short DGTabControlGetTabPageCount(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    return it ? static_cast<short>(it->pages.size()) : 0;
}

short DGTabControlGetTabPageId(short dialId, short item, short page)
{
    host::ItemState* it = itemOf(dialId, item);
    // Pages are numbered from 1, and each slot holds that page's id.
    if (!it || page < 1 || page > static_cast<short>(it->pages.size()))
        return 0;
    return it->pages[page - 1];
}

short DGTabControlGetSelectedTabPage(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    // The stored selected page is reported only while the tab control has pages.
    return it && !it->pages.empty() ? it->selectedPage : 0;
}

void DGTabControlSelectTabPage(short dialId, short item, short page)
{
    host::ItemState* it = itemOf(dialId, item);
    // Out-of-range pages leave the current selection unchanged.
    if (it && page >= 1 && page <= static_cast<short>(it->pages.size()))
        it->selectedPage = page;
}

void DGSetTabPageFixPoint(short dialId, short fixPoint)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    logCall(*m, "DGSetTabPageFixPoint", dialId, fixPoint);
    // The fix point is only stored. Nothing in this file uses it when resizing.
    if (host::DialogState* d = m->dialog(dialId))
        d->fixPoint = fixPoint;
}

short DGGetTabPageFixPoint(short dialId)
{
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    return d ? d->fixPoint : 0;
}

void DGSetTabPageGrowType(short dialId, short growType)
{
    host::DialogManager* m = dm();
    if (!m)
        return;
    logCall(*m, "DGSetTabPageGrowType", dialId, growType);
    if (host::DialogState* d = m->dialog(dialId))
        d->pageGrowType = growType;
}

short DGGetTabPageGrowType(short dialId)
{
    host::DialogManager* m = dm();
    host::DialogState* d = m ? m->dialog(dialId) : nullptr;
    return d ? d->pageGrowType : 0;
}

// ---------------------------------------------------------------------------
// User controls

short DGGetUserControlType(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    // An unknown item answers -1 rather than the 0 used by most getters here.
    return it ? it->userControlType : -1;
}

std::int32_t DGUserControlGetValue(short dialId, short item)
{
    host::ItemState* it = itemOf(dialId, item);
    return it ? it->userControlValue : 0;
}

void DGUserControlSetValue(short dialId, short item, std::int32_t value)
{
    if (host::ItemState* it = itemOf(dialId, item))
        it->userControlValue = value;
}

// ---------------------------------------------------------------------------
// Alerts and help

short DGAlert(short type, const GS::UniString& title, const GS::UniString& largeText, const GS::UniString& smallText,
              const GS::UniString& button1, const GS::UniString& button2, const GS::UniString& button3)
{
    host::DialogManager* m = dm();
    // With no host, no alert is shown and 1 is returned.
    if (!m)
        return 1;
    host::AlertRecord record;
    record.type = type;
    record.title = utf8(title);
    record.largeText = utf8(largeText);
    record.smallText = utf8(smallText);
    // Empty button labels are skipped, so later buttons move up. "OK", "" and "Cancel" become the
    // two buttons "OK" and "Cancel".
    for (const GS::UniString* b : {&button1, &button2, &button3})
        if (!b->IsEmpty())
            record.buttons.push_back(utf8(*b));
    return m->alert(std::move(record));
}

GSErrCode DGRegisterAdditionalHelpLocation(std::uint32_t developerId, std::uint32_t localId,
                                           const IO::Location* location)
{
    host::DialogManager* m = dm();
    // A missing host and a null location both give ErrParam. Otherwise the path is stored as UTF-8
    // under the pair of ids.
    if (!m || !location)
        return ErrParam;
    m->registerHelp(developerId, localId, location->ToUtf8());
    return NoError;
}

void DGUnregisterAdditionalHelpLocation(std::uint32_t developerId, std::uint32_t localId)
{
    // Removing a pair that was never registered is left to the manager.
    if (host::DialogManager* m = dm())
        m->unregisterHelp(developerId, localId);
}
