#pragma once
// The user's hands on one open dialog, palette or tab page: every action
// changes the item as a person would and sends the message the dialog
// manager sends for it. Texts are UTF-8.

#include "DGBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class DialogManager;
struct ItemState;

class DialogDriver {
public:
    DialogDriver(DialogManager& manager, short dialId) : m_manager(&manager), m_dialId(dialId) {}

    short dialogId() const { return m_dialId; }
    bool isOpen() const;
    // The driver of page n (from 1) of a tab control item.
    DialogDriver page(short tabControl, short n) const;

    // Buttons and the close box: a click message. Check boxes and radio
    // buttons: the value changes and a change message follows.
    void click(short item);
    void closeBox() { click(DG_CLOSEBOX); }
    void doubleClick(short item);
    void check(short item, bool on);
    void setText(short item, const std::string& text);
    void setValue(short item, double value);
    // Pop-up entry (from 1).
    void selectPopUp(short item, short entry);
    // List rows (from 1): the selection becomes exactly these rows.
    void selectRows(short item, const std::vector<short>& rows);
    // Tree view items: the selection becomes exactly these items.
    void selectTreeItems(short item, const std::vector<std::int32_t>& tvItems);
    void expandTreeItem(short item, std::int32_t tvItem, bool expand);
    void selectTabPage(short tabControl, short page);
    void setUserControlValue(short item, std::int32_t value);

    // The window grows or shrinks by the user's drag.
    void resize(short hGrow, short vGrow);
    void headerClick(short list, short headerItem);
    void headerResize(short list, short headerItem, short subMessage, short sizeChange);
    void splitterDrag(short item, short subMessage, short position);
    // Sends the drag message with the record (the handler may change it).
    short dragDrop(short item, DG::DragDropEventArg& event);
    void track(short item, DGMessageData data = 0);
    short hotKey(short item);
    void activate(DGMessageData data);
    void update(short item, DGMessageData data = 0);
    // Any message as the dialog manager would send it.
    short message(short message, short item, DGMessageData data);

    // What the user sees.
    std::string text(short item) const;
    double value(short item) const;
    bool enabled(short item) const;
    bool visible(short item) const;
    short popUpSelected(short item) const;
    std::vector<std::string> popUpTexts(short item) const;
    short rowCount(short item) const;
    std::string cell(short item, short row, short tabField) const;
    std::vector<short> selectedRows(short item) const;

private:
    ItemState* usable(short item, const char* action) const;

    DialogManager* m_manager;
    short m_dialId;
};

} // namespace host
