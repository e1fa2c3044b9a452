// The automatic-area palette's create and update commands: the model's
// selection cut into figures, and changed areas cut again.
#include "tests/addon/palettes/AutoAreaPaletteFixture.hpp"

#include "host/emulator/project/Teamwork.hpp"

#include <algorithm>

namespace autoareapalette {
namespace {

// Dialog id of the create dialog, and ids of its horizontal cut radio button and its start-number
// edit field.
constexpr short kCreateDialog = 32504;
constexpr short kCutRadioHorizontal = 5;
constexpr short kStartEdit = 15;
// Undo command titles that Titles() is compared against after a create or an update.
const std::string kCreateTitle = "ソルカ[自動作成区画作成]";
const std::string kUpdateTitle = "ソルカ[自動作成区画更新]";

class AutoAreaPaletteCreate : public AutoAreaPaletteTest {
protected:
    // The user answers the create dialog with OK, after the optional edits.
    void AnswerCreate(const std::function<void(host::DialogDriver&)>& edit = {})
    {
        // Registers an answer for the next create dialog; with no edit given it only clicks OK.
        h->user().onDialog(kCreateDialog, [edit](host::DialogDriver& d) {
            if (edit)
                edit(d);
            d.click(DG_OK);
        });
    }

    API_Guid AddPolyline(const std::vector<API_Coord>& points)
    {
        API_Element e = project().defaults(API_PolyLineID);
        e.header.floorInd = 0;
        host::StoredMemo memo;
        // Index 0 of coords holds a dummy point, so the real points sit at 1 to n, and pends ends
        // the single subpolygon at n.
        memo.coords.assign(1, API_Coord{0, 0});
        for (const API_Coord& p : points)
            memo.coords.push_back(p);
        memo.pends = {0, static_cast<Int32>(points.size())};
        // n coordinates, one subpolygon and no arcs.
        e.polyLine.poly = API_Polygon{static_cast<Int32>(points.size()), 1, 0};
        return project().addElement(e, std::move(memo));
    }

    API_Guid AddWall()
    {
        API_Element e = project().defaults(API_WallID);
        e.header.floorInd = 0;
        return project().addElement(e);
    }

    // The zone of the square (side 10), without a record yet.
    API_Guid AddZone(const char16_t* id)
    {
        // A 10 × 10 square on story 0; the test gives its area as 10'000'000'000, which is 1e8
        // units per square unit.
        const API_Guid zone = project().addZone(0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, u"室");
        project().element(zone)->infoString = id;
        return zone;
    }

    CArea1ObjectPtrArray FiguresOf(const API_Guid& guid)
    {
        CArea1ObjectPtrArray figures;
        // Keeps the story's figures whose automatic area guid matches the element's guid, in the
        // story's array order.
        for (CArea1Object* figure : story().m_Area1ObjectArray)
            if (figure->m_AutoArea.m_Guid == APIGuid2GSGuid(guid))
                figures.push_back(figure);
        return figures;
    }

    long long SumOf(const API_Guid& guid)
    {
        // long long is needed because one 10 × 10 zone already sums to 10'000'000'000, beyond the
        // range of 32 bits.
        long long sum = 0;
        for (CArea1Object* figure : FiguresOf(guid))
            sum += figure->GetOrgArea(&doc());
        return sum;
    }
};

TEST_F(AutoAreaPaletteCreate, WithNothingSelectedNoAreaIsMadeYetTheDocumentIsSaved)
{
    Open();
    // The store count is read before the click, so that a rise of exactly one shows that the empty
    // creation still saved the document.
    const int stores = project().moduleStoreCount(u"QUADRATURE");
    AnswerCreate();
    driver().click(Item::ITEM_CREATE);
    EXPECT_TRUE(areas().empty());
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Titles(), std::vector<std::string>{kCreateTitle});
    EXPECT_EQ(project().moduleStoreCount(u"QUADRATURE"), stores + 1);
    EXPECT_TRUE(h->dialogs().alerts().empty());
}

TEST_F(AutoAreaPaletteCreate, OfAWallAClosedAndAnOpenPolylineOnlyTheClosedOneBecomesAnArea)
{
    const API_Guid wall = AddWall();
    // Closed because the last point repeats the first; the open polyline's ends differ.
    const API_Guid closed = AddPolyline({{0, 0}, {6, 0}, {6, 5}, {0, 5}, {0, 0}});
    const API_Guid open = AddPolyline({{20, 0}, {26, 0}, {26, 5}});
    Open();
    h->user().select({wall, closed, open});
    AnswerCreate();
    driver().click(Item::ITEM_CREATE);

    ASSERT_EQ(areas().size(), 1u);
    EXPECT_EQ(areas()[0].m_Head.guid, closed);
    EXPECT_TRUE(HasRecord(closed));
    EXPECT_FALSE(HasRecord(open));
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(1, 1), "(ﾎﾟﾘﾗｲﾝ)");
    EXPECT_EQ(Cell(1, 4), "無");
    EXPECT_FALSE(FiguresOf(closed).empty());
    // 6 × 5 = 30 square units, so 30 × 1e8 = 3'000'000'000.
    EXPECT_EQ(SumOf(closed), 3'000'000'000);  // 30 m²
    // One step per selected element.
    EXPECT_EQ(h->progress().title(), GS::UniString(u"自動分割区画生成"));
    ASSERT_FALSE(h->progress().phases().empty());
    EXPECT_EQ(h->progress().phases().back().text, GS::UniString(u"自動分割区画生成"));
    EXPECT_EQ(h->progress().phases().back().maximum, 3);
    EXPECT_FALSE(h->progress().isOpen());
    EXPECT_EQ(Titles(), std::vector<std::string>{kCreateTitle});
    // The palette's ignore flag is cleared again once creation ends.
    EXPECT_FALSE(QuadraturePalette.m_bIgnoreSelection);
    // The model's selection follows the list, where nothing is selected.
    EXPECT_TRUE(project().selection().empty());
}

TEST_F(AutoAreaPaletteCreate, TheDialogsChoicesBecomeTheDocumentsAndNumberTheFigures)
{
    const API_Guid zone = AddZone(u"Z");
    Open();
    h->user().select({zone});
    AnswerCreate([](host::DialogDriver& d) {
        d.check(kCutRadioHorizontal, true);
        d.setValue(kStartEdit, 10);
    });
    driver().click(Item::ITEM_CREATE);
    EXPECT_EQ(doc().m_AutoCutType.m_Type, CAutoCutType::AUTOCUTTYPE_HORIZONTAL);
    ASSERT_EQ(areas().size(), 1u);
    EXPECT_EQ(areas()[0].m_AutoCutType.m_Type, CAutoCutType::AUTOCUTTYPE_HORIZONTAL);
    const CArea1ObjectPtrArray figures = FiguresOf(zone);
    ASSERT_FALSE(figures.empty());
    std::vector<int> numbers;
    for (const CArea1Object* figure : figures)
        numbers.push_back(figure->m_ItemNo);
    // A start of 10 in the dialog stores 9 as the smallest m_ItemNo, one below the shown number.
    EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 9);
    EXPECT_EQ(SumOf(zone), 10'000'000'000);
}

TEST_F(AutoAreaPaletteCreate, TheDialogStartsAfterTheLargestNumberInUse)
{
    const API_Guid zone = AddZone(u"Z");
    const API_Guid other = AddArea(u"B");
    // Another area's figure numbered 6 is already in use.
    AddFigure(other, 100, 6);
    Open();
    h->user().select({zone});
    int offered = 0;
    h->user().onDialog(kCreateDialog, [&](host::DialogDriver& d) {
        offered = static_cast<int>(d.value(kStartEdit));
        d.click(DG_OK);
    });
    driver().click(Item::ITEM_CREATE);
    // With 6 as the largest number in use, the dialog offers 8, and the zone's figures are stored
    // from 7 on, the same one-step offset.
    EXPECT_EQ(offered, 8);
    for (const CArea1Object* figure : FiguresOf(zone))
        EXPECT_GE(figure->m_ItemNo, 7);
}

TEST_F(AutoAreaPaletteCreate, CreatingAgainReplacesTheFiguresAndTheRecord)
{
    const API_Guid zone = AddZone(u"Z");
    Open();
    h->user().select({zone});
    AnswerCreate();
    driver().click(Item::ITEM_CREATE);
    const CArea1ObjectPtrArray first = FiguresOf(zone);
    ASSERT_FALSE(first.empty());
    const API_Guid oldElement = GSGuid2APIGuid(first.front()->m_ElementGuid);
    const int oldCode = first.front()->m_Code;

    h->user().select({zone});
    AnswerCreate();
    driver().click(Item::ITEM_CREATE);
    ASSERT_EQ(areas().size(), 1u);
    EXPECT_EQ(Rows(), 1);
    const CArea1ObjectPtrArray second = FiguresOf(zone);
    // The second run makes as many figures as the first, and the story holds only those; the old
    // figures are gone.
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(story().m_Area1ObjectArray.size(), second.size());
    // The first run's figure element is deleted from the project, and the new figures get higher
    // codes.
    EXPECT_EQ(project().element(oldElement), nullptr);
    for (const CArea1Object* figure : second)
        EXPECT_GT(figure->m_Code, oldCode);
    EXPECT_EQ(SumOf(zone), 10'000'000'000);
}

TEST_F(AutoAreaPaletteCreate, UndoAndRedoOfACreationTakeTheAreaAwayAndBringItBackWithItsFigures)
{
    const API_Guid zone = AddZone(u"Z");
    Open();
    h->user().select({zone});
    AnswerCreate();
    driver().click(Item::ITEM_CREATE);
    const std::size_t made = FiguresOf(zone).size();
    ASSERT_GT(made, 0u);

    ASSERT_TRUE(h->user().undo());
    EXPECT_TRUE(areas().empty());
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(story().m_Area1ObjectArray.empty());

    ASSERT_TRUE(h->user().redo());
    ASSERT_EQ(areas().size(), 1u);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(FiguresOf(zone).size(), made);
    EXPECT_EQ(SumOf(zone), 10'000'000'000);
    // After redo, the row shows the area as unchanged again.
    EXPECT_EQ(Cell(1, CQuadratureFunc3::COLUMN_CHANGED), "無");
}

TEST_F(AutoAreaPaletteCreate, ACancelledDialogDoesNothing)
{
    const API_Guid zone = AddZone(u"Z");
    Open();
    h->user().select({zone});
    h->user().onDialog(kCreateDialog, [](host::DialogDriver& d) { d.click(DG_CANCEL); });
    // The cut type is copied before the click, to show that a cancel keeps the document's earlier
    // choice.
    const CAutoCutType before = doc().m_AutoCutType;
    driver().click(Item::ITEM_CREATE);
    EXPECT_TRUE(Titles().empty());
    EXPECT_TRUE(areas().empty());
    EXPECT_EQ(doc().m_AutoCutType, before);
}

TEST_F(AutoAreaPaletteCreate, ElementsThatCannotBeReservedStopTheCreationBeforeAnythingChanges)
{
    h->teamwork().connect(true);
    doc().m_UserId = h->teamwork().userId();
    const API_Guid mine = AddZone(u"A");
    const API_Guid theirs = AddZone(u"B");
    // Another user holds the second zone, so the reservation cannot cover the whole selection.
    h->teamwork().reserveByOther(theirs, 2);
    Open();
    h->user().select({mine, theirs});
    AnswerCreate();
    driver().click(Item::ITEM_CREATE);

    // Even the zone this user owns is not made: the check comes before any area or figure exists.
    EXPECT_TRUE(areas().empty());
    EXPECT_TRUE(story().m_Area1ObjectArray.empty());
    ASSERT_EQ(h->dialogs().alerts().size(), 1u);
    EXPECT_EQ(h->dialogs().alerts()[0].largeText,
              "自動分割生成を実行するには、エレメントを確保する必要があります。\n処理を中止します");
}

TEST_F(AutoAreaPaletteCreate, ACancelInTheProgressKeepsWhatWasMadeAndSkipsTheRest)
{
    const API_Guid a = AddZone(u"A");
    const API_Guid b = AddZone(u"B");
    Open();
    h->user().select({a, b});
    AnswerCreate();
    // The cancel is set before the click, so the progress is stopped during the run: zone a is
    // already made and zone b is skipped without an alert.
    h->user().cancelProgress();
    driver().click(Item::ITEM_CREATE);
    ASSERT_EQ(areas().size(), 1u);
    EXPECT_EQ(areas()[0].m_Head.guid, a);
    EXPECT_TRUE(h->dialogs().alerts().empty());
}

TEST_F(AutoAreaPaletteCreate, UpdatingRemakesOnlyChangedAreasAndClearsTheirFlag)
{
    const API_Guid a = AddZone(u"A");
    const API_Guid b = AddZone(u"B");
    Open();
    h->user().select({a, b});
    AnswerCreate();
    driver().click(Item::ITEM_CREATE);
    ASSERT_EQ(Rows(), 2);
    const int codeA = FiguresOf(a).front()->m_Code;
    const int codeB = FiguresOf(b).front()->m_Code;

    // A's zone grows to 12 × 10; the user edits it in the drawing.
    ASSERT_TRUE(h->user().changeElement(a, [](host::StoredElement& e) {
        // Moving coords 2 and 3 to x = 12 turns the square into 12 × 10, so the area becomes 120 ×
        // 1e8 = 12'000'000'000.
        e.memo.coords[2].x = 12.0;
        e.memo.coords[3].x = 12.0;
    }));
    // The change notice marks the record as changed, which the changed column shows.
    ASSERT_TRUE(areas()[0].m_bChanged);
    EXPECT_EQ(Cell(1, 4), "有");
    // Titles() counts only the commands after this point, so only the update's title is seen.
    m_TitlesBefore = h->undoHistory().commandTitles().size();

    driver().selectRows(Item::ITEM_LIST, {1, 2});
    driver().click(Item::ITEM_UPDATE);
    EXPECT_EQ(Titles(), std::vector<std::string>{kUpdateTitle});
    EXPECT_FALSE(areas()[0].m_bChanged);
    EXPECT_EQ(Cell(1, 4), "無");
    EXPECT_EQ(SumOf(a), 12'000'000'000);
    // Only A is remade, with higher codes; B was selected too but is not changed, so it keeps its
    // figures.
    EXPECT_GT(FiguresOf(a).front()->m_Code, codeA);
    EXPECT_EQ(FiguresOf(b).front()->m_Code, codeB);
    // The update clears the list's selection.
    EXPECT_TRUE(driver().selectedRows(Item::ITEM_LIST).empty());
}

TEST_F(AutoAreaPaletteCreate, AnUnreadableElementEndsTheUpdateAndLeavesTheAreasAfterIt)
{
    const API_Guid a = AddArea(u"A");
    const API_Guid b = AddArea(u"B");
    AddFigure(b, 100, 0);
    // Both records are marked as changed before the palette opens, so the update tries both.
    areas()[0].m_bChanged = true;
    areas()[1].m_bChanged = true;
    Open();
    // The element goes without the add-on hearing of it.
    ASSERT_TRUE(project().removeElement(a));
    driver().selectRows(Item::ITEM_LIST, {1, 2});
    // Selecting a missing element is reported on its own.
    h->dialogs().clearAlerts();
    driver().click(Item::ITEM_UPDATE);
    // The update stops at A's missing element with one alert naming APIERR_BADINDEX; B after it
    // stays flagged and keeps its single figure.
    ASSERT_EQ(h->dialogs().alerts().size(), 1u);
    EXPECT_NE(h->dialogs().alerts()[0].largeText.find("APIERR_BADINDEX"), std::string::npos);
    ASSERT_EQ(areas().size(), 2u);
    EXPECT_TRUE(areas()[1].m_bChanged);
    EXPECT_EQ(FiguresOf(b).size(), 1u);
}

} // namespace
} // namespace autoareapalette
