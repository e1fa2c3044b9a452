// The rectangle figure: upright and slanted traces over the host's
// rectangle input, the frame, the parameters and the re-placing.

#include "addon/figures/AreaRectSlant.hpp"
#include "tests/addon/figures/FigureTestSupport.hpp"

namespace {

using figuretest::ExpectPoint;
using figuretest::FigureFixture;

// Places a CAreaRectSlant from any outline, a finished trace included, by copying its points into
// the vector that PlaceFigure takes.
class RectangleTest : public FigureFixture {
protected:
    CAreaRectSlant* Place(const CQelAreaCoord2D& outline)
    {
        return PlaceFigure<CAreaRectSlant>(std::vector<CQelCoord2D>(outline.begin(), outline.end()));
    }
};


TEST_F(RectangleTest, UprightFromEitherCornerGivesTheSameCounterClockwiseCorners)
{
    // Three click orders for the same 3 by 2 box: lower-left then upper-right, the reverse, and
    // upper-left then lower-right.
    const std::pair<API_Coord, API_Coord> drawn[] = {{{1, 1}, {4, 3}}, {{4, 3}, {1, 1}}, {{1, 3}, {4, 1}}};
    for (const auto& [first, second] : drawn) {
        // The label is first.x*10+first.y, so 11, 43 or 13 tells which order failed.
        SCOPED_TRACE(first.x * 10 + first.y);
        // The input is cleared so that the prompts hold only this round's two questions.
        h.input().clear();
        h.input().click(first.x, first.y);
        h.input().click(second.x, second.y);
        CAreaRectTrace trace;
        ASSERT_EQ(trace.Trace(), NoError);
        ASSERT_EQ(trace.size(), 4u);
        // A positive area means the four corners run counter-clockwise, and 6.0 is 3 × 2 whichever
        // corner came first.
        EXPECT_GT(trace.Area(), 0.0);
        EXPECT_NEAR(trace.Area(), 6.0, 1e-12);
        EXPECT_EQ(h.input().prompts(),
                  (std::vector<std::string>{"第1点目の頂点を指定してください", "第2点目の頂点を指定してください"}));
    }
}

TEST_F(RectangleTest, UprightRectanglePlacedAtItsLowerLeftCorner)
{
    // The shared creator restarts the outline at the lower-left corner.
    CQelAreaCoord2D outline;
    outline.assign({CQelCoord2D(1, 1), CQelCoord2D(4, 1), CQelCoord2D(4, 3), CQelCoord2D(1, 3)});
    CAreaRectSlant* r = Place(outline);
    const host::StoredElement* e = Element(*r);
    ASSERT_NE(e, nullptr);
    // The placing point is (1,1) with angle 0, side a 3 along X and side b 2 along Y.
    EXPECT_DOUBLE_EQ(e->elem.object.pos.x, 1);
    EXPECT_DOUBLE_EQ(e->elem.object.pos.y, 1);
    EXPECT_DOUBLE_EQ(e->elem.object.angle, 0);
    EXPECT_DOUBLE_EQ(e->elem.object.a, 3);
    EXPECT_DOUBLE_EQ(e->elem.object.b, 2);
    // Under the fixture's millimetre rule, 3 m and 2 m read "3000" and "2000".
    EXPECT_EQ(Text(*r, "x_S"), "3000");
    EXPECT_EQ(Text(*r, "y_S"), "2000");
    // Lengths count in units of 0.1 mm, so the area is 30000 × 20000 = 600000000.
    EXPECT_EQ(r->GetOrgArea(&Doc()), 600000000);
    EXPECT_EQ(areatest::Utf8(r->GetEquation(&Doc(), false, 80)), "3.000×2.000");
    // The corners are rebuilt from the element's frame, so the far corners must come back as (4,3)
    // and (1,3).
    CQelAreaCoord2D corners = r->GetCoord();
    ASSERT_EQ(corners.size(), 4u);
    ExpectPoint(corners[2], 4, 3);
    ExpectPoint(corners[3], 1, 3);
}

TEST_F(RectangleTest, SlantedRectangleFromASideAndADepth)
{
    h.input().click(0, 0);
    // The side runs from (0,0) to (3,4), which gives length 5 and direction atan2(0.8, 0.6).
    h.input().click(3, 4);   // first side: length 5 along (0.6, 0.8)
    // The point (-1.6,1.2) is the left normal (-0.8,0.6) times 2, so the depth b must be 2.
    h.input().click(-1.6, 1.2); // depth 2 to the left
    CAreaRectSlantTrace trace;
    ASSERT_EQ(trace.Trace(), NoError);
    CAreaRectSlant* r = Place(trace);
    const host::StoredElement* e = Element(*r);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->elem.object.a, 5, 1e-12);
    EXPECT_NEAR(e->elem.object.b, 2, 1e-12);
    EXPECT_NEAR(e->elem.object.angle, std::atan2(0.8, 0.6), 1e-12);
    // The area is 50000 × 20000 = 1000000000 units.
    EXPECT_EQ(r->GetOrgArea(&Doc()), 1000000000);
}

TEST_F(RectangleTest, PolygonWithoutFiveCornersEndsAsACancel)
{
    h.input().click(0, 0);
    // A polygon answer with only three corners does not form the rectangle, and the trace returns
    // APIERR_CANCEL.
    h.input().polygon({{0, 0}, {1, 0}, {1, 1}});
    CAreaRectTrace trace;
    EXPECT_EQ(trace.Trace(), APIERR_CANCEL);
    h.input().click(0, 0);
    // The slanted trace gets one point and is then cancelled, which must also end as
    // APIERR_CANCEL.
    h.input().cancel();
    CAreaRectSlantTrace slanted;
    EXPECT_EQ(slanted.Trace(), APIERR_CANCEL);
}

TEST_F(RectangleTest, ReplacingRewritesParametersAndStylesOffsets)
{
    CQelAreaCoord2D outline;
    outline.assign({CQelCoord2D(1, 1), CQelCoord2D(4, 1), CQelCoord2D(4, 3), CQelCoord2D(1, 3)});
    CAreaRectSlant* r = Place(outline);
    const CAreaRectAttr& style = Doc().m_EnvParam.m_RectAttr;
    // Placing writes ±0.25 offsets into the document's rectangle style: positive for the bottom
    // and left, negative for the top and right.
    EXPECT_DOUBLE_EQ(style.m_SizeBY, 0.25);
    EXPECT_DOUBLE_EQ(style.m_SizeLX, 0.25);
    EXPECT_DOUBLE_EQ(style.m_SizeTY, -0.25);
    EXPECT_DOUBLE_EQ(style.m_SizeRX, -0.25);
    EXPECT_DOUBLE_EQ(Real(*r, "size_r_x"), -0.25);
    EXPECT_DOUBLE_EQ(Real(*r, "area_size_f_b"), 1);
    // Switching to Rule(1,4) makes the stored texts stale, which CheckStringParameter reports
    // before ChangeParam rewrites them.
    pattern.Set().m_LengthRoundType = areatest::PatternDoc::Rule(1, 4);
    EXPECT_TRUE(r->CheckStringParameter(&Doc()));
    ASSERT_EQ(r->ChangeParam(&Doc(), true), NoError);
    // The re-placed text gains a 0.1 mm digit, while the position and side a stay as they were.
    EXPECT_EQ(Text(*r, "x_S"), "3000.0");
    EXPECT_DOUBLE_EQ(Element(*r)->elem.object.pos.x, 1);
    EXPECT_DOUBLE_EQ(Element(*r)->elem.object.a, 3);
    // An element that is gone gives the host's error.
    h.user().deleteElements({GSGuid2APIGuid(r->m_ElementGuid)});
    // Once the element is deleted, re-placing returns an error.
    EXPECT_NE(r->ChangeParam(&Doc(), true), NoError);
}

} // namespace
