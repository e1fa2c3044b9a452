// The trapezoid figure: the trace with its two rubber callbacks and the
// swap of the parallel side, the frame, the area and formula, rotation.

#include "addon/figures/AreaTrapezoid.hpp"
#include "tests/addon/figures/FigureTestSupport.hpp"

namespace {

using figuretest::ExpectPoint;
using figuretest::FigureFixture;

// Places a CAreaTrapezoid from points through the shared PlaceFigure.
class TrapezoidTest : public FigureFixture {
protected:
    CAreaTrapezoid* Place(std::vector<CQelCoord2D> points) { return PlaceFigure<CAreaTrapezoid>(std::move(points)); }
};


TEST_F(TrapezoidTest, PlacedWithItsOffsetsAreaAndFormula)
{
    // Base (0,0)-(5,0) with the top side from (1,2) to (4,2).
    CAreaTrapezoid* t = Place({{0, 0}, {5, 0}, {4, 2}, {1, 2}});
    const host::StoredElement* e = Element(*t);
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->elem.object.a, 5);
    EXPECT_DOUBLE_EQ(e->elem.object.b, 2);
    // dx and dx2 are the top corners' offsets along the base, 1 and 4, so the top side is 3 long.
    EXPECT_DOUBLE_EQ(Real(*t, "dx"), 1);
    EXPECT_DOUBLE_EQ(Real(*t, "dx2"), 4);
    EXPECT_EQ(Text(*t, "t_S"), "3000");
    EXPECT_EQ(Text(*t, "b_S"), "5000");
    EXPECT_EQ(Text(*t, "y_S"), "2000");
    // GetLength2 gives the top side, 3 m, as 30000 units.
    EXPECT_EQ(t->GetLength2(&Doc()), 30000);
    // The area is (30000 + 50000) × 20000 / 2 = 800000000.
    EXPECT_EQ(t->GetOrgArea(&Doc()), 800000000);
    EXPECT_EQ(areatest::Utf8(t->GetEquation(&Doc(), false, 80)), "(3.000＋5.000)×2.000÷2");
    EXPECT_FALSE(t->CheckStringParameter(&Doc()));
    // Placing writes the top offset as -0.25 and the bottom and position offsets as +0.25 into the
    // trapezoid style.
    EXPECT_DOUBLE_EQ(Doc().m_EnvParam.m_TrapezoidAttr.m_SizeTY, -0.25);
    EXPECT_DOUBLE_EQ(Doc().m_EnvParam.m_TrapezoidAttr.m_SizeBY, 0.25);
    EXPECT_DOUBLE_EQ(Doc().m_EnvParam.m_TrapezoidAttr.m_SizePX, 0.25);
}

TEST_F(TrapezoidTest, TraceKeepsTheFourthVertexOnTheParallelLine)
{
    h.input().click(0, 0);
    h.input().click(5, 0);
    // For the third vertex the cursor moves through (3,1) and (4,2) before the click at (4,2).
    h.input().moveAndClick({{3, 1}, {4, 2}}, 4, 2);
    // The last cursor lies off the line: its foot is taken, the click not.
    h.input().moveAndClick({{2, 3}, {1, 2.7}}, 8, 8);
    CAreaTrapezoidTrace trace;
    ASSERT_EQ(trace.Trace(), NoError);
    ASSERT_EQ(trace.size(), 4u);
    ExpectPoint(trace[0], 0, 0);
    ExpectPoint(trace[1], 5, 0);
    ExpectPoint(trace[2], 4, 2);
    ExpectPoint(trace[3], 1, 2);
    EXPECT_EQ(h.input().prompts().back(), "第4点目の頂点を指定してください");
    // The base callback drew P1-P2 while the third vertex was given.
    bool baseDrawn = false;
    // Scans every rubber line for the base drawn from (0,0) to (5,0).
    for (const auto& l : h.input().rubberLines())
        baseDrawn = baseDrawn || (l.line.c1.x == 0 && l.line.c2.x == 5 && l.line.c1.y == 0 && l.line.c2.y == 0);
    EXPECT_TRUE(baseDrawn);
    // The last frame is the closed four-sided outline.
    EXPECT_EQ(h.input().lastFrameLines().size(), 4u);
}

TEST_F(TrapezoidTest, ParallelSideDrawnAlongTheBaseIsSwapped)
{
    struct Case {
        std::vector<API_Coord> clicks;
        std::vector<CQelCoord2D> expected;
    };
    const Case cases[] = {
        // Fourth vertex right of the third: swapped to run against the base.
        {{{0, 0}, {5, 0}, {1, 2}, {4, 2}}, {{0, 0}, {5, 0}, {4, 2}, {1, 2}}},
        // Vertical base: equal X, the given order stays (then made CCW).
        {{{0, 0}, {0, 5}, {-2, 4}, {-2, 1}}, {{0, 0}, {0, 5}, {-2, 4}, {-2, 1}}},
    };
    for (const Case& c : cases) {
        h.input().clear();
        for (const auto& p : c.clicks)
            h.input().click(p.x, p.y);
        CAreaTrapezoidTrace trace;
        ASSERT_EQ(trace.Trace(), NoError);
        for (std::size_t i = 0; i < 4; ++i)
            ExpectPoint(trace[i], c.expected[i].m_x, c.expected[i].m_y);
    }
}

TEST_F(TrapezoidTest, RotationMakesTheParallelSideTheBaseAndTwoRestore)
{
    CAreaTrapezoid* t = Place({{0, 0}, {5, 0}, {4, 2}, {1, 2}});
    // One rotation makes the top side the base: origin (4,2), length 3 and angle π. The area stays
    // 800000000.
    ASSERT_EQ(t->Rotation(&Doc()), NoError);
    const host::StoredElement* e = Element(*t);
    EXPECT_NEAR(e->elem.object.pos.x, 4, 1e-9);
    EXPECT_NEAR(e->elem.object.pos.y, 2, 1e-9);
    EXPECT_NEAR(e->elem.object.a, 3, 1e-9);
    EXPECT_NEAR(e->elem.object.angle, M_PI, 1e-9);
    EXPECT_EQ(t->GetOrgArea(&Doc()), 800000000);
    // A second rotation brings back the first corners in their first order.
    ASSERT_EQ(t->Rotation(&Doc()), NoError);
    CQelAreaCoord2D p = t->GetCoord();
    ExpectPoint(p[0], 0, 0);
    ExpectPoint(p[1], 5, 0);
    ExpectPoint(p[2], 4, 2);
    ExpectPoint(p[3], 1, 2);
}

TEST_F(TrapezoidTest, CancelAtEachVertex)
{
    // Cancels after 0 to 3 clicks, so every vertex prompt is tried.
    for (int clicks = 0; clicks < 4; ++clicks) {
        h.input().clear();
        for (int i = 0; i < clicks; ++i)
            h.input().click(i, i % 2);
        h.input().cancel();
        CAreaTrapezoidTrace trace;
        EXPECT_EQ(trace.Trace(), APIERR_CANCEL);
    }
}

TEST_F(TrapezoidTest, GoneElementReportsAndChangesNothing)
{
    CAreaTrapezoid* t = Place({{0, 0}, {5, 0}, {4, 2}, {1, 2}});
    // Once the element is deleted, ChangeParam and Rotation return errors and the area reads 0.
    h.user().deleteElements({GSGuid2APIGuid(t->m_ElementGuid)});
    EXPECT_NE(t->ChangeParam(&Doc(), true), NoError);
    EXPECT_NE(t->Rotation(&Doc()), NoError);
    EXPECT_EQ(t->GetOrgArea(&Doc()), 0);
}

} // namespace
