/*
 * Tests the in-memory document model. They cover looking up the current pattern tree, its layer
 * and its area objects by signed code, and clearing a document while a copy still shares its
 * figures by pointer. They also cover the per-story switches that decide which patterns are
 * computed, and splitting formula text at the '#' mark. Each test builds a CQuadratureParam
 * directly, inserts tree nodes with Insert, and only then sets m_CurrentTree, because the lookups
 * read that code each time they are called.
 */
#include "addon/document/QuadratureParam.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "library/core/QelAssert.hpp"

namespace {

// Down-rounding rule kept to 2 digits, passed for both rounding arguments of every node inserted
// in this file; no test here checks rounding.
CRoundTypeItem Rule22() { return CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2); }

// A figure of a fixed raw area.
class Figure : public CArea1Object {
public:
    // Binds the figure to document p as a circle with decimal items; only its code, ownership and
    // sharing are exercised.
    explicit Figure(CQuadratureParam* p) : CArea1Object(p, TYPE_CIRCLE, 1, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, 0) {}
    // An empty formula is enough because nothing renders this figure.
    GS::UniString GetEquation(CQuadratureParam*, bool, double) override { return GS::UniString(); }
    // A fixed raw area, so the figure needs no geometry.
    long long GetOrgArea(CQuadratureParam*) override { return 100; }
};

// GetTree is null until m_CurrentTree names a top-level pattern, and GetLayer then switches from
// the environment's layer to that pattern's m_Layer. GetAreaObject picks the store by the sign of
// the code: -2 searches m_Area2ObjectArray for element 2, and 1 searches m_Area4ObjectArray for
// folder 1.
TEST(DocumentModel, LookupsOfTheCurrentPatternAndItems)
{
    CQuadratureParam doc;
    EXPECT_EQ(doc.GetTree(), nullptr);
    doc.m_EnvParam.m_AreaLayer = 6;
    EXPECT_EQ(doc.GetLayer(), 6);
    EXPECT_EQ(doc.GetAreaObject(0), nullptr);

    doc.m_AreaTree2.Insert(&doc, GS::UniString(u"P"), 1, 0, kTreeKindFolder, Rule22(), Rule22());
    doc.m_AreaTree2.Insert(&doc, GS::UniString(u"E"), 2, 1, kTreeKindElement, Rule22(), Rule22());
    doc.m_CurrentTree = 1;
    ASSERT_NE(doc.GetTree(), nullptr);
    // With a pattern selected but its layer not yet set, the environment's layer is still
    // reported.
    EXPECT_EQ(doc.GetLayer(), 6);
    doc.GetTree()->m_Layer = 3;
    EXPECT_EQ(doc.GetLayer(), 3);
    EXPECT_EQ(doc.GetAreaObject(-2), doc.m_Area2ObjectArray.Search(2));
    EXPECT_EQ(doc.GetAreaObject(1), doc.m_Area4ObjectArray.Search(1));
    // SearchAreaObject reports a missing code as null, while GetAreaObject asserts, as the block
    // below checks.
    EXPECT_EQ(doc.SearchAreaObject(-9), nullptr);
    {
        // For this scope, assertions throw qel::AssertionError instead of stopping the run, so
        // failing lookups can be tested.
        qel::ScopedThrowingAsserts asserts;
        EXPECT_THROW(doc.GetAreaObject(-9), qel::AssertionError);
        // Code 5 names no pattern, so GetTree asserts rather than returning null.
        doc.m_CurrentTree = 5;
        EXPECT_THROW(doc.GetTree(), qel::AssertionError);
    }
}

// The copy and the original share figure pointers, so the copy reading figure code 1 after
// doc.Clear() shows that Clear leaves a figure another document still holds. Clear resets the
// trees, object stores, floors, counters and the current pattern, but keeps m_EnvParam values such
// as m_TuboRate.
TEST(DocumentModel, ClearKeepsSettingsAndCopiesShareFigures)
{
    CQuadratureParam doc;
    doc.m_EnvParam.m_TuboRate = 0.5;
    doc.m_FloorParamArray.emplace_back(0, u"1F");
    // AddArea1 takes ownership and returns the raw pointer that the floor's figure list then
    // stores.
    CArea1Object* figure = doc.AddArea1(std::make_unique<Figure>(&doc));
    doc.m_FloorParamArray[0].m_Area1ObjectArray.push_back(figure);
    doc.m_AreaTree2.Insert(&doc, GS::UniString(u"P"), 1, 0, kTreeKindFolder, Rule22(), Rule22());
    doc.m_AreaObjectCode = 1;
    doc.m_Area1Code = 1;
    doc.m_CurrentTree = 1;

    // Taken before Clear; equality covers the trees and counters, so the two compare unequal once
    // doc is cleared.
    CQuadratureParam copy = doc;
    EXPECT_TRUE(copy == doc);
    doc.Clear();
    // The copy still holds the figure it shares.
    EXPECT_EQ(copy.m_FloorParamArray[0].m_Area1ObjectArray.front()->m_Code, 1);
    EXPECT_TRUE(doc.m_AreaTree2.m_Child.empty());
    EXPECT_TRUE(doc.m_Area4ObjectArray.empty());
    EXPECT_TRUE(doc.m_FloorParamArray.empty());
    EXPECT_EQ(doc.m_AreaObjectCode, 0);
    EXPECT_EQ(doc.m_CurrentTree, 0);
    EXPECT_EQ(doc.m_EnvParam.m_TuboRate, 0.5);
    EXPECT_FALSE(copy == doc);
}

// While floors.m_bCalcByFloor is true, IsCalc follows the story's own switch, which was built
// false, so pattern 1 is off. Once it is false, the story's m_NoCalcTree list decides for each
// pattern code.
TEST(DocumentModel, StoriesComputePatternsByTheirMode)
{
    CFloorParamArray floors;
    floors.emplace_back(0, u"1F", false);
    CFloorParam& story = floors[0];
    story.m_NoCalcTree.Add(4);
    // Adding a code that is already there keeps a single entry.
    story.m_NoCalcTree.Add(4);
    EXPECT_EQ(story.m_NoCalcTree.size(), 1u);
    EXPECT_FALSE(story.IsCalc(&floors, 1));
    floors.m_bCalcByFloor = false;
    EXPECT_TRUE(story.IsCalc(&floors, 1));
    EXPECT_FALSE(story.IsCalc(&floors, 4));
    story.m_NoCalcTree.Erase(4);
    // Erasing a code that is absent changes nothing.
    story.m_NoCalcTree.Erase(7);
    EXPECT_TRUE(story.IsCalc(&floors, 4));
    EXPECT_EQ(floors.Search(0), &story);
    EXPECT_EQ(floors.Search(3), nullptr);
}

// GetEquationList splits at every '#'. It keeps empty leading and middle lines, drops a trailing
// empty line, and gives no lines for empty text. CCrMark prints the mark only when asked with
// true.
TEST(FormulaMarks, LinesAndMarks)
{
    EXPECT_EQ(CCrMark().GetStr(false).GetLength(), 0u);
    EXPECT_EQ(CCrMark().GetStr(true), GS::UniString(u"#"));
    using Lines = std::vector<GS::UniString>;
    EXPECT_EQ(CCrMarkArray::GetEquationList(GS::UniString(u"a#b#c")), (Lines{u"a", u"b", u"c"}));
    EXPECT_EQ(CCrMarkArray::GetEquationList(GS::UniString(u"a##b")), (Lines{u"a", u"", u"b"}));
    EXPECT_EQ(CCrMarkArray::GetEquationList(GS::UniString(u"#a")), (Lines{u"", u"a"}));
    EXPECT_EQ(CCrMarkArray::GetEquationList(GS::UniString(u"a#")), (Lines{u"a"}));
    EXPECT_TRUE(CCrMarkArray::GetEquationList(GS::UniString()).empty());
}

} // namespace
