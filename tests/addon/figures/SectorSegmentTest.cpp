// Sectors and segments by centre placed in the host: the shared trace over
// scripted point, line and arc input, the frame with its sweep in degrees
// in and radians back, texts that follow the element's own values, areas,
// formulas, re-placing, the half-circle limit and the rebuilt outline.

#include <gtest/gtest.h>

#include <cmath>

#include "CurvedFigureFixture.hpp"
#include "addon/figures/AreaArc.hpp"
#include "addon/figures/AreaArcCenter.hpp"

namespace {

using figtest::ExpectPoint;
using figtest::Rule;

class SectorTest : public figtest::CurvedFigureTest {};

// The trace asks three questions in order: centre, start and end. It keeps the clicked points as
// given.
TEST_F(SectorTest, TraceAsksForCentreStartAndEnd)
{
    h.input().click(1, 1);
    h.input().click(3, 1);
    h.input().click(1, 6);
    CAreaArcTrace trace;
    ASSERT_EQ(trace.Trace(), NoError);
    ASSERT_EQ(trace.size(), 3u);
    ExpectPoint(trace[0], 1, 1);
    ExpectPoint(trace[1], 3, 1);
    ExpectPoint(trace[2], 1, 6);
    EXPECT_EQ(h.input().prompts(),
              (std::vector<std::string>{"円弧の中心点を指定してください", "円弧の開始点を指定してください",
                                        "円弧の終点を指定してください"}));
}

TEST_F(SectorTest, CancelAtAnyInputEndsTheTrace)
{
    // Each trace takes three inputs, and a cancel at any of them must end it.
    ExpectCancelAtEveryStep<CAreaArcTrace>(3);
    ExpectCancelAtEveryStep<CAreaArcCenterTrace>(3);
}

// After a cancel the sector trace still holds the points given so far, but the segment trace holds
// three points all at the origin.
TEST_F(SectorTest, CancelKeepsThePointsGivenBeforeOnlyForTheSector)
{
    h.input().click(1, 1);
    h.input().click(3, 1);
    h.input().cancel();
    CAreaArcTrace sector;
    EXPECT_EQ(sector.Trace(), APIERR_CANCEL);
    ExpectPoint(sector[1], 3, 1);
    h.input().click(1, 1);
    h.input().click(3, 1);
    h.input().cancel();
    CAreaArcCenterTrace segment;
    EXPECT_EQ(segment.Trace(), APIERR_CANCEL);
    ASSERT_EQ(segment.size(), 3u);
    ExpectPoint(segment[0], 0, 0);
    ExpectPoint(segment[1], 0, 0);
}

TEST_F(SectorTest, PlacedAtTheCentreTurnedToTheStartWithTheSweepInDegrees)
{
    CAreaArc* s = New<CAreaArc>();
    CQelAreaCoord2D outline;
    // Centre (0,0), start (0,2) and end (-5,0): the radius comes from the start, and the end sets
    // only the direction.
    outline.assign({{0, 0}, {0, 2}, {-5, 0}});
    ASSERT_EQ(s->Create(&Doc(), outline, 0), NoError);
    const host::StoredElement* e = Element(*s);
    ASSERT_NE(e, nullptr);
    // The frame is turned to the start direction, +Y here, which is π/2.
    EXPECT_NEAR(e->elem.object.angle, M_PI / 2, 1e-15);
    EXPECT_DOUBLE_EQ(Real(*s, "ArcRadius"), 2);
    // The sweep runs from π/2 to π, so it is π/2, stored in radians in ArcAngle.
    EXPECT_NEAR(Real(*s, "ArcAngle"), M_PI / 2, 1e-12);   // kept in radians
    // The texts of the first placement follow the element that did not
    // exist yet; the re-placing that follows gives the real ones.
    EXPECT_EQ(Text(*s, "radius_S"), "0");
    // On the first placement the texts still read zero values.
    EXPECT_EQ(Text(*s, "arcAngle_S"), "0.00");
    // Re-placing reads back radius 2 and sweep 90°, and the texts become "2000" and "90.00".
    ASSERT_EQ(s->ChangeParam(&Doc(), true), NoError);
    EXPECT_EQ(Text(*s, "radius_S"), "2000");
    EXPECT_EQ(Text(*s, "arcAngle_S"), "90.00");
    double radius = 0, sweep = 0;
    // GetParam hands the sweep back in degrees, while the parameter holds radians.
    ASSERT_EQ(s->GetParam(radius, sweep), NoError);
    EXPECT_DOUBLE_EQ(radius, 2);
    EXPECT_NEAR(sweep, 90, 1e-12);
    const CQelAreaCoord2D coord = s->GetCoord();
    ASSERT_EQ(coord.size(), 3u);
    ExpectPoint(coord[0], 0, 0);
    ExpectPoint(coord[1], 0, 2);
    // The end is rebuilt at the radius along the clicked direction: (-2,0), not (-5,0).
    ExpectPoint(coord[2], -2, 0);
}

TEST_F(SectorTest, QuarterOfAUnitCircle)
{
    Rules(Rule(2, 3), Rule(1, 0), 1);
    // The start at (1,0) and the end direction +Y give a 90° sweep of radius 1.
    CAreaArc* s = Place<CAreaArc>({{0, 0}, {1, 0}, {0, 0.1}});
    // The area is 10000 × 10000 × 3.14 × 90 / 360 = 78500000 units, with π taken as 3.14 as in the
    // formula text.
    EXPECT_EQ(s->GetOrgArea(&Doc()), 78500000);
    EXPECT_EQ(Equation(*s), "1.000×1.000×3.14×90÷360");
    EXPECT_EQ(s->m_Cr.size(), 4u);
}

TEST_F(SectorTest, ValuesEditedInTheDrawingAreFollowedWithoutMoving)
{
    Rules(Rule(2, 3), Rule(1, 0), 1);
    CAreaArc* s = Place<CAreaArc>({{5, 5}, {6, 5}, {5, 7}});
    // These edits play values typed in the drawing: radius 2 and a half turn.
    SetReal(*s, "ArcRadius", 2.0);
    SetReal(*s, "ArcAngle", M_PI);
    EXPECT_TRUE(s->CheckStringParameter(&Doc()));
    ASSERT_EQ(s->ChangeParam(&Doc(), true), NoError);
    EXPECT_EQ(Text(*s, "radius_S"), "2000");
    EXPECT_EQ(Text(*s, "arcAngle_S"), "180");
    // The area is 20000 × 20000 × 3.14 × 180 / 360 = 628000000.
    EXPECT_EQ(s->GetOrgArea(&Doc()), 628000000);
    // The new values are taken from the element without moving it: its position and angle stay
    // put.
    EXPECT_DOUBLE_EQ(Element(*s)->elem.object.pos.x, 5);
    EXPECT_EQ(Element(*s)->elem.object.angle, 0);
    // Texts just rewritten are no longer reported as stale.
    EXPECT_FALSE(s->CheckStringParameter(&Doc()));
    // A new angle digit makes the angle text out of date.
    pattern.Set().m_AngleRoundType = Rule(1, 1);
    EXPECT_TRUE(s->CheckStringParameter(&Doc()));
    ASSERT_EQ(s->ChangeParam(&Doc(), true), NoError);
    EXPECT_EQ(Text(*s, "arcAngle_S"), "180.0");
}

TEST_F(SectorTest, ReapplyingTheStylesSetsTheRadiusTextOffset)
{
    CAreaArc* s = Place<CAreaArc>({{0, 0}, {1, 0}, {0, 1}});
    // Passing false reapplies the styles, which writes m_SizeRY 0.25 into both the setting and
    // size_r_y.
    ASSERT_EQ(s->ChangeParam(&Doc(), false), NoError);
    EXPECT_DOUBLE_EQ(Doc().m_EnvParam.m_ArcAttr.m_SizeRY, 0.25);
    EXPECT_DOUBLE_EQ(Real(*s, "size_r_y"), 0.25);
}

TEST_F(SectorTest, ZeroRadiusAndZeroSweepGiveZeroArea)
{
    // A start on the centre gives radius 0, and an end along the start direction gives sweep 0;
    // both give area 0.
    EXPECT_EQ(Place<CAreaArc>({{0, 0}, {0, 0}, {0, 1}})->GetOrgArea(&Doc()), 0);
    EXPECT_EQ(Place<CAreaArc>({{0, 0}, {1, 0}, {3, 0}})->GetOrgArea(&Doc()), 0);
}

TEST_F(SectorTest, UnreadableElementChangesNothing)
{
    // A figure made but never created has no element: ChangeParam fails and GetCoord is empty.
    CAreaArc* s = New<CAreaArc>();
    EXPECT_NE(s->ChangeParam(&Doc(), true), NoError);
    EXPECT_TRUE(s->GetCoord().empty());
}

class SegmentByCentreTest : public figtest::CurvedFigureTest {};

TEST_F(SegmentByCentreTest, MoreThanAHalfCircleIsRefusedSilently)
{
    // The element count shows that the refused arc leaves nothing in the project.
    const std::size_t before = ElementCount();
    int err = -1;
    // Counter-clockwise from (1,0) to (0,-1) is 270°, which is refused as APIERR_CANCEL.
    Place<CAreaArcCenter>({{0, 0}, {1, 0}, {0, -1}}, &err);
    EXPECT_EQ(err, APIERR_CANCEL);
    EXPECT_EQ(ElementCount(), before);
    // Exactly 180° and 90° are accepted.
    Place<CAreaArcCenter>({{0, 0}, {1, 0}, {-1, 0}}, &err);
    EXPECT_EQ(err, NoError);
    Place<CAreaArcCenter>({{0, 0}, {1, 0}, {0, 1}}, &err);
    EXPECT_EQ(err, NoError);
}

TEST_F(SegmentByCentreTest, AreaFormulaAndTextsOfAQuarterSegment)
{
    Rules(Rule(1, 4), Rule(1, 0), 1);
    CAreaArcCenter* s = Place<CAreaArcCenter>({{0, 0}, {1, 0}, {0, 1}});
    // For the quarter of a unit circle, the chord is √2 m, or 14142 units, and the height from the
    // centre is 7071.
    EXPECT_EQ(s->GetBaseLength(&Doc()), 14142);
    EXPECT_EQ(s->GetHeight(&Doc()), 7071);
    // The area is 78500000 − 14142 × 7071 / 2 = 78500000 − 49999041 = 28500959.
    EXPECT_EQ(s->GetOrgArea(&Doc()), 28500959);
    EXPECT_EQ(Equation(*s), "1.0000×1.0000×3.14×90÷360－1.4142×0.7071÷2");
    EXPECT_EQ(Text(*s, "base_S"), "1414.2");
    EXPECT_EQ(Text(*s, "radius_S"), "1000.0");
    EXPECT_EQ(Text(*s, "arcAngle_S"), "90");
    EXPECT_EQ(Text(*s, "height_S"), "707.1");
    EXPECT_FALSE(s->CheckStringParameter(&Doc()));
    // After the length rule moves from 0.1 mm to mm every segment is
    // re-placed with its four texts.
    pattern.Set().m_LengthRoundType = Rule(1, 3);
    // Once the length rule changes, the check reports the segment stale, and re-placing rounds
    // base and height to "1414" and "707".
    EXPECT_TRUE(s->CheckStringParameter(&Doc()));
    ASSERT_EQ(s->ChangeParam(&Doc(), true), NoError);
    EXPECT_EQ(Text(*s, "base_S"), "1414");
    EXPECT_EQ(Text(*s, "height_S"), "707");
}

TEST_F(SegmentByCentreTest, HalfCircle)
{
    Rules(Rule(1, 4), Rule(1, 0), 1);
    // End opposite the start: the chord is the diameter, 20000 units, the height is 0 and the area
    // is half of 3.14 × 10000².
    CAreaArcCenter* s = Place<CAreaArcCenter>({{0, 0}, {1, 0}, {-1, 0}});
    EXPECT_EQ(s->GetBaseLength(&Doc()), 20000);
    EXPECT_EQ(s->GetHeight(&Doc()), 0);
    EXPECT_EQ(s->GetOrgArea(&Doc()), 157000000);
}

TEST_F(SegmentByCentreTest, ReapplyingTheStylesSetsThreeTextOffsets)
{
    CAreaArcCenter* s = Place<CAreaArcCenter>({{0, 0}, {1, 0}, {0, 1}});
    // Reapplying the styles writes the base, radius and position offsets into the arc style and
    // into the element.
    ASSERT_EQ(s->ChangeParam(&Doc(), false), NoError);
    const CAreaArcAttr& style = Doc().m_EnvParam.m_ArcAttr;
    EXPECT_DOUBLE_EQ(style.m_SizeBY, 0.25);
    EXPECT_DOUBLE_EQ(style.m_SizeRY, 0.25);
    EXPECT_DOUBLE_EQ(style.m_SizePX, -0.25);
    EXPECT_DOUBLE_EQ(Real(*s, "size_b_y"), 0.25);
    EXPECT_DOUBLE_EQ(Real(*s, "size_r_y"), 0.25);
    EXPECT_DOUBLE_EQ(Real(*s, "size_p_x"), -0.25);
}

TEST_F(SegmentByCentreTest, ColourTakesThePlaceOfEveryLinePen)
{
    CAreaArcCenter* s = Place<CAreaArcCenter>({{0, 0}, {1, 0}, {0, 1}});
    // Held by one element of the current tree with colour 5.
    const int code = pattern.AddItem(1, kTreeKindElement, u"Hall");
    CArea2Object* element = pattern.Element(code);
    ASSERT_NE(element, nullptr);
    element->m_Color = 5;
    element->m_FloorArray.SearchFloor(0)->m_Area2ListArray.push_back(CArea2List(s));
    ASSERT_EQ(s->ChangeParam(&Doc(), true), NoError);
    // Each of the five line pens must take the element's colour 5.
    for (const char* pen : {"area_fan_pen", "area_perline_pen", "area_angle_pen", "area_symbol_pen", "area_cont_pen"})
        EXPECT_DOUBLE_EQ(Real(*s, pen), 5) << pen;
}

} // namespace
