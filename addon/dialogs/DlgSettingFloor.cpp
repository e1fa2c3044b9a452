/*
 * Two tick-list dialogs over the story list. CDlgSettingFloor edits its own copy of the stories:
 * rows hold pointers into that copy, and a tick either sets the story's m_bCalc flag or changes
 * the current pattern's code in the story's m_NoCalcTree. CDlgFloorCopy lists the calculated
 * stories other than the reference story and keeps one flag per story in m_TargetArray; each row
 * holds its story's offset from the first story's index. Each check column asks its dialog for a
 * row's tick, and SetTick writes a tick back.
 */
#include "addon/dialogs/DlgSettingFloor.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

constexpr short kCheckWidth = 30;
constexpr short kCenteredField = 256;
constexpr short kLastField = 512;

// Items of the stories dialog.
constexpr short kCalcByFloor = 3;
constexpr short kFloorCheck = 4;
constexpr short kFloorList = 5;
constexpr short kFloorNameWidth = 50;

// Items of the copy dialog.
constexpr short kRefFloorPopUp = 4;
constexpr short kCopyCheck = 6;
constexpr short kCopyList = 7;
constexpr short kCopyNameWidth = 200;

// 0 when GetTree gives no tree.
int TreeCode(CQuadratureParam* param)
{
    const CAreaTree* tree = param->GetTree();
    return tree != nullptr ? tree->m_AreaCode : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Stories to compute

CDlgSettingFloorCheck::CDlgSettingFloorCheck(short dialId, short listItem, short checkItem,
                                             CDlgSettingFloor* dialog)
    : CDlgCheckColumn(dialId, listItem, kCheckWidth, u"", kCenteredField, checkItem), m_pDialog(dialog)
{
}

std::optional<bool> CDlgSettingFloorCheck::RowTick(short row)
{
    // Rows past the list's end, or rows without a story pointer, give no tick value.
    if (row > DGListGetItemCount(m_DialogID, m_ListItem))
        return std::nullopt;
    // The user data is a pointer into the dialog's copy, set when the rows are filled.
    const auto* floor = reinterpret_cast<const CFloorParam*>(DGListGetItemUserData(m_DialogID, m_ListItem, row));
    if (floor == nullptr)
        return std::nullopt;
    return m_pDialog->IsTicked(*floor);
}

// The story list is copied, so ticks change m_FloorParamArray and not the parameter's own list.
CDlgSettingFloor::CDlgSettingFloor(CQuadratureParam* param)
    : CDlgCheckRows(32525, kFloorCheck, kFloorList), m_pParam(param), m_FloorParamArray(param->m_FloorParamArray)
{
}

int CDlgSettingFloor::CurrentTreeCode() const
{
    return TreeCode(m_pParam);
}

bool CDlgSettingFloor::IsTicked(const CFloorParam& floor) const
{
    return floor.IsCalc(&m_FloorParamArray, CurrentTreeCode());
}

void CDlgSettingFloor::DoMsgInit(short dialId)
{
    DGSetItemValLong(dialId, kCalcByFloor, m_FloorParamArray.m_bCalcByFloor ? 1 : 0);
    DGHideItem(dialId, kFloorCheck);
    SetHeaderList(dialId);
    SetListItem(dialId);
    Refresh();
}

void CDlgSettingFloor::SetHeaderList(short dialId)
{
    MakeColumns(dialId, {new CDlgSettingFloorCheck(dialId, kFloorList, kFloorCheck, this),
                         new CDGListItemParamCore(dialId, kFloorList, kFloorNameWidth, u"名前", kLastField, 0, 0),
                         new CDGListItemParamCore(dialId, kFloorList, 0, u"", kLastField, 0, 0)});
}

void CDlgSettingFloor::SetListItem(short dialId)
{
    const short count = static_cast<short>(m_FloorParamArray.size());
    dlgcheck::SetRowCount(dialId, kFloorList, count);
    for (short row = 1; row <= count; ++row) {
        // Rows run from the last story down: with 3 stories, row 1 is story 2 and row 3 is story
        // 0.
        CFloorParam& floor = m_FloorParamArray[static_cast<std::size_t>(count - row)];
        // Rows keep pointers into the copy, so the copy must not be resized while the list shows
        // them.
        DGListSetItemUserData(dialId, kFloorList, row, reinterpret_cast<DGUserData>(&floor));
        SetListItem(dialId, row);
    }
}

CFloorParam* CDlgSettingFloor::RowFloor(short dialId, short row) const
{
    if (row < 1 || row > DGListGetItemCount(dialId, kFloorList))
        return nullptr;
    return reinterpret_cast<CFloorParam*>(DGListGetItemUserData(dialId, kFloorList, row));
}

void CDlgSettingFloor::SetListItem(short dialId, short row)
{
    const CFloorParam* floor = RowFloor(dialId, row);
    if (floor == nullptr || m_pListItemParamArray == nullptr)
        return;
    // The tick column's handler runs for the row first, and then the story's name goes into column
    // 2.
    m_pListItemParamArray->m_Items[0]->Func(row, 1, true);
    DGListSetItemText(dialId, kFloorList, row, 2, floor->m_FloorName);
}

void CDlgSettingFloor::SetTick(short dialId, short row, bool on)
{
    CFloorParam* floor = RowFloor(dialId, row);
    if (floor == nullptr)
        return;
    // In by-story mode each story keeps one flag. Otherwise each story keeps the codes of the
    // patterns it leaves out, so ticking removes the current code and unticking adds it.
    if (m_FloorParamArray.m_bCalcByFloor) {
        floor->m_bCalc = on;
        return;
    }
    // Without a current pattern there is no code to leave out.
    const int code = CurrentTreeCode();
    if (code == 0)
        return;
    if (on)
        floor->m_NoCalcTree.Erase(code);
    else
        floor->m_NoCalcTree.Add(code);
}

void CDlgSettingFloor::DoMsgChange(short dialId, short item, long long msgData)
{
    // Switching the mode changes what every tick means, so every row is redrawn and the list
    // refreshed.
    if (item == kCalcByFloor) {
        m_FloorParamArray.m_bCalcByFloor = dlgcheck::IsChecked(dialId, kCalcByFloor);
        for (short row = 1; row <= DGListGetItemCount(dialId, kFloorList); ++row)
            SetListItem(dialId, row);
        Refresh();
        return;
    }
    CDlgCheckRows::DoMsgChange(dialId, item, msgData);
}

// ---------------------------------------------------------------------------
// Copy of the reference story

CDlgFloorCopyCheck::CDlgFloorCopyCheck(short dialId, short listItem, short checkItem, CDlgFloorCopy* dialog)
    : CDlgCheckColumn(dialId, listItem, kCheckWidth, u"", kCenteredField, checkItem), m_pDialog(dialog)
{
}

std::optional<bool> CDlgFloorCopyCheck::RowTick(short row)
{
    // Rows without a valid position give no tick value.
    const int position = m_pDialog->RowPosition(m_DialogID, row);
    if (position < 0)
        return std::nullopt;
    return static_cast<bool>(m_pDialog->m_TargetArray[static_cast<std::size_t>(position)]);
}

CDlgFloorCopy::CDlgFloorCopy(CQuadratureParam* param)
    : CDlgCheckRows(32523, kCopyCheck, kCopyList), m_RefFloor(CGSUtil::GetActStory()),
      m_TargetArray(param->m_FloorParamArray.size(), false), m_pFloorParamArray(&param->m_FloorParamArray),
      m_pParam(param)
{
}

int CDlgFloorCopy::RowPosition(short dialId, short row) const
{
    if (row < 1 || row > DGListGetItemCount(dialId, kCopyList))
        return -1;
    // User data is the story's offset from the first story's index. It is used directly as a
    // position in the list and in m_TargetArray, and an offset outside m_TargetArray gives -1.
    const auto position = static_cast<long long>(DGListGetItemUserData(dialId, kCopyList, row));
    if (position < 0 || position >= static_cast<long long>(m_TargetArray.size()))
        return -1;
    return static_cast<int>(position);
}

void CDlgFloorCopy::DoMsgInit(short dialId)
{
    const int code = TreeCode(m_pParam);
    // The reference pop-up offers only the stories calculated for the current pattern, each
    // carrying its story index.
    for (const CFloorParam& floor : *m_pFloorParamArray)
        if (floor.IsCalc(m_pFloorParamArray, code))
            PopUpInsert(dialId, kRefFloorPopUp, floor.m_FloorName, floor.m_FloorIndex);
    SetHeaderList(dialId);
    Refresh();
    // Selection goes by story index; if the reference story is not offered, no entry is selected.
    PopUpSelectItemUserData(dialId, kRefFloorPopUp, m_RefFloor);
    EnableItem(dialId);

    if (!m_pFloorParamArray->empty()) {
        const short first = m_pFloorParamArray->front().m_FloorIndex;
        // The walk runs from the back so that higher stories come first; the reference story and
        // stories not calculated are left out.
        for (auto it = m_pFloorParamArray->rbegin(); it != m_pFloorParamArray->rend(); ++it) {
            if (it->m_FloorIndex == m_RefFloor || !it->IsCalc(m_pFloorParamArray, code))
                continue;
            DGListInsertItem(dialId, kCopyList, DG_LIST_BOTTOM);
            const short row = DGListGetItemCount(dialId, kCopyList);
            // For example, with a first index of -2, story 1 is stored as 3.
            DGListSetItemUserData(dialId, kCopyList, row, static_cast<DGUserData>(it->m_FloorIndex - first));
            SetListItem(dialId, row);
        }
    }
    DGHideItem(dialId, kCopyCheck);
}

void CDlgFloorCopy::SetHeaderList(short dialId)
{
    MakeColumns(dialId, {new CDlgFloorCopyCheck(dialId, kCopyList, kCopyCheck, this),
                         new CDGListItemParamCore(dialId, kCopyList, kCopyNameWidth, u"名前", 0, 0, 0),
                         new CDGListItemParamCore(dialId, kCopyList, 0, u"", kLastField, 0, 0)});
}

void CDlgFloorCopy::SetListItem(short dialId, short row)
{
    const int position = RowPosition(dialId, row);
    if (position < 0 || m_pListItemParamArray == nullptr)
        return;
    m_pListItemParamArray->m_Items[0]->Func(row, 1, true);
    DGListSetItemText(dialId, kCopyList, row, 2, (*m_pFloorParamArray)[static_cast<std::size_t>(position)].m_FloorName);
}

void CDlgFloorCopy::SetTick(short dialId, short row, bool on)
{
    const int position = RowPosition(dialId, row);
    // A row without a valid position changes no flag.
    if (position >= 0)
        m_TargetArray[static_cast<std::size_t>(position)] = on;
}

void CDlgFloorCopy::EnableItem(short dialId)
{
    // The reference pop-up is always disabled, so the reference stays the story chosen at
    // construction.
    DGDisableItem(dialId, kRefFloorPopUp);
}

void CDlgFloorCopy::DoMsgTrack(short, short, long long) {}
