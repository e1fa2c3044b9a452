// The automatic-area palette: opening from the main palette, its list, the
// selection exchanged with the model, sorting, releasing, the check and the
// refreshes on hints.
#include "tests/addon/palettes/AutoAreaPaletteFixture.hpp"

#include "library/core/QelAssert.hpp"

#include <algorithm>

namespace autoareapalette {
namespace {

// Resource ID of the release dialog and its check item for deleting figures. Tests answer the
// dialog through onDialog before clicking release.
constexpr short kReleaseDialog = 32529;
constexpr short kDeleteFiguresCheck = 5;

TEST_F(AutoAreaPaletteTest, TheButtonMakesThePaletteOnceHidesTheMainPaletteAndCloseShowsItAgain)
{
    Open();
    ASSERT_NE(pal(), nullptr);
    // Kept to show that a second Open() reuses the same sub-palette object.
    const CQuadratureSubPalette* made = QuadraturePalette.m_pFunc3.get();
    EXPECT_TRUE(pal()->IsOn());
    EXPECT_FALSE(DGIsModelessDialogVisible(dialId()));
    EXPECT_EQ(pal()->m_RegisterFlags, 5);
    EXPECT_NE(pal()->m_pListInfoParam, nullptr);

    driver().click(Item::ITEM_CLOSE);
    EXPECT_FALSE(pal()->IsOn());
    EXPECT_TRUE(DGIsModelessDialogVisible(dialId()));
    EXPECT_EQ(pal()->m_pListInfoParam, nullptr);

    Open();
    EXPECT_EQ(QuadraturePalette.m_pFunc3.get(), made);
    // The window's close box must behave like the close button.
    driver().closeBox();
    EXPECT_FALSE(pal()->IsOn());
    EXPECT_TRUE(DGIsModelessDialogVisible(dialId()));
}

TEST_F(AutoAreaPaletteTest, TheListHasFiveColumnsAndAPushableHeader)
{
    Open();
    const short list = Item::ITEM_LIST;
    struct Column {
        const char* header;
        short width;
    };
    // Widths are end - begin of each tab. The headerless filler column has width 0.
    const Column columns[] = {{"ｿﾞｰﾝ名", 60}, {"記号", 50}, {"番号", 50}, {"変更", 50}, {"", 0}};
    ASSERT_EQ(DGListGetHeaderItemCount(palId(), list), 5);
    for (short k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(DGListGetHeaderItemText(palId(), list, k).ToCStr(CC_UTF8).Get(), std::string(columns[k - 1].header));
        short begin = 0, end = 0, just = 0, trunc = 0;
        DGListGetTabFieldData(palId(), list, k, &begin, &end, &just, &trunc);
        EXPECT_EQ(end - begin, columns[k - 1].width);
    }
    short begin = 0, end = 0, just = 0, trunc = 0;
    DGListGetTabFieldData(palId(), list, 5, &begin, &end, &just, &trunc);
    EXPECT_EQ(just, 0x200);
    bool sizeable = false, pushable = false, dragable = false;
    DGListGetHeaderFlags(palId(), list, &sizeable, &pushable, &dragable);
    // A pushable header is what lets header clicks sort the list in the tests below.
    EXPECT_TRUE(pushable);
}

TEST_F(AutoAreaPaletteTest, RowsShowTheStorysAreasWithTheirTextsAndTheChangedOnesInRed)
{
    const API_Guid a = AddArea(u"Z1", u"居室");
    AddArea(u"Z2", u"廊下");
    // Setting the flag on the stored area before Open() makes row 2 the changed one.
    areas()[1].m_bChanged = true;
    Open();

    ASSERT_EQ(Rows(), 2);
    // Address equality shows that rows point at the document's own areas, in list order.
    EXPECT_EQ(RowArea(1), &areas()[0]);
    EXPECT_EQ(RowArea(2), &areas()[1]);
    // The name column shows the zone ID followed by the room name in parentheses.
    EXPECT_EQ(Cell(1, 1), "Z1(居室)");
    EXPECT_EQ(Cell(2, 1), "Z2(廊下)");
    EXPECT_EQ(Cell(1, 2), doc().m_ItemType1Table.GetMarkStr(CItemType1Table::ITEMTYPE_CIRCLE).ToCStr(CC_UTF8).Get());
    EXPECT_EQ(Cell(1, 3),
              doc().m_ItemType2Table.SearchFromCode(CItemType2Table::ITEMTYPE_DECIMAL)->m_Text.ToCStr(CC_UTF8).Get());
    EXPECT_EQ(Cell(1, 4), "無");
    EXPECT_EQ(Cell(2, 4), "有");
    const DG_RGBColor first = DGListGetItemColor(palId(), Item::ITEM_LIST, 1);
    const DG_RGBColor second = DGListGetItemColor(palId(), Item::ITEM_LIST, 2);
    // A changed row's text has red 65535 and green 0, while an unchanged row keeps red at 0.
    EXPECT_EQ(first.red, 0);
    EXPECT_EQ(second.red, 65535);
    EXPECT_EQ(second.green, 0);

    // Every cell has the area's colour behind it (white for a zone
    // without a coloured category).
    const host::ListState* state = h->dialogs().list(palId(), Item::ITEM_LIST);
    ASSERT_NE(state, nullptr);
    for (short column = 1; column <= 5; ++column) {
        SCOPED_TRACE(column);
        // Row 1 is rows[0] in the emulator's state, and its background map is keyed by column.
        const auto it = state->rows[0].background.find(column);
        ASSERT_NE(it, state->rows[0].background.end());
        EXPECT_EQ(it->second.red, 65535);
        EXPECT_EQ(it->second.blue, 65535);
    }
    (void)a;
}

TEST_F(AutoAreaPaletteTest, ReleaseAndUpdateAreEnabledOnlyWithSelectedRows)
{
    AddArea(u"Z1");
    Open();
    EXPECT_TRUE(driver().enabled(Item::ITEM_CLOSE));
    EXPECT_FALSE(driver().enabled(Item::ITEM_DELETE));
    EXPECT_FALSE(driver().enabled(Item::ITEM_UPDATE));
    driver().selectRows(Item::ITEM_LIST, {1});
    EXPECT_TRUE(driver().enabled(Item::ITEM_DELETE));
    EXPECT_TRUE(driver().enabled(Item::ITEM_UPDATE));
    driver().selectRows(Item::ITEM_LIST, {});
    EXPECT_FALSE(driver().enabled(Item::ITEM_DELETE));
}

TEST_F(AutoAreaPaletteTest, SelectingRowsSelectsTheirElementsAndTheModelSelectionComesBack)
{
    const API_Guid a = AddArea(u"Z1");
    const API_Guid b = AddArea(u"Z2");
    const API_Guid c = AddArea(u"Z3");
    Open();

    // Rows 1 and 3 select zones a and c in the model, in row order.
    driver().selectRows(Item::ITEM_LIST, {1, 3});
    EXPECT_EQ(project().selection(), (std::vector<API_Guid>{a, c}));
    // The flag is back off after the palette's own selection change, so the model's later
    // selection events are handled again.
    EXPECT_FALSE(QuadraturePalette.m_bIgnoreSelection);

    // The user selects in the drawing: the rows follow.
    h->user().select({b});
    // Selecting b in the drawing marks b's row, which is row 2.
    EXPECT_EQ(driver().selectedRows(Item::ITEM_LIST), std::vector<short>{2});
    h->user().select({});
    EXPECT_TRUE(driver().selectedRows(Item::ITEM_LIST).empty());
    // An empty model selection disables release, just as an empty row selection does.
    EXPECT_FALSE(driver().enabled(Item::ITEM_DELETE));
}

TEST_F(AutoAreaPaletteTest, HeaderClicksSortAscendingThenDescendingAndTheStorysListFollows)
{
    // Added in the order B, C, A, so an ascending sort must move rows.
    AddArea(u"B");
    AddArea(u"C");
    AddArea(u"A");
    Open();
    // Row 1 (B) is selected before sorting, to check where the selection ends up.
    driver().selectRows(Item::ITEM_LIST, {1});
    const short list = Item::ITEM_LIST;
    // An arrow on column 2 beforehand checks that sorting another column clears it.
    DGListSetHeaderItemArrowType(palId(), list, 2, 1);

    // The first click on a column without an arrow sorts ascending and sets arrow type 1. Further
    // clicks alternate between 2 (descending) and 1.
    driver().headerClick(list, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A(室)", "B(室)", "C(室)"}));
    EXPECT_EQ(DGListGetHeaderItemArrowType(palId(), list, 1), 1);
    EXPECT_EQ(DGListGetHeaderItemArrowType(palId(), list, 2), 0);
    // The document's own order is the rows' order.
    EXPECT_EQ(areas()[0].GetName(), GS::UniString(u"A(室)"));
    // The selection stays on the row position.
    EXPECT_EQ(driver().selectedRows(list), std::vector<short>{1});

    driver().headerClick(list, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C(室)", "B(室)", "A(室)"}));
    EXPECT_EQ(DGListGetHeaderItemArrowType(palId(), list, 1), 2);
    driver().headerClick(list, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A(室)", "B(室)", "C(室)"}));
    EXPECT_EQ(DGListGetHeaderItemArrowType(palId(), list, 1), 1);
}

TEST_F(AutoAreaPaletteTest, SortingByTheChangedColumnAndByTheFillerColumn)
{
    AddArea(u"A");
    AddArea(u"B");
    areas()[1].m_bChanged = true;
    Open();
    const short list = Item::ITEM_LIST;
    // "有" sorts before "無" in the text order.
    driver().headerClick(list, CQuadratureFunc3::COLUMN_CHANGED);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B(室)", "A(室)"}));
    // The filler column keeps the order but takes the arrow.
    driver().headerClick(list, CQuadratureFunc3::COLUMN_FILLER);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B(室)", "A(室)"}));
    EXPECT_EQ(DGListGetHeaderItemArrowType(palId(), list, CQuadratureFunc3::COLUMN_FILLER), 1);
    EXPECT_EQ(DGListGetHeaderItemArrowType(palId(), list, CQuadratureFunc3::COLUMN_CHANGED), 0);
}

// Runs the release twice: once with the dialog's check answered false and once with it true.
class ReleaseTest : public AutoAreaPaletteTest,
                    public testing::WithParamInterface<bool> {};

TEST_P(ReleaseTest, ReleasingKeepsOrDeletesTheFiguresAndUnlinksTheArea)
{
    const bool deleteFigures = GetParam();
    const API_Guid a = AddArea(u"A");
    const API_Guid b = AddArea(u"B");
    // Two figures of 5'000'000'000 each link to A and together give 10'000'000'000, the raw value
    // of A's 100 m². The third figure links to B.
    AreaFigure* f1 = AddFigure(a, 5'000'000'000, 0);
    AreaFigure* f2 = AddFigure(a, 5'000'000'000, 1);
    AreaFigure* other = AddFigure(b, 10'000'000'000, 2);
    // The GUID of f1's placed object, kept to check whether it survives the release.
    const API_Guid e1 = GSGuid2APIGuid(f1->m_ElementGuid);
    CArea2Object& element = AddElementTaking(a);
    // The element takes both A and B, so the release must drop only A from it.
    element.m_FloorArray.SearchFloor(0)->m_AutoAreaArray.push_back(APIGuid2GSGuid(b));
    Open();

    // The handler is registered before the click because the dialog appears during the click.
    h->user().onDialog(kReleaseDialog, [&](host::DialogDriver& d) {
        d.check(kDeleteFiguresCheck, deleteFigures);
        d.click(DG_OK);
    });
    driver().selectRows(Item::ITEM_LIST, {1});
    driver().click(Item::ITEM_DELETE);

    // A single undo command covers the whole release.
    EXPECT_EQ(Titles(), std::vector<std::string>{"ソルカ[自動作成区画削除]"});
    ASSERT_EQ(areas().size(), 1u);
    EXPECT_EQ(areas()[0].m_Head.guid, b);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(1, 1), "B(室)");
    // The selection is cleared once the released row is gone.
    EXPECT_TRUE(driver().selectedRows(Item::ITEM_LIST).empty());
    EXPECT_FALSE(HasRecord(a));
    EXPECT_TRUE(HasRecord(b));
    const CArea2ObjectAutoAreaGuidArray& taken = element.m_FloorArray.SearchFloor(0)->m_AutoAreaArray;
    EXPECT_EQ(std::vector<GS::Guid>(taken.begin(), taken.end()), std::vector<GS::Guid>{APIGuid2GSGuid(b)});

    const CArea1ObjectArray& figures = story().m_Area1ObjectArray;
    // With the check on, A's figures and f1's placed object are deleted and only B's figure stays.
    // With it off, all three figures stay and A's two lose their link.
    if (deleteFigures) {
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(*figures.begin(), other);
        EXPECT_EQ(project().element(e1), nullptr);
    } else {
        ASSERT_EQ(figures.size(), 3u);
        EXPECT_TRUE(f1->m_AutoArea.m_Guid.IsNull());
        EXPECT_TRUE(f2->m_AutoArea.m_Guid.IsNull());
        EXPECT_NE(project().element(e1), nullptr);
    }
    EXPECT_EQ(other->m_AutoArea.m_Guid, APIGuid2GSGuid(b));
    // The last progress phase has a maximum of 1, matching the one selected area.
    EXPECT_EQ(h->progress().title(), GS::UniString(u"自動分割区画解除"));
    ASSERT_FALSE(h->progress().phases().empty());
    EXPECT_EQ(h->progress().phases().back().maximum, 1);
    EXPECT_TRUE(h->dialogs().alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(DeleteFigures, ReleaseTest, testing::Bool());

TEST_F(AutoAreaPaletteTest, ACancelledReleaseDialogChangesNothing)
{
    AddArea(u"A");
    Open();
    driver().selectRows(Item::ITEM_LIST, {1});
    // Cancelling the release dialog records no command, and the area and its row stay.
    h->user().onDialog(kReleaseDialog, [](host::DialogDriver& d) { d.click(DG_CANCEL); });
    driver().click(Item::ITEM_DELETE);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(areas().size(), 1u);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(AutoAreaPaletteTest, ACancelInTheProgressStopsTheReleaseAfterTheCurrentArea)
{
    const API_Guid a = AddArea(u"A");
    const API_Guid b = AddArea(u"B");
    Open();
    h->user().onDialog(kReleaseDialog, [](host::DialogDriver& d) { d.click(DG_OK); });
    driver().selectRows(Item::ITEM_LIST, {1, 2});
    // The cancel is armed before the click, so the progress stops after the first of the two
    // selected areas. A is released, while B keeps its record and its row.
    h->user().cancelProgress();
    driver().click(Item::ITEM_DELETE);
    EXPECT_FALSE(HasRecord(a));
    EXPECT_TRUE(HasRecord(b));
    ASSERT_EQ(Rows(), 1);
    // The cancel is silent.
    EXPECT_TRUE(h->dialogs().alerts().empty());
}

TEST_F(AutoAreaPaletteTest, TheCheckFindsTheModelsAreasAndMarksThoseThatNoLongerMatch)
{
    const API_Guid a = AddArea(u"A");
    // A and B each get one figure of 10'000'000'000, matching their 100 m² zones.
    AddFigure(a, 10'000'000'000, 0);
    const API_Guid b = AddArea(u"B");
    AddFigure(b, 10'000'000'000, 1);
    // Made by someone else: only the scan finds it.
    const API_Guid c = project().addZone(0, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, u"室");
    // C's record is saved on its element, but C is not put in the story's list, so Open() still
    // shows two rows.
    project().element(c)->infoString = u"C";
    API_Elem_Head head = project().element(c)->elem.header;
    ASSERT_EQ(CAutoAreaParam(&head).Save(&doc(), CAutoCutType()), 0);
    Open();
    ASSERT_EQ(Rows(), 2);
    // B's zone grows to 121 m².
    ASSERT_TRUE(project().element(b) != nullptr);
    // With the polygon points counted from index 1, these moves put the corners at (11,0), (11,11)
    // and (0,11), so the 10 m square becomes 11 m on each side.
    project().element(b)->memo.coords[2].x = 11.0;
    project().element(b)->memo.coords[3].x = 11.0;
    project().element(b)->memo.coords[3].y = 11.0;
    project().element(b)->memo.coords[4].y = 11.0;

    // A's 100 m² still matches its figure. B's 121 m² no longer matches its 100 m² figure, and C
    // has no figure at all, so both are marked changed.
    driver().click(Item::ITEM_CHECK);
    EXPECT_EQ(Titles(), std::vector<std::string>{"ソルカ[自動作成区画変更チェック]"});
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(1, 1), "A(室)");
    EXPECT_EQ(Cell(1, 4), "無");
    EXPECT_EQ(Cell(2, 4), "有");
    EXPECT_EQ(Cell(3, 1), "C(室)");
    EXPECT_EQ(Cell(3, 4), "有");
    // After the rebuild, rows still point at the document's areas, in order.
    for (short row = 1; row <= 3; ++row)
        EXPECT_EQ(RowArea(row), &areas()[static_cast<std::size_t>(row - 1)]);
}

TEST_F(AutoAreaPaletteTest, TheCheckTestsTheAreasOfEveryStory)
{
    // The second story is added to both the project and the document's story list so the check can
    // reach it.
    project().addStory(1, 3.0, GS::UniString(u"2F"));
    doc().m_FloorParamArray.emplace_back(1, u"2F");
    // An area of the upper story none of whose figures is left.
    const API_Guid upper = project().addZone(1, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, u"室");
    // The upper zone gets a record but no figure and no list entry, so only the check's scan can
    // find it on story 1.
    API_Elem_Head head = project().element(upper)->elem.header;
    ASSERT_EQ(CAutoAreaParam(&head).Save(&doc(), CAutoCutType()), 0);
    Open();
    driver().click(Item::ITEM_CHECK);
    const CAutoAreaParamArray& above = doc().m_FloorParamArray.Search(1)->m_AutoAreaArray;
    ASSERT_EQ(above.size(), 1u);
    EXPECT_TRUE(above.front().m_bChanged);
}

TEST_F(AutoAreaPaletteTest, HintsRefillTheListAndOthersAreIgnored)
{
    Open();
    AddArea(u"A");
    // A tree-changed hint does not refill the list, so the area added after Open() stays off it.
    pal()->OnUpdate(HINT_TREE_CHANGED);
    EXPECT_EQ(Rows(), 0);
    for (HINT hint : {HINT_FLOOR, HINT_ROUND, HINT_FLOORSETTING, HINT_REPLACE, HINT_ELEMENTS}) {
        SCOPED_TRACE(hint);
        // The list is emptied by hand before each hint, so a row count of 1 proves that hint
        // refilled it.
        DGListDeleteItem(palId(), Item::ITEM_LIST, DG_ALL_ITEMS);
        pal()->OnUpdate(hint);
        EXPECT_EQ(Rows(), 1);
    }
}

TEST_F(AutoAreaPaletteTest, AStoryChangeShowsTheNewStorysAreas)
{
    AddArea(u"A");
    Open();
    ASSERT_EQ(Rows(), 1);
    // Story 1 has no areas in the document, so the list empties. Going back to story 0 shows A
    // again.
    ASSERT_TRUE(h->user().changeStory(1));
    EXPECT_EQ(Rows(), 0);
    ASSERT_TRUE(h->user().changeStory(0));
    EXPECT_EQ(Rows(), 1);
}

TEST_F(AutoAreaPaletteTest, AnAreaWhoseElementLostItsRecordGoesWithItsFiguresOnHint13)
{
    const API_Guid a = AddArea(u"A");
    const API_Guid b = AddArea(u"B");
    // A has a figure with a placed object and a calculation element taking it. B's figure must
    // survive.
    AreaFigure* figure = AddFigure(a, 10'000'000'000, 0);
    AddFigure(b, 10'000'000'000, 1);
    CArea2Object& element = AddElementTaking(a);
    const API_Guid placed = GSGuid2APIGuid(figure->m_ElementGuid);
    Open();

    // Resetting the element's user data removes A's record. HINT_ELEMENTS then removes A's row,
    // A's figure, its placed object and the element's reference to A.
    project().element(a)->userData.reset();
    pal()->OnUpdate(HINT_ELEMENTS);

    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(1, 1), "B(室)");
    EXPECT_EQ(story().m_Area1ObjectArray.size(), 1u);
    EXPECT_EQ(project().element(placed), nullptr);
    EXPECT_TRUE(element.m_FloorArray.SearchFloor(0)->m_AutoAreaArray.empty());
}

TEST_F(AutoAreaPaletteTest, DeletingAnAreasElementRemovesItsRowAndKeepsItsFigures)
{
    const API_Guid a = AddArea(u"A");
    AreaFigure* figure = AddFigure(a, 10'000'000'000, 0);
    Open();
    ASSERT_EQ(Rows(), 1);
    // Deleting the zone removes its row but only unlinks its figure.
    h->user().deleteElements({a});
    EXPECT_EQ(Rows(), 0);
    ASSERT_EQ(story().m_Area1ObjectArray.size(), 1u);
    EXPECT_TRUE(figure->m_AutoArea.m_Guid.IsNull());
}

TEST_F(AutoAreaPaletteTest, ResizingGrowsTheList)
{
    Open();
    short l0 = 0, t0 = 0, r0 = 0, b0 = 0;
    DGGetItemRect(palId(), Item::ITEM_LIST, &l0, &t0, &r0, &b0);
    // Growing the window by 30 × 20 grows the list's right and bottom edges by the same amounts
    // and keeps its left edge.
    driver().resize(30, 20);
    short l1 = 0, t1 = 0, r1 = 0, b1 = 0;
    DGGetItemRect(palId(), Item::ITEM_LIST, &l1, &t1, &r1, &b1);
    EXPECT_EQ(r1 - r0, 30);
    EXPECT_EQ(b1 - b0, 20);
    EXPECT_EQ(l1, l0);
}

TEST_F(AutoAreaPaletteTest, ColumnWidthsAreKeptBetweenOpenings)
{
    Open();
    // The user widens the first column.
    std::vector<DGListTabData> tabs(5);
    // The cumulative positions are 0–90, 90–140, 140–190, 190–240 and 240–240. The first column
    // becomes 90 wide and the filler stays empty.
    short pos = 0;
    const short widths[] = {90, 50, 50, 50, 0};
    for (std::size_t k = 0; k < tabs.size(); ++k) {
        tabs[k].begPos = pos;
        pos = static_cast<short>(pos + widths[k]);
        tabs[k].endPos = pos;
    }
    DGListSetTabData(palId(), Item::ITEM_LIST, 5, tabs.data());
    // Closing stores the widths, and reopening must restore the first column's 90.
    driver().click(Item::ITEM_CLOSE);
    Open();
    short begin = 0, end = 0, just = 0, trunc = 0;
    DGListGetTabFieldData(palId(), Item::ITEM_LIST, 1, &begin, &end, &just, &trunc);
    EXPECT_EQ(end - begin, 90);
}

} // namespace
} // namespace autoareapalette
