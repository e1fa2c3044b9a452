/*
 * Edits one CAttributeCommonParam record, chosen by the pair m_ItemType1 and m_ItemType2. The two
 * pop-ups, filled in InitOwn, choose the pair. ChangeOwn stores the chosen code and calls
 * UpdateData(false). Every entry point calls GetAttrCommon again, so the record is looked up fresh
 * rather than carried over from an earlier call. The empty-fill-pen checkbox belongs to the
 * environment, not to any record.
 */
#include "addon/dialogs/DlgEnvironmentTab8.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "platform/dialogs/DGDlgCore.hpp"

// Takes the common-parameter array out of env, so env must be non-null when the page is built.
CDlgEnvironmentTab8::CDlgEnvironmentTab8(CQuadratureParam* param, CEnvParam* env)
    : CDlgFieldsPage(IDD), m_pParam(param), m_pAttributeCommonParamArray(&env->m_AttributeCommonParamArray),
      m_pEnvParam(env)
{
}

CAttributeCommonParam* CDlgEnvironmentTab8::GetAttrCommon()
{
    // The result is also cached in m_pAttributeCommonParam. Searching on every call keeps the page
    // on the array's current contents.
    m_pAttributeCommonParam = m_pAttributeCommonParamArray->Search(m_ItemType1, m_ItemType2);
    return m_pAttributeCommonParam;
}

void CDlgEnvironmentTab8::Fields(CDlgPageFields& fields)
{
    CAttributeCommonParam& record = *GetAttrCommon();
    fields.Pen(7, 8, record.m_SymbolPen);
    fields.Font(10, record.m_SymbolFont);
    fields.Real(12, record.m_SymbolSize);
    fields.Check(14, record.m_bSizeShow);
    fields.Real(16, record.m_DimSize);
    fields.Fill(18, record.m_Fill);
    fields.Pen(20, 21, record.m_ContPen);
    // Fill pens may be empty.
    fields.Pen(23, 24, record.m_FillPen, APIUserControlType_PenWithNull);
    fields.Pen(26, 27, record.m_FillBackPen, APIUserControlType_PenWithNull);
    // This switch lives on the environment, so it reads the same whichever pair is chosen.
    fields.Check(28, m_pEnvParam->m_bNoFillPen);
}

void CDlgEnvironmentTab8::InitOwn()
{
    GetAttrCommon();
    // ITEMTYPE_NONE entries are left out. Each entry's user data is its code, which lets ShowOwn
    // select an entry by code.
    for (const CItemType1Table& mark : m_pParam->m_ItemType1Table)
        if (mark.m_Code != CItemType1Table::ITEMTYPE_NONE)
            CDGDlgCore::PopUpInsert(m_DialogID, ITEM_MARK, mark.m_Text, mark.m_Code);
    for (const CItemType2Table& style : m_pParam->m_ItemType2Table)
        if (style.m_Code != CItemType2Table::ITEMTYPE_NONE)
            CDGDlgCore::PopUpInsert(m_DialogID, ITEM_NUMBERING, style.m_Text, style.m_Code);
}

void CDlgEnvironmentTab8::ShowOwn()
{
    const CAttributeCommonParam& record = *GetAttrCommon();
    CDGDlgCore::PopUpSelectItemUserData(m_DialogID, ITEM_MARK, record.m_ItemType1);
    CDGDlgCore::PopUpSelectItemUserData(m_DialogID, ITEM_NUMBERING, record.m_ItemType2);
}

bool CDlgEnvironmentTab8::ChangeOwn(short item)
{
    // Returns false for any item that is not one of the two pop-ups.
    if (item != ITEM_MARK && item != ITEM_NUMBERING)
        return false;
    // For example, choosing the mark entry with code 3 sets m_ItemType1 to 3, so the next
    // GetAttrCommon finds the record for (3, m_ItemType2).
    const int code = static_cast<int>(CDGDlgCore::PopUpSelectedUserData(m_DialogID, item));
    (item == ITEM_MARK ? m_ItemType1 : m_ItemType2) = code;
    UpdateData(false);
    return true;
}
