// The figure list palette's commands on the listed figures: the cell edits,
// line breaks, renumbering, deleting, the sort by a header click and the
// reordering by drag and drop.

#include "addon/palettes/QuadratureFunc1.hpp"

#include "addon/dialogs/DlgEditCr.hpp"
#include "addon/dialogs/DlgRenumbering.hpp"
#include "addon/figures/AreaTrapezoid.hpp"
#include "addon/figures/AreaTriangle.hpp"
#include "addon/palettes/QuadratureFunc1Items.hpp"
#include "addon/palettes/QuadratureFunc1Renumber.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <algorithm>
#include <compare>

namespace {

// Undo title shared by the header-click sort and the drag-and-drop reorder, so either one is
// undone as a single step.
const GS::UniChar* const kTitleList = u"ソルカ[求積図形リスト]";

// A plain progress window without a title over n steps.
void OpenSteps(CDlgProgress& progress, int n)
{
    // Callers size the range so that each row or figure they handle takes one StepIt.
    progress.OpenProgress(GS::UniString(), false);
    progress.SetRange(n, GS::UniString());
}

// Turns a three-way comparison into -1, 0 or 1 so that CheckSort can treat string columns the same
// way as number columns.
int Sign(std::strong_ordering order)
{
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Uses only operator<, so values that are neither less nor greater give 0. For bool, false comes
// before true.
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
    // The changed flags are taken before the index is overwritten, because after the assignment
    // every comparison would be equal. Example: A, B, C holding indices 2, 0, 1 get 0, 1, 2, and
    // all three are saved. A figure that is already at its position is not written.
    std::vector<bool> changed(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        changed[k] = order[k]->m_SortIndex != static_cast<int>(k);
        order[k]->m_SortIndex = static_cast<int>(k);
    }
    // The progress steps for every position, unchanged ones included, so a range of order.size()
    // fills completely. After a failed Save, the later figures keep their new index in memory but
    // are not written.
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
    // The row numbers are read before the command runs. They are used both to find each figure and
    // to redraw that one row after its save.
    const std::vector<short> rows = GetSelList(dialId);
    const GSErrCode err = ACAPI_CallUndoableCommand(u"ソルカ[端数処理]", [&]() -> GSErrCode {
        CDlgProgress progress;
        OpenSteps(progress, static_cast<int>(rows.size()));
        // If the elements cannot be received, the loop does not run and no figure changes.
        // Otherwise the loop stops after the first failing Save, although that row is still
        // redrawn and stepped.
        GSErrCode result = m_pParam->DoTeamworkReceive(ElementsOf(GetSelection(dialId)));
        for (std::size_t k = 0; result == NoError && k < rows.size(); ++k) {
            CArea1Object* figure = GetRowFigure(dialId, rows[k]);
            // A row with no figure is skipped without stepping the progress.
            if (figure == nullptr)
                continue;
            // The chosen pop-up entry's value is cast directly to the rounding type.
            figure->m_RoundType = static_cast<CRoundTypeTable::ROUNDTYPE>(value);
            result = figure->Save();
            SetListItem(dialId, rows[k], figure);
            progress.StepIt();
        }
        progress.Close();
        return result;
    });
    // The info list is refreshed whatever the command returned.
    if (m_pListInfoParam)
        m_pListInfoParam->SetList(false);
    return err;
}

GSErrCode CQuadratureFunc1::DoChangeAutoCr(short dialId, long long value)
{
    // Works on the figures from GetSelection and not on row numbers. The whole list is refilled
    // afterwards, so rows are redrawn even when a save failed partway through.
    const GSErrCode err = ACAPI_CallUndoableCommand(u"ソルカ[改行]", [&]() -> GSErrCode {
        const CArea1ObjectPtrArray figures = GetSelection(dialId);
        if (GSErrCode result = m_pParam->DoTeamworkReceive(ElementsOf(figures)); result != NoError)
            return result;
        for (CArea1Object* figure : figures) {
            // Any nonzero entry value turns automatic line breaks on.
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
    // Returns whether the two rows must swap for the given direction. Rows whose figure is missing
    // never swap.
    CArea1Object* a = GetRowFigure(dialId, static_cast<short>(row1));
    CArea1Object* b = GetRowFigure(dialId, static_cast<short>(row2));
    if (a == nullptr || b == nullptr)
        return false;
    // The same column width is used to build both equations, so the two strings are built the same
    // way before they are compared.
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
        // Only the sign of CompareASCII's result matters, because the final test only looks at
        // order > 0 or order < 0.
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
    // The filler column and any unknown column leave order at 0, so no pair ever swaps.
    default:
        break;
    }
    // Direction 1 swaps when a belongs after b, which gives ascending order. Any other direction
    // gives descending order. Example: areas 5 then 3 with direction 1 give Sign 1, so they swap
    // and 3 comes first.
    return direction == 1 ? order > 0 : order < 0;
}

// Returns true on every path.
bool CQuadratureFunc1::DoMsgListHeaderClick(short dialId, short item, DG::ListBoxHeaderEventArg* arg)
{
    if (item != ITEM_LIST || arg == nullptr)
        return true;
    // The selection is noted as figures and not as rows, because the sort moves figures between
    // rows. After the refill, each row holding a noted figure is selected again.
    const CArea1ObjectPtrArray noted = GetSelection(dialId);
    const GSErrCode err = DoSortList(dialId, arg->headerItem);
    // The list is refilled and the error is reported whether or not the sort's writes succeeded.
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
        // The new arrow is the opposite of the one the header shows now: 1 becomes 2, and anything
        // else becomes 1. Repeated clicks on one column therefore alternate between ascending and
        // descending.
        const short arrow = DGListGetHeaderItemArrowType(dialId, ITEM_LIST, column) == 1 ? 2 : 1;
        ShowSortArrow(dialId, column, arrow);

        // An exchange sort on the rows' user data: each row i is compared with every later row j
        // and swapped when CheckSort says so, so row i ends up holding the first figure in sort
        // order. This makes O(n²) CheckSort calls. Only the user data moves; the cell texts are
        // rewritten by SetListItem after the command.
        const int count = DGListGetItemCount(dialId, ITEM_LIST);
        for (int i = 1; i <= count; ++i)
            for (int j = i + 1; j <= count; ++j)
                if (CheckSort(dialId, column, i, j, arrow)) {
                    const DGUserData first = DGListGetItemUserData(dialId, ITEM_LIST, static_cast<short>(i));
                    DGListSetItemUserData(dialId, ITEM_LIST, static_cast<short>(i),
                                          DGListGetItemUserData(dialId, ITEM_LIST, static_cast<short>(j)));
                    DGListSetItemUserData(dialId, ITEM_LIST, static_cast<short>(j), first);
                }
        // RowFigures reads the figures in their new row order, so every figure's position becomes
        // its stored sort index.
        return WriteSortOrder(RowFigures(dialId), nullptr);
    });
}

// ---------------------------------------------------------------------------
// Reordering by drag and drop

short CQuadratureFunc1::DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg)
{
    // Messages for other items, or without an argument, return 0.
    if (item != ITEM_LIST || arg == nullptr)
        return 0;
    switch (arg->subMessage) {
    case DG::DG_DRAG_STARTING:
        DBPrintf("DG_DRAG_STARTING\n");
        // This is the only sub-message answered with 1; every other path returns 0.
        return 1;
    case DG::DG_DRAG_START:
        DBPrintf("DG_DRAG_START\n");
        // The drag data is supplied right away rather than delayed.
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
        // Copy, move and link are all accepted. Between-row feedback makes the drop land between
        // two rows instead of on one.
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
        // Insertion above and insertion under both pass the same target row to DoDropList. Any
        // other drop only refills the list.
        if (arg->relativePos == DG::DG_DRAG_INSERT_UNDER || arg->relativePos == DG::DG_DRAG_INSERT_ABOVE) {
            DBPrintf("DG_DRAG_INSERT_UNDER\n");
            // The list is refilled and the items re-enabled before the result is reported, so the
            // rows show the stored order even when the reorder failed.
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
        // Builds the new row order in three parts: the unselected rows up to the target, then the
        // selected rows in selection order, then the unselected rows after the target. Example:
        // with 5 rows, rows {2,4} selected and target 3, the order is 1,3,2,4,5. With target 0 it
        // is 2,4,1,3,5.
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
        // Rows without a figure drop out of the order.
        CArea1ObjectPtrArray order;
        for (short r : rows)
            if (CArea1Object* figure = GetRowFigure(dialId, r))
                order.push_back(figure);

        CDlgProgress progress;
        OpenSteps(progress, count);
        // The elements of every reordered figure are received before any sort index is written.
        GSErrCode err = m_pParam->DoTeamworkReceive(ElementsOf(order));
        if (err == NoError)
            err = WriteSortOrder(order, &progress);
        progress.Close();
        // The renumbering runs inside the same undoable command, so undo reverts the reorder and
        // the numbers together.
        if (err == NoError && m_pParam->m_EnvParam.m_bItemNoFromFirst) {
            // Numbered in the new row order.
            RefillIgnoring(dialId);
            err = DoRenumberAll(dialId);
        }
        return err;
    });
}

// ---------------------------------------------------------------------------
// Mark type and numbering style

GSErrCode CQuadratureFunc1::DoChangeItemType(short dialId, short item, long long value)
{
    // The pop-up for the first item type gets one undo title; any other item gets the second
    // title.
    const GS::UniChar* title = item == ITEM_ITEMTYPE1 ? u"ソルカ[記号変更]" : u"ソルカ[番号変更]";
    const GSErrCode err = ACAPI_CallUndoableCommand(title, [&]() -> GSErrCode {
        // When there is no current story, the command succeeds without changing anything.
        CFloorParam* floor = GetActFloor();
        if (floor == nullptr)
            return NoError;
        const CArea1ObjectPtrArray all = RowFigures(dialId);
        const CArea1ObjectPtrArray selected = GetSelection(dialId);
        // Each row's mark, numbering and number are noted before the edit. They are used to detect
        // which figures changed and to restore every figure if the receive is refused.
        struct Note {
            CItemType1Table::ITEMTYPE mark;
            CItemType2Table::ITEMTYPE numbering;
            int itemNo;
        };
        std::vector<Note> notes;
        for (const CArea1Object* figure : all)
            notes.push_back({figure->m_ItemType1, figure->m_ItemType2, figure->m_ItemNo});

        CDlgProgress progress;
        progress.SetPhase(2, GS::UniString());
        progress.SetRange(static_cast<int>(selected.size()), GS::UniString());
        for (CArea1Object* figure : selected) {
            if (item == ITEM_ITEMTYPE1)
                figure->m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(value);
            else
                figure->m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(value);
            // The selected figures get the number -1 before CheckItemNo runs over the story's
            // whole figure array. CheckItemNo's result is kept and returned at the end if every
            // write succeeds.
            figure->m_ItemNo = -1;
            progress.StepIt();
        }
        const int repaired = floor->m_Area1ObjectArray.CheckItemNo(m_pParam);

        CArea1ObjectPtrArray changed;
        std::vector<bool> isChanged(all.size());
        for (std::size_t k = 0; k < all.size(); ++k) {
            const CArea1Object* f = all[k];
            // Only figures that have an element and whose mark, numbering or number differs from
            // the notes are received and written.
            isChanged[k] = !f->m_ElementGuid.IsNull()
                           && (f->m_ItemType1 != notes[k].mark || f->m_ItemType2 != notes[k].numbering
                               || f->m_ItemNo != notes[k].itemNo);
            if (isChanged[k])
                changed.push_back(all[k]);
        }
        // On refusal, every row is restored from the notes, including rows whose numbers
        // CheckItemNo changed.
        if (GSErrCode refused = m_pParam->DoTeamworkReceive(ElementsOf(changed)); refused != NoError) {
            // The elements keep their records: so do the figures.
            for (std::size_t k = 0; k < all.size(); ++k) {
                all[k]->m_ItemType1 = notes[k].mark;
                all[k]->m_ItemType2 = notes[k].numbering;
                all[k]->m_ItemNo = notes[k].itemNo;
            }
            progress.Close();
            return refused;
        }
        // The range is reset to all rows, and unchanged rows also step the progress.
        progress.SetRange(static_cast<int>(all.size()), GS::UniString());
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (isChanged[k]) {
                // ChangeParam runs before Save, and the first failure ends the command.
                GSErrCode result = all[k]->ChangeParam(m_pParam, true);
                if (result == NoError)
                    result = all[k]->Save();
                if (result != NoError) {
                    progress.Close();
                    return result;
                }
            }
            progress.StepIt();
        }
        progress.Close();
        return repaired;
    });
    // The whole list is refilled whatever the command returned.
    SetListItem(dialId);
    if (m_pListInfoParam)
        m_pListInfoParam->SetList(false);
    return err;
}

// ---------------------------------------------------------------------------
// Line breaks, rotation

GSErrCode CQuadratureFunc1::DoEditCr(short dialId)
{
    // Acts only when exactly one row is selected; any other selection does nothing.
    const std::vector<short> rows = GetSelList(dialId);
    if (rows.size() != 1)
        return NoError;
    CArea1Object* figure = GetRowFigure(dialId, rows.front());
    if (figure == nullptr)
        return NoError;
    const double width = static_cast<double>(m_pParam->m_EnvParam.m_Area1ListAttr.m_ColWidth2);
    // The dialog runs before the undoable command starts, so cancelling it opens no undo step.
    CDlgEditCr1 dialog(m_pParam, CCrMarkArray::GetEquationList(figure->GetEquation(m_pParam, true, width)),
                       figure->m_Cr, figure->m_bAutoCr);
    if (dialog.DoModal() != 1)
        return NoError;
    return ACAPI_CallUndoableCommand(u"ソルカ[改行]", [&]() -> GSErrCode {
        CArea1ObjectPtrArray one;
        one.push_back(figure);
        if (GSErrCode err = m_pParam->DoTeamworkReceive(ElementsOf(one)); err != NoError)
            return err;
        figure->m_bAutoCr = dialog.m_bAutoCr;
        // The dialog's line breaks are copied only when automatic breaks are off. With them on,
        // the figure keeps its previous breaks.
        if (!dialog.m_bAutoCr)
            figure->m_Cr = dialog.m_CrMarkArray;
        const GSErrCode err = figure->Save();
        // The row is redrawn even if the save failed.
        SetListItem(dialId, rows.front(), figure);
        return err;
    });
}

// ---------------------------------------------------------------------------
// Renumbering

GSErrCode CQuadratureFunc1::DoRenumberAll(short dialId)
{
    // One work item is made per row figure in row order, and each one is flagged true. This method
    // opens no undo step of its own, so its callers run it inside their command.
    CRenumberWorkItemArray groups;
    for (CArea1Object* figure : RowFigures(dialId))
        groups.Add(CRenumberWork(figure, true));
    CDlgProgress progress;
    progress.SetPhase(static_cast<int>(groups.size()), GS::UniString());
    GSErrCode err = NoError;
    for (CRenumberWorkItem& group : groups) {
        group.Sort();
        // Numbering starts at 0 for every group and stops at the first group that fails.
        if ((err = group.SetItemNo(m_pParam, &progress, 0)) != NoError)
            break;
    }
    progress.Close();
    return err;
}

GSErrCode CQuadratureFunc1::DoRenumber(short dialId)
{
    const GSErrCode err = ACAPI_CallUndoableCommand(u"ソルカ[ﾘﾅﾝﾊﾞﾘﾝｸﾞ]", [&]() -> GSErrCode {
        const std::vector<short> selected = GetSelList(dialId);
        // When numbering from the first figure is set, or no row is selected, everything is
        // renumbered after a confirmation. Any answer other than the first button returns without
        // change. On success the list is refilled.
        if (m_pParam->m_EnvParam.m_bItemNoFromFirst || selected.empty()) {
            if (DGAlert(DG_ERROR, u"ソルカ", u"リナンバリングします。よろしいですか？", u"", u"はい", u"いいえ", u"")
                != 1)
                return NoError;
            const GSErrCode result = DoRenumberAll(dialId);
            if (result == NoError)
                RefillIgnoring(dialId);
            return result;
        }
        CDlgRenumbering dialog(m_pParam, 1);
        if (dialog.DoModal() != 1)
            return NoError;
        // The dialog's start number counts from 1. Example: 10 becomes 9 here.
        const int first = dialog.m_StartNo - 1;

        CRenumberWorkItemArray groups;
        const short count = DGListGetItemCount(dialId, ITEM_LIST);
        for (short row = 1; row <= count; ++row)
            if (CArea1Object* figure = GetRowFigure(dialId, row))
                groups.Add(CRenumberWork(figure, std::find(selected.begin(), selected.end(), row) != selected.end()));
        CDlgProgress progress;
        progress.SetPhase(static_cast<int>(groups.size()), GS::UniString());
        // If any group overlaps at the start number, nothing is renumbered, the message is
        // reported, and the command returns NoError.
        const bool overlap = std::any_of(groups.begin(), groups.end(),
                                         [first](const CRenumberWorkItem& group) { return group.IsOverlap(first); });
        if (overlap) {
            progress.Close();
            GSWriteReport(GS::UniString(u"番号が重なります。処理を中止します"));
            return NoError;
        }
        GSErrCode result = NoError;
        for (CRenumberWorkItem& group : groups) {
            group.Sort();
            if ((result = group.SetItemNo(m_pParam, &progress, first)) != NoError)
                break;
        }
        // The record is written whether the numbering went through or not.
        const GSErrCode saved = m_pParam->SaveData();
        // A save error is returned only when the numbering itself succeeded.
        if (result == NoError)
            result = saved;
        progress.Close();
        if (result == NoError)
            RefillIgnoring(dialId);
        return result;
    });
    EnableItem(dialId);
    return err;
}

// ---------------------------------------------------------------------------
// Delete

GSErrCode CQuadratureFunc1::DoDelete(short dialId)
{
    // Without a current story, nothing happens and no undo step is opened.
    CFloorParam* floor = GetActFloor();
    if (floor == nullptr)
        return NoError;
    return ACAPI_CallUndoableCommand(u"ソルカ[求積図形削除]", [&]() -> GSErrCode {
        // After a successful delete, the sort indices and numbers are repaired. The first error
        // among those repairs is kept in err.
        const GSErrCode deleted = m_pParam->DoDeleteArea1(GetSelection(dialId));
        if (deleted != NoError) {
            // Nothing was deleted: nothing to repair or re-place.
            RefillIgnoring(dialId);
            return deleted;
        }
        GSErrCode err = floor->m_Area1ObjectArray.SetSortIndex();
        if (GSErrCode numbered = floor->m_Area1ObjectArray.CheckItemNo(m_pParam); err == NoError)
            err = numbered;
        // The list is refilled before the figures are collected, because RowFigures reads the rows
        // and those must no longer include the deleted figures.
        RefillIgnoring(dialId);

        CDlgProgress progress;
        OpenSteps(progress, DGListGetItemCount(dialId, ITEM_LIST));
        CArea1ObjectPtrArray placed;
        // Only figures that have an element are received and re-placed through ChangeParam. An
        // error here takes priority over the repair error.
        for (CArea1Object* figure : RowFigures(dialId))
            if (!figure->m_ElementGuid.IsNull())
                placed.push_back(figure);
        GSErrCode result = m_pParam->DoTeamworkReceive(ElementsOf(placed));
        for (std::size_t k = 0; result == NoError && k < placed.size(); ++k) {
            result = placed[k]->ChangeParam(m_pParam, true);
            progress.StepIt();
        }
        progress.Close();
        return result != NoError ? result : err;
    });
}

// ---------------------------------------------------------------------------
// Rotating the base

GSErrCode CQuadratureFunc1::DoRotate(short dialId)
{
    // Only triangles and trapezoids rotate; other figures are skipped without a save or a
    // selection.
    const GSErrCode err = ACAPI_CallUndoableCommand(u"ソルカ[底辺回転]", [&]() -> GSErrCode {
        const CArea1ObjectPtrArray figures = GetSelection(dialId);
        if (GSErrCode refused = m_pParam->DoTeamworkReceive(ElementsOf(figures)); refused != NoError)
            return refused;
        GS::Array<API_Neig> rotated;
        for (CArea1Object* figure : figures) {
            GSErrCode result = NoError;
            if (auto* triangle = dynamic_cast<CAreaTriangle*>(figure))
                result = triangle->Rotation(m_pParam);
            else if (auto* trapezoid = dynamic_cast<CAreaTrapezoid*>(figure))
                result = trapezoid->Rotation(m_pParam);
            else
                continue;
            if (result == NoError)
                result = figure->Save();
            if (result != NoError)
                return result;
            // Each rotated figure's element is added to the array, and the whole array so far is
            // passed to the selection call again after every figure.
            API_Neig neig{};
            neig.neigID = API_ObjectID;
            neig.guid = GSGuid2APIGuid(figure->m_ElementGuid);
            rotated.Push(neig);
            if ((result = ACAPI_Element_Select(rotated, true)) != NoError)
                return result;
        }
        return NoError;
    });
    // The list is refilled whatever the command returned.
    RefillIgnoring(dialId);
    return err;
}
