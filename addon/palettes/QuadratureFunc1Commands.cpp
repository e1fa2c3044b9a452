// The figure list palette's commands on the listed figures: the cell edits,
// the sort by a header click and the reordering by drag and drop.

#include "addon/palettes/QuadratureFunc1.hpp"

#include "addon/palettes/QuadratureFunc1Items.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <algorithm>
#include <compare>

namespace {

const GS::UniChar* const kTitleList = u"ソルカ[求積図形リスト]";

// A plain progress window without a title over n steps.
void OpenSteps(CDlgProgress& progress, int n)
{
    progress.OpenProgress(GS::UniString(), false);
    progress.SetRange(n, GS::UniString());
}

int Sign(std::strong_ordering order)
{
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

template <class T>
int Sign(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Gives the figures their positions as sort indices, then writes those that
// changed: the first failing write ends it. The indices stay a permutation
// in memory whatever the writes do.
GSErrCode WriteSortOrder(const CArea1ObjectPtrArray& order, CDlgProgress* progress)
{
    std::vector<bool> changed(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        changed[k] = order[k]->m_SortIndex != static_cast<int>(k);
        order[k]->m_SortIndex = static_cast<int>(k);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (changed[k])
            if (GSErrCode err = order[k]->Save(); err != NoError)
                return err;
        if (progress != nullptr)
            progress->StepIt();
    }
    return NoError;
}

} // namespace

// ---------------------------------------------------------------------------
// Cell edits

GSErrCode CQuadratureFunc1::DoChangeRoundType(short dialId, long long value)
{
    const std::vector<short> rows = GetSelList(dialId);
    const GSErrCode err = ACAPI_CallUndoableCommand(u"ソルカ[端数処理]", [&]() -> GSErrCode {
        CDlgProgress progress;
        OpenSteps(progress, static_cast<int>(rows.size()));
        GSErrCode result = m_pParam->DoTeamworkReceive(ElementsOf(GetSelection(dialId)));
        for (std::size_t k = 0; result == NoError && k < rows.size(); ++k) {
            CArea1Object* figure = GetRowFigure(dialId, rows[k]);
            if (figure == nullptr)
                continue;
            figure->m_RoundType = static_cast<CRoundTypeTable::ROUNDTYPE>(value);
            result = figure->Save();
            SetListItem(dialId, rows[k], figure);
            progress.StepIt();
        }
        progress.Close();
        return result;
    });
    if (m_pListInfoParam)
        m_pListInfoParam->SetList(false);
    return err;
}

GSErrCode CQuadratureFunc1::DoChangeAutoCr(short dialId, long long value)
{
    const GSErrCode err = ACAPI_CallUndoableCommand(u"ソルカ[改行]", [&]() -> GSErrCode {
        const CArea1ObjectPtrArray figures = GetSelection(dialId);
        if (GSErrCode result = m_pParam->DoTeamworkReceive(ElementsOf(figures)); result != NoError)
            return result;
        for (CArea1Object* figure : figures) {
            figure->m_bAutoCr = value != 0;
            if (GSErrCode result = figure->Save(); result != NoError)
                return result;
        }
        return NoError;
    });
    SetListItem(dialId);
    if (m_pListInfoParam)
        m_pListInfoParam->SetList(false);
    return err;
}

// ---------------------------------------------------------------------------
// Sorting by a header click

bool CQuadratureFunc1::CheckSort(short dialId, short column, int row1, int row2, short direction)
{
    CArea1Object* a = GetRowFigure(dialId, static_cast<short>(row1));
    CArea1Object* b = GetRowFigure(dialId, static_cast<short>(row2));
    if (a == nullptr || b == nullptr)
        return false;
    const double width = static_cast<double>(m_pParam->m_EnvParam.m_Area1ListAttr.m_ColWidth2);
    int order = 0;
    switch (column) {
    case COLUMN_ITEMTYPE1:
        order = Sign(static_cast<int>(a->m_ItemType1), static_cast<int>(b->m_ItemType1));
        break;
    case COLUMN_ITEMTYPE2:
        order = Sign(static_cast<int>(a->m_ItemType2), static_cast<int>(b->m_ItemType2));
        break;
    case COLUMN_MARKNO:
        order = m_pParam->CompareASCII(a, b);
        break;
    case COLUMN_EQUATION:
        order = Sign(a->GetEquation(m_pParam, false, width) <=> b->GetEquation(m_pParam, false, width));
        break;
    case COLUMN_AREA:
        order = Sign(a->GetOrgArea(m_pParam), b->GetOrgArea(m_pParam));
        break;
    case COLUMN_ROUNDTYPE:
        order = Sign(static_cast<int>(a->m_RoundType), static_cast<int>(b->m_RoundType));
        break;
    case COLUMN_ROUNDAREA:
        order = Sign(a->GetRoundArea(m_pParam), b->GetRoundArea(m_pParam));
        break;
    case COLUMN_AUTOAREA:
        order = Sign(AutoAreaName(m_pParam, a) <=> AutoAreaName(m_pParam, b));
        break;
    case COLUMN_AUTOCR:
        order = Sign(a->m_bAutoCr, b->m_bAutoCr);
        break;
    default:
        break;
    }
    return direction == 1 ? order > 0 : order < 0;
}

bool CQuadratureFunc1::DoMsgListHeaderClick(short dialId, short item, DG::ListBoxHeaderEventArg* arg)
{
    if (item != ITEM_LIST || arg == nullptr)
        return true;
    const CArea1ObjectPtrArray noted = GetSelection(dialId);
    const GSErrCode err = DoSortList(dialId, arg->headerItem);
    SetListItem(dialId);
    const short count = DGListGetItemCount(dialId, ITEM_LIST);
    for (short row = 1; row <= count; ++row) {
        auto* figure = reinterpret_cast<CArea1Object*>(DGListGetItemUserData(dialId, ITEM_LIST, row));
        if (figure != nullptr && std::find(noted.begin(), noted.end(), figure) != noted.end())
            DGListSelectItem(dialId, ITEM_LIST, row);
    }
    if (m_pListInfoParam)
        m_pListInfoParam->SetList(false);
    GSWriteReport(err);
    return true;
}

GSErrCode CQuadratureFunc1::DoSortList(short dialId, short column)
{
    return ACAPI_CallUndoableCommand(kTitleList, [&]() -> GSErrCode {
        DGListSelectItem(dialId, ITEM_LIST, 0);
        const short arrow = DGListGetHeaderItemArrowType(dialId, ITEM_LIST, column) == 1 ? 2 : 1;
        const short headers = DGListGetHeaderItemCount(dialId, ITEM_LIST);
        for (short header = 1; header <= headers; ++header)
            DGListSetHeaderItemArrowType(dialId, ITEM_LIST, header, header == column ? arrow : 0);

        const int count = DGListGetItemCount(dialId, ITEM_LIST);
        for (int i = 1; i <= count; ++i)
            for (int j = i + 1; j <= count; ++j)
                if (CheckSort(dialId, column, i, j, arrow)) {
                    const DGUserData first = DGListGetItemUserData(dialId, ITEM_LIST, static_cast<short>(i));
                    DGListSetItemUserData(dialId, ITEM_LIST, static_cast<short>(i),
                                          DGListGetItemUserData(dialId, ITEM_LIST, static_cast<short>(j)));
                    DGListSetItemUserData(dialId, ITEM_LIST, static_cast<short>(j), first);
                }
        return WriteSortOrder(RowFigures(dialId), nullptr);
    });
}

// ---------------------------------------------------------------------------
// Reordering by drag and drop

short CQuadratureFunc1::DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg)
{
    if (item != ITEM_LIST || arg == nullptr)
        return 0;
    switch (arg->subMessage) {
    case DG::DG_DRAG_STARTING:
        DBPrintf("DG_DRAG_STARTING\n");
        return 1;
    case DG::DG_DRAG_START:
        DBPrintf("DG_DRAG_START\n");
        arg->delayedData = false;
        break;
    case DG::DG_DRAG_END:
        DBPrintf("DG_DRAG_END\n");
        break;
    case DG::DG_DRAG_SETDELAYEDDATA:
        DBPrintf("DG_DRAG_SETDELAYEDDATA\n");
        break;
    case DG::DG_DRAG_ENTER:
        DBPrintf("DG_DRAG_ENTER\n");
        arg->effect = DG::DG_DRAG_ACCEPT_COPY | DG::DG_DRAG_ACCEPT_MOVE | DG::DG_DRAG_ACCEPT_LINK;
        arg->feedback = DG::DG_DRAG_FEEDBACK_BETWEEN;
        break;
    case DG::DG_DRAG_OVER:
        arg->feedback = DG::DG_DRAG_FEEDBACK_BETWEEN;
        break;
    case DG::DG_DRAG_LEAVE:
        DBPrintf("DG_DRAG_LEAVE\n");
        break;
    case DG::DG_DRAG_DROP: {
        const short row = static_cast<short>(arg->targetRow);
        DBPrintf("DG_DRAG_DROP %d %s\n", row,
                 DGListGetItemText(dialId, ITEM_LIST, row, COLUMN_MARKNO).ToCStr(CC_UTF8).Get());
        if (arg->relativePos == DG::DG_DRAG_INSERT_UNDER || arg->relativePos == DG::DG_DRAG_INSERT_ABOVE) {
            DBPrintf("DG_DRAG_INSERT_UNDER\n");
            const GSErrCode err = DoDropList(dialId, row);
            SetListItem(dialId);
            EnableItem(dialId);
            GSWriteReport(err);
        } else {
            SetListItem(dialId);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

GSErrCode CQuadratureFunc1::DoDropList(short dialId, short row)
{
    return ACAPI_CallUndoableCommand(kTitleList, [&]() -> GSErrCode {
        const std::vector<short> selected = GetSelList(dialId);
        const short count = DGListGetItemCount(dialId, ITEM_LIST);
        auto isSelected = [&](short r) { return std::find(selected.begin(), selected.end(), r) != selected.end(); };
        std::vector<short> rows;
        for (short r = 1; r <= std::min(row, count); ++r)
            if (!isSelected(r))
                rows.push_back(r);
        rows.insert(rows.end(), selected.begin(), selected.end());
        for (short r = static_cast<short>(std::max<short>(row, 0) + 1); r <= count; ++r)
            if (!isSelected(r))
                rows.push_back(r);
        CArea1ObjectPtrArray order;
        for (short r : rows)
            if (CArea1Object* figure = GetRowFigure(dialId, r))
                order.push_back(figure);

        CDlgProgress progress;
        OpenSteps(progress, count);
        GSErrCode err = m_pParam->DoTeamworkReceive(ElementsOf(order));
        if (err == NoError)
            err = WriteSortOrder(order, &progress);
        progress.Close();
        return err;
    });
}
