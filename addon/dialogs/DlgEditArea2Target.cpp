/*
 * Builds two check lists on one shared layout: a name column, a check column and an empty last
 * column. Each row's user data is the address of its record in the subclass's vector. The check
 * column reads a row's tick from that record, and SetTick writes it back by the 1-based row. The
 * vector must keep its size while the dialog is open, or those addresses go stale.
 */
#include "addon/dialogs/DlgEditArea2Target.hpp"

#include "addon/areas/Area2Object.hpp"

namespace {

constexpr short kCheck = 3;
constexpr short kList = 4;
constexpr short kCheckWidth = 30;
constexpr short kNameWidth = 100;
constexpr short kCenteredField = 256;
constexpr short kLastField = 512;

template <class Record>
Record* RowRecord(short dialId, short listItem, short row)
{
    // Rows are 1-based. A row of 0 or past the list's count gives null, which the check columns
    // turn into nullopt, so the row shows no tick either way.
    if (row < 1 || row > DGListGetItemCount(dialId, listItem))
        return nullptr;
    return reinterpret_cast<Record*>(DGListGetItemUserData(dialId, listItem, row));
}

} // namespace

CDlgEditArea2TargetCheck::CDlgEditArea2TargetCheck(short dialId, short listItem, short checkItem)
    : CDlgCheckColumn(dialId, listItem, kCheckWidth, u"", kCenteredField, checkItem)
{
}

std::optional<bool> CDlgEditArea2TargetCheck::RowTick(short row)
{
    const auto* work = RowRecord<CDlgEditArea2TargetWork>(m_DialogID, m_ListItem, row);
    if (work == nullptr)
        return std::nullopt;
    return work->m_bCheck;
}

CDlgEditAreaListItemCheck::CDlgEditAreaListItemCheck(short dialId, short listItem, short checkItem)
    : CDlgCheckColumn(dialId, listItem, kCheckWidth, u"", kCenteredField, checkItem)
{
}

std::optional<bool> CDlgEditAreaListItemCheck::RowTick(short row)
{
    const auto* column = RowRecord<CAreaListItem>(m_DialogID, m_ListItem, row);
    if (column == nullptr)
        return std::nullopt;
    return column->m_bVisible;
}

// ---------------------------------------------------------------------------

CDlgNamedCheckList::CDlgNamedCheckList(short resId) : CDlgCheckRows(resId, kCheck, kList) {}

// The header is made before the rows are filled, because filling a row returns at once while
// m_pListItemParamArray is null.
void CDlgNamedCheckList::DoMsgInit(short dialId)
{
    DGHideItem(dialId, kCheck);
    SetHeaderList(dialId);
    SetListItem(dialId);
    Refresh();
}

void CDlgNamedCheckList::SetHeaderList(short dialId)
{
    MakeColumns(dialId, {new CDGListItemParamCore(dialId, kList, kNameWidth, u"名前", 0, 0, 0),
                         MakeCheckColumn(dialId),
                         new CDGListItemParamCore(dialId, kList, 0, u"", kLastField, 0, 0)});
}

void CDlgNamedCheckList::SetListItem(short dialId)
{
    // The rows exist before their user data is set. Row i+1 then holds the address of record i.
    dlgcheck::SetRowCount(dialId, kList, static_cast<short>(RowCount()));
    for (std::size_t i = 0; i < RowCount(); ++i) {
        const short row = static_cast<short>(i + 1);
        DGListSetItemUserData(dialId, kList, row, reinterpret_cast<DGUserData>(Record(i)));
        SetListItem(dialId, row);
    }
}

void CDlgNamedCheckList::SetListItem(short dialId, short row)
{
    if (row < 1 || static_cast<std::size_t>(row) > RowCount() || m_pListItemParamArray == nullptr)
        return;
    // Each column with a nonzero m_EditItem fills its own cell; the column number is its position
    // plus one.
    for (std::size_t k = 0; k < m_pListItemParamArray->m_Items.size(); ++k)
        if (m_pListItemParamArray->m_Items[k]->m_EditItem != 0)
            m_pListItemParamArray->m_Items[k]->Func(row, static_cast<short>(k + 1), true);
    // The name is written into column 1 last, after the columns have drawn their cells.
    DGListSetItemText(dialId, kList, row, 1, RowName(static_cast<std::size_t>(row - 1)));
}

// ---------------------------------------------------------------------------

CDlgEditArea2Target::CDlgEditArea2Target() : CDlgNamedCheckList(32539) {}

CDGListItemParamCore* CDlgEditArea2Target::MakeCheckColumn(short dialId)
{
    return new CDlgEditArea2TargetCheck(dialId, kList, kCheck);
}

GS::UniString CDlgEditArea2Target::RowName(std::size_t i) const
{
    const CArea2Object* element = m_WorkArray[i].m_pArea2;
    return element != nullptr ? element->m_NameArray.m_CommonName : GS::UniString();
}

void CDlgEditArea2Target::SetTick(short, short row, bool on)
{
    // Row 1 is index 0; rows beyond the vector are ignored.
    if (row >= 1 && static_cast<std::size_t>(row) <= m_WorkArray.size())
        m_WorkArray[static_cast<std::size_t>(row - 1)].m_bCheck = on;
}

CDlgEditAreaListItem::CDlgEditAreaListItem(const CAreaListItemArray* columns) : CDlgNamedCheckList(32537)
{
    // A null array leaves the list empty. Otherwise the columns are copied, so ticks change only
    // m_AreaListItemArray.
    if (columns != nullptr)
        m_AreaListItemArray.assign(columns->begin(), columns->end());
}

CDGListItemParamCore* CDlgEditAreaListItem::MakeCheckColumn(short dialId)
{
    return new CDlgEditAreaListItemCheck(dialId, kList, kCheck);
}

void CDlgEditAreaListItem::SetTick(short, short row, bool on)
{
    if (row >= 1 && static_cast<std::size_t>(row) <= m_AreaListItemArray.size())
        m_AreaListItemArray[static_cast<std::size_t>(row - 1)].m_bVisible = on;
}
