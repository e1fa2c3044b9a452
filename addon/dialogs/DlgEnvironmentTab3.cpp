/*
 * The attributes keep several style choices as text, while the pop-ups carry codes. Each
 * CStyleChoiceArray maps code to text. TextChoices ties each pop-up to its table and attribute
 * field. ShowOwn maps the stored text to a code to select, and ChangeOwn maps the selected code
 * back to text. The trapezoid's per-line type is kept as a code and needs no table. Numeric, pen
 * and line fields go through Fields.
 */
#include "addon/dialogs/DlgEnvironmentTab3.hpp"

#include "addon/dialogs/DlgPageFields.hpp"
#include "addon/document/AreaAttr.hpp"
#include "platform/dialogs/DGDlgCore.hpp"

CStyleChoice::CStyleChoice(int code, const char* utf8Text) : m_Text(utf8Text, CC_UTF8), m_Code(code) {}

// Both searches return the first match, or null when there is none.
const CStyleChoice* CStyleChoiceArray::SearchCode(int code) const
{
    for (const CStyleChoice& entry : *this)
        if (entry.m_Code == code)
            return &entry;
    return nullptr;
}

const CStyleChoice* CStyleChoiceArray::SearchText(const GS::UniString& text) const
{
    for (const CStyleChoice& entry : *this)
        if (entry.m_Text == text)
            return &entry;
    return nullptr;
}

// The pop-ups take these entries in this order, with the code as user data.
CTriangleAreaPerlineFormArray::CTriangleAreaPerlineFormArray()
    : CStyleChoiceArray({{0, "ﾀｲﾌﾟ1"}, {1, "ﾀｲﾌﾟ2"}, {2, "なし"}})
{
}

CTrapezoidPerlineFormArray::CTrapezoidPerlineFormArray()
    : CStyleChoiceArray({{0, "ﾀｲﾌﾟ1"}, {1, "ﾀｲﾌﾟ2"}, {2, "なし"}})
{
}

CTriangleAreaInTypeArray::CTriangleAreaInTypeArray()
    : CStyleChoiceArray({{0, "×"}, {1, "／"}, {2, "＼"}, {3, "なし"}})
{
}

CRectAreaInTypeArray::CRectAreaInTypeArray() : CStyleChoiceArray({{0, "×"}, {1, "／"}, {2, "＼"}, {3, "なし"}}) {}

CTrapezoidAreaInTypeArray::CTrapezoidAreaInTypeArray()
    : CStyleChoiceArray({{0, "×"}, {1, "／"}, {2, "＼"}, {3, "なし"}})
{
}

// Unlike the other tables, these codes start at 1.
CTrapezoidPerlineTypeArray::CTrapezoidPerlineTypeArray() : CStyleChoiceArray({{1, "左"}, {2, "中"}, {3, "右"}}) {}

CDlgEnvironmentTab3::CDlgEnvironmentTab3(CAreaTriangleAttr* triangle, CAreaRectAttr* rect,
                                         CAreaTrapezoidAttr* trapezoid)
    : CDlgFieldsPage(IDD), m_pTriangleAttr(triangle), m_pRectAttr(rect), m_pTrapezoidAttr(trapezoid)
{
}

// Built anew on each call. It points into this page's tables and the attribute objects given to
// the constructor.
std::vector<CDlgEnvironmentTab3::TextChoice> CDlgEnvironmentTab3::TextChoices()
{
    return {
        {ITEM_TRI_AREA_IN, &m_TriangleAreaInTypeArray, &m_pTriangleAttr->m_AreaInType},
        {ITEM_TRI_PERLINE_FORM, &m_TriangleAreaPerlineFormArray, &m_pTriangleAttr->m_PerlineForm},
        {ITEM_RECT_AREA_IN, &m_RectAreaInTypeArray, &m_pRectAttr->m_AreaInType},
        {ITEM_TRAP_AREA_IN, &m_TrapezoidAreaInTypeArray, &m_pTrapezoidAttr->m_AreaInType},
        {ITEM_TRAP_PERLINE_FORM, &m_TrapezoidPerlineFormArray, &m_pTrapezoidAttr->m_PerlineForm},
    };
}

// Each pen takes a pair of items, while lines and reals take one.
void CDlgEnvironmentTab3::Fields(CDlgPageFields& fields)
{
    CAreaTriangleAttr& tri = *m_pTriangleAttr;
    fields.Pen(5, 6, tri.m_AreaInPen);
    fields.Line(8, tri.m_AreaInLine);
    fields.Pen(12, 13, tri.m_PerlinePen);
    fields.Line(15, tri.m_PerlineLine);
    fields.Check(ITEM_TRI_ROTATE, tri.m_bRotate);
    fields.Real(18, tri.m_SymbolX);
    fields.Real(20, tri.m_SymbolY);
    CAreaRectAttr& rect = *m_pRectAttr;
    fields.Pen(25, 26, rect.m_AreaInPen);
    fields.Line(28, rect.m_AreaInLine);
    fields.Real(30, rect.m_SymbolX);
    fields.Real(32, rect.m_SymbolY);
    CAreaTrapezoidAttr& trap = *m_pTrapezoidAttr;
    fields.Pen(37, 38, trap.m_AreaInPen);
    fields.Line(40, trap.m_AreaInLine);
    fields.Pen(46, 47, trap.m_PerlinePen);
    fields.Line(49, trap.m_PerlineLine);
    fields.Real(51, trap.m_SymbolX);
    fields.Real(53, trap.m_SymbolY);
}

void CDlgEnvironmentTab3::InitOwn()
{
    const short dialId = m_DialogID;
    for (const TextChoice& choice : TextChoices())
        for (const CStyleChoice& entry : *choice.table)
            CDGDlgCore::PopUpInsert(dialId, choice.item, entry.m_Text, entry.m_Code);
    // The per-line type is kept as a code, so it is not among the text choices.
    for (const CStyleChoice& entry : m_TrapezoidPerlineTypeArray)
        CDGDlgCore::PopUpInsert(dialId, ITEM_TRAP_PERLINE_TYPE, entry.m_Text, entry.m_Code);
}

void CDlgEnvironmentTab3::ShowOwn()
{
    for (const TextChoice& choice : TextChoices()) {
        // A text of no entry (a hand-made settings file) leaves the pop-up
        // as it was.
        if (const CStyleChoice* entry = choice.table->SearchText(*choice.field))
            CDGDlgCore::PopUpSelectItemUserData(m_DialogID, choice.item, entry->m_Code);
    }
    CDGDlgCore::PopUpSelectItemUserData(m_DialogID, ITEM_TRAP_PERLINE_TYPE, m_pTrapezoidAttr->m_PerlineType);
}

bool CDlgEnvironmentTab3::ChangeOwn(short item)
{
    // Read before the item is known. It is used only when the item is one handled here.
    const long long selected = CDGDlgCore::PopUpSelectedUserData(m_DialogID, item);
    if (item == ITEM_TRAP_PERLINE_TYPE) {
        m_pTrapezoidAttr->m_PerlineType = static_cast<short>(selected);
        return true;
    }
    for (const TextChoice& choice : TextChoices()) {
        if (choice.item != item)
            continue;
        // A code with no entry leaves the field unchanged, but the item still counts as handled.
        if (const CStyleChoice* entry = choice.table->SearchCode(static_cast<int>(selected)))
            *choice.field = entry->m_Text;
        return true;
    }
    // Items not handled here return false.
    return false;
}
