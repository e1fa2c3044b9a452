// Drag and drop in the schedule tree palette.
#include "tests/addon/palettes/TreePaletteFixture.hpp"

namespace palettetest {
namespace {

using F2 = CQuadratureFunc2;

class DragDropTest : public TreePaletteTest {
protected:
    // Sends the start to the source item, then the drop to the target with the row and relative
    // position, and returns the target's answer.
    short Drag(short source, short target, std::int32_t row, short position)
    {
        DG::DragDropEventArg start;
        start.subMessage = DG::DG_DRAG_START;
        d().dragDrop(source, start);
        DG::DragDropEventArg drop;
        drop.subMessage = DG::DG_DRAG_DROP;
        drop.targetRow = row;
        drop.relativePos = position;
        return d().dragDrop(target, drop);
    }
    void DragTree(int targetCode, short position) { Drag(F2::ITEM_TREE, F2::ITEM_TREE, Tv(targetCode), position); }
};

TEST_F(DragDropTest, AnItemMovesIntoAFolderAboveOrBelowAnother)
{
    Open();
    SelectTree({-3});
    // Dropping -3 on folder 4 appends it after 4's -5, and each move pushes one undo entry.
    DragTree(4, DG::DG_DRAG_INSERT_ON);
    EXPECT_EQ(Children(2), (std::vector<int>{4}));
    EXPECT_EQ(Children(4), (std::vector<int>{-5, -3}));
    EXPECT_EQ(doc().m_UndoParam2.size(), 1u);
    SelectTree({-3});
    DragTree(-5, DG::DG_DRAG_INSERT_ABOVE);
    EXPECT_EQ(Children(4), (std::vector<int>{-3, -5}));
    SelectTree({-3});
    // Dropping under 4 places -3 after 4 among 2's children.
    DragTree(4, DG::DG_DRAG_INSERT_UNDER);
    EXPECT_EQ(Children(2), (std::vector<int>{4, -3}));
    EXPECT_EQ(doc().m_UndoParam2.size(), 3u);
    // Undo reverts only the last of the three moves.
    d().click(F2::ITEM_UNDO);
    EXPECT_EQ(Children(4), (std::vector<int>{-3, -5}));
}

TEST_F(DragDropTest, MovesThatChangeNothingLeaveTheTree)
{
    Open();
    const CAreaTree before = doc().m_AreaTree2;
    SelectTree({4});
    // Dropping 4 on itself, or beside itself, or dropping -3 beside the root 2 changes nothing,
    // pushes no undo entry and shows no alert.
    DragTree(4, DG::DG_DRAG_INSERT_ON);
    EXPECT_TRUE(doc().m_UndoParam2.empty()) << "onto itself";
    for (short position : {DG::DG_DRAG_INSERT_ABOVE, DG::DG_DRAG_INSERT_UNDER}) {
        SelectTree({4});
        DragTree(4, position);
        SelectTree({-3});
        DragTree(2, position);
    }
    EXPECT_EQ(doc().m_AreaTree2, before);
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(DragDropTest, AFolderCannotGoIntoItsOwnSubtreeNorAnythingIntoAnElement)
{
    AddItem(4, 6, u"D");
    doc().GetTree()->SetItemNo(&doc());
    Open();
    const CAreaTree before = doc().m_AreaTree2;
    SelectTree({4});
    // The three refusals are 4 onto its child folder 6, 4 beside -5 inside its own subtree, and 4
    // onto the element -3; each one shows the same alert.
    DragTree(6, DG::DG_DRAG_INSERT_ON);
    SelectTree({4});
    DragTree(-5, DG::DG_DRAG_INSERT_ABOVE);
    SelectTree({4});
    DragTree(-3, DG::DG_DRAG_INSERT_ON);
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>(3, "この項目に移動することはできません")));
    EXPECT_EQ(doc().m_AreaTree2, before);
    // The rejected moves leave the folder's delete mask false.
    EXPECT_EQ(doc().m_AreaTree2.Search(4)->m_bDeleteMask, false);
}

TEST_F(DragDropTest, WithTwoItemsSelectedOnlyTheFirstMoves)
{
    AddItem(2, -6, u"E");
    doc().GetTree()->SetItemNo(&doc());
    Open();
    SelectTree({-6, -3});
    // Only -6, the first of the selection, moves into 4; -3 stays under 2.
    DragTree(4, DG::DG_DRAG_INSERT_ON);
    EXPECT_EQ(Children(4), (std::vector<int>{-5, -6}));
    EXPECT_EQ(Children(2), (std::vector<int>{-3, 4}));
}

} // namespace
} // namespace palettetest
