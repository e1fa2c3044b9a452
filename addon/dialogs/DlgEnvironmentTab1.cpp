/*
 * Edits the array of rounding sets in place. Each entry of the set pop-up carries the set's ID as
 * user data, and GetSelected finds the set by that ID. DoMsgInit fills the choice pop-ups once.
 * UpdateData(false) lists the sets again, and UpdateData2(false) shows the selected set. Each
 * pop-up change is written straight into the selected set, so saving has nothing left to do.
 */
#include "addon/dialogs/DlgEnvironmentTab1.hpp"

#include "addon/dialogs/DlgEditName.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace {

// Adds one entry for each digit from `from` up to GetDigitMax, with the digit as user data. For
// example, from = 2 and a maximum of 4 give three entries, 2, 3 and 4.
void FillDigits(short dialId, short item, int from)
{
    for (int d = from; d <= CQuadratureParam::GetDigitMax(); ++d)
        CDGDlgCore::PopUpInsert(dialId, item, GS::UniString::Printf("小数点第%d位", d), d);
}

} // namespace

CDlgEnvironmentTab1::CDlgEnvironmentTab1(CQuadratureParam* param, CRoundTypeParamArray* sets)
    : CDGDlgTabCore(IDD), m_pParam(param), m_pRoundTypeParamArray(sets)
{
}

void CDlgEnvironmentTab1::DoMsgInit()
{
    const short dialId = m_DialogID;
    for (const CPaiTable& pai : m_pParam->m_PaiTable)
        CDGDlgCore::PopUpInsert(dialId, ITEM_PAI, pai.GetStr(), pai.m_PaiCode);
    const short typeItems[] = {ITEM_AREA1_TYPE, ITEM_LIST_TYPE, ITEM_ANGLE_TYPE, ITEM_LENGTH_TYPE, ITEM_FIXED_TYPE};
    // The none and default types are skipped. The same list fills all five type pop-ups, the fixed
    // one included.
    for (const CRoundTypeTable& type : m_pParam->m_RoundTypeTable) {
        if (type.m_Code == CRoundTypeTable::ROUNDTYPE_NONE || type.m_Code == CRoundTypeTable::ROUNDTYPE_DEFAULT)
            continue;
        for (short item : typeItems)
            CDGDlgCore::PopUpInsert(dialId, item, type.m_Name, type.m_Code);
    }
    // Only the area pop-up starts at digit 0. The list and angle pop-ups start at GetDigitMin.
    FillDigits(dialId, ITEM_AREA1_DIGIT, 0);
    FillDigits(dialId, ITEM_LIST_DIGIT, CQuadratureParam::GetDigitMin());
    FillDigits(dialId, ITEM_ANGLE_DIGIT, CQuadratureParam::GetDigitMin());
    // Length offers only user data 4 and 3, and UpdateData2 looks up the length rule's digit among
    // them.
    CDGDlgCore::PopUpInsert(dialId, ITEM_LENGTH_DIGIT, GS::UniString("0.1mm単位", CC_UTF8), 4);
    CDGDlgCore::PopUpInsert(dialId, ITEM_LENGTH_DIGIT, GS::UniString("1mm単位", CC_UTF8), 3);
    UpdateData(false);
    SetEnableItem();
}

// The set pop-up lists the sets in array order, which lets a 1-based position minus one index the
// array in DoRename and DoDelete.
void CDlgEnvironmentTab1::SetListItem()
{
    DGPopUpDeleteItem(m_DialogID, ITEM_SETS, DG_ALL_ITEMS);
    for (const CRoundTypeParam& set : *m_pRoundTypeParamArray)
        CDGDlgCore::PopUpInsert(m_DialogID, ITEM_SETS, set.m_Name, set.m_ID);
}

bool CDlgEnvironmentTab1::UpdateData(bool save)
{
    // Edits are already written into the sets by DoMsgChange.
    if (save)
        return true;
    SetListItem();
    // Selects the entry whose user data, the set ID, is 0.
    CDGDlgCore::PopUpSelectItemUserData(m_DialogID, ITEM_SETS, 0);
    return UpdateData2(false);
}

CRoundTypeParam* CDlgEnvironmentTab1::GetSelected()
{
    // Returns null when no listed set has the selected ID.
    return m_pRoundTypeParamArray->Search(
        static_cast<int>(CDGDlgCore::PopUpSelectedUserData(m_DialogID, ITEM_SETS)));
}

bool CDlgEnvironmentTab1::UpdateData2(bool save)
{
    if (save)
        return true;
    const short dialId = m_DialogID;
    // With no set selected, the pop-ups keep what they showed before.
    if (CRoundTypeParam* set = GetSelected()) {
        DGEnableItem(dialId, ITEM_PAI);
        DGEnableItem(dialId, ITEM_ANGLE_DIGIT);
        const CRoundTypeItem* rules[] = {&set->m_Area1RoundType, &set->m_Area2ListRoundType,
                                         &set->m_AngleRoundType, &set->m_LengthRoundType};
        const short typeItems[] = {ITEM_AREA1_TYPE, ITEM_LIST_TYPE, ITEM_ANGLE_TYPE, ITEM_LENGTH_TYPE};
        const short digitItems[] = {ITEM_AREA1_DIGIT, ITEM_LIST_DIGIT, ITEM_ANGLE_DIGIT, ITEM_LENGTH_DIGIT};
        for (int i = 0; i < 4; ++i)
            CDGDlgCore::PopUpSelectItemUserData(dialId, typeItems[i], rules[i]->m_RoundType);
        // The fixed type always shows round down, and SetEnableItem keeps it disabled.
        CDGDlgCore::PopUpSelectItemUserData(dialId, ITEM_FIXED_TYPE, CRoundTypeTable::ROUNDTYPE_DOWN);
        for (int i = 0; i < 4; ++i)
            CDGDlgCore::PopUpSelectItemUserData(dialId, digitItems[i], rules[i]->m_Digit);
        CDGDlgCore::PopUpSelectItemUserData(dialId, ITEM_PAI, set->m_PaiCode);
        DGSetItemValLong(dialId, ITEM_NEXT_DIGIT, set->m_bNextDigitOnly ? 1 : 0);
    }
    SetEnableItem();
    return true;
}

void CDlgEnvironmentTab1::SetEnableItem()
{
    // The states do not depend on the selection: the fixed type is always disabled and the others
    // always enabled.
    DGDisableItem(m_DialogID, ITEM_FIXED_TYPE);
    for (short item : {ITEM_NEW, ITEM_RENAME, ITEM_DELETE, ITEM_AREA1_DIGIT, ITEM_PAI})
        DGEnableItem(m_DialogID, item);
}

void CDlgEnvironmentTab1::DoMsgChange(short item, long long)
{
    const short dialId = m_DialogID;
    // Switching sets only shows the newly selected set.
    if (item == ITEM_SETS) {
        UpdateData2(false);
        return;
    }
    CRoundTypeParam* set = GetSelected();
    if (set != nullptr) {
        // Every item's value is read as pop-up user data. The next-digit check box instead reads
        // its own value below.
        const int value = static_cast<int>(CDGDlgCore::PopUpSelectedUserData(dialId, item));
        switch (item) {
        case ITEM_AREA1_TYPE: set->m_Area1RoundType.m_RoundType = value; break;
        case ITEM_AREA1_DIGIT: set->m_Area1RoundType.m_Digit = value; break;
        case ITEM_LIST_TYPE: set->m_Area2ListRoundType.m_RoundType = value; break;
        case ITEM_LIST_DIGIT: set->m_Area2ListRoundType.m_Digit = value; break;
        case ITEM_ANGLE_TYPE: set->m_AngleRoundType.m_RoundType = value; break;
        case ITEM_ANGLE_DIGIT: set->m_AngleRoundType.m_Digit = value; break;
        case ITEM_LENGTH_TYPE: set->m_LengthRoundType.m_RoundType = value; break;
        case ITEM_LENGTH_DIGIT: set->m_LengthRoundType.m_Digit = value; break;
        case ITEM_PAI: set->m_PaiCode = value; break;
        case ITEM_NEXT_DIGIT: set->m_bNextDigitOnly = DGGetItemValLong(dialId, item) != 0; break;
        default: break;
        }
    }
    SetEnableItem();
}

void CDlgEnvironmentTab1::DoMsgClick(short item, long long)
{
    switch (item) {
    case ITEM_NEW: DoInsert(); break;
    case ITEM_RENAME: DoRename(); break;
    case ITEM_DELETE: DoDelete(); break;
    default: break;
    }
}

void CDlgEnvironmentTab1::DoMsgTrack(short, long long) {}

void CDlgEnvironmentTab1::DoMsgClose() {}

// Appends a set with the standard rules under a new name, then selects it.
void CDlgEnvironmentTab1::DoInsert()
{
    CDlgEditName dlg;
    for (const CRoundTypeParam& set : *m_pRoundTypeParamArray)
        dlg.m_NameArray.push_back(set.m_Name);
    if (dlg.DoModal() != DG_OK)
        return;
    CRoundTypeParamArray& sets = *m_pRoundTypeParamArray;
    // IDs grow from m_MaxID, and DoDelete never lowers it, so a deleted set's ID is not given out
    // again. For example, m_MaxID 5 with three sets gives the new set ID 6, selected as item 4.
    ++sets.m_MaxID;
    // The values of the standard set.
    CRoundTypeParam set(sets.m_MaxID, u"", CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 6),
                        CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2),
                        CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2),
                        CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 4), 1);
    set.m_Name = dlg.m_Name;
    set.m_bNextDigitOnly = true;
    sets.push_back(set);
    SetListItem();
    DGPopUpSelectItem(m_DialogID, ITEM_SETS, DGPopUpGetItemCount(m_DialogID, ITEM_SETS));
    UpdateData2(false);
}

void CDlgEnvironmentTab1::DoRename()
{
    CRoundTypeParamArray& sets = *m_pRoundTypeParamArray;
    // Pop-up positions count from 1. Anything outside the array is ignored.
    const short pos = DGPopUpGetSelected(m_DialogID, ITEM_SETS);
    if (pos < 1 || pos > static_cast<short>(sets.size()))
        return;
    CDlgEditName dlg;
    dlg.m_Name = sets[pos - 1].m_Name;
    // The set's own name is left out, so keeping it unchanged passes the check.
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (static_cast<short>(i + 1) != pos)
            dlg.m_NameArray.push_back(sets[i].m_Name);
    if (dlg.DoModal() != DG_OK)
        return;
    sets[pos - 1].m_Name = dlg.m_Name;
    SetListItem();
    DGPopUpSelectItem(m_DialogID, ITEM_SETS, pos);
}

void CDlgEnvironmentTab1::DoDelete()
{
    CRoundTypeParamArray& sets = *m_pRoundTypeParamArray;
    const short pos = DGPopUpGetSelected(m_DialogID, ITEM_SETS);
    if (pos < 1 || pos > static_cast<short>(sets.size()))
        return;
    const int id = sets[pos - 1].m_ID;
    // Only the open document's patterns count: stored patterns are not
    // asked.
    for (const CAreaTree& pattern : m_pParam->m_AreaTree2.m_Child) {
        if (pattern.m_RoundTypeParamID == id) {
            GSWriteReport(GS::UniString("選択した端数処理テーブルは使用中です\n削除することができません", CC_UTF8));
            return;
        }
    }
    // Reached only when no pattern of the open document uses the set's ID.
    sets.erase(sets.begin() + (pos - 1));
    SetListItem();
    const short count = DGPopUpGetItemCount(m_DialogID, ITEM_SETS);
    // The same position stays selected, or the last one when the removed set was last. For
    // example, deleting item 3 of 3 leaves 2 items and selects 2.
    DGPopUpSelectItem(m_DialogID, ITEM_SETS, pos <= count ? pos : count);
    UpdateData2(false);
}
