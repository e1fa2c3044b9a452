/*
 * Runs the two automatic-area dialogs and one empty dialog. The creation dialog fills its mark and
 * numbering popups from the document's tables, mirrors the cut type, frame and direction choices
 * into m_AutoCutType, and keeps m_StartNo (0-based) in step with the 1-based start field and its
 * preview. Picking a mark or a numbering resets the start to the active story's next free number.
 * The release dialog maps one check box to m_bDeleteArea1.
 */
#include "addon/dialogs/DlgAutoArea.hpp"

#include "addon/dialogs/DlgRenumbering.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

// Items of the creation dialog.
constexpr short kCutRadioFirst = 4;  // 4 to 7: cut types 1 to 4
constexpr short kCutRadioLast = 7;
// The frame radio pair stands for m_AutoCutType.m_bCross: off shows false, on shows true.
constexpr short kFrameOff = 8;
constexpr short kFrameOn = 9;
constexpr short kMainDirection = 10;
constexpr short kAllContours = 11;
constexpr short kMarkPopUp = 12;
constexpr short kNumberingPopUp = 13;
// Shows m_StartNo + 1, so a field value of 1 is item index 0.
constexpr short kStartEdit = 15;
constexpr short kPreview = 16;

// Item of the release dialog.
constexpr short kDeleteFigures = 5;

} // namespace

// ---------------------------------------------------------------------------
// Creation

CDlgAutoAreaCreate::CDlgAutoAreaCreate(CQuadratureParam* param) : CDGDlgCore(32504), m_pParam(param) {}

void CDlgAutoAreaCreate::DoMsgInit(short dialId)
{
    SetDialogSize(dialId, 0, 0);
    // Entries of code 0 (the NONE rows) are left out, and each entry's code becomes its popup user
    // data, which DoMsgChange casts back to the enum.
    for (const CItemType1Table& entry : m_pParam->m_ItemType1Table)
        if (entry.m_Code != 0)
            PopUpInsert(dialId, kMarkPopUp, entry.m_Text, entry.m_Code);
    for (const CItemType2Table& entry : m_pParam->m_ItemType2Table)
        if (entry.m_Code != 0)
            PopUpInsert(dialId, kNumberingPopUp, entry.m_Text, entry.m_Code);
    // Item numbers begin at 1.
    DGSetItemMinLong(dialId, kStartEdit, 1);
    // The fields are set from the members first, because the preview and the enabling that follow
    // read the start number and the cut radios.
    UpdateData(dialId, false);
    ShowNo(dialId);
    EnableItem(dialId);
}

bool CDlgAutoAreaCreate::UpdateData(short dialId, bool save)
{
    // On save only the cut type and the all-contours box are read; the frame, direction, popup and
    // start values reach the members as they change in DoMsgChange. Radio k of 4..7 gives type k −
    // 3, and if no radio is on, m_Type keeps its value.
    if (save) {
        for (short item = kCutRadioFirst; item <= kCutRadioLast; ++item)
            if (DGGetItemValLong(dialId, item) != 0)
                m_AutoCutType.m_Type = static_cast<CAutoCutType::AUTOCUTTYPE>(item - kCutRadioFirst + 1);
        m_AutoCutType.m_bHole = DGGetItemValLong(dialId, kAllContours) != 0;
        return true;
    }
    for (short item = kCutRadioFirst; item <= kCutRadioLast; ++item)
        DGSetItemValLong(dialId, item, m_AutoCutType.m_Type == item - kCutRadioFirst + 1 ? 1 : 0);
    DGSetItemValLong(dialId, kAllContours, m_AutoCutType.m_bHole ? 1 : 0);
    DGSetItemValLong(dialId, kStartEdit, m_StartNo + 1);
    DGSetItemValLong(dialId, kFrameOff, m_AutoCutType.m_bCross ? 0 : 1);
    DGSetItemValLong(dialId, kFrameOn, m_AutoCutType.m_bCross ? 1 : 0);
    DGSetItemValLong(dialId, kMainDirection, m_AutoCutType.m_bMainDirection ? 1 : 0);
    PopUpSelectItemUserData(dialId, kMarkPopUp, m_ItemType1);
    PopUpSelectItemUserData(dialId, kNumberingPopUp, m_ItemType2);
    return true;
}

void CDlgAutoAreaCreate::ShowNo(short dialId)
{
    ShowItemNoPreview(dialId, kPreview, m_ItemType2, m_StartNo);
}

void CDlgAutoAreaCreate::EnableItem(short dialId)
{
    CDGDlgCore::EnableItem(dialId, 6, true);
    CDGDlgCore::EnableItem(dialId, kCutRadioLast, true);
    CDGDlgCore::EnableItem(dialId, kAllContours, true);
    // The frame pair and the direction box take part only while the last cut radio (type 4) is on;
    // items 6 and 7 and the all-contours box are always enabled.
    const bool mainDirection = DGGetItemValLong(dialId, kCutRadioLast) != 0;
    for (short item : {kFrameOff, kFrameOn, kMainDirection})
        CDGDlgCore::EnableItem(dialId, item, mainDirection);
}

int CDlgAutoAreaCreate::NextItemNo() const
{
    // With no floor entry for the active story, the start falls back to 0.
    const CFloorParam* floor = m_pParam->m_FloorParamArray.Search(CGSUtil::GetActStory());
    if (floor == nullptr)
        return 0;
    return floor->m_Area1ObjectArray.GetMaxItemNo(m_pParam, m_ItemType1, m_ItemType2) + 1;
}

void CDlgAutoAreaCreate::DoMsgChange(short dialId, short item, long long)
{
    switch (item) {
    case kFrameOff:
        m_AutoCutType.m_bCross = false;
        break;
    case kFrameOn:
        m_AutoCutType.m_bCross = true;
        break;
    case kMainDirection:
        m_AutoCutType.m_bMainDirection = DGGetItemValLong(dialId, kMainDirection) != 0;
        break;
    case kMarkPopUp:
    case kNumberingPopUp:
        if (item == kMarkPopUp)
            m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(PopUpSelectedUserData(dialId, kMarkPopUp));
        else
            m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(PopUpSelectedUserData(dialId, kNumberingPopUp));
        // A mark or numbering change replaces any typed start with the next free number.
        m_StartNo = NextItemNo();
        DGSetItemValLong(dialId, kStartEdit, m_StartNo + 1);
        ShowNo(dialId);
        break;
    case kStartEdit:
        m_StartNo = DGGetItemValLong(dialId, kStartEdit) - 1;
        ShowNo(dialId);
        break;
    default:
        break;
    }
    EnableItem(dialId);
}

void CDlgAutoAreaCreate::DoMsgTrack(short, short, long long) {}

short CDlgAutoAreaCreate::DoMsgClick(short dialId, short item, long long)
{
    if (item == DG_OK)
        UpdateData(dialId, true);
    return item == DG_OK || item == DG_CANCEL ? item : 0;
}

short CDlgAutoAreaCreate::DoMsgClose(short, short item)
{
    return item;
}

// ---------------------------------------------------------------------------
// Release

CDlgAutoAreaRelease::CDlgAutoAreaRelease() : CDlgModalCore(32529) {}

bool CDlgAutoAreaRelease::UpdateData(short dialId, bool save)
{
    if (save)
        m_bDeleteArea1 = DGGetItemValLong(dialId, kDeleteFigures) != 0;
    else
        DGSetItemValLong(dialId, kDeleteFigures, m_bDeleteArea1 ? 1 : 0);
    return true;
}

// ---------------------------------------------------------------------------
// A dialog without fields

CDlgGetElement::CDlgGetElement() : CDlgModalCore(32527) {}
