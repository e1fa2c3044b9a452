/*
 * Tests CWorksheetTotal, which draws the building-area sheet "<pattern> 建物面積表" out of lines and
 * texts. The header puts each item over its own column. Values are right-anchored so they align on
 * the decimal point. A tsubo total row is added when m_bTubo is set, and each table forms one
 * group. An excluded pattern, and a user's sheet of the same name, keep their contents. A pattern
 * that fails sets the result while later patterns still draw. Teamwork receives and reserves the
 * output after Output(). A plain test covers IsLeftLine, which decides which header cell borders
 * are drawn.
 */
#include "OutputTestSupport.hpp"

#include <cmath>
#include <set>

#include "addon/output/WorksheetFloor.hpp"
#include "addon/output/WorksheetTotal.hpp"
#include "host/emulator/project/Teamwork.hpp"

namespace {

// Pattern "Plan": the top folder with two element leaves A and B; one story
// with an area of 12.5 m² for A and 3.25 m² for B, text 5 mm on a 1:1 sheet
// (u = 0.005 m).
class BuildingArea : public outputtest::OutputHost {
protected:
    BuildingArea() : OutputHost("output-total")
    {
        A = d.AddItem(2, kTreeKindElement, u"A");
        B = d.AddItem(2, kTreeKindElement, u"B");
        // The raw areas stand for 12.5 m² and 3.25 m². Each goes into a list-mode record on story
        // 0 of its element.
        for (auto [code, raw] : {std::pair{A, 1250000000LL}, std::pair{B, 325000000LL}}) {
            CArea2ObjectFloor* record = d.Element(code)->m_FloorArray.SearchFloor(0);
            record->m_Mode = CArea2ObjectFloor::MODE_LIST;
            record->m_Area2ListArray.emplace_back(d.AddFigure(0, raw), COperatorTable::OPERATOR_PLUS);
        }
        // Per-floor rounding to 2 decimals, texts cut after them.
        d.doc.m_EnvParam.m_bBlankAreaDecimals = true;
        // Elements use negative codes, so −A and −B are the elements' nodes and 2 is the top
        // folder. All three get the same rounding rule for each floor and for the building.
        for (int code : {-A, -B, 2}) {
            d.Node(code)->m_RoundTypeFloor = d.Rule(2, 1);
            d.Node(code)->m_RoundTypeAll = d.Rule(2, 1);
        }
    }

    struct Text {
        std::string text;
        API_Coord at;
        API_AnchorID anchor;
    };
    std::vector<Text> Texts(Int32 sheet)
    {
        std::vector<Text> texts;
        for (const auto* e : Elements(sheet, API_TextID)) {
            const std::string& bytes = e->memo.text;
            // Each text's memo bytes are decoded as CC_Default. The text is stored with its
            // location and anchor.
            texts.push_back({areatest::Utf8(GS::UniString(bytes.c_str(), CC_Default)), e->elem.text.loc,
                             e->elem.text.anchor});
        }
        return texts;
    }
    const Text* Find(const std::vector<Text>& texts, const std::string& text, double y)
    {
        // Find matches the text and a y within 1e-9. It does not compare x.
        for (const Text& t : texts)
            if (t.text == text && std::abs(t.at.y - y) < 1e-9)
                return &t;
        return nullptr;
    }

    int A = 0, B = 0;
};

TEST_F(BuildingArea, HeaderPutsTheTopItemOverItsOwnColumn)
{
    ASSERT_EQ(CWorksheetTotal(&d.doc).DoCreate(), NoError);
    const Int32 sheet = Sheet("Plan 建物面積表");
    // W = 15u = 0.075 and h = 2u = 0.01. The header row of level 0 is centred at y = h/2.
    const double u = 0.005, W = 15 * u, h = 2 * u;
    const auto texts = Texts(sheet);
    // Level 1 (y_top = h): A and B; level 0 above them: Top, over column 2.
    const Text* top = Find(texts, "Top", h / 2);
    ASSERT_NE(top, nullptr);
    // Top is centred over column 2: x = 2W + W/2 = 0.1875.
    EXPECT_DOUBLE_EQ(top->at.x, 2 * W + W / 2);
    const Text* a = Find(texts, "A", -h / 2);
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->at.x, W / 2);
    // With m_bTubo off, no "合計(坪)" row is drawn.
    EXPECT_EQ(Find(texts, "合計(坪)", -(2 + 0.5) * h), nullptr);

    // Vertical grid lines at x = i W for i = -1..3, horizontal ones at
    // y = -(j + 2) h for j = -1..1 (one story, no tsubo row).
    int verticals = 0, horizontals = 0;
    // Verticals are counted by starting at y = −h, horizontals by spanning x = −W to 3W. Each line
    // must also be tagged and on the output layer.
    for (const auto* e : Elements(sheet, API_LineID)) {
        const API_LineType& l = e->elem.line;
        if (l.begC.x == l.endC.x && l.begC.y == -h)
            ++verticals;
        if (l.begC.y == l.endC.y && l.begC.x == -W && std::abs(l.endC.x - 3 * W) < 1e-12)
            ++horizontals;
        EXPECT_TRUE(Tagged(*e));
        EXPECT_EQ(e->elem.header.layer, d.doc.m_EnvParam.m_OutputLayer);
    }
    EXPECT_EQ(verticals, 5);
    EXPECT_EQ(horizontals, 3);
}

TEST_F(BuildingArea, ValuesAlignOnTheirDecimalPoint)
{
    ASSERT_EQ(CWorksheetTotal(&d.doc).DoCreate(), NoError);
    const auto texts = Texts(Sheet("Plan 建物面積表"));
    const double u = 0.005, W = 15 * u, h = 2 * u;
    // One decimal kept after trimming: "12.5" and "3.2"; D = 1.
    const Text* a = Find(texts, "12.5", -1.5 * h);
    ASSERT_NE(a, nullptr);
    // The values are anchored right-middle at the right edge of their column: x = W for A and 2W
    // for B. This makes the decimal points line up.
    EXPECT_DOUBLE_EQ(a->at.x, W);
    EXPECT_EQ(a->anchor, APIAnc_RM);
    const Text* b = Find(texts, "3.2", -1.5 * h);
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->at.x, 2 * W);
    // The total row sits one row lower, at y = −2.5h.
    EXPECT_NE(Find(texts, "合計", -2.5 * h), nullptr);
}

TEST_F(BuildingArea, TsuboAddsARow)
{
    d.doc.m_bTubo = true;
    ASSERT_EQ(CWorksheetTotal(&d.doc).DoCreate(), NoError);
    const double h = 2 * 0.005;
    // The tsubo row goes one row under the total, at −3.5h.
    EXPECT_NE(Find(Texts(Sheet("Plan 建物面積表")), "合計(坪)", -3.5 * h), nullptr);
}

TEST_F(BuildingArea, EachTableIsOneGroup)
{
    ASSERT_EQ(CWorksheetTotal(&d.doc).DoCreate(), NoError);
    const Int32 sheet = Sheet("Plan 建物面積表");
    std::set<std::string> groups;
    for (API_ElemTypeID type : {API_LineID, API_TextID})
        for (const auto* e : Elements(sheet, type)) {
            // Every line and text carries a non-null group GUID. The count of distinct GUIDs gives
            // the number of tables.
            EXPECT_NE(e->elem.header.groupGuid, API_Guid{});
            groups.insert(APIGuid2GSGuid(e->elem.header.groupGuid).ToUniString().ToCStr().Get());
        }
    // The top item's table and one per item: A, B and Top.
    EXPECT_EQ(groups.size(), 4u);
}

TEST_F(BuildingArea, ExcludedPatternKeepsItsOldSheet)
{
    ASSERT_EQ(CWorksheetTotal(&d.doc).DoCreate(), NoError);
    const Int32 sheet = Sheet("Plan 建物面積表");
    const std::size_t texts = Elements(sheet, API_TextID).size();
    // Pattern 1 is excluded, and tsubo is switched on, which would add texts. The unchanged count
    // shows the sheet was not redrawn.
    d.doc.m_NoTotalTree.Add(1);
    d.doc.m_bTubo = true;
    ASSERT_EQ(CWorksheetTotal(&d.doc).DoCreate(), NoError);
    EXPECT_EQ(Elements(sheet, API_TextID).size(), texts);
}

TEST_F(BuildingArea, ASheetOfTheUsersNamedLikeTheOutputIsLeftAlone)
{
    host::StoredDatabase own;
    own.type = APIWind_WorksheetID;
    own.name = u"Plan 建物面積表";
    // The user's sheet has the output's name but a different ref. That is how the output tells it
    // apart and creates its own sheet beside it.
    own.ref = u"メモ";
    const Int32 users = m_Host->project().addDatabase(own);
    m_Host->project().element(m_Host->project().addLine(0, {0, 0}, {1, 1}))->database = users;

    ASSERT_EQ(CWorksheetTotal(&d.doc).DoCreate(), NoError);
    // Running twice reuses the output's own sheet, so only two sheets of that name exist.
    ASSERT_EQ(CWorksheetTotal(&d.doc).DoCreate(), NoError);
    EXPECT_EQ(Elements(users, API_LineID).size(), 1u) << "the user's line stays";
    EXPECT_TRUE(Elements(users, API_TextID).empty()) << "and nothing is drawn over it";
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Plan 建物面積表", "Plan 建物面積表"}))
        << "the output has a sheet of its own";
}

TEST_F(BuildingArea, AFailedPatternIsTheAnswerWhateverFollows)
{
    // A second pattern, code 90, is added after Plan.
    d.doc.m_AreaTree2.Insert(&d.doc, GS::UniString(u"Other"), 90, 0, kTreeKindFolder, d.Rule(2, 2), d.Rule(2, 2));
    // The first pattern cannot even list the worksheets.
    m_Host->failAllocation(0);
    EXPECT_NE(CWorksheetTotal(&d.doc).DoCreate(), NoError);
    EXPECT_EQ(SheetNames(), std::vector<std::string>{"Other 建物面積表"}) << "the next pattern still made its sheet";
}

TEST_F(BuildingArea, DriverMakesTheSheetAfterTheStories)
{
    ASSERT_EQ(d.doc.Output(), NoError);
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Plan 1F", "Plan 建物面積表"}));
}

TEST_F(BuildingArea, TeamworkReservesTheTaggedOutputOnly)
{
    m_Host->teamwork().connect(true);
    d.doc.m_UserId = m_Host->teamwork().userId();
    ASSERT_EQ(d.doc.Output(), NoError);
    // With a connected teamwork user, both the story sheet of floor 0 and the total sheet can be
    // received. Both then report a reserved status.
    EXPECT_EQ(CWorksheetFloor(&d.doc).TeamworkReceive(0), NoError);
    EXPECT_EQ(CWorksheetTotal(&d.doc).TeamworkReceive(), NoError);
    EXPECT_TRUE(CWorksheetFloor(&d.doc).GetTeamworkStatus(0));
    EXPECT_TRUE(CWorksheetTotal(&d.doc).GetTeamworkStatus());
    EXPECT_EQ(d.doc.m_CurrentTree, 1);
}

TEST(IsLeftLine, MergesTheCellsAboveAParentsChildren)
{
    CAreaTreeIndentArray rows;
    CAreaTree leaf;
    CAreaTree parent;
    // The parent holds two children, so rows 0 and 1 (the leaves at depth 1) sit under the cell of
    // row 2 (the parent at depth 0).
    parent.m_Child.push_back(leaf);
    parent.m_Child.push_back(leaf);
    rows.emplace_back(leaf, 1);
    rows.emplace_back(leaf, 1);
    rows.emplace_back(parent, 0);
    struct Case {
        int row, depth;
        bool left;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 1, true}, Case{2, 0, false},
                          Case{2, 1, true}, Case{3, 0, false}})
        EXPECT_EQ(rows.IsLeftLine(c.row, c.row - 1, c.depth), c.left) << c.row << "," << c.depth;
}

} // namespace
