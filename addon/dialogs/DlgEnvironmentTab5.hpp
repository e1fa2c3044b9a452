/*
 * Declares the page together with its three non-owned style pointers. Fields is the only override,
 * so everything shown on the page is a field binding.
 */
#pragma once
// Settings page of the arc, circle and ellipse styles.

#include "addon/dialogs/DlgPageFields.hpp"

class CAreaArcAttr;
class CAreaCircleAttr;
class CAreaEllipseAttr;

class CDlgEnvironmentTab5 : public CDlgFieldsPage {
public:
    enum { IDD = 32514 };

    CDlgEnvironmentTab5(CAreaArcAttr* arc, CAreaCircleAttr* circle, CAreaEllipseAttr* ellipse);

    CAreaArcAttr* m_pArcAttr;
    CAreaCircleAttr* m_pCircleAttr;
    CAreaEllipseAttr* m_pEllipseAttr;

protected:
    void Fields(CDlgPageFields& fields) override;
};
