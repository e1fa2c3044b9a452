// The detail list of the schedule tree palette: the current story's figures
// with how the element selected in the tree sums them, the operator and
// rounding pop-ups, the selection both ways, the sort and the drag onto the
// tree.
#include "tests/addon/palettes/TreeListsFixture.hpp"

namespace palettetest {
namespace {

class DetailListTest : public TreeListsTest {
protected:
    void SetUp() override
    {
        TreeListsTest::SetUp();
        // Three figures on story 0 whose raw areas show as 9.00, 12.50 and 4.00, kept in figures
        // in that order.
        for (long long raw : {900000000LL, 1250000000LL, 400000000LL})
            figures.push_back(Figure(0, raw));
        // One figure on story 1, not kept, so the other story's list has a row.
        Figure(1, 100000000);
        // Tree codes 3 and 5 are put in list mode so they can take figures. Below, negative tree
        // codes select these elements and positive ones select folders.
        SetMode(3, CArea2ObjectFloor::MODE_LIST);
        SetMode(5, CArea2ObjectFloor::MODE_LIST);
    }

    void Rows(const std::vector<short>& rows) { d().selectRows(F2::ITEM_DETAILLIST, rows); }
    std::vector<std::string> Cells(short tab) { return Column(F2::ITEM_DETAILLIST, tab); }
    CArea2ListArray& Entries(int code) { return Floor(code)->m_Area2ListArray; }
    CArea1Object* RowFigure(short row)
    {
        // Row user data holds the figure shown, so rows can be compared with figures[].
        return reinterpret_cast<CArea1Object*>(DGListGetItemUserData(dialId(), F2::ITEM_DETAILLIST, row));
    }

    std::vector<PlacedFigure*> figures;
};

TEST_F(DetailListTest, EveryFigureOfTheStoryHasARowInItsDisplayOrder)
{
    // Swapping the first and last sort indices puts figures[2] in row 1 and figures[0] in row 3.
    figures[0]->m_SortIndex = 2;
    figures[2]->m_SortIndex = 0;
    Open();
    EXPECT_EQ(Headers(F2::ITEM_DETAILLIST), (std::vector<std::string>{"求積図形", "計算式", "面積", "端数処理",
                                                                      "端数処理後面積", "自動", "割当先", ""}));
    ASSERT_EQ(DGListGetItemCount(dialId(), F2::ITEM_DETAILLIST), 3);
    EXPECT_EQ(RowFigure(1), figures[2]);
    EXPECT_EQ(RowFigure(3), figures[0]);
    EXPECT_EQ(Cells(1)[0], Utf8(figures[2]->GetMarkStr(&doc()) + figures[2]->GetItemNoStr(&doc())));
    // Both pop-ups stay hidden until rows are selected with an element chosen in the tree.
    EXPECT_FALSE(d().visible(F2::ITEM_DETAIL_OPERATOR));
    EXPECT_FALSE(d().visible(F2::ITEM_DETAIL_ROUNDTYPE));

    // Another story lists its own figures.
    EXPECT_EQ(RowsOnStory(F2::ITEM_DETAILLIST, 1), 1);
}

TEST_F(DetailListTest, WithoutASingleElementTheElementColumnsAreEmptyAndNoPopUpIsLaid)
{
    // Both elements take figures[0], so its column 7 lists both, whatever the tree selection is.
    Entries(3).push_back(CArea2List(figures[0]));
    Entries(5).push_back(CArea2List(figures[0]));
    Open();
    // The cases are none, folder 2, folder 4, and two elements at once; none of these is a single
    // element.
    const std::vector<std::vector<int>> selections{{}, {2}, {4}, {-3, -5}};
    for (const std::vector<int>& selected : selections) {
        SCOPED_TRACE(selected.size());
        SelectTree(selected);
        Rows({1});
        for (short tab : {2, 3, 4, 5})
            EXPECT_EQ(Cells(tab), (std::vector<std::string>(3, ""))) << tab;
        EXPECT_EQ(Laid(F2::ITEM_DETAILLIST, 2), 0);
        EXPECT_EQ(Laid(F2::ITEM_DETAILLIST, 4), 0);
        EXPECT_EQ(Cells(7)[0], "A,C");
    }
    SelectTree({-3});
    Rows({1});
    // Only figures[0] belongs to element 3, so only row 1 shows an operator.
    EXPECT_EQ(Cells(2), (std::vector<std::string>{"+", "", ""}));
    EXPECT_FALSE(Cells(3)[0].empty());
    EXPECT_EQ(Laid(F2::ITEM_DETAILLIST, 2), F2::ITEM_DETAIL_OPERATOR);
    EXPECT_EQ(Laid(F2::ITEM_DETAILLIST, 4), F2::ITEM_DETAIL_ROUNDTYPE);
    Rows({2});
    EXPECT_EQ(Laid(F2::ITEM_DETAILLIST, 2), F2::ITEM_DETAIL_OPERATOR) << "a figure is added by its operator";
    EXPECT_EQ(Laid(F2::ITEM_DETAILLIST, 4), 0) << "no rounding without an entry";
}

TEST_F(DetailListTest, TheOperatorAddsChangesAndRemovesFiguresOfTheElement)
{
    // figures[0] starts in element 3 with minus.
    Entries(3).push_back(CArea2List(figures[0], COperatorTable::OPERATOR_MINUS));
    Open();
    SelectTree({-3});
    Rows({1, 2});
    // Plus on rows 1 and 2 turns figures[0]'s minus to plus and appends figures[1] with the
    // default rounding.
    Choose(F2::ITEM_DETAIL_OPERATOR, COperatorTable::OPERATOR_PLUS);
    ASSERT_EQ(Entries(3).size(), 2u);
    EXPECT_EQ(Entries(3)[0].m_Operator, COperatorTable::OPERATOR_PLUS);
    EXPECT_EQ(Entries(3)[1].m_pArea1, figures[1]);
    EXPECT_EQ(Entries(3)[1].m_RoundType, CRoundTypeTable::ROUNDTYPE_DEFAULT);
    EXPECT_EQ(Cells(2), (std::vector<std::string>{"+", "+", ""}));
    EXPECT_EQ(Utf8(h->undoHistory().commandTitles().back()), "ソルカ[]");
    // figures[2] was not selected, so it is never placed.
    EXPECT_EQ(figures[0]->m_Placed, 1);
    EXPECT_EQ(figures[2]->m_Placed, 0);
    EXPECT_TRUE(doc().m_UndoParam2.empty());

    Rows({2, 3});
    // None on rows 2 and 3 removes figures[1]. figures[2] has no entry, so nothing happens to it.
    Choose(F2::ITEM_DETAIL_OPERATOR, COperatorTable::OPERATOR_NONE);
    ASSERT_EQ(Entries(3).size(), 1u);
    EXPECT_EQ(Entries(3)[0].m_pArea1, figures[0]);
    EXPECT_EQ(Cells(2), (std::vector<std::string>{"+", "", ""}));
    // The figure that left is placed again without the element's colour.
    EXPECT_EQ(figures[1]->m_Placed, 2);
    EXPECT_EQ(figures[2]->m_Placed, 0);
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(DetailListTest, AnElementThatTakesNoFiguresRefusesTheOperator)
{
    // In automatic mode the operator pop-up is still laid, but the choice is refused with one
    // alert and no command.
    SetMode(3, CArea2ObjectFloor::MODE_AUTO);
    Open();
    SelectTree({-3});
    Rows({1});
    EXPECT_EQ(Laid(F2::ITEM_DETAILLIST, 2), F2::ITEM_DETAIL_OPERATOR);
    Choose(F2::ITEM_DETAIL_OPERATOR, COperatorTable::OPERATOR_PLUS);
    EXPECT_TRUE(Entries(3).empty());
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"計算要素の集計面積タイプが、求積区画に設定されていません"}));
    EXPECT_TRUE(h->undoHistory().commandTitles().empty());

    SetMode(3, CArea2ObjectFloor::MODE_MANUAL);
    SelectTree({-3});
    Rows({1});
    EXPECT_EQ(Laid(F2::ITEM_DETAILLIST, 2), 0) << "a typed area takes no figures";
}

TEST_F(DetailListTest, TheRoundingTypeChangesOnlyFiguresOfTheElement)
{
    Entries(3).push_back(CArea2List(figures[1]));
    Open();
    SelectTree({-3});
    Rows({2});
    Rows({1, 2});
    ASSERT_EQ(Laid(F2::ITEM_DETAILLIST, 4), 0) << "the first selected row has no entry";
    Rows({2, 3});
    // Choosing ROUNDTYPE_NONE leaves the entry at its default.
    Choose(F2::ITEM_DETAIL_ROUNDTYPE, CRoundTypeTable::ROUNDTYPE_NONE);
    EXPECT_EQ(Entries(3)[0].m_RoundType, CRoundTypeTable::ROUNDTYPE_DEFAULT);
    // Up changes figures[1]'s entry only. figures[2] is also selected but gets no entry, and no
    // command is recorded.
    Choose(F2::ITEM_DETAIL_ROUNDTYPE, CRoundTypeTable::ROUNDTYPE_UP);
    ASSERT_EQ(Entries(3).size(), 1u);
    EXPECT_EQ(Entries(3)[0].m_RoundType, CRoundTypeTable::ROUNDTYPE_UP);
    EXPECT_EQ(Cells(4)[1], Utf8(Entries(3)[0].GetRoundTypeStr(&doc())));
    EXPECT_TRUE(h->undoHistory().commandTitles().empty());
}

TEST_F(DetailListTest, FiguresOnAnotherLayerAreGreyAndTheAutomaticAreaIsNamed)
{
    // figures[1] is moved to a new layer, so its row 2 is drawn with red 50000.
    figures[1]->m_Layer = static_cast<short>(h->project().addLayer(u"other"));
    CAutoAreaParam* area = AreaOf(Area(0, u"Hall"));
    // figures[2] joins an automatic area named Hall, which column 6 shows on row 3.
    Member(figures[2], area);
    Open();
    EXPECT_EQ(DGListGetItemColor(dialId(), F2::ITEM_DETAILLIST, 1).red, 0);
    EXPECT_EQ(DGListGetItemColor(dialId(), F2::ITEM_DETAILLIST, 2).red, 50000);
    EXPECT_EQ(Cells(6), (std::vector<std::string>{"", "", Utf8(area->GetName())}));
}

TEST_F(DetailListTest, RowsAndPlanSelectEachOther)
{
    Open();
    const API_Guid other = h->project().addElement(API_Element{});
    // The unrelated element in the plan selection is dropped once rows are selected.
    PlanSelection().push_back(other);
    Rows({1, 3});
    EXPECT_EQ(PlanSelection(), (std::vector<API_Guid>{GSGuid2APIGuid(figures[0]->m_ElementGuid),
                                                      GSGuid2APIGuid(figures[2]->m_ElementGuid)}));

    PlanSelection() = {GSGuid2APIGuid(figures[1]->m_ElementGuid), other};
    // Feeding the plan selection back selects only figures[1]'s row, because the other element has
    // no row.
    pal->SelectionChangeHandler(nullptr);
    EXPECT_EQ(pal->GetSelDetailList(dialId()).m_Array, (std::vector<int>{2}));
}

TEST_F(DetailListTest, SortingByAreaOrdersTheTextsAndWritesTheFigures)
{
    for (CArea1Object* f : figures)
        Entries(3).push_back(CArea2List(f));
    Open();
    SelectTree({-3});
    Rows({1});
    // The sort writes new sort indices into the figures and records one command. The selected
    // figures[0] follows to row 3.
    d().headerClick(F2::ITEM_DETAILLIST, 3);
    // 12.50 before 4.00 before 9.00: texts, not numbers.
    EXPECT_EQ(RowFigure(1), figures[1]);
    EXPECT_EQ(RowFigure(2), figures[2]);
    EXPECT_EQ(RowFigure(3), figures[0]);
    EXPECT_EQ(figures[1]->m_SortIndex, 0);
    EXPECT_EQ(figures[0]->m_SortIndex, 2);
    EXPECT_EQ(pal->GetSelDetailList(dialId()).m_Array, (std::vector<int>{3}));
    EXPECT_EQ(Utf8(h->undoHistory().commandTitles().back()), "ソルカ[求積図形リスト]");
    // A second click on the same column reverses the order.
    d().headerClick(F2::ITEM_DETAILLIST, 3);
    EXPECT_EQ(RowFigure(1), figures[0]);
    EXPECT_EQ(RowFigure(3), figures[1]);
}

TEST_F(DetailListTest, ASortWhoseFigureCannotBeWrittenSaysSo)
{
    for (CArea1Object* f : figures)
        Entries(3).push_back(CArea2List(f));
    Open();
    SelectTree({-3});
    // The figure's element is gone: its record cannot be written.
    ASSERT_TRUE(h->project().removeElement(GSGuid2APIGuid(figures[1]->m_ElementGuid)));
    // Writing figures[1]'s record fails, which raises one alert. Whatever order results, the
    // indices 0, 1 and 2 each appear once.
    d().headerClick(F2::ITEM_DETAILLIST, 3);
    EXPECT_EQ(AlertTexts().size(), 1u);
    std::vector<int> indices;
    for (CArea1Object* f : figures)
        indices.push_back(f->m_SortIndex);
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2})) << "the indices stay a sequence";
}

class DetailDragTest : public DetailListTest {
protected:
    // Drops the detail list's selected rows onto the tree item with the given code.
    void DropOn(int code) { TreeListsTest::DropOn(F2::ITEM_DETAILLIST, code); }
};

TEST_F(DetailDragTest, DroppedFiguresJoinTheElementAfterItsEntriesAndMinusTurnsPlus)
{
    Entries(5).push_back(CArea2List(figures[1], COperatorTable::OPERATOR_MINUS));
    Open();
    // Rows are selected as 3, 1, 2, but entries follow row order. figures[1], already present,
    // turns from minus to plus, then figures[0] and figures[2] are appended.
    Rows({3, 1, 2});
    DropOn(-5);
    ASSERT_EQ(Entries(5).size(), 3u);
    EXPECT_EQ(Entries(5)[0].m_Operator, COperatorTable::OPERATOR_PLUS);
    EXPECT_EQ(Entries(5)[1].m_pArea1, figures[0]);
    EXPECT_EQ(Entries(5)[2].m_pArea1, figures[2]);
    EXPECT_EQ(Entries(5)[2].m_RoundType, CRoundTypeTable::ROUNDTYPE_DEFAULT);
    EXPECT_EQ(Utf8(h->undoHistory().commandTitles().back()), "ソルカ[]");
    EXPECT_EQ(figures[2]->m_Placed, 1);
    EXPECT_TRUE(doc().m_UndoParam2.empty());
    EXPECT_EQ(Cells(7)[1], "C");
}

TEST_F(DetailDragTest, AFolderOrAnElementOfAnotherTypeTakesNothing)
{
    SetMode(5, CArea2ObjectFloor::MODE_MANUAL);
    Open();
    Rows({1});
    // Dropping on folder 4 does nothing and raises no alert. Manual element 5 then refuses with an
    // alert.
    DropOn(4);
    EXPECT_TRUE(AlertTexts().empty());
    DropOn(-5);
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"計算要素の集計面積タイプが、求積区画に設定されていません"}));
    EXPECT_TRUE(Entries(5).empty());
    EXPECT_TRUE(h->undoHistory().commandTitles().empty());
    EXPECT_EQ(figures[0]->m_Placed, 0);
}

} // namespace
} // namespace palettetest
