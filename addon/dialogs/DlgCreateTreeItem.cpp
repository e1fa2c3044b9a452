/*
 * Runs the dialog for a new calculation-tree node. Both rounding rules get type and digit popups,
 * and on OK the name, the rules and the kind are read back and checked before the caller may use
 * them.
 */
#include "addon/dialogs/DlgCreateTreeItem.hpp"

#include "addon/dialogs/DlgRoundRule.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace {

constexpr short kElementRadio = 5;
constexpr short kFolderRadio = 6;
constexpr short kNameEdit = 8;
constexpr short kAllFloorType = 11;
constexpr short kAllFloorDigit = 12;
constexpr short kFloorType = 14;
constexpr short kFloorDigit = 15;

} // namespace

CDlgCreateTreeItem::CDlgCreateTreeItem(CQuadratureParam* param) : CDGDlgCore(32526), m_pParam(param) {}

void CDlgCreateTreeItem::DoMsgInit(short dialId)
{
    SetDialogSize(dialId, 0, 0);
    dlgrule::FillTypePopUp(dialId, kAllFloorType, m_pParam, 0, dlgrule::Offer::NoDefault);
    dlgrule::FillTypePopUp(dialId, kFloorType, m_pParam, 0, dlgrule::Offer::NoDefault);
    dlgrule::FillDigitPopUp(dialId, kAllFloorDigit);
    dlgrule::FillDigitPopUp(dialId, kFloorDigit);
    UpdateData(dialId, false);
}

bool CDlgCreateTreeItem::UpdateData(short dialId, bool save)
{
    if (!save) {
        DGSetItemText(dialId, kNameEdit, m_Name);
        dlgrule::SelectRule(dialId, kAllFloorType, kAllFloorDigit, m_AllFloorRoundType);
        dlgrule::SelectRule(dialId, kFloorType, kFloorDigit, m_FloorRoundType);
        return true;
    }
    m_Name = DGGetItemText(dialId, kNameEdit);
    m_AllFloorRoundType = dlgrule::ReadRule(dialId, kAllFloorType, kAllFloorDigit);
    m_FloorRoundType = dlgrule::ReadRule(dialId, kFloorType, kFloorDigit);
    // The kind starts as none; if both radios are on, the folder one wins.
    m_Kind = KIND_NONE;
    if (DGGetItemValLong(dialId, kElementRadio) != 0)
        m_Kind = KIND_ELEMENT;
    if (DGGetItemValLong(dialId, kFolderRadio) != 0)
        m_Kind = KIND_FOLDER;

    // The checks run in this order and only the first failure is reported: no kind, then a rule
    // whose type is none, then an empty name. A failure returns false after the report, with the
    // members already overwritten by the fields.
    const char16_t* refusal = nullptr;
    if (m_Kind == KIND_NONE)
        refusal = u"タイプを選択してください";
    else if (m_AllFloorRoundType.m_RoundType == CRoundTypeTable::ROUNDTYPE_NONE ||
             m_FloorRoundType.m_RoundType == CRoundTypeTable::ROUNDTYPE_NONE)
        refusal = u"端数処理を選択してください";
    else if (m_Name.IsEmpty())
        refusal = u"名前を入力してください";
    if (refusal == nullptr)
        return true;
    GSWriteReport(GS::UniString(refusal));
    return false;
}

// Changes are not tracked: every value is read at save.
void CDlgCreateTreeItem::DoMsgChange(short, short, long long) {}

short CDlgCreateTreeItem::DoMsgClose(short, short item)
{
    return item;
}
