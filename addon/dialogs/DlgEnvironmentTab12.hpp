/*
 * Declares the page that holds a CAttributeTotalAreaParam by pointer and binds its fields to
 * layout 32524.
 */
#pragma once
// Settings page of the building-area tables' style.

#include "addon/dialogs/DlgPageFields.hpp"

class CAttributeTotalAreaParam;

class CDlgEnvironmentTab12 : public CDlgFieldsPage {
public:
    enum { IDD = 32524 };

    explicit CDlgEnvironmentTab12(CAttributeTotalAreaParam* total);

    CAttributeTotalAreaParam* m_pTotalAreaParam;

protected:
    void Fields(CDlgPageFields& fields) override;
};
