// The document's own undo stack of tree edits.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "FixedFigure.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"

namespace {

// Gives both rounding rules for every tree node inserted here.
CRoundTypeItem Rule() { return CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2); }

using Figure = testfigures::FixedFigure;

class UndoStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Folder P (code 1) at parent 0, and folder T (code 2) under P. m_AreaObjectCode is then
        // set to 2, the highest tree code in use.
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"P"), 1, 0, kTreeKindFolder, Rule(), Rule());
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"T"), 2, 1, kTreeKindFolder, Rule(), Rule());
        doc.m_AreaObjectCode = 2;
        doc.m_FloorParamArray.emplace_back(0, u"1F");
        doc.m_FloorParamArray.emplace_back(1, u"2F");
        // Figure code 1 goes on the first floor, and m_Area1Code is set to match it.
        first = doc.AddArea1(std::make_unique<Figure>(&doc, 1));
        doc.m_FloorParamArray[0].m_Area1ObjectArray.push_back(first);
        doc.m_Area1Code = 1;
    }

    // An element under the top folder, a new figure on the second story.
    void Edit(int code)
    {
        // Inserts an element under node 2 (folder T), raises the tree counter to `code` and puts
        // figure 10+code on the second floor. Edit(3) therefore leaves the figure counter at 13.
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"E"), code, 2, kTreeKindElement, Rule(), Rule());
        doc.m_AreaObjectCode = code;
        doc.m_FloorParamArray[1].m_Area1ObjectArray.push_back(doc.AddArea1(std::make_unique<Figure>(&doc, 10 + code)));
        doc.m_Area1Code = 10 + code;
    }

    CQuadratureParam doc;
    CArea1Object* first = nullptr;
};

// The snapshot covers the tree and its counter only. After the undo the element list is empty, the
// two folders stay in m_Area4ObjectArray, figure lists and m_Area1Code stay as edited, and the
// stack is empty.
TEST_F(UndoStack, UndoRestoresTheTreeAndAreaObjectCounterButNotTheFigureCounter)
{
    const CAreaTree tree = doc.m_AreaTree2;
    doc.SetUndo2();
    Edit(3);
    // Empties a figure list outside the tree, to show the undo does not restore figure lists.
    doc.m_FloorParamArray[0].m_Area1ObjectArray.clear();
    ASSERT_EQ(doc.m_Area2ObjectArray.size(), 1u);

    doc.DoUndo2();
    EXPECT_EQ(doc.m_AreaTree2, tree);
    EXPECT_TRUE(doc.m_Area2ObjectArray.empty());
    EXPECT_EQ(doc.m_Area4ObjectArray.size(), 2u);
    // The figure lists stay as other means left them.
    EXPECT_TRUE(doc.m_FloorParamArray[0].m_Area1ObjectArray.empty());
    ASSERT_EQ(doc.m_FloorParamArray[1].m_Area1ObjectArray.size(), 1u);
    EXPECT_EQ(doc.m_FloorParamArray[1].m_Area1ObjectArray.front()->m_Code, 13);
    EXPECT_EQ(doc.m_AreaObjectCode, 2);
    EXPECT_EQ(doc.m_Area1Code, 13) << "figure codes handed out stay used";
    EXPECT_TRUE(doc.m_UndoParam2.empty());
}

// An element listing figures on 1F, its snapshot taken, then the figures
// changed by other means than the tree: the undo takes back the element's
// own places and follows the figures as they are now.
class UndoOverFigures : public UndoStack {
protected:
    // Element 3 on floor 0 holds figure 1 with the default operator and figure 2 subtracted. The
    // snapshot is taken before the first entry's operator changes, so an undo must bring PLUS
    // back.
    void SetUp() override
    {
        UndoStack::SetUp();
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"E"), 3, 2, kTreeKindElement, Rule(), Rule());
        doc.m_AreaObjectCode = 3;
        first->m_ElementGuid = GS::Guid("00000000-0000-0000-0000-00000000000A");
        second = Place(2, "00000000-0000-0000-0000-00000000000B");
        Entries().push_back(CArea2List(first));
        Entries().push_back(CArea2List(second, COperatorTable::OPERATOR_MINUS));
        doc.SetUndo2();
        // The tree's command: the element's first place is now subtracted.
        Entries()[0].m_Operator = COperatorTable::OPERATOR_MINUS;
    }

    // Adds a figure with the given code and element guid on the first floor, and raises
    // m_Area1Code only if the code is higher.
    CArea1Object* Place(int code, const char* element)
    {
        CArea1Object* figure = doc.AddArea1(std::make_unique<Figure>(&doc, code));
        figure->m_ElementGuid = GS::Guid(element);
        doc.m_FloorParamArray[0].m_Area1ObjectArray.push_back(figure);
        doc.m_Area1Code = std::max(doc.m_Area1Code, code);
        return figure;
    }

    // Element 3's entry list on floor 0; it assumes the element and that floor exist.
    CArea2ListArray2& Entries()
    {
        return doc.m_Area2ObjectArray.Search(3)->m_FloorArray.SearchFloor(0)->m_Area2ListArray;
    }

    // Pairs each entry's figure code with its operator, in entry order, for comparison against
    // expected lists.
    std::vector<std::pair<int, int>> CodesAndOperators()
    {
        std::vector<std::pair<int, int>> found;
        for (const CArea2List& entry : Entries())
            found.emplace_back(entry.m_pArea1->m_Code, entry.m_Operator);
        return found;
    }

    CArea1Object* second = nullptr;
};

TEST_F(UndoOverFigures, AFigureDeletedSinceLeavesTheElement)
{
    // Figure 2 leaves both the floor and the entry list, so the snapshot's entry for it is not
    // restored.
    doc.m_FloorParamArray[0].m_Area1ObjectArray.remove(second);
    Entries().pop_back();
    doc.DoUndo2();
    EXPECT_EQ(CodesAndOperators(), (std::vector<std::pair<int, int>>{{1, COperatorTable::OPERATOR_PLUS}}));
    EXPECT_EQ(doc.m_FloorParamArray[0].m_Area1ObjectArray.size(), 1u);
}

TEST_F(UndoOverFigures, AFigureBroughtBackAsAnotherObjectTakesItsPlace)
{
    // The host's undo of a deletion gives the element a new figure object.
    doc.m_FloorParamArray[0].m_Area1ObjectArray.remove(second);
    Entries().pop_back();
    // The new object has the same code and element guid as the deleted one, and the restored entry
    // must point at it.
    CArea1Object* back = Place(2, "00000000-0000-0000-0000-00000000000B");
    doc.DoUndo2();
    EXPECT_EQ(CodesAndOperators(), (std::vector<std::pair<int, int>>{{1, COperatorTable::OPERATOR_PLUS},
                                                                     {2, COperatorTable::OPERATOR_MINUS}}));
    EXPECT_EQ(Entries()[1].m_pArea1, back);
}

TEST_F(UndoOverFigures, AFigureDrawnSinceKeepsThePlacesItHolds)
{
    CArea1Object* drawn = Place(4, "00000000-0000-0000-0000-00000000000C");
    // Figure 4 sits between the two snapshot entries. It keeps that position with its operator,
    // while element F, which is absent from the snapshot, is removed.
    Entries().insert(Entries().begin() + 1, CArea2List(drawn, COperatorTable::OPERATOR_MINUS));
    // In an element the undo takes away, its place goes with the element.
    doc.m_AreaTree2.Insert(&doc, GS::UniString(u"F"), 4, 2, kTreeKindElement, Rule(), Rule());
    doc.m_Area2ObjectArray.Search(4)->m_FloorArray.SearchFloor(0)->m_Area2ListArray.push_back(CArea2List(drawn));
    doc.DoUndo2();
    EXPECT_EQ(CodesAndOperators(), (std::vector<std::pair<int, int>>{{1, COperatorTable::OPERATOR_PLUS},
                                                                     {4, COperatorTable::OPERATOR_MINUS},
                                                                     {2, COperatorTable::OPERATOR_MINUS}}));
    EXPECT_EQ(doc.m_Area2ObjectArray.Search(4), nullptr);
    // Removing element F deletes none of the three floor figures.
    EXPECT_EQ(doc.m_FloorParamArray[0].m_Area1ObjectArray.size(), 3u);
}

// Snapshots pop last-in first-out. The first undo returns to one element and counter 3, the second
// to the start, and a third on the empty stack changes nothing.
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
    // ClearUndo2 drops the snapshot, so the next undo leaves the element in place. Clear empties
    // the stack as well.
    doc.ClearUndo2();
    doc.DoUndo2();
    EXPECT_EQ(doc.m_Area2ObjectArray.size(), 1u);
    doc.SetUndo2();
    doc.Clear();
    EXPECT_TRUE(doc.m_UndoParam2.empty());
}

TEST_F(UndoStack, SnapshotsCompareByFigureIdentityAndTakePartInTheDocumentComparison)
{
    // The copy holds the same figure pointers, which is why equal snapshots taken on both make the
    // documents equal again.
    CQuadratureParam copy = doc;
    doc.SetUndo2();
    EXPECT_FALSE(doc == copy);
    copy.SetUndo2();
    EXPECT_TRUE(doc == copy) << "copies share their figures";

    CUndoParam2 a = doc.m_UndoParam2.back();
    CUndoParam2 b = a;
    EXPECT_EQ(a, b);
    // Swaps in a figure equal in value but a different object; snapshots compare figures by
    // address, so a and b now differ.
    b.m_Area1Array[0].clear();
    b.m_Area1Array[0].push_back(doc.AddArea1(std::make_unique<Figure>(&doc, 1)));
    EXPECT_NE(a, b) << "an equal figure that is another object";
    b.clear();
    EXPECT_TRUE(b.m_Area1Array.empty());
}

// Both snapshots hold two floors, and a third is added before the undo. The undo must raise no
// exception while qel::ScopedThrowingAsserts is alive, must drop every snapshot, and must leave
// the tree as it was.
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
