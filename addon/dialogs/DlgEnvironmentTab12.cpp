/*
 * Binds each style field of the building-area tables to its dialog item numbers through Fields. A
 * pen takes two items, and a font takes one.
 */
#include "addon/dialogs/DlgEnvironmentTab12.hpp"

#include "addon/document/AreaAttr.hpp"

CDlgEnvironmentTab12::CDlgEnvironmentTab12(CAttributeTotalAreaParam* total)
    : CDlgFieldsPage(IDD), m_pTotalAreaParam(total)
{
}

void CDlgEnvironmentTab12::Fields(CDlgPageFields& fields)
{
    CAttributeTotalAreaParam& total = *m_pTotalAreaParam;
    fields.Int(2, total.m_ColWidth);
    fields.Int(4, total.m_RowHeight);
    fields.Int(6, total.m_GapX);
    fields.Int(8, total.m_RowGap);
    fields.Pen(10, 11, total.m_LinePen);
    fields.Real(13, total.m_TextSize);
    fields.Font(16, total.m_Font);
    fields.Pen(18, 19, total.m_TextPen);
}
