#pragma once
// Settings page of the general options: item numbering, number texts, the
// add-on's layers, the small-value threshold of lengths and the tsubo
// factor. Every change goes into the working copy at once.

#include "addon/dialogs/DlgPageFields.hpp"

class CEnvParam;
class CQuadratureParam;

class CDlgEnvironmentTab2 : public CDlgFieldsPage {
public:
    enum {
        IDD = 32502,
        ITEM_NUMBER_NEXT = 2,
        ITEM_NUMBER_FIRST = 3,
        ITEM_COMMA_CAD = 4,
        ITEM_COMMA_LIST = 5,
        ITEM_BLANK_DIGITS = 6,
        ITEM_OMIT_ZERO = 7,
        ITEM_FIGURE_LAYER = 10,
        ITEM_OUTPUT_LAYER = 13,
        ITEM_TUBO = 15,
        ITEM_NOISE = 17
    };

    CDlgEnvironmentTab2(CQuadratureParam* param, CEnvParam* env);

    void SetEnableItem() override;

    CEnvParam* m_pEnvParam;
    CQuadratureParam* m_pParam;

protected:
    void Fields(CDlgPageFields& fields) override;
    void InitOwn() override;
    void ShowOwn() override;
    bool ChangeOwn(short item) override;
};
