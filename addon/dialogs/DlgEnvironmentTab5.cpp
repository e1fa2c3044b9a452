/*
 * Binds every field of the arc, circle and ellipse styles to its dialog item through
 * CDlgPageFields. Fields is the page's only override, so these bindings make up its entire
 * behaviour.
 */
#include "addon/dialogs/DlgEnvironmentTab5.hpp"

#include "addon/dialogs/DlgPageFields.hpp"
#include "addon/document/AreaAttr.hpp"

// Only stores the three pointers. Fields dereferences them without checking, so none of them may
// be null.
CDlgEnvironmentTab5::CDlgEnvironmentTab5(CAreaArcAttr* arc, CAreaCircleAttr* circle, CAreaEllipseAttr* ellipse)
    : CDlgFieldsPage(IDD), m_pArcAttr(arc), m_pCircleAttr(circle), m_pEllipseAttr(ellipse)
{
}

void CDlgEnvironmentTab5::Fields(CDlgPageFields& fields)
{
    CAreaArcAttr& arc = *m_pArcAttr;
    fields.Check(3, arc.m_bFanDisp);
    // Each pen binding takes two item IDs, while check, line and real bindings take one.
    fields.Pen(5, 6, arc.m_FanPen);
    fields.Line(8, arc.m_FanLine);
    fields.Check(10, arc.m_bPerlineDisp);
    fields.Pen(12, 13, arc.m_PerlinePen);
    fields.Line(15, arc.m_PerlineLine);
    fields.Check(18, arc.m_bAngleDisp);
    fields.Pen(20, 21, arc.m_AnglePen);
    fields.Line(23, arc.m_AngleLine);
    fields.Real(25, arc.m_SymbolX);
    fields.Real(27, arc.m_SymbolY);
    // The circle and ellipse styles have no per-line or angle settings, so their item runs are
    // shorter than the arc's.
    CAreaCircleAttr& circle = *m_pCircleAttr;
    fields.Check(30, circle.m_bFanDisp);
    fields.Pen(32, 33, circle.m_FanPen);
    fields.Line(35, circle.m_FanLine);
    fields.Real(37, circle.m_SymbolX);
    fields.Real(39, circle.m_SymbolY);
    CAreaEllipseAttr& ellipse = *m_pEllipseAttr;
    fields.Check(42, ellipse.m_bFanDisp);
    fields.Pen(44, 45, ellipse.m_FanPen);
    fields.Line(47, ellipse.m_FanLine);
    fields.Real(49, ellipse.m_SymbolX);
    fields.Real(51, ellipse.m_SymbolY);
}
