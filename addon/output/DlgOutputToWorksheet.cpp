/*
 * Runs the output dialog over members initialised from the document's story settings, total
 * exclusions and output options. DoMsgInit fills the pop-ups, appends one check box per pattern
 * and a multi-selection list, then has SetHeaderList build the columns and SetListItem lay out the
 * rows. The columns are a story name column, one CDlgOutputToWorksheetCheck per pattern and a
 * filler. The rows are the stories in reverse array order plus a final total row. Toggling a
 * pattern's check box goes through DoMsgChange to DoMsgChangeCheck, which edits every selected
 * row's exclusions and redraws its cells through the column's Func. The column objects are owned
 * through m_pListItemParamArray and freed by DeleteColumns.
 */
#include "addon/output/DlgOutputToWorksheet.hpp"

#include <memory>

#include "ACAPinc.h"
#include "DG.h"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/progress/DlgProgress.hpp"

namespace {

// Row height, list font and header font for the pattern list; the header font goes only on columns
// without a check box.
constexpr short kListRowHeight = 21;
constexpr short kListFont = 4;
constexpr short kHeaderFont = 32;
// The host's multi-selection list box.
constexpr short kListSubType = 114;
constexpr short kListData = 21;

} // namespace

void CDlgOutputToWorksheetCheck::Lay(short column, bool on)
{
    // One check box serves every row of this column: each call moves it onto the cell and resets
    // its value, so the box always shows the state of the cell it now sits on.
    DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, m_EditItem);
    DGSetItemValLong(m_DialogID, m_EditItem, on ? 1 : 0);
    DGShowItem(m_DialogID, m_EditItem);
}

// With show true the cell is drawn as text, "V" when the pattern is output there. With show false
// the live check box is laid on the cell, or taken off the column where the cell can't be edited.
void CDlgOutputToWorksheetCheck::Func(short row, short column, bool show)
{
    CDlgOutputToWorksheet* dialog = m_pDialog;
    const std::vector<int> patterns = dialog->GetPatterns();
    // Column 1 holds the story name, so pattern columns start at 2: column 3 is pattern index 1.
    // Column 1 casts to a huge index and is stopped by the column < 2 test, and the filler column
    // is stopped by the size test.
    const std::size_t index = static_cast<std::size_t>(column - 2);
    if (column < 2 || index >= patterns.size())
        return;
    const int code = patterns[index];
    const short rows = DGListGetItemCount(m_DialogID, m_ListItem);

    // The last row is the total row. It is on unless the pattern's code is in m_TotalExcludeTrees,
    // and it is always editable. The row >= 1 test keeps an empty list, where rows is 0, from
    // matching here.
    if (row == rows && row >= 1) {
        const bool on = !dialog->m_TotalExcludeTrees.IsExisted2(code);
        if (show) {
            DGListSetItemText(m_DialogID, m_ListItem, row, column, on ? GS::UniString(u"V") : GS::UniString());
        } else {
            SetItemSize(row, column);
            Lay(column, on);
        }
        return;
    }
    // Rows below 1 have no cell; in edit mode the check box is only detached from the column.
    if (row < 1) {
        if (!show)
            DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, 0);
        return;
    }
    // Story rows carry, as user data, the CFloorParam pointer that SetListItem stored.
    auto* floor = reinterpret_cast<CFloorParam*>(DGListGetItemUserData(m_DialogID, m_ListItem, row));
    if (floor == nullptr)
        return;
    // A story not calculated for this pattern shows empty and gets no check box, so it can't be
    // switched on from here.
    const bool calc = floor->IsCalc(&dialog->m_FloorParamArray, code);
    const bool on = calc && floor->IsOutputWorksheet(code);
    if (show) {
        DGListSetItemText(m_DialogID, m_ListItem, row, column, on ? GS::UniString(u"V") : GS::UniString());
    } else if (calc) {
        SetItemSize(row, column);
        Lay(column, on);
    } else {
        DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, 0);
    }
}

// The dialog edits only its own members initialised from the document; DoOutputCommand writes them
// back only after OK, so Cancel leaves the document as it was.
CDlgOutputToWorksheet::CDlgOutputToWorksheet(CQuadratureParam* param)
    : CDGDlgCore(IDD), m_pParam(param), m_FloorParamArray(param->m_FloorParamArray),
      m_TotalExcludeTrees(param->m_NoTotalTree), m_bOutputTubo(param->m_bTubo),
      m_OutputLayout(param->m_OutputLayout), m_OutputTarget(param->m_OutputType),
      m_bOutputAutoArea(param->m_bOutputAutoArea), m_ExcelFileType(param->m_ExcelType)
{
}

CDlgOutputToWorksheet::~CDlgOutputToWorksheet() { DeleteColumns(); }

// Called before new columns are built, on close and again by the destructor; the null pointer
// makes a repeated call do nothing.
void CDlgOutputToWorksheet::DeleteColumns()
{
    if (m_pListItemParamArray == nullptr)
        return;
    for (CDGListItemParamCore* column : m_pListItemParamArray->m_Items)
        delete column;
    delete m_pListItemParamArray;
    m_pListItemParamArray = nullptr;
}

std::vector<int> CDlgOutputToWorksheet::GetPatterns() const
{
    std::vector<int> codes;
    for (const CAreaTree& pattern : m_pParam->m_AreaTree2.m_Child)
        codes.push_back(pattern.m_AreaCode);
    return codes;
}

// Each search starts one past the last selected row found, so the rows come in ascending order; a
// result of 0 ends the loop, and with nothing selected the vector is empty.
std::vector<short> CDlgOutputToWorksheet::GetSelList(short dialId) const
{
    std::vector<short> rows;
    for (short row = DGListGetSelected(dialId, m_ListItem, 1); row > 0;
         row = DGListGetSelected(dialId, m_ListItem, static_cast<short>(row + 1)))
        rows.push_back(row);
    return rows;
}

// Only loads the controls. DoMsgChange keeps the members current as each control changes, so
// saving has nothing left to read.
bool CDlgOutputToWorksheet::UpdateData(short dialId, bool save)
{
    if (save)
        return true;
    DGSetItemValLong(dialId, ITEM_TARGET_EXCEL, m_OutputTarget == TARGET_EXCEL ? 1 : 0);
    DGSetItemValLong(dialId, ITEM_TARGET_CSV, m_OutputTarget == TARGET_CSV ? 1 : 0);
    DGSetItemValLong(dialId, ITEM_TARGET_WORKSHEET, m_OutputTarget == TARGET_WORKSHEET ? 1 : 0);
    DGSetItemValLong(dialId, ITEM_AUTO_AREA, m_bOutputAutoArea ? 1 : 0);
    return true;
}

// Only OK and Cancel end the dialog; every other click returns 0 and keeps it open.
short CDlgOutputToWorksheet::DoMsgClick(short, short item, long long)
{
    return item == ITEM_OK || item == ITEM_CANCEL ? item : 0;
}

// The layout choice applies only to worksheet output and the file type only to TARGET_EXCEL; this
// is re-run after every change of target.
void CDlgOutputToWorksheet::EnableItem(short dialId)
{
    CDGDlgCore::EnableItem(dialId, ITEM_LAYOUT, m_OutputTarget == TARGET_WORKSHEET);
    CDGDlgCore::EnableItem(dialId, ITEM_EXCEL_TYPE, m_OutputTarget == TARGET_EXCEL);
}

void CDlgOutputToWorksheet::DoMsgChangeList(short)
{
    if (m_pListItemParamArray != nullptr)
        m_pListItemParamArray->SetList(false);
}

void CDlgOutputToWorksheet::DoMsgInit(short dialId)
{
    // Only the untitled and teamwork flags are used, so the three pointer fields the query fills
    // are deleted at once. The file-type pop-up is hidden for an untitled or teamwork project.
    API_ProjectInfo info{};
    if (ACAPI_Environment(APIEnv_ProjectID, &info) == NoError) {
        delete info.location;
        delete info.location_team;
        delete info.projectName;
        if (info.untitled || info.teamwork)
            DGHideItem(dialId, ITEM_EXCEL_TYPE);
    }

    // Each pop-up entry carries its user data (0 for xls, 1 for xlsx, layouts 1 to 3). The stored
    // int therefore selects its entry directly, and DoMsgChange reads the same values back.
    PopUpInsert(dialId, ITEM_EXCEL_TYPE, GS::UniString(u"xls"), 0);
    PopUpInsert(dialId, ITEM_EXCEL_TYPE, GS::UniString(u"xlsx"), 1);
    PopUpSelectItemUserData(dialId, ITEM_EXCEL_TYPE, m_ExcelFileType);
    PopUpInsert(dialId, ITEM_LAYOUT, GS::UniString(u"横に並べて出力"), 1);
    PopUpInsert(dialId, ITEM_LAYOUT, GS::UniString(u"縦に並べて出力(位置指定)"), 2);
    PopUpInsert(dialId, ITEM_LAYOUT, GS::UniString(u"縦に並べて出力(表間指定)"), 3);
    PopUpSelectItemUserData(dialId, ITEM_LAYOUT, m_OutputLayout);
    DGSetItemValLong(dialId, ITEM_TUBO, m_bOutputTubo ? 1 : 0);

    // One check box per pattern in GetPatterns order, appended even when the assert fails, so the
    // i-th box still pairs with the i-th pattern column in SetHeaderList.
    std::vector<short> checkItems;
    for (int code : GetPatterns()) {
        CAreaObject* object = m_pParam->GetAreaObject(code);
        QEL_ASSERT(object != NULL);
        checkItems.push_back(DGAppendDialogItem(dialId, DG_ITEM_CHECKBOX, 1, 0, 0, 0, 0, 18));
    }
    // The list is appended at run time; its id is kept in m_ListItem, which the columns and
    // DoMsgChange go by.
    m_ListItem = DGAppendDialogItem(dialId, DG_ITEM_LISTBOX, kListSubType, kListData, 0, 100, 290, 50);
    DGListSetItemHeight(dialId, m_ListItem, kListRowHeight);
    DGSetItemFont(dialId, m_ListItem, kListFont);
    DGShowItem(dialId, m_ListItem);

    // The order of these calls is needed: the columns need m_ListItem, SetListItem needs the
    // columns, and SetList needs the rows.
    UpdateData(dialId, false);
    EnableItem(dialId);

    SetHeaderList(dialId, checkItems);
    SetListItem(dialId);
    m_pListItemParamArray->SetList(false);
    // The TARGET_EXCEL radio button is left disabled, so in the dialog the target can change only
    // between CSV and worksheets.
    CDGDlgCore::EnableItem(dialId, ITEM_TARGET_EXCEL, false);
}

void CDlgOutputToWorksheet::SetHeaderList(short dialId, const std::vector<short>& checkItems)
{
    // The columns are rebuilt from nothing. For example, three patterns give five columns: name,
    // three check columns (2 to 4) and the empty filler.
    DeleteColumns();
    m_pListItemParamArray = new CDGListItemParamArray(dialId, m_ListItem);
    std::vector<CDGListItemParamCore*>& columns = m_pListItemParamArray->m_Items;
    columns.push_back(new CDGListItemParamCore(dialId, m_ListItem, 50, u"名前", 512, 0, 0));
    const std::vector<int> patterns = GetPatterns();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        CAreaObject* object = m_pParam->GetAreaObject(patterns[i]);
        QEL_ASSERT(object != NULL);
        const GS::UniString name = object != nullptr ? object->m_NameArray.m_CommonName : GS::UniString();
        const short check = i < checkItems.size() ? checkItems[i] : 0;
        columns.push_back(new CDlgOutputToWorksheetCheck(this, dialId, m_ListItem, 20, name.ToUStr(), 256, check));
    }
    columns.push_back(new CDGListItemParamCore(dialId, m_ListItem, 0, u"", 512, 0, 0));

    // Column positions saved under IDD are loaded before the list is initialised; DoMsgClose saves
    // them again.
    m_pListItemParamArray->LoadHeaderPosition(IDD);
    m_pListItemParamArray->InitializeList(false);
    bool sizeable = false, pushable = false, dragable = false;
    DGListGetHeaderFlags(dialId, m_ListItem, &sizeable, &pushable, &dragable);
    // Keeps the current sizing and dragging flags and only makes the header pushable.
    DGListSetHeaderFlags(dialId, m_ListItem, sizeable, true, dragable);
    // Only the name and filler columns, which have no check box, get the header font; k + 1 turns
    // the vector index into the 1-based column.
    for (std::size_t k = 0; k < columns.size(); ++k)
        if (columns[k]->m_EditItem == 0)
            DGListSetHeaderItemFont(dialId, m_ListItem, static_cast<short>(k + 1), kHeaderFont);
}

void CDlgOutputToWorksheet::SetListItem(short dialId)
{
    // One row per story plus the total row. For example, 4 stories need 5 rows: surplus rows are
    // deleted from the bottom and missing ones appended.
    const short wanted = static_cast<short>(m_FloorParamArray.size() + 1);
    while (DGListGetItemCount(dialId, m_ListItem) > wanted)
        DGListDeleteItem(dialId, m_ListItem, DGListGetItemCount(dialId, m_ListItem));
    while (DGListGetItemCount(dialId, m_ListItem) < wanted)
        DGListInsertItem(dialId, m_ListItem, DG_LIST_BOTTOM);

    // Row 1 is the last CFloorParam of the array. The rows hold pointers into m_FloorParamArray,
    // so the array must not be resized while the list holds them.
    short row = 1;
    for (auto floor = m_FloorParamArray.rbegin(); floor != m_FloorParamArray.rend(); ++floor, ++row)
        DGListSetItemUserData(dialId, m_ListItem, row, reinterpret_cast<DGUserData>(&*floor));
    // The total row carries no story; Func and DoMsgChangeCheck recognise it as the last row.
    DGListSetItemUserData(dialId, m_ListItem, wanted, 0);

    std::vector<CDGListItemParamCore*>& columns = m_pListItemParamArray->m_Items;
    // Check columns are drawn as text only (show true); column 1 gets the story name, or the total
    // row's title where there is no story.
    for (row = 1; row <= wanted; ++row) {
        for (std::size_t k = 0; k < columns.size(); ++k)
            if (columns[k]->m_EditItem != 0)
                columns[k]->Func(row, static_cast<short>(k + 1), true);
        auto* floor = reinterpret_cast<CFloorParam*>(DGListGetItemUserData(dialId, m_ListItem, row));
        DGListSetItemText(dialId, m_ListItem, row, 1,
                          floor != nullptr ? floor->m_FloorName : GS::UniString(u"建物面積表"));
    }
}

void CDlgOutputToWorksheet::DoMsgChange(short dialId, short item, long long)
{
    if (item == m_ListItem) {
        DoMsgChangeList(dialId);
        return;
    }
    switch (item) {
    case ITEM_TARGET_EXCEL:
    case ITEM_TARGET_CSV:
    case ITEM_TARGET_WORKSHEET:
        // Whichever button is on decides the target; with none on, the target stays as it was.
        if (DGGetItemValLong(dialId, ITEM_TARGET_EXCEL) != 0)
            m_OutputTarget = TARGET_EXCEL;
        if (DGGetItemValLong(dialId, ITEM_TARGET_CSV) != 0)
            m_OutputTarget = TARGET_CSV;
        if (DGGetItemValLong(dialId, ITEM_TARGET_WORKSHEET) != 0)
            m_OutputTarget = TARGET_WORKSHEET;
        EnableItem(dialId);
        return;
    case ITEM_EXCEL_TYPE:
        m_ExcelFileType = static_cast<int>(PopUpSelectedUserData(dialId, ITEM_EXCEL_TYPE));
        return;
    case ITEM_LAYOUT:
        m_OutputLayout = static_cast<int>(PopUpSelectedUserData(dialId, ITEM_LAYOUT));
        return;
    case ITEM_TUBO:
        m_bOutputTubo = DGGetItemValLong(dialId, ITEM_TUBO) != 0;
        return;
    case ITEM_AUTO_AREA:
        m_bOutputAutoArea = DGGetItemValLong(dialId, ITEM_AUTO_AREA) != 0;
        return;
    default:
        break;
    }
    // Any other item may be a pattern's check box, matched by its column's m_EditItem. The item !=
    // 0 test keeps columns without a box from matching.
    if (m_pListItemParamArray == nullptr)
        return;
    const std::vector<CDGListItemParamCore*>& columns = m_pListItemParamArray->m_Items;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (columns[k]->m_EditItem == item && item != 0) {
            DoMsgChangeCheck(dialId, static_cast<short>(k + 1), DGGetItemValLong(dialId, item) != 0);
            return;
        }
    }
}

void CDlgOutputToWorksheet::DoMsgChangeCheck(short dialId, short column, bool state)
{
    const std::vector<int> patterns = GetPatterns();
    // The same mapping as in Func: column 2 is pattern index 0, and the name and filler columns
    // fall outside it.
    const std::size_t index = static_cast<std::size_t>(column - 2);
    if (column < 2 || index >= patterns.size())
        return;
    const int code = patterns[index];
    // The new state applies to every selected row, not only the one under the box. Ticking removes
    // the pattern's code from each row's exclusion list, clearing it adds the code.
    const std::vector<short> rows = GetSelList(dialId);
    const short last = DGListGetItemCount(dialId, m_ListItem);

    CDlgProgress progress;
    progress.OpenProgress(GS::UniString(), true);
    progress.SetRange(static_cast<int>(rows.size()), "");
    CDGListItemParamCore* cell = m_pListItemParamArray->m_Items[static_cast<std::size_t>(column - 1)];
    for (short row : rows) {
        CTreeCodeArray* codes = nullptr;
        // The last row edits the document-wide total exclusions; other rows edit their story's
        // m_NoOutputTree.
        if (row == last) {
            codes = &m_TotalExcludeTrees;
        } else if (auto* floor = reinterpret_cast<CFloorParam*>(DGListGetItemUserData(dialId, m_ListItem, row))) {
            codes = &floor->m_NoOutputTree;
        }
        if (codes != nullptr) {
            if (state)
                codes->Erase(code);
            else
                codes->Add(code);
        }
        // Each edited row is redrawn as text, and SetList then runs once for the whole list.
        cell->Func(row, column, true);
        progress.StepIt();
    }
    progress.Close();
    m_pListItemParamArray->SetList(false);
}

void CDlgOutputToWorksheet::DoMsgResize(short dialId, DG::ResizeEventArg* arg)
{
    // Only the live Resizing message moves items. The list grows with the window, and OK and
    // Cancel move by the same amount, keeping their distance to the lower-right corner.
    if (arg == nullptr || arg->subMessage != DG::Resizing)
        return;
    DGBeginMoveGrowItems(dialId);
    DGGrowItem(dialId, m_ListItem, arg->hGrow, arg->vGrow);
    DGMoveItem(dialId, ITEM_OK, arg->hGrow, arg->vGrow);
    DGMoveItem(dialId, ITEM_CANCEL, arg->hGrow, arg->vGrow);
    DGEndMoveGrowItems(dialId);
}

short CDlgOutputToWorksheet::DoMsgListHeaderResize(short, short item, DG::ListBoxHeaderEventArg* arg)
{
    if (item == m_ListItem && m_pListItemParamArray != nullptr)
        return m_pListItemParamArray->DoMsgListHeaderResize(arg);
    return 0;
}

// Column positions are saved under IDD before the columns are freed; the item is returned
// unchanged as the dialog's result.
short CDlgOutputToWorksheet::DoMsgClose(short, short item)
{
    if (m_pListItemParamArray != nullptr)
        m_pListItemParamArray->SaveHeaderPosition(IDD);
    DeleteColumns();
    return item;
}
