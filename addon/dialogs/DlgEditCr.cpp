/*
 * Edits where a formula's terms break onto a new line, for a figure (CDlgEditCr1), a calculation
 * element (CDlgEditCr2) and a subtotal folder (CDlgEditCr4). The base lists the formula's terms
 * with a break column. Each row's user data is the address of the CCrMark that the subclass's Mark
 * returns, so ticking a row writes that mark directly, and ShowEquation redraws the preview from
 * the marks. The automatic radio sets the flag and lets ApplyAutoRule recompute the marks before
 * the rows and preview are rebuilt. The folder dialog adds a typed formula that hides the list.
 */
#include "addon/dialogs/DlgEditCr.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

constexpr short kBreakColumnWidth = 70;
constexpr short kCenteredField = 256;
constexpr short kLastField = 512;
// The lowest splitter position, and the room kept below it.
constexpr short kSplitterTop = 105;
constexpr short kSplitterBottomRoom = 60;
// The space kept under the list's top when the dialog's lowest height is set after each splitter
// drag.
constexpr short kListMinHeight = 90;

// The break column: a row's user data is the address of its term's mark.
class CDlgEditCrCheckBox : public CDlgCheckColumn {
public:
    CDlgEditCrCheckBox(short dialId, short listItem, short checkItem, CDlgEditCrBase* dialog)
        : CDlgCheckColumn(dialId, listItem, kBreakColumnWidth, u"改行", kCenteredField, checkItem),
          m_pDialog(dialog)
    {
    }

    // On the last row the check is replaced: writing blanks the cell, and any other call goes to
    // the plain column's Func, bypassing the check handling. With 4 rows, only row 4 is blank.
    void Func(short row, short column, bool writeText) override
    {
        // The last term never takes a break.
        const short rows = DGListGetItemCount(m_DialogID, m_ListItem);
        if (row >= rows && row >= 1) {
            if (writeText)
                DGListSetItemText(m_DialogID, m_ListItem, row, column, GS::UniString());
            else
                CDGListItemParamCore::Func(row, column, writeText);
            return;
        }
        CDlgCheckColumn::Func(row, column, writeText);
    }

protected:
    // A row whose Mark returned null shows neither ticked nor unticked.
    std::optional<bool> RowTick(short row) override
    {
        auto* mark = reinterpret_cast<CCrMark*>(DGListGetItemUserData(m_DialogID, m_ListItem, row));
        if (mark == nullptr)
            return std::nullopt;
        return mark->m_bMark;
    }
    // Ticks can be changed only while the automatic flag is off.
    bool Editable() const override { return !m_pDialog->AutoFlag(); }
    GS::UniString MarkText() const override { return CCrMark::GetMarkStr(); }

private:
    CDlgEditCrBase* m_pDialog;
};

// The terms of a formula asked with every gap marked.
std::vector<GS::UniString> Terms(const GS::UniString& formula)
{
    return CCrMarkArray::GetEquationList(formula);
}

} // namespace

// ---------------------------------------------------------------------------
// The common design

CDlgEditCrBase::CDlgEditCrBase(short resId, CQuadratureParam* param, const Items& items)
    : CDGDlgCore(resId), m_pParam(param), m_Items(items)
{
}

// Frees the columns made in DoMsgInit.
CDlgEditCrBase::~CDlgEditCrBase()
{
    dlgcheck::DeleteColumns(m_pListInfoParam);
}

void CDlgEditCrBase::DoMsgInit(short dialId)
{
    // The columns are built once; a second call returns without rebuilding them.
    QEL_ASSERT(!m_pListInfoParam);
    if (m_pListInfoParam != nullptr)
        return;
    // The columns must exist before the rows are filled, because SetListItem(dialId, row) returns
    // at once while m_pListInfoParam is null. They are made in this order: term column, break
    // column, empty last column.
    m_pListInfoParam = new CDGListItemParamArray(dialId, m_Items.list);
    m_pListInfoParam->m_Items.push_back(
        new CDGListItemParamCore(dialId, m_Items.list, m_Items.termWidth, u"式", 0, 0, 0));
    m_pListInfoParam->m_Items.push_back(new CDlgEditCrCheckBox(dialId, m_Items.list, m_Items.check, this));
    m_pListInfoParam->m_Items.push_back(new CDGListItemParamCore(dialId, m_Items.list, 0, u"", kLastField, 0, 0));
    dlgcheck::SetUpHeader(*m_pListInfoParam, m_ResID);
    SetListItem(dialId);
    ShowEquation(dialId);
    // UpdateData(false) loads the radios, then shows or enables items.
    UpdateData(dialId, false);
}

void CDlgEditCrBase::SetListItem(short dialId)
{
    // All rows are inserted before any is filled, so the range check in SetListItem(dialId, row)
    // sees the full count. Row i+1 takes term i and the address from Mark(i), which is null when
    // there are fewer marks than terms.
    DGListDeleteItem(dialId, m_Items.list, DG_ALL_ITEMS);
    for (std::size_t i = 0; i < m_EquationList.size(); ++i)
        DGListInsertItem(dialId, m_Items.list, DG_LIST_BOTTOM);
    for (std::size_t i = 0; i < m_EquationList.size(); ++i) {
        const short row = static_cast<short>(i + 1);
        DGListSetItemUserData(dialId, m_Items.list, row, reinterpret_cast<DGUserData>(Mark(i)));
        SetListItem(dialId, row);
    }
}

void CDlgEditCrBase::SetListItem(short dialId, short row)
{
    if (row < 1 || row > DGListGetItemCount(dialId, m_Items.list) || m_pListInfoParam == nullptr)
        return;
    for (std::size_t k = 0; k < m_pListInfoParam->m_Items.size(); ++k)
        if (m_pListInfoParam->m_Items[k]->m_EditItem != 0)
            m_pListInfoParam->m_Items[k]->Func(row, static_cast<short>(k + 1), true);
    // The term text is written after the columns, into column 1.
    DGListSetItemText(dialId, m_Items.list, row, 1, m_EquationList[row - 1]);
}

void CDlgEditCrBase::ShowEquation(short dialId)
{
    GS::UniString text;
    // Term texts are joined, with a newline after each marked term. For terms A, +B and +C with
    // only A marked, the preview shows A, a line break, then +B+C.
    for (std::size_t i = 0; i < m_EquationList.size(); ++i) {
        text += m_EquationList[i];
        const CCrMark* mark = Mark(i);
        if (mark != nullptr && mark->m_bMark)
            text += GS::UniString(u"\n");
    }
    DGSetItemText(dialId, m_Items.preview, text);
}

CSelectList CDlgEditCrBase::GetSelList(short dialId) const
{
    return dlgcheck::GetSelList(dialId, m_Items.list);
}

void CDlgEditCrBase::LoadChoice(short dialId)
{
    // The two radios always hold opposite values here.
    DGSetItemValLong(dialId, m_Items.autoRadio, AutoFlag() ? 1 : 0);
    DGSetItemValLong(dialId, m_Items.termRadio, AutoFlag() ? 0 : 1);
}

bool CDlgEditCrBase::UpdateData(short dialId, bool save)
{
    // Saving stores nothing: ticks already went into the marks through the rows' addresses, and
    // the flag is set when a radio changes.
    if (!save) {
        LoadChoice(dialId);
        EnableItem(dialId);
    }
    return true;
}

void CDlgEditCrBase::EnableItem(short dialId)
{
    DGShowItem(dialId, m_Items.preview);
    DGShowItem(dialId, m_Items.list);
    DGShowItem(dialId, m_Items.splitter);
    DGEnableItem(dialId, m_Items.autoRadio);
    DGEnableItem(dialId, m_Items.termRadio);
}

void CDlgEditCrBase::DoMsgChange(short dialId, short item, long long)
{
    // The flag is set before ApplyAutoRule so the marks are recomputed under it. The preview and
    // rows are rebuilt afterwards so both show the new marks.
    if (item == m_Items.autoRadio) {
        LeaveTyped();
        AutoFlag() = true;
        EnableItem(dialId);
        ApplyAutoRule();
        ShowEquation(dialId);
        SetListItem(dialId);
        RefreshList();
    } else if (item == m_Items.termRadio) {
        LeaveTyped();
        AutoFlag() = false;
        EnableItem(dialId);
        ShowEquation(dialId);
        // Whether the rows are rebuilt on the switch to hand-set breaks is left to the subclass.
        if (RebuildRowsOnTermChoice())
            SetListItem(dialId);
        RefreshList();
    } else if (item == m_Items.check) {
        DoMsgChangeCheck(dialId);
    } else if (item == m_Items.list) {
        RefreshList();
    } else {
        DoMsgChangeOther(dialId, item);
    }
}

void CDlgEditCrBase::DoMsgChangeCheck(short dialId)
{
    const bool on = dlgcheck::IsChecked(dialId, m_Items.check);
    const short rows = DGListGetItemCount(dialId, m_Items.list);
    // The check item's state goes to every selected row except the last. With 4 rows and rows 2
    // and 4 selected, only row 2's mark changes. Each changed row is redrawn, then the list and
    // the preview.
    dlgcheck::ForEachSelected(dialId, m_Items.list, [&](short row) {
        // The last row's break is never shown, so it is not set either.
        if (row >= rows)
            return;
        auto* mark = reinterpret_cast<CCrMark*>(DGListGetItemUserData(dialId, m_Items.list, row));
        if (mark == nullptr)
            return;
        mark->m_bMark = on;
        SetListItem(dialId, row);
    });
    RefreshList();
    ShowEquation(dialId);
}

void CDlgEditCrBase::DoMsgTrack(short, short, long long) {}

short CDlgEditCrBase::DoMsgClick(short, short item, long long)
{
    // Only OK and Cancel close the dialog; 0 keeps it open.
    return item == DG_OK || item == DG_CANCEL ? item : 0;
}

short CDlgEditCrBase::DoMsgClose(short, short item)
{
    dlgcheck::CloseColumns(m_pListInfoParam, m_ResID);
    return item;
}

void CDlgEditCrBase::DoMsgResize(short dialId, DG::ResizeEventArg* arg)
{
    // Only the ongoing resize step is handled.
    if (arg == nullptr || arg->subMessage != DG::Resizing)
        return;
    DGBeginMoveGrowItems(dialId);
    // OK and Cancel move by both growths, and the list grows both ways. The preview, splitter and
    // typed edit only widen; a typedEdit of 0 means the dialog has no such field.
    DGMoveItem(dialId, DG_OK, arg->hGrow, arg->vGrow);
    DGMoveItem(dialId, DG_CANCEL, arg->hGrow, arg->vGrow);
    DGGrowItem(dialId, m_Items.list, arg->hGrow, arg->vGrow);
    DGGrowItem(dialId, m_Items.preview, arg->hGrow, 0);
    DGGrowItem(dialId, m_Items.splitter, arg->hGrow, 0);
    if (m_Items.typedEdit != 0)
        DGGrowItem(dialId, m_Items.typedEdit, arg->hGrow, 0);
    DGEndMoveGrowItems(dialId);
}

void CDlgEditCrBase::DoMsgSplitterDrag(short dialId, short item, DG::SplitterDragEventArg* arg)
{
    if (arg == nullptr || item != m_Items.splitter)
        return;
    const short position = arg->position;
    switch (arg->subMessage) {
    case DG::SplitterDragBegin:
        // m_SplitterPos holds the last reported position, so each dragging step moves items by the
        // distance since then.
        m_SplitterPos = position;
        break;
    case DG::SplitterDragging: {
        const short height = DGGetClientHeight(dialId);
        // A step is applied only between 105 and the client height less 60; with a height of 400,
        // that is between 105 and 340. The position is stored even outside this range, so distance
        // dragged outside it is not made up later.
        if (position >= kSplitterTop && position <= height - kSplitterBottomRoom) {
            // For a move from 150 to 170, d is 20: the splitter moves down 20, the preview grows
            // 20, and the list moves down 20 and shrinks 20, so its bottom stays put.
            const short d = static_cast<short>(position - m_SplitterPos);
            DGBeginMoveGrowItems(dialId);
            DGMoveItem(dialId, m_Items.splitter, 0, d);
            DGGrowItem(dialId, m_Items.preview, 0, d);
            DGMoveGrowItem(dialId, m_Items.list, 0, d, 0, static_cast<short>(-d));
            DGEndMoveGrowItems(dialId);
        }
        m_SplitterPos = position;
        break;
    }
    case DG::SplitterDragEnd: {
        short width = 0, height = 0;
        DGGetDialogClientSize(ACAPI_GetOwnResModule(), dialId, DG_CLIENT_ORIGINAL, &width, &height);
        short left = 0, top = 0, right = 0, bottom = 0;
        DGGetItemRect(dialId, m_Items.list, &left, &top, &right, &bottom);
        // After the drag, the lowest height keeps 90 under the list's new top, and the lowest
        // width is the original client width.
        DGSetDialogMinSize(dialId, width, static_cast<short>(top + kListMinHeight));
        break;
    }
    default:
        break;
    }
}

short CDlgEditCrBase::DoMsgListHeaderResize(short, short item, DG::ListBoxHeaderEventArg* arg)
{
    // Header resizes of the list go to the columns; anything else returns 0.
    if (item == m_Items.list && m_pListInfoParam != nullptr)
        return m_pListInfoParam->DoMsgListHeaderResize(arg);
    return 0;
}

// ---------------------------------------------------------------------------
// A figure

CDlgEditCr1::CDlgEditCr1(CQuadratureParam* param, std::vector<GS::UniString> terms, CCrMarkArray& marks,
                         bool autoCr)
    : CDlgEditCrBase(32503, param, Items{3, 4, 6, 5, 7, 8, 200, 0}), m_CrMarkArray(marks), m_bAutoCr(autoCr)
{
    // Row i takes mark i of m_CrMarkArray; rows beyond its size get no mark.
    m_EquationList = std::move(terms);
}

CCrMark* CDlgEditCr1::Mark(std::size_t i)
{
    return i < m_CrMarkArray.size() ? &m_CrMarkArray[i] : nullptr;
}

void CDlgEditCr1::ApplyAutoRule()
{
    // Recomputes m_CrMarkArray from the terms and the second column width of the figure list's
    // attributes.
    CArea1Object::SetAutoCr(m_pParam, m_EquationList, m_CrMarkArray, m_pParam->m_EnvParam.m_Area1ListAttr.m_ColWidth2);
}

// ---------------------------------------------------------------------------
// A calculation element

CDlgEditCr2::CDlgEditCr2(CQuadratureParam* param, CArea2Object* element, CArea2ListArray2*)
    : CDlgEditCrBase(32503, param, Items{3, 4, 6, 5, 7, 8, 50, 0}), m_bAutoCr(element->m_bAutoCr)
{
    const short floor = CGSUtil::GetActStory();
    // Asked on a copy with automatic breaks off: asking must not move the
    // element's own marks.
    CArea2Object work = *element;
    work.m_bAutoCr = false;
    m_EquationList = Terms(work.GetEquation(param, floor, true, 0));
    // The element needs a record for the active story, since SearchFloor's result is dereferenced.
    // The marks come from this copied record's entries that have a figure, one per row, in the
    // order GetList gives.
    m_FloorRecord = *element->m_FloorArray.SearchFloor(floor);
    // The formula's terms follow the figures' sort order, not the stored
    // order of the entries: each row takes the mark of its own entry.
    for (CArea2List* entry : element->GetList(&m_FloorRecord))
        if (entry->m_pArea1 != nullptr)
            m_TermEntries.push_back(entry);
}

CCrMark* CDlgEditCr2::Mark(std::size_t i)
{
    return i < m_TermEntries.size() ? &m_TermEntries[i]->m_CrMark : nullptr;
}

void CDlgEditCr2::ApplyAutoRule()
{
    // Recomputes the marks on the copied record m_FloorRecord.
    m_FloorRecord.SetAutoCr(m_pParam);
}

// ---------------------------------------------------------------------------
// A subtotal folder

CDlgEditCr4::CDlgEditCr4(CQuadratureParam* param, CArea4Object* folder, std::vector<CAreaTree>& children)
    : CDlgEditCrBase(32536, param, Items{3, 4, 7, 8, 9, 10, 50, 6}),
      m_pArea4(std::make_unique<CArea4Object>(param, folder->m_NameArray, folder->m_Code, folder->m_ListType,
                                              folder->m_ItemType1, folder->m_ItemType2, folder->m_ItemNo,
                                              folder->m_SortIndex))
{
    const short floor = CGSUtil::GetActStory();
    // Asked with automatic breaks off so that the tree's marks stay as
    // they are; the working folder holds no typed formula.
    m_pArea4->m_bAutoCr = false;
    m_EquationList = Terms(m_pArea4->GetEquation(param, floor, true, 0));
    // The folder's own flag is restored after the terms are asked, so the radios open as the
    // folder has them.
    m_pArea4->m_bAutoCr = folder->m_bAutoCr;
    // m_TermChildren points into m_Children, so m_Children must not be resized afterwards. Only
    // children whose code finds an object take a row, in their order.
    m_Children.assign(children.begin(), children.end());
    for (CAreaTree& child : m_Children)
        if (param->SearchAreaObject(child.m_AreaCode) != nullptr)
            m_TermChildren.push_back(&child);
    // A typed formula stored for the active story opens the dialog in typed mode.
    if (const CAreaObjectManualEquation* typed = folder->m_ManualEquationArray.Search(floor)) {
        m_ManualEquation = typed->m_Text;
        m_bManual = true;
    }
}

CCrMark* CDlgEditCr4::Mark(std::size_t i)
{
    return i < m_TermChildren.size() ? &m_TermChildren[i]->m_CrMark : nullptr;
}

void CDlgEditCr4::ApplyAutoRule()
{
    m_pArea4->SetAutoCr(m_pParam, m_Children, false);
}

void CDlgEditCr4::LoadChoice(short dialId)
{
    // Typed mode shows as both radios off and item 5 on, the same pair that EnableItem reads.
    if (m_bManual) {
        DGSetItemText(dialId, m_Items.typedEdit, m_ManualEquation);
        DGSetItemValLong(dialId, m_Items.autoRadio, 0);
        DGSetItemValLong(dialId, m_Items.termRadio, 0);
    } else {
        CDlgEditCrBase::LoadChoice(dialId);
    }
    DGSetItemValLong(dialId, 5, m_bManual ? 1 : 0);
}

void CDlgEditCr4::EnableItem(short dialId)
{
    // Typed mode is read from the radios' current values, not from m_bManual.
    const bool typed = DGGetItemValLong(dialId, m_Items.autoRadio) == 0 &&
                       DGGetItemValLong(dialId, m_Items.termRadio) == 0;
    for (short item : {m_Items.preview, m_Items.list, m_Items.splitter}) {
        if (typed)
            DGHideItem(dialId, item);
        else
            DGShowItem(dialId, item);
    }
    if (typed)
        DGShowItem(dialId, m_Items.typedEdit);
    else
        DGHideItem(dialId, m_Items.typedEdit);
    DGEnableItem(dialId, m_Items.autoRadio);
    DGEnableItem(dialId, m_Items.termRadio);
    DGEnableItem(dialId, m_Items.typedEdit);
}

void CDlgEditCr4::DoMsgChangeOther(short dialId, short item)
{
    // Choosing item 5 turns typed mode on. The typed text is copied on each change, so
    // m_ManualEquation follows the field.
    if (item == 5) {
        m_bManual = true;
        EnableItem(dialId);
    } else if (item == m_Items.typedEdit) {
        m_ManualEquation = DGGetItemText(dialId, m_Items.typedEdit);
    }
}
