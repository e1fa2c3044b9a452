/*
 * Checks the arithmetic and texts of figures, calculation elements and subtotal folders on
 * documents built by PatternDoc. Each fixture struct builds its tree in its constructor; each test
 * then changes one field at a time and checks the result. Raw figure values carry eight decimals,
 * so 250000000 reads "2.50000000". Compared areas are in millionths of m², so 2730000 is 2.73.
 */
#include "AreaTestSupport.hpp"

#include <gtest/gtest.h>

#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "library/core/QelAssert.hpp"

namespace {

using areatest::PatternDoc;
using areatest::TestFigure;
using areatest::Utf8;

// An element under the top folder with three figures on story 0:
// +1.234567, +2.000001 and -0.5 m² after the figure-area rule.
struct ElementDoc : PatternDoc {
    ElementDoc()
    {
        a = AddFigure(0, 123456700, 0);
        b = AddFigure(0, 200000100, 1);
        c = AddFigure(0, 50000000, 2);
        code = AddItem(2, kTreeKindFormulaElement, u"E");
        CArea2ObjectFloor* floor = Element(code)->m_FloorArray.SearchFloor(0);
        floor->m_Mode = CArea2ObjectFloor::MODE_LIST;
        floor->m_Area2ListArray.push_back(CArea2List(a, COperatorTable::OPERATOR_PLUS));
        floor->m_Area2ListArray.push_back(CArea2List(b, COperatorTable::OPERATOR_PLUS));
        floor->m_Area2ListArray.push_back(CArea2List(c, COperatorTable::OPERATOR_MINUS));
        // The set-wide rule rounds each entry down to two decimals. The element's node, found by
        // the negated code, rounds the total half-up to two decimals.
        Set().m_Area2ListRoundType = Rule(CRoundTypeTable::ROUNDTYPE_DOWN, 2);
        Node(-code)->m_RoundTypeFloor = Rule(CRoundTypeTable::ROUNDTYPE_HALFUP, 2);
    }
    TestFigure *a, *b, *c;
    int code;
};

TEST(CalculationElement, SumsTheRoundingChain)
{
    ElementDoc d;
    CArea2Object* e = d.Element(d.code);
    EXPECT_EQ(d.a->GetRoundArea(&d.doc), 1234567);
    const CArea2ListArray& entries = e->m_FloorArray.SearchFloor(0)->m_Area2ListArray;
    // Each entry is rounded on its own: 1.234567 rounded down becomes 1230000. The minus entry is
    // still reported positive (500000).
    EXPECT_EQ(entries[0].GetRoundArea(&d.doc), 1230000);
    EXPECT_EQ(entries[1].GetRoundArea(&d.doc), 2000000);
    EXPECT_EQ(entries[2].GetRoundArea(&d.doc), 500000);
    // The sign is applied only in the sum: 1230000 + 2000000 − 500000 = 2730000.
    EXPECT_EQ(e->GetOrgArea(&d.doc, 0), 2730000);
    EXPECT_EQ(e->GetRoundArea(&d.doc, d.Node(-d.code), 0), 2730000);
    // The element's own rule at one decimal.
    d.Node(-d.code)->m_RoundTypeFloor = PatternDoc::Rule(CRoundTypeTable::ROUNDTYPE_HALFUP, 1);
    // Half-up at one decimal turns 2.73 into 2.7.
    EXPECT_EQ(e->GetRoundArea(&d.doc, d.Node(-d.code), 0), 2700000);
    EXPECT_EQ(Utf8(e->GetRoundAreaStr(&d.doc, d.Node(-d.code), 0)), "2.700000");
    // The element's own round type replaces the method but keeps the node's one decimal, so 2.73
    // rounds up to 2.8. A set round type adds the "*" prefix.
    e->m_RoundType = CRoundTypeTable::ROUNDTYPE_UP;
    EXPECT_EQ(e->GetRoundArea(&d.doc, d.Node(-d.code), 0), 2800000);
    EXPECT_EQ(Utf8(e->GetRoundAreaStr(&d.doc, d.Node(-d.code), 0)), "*2.800000");
    // An entry of operator 0 is shown but does not count.
    e->m_FloorArray.SearchFloor(0)->m_Area2ListArray[2].m_Operator = COperatorTable::OPERATOR_NONE;
    // Only a and b count: 1.23 + 2.00 = 3.23.
    EXPECT_EQ(e->GetOrgArea(&d.doc, 0), 3230000);
}

TEST(CalculationElement, FormulaAndListTexts)
{
    ElementDoc d;
    CArea2Object* e = d.Element(d.code);
    EXPECT_EQ(Utf8(e->GetEquation(&d.doc, 0, false, 0)), "○1+○2-○3");
    e->m_ListType = CArea2ListTypeTable::LISTTYPE_LIST;
    EXPECT_EQ(Utf8(e->GetEquation(&d.doc, 0, false, 0)), "○1, ○2, -○3");
    // The true flag puts the break mark "#" after every term.
    EXPECT_EQ(Utf8(e->GetEquation(&d.doc, 0, true, 0)), "○1#, ○2#, -○3");
    // Sort order, not list order, decides the order of the terms.
    d.a->m_SortIndex = 5;
    EXPECT_EQ(Utf8(e->GetEquation(&d.doc, 0, false, 0)), "○2, -○3, ○1");
    // Typed values ignore the entries.
    CArea2ObjectFloor* floor = e->m_FloorArray.SearchFloor(0);
    // The typed area and text replace the entries, and a no longer counts as included.
    floor->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
    floor->m_ManualArea = 12500000;
    floor->m_ManualText = u"5×2.5";
    EXPECT_EQ(e->GetOrgArea(&d.doc, 0), 12500000);
    EXPECT_EQ(Utf8(e->GetEquation(&d.doc, 0, false, 0)), "5×2.5");
    EXPECT_FALSE(e->IsIncluded(d.a, 0));
}

TEST(CalculationElement, AutomaticBreaksFollowTheStyleWidth)
{
    ElementDoc d;
    CArea2Object* e = d.Element(d.code);
    d.doc.m_EnvParam.m_Area2ListAttr.m_ColWidth2 = 5;
    // Widths 2, 3, 3: the third entry no longer fits after the first two.
    EXPECT_EQ(Utf8(e->GetEquation(&d.doc, 0, false, 0)), "○1+○2#-○3");
}

TEST(CalculationElement, UnseenStoryGainsAnEmptyRecord)
{
    ElementDoc d;
    CArea2Object* e = d.Element(d.code);
    // Reading story 1 appends an automatic record of area 0, growing the array from one to two.
    EXPECT_EQ(e->GetOrgArea(&d.doc, 1), 0);
    ASSERT_EQ(e->m_FloorArray.size(), 2u);
    EXPECT_EQ(e->m_FloorArray[1].m_Mode, CArea2ObjectFloor::MODE_AUTO);

    CArea2Object copy = CArea2Object::MakeNew(&d.doc, CAreaNameArray(u"C"), 99);
    copy.m_ShowTotal = CArea2Object::SHOWTOTAL_NONE;
    // Duplicate copies the names and the story modes but not the entries. The copy keeps its own
    // code and its own m_ShowTotal.
    copy.Duplicate(e);
    EXPECT_EQ(copy.m_Code, 99);
    ASSERT_EQ(copy.m_FloorArray.size(), 2u);
    EXPECT_EQ(copy.m_FloorArray[0].m_Mode, CArea2ObjectFloor::MODE_LIST);
    EXPECT_TRUE(copy.m_FloorArray[0].m_Area2ListArray.empty());
    EXPECT_EQ(copy.m_ShowTotal, CArea2Object::SHOWTOTAL_NONE);
    EXPECT_EQ(Utf8(copy.m_NameArray.m_CommonName), "E");
    // The codes differ, so the objects compare unequal.
    EXPECT_NE(copy, *e);
}

TEST(CalculationElement, AutomaticSectionsTakeTheFiguresOperators)
{
    ElementDoc d;
    CArea2ListArray list;
    list.push_back(CArea2List(d.a, COperatorTable::OPERATOR_PLUS));
    d.a->m_AutoArea.m_Operator = COperatorTable::OPERATOR_MINUS;
    d.b->m_AutoArea.m_Operator = COperatorTable::OPERATOR_PLUS;
    CArea1ObjectPtrArray set;
    set.push_back(d.a);
    set.push_back(nullptr);
    set.push_back(d.b);
    // The list is rebuilt from the set. The null pointer is skipped, and each entry takes its
    // figure's automatic operator, so a's earlier plus becomes minus.
    list.SetAutoArea(set);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].m_Operator, COperatorTable::OPERATOR_MINUS);
    EXPECT_EQ(list[1].m_pArea1, d.b);
}

// A folder with an element child (+) and a folder child (-).
struct FolderDoc : PatternDoc {
    FolderDoc()
    {
        e1 = AddItem(2, kTreeKindElement, u"E1");
        inner = AddItem(2, kTreeKindFolder, u"Inner", COperatorTable::OPERATOR_MINUS);
        e2 = AddItem(inner, kTreeKindElement, u"E2");
        Manual(e1, 3000000);
        Manual(e2, 1250000);
        // The top folder rounds down at one decimal.
        Node(2)->m_RoundTypeFloor = Rule(CRoundTypeTable::ROUNDTYPE_DOWN, 1);
    }
    void Manual(int code, long long area)
    {
        CArea2ObjectFloor* floor = Element(code)->m_FloorArray.SearchFloor(0);
        floor->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
        floor->m_ManualArea = area;
    }
    int e1, inner, e2;
};

TEST(SubtotalFolder, SumsTheChildrensRoundedAreasWithTheirOperators)
{
    FolderDoc d;
    CArea4Object* top = d.Folder(2);
    // 3.0 − 1.25 = 1.75, rounded down to 1.7.
    EXPECT_EQ(top->GetOrgArea(&d.doc, 0), 1750000);
    EXPECT_EQ(top->GetRoundArea(&d.doc, d.Node(2), 0), 1700000);
    // The inner folder counts with its own rounding, not its raw sum.
    d.Node(d.inner)->m_RoundTypeFloor = PatternDoc::Rule(CRoundTypeTable::ROUNDTYPE_UP, 0);
    EXPECT_EQ(top->GetOrgArea(&d.doc, 0), 1000000);
    // An operator outside + and - does not count and stops nothing.
    d.Node(d.inner)->m_Operator = 7;
    // Inner is skipped and E1 alone gives 3.
    EXPECT_EQ(top->GetOrgArea(&d.doc, 0), 3000000);
}

TEST(SubtotalFolder, FormulaTextsFollowTheChildNodes)
{
    FolderDoc d;
    CArea4Object* top = d.Folder(2);
    d.doc.m_AreaTree2.SetItemNo(&d.doc);
    // E1 □1, Inner 無I.
    EXPECT_EQ(Utf8(top->GetEquation(&d.doc, 0, false, 0)), "□1-無I");
    // A non-zero last argument adds that mark after every term.
    EXPECT_EQ(Utf8(top->GetEquation(&d.doc, 0, false, '#')), "□1#-無I#");
    top->m_ManualEquationArray.push_back(CAreaObjectManualEquation(1, u"typed"));
    // The typed formula applies only to story 1 and gives no area there.
    EXPECT_EQ(Utf8(top->GetEquation(&d.doc, 1, false, 0)), "typed");
    EXPECT_EQ(top->GetOrgArea(&d.doc, 1), 0);
    // Not in the current tree: no area and no formula.
    CArea4Object loose = CArea4Object::MakeNew(&d.doc, CAreaNameArray(u"L"), 77);
    EXPECT_EQ(loose.GetOrgArea(&d.doc, 0), 0);
    EXPECT_EQ(Utf8(loose.GetEquation(&d.doc, 0, false, 0)), "");
}

TEST(SubtotalFolder, ListRowsOfElementsAndChildFolders)
{
    FolderDoc d;
    d.doc.m_AreaTree2.SetItemNo(&d.doc);
    TestFigure* f = d.AddFigure(0, 100000000, 0);
    CArea2ObjectFloor* floor = d.Element(d.e1)->m_FloorArray.SearchFloor(0);
    floor->m_Mode = CArea2ObjectFloor::MODE_LIST;
    floor->m_Area2ListArray.push_back(CArea2List(f, COperatorTable::OPERATOR_MINUS));
    // In each row, cell 0 holds the mark, cell 2 the name and cell 3 the area text.
    const auto rows = d.Folder(2)->GetList(&d.doc, d.Node(2), 0);
    // Figure row (with "-"), E1's row, E2's row inside Inner, Inner's row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Utf8(rows[0][0]), "○");
    EXPECT_EQ(Utf8(rows[0][3]), "-1.000000");
    EXPECT_EQ(Utf8(rows[1][2]), "E1");
    EXPECT_EQ(Utf8(rows[2][2]), "E2");
    EXPECT_EQ(Utf8(rows[3][2]), "Inner");
    // Inner's row follows its child's row and shows 1.25 without the minus.
    EXPECT_EQ(Utf8(rows[3][3]), "1.250000");
}

TEST(AreaItems, NamesAndEquality)
{
    CAreaNameArray names(u"Common");
    names.push_back(CAreaName(2, u"Second"));
    EXPECT_EQ(Utf8(names.GetName(2)), "Second");
    // An index without its own name falls back to the common name.
    EXPECT_EQ(Utf8(names.GetName(1)), "Common");
    CAreaNameArray renamed = names;
    renamed.m_CommonName = u"Other";
    EXPECT_NE(names, renamed);

    PatternDoc d;
    CArea4Object a = CArea4Object::MakeNew(&d.doc, names, 10);
    CArea4Object b = CArea4Object::MakeNew(&d.doc, names, 11);
    // Equality compares the codes and the names.
    EXPECT_FALSE(a == b);
    b.m_Code = 10;
    EXPECT_TRUE(a == b);
    b.m_NameArray.m_CommonName = u"Renamed";
    EXPECT_FALSE(a == b);
    // b already has code 10, so copying a's names makes the two equal again.
    b.Duplicate(&a);
    EXPECT_EQ(b.m_Code, 10);
    EXPECT_TRUE(a == b);
}

TEST(AreaFigure, TextsAndBreaks)
{
    PatternDoc d;
    TestFigure* f = d.AddFigure(0, 250000000, 0);
    EXPECT_EQ(Utf8(f->GetOrgAreaStr(&d.doc)), "2.50000000");
    f->m_Terms = {u"123456", u"1", u"12345"};
    // With width 9, "123456" and "1" take 7 characters, and adding "12345" would make 12, so one
    // break comes before it.
    EXPECT_EQ(Utf8(f->GetEquation(&d.doc, false, 9)), "1234561#12345");
    // The line count equals the number of breaks, here 1.
    EXPECT_EQ(f->GetEquationLines(), 1);
    EXPECT_EQ(Utf8(f->GetEquation(&d.doc, true, 9)), "123456#1#12345");
    d.Set().m_Area1RoundType = PatternDoc::Rule(CRoundTypeTable::ROUNDTYPE_HALFUP, 2);
    f->m_RoundType = CRoundTypeTable::ROUNDTYPE_UP;
    f->m_Raw = 123456789;
    // The figure's own round-up beats the set's half-up: 1.23456789 becomes 1.24.
    EXPECT_EQ(f->GetRoundArea(&d.doc), 1240000);
    EXPECT_EQ(Utf8(f->GetRoundAreaStr(&d.doc)), "*1.240000");
    f->m_RoundType = CRoundTypeTable::ROUNDTYPE_DEFAULT;
    EXPECT_EQ(Utf8(f->GetRoundAreaStr(&d.doc)), "1.230000");
}

TEST(AreaFigure, ColourOfTheOneHoldingElement)
{
    ElementDoc d;
    d.Element(d.code)->m_Color = 5;
    // A figure takes the colour of an element only while exactly one element lists it.
    EXPECT_EQ(d.a->GetColor(&d.doc), 5);
    const int other = d.AddItem(2, kTreeKindElement, u"F");
    d.Element(other)->m_FloorArray.SearchFloor(0)->m_Area2ListArray.push_back(CArea2List(d.a));
    EXPECT_EQ(d.a->GetColor(&d.doc), 0);
    d.doc.m_CurrentTree = 0;
    // With current tree 0, b gets colour 0 as well.
    EXPECT_EQ(d.b->GetColor(&d.doc), 0);
}

} // namespace
