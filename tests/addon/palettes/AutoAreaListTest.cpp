// The automatic-area list of the schedule tree palette: the current story's
// automatic areas, their assignment to elements through the operator
// column, the check-list dialog and drags, the selection and the sort.
#include "tests/addon/palettes/TreeListsFixture.hpp"

namespace palettetest {
namespace {

// Dialog id of the check-list dialog that the target button opens; the tests script it with
// onDialog and check afterwards that no script is left pending.
constexpr short kTargetDialog = 32539;
// Item ids inside that dialog: the element list and the check box that ticks or unticks the list's
// selected rows.
constexpr short kTargetList = 4;
constexpr short kTargetCheck = 3;

// Builds story 0 with two automatic areas, Hall and Room, and three figures: the first two join
// Hall, the second with the minus operator, and the third joins Room. hall and room point at the
// story's records, so row user data can be compared with them by pointer.
class AutoAreaListTest : public TreeListsTest {
protected:
    void SetUp() override
    {
        TreeListsTest::SetUp();
        doc().m_ListType = 1;
        hallZone = Area(0, u"Hall");
        roomZone = Area(0, u"Room");
        hall = AreaOf(hallZone);
        room = AreaOf(roomZone);
        for (int k = 0; k < 3; ++k)
            figures.push_back(Figure(0, 100000000));
        Member(figures[0], hall);
        Member(figures[1], hall, COperatorTable::OPERATOR_MINUS);
        Member(figures[2], room);
    }

    // Converts the record's API guid to a GS guid so it compares directly with the element's
    // m_AutoAreaArray entries.
    static GS::Guid Guid(const CAutoAreaParam* area) { return APIGuid2GSGuid(area->m_Head.guid); }
    GS::Guid Hall() const { return APIGuid2GSGuid(hallZone); }
    GS::Guid Room() const { return APIGuid2GSGuid(roomZone); }
    void Rows(const std::vector<short>& rows) { d().selectRows(F2::ITEM_AUTOAREALIST, rows); }
    std::vector<std::string> Cells(short tab) { return Column(F2::ITEM_AUTOAREALIST, tab); }
    CAutoAreaParam* RowArea(short row)
    {
        // Each list row carries its CAutoAreaParam pointer as user data, so after a sort a row's
        // area is found by pointer and not by its text; rows are 1-based.
        return reinterpret_cast<CAutoAreaParam*>(DGListGetItemUserData(dialId(), F2::ITEM_AUTOAREALIST, row));
    }
    std::vector<GS::Guid> RowGuids()
    {
        std::vector<GS::Guid> guids;
        // Runs from 1 to the item count inclusive, giving the areas in their shown row order.
        for (short row = 1; row <= DGListGetItemCount(dialId(), F2::ITEM_AUTOAREALIST); ++row)
            guids.push_back(Guid(RowArea(row)));
        return guids;
    }
    std::vector<GS::Guid> Assigned(int code)
    {
        // Floor(code) is the element's record on the first story; the guid array is copied so that
        // EXPECT_EQ can print both sides.
        const CArea2ObjectAutoAreaGuidArray& guids = Floor(code)->m_AutoAreaArray;
        return std::vector<GS::Guid>(guids.begin(), guids.end());
    }
    // The figures of the element's list on the first story.
    std::vector<CArea1Object*> Listed(int code)
    {
        std::vector<CArea1Object*> listed;
        for (const CArea2List& entry : Floor(code)->m_Area2ListArray)
            listed.push_back(entry.m_pArea1);
        return listed;
    }
    // Assigns the area to the element, as the operator column does.
    void Assign(int code, CAutoAreaParam* area)
    {
        // Sets up both halves of an assignment, the guid and the area's figures, so a test can
        // start from an assigned state without going through the palette.
        Floor(code)->m_AutoAreaArray.push_back(Guid(area));
        Floor(code)->m_Area2ListArray.SetAutoArea(area->GetAutoArea(&doc()));
    }

    API_Guid hallZone{};
    API_Guid roomZone{};
    // The story's records in their first order (a sort exchanges them).
    CAutoAreaParam* hall = nullptr;
    CAutoAreaParam* room = nullptr;
    std::vector<PlacedFigure*> figures;
};

// With Hall assigned to elements 3 and 5, the target column joins their names with a bare comma,
// and Room, which has no element, shows an empty cell.
TEST_F(AutoAreaListTest, TheStorysAreasAreTheRowsWithTheirElementsTexts)
{
    Assign(3, hall);
    Assign(5, hall);
    Open();
    EXPECT_EQ(Headers(F2::ITEM_AUTOAREALIST),
              (std::vector<std::string>{"ｿﾞｰﾝ名", "ｿﾞｰﾝｶﾃｺﾞﾘ", "ﾚｲﾔｰ", "計算式", "割当先", "", ""}));
    ASSERT_EQ(DGListGetItemCount(dialId(), F2::ITEM_AUTOAREALIST), 2);
    EXPECT_EQ(RowArea(1), hall);
    EXPECT_EQ(Cells(1), (std::vector<std::string>{Utf8(hall->GetName()), Utf8(room->GetName())}));
    EXPECT_EQ(Cells(2)[0], Utf8(hall->GetZoneCategory()));
    EXPECT_EQ(Cells(5), (std::vector<std::string>{"A,C", ""})) << "tree order, no spaces";
    // Only the first header is italic and the operator header is not; with no row selected,
    // neither the operator pop-up nor the target button is shown.
    EXPECT_NE(DGListGetHeaderItemFont(dialId(), F2::ITEM_AUTOAREALIST, 1) & DG_IS_HEADER_ITALIC, 0);
    EXPECT_EQ(DGListGetHeaderItemFont(dialId(), F2::ITEM_AUTOAREALIST, 4) & DG_IS_HEADER_ITALIC, 0);
    EXPECT_FALSE(d().visible(F2::ITEM_AUTOAREA_OPERATOR));
    EXPECT_FALSE(d().visible(F2::ITEM_AUTOAREA_TARGET));

    // A story without automatic areas.
    EXPECT_EQ(RowsOnStory(F2::ITEM_AUTOAREALIST, 1), 0);
}

TEST_F(AutoAreaListTest, TheOperatorColumnNeedsOneElementThatTakesAutomaticAreas)
{
    Assign(3, hall);
    SetMode(5, CArea2ObjectFloor::MODE_LIST);
    Open();
    // Each entry is a tree selection that gets no operator control: nothing, code 2, code 4, two
    // elements at once, and element 5 alone, which was switched to list mode.
    const std::vector<std::vector<int>> offers{{}, {2}, {4}, {-3, -5}, {-5}};
    for (const std::vector<int>& selected : offers) {
        SCOPED_TRACE(selected.size());
        SelectTree(selected);
        Rows({1});
        EXPECT_EQ(Cells(4), (std::vector<std::string>{"", ""}));
        EXPECT_EQ(Laid(F2::ITEM_AUTOAREALIST, 4), 0);
    }
    SelectTree({-3});
    Rows({2});
    // Row 1 (Hall) shows "+" because element 3 already holds Hall; row 2 (Room) is blank, and its
    // pop-up starts on the entry whose value is 0.
    EXPECT_EQ(Cells(4), (std::vector<std::string>{"+", ""}));
    EXPECT_EQ(Laid(F2::ITEM_AUTOAREALIST, 4), F2::ITEM_AUTOAREA_OPERATOR);
    EXPECT_EQ(d().popUpSelected(F2::ITEM_AUTOAREA_OPERATOR),
              CDGDlgCore::PopUpSearchIndex(dialId(), F2::ITEM_AUTOAREA_OPERATOR, 0));
    // Only two entries are offered, so an area can be assigned or taken back but never subtracted.
    EXPECT_EQ(d().popUpTexts(F2::ITEM_AUTOAREA_OPERATOR).size(), 2u) << "no minus";
}

TEST_F(AutoAreaListTest, PlusAssignsTheAreaAndItsFiguresUndefinedTakesThemBack)
{
    // A figure already in element 3's list stays first, and the areas' figures are appended after
    // it in row order: Hall's two, then Room's.
    CArea1Object* own = Figure(0, 100000000);
    Floor(3)->m_Area2ListArray.push_back(CArea2List(own));
    Open();
    SelectTree({-3});
    Rows({1, 2});
    Choose(F2::ITEM_AUTOAREA_OPERATOR, 1);
    EXPECT_EQ(Assigned(3), (std::vector<GS::Guid>{Hall(), Room()}));
    EXPECT_EQ(Listed(3), (std::vector<CArea1Object*>{own, figures[0], figures[1], figures[2]}));
    // Index 2 is figures[1], which keeps the minus operator it has inside Hall.
    EXPECT_EQ(Floor(3)->m_Area2ListArray[2].m_Operator, COperatorTable::OPERATOR_MINUS);
    EXPECT_EQ(Cells(4), (std::vector<std::string>{"+", "+"}));
    EXPECT_EQ(Cells(5), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(Utf8(h->undoHistory().commandTitles().back()), "ソルカ[]");
    EXPECT_EQ(figures[0]->m_Placed, 1);

    // Again "+": nothing changes.
    Choose(F2::ITEM_AUTOAREA_OPERATOR, 1);
    // Choosing "+" again adds neither a second guid nor duplicate figures.
    EXPECT_EQ(Floor(3)->m_AutoAreaArray.size(), 2u);
    EXPECT_EQ(Listed(3).size(), 4u);

    Rows({1});
    // Entry 0 takes Hall back: its guid and both of its figures leave, while the own figure and
    // Room's figure stay.
    Choose(F2::ITEM_AUTOAREA_OPERATOR, 0);
    EXPECT_EQ(Assigned(3), (std::vector<GS::Guid>{Room()}));
    EXPECT_EQ(Listed(3), (std::vector<CArea1Object*>{own, figures[2]}));
    // The figures that left are placed again, without the element's colour.
    EXPECT_EQ(figures[0]->m_Placed, 3);
    EXPECT_EQ(figures[1]->m_Placed, 3);
    EXPECT_EQ(Cells(4), (std::vector<std::string>{"", "+"}));
    // Taking back an area that is no longer assigned changes nothing and leaves no second undo
    // parameter behind.
    Choose(F2::ITEM_AUTOAREA_OPERATOR, 0);
    EXPECT_EQ(Floor(3)->m_AutoAreaArray.size(), 1u);
    EXPECT_TRUE(doc().m_UndoParam2.empty());
}

TEST_F(AutoAreaListTest, AFigureThatCannotBePlacedAgainIsReportedOnce)
{
    // Both figures fail when placed again, each with its own error code.
    figures[0]->m_Fails = APIERR_GENERAL;
    figures[1]->m_Fails = APIERR_BADPARS;
    Open();
    SelectTree({-3});
    Rows({1});
    Choose(F2::ITEM_AUTOAREA_OPERATOR, 1);
    EXPECT_EQ(figures[1]->m_Placed, 1) << "every figure is still tried";
    ASSERT_EQ(AlertTexts().size(), 1u);
    // The single alert starts with the first failure's code in parentheses; the second failure
    // adds no alert.
    EXPECT_EQ(AlertTexts()[0].find("(" + std::to_string(APIERR_GENERAL) + ")"), 0u) << AlertTexts()[0];
}

TEST_F(AutoAreaListTest, TheButtonShowsForOneSelectedRowOnly)
{
    Open();
    Rows({1});
    EXPECT_EQ(Laid(F2::ITEM_AUTOAREALIST, 6), F2::ITEM_AUTOAREA_TARGET);
    Rows({1, 2});
    EXPECT_EQ(Laid(F2::ITEM_AUTOAREALIST, 6), 0);
    // Calling the handler directly while two rows are selected opens no dialog.
    pal->DoMsgClickAutoAreaTarget(dialId());
    EXPECT_TRUE(h->dialogs().cancelledDialogs().empty()) << "no dialog opened";
}

TEST_F(AutoAreaListTest, TheDialogListsTheElementsInTreeOrderAndAppliesTheChangedTicks)
{
    // Adds element D and puts it in list mode, then renumbers the tree so that the dialog lists it
    // after A and C.
    AddItem(2, -6, u"D");
    SetMode(6, CArea2ObjectFloor::MODE_LIST);
    doc().GetTree()->SetItemNo(&doc());
    Assign(3, hall);
    Open();
    Rows({1});
    h->dialogs().onDialog(kTargetDialog, [&](host::DialogDriver& dlg) {
        std::vector<std::string> names, ticks;
        for (short row = 1; row <= dlg.rowCount(kTargetList); ++row) {
            names.push_back(dlg.cell(kTargetList, row, 1));
            ticks.push_back(dlg.cell(kTargetList, row, 2));
        }
        EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "D"}));
        EXPECT_EQ(ticks, (std::vector<std::string>{"V", "", ""}));
        // A off and on again, C and D on.
        dlg.selectRows(kTargetList, {1});
        dlg.check(kTargetCheck, false);
        dlg.check(kTargetCheck, true);
        dlg.selectRows(kTargetList, {2, 3});
        dlg.check(kTargetCheck, true);
        dlg.click(DG_OK);
    });
    d().click(F2::ITEM_AUTOAREA_TARGET);
    EXPECT_EQ(h->dialogs().pendingScripts(kTargetDialog), 0u);
    // Unticking A and ticking it again ends as no change: element 3 keeps Hall and its two
    // figures.
    EXPECT_EQ(Floor(3)->m_AutoAreaArray.size(), 1u);
    EXPECT_EQ(Listed(3).size(), 2u);
    // C takes Hall and both of its figures; D, in list mode, refuses, which gives the one alert.
    EXPECT_EQ(Assigned(5), (std::vector<GS::Guid>{Hall()}));
    EXPECT_EQ(Listed(5), (std::vector<CArea1Object*>{figures[0], figures[1]}));
    EXPECT_TRUE(Floor(6)->m_AutoAreaArray.empty());
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"計算要素の集計面積タイプが、自動作成区画に設定されていません"}));
    EXPECT_EQ(Cells(5)[0], "A,C");

    Rows({1});
    h->dialogs().onDialog(kTargetDialog, [&](host::DialogDriver& dlg) {
        dlg.selectRows(kTargetList, {1});
        dlg.check(kTargetCheck, false);
        dlg.click(DG_OK);
    });
    d().click(F2::ITEM_AUTOAREA_TARGET);
    // Unticking A removes both the guid and Hall's figures from element 3, so only C remains in
    // the target cell.
    EXPECT_TRUE(Floor(3)->m_AutoAreaArray.empty());
    EXPECT_TRUE(Listed(3).empty());
    EXPECT_EQ(Cells(5)[0], "C");

    // Cancelled: nothing changes.
    Rows({1});
    // No script is registered for this third opening; a copy of every element's record shows that
    // nothing changed.
    const auto before = doc().m_Area2ObjectArray;
    d().click(F2::ITEM_AUTOAREA_TARGET);
    EXPECT_EQ(doc().m_Area2ObjectArray, before);
}

TEST_F(AutoAreaListTest, TwoTargetHeaderClicksSortAscendingThenDescendingKeepingTheSelection)
{
    // Hall goes to element 5 (C) and Room to element 3 (A), so the first rows read C, A and the
    // ascending sort must swap them.
    Assign(5, hall);
    Assign(3, room);
    Open();
    Rows({2});
    d().headerClick(F2::ITEM_AUTOAREALIST, 5);
    EXPECT_EQ(RowGuids(), (std::vector<GS::Guid>{Room(), Hall()}));
    EXPECT_EQ(Cells(5), (std::vector<std::string>{"A", "C"}));
    // Row 2 was Room; after the sort, Room is row 1 and the selection moves with it.
    EXPECT_EQ(pal->GetSelAutoAreaList(dialId()).m_Array, (std::vector<int>{1}));
    // The story's list itself is in the new order.
    EXPECT_EQ(APIGuid2GSGuid(doc().m_FloorParamArray.Search(0)->m_AutoAreaArray[0].m_Head.guid), Room());
    // The second click reverses the order, and Room's selection follows it back to row 2.
    d().headerClick(F2::ITEM_AUTOAREALIST, 5);
    EXPECT_EQ(Cells(5), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(pal->GetSelAutoAreaList(dialId()).m_Array, (std::vector<int>{2}));
    EXPECT_EQ(DGListGetHeaderItemArrowType(dialId(), F2::ITEM_AUTOAREALIST, 5), 2);
}

TEST_F(AutoAreaListTest, RowsAndPlanSelectEachOther)
{
    Open();
    Rows({2});
    // Selecting the Room row selects only Room's zone in the plan.
    EXPECT_EQ(PlanSelection(), (std::vector<API_Guid>{roomZone}));
    // A plan selection holding Hall's zone and one of Hall's figure elements selects row 1 in both
    // the area list and the detail list.
    PlanSelection() = {hallZone, GSGuid2APIGuid(figures[0]->m_ElementGuid)};
    pal->SelectionChangeHandler(nullptr);
    EXPECT_EQ(pal->GetSelAutoAreaList(dialId()).m_Array, (std::vector<int>{1}));
    EXPECT_EQ(pal->GetSelDetailList(dialId()).m_Array, (std::vector<int>{1}));
}

TEST_F(AutoAreaListTest, DraggedAreasJoinAnElementThatTakesThem)
{
    // Element 5 is put in manual mode, so drops on it are refused while element 3 accepts them.
    SetMode(5, CArea2ObjectFloor::MODE_MANUAL);
    Open();
    for (int code : {-3, -5}) {
        // Each refill after a drop leaves no row selected.
        Rows({1, 2});
        DropOn(F2::ITEM_AUTOAREALIST, code);
    }
    // Element 3 gets both areas in row order with all three figures; element 5 gets none.
    EXPECT_EQ(Assigned(3), (std::vector<GS::Guid>{Hall(), Room()}));
    EXPECT_EQ(Listed(3), (std::vector<CArea1Object*>{figures[0], figures[1], figures[2]}));
    EXPECT_TRUE(Floor(5)->m_AutoAreaArray.empty());
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>(2, "計算要素の集計面積タイプが、自動作成区画に設定されていません")));
    EXPECT_EQ(Cells(5), (std::vector<std::string>{"A", "A"}));
}

} // namespace
} // namespace palettetest
