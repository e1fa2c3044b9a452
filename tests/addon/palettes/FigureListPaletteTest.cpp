// The figure list palette: opening from the main palette, its columns and
// rows, the start number, hints and the selection exchanged with the host.
#include "tests/addon/palettes/FigureListFixture.hpp"

#include "library/core/QelAssert.hpp"
#include "platform/archive/GSArchive2.hpp"

#include <algorithm>

namespace figurelist {
namespace {

using Item = CQuadratureFunc1::Item;

// The button creates the sub-palette once and later openings reuse it. The main palette is hidden
// while the list is open, and both the close button and the close box bring it back.
TEST_F(FigureListTest, TheButtonMakesThePaletteOnceHidesTheMainPaletteAndCloseShowsItAgain)
{
    Open();
    ASSERT_NE(pal(), nullptr);
    const CQuadratureSubPalette* made = QuadraturePalette.m_pFunc1.get();
    EXPECT_TRUE(pal()->IsOn());
    EXPECT_FALSE(DGIsModelessDialogVisible(dialId()));
    EXPECT_EQ(pal()->m_RegisterFlags, 5);

    driver().click(Item::ITEM_CLOSE);
    EXPECT_FALSE(pal()->IsOn());
    EXPECT_TRUE(DGIsModelessDialogVisible(dialId()));
    // Closing drops the list info.
    EXPECT_EQ(pal()->m_pListInfoParam, nullptr);

    Open();
    EXPECT_EQ(QuadraturePalette.m_pFunc1.get(), made);
    EXPECT_TRUE(pal()->IsOn());
    driver().closeBox();
    EXPECT_FALSE(pal()->IsOn());
    EXPECT_TRUE(DGIsModelessDialogVisible(dialId()));
}

// Each row of the table gives a column's header, width, justification value and whether it has an
// editor over it.
TEST_F(FigureListTest, TheListHasTenColumnsWithTheirHeadersWidthsAndJustification)
{
    Open();
    const short list = Item::ITEM_LIST;
    struct Column {
        const char* header;
        short width;
        short just;
        bool editor;
    };
    const Column columns[] = {{"記号", 50, 0, true},       {"番号", 50, 0, true},   {"記号番号", 50, 0, false},
                              {"計算式", 200, 0, false},   {"面積", 80, 512, false}, {"端数処理", 60, 256, true},
                              {"端数処理後面積", 80, 512, false}, {"自動区画", 40, 256, false}, {"改行", 50, 0, true},
                              {"", 0, 512, false}};
    ASSERT_EQ(DGListGetHeaderItemCount(listId(), list), 10);
    ASSERT_EQ(DGListGetTabFieldCount(listId(), list), 10);
    for (short k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const Column& c = columns[k - 1];
        EXPECT_EQ(DGListGetHeaderItemText(listId(), list, k).ToCStr(CC_UTF8).Get(), std::string(c.header));
        short begin = 0, end = 0, just = 0, trunc = 0;
        DGListGetTabFieldData(listId(), list, k, &begin, &end, &just, &trunc);
        EXPECT_EQ(end - begin, c.width);
        EXPECT_EQ(just, c.just);
        // Header font bit 32 is set exactly on columns without an editor.
        EXPECT_EQ((DGListGetHeaderItemFont(listId(), list, k) & 32) != 0, !c.editor);
    }
    bool sizeable = false, pushable = false, dragable = false;
    DGListGetHeaderFlags(listId(), list, &sizeable, &pushable, &dragable);
    EXPECT_TRUE(pushable);
    // The row editors stay hidden until a row is selected.
    for (short item = Item::ITEM_ROUNDTYPE; item <= Item::ITEM_AUTOCR; ++item)
        EXPECT_FALSE(DGIsItemVisible(listId(), item)) << item;
    for (short item : {1, 6, 14, 18, 19, 20, 22, 23, 24, 25})
        EXPECT_TRUE(DGIsItemEnabled(listId(), item)) << item;
}

// The default mark pop-up has one entry fewer than the table because it leaves out the undefined
// entry. The auto pop-up offers two choices.
TEST_F(FigureListTest, ThePopUpsOfferTheTablesAndTheDefaultsLeaveOutUndefined)
{
    Open();
    const auto marks = driver().popUpTexts(Item::ITEM_ITEMTYPE1);
    const auto defaults = driver().popUpTexts(Item::ITEM_DEFAULT_ITEMTYPE1);
    EXPECT_EQ(marks.size(), doc().m_ItemType1Table.size());
    EXPECT_EQ(defaults.size(), doc().m_ItemType1Table.size() - 1);
    EXPECT_EQ(std::count(defaults.begin(), defaults.end(), "未定義"), 0);
    EXPECT_EQ(driver().popUpTexts(Item::ITEM_AUTOCR).size(), 2u);
    EXPECT_EQ(driver().popUpTexts(Item::ITEM_ROUNDTYPE).size(), doc().m_RoundTypeTable.size());
    EXPECT_EQ(CDGDlgCore::PopUpSelectedUserData(listId(), Item::ITEM_DEFAULT_ITEMTYPE1), doc().m_ItemType1);
    EXPECT_EQ(CDGDlgCore::PopUpSelectedUserData(listId(), Item::ITEM_DEFAULT_ITEMTYPE2), doc().m_ItemType2);
    // The default rounding text must start with its fixed prefix.
    EXPECT_EQ(Text(Item::ITEM_DEFAULT_ROUNDTYPE).rfind("端数処理デフォルト：", 0), 0u);
}

// a and b swap sort indices, so b is row 1 and a is row 2 even though a was placed first.
TEST_F(FigureListTest, RowsFollowTheSortOrderAndShowTheFiguresTexts)
{
    ListFigure* a = Place(250000000, 0);
    ListFigure* b = Place(100000000, 1, CItemType1Table::ITEMTYPE_SQUARE, CItemType2Table::ITEMTYPE_UPPER);
    b->m_bAutoCr = false;
    a->m_SortIndex = 1;
    b->m_SortIndex = 0;
    Open();
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(RowFigure(1), b);
    EXPECT_EQ(RowFigure(2), a);
    EXPECT_EQ(Cell(2, 1), "○");
    EXPECT_EQ(Cell(2, 2), "1,2,3");
    // Numbers are shown one-based: circle decimal 0 reads "○1", and square upper 1 reads "□B"
    // because upper letters start at A for 1.
    EXPECT_EQ(Cell(2, 3), "○1");
    EXPECT_EQ(Cell(1, 3), "□B");
    // ListFigure's fixed formula string.
    EXPECT_EQ(Cell(2, 4), "1.000×1.000");
    EXPECT_EQ(Cell(2, 5), a->GetOrgAreaStr(&doc()).ToCStr(CC_UTF8).Get());
    EXPECT_EQ(Cell(2, 6), "デフォルト");
    EXPECT_EQ(Cell(2, 7), a->GetRoundAreaStr(&doc()).ToCStr(CC_UTF8).Get());
    EXPECT_EQ(Cell(2, 8), "");
    EXPECT_NE(Cell(2, 9), Cell(1, 9));
    EXPECT_EQ(Cell(2, 10), "");
}

// Rows of the current layer are black; rows of another layer are 50000 on each channel.
TEST_F(FigureListTest, FiguresOfAnotherLayerAreGreyAndListedLikeTheOthers)
{
    const short other = CGSUtil::GSSelectLayer(u"other", 0);
    Place(100, 0);
    Place(200, 1, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, other);
    Open();
    ASSERT_EQ(Rows(), 2);
    const DG_RGBColor black = DGListGetItemColor(listId(), Item::ITEM_LIST, 1);
    const DG_RGBColor grey = DGListGetItemColor(listId(), Item::ITEM_LIST, 2);
    EXPECT_EQ(black.red + black.green + black.blue, 0);
    EXPECT_EQ(grey.red, 50000);
    EXPECT_EQ(grey.green, 50000);
    EXPECT_EQ(grey.blue, 50000);
}

// pop_back only removes the pointer from the array. The refill follows the array and drops the
// selection.
TEST_F(FigureListTest, EveryRefillShrinksOrGrowsTheListAndClearsItsSelection)
{
    Place(100, 0);
    Place(200, 1);
    Place(300, 2);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1, 3});
    doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.pop_back();
    Refill();
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(driver().selectedRows(Item::ITEM_LIST).empty());
    Place(400, 3);
    Place(500, 4);
    Refill();
    EXPECT_EQ(Rows(), 4);
}

// HINT_FLOOR on an empty story gives start 1. HINT_ELEMENTS refills without renumbering.
// HINT_REPLACE recomputes from the default circle mark: the highest number is 4, so the next is 5,
// shown as 6. Gaps are kept and the square's 9 is ignored.
TEST_F(FigureListTest, HintsOneAndElevenRecomputeTheStartNumberOthersOnlyRefillOrNothing)
{
    Open();
    pal()->OnUpdate(HINT_FLOOR);
    EXPECT_EQ(DGGetItemValLong(listId(), Item::ITEM_STARTNO), 1);
    EXPECT_EQ(Text(Item::ITEM_STARTNO_PREVIEW), "( 1 )");

    Place(100, 0);
    Place(100, 4);
    Place(100, 9, CItemType1Table::ITEMTYPE_SQUARE);
    pal()->OnUpdate(HINT_ELEMENTS);
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(DGGetItemValLong(listId(), Item::ITEM_STARTNO), 1);
    pal()->OnUpdate(HINT_REPLACE);
    EXPECT_EQ(DGGetItemValLong(listId(), Item::ITEM_STARTNO), 6);
    EXPECT_EQ(Text(Item::ITEM_STARTNO_PREVIEW), "( 6 )");

    Place(100, 5);
    DGSetItemValLong(listId(), Item::ITEM_STARTNO, 2);
    // None of these refills: Place(100, 5) added a fourth figure but the rows stay at 3, and the
    // field keeps the 2 set by hand.
    for (HINT hint : {HINT_FLOORSETTING, HINT_TREE_DELETED, static_cast<HINT>(16)}) {
        pal()->OnUpdate(hint);
        EXPECT_EQ(Rows(), 3) << hint;
        EXPECT_EQ(DGGetItemValLong(listId(), Item::ITEM_STARTNO), 2) << hint;
    }
    // Each hint must refill, so the row count follows the array after every pop.
    for (HINT hint : {HINT_ROUND, HINT_TREE_CHANGED}) {
        doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.pop_back();
        pal()->OnUpdate(hint);
        EXPECT_EQ(Rows(), static_cast<short>(doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.size())) << hint;
    }
}

// With the square mark and decimal numbering nothing is in use, so start stays 1. Switching to
// upper finds square number 2, so the next number is 3, which is field 4 and shown as "D".
TEST_F(FigureListTest, TheDefaultPopUpsSetTheDocumentsDefaultsAndTheStartNumber)
{
    Place(100, 2, CItemType1Table::ITEMTYPE_SQUARE, CItemType2Table::ITEMTYPE_UPPER);
    Open();
    driver().selectPopUp(Item::ITEM_DEFAULT_ITEMTYPE1,
                         CDGDlgCore::PopUpSearchIndex(listId(), Item::ITEM_DEFAULT_ITEMTYPE1, 2));
    EXPECT_EQ(doc().m_ItemType1, CItemType1Table::ITEMTYPE_SQUARE);
    EXPECT_EQ(DGGetItemValLong(listId(), Item::ITEM_STARTNO), 1);
    driver().selectPopUp(Item::ITEM_DEFAULT_ITEMTYPE2,
                         CDGDlgCore::PopUpSearchIndex(listId(), Item::ITEM_DEFAULT_ITEMTYPE2, 2));
    EXPECT_EQ(doc().m_ItemType2, CItemType2Table::ITEMTYPE_UPPER);
    EXPECT_EQ(DGGetItemValLong(listId(), Item::ITEM_STARTNO), 4);
    EXPECT_EQ(Text(Item::ITEM_STARTNO_PREVIEW), "( D )");

    driver().setValue(Item::ITEM_STARTNO, 2);
    // Field 2 is number 1, shown as B.
    EXPECT_EQ(Text(Item::ITEM_STARTNO_PREVIEW), "( B )");
}

TEST_F(FigureListTest, AClickOnAFigureButtonClearsTheOtherButtons)
{
    Open();
    for (short item = Item::ITEM_TRIANGLE; item <= Item::ITEM_ARCCENTER; ++item)
        DGSetItemValLong(listId(), item, 1);
    // Only the given button is left set.
    pal()->ClearPushButton(listId(), Item::ITEM_CIRCLE);
    for (short item = Item::ITEM_TRIANGLE; item <= Item::ITEM_ARCCENTER; ++item)
        EXPECT_EQ(DGGetItemValLong(listId(), item), item == Item::ITEM_CIRCLE ? 1 : 0) << item;
}

// ---------------------------------------------------------------------------
// Selection

TEST_F(FigureListTest, SelectingFiguresInTheDrawingSelectsExactlyTheirRows)
{
    // The drawing holds c, a non-figure object and a, but rows come out in row order, 1 and 3,
    // with the object ignored. Selecting only that object clears the rows and hides the editors.
    ListFigure* a = Place(100, 0);
    Place(200, 1);
    ListFigure* c = Place(300, 2);
    const API_Guid wall = project().addObject(0, 0, API_Coord{9.0, 9.0});
    Open();

    h->user().select({ElementOf(c), wall, ElementOf(a)});
    EXPECT_EQ(driver().selectedRows(Item::ITEM_LIST), (std::vector<short>{1, 3}));
    // The editors lie over the first selected row.
    EXPECT_TRUE(DGIsItemVisible(listId(), Item::ITEM_ITEMTYPE1));
    // The editors sit over the first selected row.
    EXPECT_EQ(DGListGetDialItemOnTabField(listId(), Item::ITEM_LIST, 1), Item::ITEM_ITEMTYPE1);

    h->user().select({wall});
    EXPECT_TRUE(driver().selectedRows(Item::ITEM_LIST).empty());
    EXPECT_FALSE(DGIsItemVisible(listId(), Item::ITEM_ITEMTYPE1));
    h->user().select({ElementOf(a)});
    h->user().select({});
    EXPECT_TRUE(driver().selectedRows(Item::ITEM_LIST).empty());
}

TEST_F(FigureListTest, SelectingRowsSelectsTheirElementsInTheDrawing)
{
    ListFigure* a = Place(100, 0);
    Place(200, 1);
    ListFigure* c = Place(300, 2);
    const API_Guid wall = project().addObject(0, 0, API_Coord{9.0, 9.0});
    // This earlier host selection must be replaced, not extended.
    project().selection() = {wall};
    Open();

    driver().selectRows(Item::ITEM_LIST, {1, 3});
    // Elements are selected in row order. The editors take their values from the first selected
    // figure.
    EXPECT_EQ(project().selection(), (std::vector<API_Guid>{ElementOf(a), ElementOf(c)}));
    EXPECT_FALSE(QuadraturePalette.m_bIgnoreSelection);
    EXPECT_EQ(CDGDlgCore::PopUpSelectedUserData(listId(), Item::ITEM_ITEMTYPE1), a->m_ItemType1);
    EXPECT_EQ(CDGDlgCore::PopUpSelectedUserData(listId(), Item::ITEM_AUTOCR), 1);

    driver().selectRows(Item::ITEM_LIST, {});
    EXPECT_TRUE(project().selection().empty());
}

// While m_bIgnoreSelection is set, neither direction forwards the selection, and calling either
// sync method asserts.
TEST_F(FigureListTest, WhileTheGuardIsSetNeitherWayForwardsTheSelection)
{
    ListFigure* a = Place(100, 0);
    Open();
    QuadraturePalette.m_bIgnoreSelection = true;
    driver().selectRows(Item::ITEM_LIST, {1});
    EXPECT_TRUE(project().selection().empty());
    h->user().select({ElementOf(a)});
    EXPECT_EQ(driver().selectedRows(Item::ITEM_LIST), (std::vector<short>{1}));   // left as the user made it
    {
        // Turns assertions into exceptions within this block, so EXPECT_THROW can see them.
        qel::ScopedThrowingAsserts asserts;
        EXPECT_THROW(pal()->ElementSelectionChange(listId()), qel::AssertionError);
        EXPECT_THROW(pal()->UpdateData(listId(), false), qel::AssertionError);
    }
    // Reset so the guard does not remain set after the test.
    QuadraturePalette.m_bIgnoreSelection = false;
}

// ---------------------------------------------------------------------------
// Column widths

TEST_F(FigureListTest, ColumnWidthsAreKeptAcrossOpeningsAndARecordOfAnotherCountIsIgnored)
{
    // Every column gets width 20 except column 4, which gets 300. Closing stores the widths and
    // reopening restores them.
    Open();
    DGListTabData tabs[10];
    short pos = 0;
    for (short k = 1; k <= 10; ++k) {
        tabs[k - 1].begPos = pos;
        pos = static_cast<short>(pos + (k == 4 ? 300 : 20));
        tabs[k - 1].endPos = pos;
    }
    DGListSetTabData(listId(), Item::ITEM_LIST, 10, tabs);
    driver().click(Item::ITEM_CLOSE);
    Open();
    short begin = 0, end = 0;
    DGListGetTabFieldData(listId(), Item::ITEM_LIST, 4, &begin, &end, nullptr, nullptr);
    EXPECT_EQ(end - begin, 300);
    driver().click(Item::ITEM_CLOSE);

    {
        // The block ends the archive before Open reads the record. A record of 3 widths does not
        // match the 10 columns.
        CGSArchive2 ar(ListColumnRecordName(CQuadratureFunc1::kResId, Item::ITEM_LIST).c_str());
        ar.Save(1000);
        Int32 count = 3;
        ar.Serialize(count);
        for (short width : {11, 12, 13})
            ar.Serialize(width);
    }
    Open();
    DGListGetTabFieldData(listId(), Item::ITEM_LIST, 4, &begin, &end, nullptr, nullptr);
    // The mismatched record is not applied, so column 4 is back at its default 200, not the 300
    // stored earlier.
    EXPECT_EQ(end - begin, 200);
}

} // namespace
} // namespace figurelist
