// The document's own undo stack of tree edits.

#include <gtest/gtest.h>

#include <memory>

#include "FixedFigure.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"

namespace {

CRoundTypeItem Rule() { return CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2); }

using Figure = testfigures::FixedFigure;

class UndoStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"P"), 1, 0, kTreeKindFolder, Rule(), Rule());
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"T"), 2, 1, kTreeKindFolder, Rule(), Rule());
        doc.m_AreaObjectCode = 2;
        doc.m_FloorParamArray.emplace_back(0, u"1F");
        doc.m_FloorParamArray.emplace_back(1, u"2F");
        first = doc.AddArea1(std::make_unique<Figure>(&doc, 1));
        doc.m_FloorParamArray[0].m_Area1ObjectArray.push_back(first);
        doc.m_Area1Code = 1;
    }

    // An element under the top folder, a new figure on the second story.
    void Edit(int code)
    {
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"E"), code, 2, kTreeKindElement, Rule(), Rule());
        doc.m_AreaObjectCode = code;
        doc.m_FloorParamArray[1].m_Area1ObjectArray.push_back(doc.AddArea1(std::make_unique<Figure>(&doc, 10 + code)));
        doc.m_Area1Code = 10 + code;
    }

    CQuadratureParam doc;
    CArea1Object* first = nullptr;
};

TEST_F(UndoStack, UndoRestoresTheTreeListsAndAreaObjectCounterButNotTheFigureCounter)
{
    const CAreaTree tree = doc.m_AreaTree2;
    doc.SetUndo2();
    Edit(3);
    doc.m_FloorParamArray[0].m_Area1ObjectArray.clear();
    ASSERT_EQ(doc.m_Area2ObjectArray.size(), 1u);

    doc.DoUndo2();
    EXPECT_EQ(doc.m_AreaTree2, tree);
    EXPECT_TRUE(doc.m_Area2ObjectArray.empty());
    EXPECT_EQ(doc.m_Area4ObjectArray.size(), 2u);
    ASSERT_EQ(doc.m_FloorParamArray[0].m_Area1ObjectArray.size(), 1u);
    EXPECT_EQ(doc.m_FloorParamArray[0].m_Area1ObjectArray.front(), first) << "the same figure object";
    EXPECT_TRUE(doc.m_FloorParamArray[1].m_Area1ObjectArray.empty());
    EXPECT_EQ(doc.m_AreaObjectCode, 2);
    EXPECT_EQ(doc.m_Area1Code, 13) << "figure codes handed out stay used";
    EXPECT_TRUE(doc.m_UndoParam2.empty());
}

TEST_F(UndoStack, TwoPushesTwoUndosAndAThirdDoesNothing)
{
    const CAreaTree tree = doc.m_AreaTree2;
    doc.SetUndo2();
    Edit(3);
    doc.SetUndo2();
    Edit(4);
    doc.DoUndo2();
    EXPECT_EQ(doc.m_Area2ObjectArray.size(), 1u);
    EXPECT_EQ(doc.m_AreaObjectCode, 3);
    doc.DoUndo2();
    EXPECT_EQ(doc.m_AreaTree2, tree);
    EXPECT_EQ(doc.m_AreaObjectCode, 2);
    const CAreaTree after = doc.m_AreaTree2;
    doc.DoUndo2();
    EXPECT_EQ(doc.m_AreaTree2, after);
    EXPECT_EQ(doc.m_AreaObjectCode, 2);
}

TEST_F(UndoStack, ClearedStackAndClearedDocumentUndoNothing)
{
    doc.SetUndo2();
    Edit(3);
    doc.ClearUndo2();
    doc.DoUndo2();
    EXPECT_EQ(doc.m_Area2ObjectArray.size(), 1u);
    doc.SetUndo2();
    doc.Clear();
    EXPECT_TRUE(doc.m_UndoParam2.empty());
}

TEST_F(UndoStack, SnapshotsCompareByFigureIdentityAndTakePartInTheDocumentComparison)
{
    CQuadratureParam copy = doc;
    doc.SetUndo2();
    EXPECT_FALSE(doc == copy);
    copy.SetUndo2();
    EXPECT_TRUE(doc == copy) << "copies share their figures";

    CUndoParam2 a = doc.m_UndoParam2.back();
    CUndoParam2 b = a;
    EXPECT_EQ(a, b);
    b.m_Area1Array[0].clear();
    b.m_Area1Array[0].push_back(doc.AddArea1(std::make_unique<Figure>(&doc, 1)));
    EXPECT_NE(a, b) << "an equal figure that is another object";
    b.clear();
    EXPECT_TRUE(b.m_Area1Array.empty());
}

TEST_F(UndoStack, SnapshotsOfAnotherFloorCountAreDroppedNotRestored)
{
    doc.SetUndo2();
    doc.SetUndo2();
    const CAreaTree tree = doc.m_AreaTree2;
    doc.m_FloorParamArray.emplace_back(2, u"3F");
    qel::ScopedThrowingAsserts asserts;
    EXPECT_NO_THROW(doc.DoUndo2());
    EXPECT_TRUE(doc.m_UndoParam2.empty());
    EXPECT_EQ(doc.m_FloorParamArray.size(), 3u);
    EXPECT_EQ(doc.m_AreaTree2, tree);
}

} // namespace
