// The area list of the schedule tree palette: columns, rows, selection,
// header sorts and the cell editors.
#include "tests/addon/palettes/TreePaletteFixture.hpp"

#include "DGGraphix.h"
#include "platform/dialogs/DGDlgCore.hpp"

namespace palettetest {
namespace {

using F2 = CQuadratureFunc2;

class AreaListTest : public TreePaletteTest {
protected:
    // The list type must be set before Open so the area list, not the tree, is shown.
    void OpenAreaList()
    {
        doc().m_ListType = 2;
        Open();
    }

    std::vector<std::string> Headers()
    {
        std::vector<std::string> texts;
        const short n = DGListGetHeaderItemCount(dialId(), F2::ITEM_AREALIST);
        // Header items count from 1.
        for (short k = 1; k <= n; ++k)
            texts.push_back(Utf8(DGListGetHeaderItemText(dialId(), F2::ITEM_AREALIST, k)));
        return texts;
    }

    std::string Cell(int code, int id)
    {
        // A cell is found by the row of a tree code and the header of a column id.
        return d().cell(F2::ITEM_AREALIST, RowOf(code), HeaderOf(id));
    }

    void SelectRows(const std::vector<int>& codes)
    {
        std::vector<short> rows;
        for (int code : codes)
            rows.push_back(RowOf(code));
        d().selectRows(F2::ITEM_AREALIST, rows);
    }

    CArea2ObjectFloor* FloorOfElement(int code, short floor = 0)
    {
        // Reads the record of one story of element code. The story defaults to 0.
        return doc().m_Area2ObjectArray.Search(code)->m_FloorArray.SearchFloor(floor);
    }
};

TEST_F(AreaListTest, TheDefaultColumnsAreTheTwelveVisibleOnesAndAnEmptyLastOne)
{
    OpenAreaList();
    EXPECT_EQ(Headers(), (std::vector<std::string>{"記号", "番号", "符号", "名前(階)", "種類", "集計面積", "計算式",
                                                   "丸目桁数(建物)", "丸目桁数(各階)", "改行", "合計欄表示", "色", ""}));
    // Tab field 12 has its update flag set; field 11 does not.
    EXPECT_TRUE(DGListGetTabFieldUpdateFlag(dialId(), F2::ITEM_AREALIST, 12));
    EXPECT_FALSE(DGListGetTabFieldUpdateFlag(dialId(), F2::ITEM_AREALIST, 11));
    // Editors of hidden columns stay hidden.
    EXPECT_FALSE(d().visible(F2::ITEM_AREA_ORGAREA));
    EXPECT_FALSE(d().visible(F2::ITEM_AREA_ROUNDTYPE));
    bool sizeable = false, pushable = false, dragable = false;
    DGListGetHeaderFlags(dialId(), F2::ITEM_AREALIST, &sizeable, &pushable, &dragable);
    // The header is pushable, so clicks on it sort, as tested further down.
    EXPECT_TRUE(pushable);
}

TEST_F(AreaListTest, ChangedColumnsRebuildTheHeaderWithTextColumnsInItalics)
{
    OpenAreaList();
    CAreaListItemArray columns = doc().m_AreaListItemArray;
    for (CAreaListItem& c : columns)
        c.m_bVisible = c.m_Id == 3 || c.m_Id == 10 || c.m_Id == 1;
    pal->AreaListItemChanged(dialId(), columns);
    EXPECT_EQ(Headers(), (std::vector<std::string>{"記号", "記号番号", "端数処理後面積", ""}));
    EXPECT_EQ(DGListGetHeaderItemFont(dialId(), F2::ITEM_AREALIST, 1) & DG_IS_HEADER_ITALIC, 0);
    // Headers 2 and 3 are italic and header 1 is not.
    EXPECT_NE(DGListGetHeaderItemFont(dialId(), F2::ITEM_AREALIST, 2) & DG_IS_HEADER_ITALIC, 0);
    EXPECT_NE(DGListGetHeaderItemFont(dialId(), F2::ITEM_AREALIST, 3) & DG_IS_HEADER_ITALIC, 0);
    // Only visible columns get an m_pColumn; hidden id 4 has none.
    EXPECT_EQ(doc().m_AreaListItemArray.Search(4)->m_pColumn, nullptr);
    EXPECT_NE(doc().m_AreaListItemArray.Search(3)->m_pColumn, nullptr);
    EXPECT_EQ(Cell(-3, 3), "□1");

    for (CAreaListItem& c : columns)
        c.m_bVisible = false;
    pal->AreaListItemChanged(dialId(), columns);
    // With every column hidden, only the empty last header is left. The four rows remain.
    EXPECT_EQ(Headers(), (std::vector<std::string>{""}));
    EXPECT_EQ(DGListGetItemCount(dialId(), F2::ITEM_AREALIST), 4);
}

TEST_F(AreaListTest, RowsFollowTheSortIndicesAndSelectTheirTreeItems)
{
    OpenAreaList();
    ASSERT_EQ(RowCodes().size(), 4u);
    for (int code : {2, -3, 4, -5})
        EXPECT_EQ(RowOf(code), doc().SearchAreaObject(code)->m_SortIndex + 1) << code;
    EXPECT_EQ(Cell(-3, 4), "+");
    EXPECT_EQ(Cell(-3, 5), "A");
    const API_Guid other = h->project().addElement(API_Element{});
    h->project().selection().push_back(other);
    SelectRows({-3, -5});
    EXPECT_EQ(pal->GetSelTree(dialId()).m_Array, (std::vector<int>{Tv(-3), Tv(-5)}));
    // Selecting rows selects the matching tree items and clears the project's element selection.
    EXPECT_TRUE(h->project().selection().empty());
}

TEST_F(AreaListTest, HeaderClicksSortAscendingDescendingAscendingAndTheOrderLasts)
{
    // The common names are b for −3, c for 4, a for −5 and d for 2, so ascending order gives −5,
    // −3, 4, 2.
    doc().m_Area2ObjectArray.Search(3)->m_NameArray.m_CommonName = GS::UniString(u"b");
    doc().m_Area4ObjectArray.Search(4)->m_NameArray.m_CommonName = GS::UniString(u"c");
    doc().m_Area2ObjectArray.Search(5)->m_NameArray.m_CommonName = GS::UniString(u"a");
    doc().m_Area4ObjectArray.Search(2)->m_NameArray.m_CommonName = GS::UniString(u"d");
    // A story's own name does not count.
    doc().m_Area2ObjectArray.Search(5)->m_NameArray.SetName2(0, GS::UniString(u"z"));
    OpenAreaList();
    SelectRows({4});
    const short name = HeaderOf(5);
    d().headerClick(F2::ITEM_AREALIST, name);
    EXPECT_EQ(RowCodes(), (std::vector<int>{-5, -3, 4, 2}));
    EXPECT_EQ(DGListGetHeaderItemArrowType(dialId(), F2::ITEM_AREALIST, name), 1);
    // After sorting, the selection still follows item 4 to its new row.
    EXPECT_EQ(pal->GetSelAreaList(dialId()).m_Array, (std::vector<int>{RowOf(4)}));
    d().headerClick(F2::ITEM_AREALIST, name);
    EXPECT_EQ(RowCodes(), (std::vector<int>{2, 4, -3, -5}));
    EXPECT_EQ(DGListGetHeaderItemArrowType(dialId(), F2::ITEM_AREALIST, name), 2);
    d().headerClick(F2::ITEM_AREALIST, name);
    EXPECT_EQ(RowCodes(), (std::vector<int>{-5, -3, 4, 2}));
    // The last sort is written back into m_SortIndex, so an HINT_FLOOR refresh keeps the order.
    EXPECT_EQ(doc().SearchAreaObject(-5)->m_SortIndex, 0);
    pal->OnUpdate(HINT_FLOOR);
    EXPECT_EQ(RowCodes(), (std::vector<int>{-5, -3, 4, 2}));

    // Another header clears the arrow; the empty last one sorts nothing.
    const short last = DGListGetHeaderItemCount(dialId(), F2::ITEM_AREALIST);
    d().headerClick(F2::ITEM_AREALIST, last);
    EXPECT_EQ(DGListGetHeaderItemArrowType(dialId(), F2::ITEM_AREALIST, name), 0);
    EXPECT_EQ(RowCodes(), (std::vector<int>{-5, -3, 4, 2}));
}

// Sorting by the line-break column puts folder 4 first, because it has a typed equation. Element
// −3 comes next, because it has auto line break off. The folder's line-break cell shows nothing.
TEST_F(AreaListTest, SortingByLineBreakPutsFoldersWithATypedEquationFirst)
{
    doc().m_Area4ObjectArray.Search(4)->m_ManualEquationArray.Add(0, GS::UniString(u"1+1"));
    doc().m_Area2ObjectArray.Search(3)->m_bAutoCr = false;
    OpenAreaList();
    d().headerClick(F2::ITEM_AREALIST, HeaderOf(12));
    const std::vector<int> codes = RowCodes();
    EXPECT_EQ(codes.front(), 4);
    EXPECT_EQ(codes[1], -3);
    EXPECT_EQ(Cell(4, 12), "");
}

TEST_F(AreaListTest, UndefinedMarksAreRefusedAndANewMarkRenumbers)
{
    OpenAreaList();
    SelectRows({-3});
    // Index 0 of the mark popup is the undefined mark. Choosing it leaves −3 at the square.
    const short undefined = CDGDlgCore::PopUpSearchIndex(dialId(), F2::ITEM_AREA_ITEMTYPE1, 0);
    d().selectPopUp(F2::ITEM_AREA_ITEMTYPE1, undefined);
    EXPECT_EQ(doc().m_Area2ObjectArray.Search(3)->m_ItemType1, CItemType1Table::ITEMTYPE_SQUARE);
    const short circle = CDGDlgCore::PopUpSearchIndex(dialId(), F2::ITEM_AREA_ITEMTYPE1, CItemType1Table::ITEMTYPE_CIRCLE);
    d().selectPopUp(F2::ITEM_AREA_ITEMTYPE1, circle);
    EXPECT_EQ(doc().m_Area2ObjectArray.Search(3)->m_ItemType1, CItemType1Table::ITEMTYPE_CIRCLE);
    // A and C shared □; now each is the first of its mark.
    EXPECT_EQ(doc().m_Area2ObjectArray.Search(3)->m_ItemNo, 0);
    EXPECT_EQ(doc().m_Area2ObjectArray.Search(5)->m_ItemNo, 0);
}

TEST_F(AreaListTest, TheCommonNameTypedForAStoryDropsItsOwnName)
{
    CAreaNameArray& names = doc().m_Area2ObjectArray.Search(3)->m_NameArray;
    // Each story gets its own name: A1 for story 0 and A2 for story 1. The cell shows story 0's
    // name.
    names.SetName2(0, GS::UniString(u"A1"));
    names.SetName2(1, GS::UniString(u"A2"));
    OpenAreaList();
    EXPECT_EQ(Cell(-3, 5), "A1");
    SelectRows({-3});
    d().setText(F2::ITEM_AREA_NAME, "A");
    // Typing a common name while story 0 is shown drops story 0's own name. Only story 1's entry
    // is kept, and story 0 now reads the common name.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].m_FloorIndex, 1);
    EXPECT_EQ(Utf8(names.GetName(0)), "A");
    d().setText(F2::ITEM_AREA_NAME, "New");
    EXPECT_EQ(Utf8(names.GetName(0)), "New");
    EXPECT_EQ(Utf8(names.GetName(1)), "A2");
}

TEST_F(AreaListTest, SwitchingToAutomaticKeepsTheAreasFiguresAndAddsTheRest)
{
    CFloorParam* story = doc().m_FloorParamArray.Search(0);
    API_Elem_Head head{};
    // One fixed GUID ties the story's automatic area to the m_AutoArea of a1 and a2.
    head.guid = GSGuid2APIGuid(GS::Guid(std::string("00000000-0000-0000-0000-0000000000AA")));
    story->m_AutoAreaArray.Add(CAutoAreaParam(&head));
    const GS::Guid area = APIGuid2GSGuid(head.guid);
    CArea1Object* a1 = AddFigure(0, 100);
    CArea1Object* a2 = AddFigure(0, 100);
    CArea1Object* plain = AddFigure(0, 100);
    for (CArea1Object* f : {a1, a2}) {
        f->m_AutoArea.m_Guid = area;
        f->m_AutoArea.m_Operator = COperatorTable::OPERATOR_PLUS;
    }
    a2->m_AutoArea.m_Operator = COperatorTable::OPERATOR_MINUS;
    CArea2ObjectFloor record;
    record.m_Mode = CArea2ObjectFloor::MODE_LIST;
    record.m_ManualText = GS::UniString(u"x");
    record.m_Area2ListArray.push_back(CArea2List(plain));
    record.m_Area2ListArray.push_back(CArea2List(a1));

    // Switching to automatic clears the typed text and drops the plain figure. a1 is kept and a2
    // is added with its own minus operator. One automatic-area entry is recorded.
    CQuadratureFunc2::ChangeAreaType(&record, story, CArea2ObjectFloor::MODE_AUTO);
    EXPECT_EQ(record.m_Mode, CArea2ObjectFloor::MODE_AUTO);
    EXPECT_TRUE(record.m_ManualText.IsEmpty());
    ASSERT_EQ(record.m_Area2ListArray.size(), 2u);
    EXPECT_EQ(record.m_Area2ListArray[0].m_pArea1, a1);
    EXPECT_EQ(record.m_Area2ListArray[1].m_pArea1, a2);
    EXPECT_EQ(record.m_Area2ListArray[1].m_Operator, COperatorTable::OPERATOR_MINUS);
    EXPECT_EQ(record.m_AutoAreaArray.size(), 1u);

    // Switching between the automatic modes keeps both lists as they are.
    CQuadratureFunc2::ChangeAreaType(&record, story, CArea2ObjectFloor::MODE_AUTO_LIST);
    EXPECT_EQ(record.m_AutoAreaArray.size(), 1u);
    EXPECT_EQ(record.m_Area2ListArray.size(), 2u);

    // Manual mode drops the automatic-area entries but keeps the figure list.
    CQuadratureFunc2::ChangeAreaType(&record, story, CArea2ObjectFloor::MODE_MANUAL);
    EXPECT_TRUE(record.m_AutoAreaArray.empty());
    EXPECT_EQ(record.m_Area2ListArray.size(), 2u);
}

TEST_F(AreaListTest, AChangedColourIsOneUndoStep)
{
    const Int32 pen = h->project().addAttribute(API_PenID, u"blue");
    OpenAreaList();
    SelectRows({-3, 4});
    // One colour given to two selected rows changes both items. Both changes form a single undo
    // step.
    d().setUserControlValue(F2::ITEM_AREA_COLOR, pen);
    EXPECT_EQ(doc().m_Area2ObjectArray.Search(3)->m_Color, pen);
    EXPECT_EQ(doc().m_Area4ObjectArray.Search(4)->m_Color, pen);
    const auto& titles = h->undoHistory().commandTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(Utf8(titles.back()), "ソルカ[]");
}

// A figure that cannot be placed again.
class UnplaceableFigure : public areatest::TestFigure {
public:
    using areatest::TestFigure::TestFigure;
    // ChangeParam always fails, so this figure can never be placed again.
    int ChangeParam(CQuadratureParam*, bool) override { return APIERR_GENERAL; }
};

TEST_F(AreaListTest, AColourThatCannotReachAFigureIsReported)
{
    CArea1Object* figure =
        doc().AddArea1(std::make_unique<UnplaceableFigure>(&doc(), ++doc().m_Area1Code, 100000000, 0));
    FloorOfElement(3)->m_Area2ListArray.push_back(CArea2List(figure));
    const Int32 pen = h->project().addAttribute(API_PenID, u"blue");
    OpenAreaList();
    SelectRows({-3});
    d().setUserControlValue(F2::ITEM_AREA_COLOR, pen);
    // The element keeps the new colour even though its figure cannot take it.
    EXPECT_EQ(doc().m_Area2ObjectArray.Search(3)->m_Color, pen);
    ASSERT_EQ(AlertTexts().size(), 1u);
    // A single alert is shown, and it starts with the error code in parentheses.
    EXPECT_EQ(AlertTexts()[0].find("(" + std::to_string(APIERR_GENERAL) + ")"), 0u) << AlertTexts()[0];
}

} // namespace
} // namespace palettetest
