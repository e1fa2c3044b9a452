/*
 * Lays out a list box's columns from the column descriptions in m_Items and keeps each column's
 * edit item over that column's cell. InitializeList builds tab fields, header texts, flags and
 * fonts from the stored widths, titles and justifications, and attaches the edit items. Header
 * drags move the edit items. SaveHeaderPosition and LoadHeaderPosition store the widths as one
 * module-data record per resource and list item. Widths that LoadHeaderPosition reads take effect
 * only at the next InitializeList.
 */
#include "platform/dialogs/DGListItemParam.hpp"

#include "platform/archive/GSArchive2.hpp"

#include <cstdio>

namespace {

// Only the size and style bits of the list's font carry over to its header
// and to the items laid over its cells.
constexpr short kFontKeep = 0x0C;

// Version the column record is written with; LoadHeaderPosition ignores a record of any other
// version.
constexpr Int32 kColumnRecordVersion = 1000;

} // namespace

CDGListItemParamCore::CDGListItemParamCore(short dialId, short listItem, short width, const GS::UniChar* title,
                                           short justFlag, short editItem, short reserved)
    : m_DialogID(dialId), m_Width(width), m_Title(title), m_JustFlag(justFlag), m_EditItem(editItem),
      m_ListItem(listItem), m_Reserved(reserved)
{
}

void CDGListItemParamCore::Func(short, short column, bool)
{
    // The base detaches any item from the column's tab field and ignores the row and the flag.
    DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, 0);
}

void CDGListItemParamCore::SetItemSize(short row, short column)
{
    // The edit item takes the size and style bits of the list's font combined with the row's own
    // item style.
    short font = static_cast<short>((DGGetItemFont(m_DialogID, m_ListItem) & kFontKeep)
                                    | DGListGetItemStyle(m_DialogID, m_ListItem, row));
    DGSetItemFont(m_DialogID, m_EditItem, font);
    short left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(m_DialogID, m_EditItem, &left, &top, &right, &bottom);
    short begin = 0, end = 0;
    DGListGetTabFieldData(m_DialogID, m_ListItem, column, &begin, &end, nullptr, nullptr);
    short rowLeft = 0, rowTop = 0, rowRight = 0, rowBottom = 0;
    DGListGetItemRect(m_DialogID, m_ListItem, row, &rowLeft, &rowTop, &rowRight, &rowBottom);
    // Moves the edit item one unit inside the cell and makes it two units smaller in each
    // direction. For example, a column from 100 to 180 and an item from 0 to 50 give a shift of
    // 101 and a growth of 28, so the item spans 101 to 179.
    DGMoveGrowItem(m_DialogID, m_EditItem, static_cast<short>(begin - left + 1), static_cast<short>(rowTop - top + 1),
                   static_cast<short>((end - begin) - (right - left) - 2),
                   static_cast<short>((rowBottom - rowTop) - (bottom - top) - 2));
}

CDGListItemParamArray::CDGListItemParamArray(short dialId, short listItem) : m_DialogID(dialId), m_ListItem(listItem)
{
}

void CDGListItemParamArray::InitializeList(bool fullHeader)
{
    // The edit items are hidden before the layout is rebuilt.
    for (CDGListItemParamCore* col : m_Items)
        if (col->m_EditItem > 0)
            DGHideItem(m_DialogID, col->m_EditItem);

    short n = static_cast<short>(m_Items.size());
    DGListSetHeaderItemCount(m_DialogID, m_ListItem, 0);
    DGListSetTabFieldCount(m_DialogID, m_ListItem, n);

    std::vector<DGListTabData> tabs(m_Items.size());
    short pos = 0;
    // Columns lie end to end from 0; widths 50 and 80 give fields 0–50 and 50–130.
    for (std::size_t k = 0; k < m_Items.size(); ++k) {
        tabs[k].begPos = pos;
        tabs[k].endPos = static_cast<short>(pos + m_Items[k]->m_Width);
        tabs[k].justFlag = m_Items[k]->m_JustFlag;
        pos = tabs[k].endPos;
    }
    DGListSetTabData(m_DialogID, m_ListItem, n, tabs.data());

    // Without a full header the last column's header stays empty.
    DGListSetHeaderItemCount(m_DialogID, m_ListItem, n);
    for (short k = 1; k <= n; ++k) {
        // With three columns and no full header, columns 1 and 2 get titles and column 3 an empty
        // one. Titled headers keep their size flag and get the button flag.
        bool titled = fullHeader || k < n;
        DGListSetHeaderItemText(m_DialogID, m_ListItem, k, titled ? m_Items[k - 1]->m_Title : GS::UniString());
        if (titled) {
            short sizeFlag = 0;
            bool buttonFlag = false;
            DGListGetHeaderItemFlags(m_DialogID, m_ListItem, k, &sizeFlag, &buttonFlag);
            DGListSetHeaderItemFlags(m_DialogID, m_ListItem, k, sizeFlag, true);
        }
    }

    for (short k = 1; k <= n; ++k)
        if (m_Items[k - 1]->m_EditItem > 0)
            DGListSetDialItemOnTabField(m_DialogID, m_ListItem, k, m_Items[k - 1]->m_EditItem);

    DGSetTabPageFixPoint(m_DialogID, 1);
    DGSetTabPageGrowType(m_DialogID, DG_GROW_HV);

    // The header takes only the size and style bits of the list's font.
    short font = static_cast<short>(DGGetItemFont(m_DialogID, m_ListItem) & kFontKeep);
    for (short k = 1; k <= n; ++k)
        DGListSetHeaderItemFont(m_DialogID, m_ListItem, k, font);
}

void CDGListItemParamArray::SetList(bool enableEdits)
{
    // Every column's Func gets the first selected row with the flag false.
    short row = DGListGetSelected(m_DialogID, m_ListItem, 1);
    for (std::size_t k = 0; k < m_Items.size(); ++k)
        m_Items[k]->Func(row, static_cast<short>(k + 1), false);
    if (enableEdits) {
        for (CDGListItemParamCore* col : m_Items)
            if (col->m_EditItem != 0)
                DGEnableItem(m_DialogID, col->m_EditItem);
    } else {
        // Without enabling edits, every row is redrawn instead.
        short rows = DGListGetItemCount(m_DialogID, m_ListItem);
        for (short r = 1; r <= rows; ++r)
            DGListRedrawItem(m_DialogID, m_ListItem, r);
    }
}

void CDGListItemParamArray::HideItem()
{
    for (std::size_t k = 0; k < m_Items.size(); ++k)
        DGListSetDialItemOnTabField(m_DialogID, m_ListItem, static_cast<short>(k + 1), 0);
}

void CDGListItemParamArray::UpdateEditItem(short, short row)
{
    // The first parameter is ignored, and only columns with a positive edit item get Func with the
    // flag true.
    for (std::size_t k = 0; k < m_Items.size(); ++k)
        if (m_Items[k]->m_EditItem > 0)
            m_Items[k]->Func(row, static_cast<short>(k + 1), true);
}

short CDGListItemParamArray::DoMsgListHeaderResize(DG::ListBoxHeaderEventArg* arg)
{
    if (!arg)
        return 0;
    if (arg->subMessage == DG::HeaderDragging) {
        short column = arg->headerItem;
        // A header number outside 1 to the column count, or a column without an edit item, is
        // skipped. While dragging, the edit item grows by the header's size change.
        if (column >= 1 && column <= static_cast<short>(m_Items.size()) && m_Items[column - 1]->m_EditItem > 0) {
            DGBeginMoveGrowItems(m_DialogID);
            DGGrowItem(m_DialogID, m_Items[column - 1]->m_EditItem, arg->sizeChange, 0);
            DGEndMoveGrowItems(m_DialogID);
        }
    } else if (arg->subMessage == DG::HeaderDragEnded) {
        // When the drag ends, the columns are relaid and every row is redrawn.
        SetList(false);
    }
    return 0;
}

std::string ListColumnRecordName(short resId, short listItem)
{
    char name[32];
    // The resource id is padded to six places. For example, resId 32500 and list item 3 give "
    // 32500-3".
    std::snprintf(name, sizeof name, "%6d-%d", resId, listItem);
    return name;
}

void CDGListItemParamArray::Serialize(CGSArchive2Core& ar)
{
    if (ar.IsLoading()) {
        Int32 count = 0;
        ar.Serialize(count);
        // A count that differs from the current column count leaves every width as it was.
        if (count != static_cast<Int32>(m_Items.size()))
            return;
        // A record that ends early keeps the widths read before its end.
        for (CDGListItemParamCore* col : m_Items)
            ar.Serialize(col->m_Width);
    } else {
        Int32 count = static_cast<Int32>(m_Items.size());
        ar.Serialize(count);
        for (std::size_t k = 0; k < m_Items.size(); ++k) {
            short begin = 0, end = 0;
            // Widths are taken from the live tab fields, so a user's header drags are what get
            // stored.
            DGListGetTabFieldData(m_DialogID, m_ListItem, static_cast<short>(k + 1), &begin, &end, nullptr, nullptr);
            m_Items[k]->m_Width = static_cast<short>(end - begin);
            ar.Serialize(m_Items[k]->m_Width);
        }
    }
}

void CDGListItemParamArray::LoadHeaderPosition(short resId)
{
    CGSArchive2 ar(ListColumnRecordName(resId, m_ListItem).c_str());
    // The read stops when no record exists under the name or when its version differs.
    if (!ar.Open() || ar.GetVersion() != kColumnRecordVersion)
        return;
    try {
        Serialize(ar);
    } catch (unsigned int) {
        // A short record: what was complete stays applied.
    }
}

void CDGListItemParamArray::SaveHeaderPosition(short resId)
{
    CGSArchive2 ar(ListColumnRecordName(resId, m_ListItem).c_str());
    // Save must come before Serialize so the archive collects the values. The record is stored
    // when ar is destroyed at the end of this method.
    ar.Save(kColumnRecordVersion);
    Serialize(ar);
}
