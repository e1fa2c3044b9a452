#pragma once
// Settings page of the four schedule styles, one at a time by a pop-up:
// figure, calculation-element, subtotal-folder and automatic-area schedules.

#include "addon/dialogs/DlgPageFields.hpp"

class CAreaListAttr;

class CDlgEnvironmentTab9 : public CDlgFieldsPage {
public:
    enum { IDD = 32518, ITEM_STYLE = 1, ITEM_ROWS_LABEL = 19, ITEM_ROWS = 20, ITEM_SHOW_MARK = 21 };

    CDlgEnvironmentTab9(CAreaListAttr* area1, CAreaListAttr* area2, CAreaListAttr* area4, CAreaListAttr* autoArea);

    // The style chosen in pop-up 1; the figure style when none is.
    CAreaListAttr* GetListPtr();

    CAreaListAttr* m_pListAttr[4];

protected:
    void Fields(CDlgPageFields& fields) override;
    void InitOwn() override;
    void ShowOwn() override;
    bool ChangeOwn(short item) override;
};
