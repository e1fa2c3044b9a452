// The area list of the schedule tree palette: reordering rows by dragging
// them between rows, and the typed-area and area-type editors laid over the
// selected row.
#include "tests/addon/palettes/TreeListsFixture.hpp"

namespace palettetest {
namespace {

class AreaListDragTest : public TreeListsTest {
protected:
    // Adds elements D and E under Top and F under folder 4, which makes seven rows. Item numbers
    // are then redone so the new elements have theirs.
    void SetUp() override
    {
        TreeListsTest::SetUp();
        AddItem(2, -6, u"D");
        AddItem(2, -7, u"E");
        AddItem(4, -8, u"F");
        doc().GetTree()->SetItemNo(&doc());
        // List type 2 shows the area list instead of the tree.
        doc().m_ListType = 2;
    }

    // Shows the column of the id beside the default ones.
    void ShowColumn(int id)
    {
        CAreaListItemArray columns = doc().m_AreaListItemArray;
        // Visibility is OR-ed, so the default columns stay shown beside the one asked for.
        for (CAreaListItem& c : columns)
            c.m_bVisible = c.m_bVisible || c.m_Id == id;
        pal->AreaListItemChanged(dialId(), columns);
    }
};

TEST_F(AreaListDragTest, RowsDraggedBetweenTwoRowsFollowTheUpperOne)
{
    Open();
    const std::vector<int> before = RowCodes();
    ASSERT_EQ(before.size(), 7u);
    // List rows count from 1, so rows 5 and 6 are before[4] and before[5]. They are dropped under
    // row 2, before[1].
    d().selectRows(F2::ITEM_AREALIST, {5, 6});
    DG::DragDropEventArg start;
    start.subMessage = DG::DG_DRAG_START;
    d().dragDrop(F2::ITEM_AREALIST, start);
    DG::DragDropEventArg drop;
    drop.subMessage = DG::DG_DRAG_DROP;
    drop.targetRow = 2;
    drop.relativePos = DG::DG_DRAG_INSERT_UNDER;
    d().dragDrop(F2::ITEM_AREALIST, drop);

    // The dragged pair lands right after before[1], and the rows in between move down: 0, 1, 4, 5,
    // 2, 3, 6.
    const std::vector<int> after{before[0], before[1], before[4], before[5], before[2], before[3], before[6]};
    EXPECT_EQ(RowCodes(), after);
    for (std::size_t k = 0; k < after.size(); ++k)
        EXPECT_EQ(doc().SearchAreaObject(after[k])->m_SortIndex, static_cast<int>(k)) << after[k];
    // The whole drag is one undo step.
    EXPECT_EQ(doc().m_UndoParam2.size(), 1u);
    EXPECT_EQ(Utf8(h->undoHistory().commandTitles().back()), "ソルカ[求積図形リスト");
    // Item numbers follow the new order: of the square-marked elements the
    // first row's comes first.
    std::vector<int> numbers;
    for (int code : after)
        if (code < 0)
            numbers.push_back(doc().SearchAreaObject(code)->m_ItemNo);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));

    // Dropped onto a row: the list is only refilled.
    drop.relativePos = DG::DG_DRAG_INSERT_ON;
    d().dragDrop(F2::ITEM_AREALIST, start);
    d().dragDrop(F2::ITEM_AREALIST, drop);
    EXPECT_EQ(RowCodes(), after);
    EXPECT_EQ(doc().m_UndoParam2.size(), 1u);
}

TEST_F(AreaListDragTest, ATypedAreaIsEditedOverTheRowOfAnElementTypedByHand)
{
    SetMode(3, CArea2ObjectFloor::MODE_MANUAL);
    Open();
    ShowColumn(8);
    const short column = HeaderOf(8);
    d().selectRows(F2::ITEM_AREALIST, {RowOf(-5)});
    // Row −5 is not in manual mode, so no editor is laid over column 8 on it.
    EXPECT_EQ(Laid(F2::ITEM_AREALIST, column), 0) << "summed elements show their area only";
    d().selectRows(F2::ITEM_AREALIST, {RowOf(-3)});
    ASSERT_EQ(Laid(F2::ITEM_AREALIST, column), F2::ITEM_AREA_ORGAREA);
    d().setText(F2::ITEM_AREA_ORGAREA, "12.5");
    // The typed 12.5 is stored scaled by a million, as 12500000.
    EXPECT_EQ(Floor(3)->m_ManualArea, 12500000);
    EXPECT_EQ(d().cell(F2::ITEM_AREALIST, RowOf(-3), column).rfind("12.5", 0), 0u);
}

TEST_F(AreaListDragTest, AnAreaTypeChosenOverTheRowSwitchesTheElement)
{
    const API_Guid zone = Area(0, u"Hall");
    CArea1Object* member = Figure(0, 100000000);
    CArea1Object* plain = Figure(0, 100000000);
    // member belongs to the Hall zone's area, and plain belongs to none. Both start in element 3's
    // list.
    Member(member, AreaOf(zone));
    SetMode(3, CArea2ObjectFloor::MODE_LIST);
    Floor(3)->m_Area2ListArray.push_back(CArea2List(plain));
    Floor(3)->m_Area2ListArray.push_back(CArea2List(member));
    Open();
    const short column = HeaderOf(17);
    d().selectRows(F2::ITEM_AREALIST, {RowOf(-3)});
    ASSERT_EQ(Laid(F2::ITEM_AREALIST, column), F2::ITEM_AREA_AREATYPE);
    // Switching the record to automatic keeps only the figures of an area, so plain drops out.
    Choose(F2::ITEM_AREA_AREATYPE, CArea2ObjectFloor::MODE_AUTO);
    EXPECT_EQ(Floor(3)->m_Mode, CArea2ObjectFloor::MODE_AUTO);
    ASSERT_EQ(Floor(3)->m_Area2ListArray.size(), 1u);
    EXPECT_EQ(Floor(3)->m_Area2ListArray[0].m_pArea1, member);
    EXPECT_EQ(d().cell(F2::ITEM_AREALIST, RowOf(-3), column), "自動分割区画");
    // The automatic-area list names the element it now sums.
    d().check(F2::ITEM_RADIO_AUTOAREA, true);
    // Column 5 of the automatic-area list then shows element A.
    EXPECT_EQ(Column(F2::ITEM_AUTOAREALIST, 5), (std::vector<std::string>{"A"}));
}

} // namespace
} // namespace palettetest
