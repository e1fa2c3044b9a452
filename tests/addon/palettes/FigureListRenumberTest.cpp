// The figure list palette's commands that re-place figures: renumbering,
// deleting, the mark and numbering edits and the line-break dialog.
#include "tests/addon/palettes/FigureListFixture.hpp"

#include "addon/palettes/QuadratureFunc1Renumber.hpp"
#include "host/emulator/project/Teamwork.hpp"

namespace figurelist {
namespace {

using Item = CQuadratureFunc1::Item;

// Resource id of the renumbering dialog, and the item in it that takes the starting number.
constexpr short kRenumberingDialog = 32538;
constexpr short kRenumberingStart = 5;
// The line-break dialog and its check box that turns automatic breaks off.
constexpr short kEditCrDialog = 32503;
constexpr short kEditCrManual = 4;

// Adds helpers that read values off figures in the order they are passed, not in row order, so one
// EXPECT can compare a whole group.
class FigureListRenumber : public FigureListTest {
protected:
    std::vector<int> ItemNos(const std::vector<ListFigure*>& figures)
    {
        std::vector<int> numbers;
        for (ListFigure* f : figures)
            numbers.push_back(f->m_ItemNo);
        return numbers;
    }

    std::vector<int> Replaced(const std::vector<ListFigure*>& figures)
    {
        std::vector<int> counts;
        for (ListFigure* f : figures)
            counts.push_back(f->m_Replaced);
        return counts;
    }

    // The answer must be registered before the click, because the dialog opens inside the click;
    // it sets the start and accepts with item 1, where the cancelling case uses item 2.
    void RenumberFrom(int start)
    {
        h->user().onDialog(kRenumberingDialog, [start](host::DialogDriver& d) {
            d.setValue(kRenumberingStart, start);
            d.click(1);
        });
        driver().click(Item::ITEM_RENUMBER);
    }

    // Pop-ups are selected by index, so the index is looked up from the entry whose user data
    // equals the value, which keeps the cases independent of entry order.
    void ChooseValue(short item, long long value)
    {
        driver().selectPopUp(item, CDGDlgCore::PopUpSearchIndex(listId(), item, value));
    }

    // Collects the main text of every alert shown so far, oldest first.
    std::vector<std::string> AlertTexts()
    {
        std::vector<std::string> texts;
        for (const auto& a : h->dialogs().alerts())
            texts.push_back(a.largeText);
        return texts;
    }

    static constexpr auto kSquare = CItemType1Table::ITEMTYPE_SQUARE;
    static constexpr auto kCircle = CItemType1Table::ITEMTYPE_CIRCLE;
    static constexpr auto kDecimal = CItemType2Table::ITEMTYPE_DECIMAL;
};

// ---------------------------------------------------------------------------
// Renumbering records

TEST_F(FigureListRenumber, WorksGroupByMarkAndNumberingInOrderOfTheirFirstRow)
{
    ListFigure* a = Place(100, 5);
    ListFigure* b = Place(100, 0, kSquare);
    ListFigure* c = Place(100, 7);
    // Works join a group when mark and numbering match: a and c share the default mark and b has
    // the square, so the result is two groups [a, c] and [b], in the order of their first figure.
    CRenumberWorkItemArray groups;
    for (ListFigure* f : {a, b, c})
        groups.Add(CRenumberWork(f, true));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][1].m_pArea1, c);
    EXPECT_EQ(groups[1][0].m_pArea1, b);
}

TEST_F(FigureListRenumber, SortOrdersOnlyTheSelectedWorksBySortIndex)
{
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(100, 1);
    ListFigure* c = Place(100, 2);
    a->m_SortIndex = 2;
    c->m_SortIndex = 0;
    // Only works added with true take part in sorting: b, added with false, keeps slot 1, while a
    // (sort index 2) and c (sort index 0) swap.
    CRenumberWorkItem group(CRenumberWork(a, true));
    group.emplace_back(b, false);
    group.emplace_back(c, true);
    group.Sort();
    EXPECT_EQ(group[0].m_pArea1, c);
    EXPECT_EQ(group[1].m_pArea1, b);
    EXPECT_EQ(group[2].m_pArea1, a);
}

TEST_F(FigureListRenumber, SetItemNoStopsAtTheFirstFailingReplacement)
{
    ListFigure* a = Place(100, 5);
    ListFigure* b = Place(100, 6);
    ListFigure* c = Place(100, 7);
    // b's replacement fails, so with start 0 a is numbered 0, but the run stops before c, which
    // keeps 7 and is never replaced.
    b->m_ReplaceError = APIERR_GENERAL;
    CRenumberWorkItem group(CRenumberWork(a, true));
    group.emplace_back(b, true);
    group.emplace_back(c, true);
    EXPECT_EQ(group.SetItemNo(&doc(), nullptr, 0), APIERR_GENERAL);
    EXPECT_EQ(ItemNos({a, c}), (std::vector<int>{0, 7}));
    EXPECT_EQ(c->m_Replaced, 0);
}

// ---------------------------------------------------------------------------
// The renumber command

TEST_F(FigureListRenumber, WithNothingSelectedItAsksAndRenumbersEveryGroupInRowOrder)
{
    ListFigure* a = Place(100, 4);
    ListFigure* b = Place(100, 9, kSquare);
    ListFigure* c = Place(100, 2);
    Open();
    // The first alert is answered with 2 and declined, so every number stays; the second is
    // answered with 1 and goes ahead.
    h->user().answerAlert(2);
    driver().click(Item::ITEM_RENUMBER);
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"リナンバリングします。よろしいですか？"}));
    EXPECT_EQ(ItemNos({a, b, c}), (std::vector<int>{4, 9, 2}));

    h->user().answerAlert(1);
    driver().click(Item::ITEM_RENUMBER);
    // The circle group a, c takes 0 and 1, and the square group b alone takes 0; c's stored 1
    // shows as 2 in the cell, so the list displays numbers from 1.
    EXPECT_EQ(ItemNos({a, b, c}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Replaced({a, b, c}), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Cell(3, 3), "○2");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ソルカ[ﾘﾅﾝﾊﾞﾘﾝｸﾞ]", "ソルカ[ﾘﾅﾝﾊﾞﾘﾝｸﾞ]"}));
}

TEST_F(FigureListRenumber, WithTheGaplessOptionItAsksEvenWithASelection)
{
    // With this option a selection no longer skips the confirmation, and a's 3 drops to 0.
    doc().m_EnvParam.m_bItemNoFromFirst = true;
    ListFigure* a = Place(100, 3);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1});
    h->user().answerAlert(1);
    driver().click(Item::ITEM_RENUMBER);
    EXPECT_EQ(AlertTexts().size(), 1u);
    EXPECT_EQ(a->m_ItemNo, 0);
}

TEST_F(FigureListRenumber, ANumberOfAnUnselectedFigureStopsTheRenumberingWithoutAChange)
{
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(100, 1);
    ListFigure* c = Place(100, 3);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1, 2});
    // The start is entered from 1, so 3 stores 2: a and b would take 2 and 3, and 3 already
    // belongs to unselected c, so the whole run stops before any figure changes.
    RenumberFrom(3);
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"番号が重なります。処理を中止します"}));
    EXPECT_EQ(ItemNos({a, b, c}), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(Replaced({a, b, c}), (std::vector<int>{0, 0, 0}));
}

TEST_F(FigureListRenumber, SelectedFiguresOfTwoGroupsAreBothNumberedFromTheStartAndTheRecordIsSaved)
{
    ListFigure* a = Place(100, 4);
    ListFigure* b = Place(100, 6, kSquare);
    ListFigure* c = Place(100, 8);
    ListFigure* d = Place(100, 0, kSquare);
    Open();
    // Counting the module writes before the command shows that the record is stored exactly once.
    const int stores = project().moduleStoreCount(u"QUADRATURE");
    driver().selectRows(Item::ITEM_LIST, {1, 2, 3});
    RenumberFrom(2);
    // Start 2 stores 1: the circles a and c become 1 and 2, and the square b becomes 1, while
    // unselected d keeps 0.
    EXPECT_EQ(ItemNos({a, b, c, d}), (std::vector<int>{1, 1, 2, 0}));
    EXPECT_EQ(Replaced({a, b, c, d}), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(project().moduleStoreCount(u"QUADRATURE"), stores + 1);
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(FigureListRenumber, CancellingTheRenumberingDialogChangesNothing)
{
    ListFigure* a = Place(100, 4);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1});
    h->user().onDialog(kRenumberingDialog, [](host::DialogDriver& d) { d.click(2); });
    driver().click(Item::ITEM_RENUMBER);
    EXPECT_EQ(a->m_ItemNo, 4);
}

// ---------------------------------------------------------------------------
// Delete

TEST_F(FigureListRenumber, DeletingWithTheGaplessOptionRenumbersTheGroupAndReplacesTheRest)
{
    doc().m_EnvParam.m_bItemNoFromFirst = true;
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(200, 1);
    ListFigure* c = Place(300, 2);
    Open();
    // Row 2 is b.
    driver().selectRows(Item::ITEM_LIST, {2});
    driver().click(Item::ITEM_DELETE);
    EXPECT_EQ(project().element(ElementOf(b)), nullptr);
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(RowFigure(1), a);
    EXPECT_EQ(RowFigure(2), c);
    // With gapless numbering c closes the gap, 2 becoming 1, and its sort index follows; a is
    // replaced too, though its number stays 0.
    EXPECT_EQ(c->m_ItemNo, 1);
    EXPECT_EQ(c->m_SortIndex, 1);
    EXPECT_EQ(Replaced({a, c}), (std::vector<int>{1, 1}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ソルカ[求積図形削除]"}));
}

TEST_F(FigureListRenumber, AFailedReservationReportsItsCodeAndReplacesNothing)
{
    h->teamwork().connect(true);
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(200, 1);
    // b is held by another member, so the delete of both selected rows fails as a whole and one
    // alert reports it.
    h->teamwork().reserveByOther(ElementOf(b), 2);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1, 2});
    driver().click(Item::ITEM_DELETE);
    // a was selected and could be reserved, yet it is not deleted either.
    EXPECT_NE(project().element(ElementOf(a)), nullptr);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Replaced({a, b}), (std::vector<int>{0, 0}));
    EXPECT_EQ(AlertTexts().size(), 1u);
}

// ---------------------------------------------------------------------------
// Mark and numbering edits

TEST_F(FigureListRenumber, ANewMarkMovesTheFigureToTheEndOfItsNewGroupAndReplacesIt)
{
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(200, 1);
    ListFigure* c = Place(300, 0, kSquare);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1});
    ChooseValue(Item::ITEM_ITEMTYPE1, kSquare);
    EXPECT_EQ(a->m_ItemType1, kSquare);
    // a moves to the end of the square group after c's 0, so it takes 1 and shows as 2.
    EXPECT_EQ(a->m_ItemNo, 1);
    // Without the gapless option b keeps 1, even though the circle group now starts there.
    EXPECT_EQ(Replaced({a, b, c}), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Cell(1, 3), "□2");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ソルカ[記号変更]"}));

    driver().selectRows(Item::ITEM_LIST, {2});
    ChooseValue(Item::ITEM_ITEMTYPE2, CItemType2Table::ITEMTYPE_UPPER);
    EXPECT_EQ(b->m_ItemType2, CItemType2Table::ITEMTYPE_UPPER);
    // Changing b's numbering makes it a group of its own, so it is numbered 0.
    EXPECT_EQ(b->m_ItemNo, 0);
    EXPECT_EQ(Titles().back(), "ソルカ[番号変更]");
}

TEST_F(FigureListRenumber, AFailedReservationLeavesTheFiguresAsTheirElementsHoldThem)
{
    h->teamwork().connect(true);
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(200, 1);
    h->teamwork().reserveByOther(ElementOf(a), 2);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1});
    ChooseValue(Item::ITEM_ITEMTYPE1, kSquare);
    // The refused reservation leaves a's mark and number as they were, and neither figure is
    // replaced.
    EXPECT_EQ(a->m_ItemType1, kCircle);
    EXPECT_EQ(a->m_ItemNo, 0);
    EXPECT_EQ(b->m_ItemNo, 1);
    EXPECT_EQ(Replaced({a, b}), (std::vector<int>{0, 0}));
    EXPECT_EQ(AlertTexts().size(), 1u);
}

// ---------------------------------------------------------------------------
// Line-break dialog

TEST_F(FigureListRenumber, TheLineBreakDialogNeedsExactlyOneRowAndSetsTheMarksWhenManual)
{
    ListFigure* a = Place(100, 0);
    Place(200, 1);
    a->m_Equation = u"1.000×2.000÷2";
    a->m_Cr.resize(2);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1, 2});
    // With two rows selected the command does nothing and records no undo title.
    driver().click(Item::ITEM_EDITCR);
    EXPECT_TRUE(Titles().empty());

    driver().selectRows(Item::ITEM_LIST, {1});
    h->user().onDialog(kEditCrDialog, [](host::DialogDriver& d) {
        d.check(kEditCrManual, true);
        d.click(1);
    });
    driver().click(Item::ITEM_EDITCR);
    // Checking the manual box and accepting turns the figure's automatic breaks off.
    EXPECT_FALSE(a->m_bAutoCr);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ソルカ[改行]"}));
}

} // namespace
} // namespace figurelist
