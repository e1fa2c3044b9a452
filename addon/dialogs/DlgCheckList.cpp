/*
 * Implements the shared check-column behaviour and the list helpers. A CDlgCheckColumn asks the
 * derived class for each row's tick and either writes its mark or lays the check box over the
 * cell. CDlgCheckRows owns the column set from MakeColumns until DoMsgClose stores the header
 * widths and frees it. It turns a check-box change into SetTick and SetListItem for every selected
 * row, followed by one Refresh.
 */
#include "addon/dialogs/DlgCheckList.hpp"

#include "platform/progress/DlgProgress.hpp"

namespace {

// The header font of a column without a control.
constexpr short kPlainHeaderFont = 32;

} // namespace

CDlgCheckColumn::CDlgCheckColumn(short dialId, short listItem, short width, const GS::UniChar* title,
                                 short justFlag, short checkItem)
    : CDGListItemParamCore(dialId, listItem, width, title, justFlag, checkItem, 0)
{
}

GS::UniString CDlgCheckColumn::MarkText() const
{
    return GS::UniString(u"V");
}

// Row numbers below 1 go to the base handler. With writeText the cell gets the mark for a true
// tick and stays empty for false or none; otherwise the check box goes on the cell only when the
// row has a tick and Editable allows it, sized to the cell and set to the tick.
void CDlgCheckColumn::Func(short row, short column, bool writeText)
{
    if (row < 1) {
        CDGListItemParamCore::Func(row, column, writeText);
        return;
    }
    const std::optional<bool> tick = RowTick(row);
    if (writeText) {
        DGListSetItemText(m_DialogID, m_ListItem, row, column, tick.value_or(false) ? MarkText() : GS::UniString());
        return;
    }
    if (!tick.has_value() || !Editable()) {
        CDGListItemParamCore::Func(row, column, writeText);
        return;
    }
    SetItemSize(row, column);
    DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, m_EditItem);
    DGSetItemValLong(m_DialogID, m_EditItem, *tick ? 1 : 0);
}

// ---------------------------------------------------------------------------

CDlgCheckRows::CDlgCheckRows(short resId, short checkItem, short listItem)
    : CDGDlgCore(resId), m_CheckItem(checkItem), m_ListItem(listItem)
{
}

// After DoMsgClose the pointer is null and this does nothing; a set still held here is deleted
// without storing widths.
CDlgCheckRows::~CDlgCheckRows()
{
    dlgcheck::DeleteColumns(m_pListItemParamArray);
}

// The set takes the given column pointers as they are and owns them from here: DeleteColumns
// deletes each one along with the set.
void CDlgCheckRows::MakeColumns(short dialId, std::initializer_list<CDGListItemParamCore*> columns)
{
    dlgcheck::DeleteColumns(m_pListItemParamArray);
    m_pListItemParamArray = new CDGListItemParamArray(dialId, m_ListItem);
    m_pListItemParamArray->m_Items.assign(columns.begin(), columns.end());
    dlgcheck::SetUpHeader(*m_pListItemParamArray, m_ResID);
}

void CDlgCheckRows::Refresh()
{
    // Before MakeColumns there is no set and nothing is redrawn.
    if (m_pListItemParamArray != nullptr)
        m_pListItemParamArray->SetList(false);
}

// Ticks go to the rows as the check box changes, so there is nothing to read back.
bool CDlgCheckRows::UpdateData(short, bool)
{
    return true;
}

short CDlgCheckRows::DoMsgClick(short, short item, long long)
{
    return item == DG_OK || item == DG_CANCEL ? item : 0;
}

void CDlgCheckRows::DoMsgChange(short dialId, short item, long long)
{
    if (item == m_CheckItem)
        DoMsgChangeCheck(dialId);
    else if (item == m_ListItem)
        DoMsgChangeList(dialId);
}

void CDlgCheckRows::DoMsgChangeCheck(short dialId)
{
    const bool on = dlgcheck::IsChecked(dialId, m_CheckItem);
    // The box's value is read once and applied to every selected row, each row is rewritten at
    // once, and the list is refreshed once after the loop.
    dlgcheck::ForEachSelected(dialId, m_ListItem, [&](short row) {
        SetTick(dialId, row, on);
        SetListItem(dialId, row);
    });
    Refresh();
}

void CDlgCheckRows::DoMsgChangeList(short)
{
    Refresh();
}

CSelectList CDlgCheckRows::GetSelList(short dialId) const
{
    return dlgcheck::GetSelList(dialId, m_ListItem);
}

short CDlgCheckRows::DoMsgClose(short, short item)
{
    dlgcheck::CloseColumns(m_pListItemParamArray, m_ResID);
    return item;
}

void CDlgCheckRows::DoMsgResize(short dialId, DG::ResizeEventArg* arg)
{
    dlgcheck::ResizeList(dialId, m_ListItem, arg);
}

short CDlgCheckRows::DoMsgListHeaderResize(short, short item, DG::ListBoxHeaderEventArg* arg)
{
    if (item == m_ListItem && m_pListItemParamArray != nullptr)
        return m_pListItemParamArray->DoMsgListHeaderResize(arg);
    return 0;
}

// ---------------------------------------------------------------------------

namespace dlgcheck {

void SetUpHeader(CDGListItemParamArray& columns, short resId)
{
    columns.LoadHeaderPosition(resId);
    columns.InitializeList(false);
    bool sizeable = false, pushable = false, dragable = false;
    DGListGetHeaderFlags(columns.m_DialogID, columns.m_ListItem, &sizeable, &pushable, &dragable);
    DGListSetHeaderFlags(columns.m_DialogID, columns.m_ListItem, sizeable, true, dragable);
    // Header items count from 1, so column k is header item k + 1; a column with m_EditItem 0 has
    // no control and gets the plain font.
    for (std::size_t k = 0; k < columns.m_Items.size(); ++k)
        if (columns.m_Items[k]->m_EditItem == 0)
            DGListSetHeaderItemFont(columns.m_DialogID, columns.m_ListItem, static_cast<short>(k + 1),
                                    kPlainHeaderFont);
}

void CloseColumns(CDGListItemParamArray*& columns, short resId)
{
    if (columns == nullptr)
        return;
    columns->SaveHeaderPosition(resId);
    DeleteColumns(columns);
}

void DeleteColumns(CDGListItemParamArray*& columns)
{
    if (columns == nullptr)
        return;
    for (CDGListItemParamCore* column : columns->m_Items)
        delete column;
    delete columns;
    columns = nullptr;
}

// Rows come in ascending order: with rows 2 and 5 selected, the search from 1 finds 2, from 3
// finds 5, and from 6 finds none (0), giving {2, 5}.
CSelectList GetSelList(short dialId, short listItem)
{
    CSelectList selection;
    // The first selected row at or after the one given.
    for (short row = DGListGetSelected(dialId, listItem, 1); row > 0;
         row = DGListGetSelected(dialId, listItem, static_cast<short>(row + 1)))
        selection.m_Array.push_back(row);
    return selection;
}

void SetRowCount(short dialId, short listItem, short count)
{
    // Deleting always takes the last row, so 5 rows cut to 3 lose row 5 and then row 4.
    while (DGListGetItemCount(dialId, listItem) > count)
        DGListDeleteItem(dialId, listItem, DGListGetItemCount(dialId, listItem));
    while (DGListGetItemCount(dialId, listItem) < count)
        DGListInsertItem(dialId, listItem, DG_LIST_BOTTOM);
}

void ForEachSelected(short dialId, short listItem, const std::function<void(short row)>& apply)
{
    // The selection is taken once before any call, and the progress range is its row count.
    CSelectList selection = GetSelList(dialId, listItem);
    CDlgProgress progress;
    progress.OpenProgress(GS::UniString(), false);
    progress.SetRange(static_cast<int>(selection.m_Array.size()), GS::UniString());
    for (int row : selection.m_Array) {
        apply(static_cast<short>(row));
        progress.StepIt();
    }
    progress.Close();
}

void ResizeList(short dialId, short listItem, DG::ResizeEventArg* arg)
{
    if (arg == nullptr || arg->subMessage != DG::Resizing)
        return;
    DGBeginMoveGrowItems(dialId);
    DGGrowItem(dialId, listItem, arg->hGrow, arg->vGrow);
    DGMoveItem(dialId, DG_OK, arg->hGrow, arg->vGrow);
    DGMoveItem(dialId, DG_CANCEL, arg->hGrow, arg->vGrow);
    DGEndMoveGrowItems(dialId);
}

bool IsChecked(short dialId, short item)
{
    return DGGetItemValLong(dialId, item) != 0;
}

} // namespace dlgcheck
