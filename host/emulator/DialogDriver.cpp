/*
 * Carries out one user action at a time on the dialog state kept by the DialogManager, then sends
 * the DG message the real dialog manager would send. Most actions first pass through usable(),
 * which reports a problem through the manager and yields null when the dialog is not open, its
 * owner is ending, the item is missing, or the item is disabled or hidden. Problems are reported
 * rather than thrown, so a failed action simply leaves the state unchanged. The reading members
 * skip those checks and return empty defaults for unknown items. Tab pages get their own driver
 * whose id is the page's dialog id.
 */
#include "DialogDriver.hpp"

#include "DialogManager.hpp"

#include <algorithm>
#include <cstdio>

namespace host {

namespace {

// Builds the problem prefix, e.g. action "click", item 3, dialog 7 gives "click on item 3 of
// dialog 7".
std::string describe(short dialId, short item, const char* action)
{
    return std::string(action) + " on item " + std::to_string(item) + " of dialog " + std::to_string(dialId);
}

// A list shows the item laid on one of its tab fields over the cell of its
// selected row, so the user can reach it there while it is hidden elsewhere.
bool laidOnSelectedRow(const DialogState& d, short item)
{
    for (const auto& [id, other] : d.items) {
        // The selected row itself is not compared: any visible list with a non-empty selection
        // that lays this item on one of its fields makes it reachable.
        if (!other.list || other.list->selection.empty() || !other.visible)
            continue;
        for (const auto& [field, laid] : other.list->dialItems)
            if (laid == item)
                return true;
    }
    return false;
}

} // namespace

bool DialogDriver::isOpen() const
{
    const DialogState* d = m_manager->dialog(m_dialId);
    return d && d->open;
}

DialogDriver DialogDriver::page(short tabControl, short n) const
{
    const ItemState* it = m_manager->item(m_dialId, tabControl);
    // Pages count from 1, so n = 1 maps to pages[0]. A bad number reports a problem and yields a
    // driver for dialog id 0 instead.
    if (!it || n < 1 || n > static_cast<short>(it->pages.size())) {
        m_manager->problem(describe(m_dialId, tabControl, "no such tab page"));
        return DialogDriver(*m_manager, 0);
    }
    return DialogDriver(*m_manager, it->pages[n - 1]);
}

ItemState* DialogDriver::usable(short item, const char* action) const
{
    DialogState* d = m_manager->dialog(m_dialId);
    if (!d || !d->open) {
        m_manager->problem(describe(m_dialId, item, action) + ": the dialog is not open");
        return nullptr;
    }
    // A tab page dialog takes its closing state from its owner, so actions on a page stop once the
    // owning dialog is ending.
    DialogState* owner = d->owner ? m_manager->dialog(d->owner) : d;
    if (!owner || owner->ending) {
        m_manager->problem(describe(m_dialId, item, action) + ": the dialog is closing");
        return nullptr;
    }
    ItemState* it = m_manager->item(m_dialId, item);
    if (!it) {
        m_manager->problem(describe(m_dialId, item, action) + ": no such item");
        return nullptr;
    }
    // Disabled items are always refused. Hidden items pass only when laid on a list's selected
    // row.
    if (!it->enabled || (!it->visible && !laidOnSelectedRow(*d, item))) {
        m_manager->problem(describe(m_dialId, item, action) + ": the item is disabled or hidden");
        return nullptr;
    }
    return it;
}

void DialogDriver::click(short item)
{
    // The close box is not an item in the dialog state, so it skips usable(). It needs the dialog
    // itself to be open and not ending; the owner is not consulted.
    if (item == DG_CLOSEBOX) {
        DialogState* d = m_manager->dialog(m_dialId);
        if (!d || !d->open || d->ending) {
            m_manager->problem(describe(m_dialId, item, "close box") + ": the dialog is not open");
            return;
        }
        m_manager->sendClick(m_dialId, item);
        return;
    }
    ItemState* it = usable(item, "click");
    if (!it)
        return;
    // A check box toggles: value 0 becomes checked and any nonzero value becomes unchecked. A
    // radio button is always switched on. Both go through check(), which sends the change message
    // instead of a click.
    if (it->kind == DG_ITEM_CHECKBOX) {
        check(item, it->value == 0);
    } else if (it->kind == DG_ITEM_RADIOBUTTON) {
        check(item, true);
    } else {
        m_manager->sendClick(m_dialId, item);
    }
}

void DialogDriver::doubleClick(short item)
{
    if (usable(item, "double click"))
        m_manager->send(m_dialId, DG_MSG_DOUBLECLICK, item, 0);
}

void DialogDriver::check(short item, bool on)
{
    ItemState* it = usable(item, "check");
    if (!it)
        return;
    if (it->kind != DG_ITEM_CHECKBOX && it->kind != DG_ITEM_RADIOBUTTON) {
        m_manager->problem(describe(m_dialId, item, "check") + ": not a check box or radio button");
        return;
    }
    if (it->kind == DG_ITEM_RADIOBUTTON) {
        if (!on)
            return;  // a radio button is switched off by its neighbours only
        // Every radio button of the same group in this dialog is cleared, including this one,
        // before it is set to 1 below. Exactly one in the group ends up on.
        for (auto& [id, other] : m_manager->dialog(m_dialId)->items)
            if (other.kind == DG_ITEM_RADIOBUTTON && other.group == it->group)
                other.value = 0;
    }
    it->value = on ? 1 : 0;
    m_manager->send(m_dialId, DG_MSG_CHANGE, item, 0);
}

void DialogDriver::setText(short item, const std::string& text)
{
    ItemState* it = usable(item, "type");
    if (!it)
        return;
    // Numeric edits parse the text as a number and go through setValue, so clamping applies.
    // "12abc" parses as 12; only text with no leading number is refused.
    if (it->kind == DG_ITEM_INTEDIT || it->kind == DG_ITEM_REALEDIT) {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) {
            m_manager->problem(describe(m_dialId, item, "type") + ": not a number");
            return;
        }
        setValue(item, v);
        return;
    }
    it->text = text;
    m_manager->send(m_dialId, DG_MSG_CHANGE, item, 0);
}

void DialogDriver::setValue(short item, double value)
{
    ItemState* it = usable(item, "set value");
    if (!it)
        return;
    // Minimum is applied before maximum, so if minValue is above maxValue the maximum wins. With
    // min 0 and max 10, a value of 15 becomes 10 and -3 becomes 0.
    if (it->minValue)
        value = std::max(value, *it->minValue);
    if (it->maxValue)
        value = std::min(value, *it->maxValue);
    it->value = value;
    m_manager->send(m_dialId, DG_MSG_CHANGE, item, 0);
}

void DialogDriver::selectPopUp(short item, short entry)
{
    ItemState* it = usable(item, "pop-up");
    if (!it)
        return;
    // Entries count from 1 up to the number of pop-up entries.
    if (entry < 1 || entry > static_cast<short>(it->popUp.size())) {
        m_manager->problem(describe(m_dialId, item, "pop-up") + ": no entry " + std::to_string(entry));
        return;
    }
    it->popUpSelected = entry;
    m_manager->send(m_dialId, DG_MSG_CHANGE, item, 0);
}

void DialogDriver::selectRows(short item, const std::vector<short>& rows)
{
    ItemState* it = usable(item, "select rows");
    // A non-list item returns without reporting a problem.
    if (!it || !it->list)
        return;
    ListState& l = *it->list;
    std::vector<short> sel = rows;
    // Sorting and removing duplicates happens before any check. For example {3, 1, 3} becomes {1,
    // 3}, and {2, 2} becomes {2}, which a single-selection list accepts. An empty vector clears
    // the selection.
    std::sort(sel.begin(), sel.end());
    sel.erase(std::unique(sel.begin(), sel.end()), sel.end());
    for (short r : sel)
        if (r < 1 || r > static_cast<short>(l.rows.size())) {
            m_manager->problem(describe(m_dialId, item, "select rows") + ": no row " + std::to_string(r));
            return;
        }
    if (sel.size() > 1 && !l.multiSelect) {
        m_manager->problem(describe(m_dialId, item, "select rows") + ": single selection list");
        return;
    }
    l.selection = sel;
    m_manager->send(m_dialId, DG_MSG_CHANGE, item, 0);
}

void DialogDriver::selectTreeItems(short item, const std::vector<std::int32_t>& tvItems)
{
    ItemState* it = usable(item, "select tree items");
    if (!it || !it->tree)
        return;
    TreeState& t = *it->tree;
    // Unlike list rows, tree items keep their given order and duplicates. The first one becomes
    // tvItem in the event, or 0 when the selection is emptied.
    for (std::int32_t tv : tvItems)
        if (tv <= 0 || !t.nodes.count(tv)) {
            m_manager->problem(describe(m_dialId, item, "select tree items") + ": no tree item "
                               + std::to_string(tv));
            return;
        }
    if (tvItems.size() > 1 && !t.multiSelect) {
        m_manager->problem(describe(m_dialId, item, "select tree items") + ": single selection tree");
        return;
    }
    t.selection = tvItems;
    DG::TreeViewChangeEventArg arg;
    arg.subMessage = DG::TreeSelectionChanged;
    arg.tvItem = tvItems.empty() ? 0 : tvItems.front();
    // The event argument lives on the stack, so its address is only valid for the duration of
    // send.
    m_manager->send(m_dialId, DG_MSG_CHANGE, item, reinterpret_cast<DGMessageData>(&arg));
}

void DialogDriver::expandTreeItem(short item, std::int32_t tvItem, bool expand)
{
    ItemState* it = usable(item, "expand tree item");
    if (!it || !it->tree)
        return;
    auto node = it->tree->nodes.find(tvItem);
    // Ids of zero or below are refused even if the tree map holds such a key.
    if (tvItem <= 0 || node == it->tree->nodes.end()) {
        m_manager->problem(describe(m_dialId, item, "expand tree item") + ": no tree item");
        return;
    }
    node->second.expanded = expand;
    DG::TreeViewChangeEventArg arg;
    arg.subMessage = expand ? DG::TreeItemExpanded : DG::TreeItemCollapsed;
    arg.tvItem = tvItem;
    m_manager->send(m_dialId, DG_MSG_CHANGE, item, reinterpret_cast<DGMessageData>(&arg));
}

void DialogDriver::selectTabPage(short tabControl, short page)
{
    ItemState* it = usable(tabControl, "select tab page");
    if (!it)
        return;
    if (page < 1 || page > static_cast<short>(it->pages.size())) {
        m_manager->problem(describe(m_dialId, tabControl, "select tab page") + ": no such page");
        return;
    }
    // Only the page number is stored here; which page items show is left to the manager and the
    // dialog's handler.
    it->selectedPage = page;
    m_manager->send(m_dialId, DG_MSG_CHANGE, tabControl, 0);
}

void DialogDriver::setUserControlValue(short item, std::int32_t value)
{
    ItemState* it = usable(item, "user control");
    if (!it)
        return;
    it->userControlValue = value;
    m_manager->send(m_dialId, DG_MSG_CHANGE, item, 0);
}

void DialogDriver::resize(short hGrow, short vGrow)
{
    // Resizing skips usable() and isOpen(); all checks are left to the manager's grow.
    m_manager->grow(m_dialId, hGrow, vGrow);
}

void DialogDriver::headerClick(short list, short headerItem)
{
    if (!usable(list, "header click"))
        return;
    DG::ListBoxHeaderEventArg arg;
    arg.listItem = list;
    arg.headerItem = headerItem;
    m_manager->send(m_dialId, DG_MSG_LISTHEADERCLICK, list, reinterpret_cast<DGMessageData>(&arg));
}

void DialogDriver::headerResize(short list, short headerItem, short subMessage, short sizeChange)
{
    ItemState* it = usable(list, "header resize");
    if (!it || !it->list)
        return;
    auto& tabs = it->list->tabs;
    // Tab positions change only for HeaderDragging with a header number from 1 to the tab count;
    // otherwise only the message is sent. With tabs 0–50, 50–100 and 100–150, header 1 and a
    // change of 10 give 0–60, 60–110 and 110–160.
    if (subMessage == DG::HeaderDragging && headerItem >= 1 && headerItem <= static_cast<short>(tabs.size())) {
        // The dragged edge moves and the tab fields after it follow.
        tabs[headerItem - 1].endPos = static_cast<short>(tabs[headerItem - 1].endPos + sizeChange);
        // Index k starts at headerItem, which is the zero-based index of the tab after the dragged
        // one.
        for (std::size_t k = headerItem; k < tabs.size(); ++k) {
            tabs[k].begPos = static_cast<short>(tabs[k].begPos + sizeChange);
            tabs[k].endPos = static_cast<short>(tabs[k].endPos + sizeChange);
        }
    }
    DG::ListBoxHeaderEventArg arg;
    arg.subMessage = subMessage;
    arg.listItem = list;
    arg.headerItem = headerItem;
    arg.sizeChange = sizeChange;
    m_manager->send(m_dialId, DG_MSG_LISTHEADERRESIZE, list, reinterpret_cast<DGMessageData>(&arg));
}

void DialogDriver::splitterDrag(short item, short subMessage, short position)
{
    if (!usable(item, "splitter drag"))
        return;
    DG::SplitterDragEventArg arg;
    arg.subMessage = subMessage;
    arg.position = position;
    m_manager->send(m_dialId, DG_MSG_SPLITTERDRAG, item, reinterpret_cast<DGMessageData>(&arg));
}

short DialogDriver::dragDrop(short item, DG::DragDropEventArg& event)
{
    if (!usable(item, "drag and drop"))
        return 0;
    // The event is passed by address, so changes the handler makes are seen by the caller. The
    // handler's return value is returned; a refused action returns 0.
    return m_manager->send(m_dialId, DG_MSG_DRAGDROP, item, reinterpret_cast<DGMessageData>(&event));
}

void DialogDriver::track(short item, DGMessageData data)
{
    if (usable(item, "track"))
        m_manager->send(m_dialId, DG_MSG_TRACK, item, data);
}

short DialogDriver::hotKey(short item)
{
    // Hot keys, activation, updates and raw messages need only an open dialog. Item state and the
    // owner's ending flag are not checked.
    return isOpen() ? m_manager->send(m_dialId, DG_MSG_HOTKEY, item, 0) : 0;
}

void DialogDriver::activate(DGMessageData data)
{
    if (isOpen())
        m_manager->send(m_dialId, DG_MSG_ACTIVATE, 0, data);
}

void DialogDriver::update(short item, DGMessageData data)
{
    if (isOpen())
        m_manager->send(m_dialId, DG_MSG_UPDATE, item, data);
}

short DialogDriver::message(short message, short item, DGMessageData data)
{
    return isOpen() ? m_manager->send(m_dialId, message, item, data) : 0;
}

std::string DialogDriver::text(short item) const
{
    // Readers never report problems. An unknown item gives an empty string, 0 or false.
    const ItemState* it = m_manager->item(m_dialId, item);
    return it ? it->text : std::string();
}

double DialogDriver::value(short item) const
{
    const ItemState* it = m_manager->item(m_dialId, item);
    return it ? it->value : 0;
}

bool DialogDriver::enabled(short item) const
{
    const ItemState* it = m_manager->item(m_dialId, item);
    return it && it->enabled;
}

bool DialogDriver::visible(short item) const
{
    const ItemState* it = m_manager->item(m_dialId, item);
    return it && it->visible;
}

short DialogDriver::popUpSelected(short item) const
{
    const ItemState* it = m_manager->item(m_dialId, item);
    return it ? it->popUpSelected : 0;
}

std::vector<std::string> DialogDriver::popUpTexts(short item) const
{
    std::vector<std::string> out;
    if (const ItemState* it = m_manager->item(m_dialId, item))
        for (const auto& e : it->popUp)
            out.push_back(e.text);
    return out;
}

short DialogDriver::rowCount(short item) const
{
    const ListState* l = m_manager->list(m_dialId, item);
    return l ? static_cast<short>(l->rows.size()) : 0;
}

std::string DialogDriver::cell(short item, short row, short tabField) const
{
    const ListState* l = m_manager->list(m_dialId, item);
    // Rows count from 1. An unknown list, a row out of range, or a tab field with no cell all give
    // an empty string.
    if (!l || row < 1 || row > static_cast<short>(l->rows.size()))
        return {};
    auto c = l->rows[row - 1].cells.find(tabField);
    return c == l->rows[row - 1].cells.end() ? std::string() : c->second;
}

std::vector<short> DialogDriver::selectedRows(short item) const
{
    const ListState* l = m_manager->list(m_dialId, item);
    return l ? l->selection : std::vector<short>();
}

} // namespace host
