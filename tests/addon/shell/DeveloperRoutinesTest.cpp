// The developers' routines over the selection.
#include "tests/addon/shell/ShellFixture.hpp"

#include "addon/shell/DeveloperRoutines.hpp"
#include "host/emulator/project/UndoHistory.hpp"
#include "library/geometry/QelArea.hpp"

#include <cmath>

namespace shelltest {
namespace {

TEST_F(ShellTest, DumpZonePrintsTheFlagsAndTablesOfTheSelectedZone)
{
    // A three-vertex zone: the dump reports four coordinates, with the first vertex repeated as
    // entry 4 of 4 to close the polygon.
    const API_Guid zone = project().addZone(0, {{0, 0}, {2, 0}, {2, 1}}, u"室");
    h->user().select({zone});
    h->clearDebugLog();
    EXPECT_EQ(DumpZone(), NoError);
    const std::string text = h->debugText();
    EXPECT_NE(text.find("manual:"), std::string::npos);
    EXPECT_NE(text.find("poly:nCoords:4\n"), std::string::npos);
    EXPECT_NE(text.find("coords[4/4] = 0.000000, 0.000000\n"), std::string::npos);
    EXPECT_NE(text.find("coords[2/4] = 2.000000, 0.000000\n"), std::string::npos);
}

TEST_F(ShellTest, TestUserDataRoutinesWriteReadAndDeleteTheRecord)
{
    // The routines act on the selected line. Set writes a record, get prints its value, and delete
    // removes it; with no record, get prints nothing.
    const API_Guid line = project().addLine(0, {0, 0}, {1, 0});
    h->user().select({line});
    TestSetUserData();
    ASSERT_TRUE(project().element(line)->userData.has_value());
    h->clearDebugLog();
    TestGetUserData();
    EXPECT_EQ(h->debugText(), "Value=1\n");
    TestDeleteUserData();
    EXPECT_FALSE(project().element(line)->userData.has_value());
    h->clearDebugLog();
    TestGetUserData();
    EXPECT_EQ(h->debugText(), "") << "an element without user data ends the loop";
}

TEST_F(ShellTest, PenTableHoldsTenGreyPens)
{
    // Ten pens with indices 1 to 10, whose red and blue grow in steps of 0.1 (pen 3 has 0.3) and
    // whose width is always 0.025.
    API_PenType** table = CreateQelPenTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(table)), GSSize(10 * sizeof(API_PenType)));
    for (int n = 1; n <= 10; ++n) {
        const API_PenType& pen = (*table)[n - 1];
        EXPECT_EQ(pen.head.index, n);
        EXPECT_DOUBLE_EQ(pen.rgb.f_red, n / 10.0);
        EXPECT_DOUBLE_EQ(pen.rgb.f_blue, n / 10.0);
        EXPECT_DOUBLE_EQ(pen.width, 0.025);
    }
    // The caller owns the handle and frees it.
    BMKillHandle(reinterpret_cast<GSHandle*>(&table));
}

TEST_F(ShellTest, HatchCoversTheOutlineClosedByItsFirstVertex)
{
    // Three open points: the hatch's memo gets five coordinates, 1-based as in the API, with the
    // first vertex repeated at index 4.
    CQelAreaCoord2D outline;
    outline.push_back(CQelCoord2D(0, 0));
    outline.push_back(CQelCoord2D(3, 0));
    outline.push_back(CQelCoord2D(3, 2));
    const auto before = project().elements(API_HatchID).size();
    ASSERT_EQ(CreateHatch(outline), NoError);
    const auto hatches = project().elements(API_HatchID);
    ASSERT_EQ(hatches.size(), before + 1);
    const host::StoredElement* fill = project().element(hatches.back());
    ASSERT_EQ(fill->memo.coords.size(), 5u);
    EXPECT_DOUBLE_EQ(fill->memo.coords[4].x, 0.0);
    EXPECT_DOUBLE_EQ(fill->memo.coords[2].x, 3.0);
    EXPECT_EQ(fill->elem.hatch.poly.nSubPolys, 1);
    EXPECT_EQ(CreateHatch(CQelAreaCoord2D()), APIERR_BADPOLY);
}

TEST_F(ShellTest, TestDivideFillsEachZoneWithRectanglesAndTrianglesCoveringIt)
{
    // An L-shaped zone of area 12, a 4 by 4 square less a 2 by 2 corner, and a trapezoid right of
    // x 8 with bases 3 and 2 and height 2, so area 5. The line in the selection is left alone.
    const API_Guid zone =
        project().addZone(0, {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, u"L");
    const API_Guid slanted = project().addZone(0, {{10, 0}, {13, 0}, {12, 2}, {10, 2}}, u"台形");
    const API_Guid line = project().addLine(0, {0, 0}, {1, 0});
    h->user().select({line, zone, slanted});
    const auto before = project().elements(API_HatchID).size();

    EXPECT_EQ(TestDivide(), NoError);

    const auto hatches = project().elements(API_HatchID);
    // At least three new hatches, so at least one zone is covered by more than one piece.
    ASSERT_GT(hatches.size(), before + 2);
    double left = 0.0, right = 0.0;
    for (std::size_t k = before; k < hatches.size(); ++k) {
        const auto& c = project().element(hatches[k])->memo.coords;
        ASSERT_GE(c.size(), 5u);
        ASSERT_LE(c.size(), 6u) << "a rectangle or a triangle, closed";
        // The shoelace sum over the 1-based closed coordinates gives twice the signed area. Pieces
        // whose first vertex lies left of x 8 count toward the L-shaped zone.
        double twice = 0.0;
        for (std::size_t i = 1; i + 1 < c.size(); ++i)
            twice += c[i].x * c[i + 1].y - c[i + 1].x * c[i].y;
        (c[1].x < 8.0 ? left : right) += std::fabs(twice) / 2.0;
    }
    EXPECT_NEAR(left, 12.0, 1e-9);
    EXPECT_NEAR(right, 5.0, 1e-9);
    // All the hatches come from one undoable command titled Test.
    EXPECT_EQ(h->undoHistory().commandTitles().back(), GS::UniString("Test"));
}

TEST_F(ShellTest, DumpDrawingPlacesALineDrawingOnANewLayout)
{
    // A new layout named TestForm becomes current and holds one drawing anchored at its left
    // bottom, with a 0.2 by 0.1 frame.
    DumpDrawing();
    const auto& dbs = project().databases();
    const host::StoredDatabase& layout = dbs[project().currentDatabase()];
    EXPECT_EQ(layout.type, APIWind_LayoutID);
    EXPECT_EQ(layout.name, u"TestForm");
    const auto drawings = project().elementsInDatabase(API_DrawingID, project().currentDatabase());
    ASSERT_EQ(drawings.size(), 1u);
    const host::StoredElement* drawing = project().element(drawings[0]);
    EXPECT_EQ(std::u16string(drawing->elem.drawing.name), u"DrawingName");
    EXPECT_EQ(drawing->elem.drawing.anchorPoint, APIAnc_LB);
    EXPECT_DOUBLE_EQ(drawing->elem.drawing.frame.xMax, 0.2);
    EXPECT_DOUBLE_EQ(drawing->elem.drawing.frame.yMax, 0.1);
    ASSERT_NE(drawing->memo.drawing, nullptr);
    // The drawing holds ten pens at scale 0.005 and one line ending at 5,5.
    EXPECT_DOUBLE_EQ(drawing->memo.drawing->scale, 0.005);
    EXPECT_EQ(drawing->memo.drawing->pens.size(), 10u);
    ASSERT_EQ(drawing->memo.drawing->elements.size(), 1u);
    const API_LineType& line = drawing->memo.drawing->elements[0].elem.line;
    EXPECT_DOUBLE_EQ(line.endC.x, 5.0);
    EXPECT_DOUBLE_EQ(line.endC.y, 5.0);
    EXPECT_TRUE(project().elements(API_LineID).empty()) << "the line is drawn into the drawing only";
}

} // namespace
} // namespace shelltest
