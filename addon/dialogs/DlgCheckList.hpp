#pragma once
// What the list dialogs with a check column share: the column whose cell
// shows a flag and takes the check box laid over the selected row, the
// set-up and tear-down of their column sets, and the loop that gives every
// selected row the check box's value.

#include "ACAPinc.h"
#include "DG.h"
#include "library/geometry/SelectList.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/dialogs/DGListItemParam.hpp"

#include <functional>
#include <optional>

// A check column: the cell shows the row's flag as a mark, and the column's
// check box is laid over the cell of the row the list set asks for.
class CDlgCheckColumn : public CDGListItemParamCore {
public:
    CDlgCheckColumn(short dialId, short listItem, short width, const GS::UniChar* title, short justFlag,
                    short checkItem);

    void Func(short row, short column, bool writeText) override;

protected:
    // The row's tick; none when the row takes none.
    virtual std::optional<bool> RowTick(short row) = 0;
    // Whether the check box may be laid on a row that has a flag.
    virtual bool Editable() const { return true; }
    virtual GS::UniString MarkText() const;
};

// A modal dialog over a list with one check column whose check box sets
// the tick of every selected row. The rows and their ticks are the derived
// dialog's.
class CDlgCheckRows : public CDGDlgCore {
public:
    CDlgCheckRows(short resId, short checkItem, short listItem);
    ~CDlgCheckRows() override;

    bool UpdateData(short dialId, bool save) override;
    short DoMsgClick(short dialId, short item, long long msgData) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    short DoMsgClose(short dialId, short item) override;
    void DoMsgResize(short dialId, DG::ResizeEventArg* arg) override;
    short DoMsgListHeaderResize(short dialId, short item, DG::ListBoxHeaderEventArg* arg) override;

    // Fills one row: the check cell, then the name.
    virtual void SetListItem(short dialId, short row) = 0;
    void DoMsgChangeCheck(short dialId);
    void DoMsgChangeList(short dialId);
    CSelectList GetSelList(short dialId) const;

    CDGListItemParamArray* m_pListItemParamArray = nullptr;

protected:
    virtual void SetTick(short dialId, short row, bool on) = 0;
    // A new column set of these columns (one left from an earlier opening
    // is dropped), set up with the stored widths.
    void MakeColumns(short dialId, std::initializer_list<CDGListItemParamCore*> columns);
    void Refresh();

    short m_CheckItem;
    short m_ListItem;
};

namespace dlgcheck {

// After the columns were appended: the stored widths of the dialog's list,
// the tab fields, the header's second flag and the plain header font of the
// columns without a control.
void SetUpHeader(CDGListItemParamArray& columns, short resId);
// Stores the widths, deletes the columns and the set, clears the pointer.
void CloseColumns(CDGListItemParamArray*& columns, short resId);
// Deletes the columns and the set without storing, clears the pointer.
void DeleteColumns(CDGListItemParamArray*& columns);
// The selected rows (from 1), in selection order.
CSelectList GetSelList(short dialId, short listItem);
// Deletes rows from the end or appends rows until the list has `count`.
void SetRowCount(short dialId, short listItem, short count);
// Calls `apply` for each selected row under an uncancellable progress
// window with an empty title, one step a row.
void ForEachSelected(short dialId, short listItem, const std::function<void(short row)>& apply);
// The list grows and OK and Cancel move with a resize of kind 1.
void ResizeList(short dialId, short listItem, DG::ResizeEventArg* arg);
// Any non-zero value of a check box counts as set.
bool IsChecked(short dialId, short item);

} // namespace dlgcheck
