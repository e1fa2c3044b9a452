/*
 * Tests the per-story worksheet output. Output() makes a sheet named after the pattern and story,
 * plus the building-area sheet, copies the placed figures onto it and places schedule objects for
 * the figures, folders and elements. The tests check that a second run redraws the same sheet,
 * that an excluded story is left alone, and that a cancel ends quietly. DrawingView checks how
 * SetDrawingView places a drawing of a worksheet. WorksheetLayout checks where the schedules go
 * for output layouts 1 to 3. AutoAreaSchedule calls CreateObject2 page by page with a running
 * start index. Every fixture builds on OutputHost and shares its document d and its host.
 */
#include "OutputTestSupport.hpp"

#include "addon/output/OutputSupport.hpp"
#include "addon/output/WorksheetFloor.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/project/ProgressWindow.hpp"

namespace {

using areatest::TestFigure;

// Pattern "Plan": a folder holding a formula element, and a list element,
// under the top folder; two placed figures in both elements.
class WorksheetFloor : public outputtest::OutputHost {
protected:
    WorksheetFloor() : OutputHost("output-floor")
    {
        // Code 2 is the parent of both the folder and the list element, so the schedule tree gets
        // two levels below Top: 住戸 holding LDK, and バルコニー beside it.
        folder = d.AddItem(2, kTreeKindFolder, u"住戸");
        formula = d.AddItem(folder, kTreeKindFormulaElement, u"LDK");
        list = d.AddItem(2, kTreeKindElement, u"バルコニー");
        d.Element(list)->m_ListType = CArea2ListTypeTable::LISTTYPE_LIST;
        // The two figures differ in raw area, so the rows they give in each schedule can be told
        // apart.
        a = AddPlacedFigure(400000000, 0.0);
        b = AddPlacedFigure(200000000, 5.0);
        // The formula element and the list element each get a list-mode record on story 0 that
        // sums a minus b, so both elements have rows to put in their schedules.
        for (int code : {formula, list}) {
            CArea2ObjectFloor* record = d.Element(code)->m_FloorArray.SearchFloor(0);
            record->m_Mode = CArea2ObjectFloor::MODE_LIST;
            record->m_Area2ListArray.emplace_back(a, COperatorTable::OPERATOR_PLUS);
            record->m_Area2ListArray.emplace_back(b, COperatorTable::OPERATOR_MINUS);
        }
    }

    // Codes returned by AddItem. They are later used as keys for d.Element.
    int folder = 0, formula = 0, list = 0;
    TestFigure* a = nullptr;
    TestFigure* b = nullptr;
};

TEST_F(WorksheetFloor, SheetNamedAfterPatternAndStoryHoldsCopiesAndTables)
{
    ASSERT_EQ(d.doc.Output(), NoError);
    ASSERT_EQ(SheetNames(), (std::vector<std::string>{"Plan 1F", "Plan 建物面積表"}));
    const Int32 sheet = Sheet("Plan 1F");
    // The sheet's ref is read back through the host's database list. It must hold "求積図".
    EXPECT_EQ(areatest::Utf8(GS::UniString(m_Host->project().databases()[sheet].ref.c_str())), "求積図");

    // Each of the two placed figures is copied once onto the sheet as an object of the m_Triangle
    // part.
    const auto copies = Elements(sheet, API_ObjectID, m_Triangle);
    ASSERT_EQ(copies.size(), 2u);
    const auto tables = Elements(sheet, API_ObjectID, m_Schedule);
    // The figure schedule, the folders Top and 住戸, the elements LDK and バルコニー.
    ASSERT_EQ(tables.size(), 5u);
    for (const auto* e : copies)
        EXPECT_TRUE(Tagged(*e));
    // Every schedule goes on the output layer taken from the settings, not on the figures' layer.
    for (const auto* e : tables) {
        EXPECT_TRUE(Tagged(*e));
        EXPECT_EQ(e->elem.header.layer, d.doc.m_EnvParam.m_OutputLayer);
    }
    // Output leaves m_CurrentTree at 1 again once it is done.
    EXPECT_EQ(d.doc.m_CurrentTree, 1);
}

TEST_F(WorksheetFloor, SecondOutputRedrawsInPlace)
{
    // The object count after the first run is the baseline. A second run must match it, not double
    // it.
    ASSERT_EQ(d.doc.Output(), NoError);
    const Int32 sheet = Sheet("Plan 1F");
    const std::size_t objects = Elements(sheet, API_ObjectID).size();
    ASSERT_EQ(d.doc.Output(), NoError);
    EXPECT_EQ(SheetNames().size(), 2u) << "the story's sheet and the building-area sheet, each once";
    EXPECT_EQ(Elements(sheet, API_ObjectID).size(), objects);
}

TEST_F(WorksheetFloor, RedrawRemovesUserLinesAndTexts)
{
    ASSERT_EQ(d.doc.Output(), NoError);
    const Int32 sheet = Sheet("Plan 1F");
    // The line is made in database 0 and then moved onto the output sheet by setting its database
    // field.
    m_Host->project().element(m_Host->project().addLine(0, {0, 0}, {1, 1}))->database = sheet;
    ASSERT_EQ(Elements(sheet, API_LineID).size(), 1u);
    // A redraw clears everything on its sheet, lines the user added included.
    ASSERT_EQ(d.doc.Output(), NoError);
    EXPECT_TRUE(Elements(sheet, API_LineID).empty());
}

TEST_F(WorksheetFloor, RowsPerScheduleAboveWhatThePartHoldsStillOutput)
{
    // A style of a document record is not bounded by any reader: the output
    // bounds it itself.
    for (int i = 0; i < 200; ++i)
        AddPlacedFigure(100000000, 10.0 + i);
    d.doc.m_EnvParam.m_Area1ListAttr.m_RowsPerSchedule = 200;
    ASSERT_EQ(d.doc.Output(), NoError);
    std::vector<double> counts;
    // matrix_rowcnt holds the row count of each placed schedule part.
    for (const auto* e : Elements(Sheet("Plan 1F"), API_ObjectID, m_Schedule))
        counts.push_back(Param(*e, "matrix_rowcnt")->real);
    // The 202 figures fill one part to the bound; no part holds more than
    // its 200 rows.
    EXPECT_NE(std::find(counts.begin(), counts.end(), CAreaListAttr::kMaxRowsPerSchedule), counts.end());
    for (double count : counts)
        EXPECT_LE(count, 200.0);
}

TEST_F(WorksheetFloor, PatternExcludedForTheStoryLeavesItsSheetAlone)
{
    ASSERT_EQ(d.doc.Output(), NoError);
    const Int32 sheet = Sheet("Plan 1F");
    // Story 0's settings list tree 1 as not to be output. The folder added after this must
    // therefore not show up on the existing sheet.
    d.doc.m_FloorParamArray[0].m_NoOutputTree.Add(1);
    const std::size_t before = Elements(sheet, API_ObjectID).size();
    d.AddItem(2, kTreeKindFolder, u"追加");
    ASSERT_EQ(d.doc.Output(), NoError);
    EXPECT_EQ(Elements(sheet, API_ObjectID).size(), before);
}

TEST_F(WorksheetFloor, CancelWhileCopyingFiguresEndsQuietly)
{
    // The progress window cancels after its first step, which comes while the figures are being
    // copied.
    m_Host->progress().cancelAfter(1);
    EXPECT_EQ(d.doc.Output(), APIERR_CANCEL);
    // A cancel gives no alert, and m_CurrentTree is still restored to 1.
    EXPECT_TRUE(m_Host->dialogs().alerts().empty());
    EXPECT_EQ(d.doc.m_CurrentTree, 1);
}

TEST_F(WorksheetFloor, SheetNamesOfStoriesWithoutName)
{
    // Stories 0 and -1 have no names, so GetSheetName builds the story part from the index: 0
    // gives "1階" and -1 gives "B1階".
    m_Host->project().addStory(0, 0.0, GS::UniString());
    m_Host->project().addStory(-1, -3.0, GS::UniString());
    EXPECT_EQ(areatest::Utf8(CWorksheetFloor::GetSheetName(GS::UniString(u"P"), 0)), "P 1階");
    EXPECT_EQ(areatest::Utf8(CWorksheetFloor::GetSheetName(GS::UniString(u"P"), -1)), "P B1階");
}

// A drawing of a worksheet, placed on the first layout when there is one.
class DrawingView : public WorksheetFloor {
protected:
    DrawingView()
    {
        std::optional<API_DatabaseUnId> db;
        // The worksheet must exist before SetDrawingView can link a drawing to it. Its unId is
        // kept in sheet.
        EXPECT_EQ(NewWorksheet(GS::UniString(u"Plan 1F"), db), NoError);
        sheet = *db;
    }

    Int32 NewLayout(const char16_t* name)
    {
        // layout{} starts zeroed. The name's characters are copied without a terminator, so the
        // zeroes after them end the string.
        API_WindowInfo layout{};
        layout.typeID = APIWind_LayoutID;
        // The new layout's master is database 1. findDatabase turns the returned unId into the
        // host's index for that database.
        layout.masterLayoutUnId.elemSetId = m_Host->project().databases()[1].id;
        std::char_traits<char16_t>::copy(reinterpret_cast<char16_t*>(layout.name), name,
                                         std::char_traits<char16_t>::length(name));
        EXPECT_EQ(ACAPI_Database(APIDb_NewDatabaseID, &layout), NoError);
        return m_Host->project().findDatabase(layout.databaseUnId.elemSetId);
    }

    API_DatabaseUnId sheet{};
};

TEST_F(DrawingView, GoesOnTheFirstLayoutAndListsTheLayouts)
{
    const Int32 first = NewLayout(u"L1");
    const Int32 second = NewLayout(u"L2");
    m_Host->clearDebugLog();
    ASSERT_EQ(CWorksheetFloor(&d.doc).SetDrawingView(sheet), NoError);
    // The current database is 0 again after the drawing is placed on a layout.
    EXPECT_EQ(m_Host->project().currentDatabase(), 0);
    // Only the first layout, L1, gets the drawing. L2 stays empty.
    EXPECT_TRUE(Elements(second, API_DrawingID).empty());
    const auto drawings = Elements(first, API_DrawingID);
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(areatest::Utf8(GS::UniString(drawings[0]->elem.drawing.name)),
              "Drawing element from Element Test test add-on");
    // The drawing's linkedDatabase must be the worksheet's elemSetId.
    EXPECT_EQ(drawings[0]->elem.drawing.linkedDatabase, sheet.elemSetId);

    const std::vector<std::string>& log = m_Host->debugLog();
    // The debug log gets one line "32 16", then one line per layout in order.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "32 16\n");
    const std::string unId =
        std::to_string(static_cast<int>(m_Host->project().databases()[first].id.time_low));
    // The first layout's line shows index 0, the int of its id's time_low as unId, an empty title
    // and ref, and the name L1.
    EXPECT_EQ(log[1], "Layout database [0] unId:(" + unId + ") title:\"\" name:\"L1\" ref:\"\"\n");
    EXPECT_EQ(log[2].rfind("Layout database [1] unId:(", 0), 0u);
}

TEST_F(DrawingView, WithoutLayoutsGoesInTheCurrentDatabaseQuietly)
{
    m_Host->clearDebugLog();
    // With no layout, the drawing lands in database 0 and nothing is logged.
    ASSERT_EQ(CWorksheetFloor(&d.doc).SetDrawingView(sheet), NoError);
    EXPECT_EQ(Elements(0, API_DrawingID).size(), 1u);
    EXPECT_TRUE(m_Host->debugLog().empty());
}

TEST_F(DrawingView, UnknownDatabaseIsRefusedAndTheCurrentOneKept)
{
    const Int32 layout = NewLayout(u"L1");
    // No database has this GUID, so SetDrawingView must refuse it.
    API_DatabaseUnId unknown{APIGuidFromString("F1000000-0000-4000-8000-0000000000FF")};
    EXPECT_EQ(CWorksheetFloor(&d.doc).SetDrawingView(unknown), APIERR_BADDATABASE);
    EXPECT_EQ(m_Host->project().currentDatabase(), 0);
    EXPECT_TRUE(Elements(layout, API_DrawingID).empty());
}

// Positions at text 2.5 mm on a 1:100 sheet (u = 0.25 m), no figures on
// the pattern's layer.
class WorksheetLayout : public WorksheetFloor {
protected:
    WorksheetLayout()
    {
        // All three list styles use text of 2.5 mm. At 1:100 that makes one unit 0.25 m.
        for (CAreaListAttr* style : {&d.doc.m_EnvParam.m_Area1ListAttr, &d.doc.m_EnvParam.m_Area2ListAttr,
                                     &d.doc.m_EnvParam.m_Area4ListAttr})
            style->m_TextSize = 2.5;
        // Both figures go to layer 2, so no copies or figure schedules take room on the pattern's
        // layer.
        a->m_Layer = 2;
        b->m_Layer = 2;
        std::optional<API_DatabaseUnId> db;
        EXPECT_EQ(NewWorksheet(GS::UniString(u"Plan 1F"), db), NoError);
        // back() is the worksheet NewWorksheet just added. Its scale is set to 1:100.
        m_Host->project().databases().back().scale = 100.0;
    }

    // The schedule objects' positions by title.
    std::map<std::string, API_Coord> Tables()
    {
        // Maps each schedule's matrix_title to its position. A schedule without a title is stored
        // under "".
        std::map<std::string, API_Coord> at;
        for (const auto* e : Elements(Sheet("Plan 1F"), API_ObjectID, m_Schedule)) {
            const host::StoredParam* title = Param(*e, "matrix_title");
            at[title ? areatest::Utf8(GS::UniString(title->text.c_str())) : ""] = e->elem.object.pos;
        }
        return at;
    }
};

TEST_F(WorksheetLayout, LayoutOnePutsFoldersInARowAndElementsBelow)
{
    d.doc.m_OutputLayout = 1;
    ASSERT_EQ(d.doc.Output(), NoError);
    const CEnvParam& env = d.doc.m_EnvParam;
    const double u = 0.25;
    // A folder table is 45 + 3 + 12 = 60 units wide plus its offset, which is 15 m plus the offset
    // at u = 0.25. Top starts one more offset to the right.
    const double x0 = env.m_Area1ListAttr.m_OffsetX * u +
                      (45 + 3 + 12 + env.m_Area1ListAttr.m_OffsetX) * u;
    auto tables = Tables();
    EXPECT_DOUBLE_EQ(tables["Top"].x, x0);
    EXPECT_DOUBLE_EQ(tables["Top"].y, 0.0);
    const double folderWidth = (45 + 3 + 12 + env.m_Area4ListAttr.m_OffsetX) * u;
    // In layout 1, folder 住戸 sits one folder width right of Top, on the same row.
    EXPECT_DOUBLE_EQ(tables["住戸"].x, x0 + folderWidth);
    EXPECT_DOUBLE_EQ(tables["住戸"].y, 0.0);
    EXPECT_DOUBLE_EQ(tables["LDK"].x, x0);
    // LDK goes under Top, one table height lower: (RowGap + 4) rows times 2 units. With RowGap 0
    // that is 8 × 0.25 = 2 m down.
    EXPECT_DOUBLE_EQ(tables["LDK"].y, -(env.m_Area4ListAttr.m_RowGap + 4) * 2 * u);
}

TEST_F(WorksheetLayout, LayoutsTwoAndThreeStackFolders)
{
    const CEnvParam& env = d.doc.m_EnvParam;
    const double u = 0.25;
    d.doc.m_OutputLayout = 2;
    ASSERT_EQ(d.doc.Output(), NoError);
    auto tables = Tables();
    // In layout 2, 住戸 stacks under Top in the same column.
    EXPECT_DOUBLE_EQ(tables["住戸"].x, tables["Top"].x);
    EXPECT_DOUBLE_EQ(tables["住戸"].y, -(env.m_Area4ListAttr.m_RowGap + 4) * 2 * u);

    d.doc.m_OutputLayout = 3;
    ASSERT_EQ(d.doc.Output(), NoError);
    tables = Tables();
    // The formula table of Top reports 4 lines plus its break marks (none).
    EXPECT_DOUBLE_EQ(tables["住戸"].y, -(env.m_Area4ListAttr.m_RowGap + 4) * 2 * u);
    const double folderWidth = (45 + 3 + 12 + env.m_Area4ListAttr.m_OffsetX) * u;
    // In layout 3, folders also stack, but element LDK moves one folder width right of Top, at y
    // 0.
    EXPECT_DOUBLE_EQ(tables["LDK"].x, tables["Top"].x + folderWidth);
    EXPECT_DOUBLE_EQ(tables["LDK"].y, 0.0);
}

// One automatic area of 250 figures on a sheet, 100 rows per object.
class AutoAreaSchedule : public outputtest::OutputHost {
protected:
    AutoAreaSchedule() : OutputHost("output-autoarea") {}
};

TEST_F(AutoAreaSchedule, PagesOfAHundredRowsEndWithTheTotal)
{
    CArea2ObjectFloor record;
    for (int i = 0; i < 250; ++i) {
        // Each figure counts 1 in area, and the first one is subtracted. The total is therefore
        // 249 − 1 = 248.
        TestFigure* figure = d.AddFigure(0, 100000000, i);
        record.m_Area2ListArray.emplace_back(figure, i == 0 ? COperatorTable::OPERATOR_MINUS
                                                            : COperatorTable::OPERATOR_PLUS);
    }
    int start = 0;
    std::vector<int> lines;
    // Each call places one object of up to 100 rows and moves start past the rows it used. The
    // loop ends once all 250 figures are placed.
    while (start < 250) {
        int used = 0;
        // The y position is −start, so each new page goes below the rows already placed.
        ASSERT_EQ(CWorksheetFloor::CreateObject2(&d.doc, GS::UniString(u"A(ｽﾗﾌﾞ)"), record, 1,
                                                 CQelCoord2D(0.0, -static_cast<double>(start)), &start, 100, &used),
                  NoError);
        lines.push_back(used);
    }
    const auto tables = Elements(0, API_ObjectID, m_Schedule);
    ASSERT_EQ(tables.size(), 3u);
    // The pages hold 100, 100 and 50 figures, and the last adds a total row, making 51. Each call
    // reports two more lines than its rows: 102, 102 and 53.
    EXPECT_EQ(lines, (std::vector<int>{102, 102, 53}));
    std::vector<double> counts;
    for (const auto* e : tables) {
        counts.push_back(Param(*e, "matrix_rowcnt")->real);
        EXPECT_TRUE(Tagged(*e));
        EXPECT_EQ(areatest::Utf8(GS::UniString(Param(*e, "type")->text.c_str())), "求積表");
        EXPECT_EQ(areatest::Utf8(GS::UniString(Param(*e, "matrix_title")->text.c_str())), "A(ｽﾗﾌﾞ)");
    }
    EXPECT_EQ(counts, (std::vector<double>{100, 100, 51}));
    // Row 1, column 4 of the first page holds the first figure's signed area.
    EXPECT_EQ(Cell(*tables[0], 1, 4), "-1.000000");
    // Row 51, the last row of the third page, is the total row.
    EXPECT_EQ(Cell(*tables[2], 51, 3), "合計");
    EXPECT_EQ(Cell(*tables[2], 51, 4), "248.000000");
}

} // namespace
