// Tree editing in the schedule tree palette and the snapshot undo.
#include "tests/addon/palettes/TreePaletteFixture.hpp"

namespace palettetest {
namespace {

using F2 = CQuadratureFunc2;

TEST_F(TreePaletteTest, InsertingAppendsANewElementOrFolderAsTheLastChildWithItsDefaults)
{
    Open();
    SelectTree({4});
    const CRoundTypeItem all(CRoundTypeTable::ROUNDTYPE_HALFUP, 1);
    const CRoundTypeItem floor(CRoundTypeTable::ROUNDTYPE_UP, 3);
    // An element (kind 0) under folder 4 takes the next code, 6, and appears in the tree as -6
    // after the existing -5.
    ASSERT_EQ(pal->InsertItem(dialId(), GS::UniString(u"New"), 0, all, floor), NoError);
    EXPECT_EQ(Children(4), (std::vector<int>{-5, -6}));
    const CArea2Object* element = doc().m_Area2ObjectArray.Search(6);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(Utf8(element->m_NameArray.m_CommonName), "New");
    EXPECT_EQ(element->m_ItemType1, CItemType1Table::ITEMTYPE_SQUARE);
    EXPECT_EQ(element->m_ItemType2, CItemType2Table::ITEMTYPE_DECIMAL);
    EXPECT_EQ(element->m_ListType, CArea2ListTypeTable::LISTTYPE_FORMULA);
    EXPECT_EQ(element->m_ShowTotal, CArea2Object::SHOWTOTAL_MARK);
    EXPECT_GE(element->m_SortIndex, 0);
    EXPECT_EQ(doc().m_AreaTree2.Search(-6)->m_RoundTypeAll, all);
    EXPECT_EQ(doc().m_AreaTree2.Search(-6)->m_RoundTypeFloor, floor);
    // The last insert's name, kind and floor rounding are kept on the palette.
    EXPECT_EQ(pal->m_LastInsertName, GS::UniString(u"New"));
    EXPECT_EQ(pal->m_LastInsertKind, 0);
    EXPECT_EQ(pal->m_LastInsertFloor, floor);
    EXPECT_NE(Tv(-6), 0);

    SelectTree({2});
    // A folder (kind 1) takes code 7 and is appended under 2; each insert pushes one undo entry.
    ASSERT_EQ(pal->InsertItem(dialId(), GS::UniString(u"Sub"), 1, all, floor), NoError);
    EXPECT_EQ(Children(2), (std::vector<int>{-3, 4, 7}));
    const CArea4Object* folder = doc().m_Area4ObjectArray.Search(7);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->m_ItemType1, CItemType1Table::ITEMTYPE_NOMARK);
    EXPECT_EQ(folder->m_ItemType2, CItemType2Table::ITEMTYPE_ROMAN);
    EXPECT_EQ(doc().m_UndoParam2.size(), 2u);
}

TEST_F(TreePaletteTest, InsertingUnderAnElementDoesNothing)
{
    Open();
    SelectTree({-3});
    // Under an element the insert still answers NoError, but the code counter stays 5 and no undo
    // entry is pushed.
    EXPECT_EQ(pal->InsertItem(dialId(), GS::UniString(u"X"), 0, {}, {}), NoError);
    EXPECT_EQ(doc().m_AreaObjectCode, 5);
    EXPECT_TRUE(doc().m_UndoParam2.empty());
}

TEST_F(TreePaletteTest, DeletingAsksFirstAndUndoBringsTheSubtreeBackWithItsCodes)
{
    Open();
    SelectTree({4});
    // Answering 2 declines the delete, so the tree is unchanged and no undo entry is pushed.
    h->dialogs().answerAlert(2);
    d().click(F2::ITEM_DELETE);
    ASSERT_EQ(AlertTexts().size(), 1u);
    EXPECT_EQ(AlertTexts()[0], "選択された 1 個の項目を削除します。\nよろしいですか？");
    EXPECT_EQ(h->dialogs().alerts()[0].title, "ソルカ");
    EXPECT_EQ(h->dialogs().alerts()[0].buttons, (std::vector<std::string>{"はい", "いいえ"}));
    EXPECT_EQ(Children(2), (std::vector<int>{-3, 4}));
    EXPECT_TRUE(doc().m_UndoParam2.empty());

    SelectTree({4});
    h->dialogs().answerAlert(1);
    d().click(F2::ITEM_DELETE);
    EXPECT_EQ(Children(2), (std::vector<int>{-3}));
    // The delete removes 4's whole subtree from the tree, including -5, but the element objects
    // stay in the document.
    EXPECT_EQ(Tv(-5), 0);
    // The items stay in the document.
    EXPECT_NE(doc().m_Area2ObjectArray.Search(5), nullptr);
    EXPECT_TRUE(d().enabled(F2::ITEM_UNDO));

    d().click(F2::ITEM_UNDO);
    EXPECT_EQ(Children(2), (std::vector<int>{-3, 4}));
    EXPECT_EQ(Children(4), (std::vector<int>{-5}));
    EXPECT_NE(Tv(-5), 0);
    // The single undo entry is used up, so undo turns disabled again.
    EXPECT_FALSE(d().enabled(F2::ITEM_UNDO));
    EXPECT_EQ(DGListGetItemCount(dialId(), F2::ITEM_AREALIST), 4);
}

TEST_F(TreePaletteTest, UndoRestoresTheItemCodeCounterButNotTheFigureCounter)
{
    Open();
    SelectTree({2});
    ASSERT_EQ(pal->InsertItem(dialId(), GS::UniString(u"X"), 0, {}, {}), NoError);
    EXPECT_EQ(doc().m_AreaObjectCode, 6);
    // The figure counter is changed after the snapshot, and EnableItem refreshes the buttons
    // before undo is clicked.
    doc().m_Area1Code = 40;
    pal->EnableItem(dialId());
    d().click(F2::ITEM_UNDO);
    EXPECT_EQ(doc().m_AreaObjectCode, 5);
    // Undo takes the code counter back from 6 to 5 but leaves the figure counter at 40, so the
    // next folder reuses code 6.
    EXPECT_EQ(doc().m_Area1Code, 40);
    SelectTree({2});
    ASSERT_EQ(pal->InsertItem(dialId(), GS::UniString(u"Y"), 1, {}, {}), NoError);
    EXPECT_EQ(Children(2), (std::vector<int>{-3, 4, 6}));
}

TEST_F(TreePaletteTest, CopyingAFolderPutsTheCopyRightAfterItWithNewCodes)
{
    Open();
    SelectTree({4});
    d().click(F2::ITEM_COPY);
    const std::vector<int> top = Children(2);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0], -3);
    EXPECT_EQ(top[1], 4);
    // The copy follows 4 and takes a code above 5, and its element gets a new negative code rather
    // than -5.
    EXPECT_GT(top[2], 5);
    const std::vector<int> copied = Children(top[2]);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_LT(copied[0], 0);
    EXPECT_NE(copied[0], -5);
    EXPECT_EQ(doc().m_UndoParam2.size(), 1u);
    // The area list grows from 4 rows to 6, one for the copied folder and one for its element.
    EXPECT_EQ(DGListGetItemCount(dialId(), F2::ITEM_AREALIST), 6);
}

TEST_F(TreePaletteTest, SeveralItemsTakeOnlyTheSetPartsOfTheRoundingRules)
{
    doc().m_AreaTree2.Search(-3)->m_RoundTypeAll = CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 1);
    doc().m_AreaTree2.Search(4)->m_RoundTypeAll = CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 2);
    Open();
    SelectTree({-3, 4});
    // ROUNDTYPE_NONE keeps each item's type, and digits of -1 keep each item's digits, so -3 turns
    // from HALFUP 1 into HALFUP 4, 4 turns from UP 2 into UP 4, and 4's floor rule takes HALFUP
    // with its digits 2 kept.
    ASSERT_EQ(pal->EditRoundTypes(dialId(), CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_NONE, 4),
                                  CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, -1)),
              NoError);
    EXPECT_EQ(doc().m_AreaTree2.Search(-3)->m_RoundTypeAll, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 4));
    EXPECT_EQ(doc().m_AreaTree2.Search(4)->m_RoundTypeAll, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 4));
    EXPECT_EQ(doc().m_AreaTree2.Search(4)->m_RoundTypeFloor, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 2));
    EXPECT_EQ(doc().m_UndoParam2.size(), 1u);
}

TEST_F(TreePaletteTest, CancellingTheDisplayOptionsStillEmptiesTheUndoStack)
{
    Open();
    SelectTree({2});
    ASSERT_EQ(pal->InsertItem(dialId(), GS::UniString(u"X"), 0, {}, {}), NoError);
    pal->EnableItem(dialId());
    ASSERT_TRUE(d().enabled(F2::ITEM_UNDO));
    const CTreeShowItem before = doc().m_EnvParam.m_TreeShowItem;
    // The display options dialog is cancelled here, yet the undo stack is still emptied and the
    // options are not changed.
    d().click(F2::ITEM_TREEEDIT);
    EXPECT_TRUE(doc().m_UndoParam2.empty());
    EXPECT_FALSE(d().enabled(F2::ITEM_UNDO));
    EXPECT_EQ(doc().m_EnvParam.m_TreeShowItem, before);
}

TEST_F(TreePaletteTest, AcceptedDisplayOptionsAreWrittenBack)
{
    Open();
    // Unchecking item 6 and accepting clears m_bMark, while m_bFloorArea stays set.
    h->dialogs().onDialog(32533, [](host::DialogDriver& dlg) {
        dlg.check(6, false);
        dlg.click(DG_OK);
    });
    d().click(F2::ITEM_TREEEDIT);
    EXPECT_FALSE(doc().m_EnvParam.m_TreeShowItem.m_bMark);
    EXPECT_TRUE(doc().m_EnvParam.m_TreeShowItem.m_bFloorArea);
}

TEST_F(TreePaletteTest, DeletedFiguresEmptyTheUndoStack)
{
    CArea1Object* figure = AddFigure(0, 100000000);
    // After a snapshot is pushed, deleting figures by either call empties the undo stack.
    doc().SetUndo2();
    CArea1ObjectPtrArray figures;
    figures.push_back(figure);
    doc().DoDeleteArea1(figures);
    EXPECT_TRUE(doc().m_UndoParam2.empty());
    doc().SetUndo2();
    doc().DeleteArea1(0);
    EXPECT_TRUE(doc().m_UndoParam2.empty());
}

} // namespace
} // namespace palettetest
