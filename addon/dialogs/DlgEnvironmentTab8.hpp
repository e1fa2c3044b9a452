#pragma once
// Settings page of the mark styles: one record per (mark, numbering style)
// pair, and the switch that gives every figure empty fill pens.

#include "addon/dialogs/DlgPageFields.hpp"

class CAttributeCommonParam;
class CAttributeCommonParamArray;
class CEnvParam;
class CQuadratureParam;

class CDlgEnvironmentTab8 : public CDlgFieldsPage {
public:
    enum { IDD = 32517, ITEM_MARK = 2, ITEM_NUMBERING = 4 };

    CDlgEnvironmentTab8(CQuadratureParam* param, CEnvParam* env);

    // Finds the record of the current pair again, appending it when the
    // list has none.
    CAttributeCommonParam* GetAttrCommon();

    CQuadratureParam* m_pParam;
    CAttributeCommonParamArray* m_pAttributeCommonParamArray;
    // The current pair; it outlives an import of a settings file.
    int m_ItemType1 = 1;
    int m_ItemType2 = 1;
    CAttributeCommonParam* m_pAttributeCommonParam = nullptr;
    CEnvParam* m_pEnvParam;

protected:
    void Fields(CDlgPageFields& fields) override;
    void InitOwn() override;
    void ShowOwn() override;
    bool ChangeOwn(short item) override;
};
