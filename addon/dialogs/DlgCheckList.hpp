#pragma once
// What the list dialogs with a check column share: the column whose cell
// shows a flag and takes the check box laid over the selected row, the
// set-up and tear-down of their column sets, and the loop that gives every
// selected row the check box's value.

#include "ACAPinc.h"
#include "DG.h"
#include "library/geometry/SelectList.hpp"
#include "platform/dialogs/DGListItemParam.hpp"

#include <functional>

// A check column: the cell shows the row's flag as a mark, and the column's
// check box is laid over the cell of the row the list set asks for.
class CDlgCheckColumn : public CDGListItemParamCore {
public:
    CDlgCheckColumn(short dialId, short listItem, short width, const GS::UniChar* title, short justFlag,
                    short checkItem);

    void Func(short row, short column, bool writeText) override;

protected:
    // The row's flag; null when the row takes none.
    virtual bool* RowFlag(short row) = 0;
    // Whether the check box may be laid on a row that has a flag.
    virtual bool Editable() const { return true; }
    virtual GS::UniString MarkText() const;
};

namespace dlgcheck {

// After the columns were appended: the stored widths of the dialog's list,
// the tab fields, the header's second flag and the plain header font of the
// columns without a control.
void SetUpHeader(CDGListItemParamArray& columns, short resId);
// Stores the widths, deletes the columns and the set, clears the pointer.
void CloseColumns(CDGListItemParamArray*& columns, short resId);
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
