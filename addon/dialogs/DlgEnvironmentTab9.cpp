/*
 * Shows one of four CAreaListAttr schedule styles at a time. The style pop-up's user data is an
 * index into m_pListAttr. GetListPtr reads that index, falling back to slot 0 when it is out of
 * range. ChangeOwn reacts only to the style pop-up and calls UpdateData(false). ShowOwn hides the
 * rows-per-schedule and mark items for the automatic-area style in slot 3. InitOwn must select a
 * style before any of this, since GetListPtr reads the selection.
 */
#include "addon/dialogs/DlgEnvironmentTab9.hpp"

#include "addon/document/AreaAttr.hpp"
#include "platform/dialogs/DGDlgCore.hpp"

namespace {

// The pop-up labels, listed in the same order as m_pListAttr. A label's index is its entry's user
// data.
const char* const kStyleNames[4] = {"求積図形求積表", "計算要素求積表", "小計フォルダ求積表", "自動分割区画求積表"};

} // namespace

CDlgEnvironmentTab9::CDlgEnvironmentTab9(CAreaListAttr* area1, CAreaListAttr* area2, CAreaListAttr* area4,
                                         CAreaListAttr* autoArea)
    : CDlgFieldsPage(IDD), m_pListAttr{area1, area2, area4, autoArea}
{
}

CAreaListAttr* CDlgEnvironmentTab9::GetListPtr()
{
    const long long index = CDGDlgCore::PopUpSelectedUserData(m_DialogID, ITEM_STYLE);
    // Any index outside 0 to 3 (for example -1 when nothing is selected, or 7) falls back to slot
    // 0, so the array is never read out of bounds.
    return m_pListAttr[index >= 0 && index < 4 ? index : 0];
}

void CDlgEnvironmentTab9::Fields(CDlgPageFields& fields)
{
    CAreaListAttr& style = *GetListPtr();
    fields.Whole(3, style.m_ColWidth1);
    fields.Whole(5, style.m_ColWidth2);
    fields.Whole(7, style.m_ColWidth3);
    fields.Check(8, style.m_bHeadShow);
    fields.Whole(10, style.m_RowHeight);
    fields.Int(16, style.m_OffsetX);
    fields.Int(18, style.m_RowGap);
    fields.Int(ITEM_ROWS, style.m_RowsPerSchedule);
    fields.Check(ITEM_SHOW_MARK, style.m_bMarkShow);
    fields.Pen(23, 24, style.m_FramePen);
    fields.Real(26, style.m_TextSize);
    fields.Font(29, style.m_Font);
    fields.Pen(31, 32, style.m_TextPen);
    fields.Pen(34, 35, style.m_TextPenMinus);
}

void CDlgEnvironmentTab9::InitOwn()
{
    for (int i = 0; i < 4; ++i)
        CDGDlgCore::PopUpInsert(m_DialogID, ITEM_STYLE, GS::UniString(kStyleNames[i], CC_UTF8), i);
    // Selecting slot 0 up front gives GetListPtr a valid choice before the fields are first shown.
    CDGDlgCore::PopUpSelectItemUserData(m_DialogID, ITEM_STYLE, 0);
    // A schedule holds at least one row, or its output would never end, and
    // no more than the schedule part can hold.
    DGSetItemMinLong(m_DialogID, ITEM_ROWS, 1);
    DGSetItemMaxLong(m_DialogID, ITEM_ROWS, CAreaListAttr::kMaxRowsPerSchedule);
}

void CDlgEnvironmentTab9::ShowOwn()
{
    // The comparison is by pointer, so it is the slot 3 record, not its contents, that hides the
    // rows and mark items.
    const bool rows = GetListPtr() != m_pListAttr[3];
    for (short item : {ITEM_ROWS_LABEL, ITEM_ROWS, ITEM_SHOW_MARK})
        rows ? DGShowItem(m_DialogID, item) : DGHideItem(m_DialogID, item);
}

bool CDlgEnvironmentTab9::ChangeOwn(short item)
{
    if (item != ITEM_STYLE)
        return false;
    UpdateData(false);
    return true;
}
