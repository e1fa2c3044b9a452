// Circles and ellipses placed in the host: traces over scripted input with
// their rubber feedback, frames and parameters, areas and formulas from the
// element's radii, re-placing, the text check and the record's tail.

#include <gtest/gtest.h>

#include <cmath>

#include "CurvedFigureFixture.hpp"
#include "addon/figures/AreaCircle.hpp"
#include "addon/figures/AreaArcCenter.hpp"
#include "addon/figures/AreaEllipse.hpp"
#include "addon/figures/FigureFactory.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

using figtest::ExpectPoint;
using figtest::Rule;

class CircleTest : public figtest::CurvedFigureTest {};

TEST_F(CircleTest, TraceTakesTheCentreAndTheLastCursorWithARubberCircle)
{
    // Centre click at (1, 1), then the cursor moves over (2, 1) and (1, 4) before a click at (9,
    // 9).
    h.input().click(1, 1);
    h.input().moveAndClick({{2, 1}, {1, 4}}, 9, 9);
    CAreaCircleTrace trace;
    ASSERT_EQ(trace.Trace(), NoError);
    // The second point is the last cursor position (1, 4), not the click at (9, 9).
    ASSERT_EQ(trace.size(), 2u);
    ExpectPoint(trace[0], 1, 1);
    ExpectPoint(trace[1], 1, 4);
    EXPECT_EQ(h.input().prompts(),
              (std::vector<std::string>{"円の中心点を指定してください", "円上の点を指定してください"}));
    // One rubber arc per cursor move; the last is a full circle round (1, 1) of radius 3, the
    // distance to (1, 4), with ratio 1.
    ASSERT_EQ(h.input().rubberArcs().size(), 2u);
    const API_RubberArcType& arc = h.input().rubberArcs().back().arc;
    EXPECT_DOUBLE_EQ(arc.origC.x, 1);
    EXPECT_DOUBLE_EQ(arc.r, 3);
    EXPECT_DOUBLE_EQ(arc.ratio, 1);
    EXPECT_DOUBLE_EQ(arc.begAng, 0);
    EXPECT_DOUBLE_EQ(arc.endAng, 2 * M_PI);
    EXPECT_EQ(arc.drawMode, 2);
    EXPECT_FALSE(arc.byEnds);
}

// Cancels at each of the two inputs in turn.
TEST_F(CircleTest, CancelAtEitherInputEndsTheTrace) { ExpectCancelAtEveryStep<CAreaCircleTrace>(2); }

TEST_F(CircleTest, PlacedAtTheCentreWithItsRadiusAreaAndFormula)
{
    CAreaCircle* c = Place<CAreaCircle>({{3, 4}, {3, 5}});
    const host::StoredElement* e = Element(*c);
    ASSERT_NE(e, nullptr);
    // The object uses the library part found under the circle's library name, and its a and b stay
    // at the object defaults.
    EXPECT_EQ(e->elem.object.libInd, [&] {
        int ind = 0;
        CGSUtil::GetLibPartInd(APILib_ObjectID, u"VornaSoftwareAreaCircle", &ind);
        return ind;
    }());
    EXPECT_DOUBLE_EQ(e->elem.object.pos.x, 3);
    EXPECT_DOUBLE_EQ(e->elem.object.pos.y, 4);
    EXPECT_EQ(e->elem.object.angle, 0);
    API_Element defaults{};
    defaults.header.typeID = API_ObjectID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    EXPECT_EQ(e->elem.object.a, defaults.object.a);
    EXPECT_EQ(e->elem.object.b, defaults.object.b);
    // Radius 1 is the distance from (3, 4) to (3, 5), and its text reads 1000.
    EXPECT_DOUBLE_EQ(Real(*c, "ArcRadius"), 1);
    EXPECT_EQ(Text(*c, "radius_S"), "1000");
    EXPECT_EQ(Text(*c, "area_symbol_fig"), "○");
    EXPECT_EQ(Text(*c, "area_symbol_str"), "1");
    EXPECT_TRUE(e->observed);
    EXPECT_TRUE(e->userData.has_value());

    // Raw area 1 × 1 × 3.14 = 3.14, times 1e8 gives 314000000; after Rules with 8 the area uses
    // 3.14159265, giving 314159265, while the formula shows 3.141592653.
    EXPECT_EQ(c->GetOrgArea(&Doc()), 314000000);
    EXPECT_EQ(Equation(*c), "1.000×1.000×3.14");
    Rules(Rule(1, 3), Rule(1, 0), 8);
    EXPECT_EQ(c->GetOrgArea(&Doc()), 314159265);
    EXPECT_EQ(Equation(*c), "1.000×1.000×3.141592653");
}

TEST_F(CircleTest, ZeroRadiusIsPlacedWithZeroArea)
{
    int err = -1;
    // Both points at (3, 4): placement succeeds with radius and area 0.
    CAreaCircle* c = Place<CAreaCircle>({{3, 4}, {3, 4}}, &err);
    EXPECT_EQ(err, NoError);
    EXPECT_EQ(c->GetOrgArea(&Doc()), 0);
}

TEST_F(CircleTest, RadiusEditedInTheDrawingIsFollowedAndThePositionKept)
{
    CAreaCircle* c = Place<CAreaCircle>({{3, 4}, {3, 5}});
    // Changing the radius on the element makes the text stale before re-placing, while the area
    // already follows it: 2 × 2 × 3.14 = 12.56, raw 1256000000.
    SetReal(*c, "ArcRadius", 2.0);
    EXPECT_TRUE(c->CheckStringParameter(&Doc()));
    EXPECT_EQ(c->GetOrgArea(&Doc()), 1256000000);
    // Re-placing rewrites the radius text as 2000 and leaves the position at (3, 4).
    ASSERT_EQ(c->ChangeParam(&Doc(), true), NoError);
    EXPECT_EQ(Text(*c, "radius_S"), "2000");
    EXPECT_DOUBLE_EQ(Element(*c)->elem.object.pos.x, 3);
    EXPECT_FALSE(c->CheckStringParameter(&Doc()));
    // The length rule changes: every text is out of date until re-placed.
    pattern.Set().m_LengthRoundType = Rule(1, 4);
    EXPECT_TRUE(c->CheckStringParameter(&Doc()));
}

TEST_F(CircleTest, ReapplyingTheStylesSetsTheRadiusTextOffset)
{
    CAreaCircle* c = Place<CAreaCircle>({{0, 0}, {1, 0}});
    // DimSize 0.8 goes on attribute entry (1, 1) and the fan-line style becomes 7 while the
    // element holds 3.
    Doc().m_EnvParam.m_AttributeCommonParamArray.Search(1, 1)->m_DimSize = 0.8;
    Doc().m_EnvParam.m_CircleAttr.m_FanLine = 7;
    SetReal(*c, "area_fan_line", 3);
    ASSERT_EQ(c->ChangeParam(&Doc(), true), NoError);
    EXPECT_DOUBLE_EQ(Real(*c, "area_fan_line"), 3);   // kept
    ASSERT_EQ(c->ChangeParam(&Doc(), false), NoError);
    EXPECT_DOUBLE_EQ(Doc().m_EnvParam.m_CircleAttr.m_SizeRY, 0.4);
    EXPECT_DOUBLE_EQ(Real(*c, "size_r_y"), 0.4);
    EXPECT_DOUBLE_EQ(Real(*c, "area_fan_line"), 7);
}

TEST_F(CircleTest, FigureWithoutElementCannotBeReplaced)
{
    // Made without an element: re-placing fails, the area is 0 and no text can be stale.
    CAreaCircle* c = New<CAreaCircle>();
    EXPECT_NE(c->ChangeParam(&Doc(), true), NoError);
    EXPECT_EQ(c->GetOrgArea(&Doc()), 0);
    EXPECT_FALSE(c->CheckStringParameter(&Doc()));
}

class EllipseTest : public figtest::CurvedFigureTest {};

TEST_F(EllipseTest, CancelAtAnyInputEndsTheTrace) { ExpectCancelAtEveryStep<CAreaEllipseTrace>(3); }

TEST_F(EllipseTest, TraceDrawsTheXAxisAndTheYAxisThroughTheCursor)
{
    // Centre (1, 1), X vertex (3, 1), cursor over (2, 1) and then (2, 2.5), click at (5, 0).
    h.input().click(1, 1);
    h.input().click(3, 1);
    h.input().moveAndClick({{2, 1}, {2, 2.5}}, 5, 0);
    CAreaEllipseTrace trace;
    ASSERT_EQ(trace.Trace(), NoError);
    ExpectPoint(trace[0], 1, 1);
    ExpectPoint(trace[1], 3, 1);
    ExpectPoint(trace[2], 5, 0);   // the click, not the cursor
    EXPECT_EQ(h.input().prompts(),
              (std::vector<std::string>{"楕円の中心点を指定してください", "楕円のX軸上頂点を指定してください",
                                        "楕円のY軸上頂点を指定してください"}));
    // On the axis only the X axis is drawn; off it the Y axis too.
    ASSERT_EQ(h.input().rubberLines().size(), 3u);
    // The first frame, with the cursor on the X axis, draws only that axis.
    EXPECT_EQ(h.input().rubberLines()[0].frame, 1);
    const auto lines = h.input().lastFrameLines();
    // In the last frame the X axis runs from −1 to 3, mirrored about the centre (1 ± 2); the Y
    // axis passes through the centre's x = 1, not the cursor's 2, from 2.5 to −0.5, its
    // half-length 1.5 being the cursor's distance from the X axis.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].c1.x, -1);
    EXPECT_DOUBLE_EQ(lines[0].c2.x, 3);
    EXPECT_DOUBLE_EQ(lines[1].c1.x, 1);
    EXPECT_DOUBLE_EQ(lines[1].c1.y, 2.5);
    EXPECT_DOUBLE_EQ(lines[1].c2.y, -0.5);
    EXPECT_EQ(lines[1].drawMode, 2);
}

TEST_F(EllipseTest, PlacedTurnedToItsXAxisWithBothRadii)
{
    Rules(Rule(1, 3), Rule(1, 0), 4);
    CAreaEllipse* e = Place<CAreaEllipse>({{1, 1}, {1, 3}, {4, 2}});
    const host::StoredElement* el = Element(*e);
    ASSERT_NE(el, nullptr);
    // From centre (1, 1) the X vertex (1, 3) lies straight up, so the object turns by π/2 with
    // radius X 2; (4, 2) lies 3 from that axis, so radius Y is 3, while the object's a and b stay
    // 1.
    EXPECT_NEAR(el->elem.object.angle, M_PI / 2, 1e-15);
    EXPECT_DOUBLE_EQ(el->elem.object.a, 1);
    EXPECT_DOUBLE_EQ(el->elem.object.b, 1);
    EXPECT_DOUBLE_EQ(Real(*e, "ArcRadiusX"), 2);
    EXPECT_DOUBLE_EQ(Real(*e, "ArcRadiusY"), 3);
    EXPECT_EQ(Text(*e, "radiusX_S"), "2000");
    EXPECT_EQ(Text(*e, "radiusY_S"), "3000");
    SetReal(*e, "ArcRadiusY", 1.0);
    // With Y radius 1: 2 × 1 × 3.14159 = 6.28318, raw 628318000; the radius text still reads 3000,
    // so the text check reports stale.
    EXPECT_EQ(e->GetOrgArea(&Doc()), 628318000);
    EXPECT_EQ(Equation(*e), "2.000×1.000×3.14159");
    EXPECT_TRUE(e->CheckStringParameter(&Doc()));
}

TEST_F(EllipseTest, ThirdPointOnTheAxisGivesZeroAreaAndIsStillPlaced)
{
    int err = -1;
    // (−5, 0) lies on the X axis through (0, 0) and (2, 0), so radius Y and the area are 0, yet
    // placement succeeds.
    CAreaEllipse* e = Place<CAreaEllipse>({{0, 0}, {2, 0}, {-5, 0}}, &err);
    EXPECT_EQ(err, NoError);
    EXPECT_EQ(e->GetOrgArea(&Doc()), 0);
}

TEST_F(EllipseTest, ReapplyingTheStylesSetsBothRadiusTextOffsets)
{
    CAreaEllipse* e = Place<CAreaEllipse>({{0, 0}, {2, 0}, {0, 1}});
    // Reapplying the default styles sets the X-radius text offset to 0.25 and the Y-radius offset
    // to −0.25, in the settings and on the element alike.
    ASSERT_EQ(e->ChangeParam(&Doc(), false), NoError);
    EXPECT_DOUBLE_EQ(Doc().m_EnvParam.m_EllipseAttr.m_SizeRxY, 0.25);
    EXPECT_DOUBLE_EQ(Doc().m_EnvParam.m_EllipseAttr.m_SizeRyX, -0.25);
    EXPECT_DOUBLE_EQ(Real(*e, "size_rx_y"), 0.25);
    EXPECT_DOUBLE_EQ(Real(*e, "size_ry_x"), -0.25);
}

TEST_F(EllipseTest, CopyOnAnotherStoryTakesANewCode)
{
    CAreaEllipse* e = Place<CAreaEllipse>({{0, 0}, {2, 0}, {0, 1}});
    const int before = Doc().m_Area1Code;
    // The copy on story 1 takes the next document code, before + 1, and is found under it in story
    // 1's list with the same type, radius and area.
    ASSERT_EQ(e->CopyObject(&Doc(), 1), NoError);
    EXPECT_EQ(Doc().m_Area1Code, before + 1);
    CArea1Object* copy = Doc().m_FloorParamArray.Search(1)->m_Area1ObjectArray.Search(before + 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_Type, CArea1Object::TYPE_ELLIPSE);
    EXPECT_DOUBLE_EQ(Real(*copy, "ArcRadiusX"), 2);
    EXPECT_EQ(copy->GetOrgArea(&Doc()), e->GetOrgArea(&Doc()));
}

} // namespace

namespace {

TEST(CurvedFigureFactory, MakesEachCurvedKindFromItsStoredType)
{
    CQuadratureParam doc;
    // Every curved kind comes back with its own type, code 0 and item number −1.
    for (CArea1Object::TYPE type : {CArea1Object::TYPE_ARC3POINT, CArea1Object::TYPE_ARCCENTER,
                                    CArea1Object::TYPE_ARC, CArea1Object::TYPE_CIRCLE, CArea1Object::TYPE_ELLIPSE}) {
        std::unique_ptr<CArea1Object> figure = MakeFigure(&doc, type);
        ASSERT_NE(figure, nullptr) << type;
        EXPECT_EQ(figure->m_Type, type);
        EXPECT_EQ(figure->m_Code, 0);
        EXPECT_EQ(figure->m_ItemNo, -1);
    }
    // The arc-by-centre type yields the CAreaArcCenter class; the temporary unique_ptr lives to
    // the end of the full expression, so the cast result is compared before the figure is freed.
    EXPECT_NE(dynamic_cast<CAreaArcCenter*>(MakeFigure(&doc, CArea1Object::TYPE_ARCCENTER).get()), nullptr);
}

} // namespace
