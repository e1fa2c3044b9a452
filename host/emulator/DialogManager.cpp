/*
 * Keeps dialog state in memory: layouts become DialogState objects with their items, and tab pages
 * become child dialogs owned by the dialog with the tab control. Messages reach the add-on only
 * through send, which calls the dialog's callback. runModal plays a queued script against the
 * dialog through a DialogDriver and cancels the dialog if the script leaves it open. sendClick
 * turns a non-zero click answer into the end of a modal dialog or the closing of a modeless one.
 * Alerts and file dialogs take answers queued beforehand and record each one; dialogs are held by
 * shared_ptr so a local copy outlives a callback that destroys them.
 */
#include "DialogManager.hpp"

#include "DialogDriver.hpp"
#include "Host.hpp"

#include "APIInterface.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace host {

DialogManager::DialogManager() = default;
DialogManager::~DialogManager() = default;

void DialogManager::onDialog(short resId, Script script)
{
    // Scripts queue per resource id; each modal run of that resource takes the front one.
    m_scripts[resId].push_back(std::move(script));
}

std::size_t DialogManager::pendingScripts(short resId) const
{
    auto it = m_scripts.find(resId);
    return it == m_scripts.end() ? 0 : it->second.size();
}

DialogDriver DialogManager::driver(short dialId)
{
    return DialogDriver(*this, dialId);
}

short DialogManager::findOpen(short resId) const
{
    // Tab pages (owner non-zero) are skipped; m_dialogs is ordered, so the lowest matching dialog
    // id is returned.
    for (const auto& [id, d] : m_dialogs)
        if (d->resId == resId && d->owner == 0)
            return id;
    return 0;
}

DialogState* DialogManager::dialog(short dialId)
{
    auto it = m_dialogs.find(dialId);
    return it == m_dialogs.end() ? nullptr : it->second.get();
}

ItemState* DialogManager::item(short dialId, short item)
{
    DialogState* d = dialog(dialId);
    if (!d)
        return nullptr;
    auto it = d->items.find(item);
    return it == d->items.end() ? nullptr : &it->second;
}

ListState* DialogManager::list(short dialId, short item)
{
    ItemState* it = this->item(dialId, item);
    // Null when the dialog or item is unknown, or when the item is neither a list box (list) nor a
    // tree view (tree), since only those get a state.
    return it ? it->list.get() : nullptr;
}

TreeState* DialogManager::tree(short dialId, short item)
{
    ItemState* it = this->item(dialId, item);
    return it ? it->tree.get() : nullptr;
}

short DialogManager::freeId(short wanted) const
{
    // A dialog takes its resource id as its dialog id while that is free.
    if (wanted > 0 && !m_dialogs.count(wanted))
        return wanted;
    // Otherwise the lowest free id from 1: a second open of resource 100 gets 1 if 1 is free. 0
    // means every id up to 32766 is taken, and create treats it as failure.
    for (short id = 1; id < 32767; ++id)
        if (!m_dialogs.count(id))
            return id;
    return 0;
}

std::shared_ptr<DialogState> DialogManager::create(const DialogLayout& layout, DGDialCallBack* callback,
                                                   DGUserData userData, short owner)
{
    auto d = std::make_shared<DialogState>();
    d->id = freeId(layout.resId);
    if (d->id == 0)
        return nullptr;
    d->resId = layout.resId;
    d->kind = layout.kind;
    d->callback = callback;
    d->userData = userData;
    d->owner = owner;
    d->title = layout.title;
    d->width = d->origWidth = layout.width;
    d->height = d->origHeight = layout.height;
    d->minWidth = layout.minWidth;
    d->minHeight = layout.minHeight;
    d->growType = layout.growType;
    // The dialog is registered before its items are built, so the tab pages created below cannot
    // be given this dialog's id by freeId.
    m_dialogs[d->id] = d;
    for (const ItemLayout& l : layout.items) {
        ItemState& it = d->items[l.id];
        it.id = l.id;
        it.kind = l.kind;
        it.rect = l.rect;
        it.text = l.text;
        it.value = l.value;
        it.icon = l.icon;
        it.group = l.group;
        // Only list boxes and tree views get a list or tree state; for every other kind these stay
        // null.
        if (l.kind == DG_ITEM_LISTBOX) {
            it.list = std::make_unique<ListState>();
            it.list->hasHeader = l.header;
            it.list->rowHeight = l.rowHeight;
            it.list->multiSelect = l.multiSelect;
        } else if (l.kind == DG_ITEM_TREEVIEW) {
            it.tree = std::make_unique<TreeState>();
            it.tree->multiSelect = l.multiSelect;
        } else if (l.kind == DG_ITEM_TABCONTROL) {
            // Each page is its own DialogState owned by this dialog and shares its callback and
            // user data; open has already refused page cycles, so this recursion ends.
            for (short pageRes : l.pages) {
                const DialogLayout* pageLayout = m_layouts.find(pageRes);
                if (!pageLayout) {
                    problem("tab page " + std::to_string(pageRes) + " has no layout");
                    continue;
                }
                auto page = create(*pageLayout, callback, userData, d->id);
                if (!page)
                    continue;
                page->visible = true;
                it.pages.push_back(page->id);
                // pageIds lets destroy take the pages down with their owner.
                d->pageIds.push_back(page->id);
            }
        }
    }
    return d;
}

void DialogManager::destroy(short dialId)
{
    auto it = m_dialogs.find(dialId);
    if (it == m_dialogs.end())
        return;
    // The local copy keeps the state alive after erasing, so pageIds can still be walked; open is
    // cleared first so other holders of the pointer see it closed.
    auto d = it->second;
    d->open = false;
    m_dialogs.erase(it);
    for (short page : d->pageIds)
        destroy(page);
}

short DialogManager::send(short dialId, short message, short item, DGMessageData data)
{
    auto it = m_dialogs.find(dialId);
    if (it == m_dialogs.end())
        return 0;
    std::shared_ptr<DialogState> d = it->second;  // kept alive through the call
    // Disabled messages are keyed by the pair (item, message), so one message can be switched off
    // for one item only.
    if (!d->open || d->disabledMessages.count({item, message}))
        return 0;
    if (!d->callback)
        return 0;
    return d->callback(message, dialId, item, d->userData, data);
}

short DialogManager::sendClick(short dialId, short item)
{
    DialogState* d = dialog(dialId);
    if (!d)
        return 0;
    // A click on a tab page ends or closes the dialog holding it, not the page.
    short ownerId = d->owner ? d->owner : dialId;
    short result = send(dialId, DG_MSG_CLICK, item, 0);
    DialogState* owner = dialog(ownerId);
    // A zero answer leaves the dialog open; the owner is looked up again because the callback may
    // have closed it.
    if (result == 0 || !owner || !owner->open)
        return result;
    // A modal dialog is only marked here; runModal closes it after the script returns. A modeless
    // one closes at once.
    if (owner->modal) {
        owner->ending = true;
        owner->result = result;
    } else {
        // This copy holds the state alive through the close message and destroy.
        auto keep = m_dialogs[ownerId];
        send(ownerId, DG_MSG_CLOSE, result, 0);
        destroy(ownerId);
    }
    return result;
}

std::shared_ptr<DialogState> DialogManager::open(short resId, DGDialCallBack* callback, DGUserData userData)
{
    const DialogLayout* layout = m_layouts.find(resId);
    if (!layout) {
        problem("no layout for dialog " + std::to_string(resId));
        return nullptr;
    }
    // The whole dialog is refused when any of its tab pages leads back to itself, since create
    // would otherwise recurse without end.
    if (const std::optional<short> page = pageHoldingItself(resId)) {
        problem("dialog " + std::to_string(resId) + " refused: tab page " + std::to_string(*page) +
                " holds its own layout");
        return nullptr;
    }
    return create(*layout, callback, userData, 0);
}

std::optional<short> DialogManager::pageHoldingItself(short resId)
{
    // Depth-first over the tab pages: a layout met again on the path down is
    // a cycle, which would create pages inside themselves without end.
    std::vector<short> path;
    std::set<short> done;
    // path holds the current chain and done holds fully explored layouts, so a shared page is
    // searched once. For example, 10 with page 20 and 20 with page 10: path becomes [10,20],
    // visiting 10 again finds it and returns 10. A page with no layout ends that branch without a
    // cycle.
    auto visit = [&](auto& self, short res) -> std::optional<short> {
        if (std::find(path.begin(), path.end(), res) != path.end())
            return res;
        if (done.count(res))
            return std::nullopt;
        const DialogLayout* layout = m_layouts.find(res);
        if (!layout)
            return std::nullopt;
        path.push_back(res);
        for (const ItemLayout& item : layout->items)
            for (short page : item.pages)
                if (const std::optional<short> found = self(self, page))
                    return found;
        path.pop_back();
        done.insert(res);
        return std::nullopt;
    };
    return visit(visit, resId);
}

short DialogManager::runModal(short resId, DGDialCallBack* callback, DGUserData userData)
{
    auto d = open(resId, callback, userData);
    if (!d)
        return 0;
    // modal makes sendClick mark the dialog as ending instead of closing it.
    d->modal = true;
    d->visible = true;
    short id = d->id;
    send(id, DG_MSG_INIT, 0, 0);
    auto queued = m_scripts.find(resId);
    // The init message may already have ended the dialog, in which case no script is taken. Only
    // one script runs per modal run, and it is popped before it runs, so a nested run of the same
    // resource gets the next one.
    if (!d->ending && queued != m_scripts.end() && !queued->second.empty()) {
        Script script = std::move(queued->second.front());
        queued->second.pop_front();
        DialogDriver drv(*this, id);
        script(drv);
    }
    if (!d->ending) {
        // Nothing more will happen: the user cancels instead of a hang.
        m_cancelled.push_back(resId);
        d->ending = true;
        d->result = DG_CANCEL;
    }
    // The close message carries the result in the item argument; d still holds the state after
    // destroy, so the result can be read.
    send(id, DG_MSG_CLOSE, d->result, 0);
    destroy(id);
    return d->result;
}

short DialogManager::openModeless(short resId, DGDialCallBack* callback, DGUserData userData)
{
    auto d = open(resId, callback, userData);
    if (!d)
        return 0;
    send(d->id, DG_MSG_INIT, 0, 0);
    // 0 when the callback closed the dialog during the init message; no script is played for
    // modeless dialogs.
    return d->open ? d->id : 0;
}

void DialogManager::closeModeless(short dialId)
{
    DialogState* d = dialog(dialId);
    // Only top-level modeless dialogs close here; modal dialogs and tab pages are ignored.
    if (!d || d->modal || d->owner)
        return;
    auto keep = m_dialogs[dialId];
    send(dialId, DG_MSG_CLOSE, 0, 0);
    destroy(dialId);
}

void DialogManager::grow(short dialId, short hGrow, short vGrow)
{
    DialogState* d = dialog(dialId);
    if (!d)
        return;
    // Computed in int so w + hGrow cannot overflow short. Each axis changes only when growType
    // allows it, is held at or above the minimum and capped at 32767. For example, width 300,
    // minimum 200 and hGrow -150 give 200, so arg.hGrow is -100.
    int w = d->width, h = d->height;
    int newW = (d->growType & DG_GROW_H) ? std::max<int>(d->minWidth, w + hGrow) : w;
    int newH = (d->growType & DG_GROW_V) ? std::max<int>(d->minHeight, h + vGrow) : h;
    newW = std::min(newW, 32767);
    newH = std::min(newH, 32767);
    if (newW == w && newH == h)
        return;
    d->width = static_cast<short>(newW);
    d->height = static_cast<short>(newH);
    DG::ResizeEventArg arg;
    arg.subMessage = DG::Resizing;
    arg.hGrow = static_cast<short>(newW - w);
    arg.vGrow = static_cast<short>(newH - h);
    // The size is stored before the message, so the callback sees the new size; arg lives only for
    // this call.
    send(dialId, DG_MSG_RESIZE, 0, reinterpret_cast<DGMessageData>(&arg));
}

short DialogManager::alert(AlertRecord record)
{
    short buttons = static_cast<short>(record.buttons.size());
    short answer = 1;
    // Without a queued answer the first button answers. An answer outside 1 to the button count
    // (at least 1) is logged as a problem and replaced by 1.
    if (!m_alertAnswers.empty()) {
        answer = m_alertAnswers.front();
        m_alertAnswers.pop_front();
        if (answer < 1 || answer > std::max<short>(buttons, 1)) {
            problem("alert \"" + record.largeText + "\" has no button " + std::to_string(answer));
            answer = 1;
        }
    }
    record.answer = answer;
    m_alerts.push_back(std::move(record));
    return answer;
}

std::optional<std::string> DialogManager::fileDialog(FileDialogRecord record)
{
    // With no queued answer the record keeps its own answer, which defaults to none, meaning
    // cancelled; every call is recorded.
    if (m_fileAnswers.empty()) {
        problem("file dialog with no answer queued: cancelled");
    } else {
        record.answer = m_fileAnswers.front();
        m_fileAnswers.pop_front();
    }
    m_fileDialogs.push_back(record);
    return record.answer;
}

std::int32_t DialogManager::addFileType(FileTypeRecord type)
{
    // Ids are the 1-based index, so they are never reused; duplicates are kept and findFileType
    // returns the first.
    m_fileTypes.push_back(std::move(type));
    return static_cast<std::int32_t>(m_fileTypes.size());
}

std::int32_t DialogManager::findFileType(const std::string& manager, std::int32_t group,
                                         const std::string& extension) const
{
    // Extensions compare case-insensitively through tolower on unsigned char, and the
    // four-iterator std::equal also requires equal lengths; manager and group must match exactly.
    auto sameText = [](const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (std::size_t i = 0; i < m_fileTypes.size(); ++i) {
        const FileTypeRecord& t = m_fileTypes[i];
        if (t.manager == manager && t.group == group && sameText(t.extension, extension))
            return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

const FileTypeRecord* DialogManager::fileType(std::int32_t id) const
{
    // Ids run from 1 to the count; 0, negative or higher ids give null.
    if (id < 1 || id > static_cast<std::int32_t>(m_fileTypes.size()))
        return nullptr;
    return &m_fileTypes[static_cast<std::size_t>(id - 1)];
}

GSErrCode SetUpUserControlItem(const API_UCCallbackType* info)
{
    Host* h = Host::current();
    if (!h)
        return ErrNoHost;
    // A null info or an unknown dialog or item gives APIERR_BADPARS; without a current host it is
    // ErrNoHost.
    ItemState* item = info ? h->dialogs().item(info->dialogID, info->itemID) : nullptr;
    if (!item)
        return APIERR_BADPARS;
    item->userControlType = static_cast<short>(info->type);
    h->dialogs().note("SetUpUserControl(" + std::to_string(info->dialogID) + "," + std::to_string(info->itemID) + ","
                      + std::to_string(info->type) + ")");
    return NoError;
}

} // namespace host
