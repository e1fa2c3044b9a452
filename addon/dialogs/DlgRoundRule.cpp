/*
 * Fills and reads the two rule pop-ups. Type entries carry their code and digit entries their
 * digit as user data, so selecting and reading go by value, not by position.
 */
#include "addon/dialogs/DlgRoundRule.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "platform/dialogs/DGDlgCore.hpp"

namespace dlgrule {

namespace {

bool IsRealType(int type)
{
    return type == CRoundTypeTable::ROUNDTYPE_HALFUP || type == CRoundTypeTable::ROUNDTYPE_DOWN ||
           type == CRoundTypeTable::ROUNDTYPE_UP;
}

// The offer is checked first, so NoDefault ignores the stored type.
bool Offered(int code, int storedType, Offer offer)
{
    if (offer == Offer::NoDefault)
        return code != CRoundTypeTable::ROUNDTYPE_DEFAULT;
    if (IsRealType(storedType))
        return IsRealType(code);
    if (storedType == CRoundTypeTable::ROUNDTYPE_DEFAULT)
        return code != CRoundTypeTable::ROUNDTYPE_NONE;
    return true;
}

} // namespace

void FillTypePopUp(short dialId, short item, CQuadratureParam* param, int storedType, Offer offer)
{
    // Entries keep the table's order, and each one carries its code.
    for (const CRoundTypeTable& entry : param->m_RoundTypeTable)
        if (Offered(entry.m_Code, storedType, offer))
            CDGDlgCore::PopUpInsert(dialId, item, entry.m_Name, entry.m_Code);
}

void FillDigitPopUp(short dialId, short item)
{
    // Digits run over the inclusive range from GetDigitMin to GetDigitMax, each entry carrying its
    // own digit.
    for (int d = CQuadratureParam::GetDigitMin(); d <= CQuadratureParam::GetDigitMax(); ++d)
        CDGDlgCore::PopUpInsert(dialId, item,
                                GS::UniString(u"小数点第") + GS::UniString::Printf("%d", d) + GS::UniString(u"位"), d);
}

void SelectRule(short dialId, short typeItem, short digitItem, const CRoundTypeItem& rule)
{
    CDGDlgCore::PopUpSelectItemUserData(dialId, typeItem, rule.m_RoundType);
    CDGDlgCore::PopUpSelectItemUserData(dialId, digitItem, rule.m_Digit);
}

CRoundTypeItem ReadRule(short dialId, short typeItem, short digitItem)
{
    // Both selections are read as user data and cast back to the rule's types.
    return CRoundTypeItem(
        static_cast<CRoundTypeTable::ROUNDTYPE>(CDGDlgCore::PopUpSelectedUserData(dialId, typeItem)),
        static_cast<int>(CDGDlgCore::PopUpSelectedUserData(dialId, digitItem)));
}

} // namespace dlgrule
