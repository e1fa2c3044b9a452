// Road slope conditions: the far boundary of a road whose width varies and
// the slant-line surfaces of an edge.
#include "library/core/QelAssert.hpp"
#include "library/slantline/LineCondSlope.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A road edge along +x from the origin, 10 m long.
CLineCondSlope RoadEdge(double begWidth, double endWidth, float h1 = 0.0f, float h2 = 0.0f)
{
    // COND 1 marks a road; the begin and end widths may differ, and h1 and h2 are the road heights
    // at x 0 and x 10.
    CLineCondSlope e;
    e.COND = 1;
    e.m_Cos = 1.0;
    e.m_Length = 10.0;
    e.m_BegRoadWidth = begWidth;
    e.m_EndRoadWidth = endWidth;
    e.m_RoadHeight1 = h1;
    e.m_RoadHeight2 = h2;
    return e;
}

void ExpectPoint(const CQelCoord3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.m_x, x, 1e-9);
    EXPECT_NEAR(p.m_y, y, 1e-9);
    EXPECT_NEAR(p.m_z, z, 1e-9);
}

TEST(LineCondSlope, MadeFromAConditionAndWidths)
{
    CLineCondEx cond;
    cond.COND = 1;
    cond.m_RoadWidth = 4.5f;
    cond.m_KanwaWidth1 = 0.25f;
    // The constructor copies m_RoadWidth into both end widths; GetBegRoadWidth adds the 0.25
    // relaxation and GetEndRoadOnlyWidth does not, and a rinchi edge gets 0 from both.
    const CLineCondSlope e(cond);
    EXPECT_EQ(e.m_BegRoadWidth, 4.5);
    EXPECT_EQ(e.m_EndRoadWidth, 4.5);
    EXPECT_EQ(e.GetBegRoadWidth(), 4.75);
    EXPECT_EQ(e.GetEndRoadOnlyWidth(), 4.5);
    CLineCondSlope rinchi = e;
    rinchi.COND = 0;
    EXPECT_EQ(rinchi.GetBegRoadWidth(), 0.0);
    EXPECT_EQ(rinchi.GetEndRoadOnlyWidth(), 0.0);
}

TEST(LineCondSlope, FarBoundaryOfTheRoad)
{
    // For widths 2 to 4 over 10 m, sin is -(4 - 2) / 10 = -0.2 and cos is sqrt(0.96) = r; the
    // point is the start moved 2 along (sin, -cos), giving (-0.4, -2r), and the length is 10 r =
    // sqrt(96).
    const double r = std::sqrt(384.0) / 20.0; // 0.97979...
    const struct {
        double wb, we;
        bool ok;
        double x, y, c, s, len;
    } cases[] = {
        {2, 4, true, -0.4, -2 * r, r, -0.2, std::sqrt(96.0)},
        {4, 2, true, 0.8, -4 * r, r, 0.2, std::sqrt(96.0)},
        {0, 4, true, 0.0, 0.0, std::sqrt(84.0) / 10.0, -0.4, std::sqrt(84.0)},
        {6, 6, true, 0.0, -6.0, 1.0, 0.0, 10.0},
        {0, 12, false, 0, 0, 0, 0, 0},
        {12, 0, false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wb << " -> " << c.we);
        CQelCoord2D pt(99, 99);
        double cs = 99, sn = 99, len = 99;
        // Widths 0 and 12 differ by more than the edge length, so no such line exists: the call
        // returns false and leaves every output untouched.
        ASSERT_EQ(RoadEdge(c.wb, c.we).CalcRoadLineParam(&pt, &cs, &sn, &len, true), c.ok);
        if (!c.ok) {
            EXPECT_EQ(pt, CQelCoord2D(99, 99));
            EXPECT_EQ(len, 99);
            continue;
        }
        EXPECT_NEAR(pt.m_x, c.x, 1e-9);
        EXPECT_NEAR(pt.m_y, c.y, 1e-9);
        EXPECT_NEAR(cs, c.c, 1e-9);
        EXPECT_NEAR(sn, c.s, 1e-9);
        EXPECT_NEAR(len, c.len, 1e-9);
        // The line keeps the two widths from the edge's ends.
        const double d0 = -(0 - pt.m_x) * sn + (0 - pt.m_y) * cs;
        const double d1 = -(10 - pt.m_x) * sn + (0 - pt.m_y) * cs;
        EXPECT_NEAR(d0, c.wb, 1e-9);
        EXPECT_NEAR(d1, c.we, 1e-9);
    }
    // The relaxation widens both ends.
    CLineCondSlope relaxed = RoadEdge(2, 2);
    relaxed.m_KanwaWidth1 = 1.0f;
    CQelCoord2D pt;
    // Null pointers skip the direction and length outputs; width 2 plus relaxation 1 puts the line
    // at -3, and the road alone puts it at -2.
    EXPECT_TRUE(relaxed.CalcRoadLineParam(&pt, nullptr, nullptr, nullptr, false));
    EXPECT_NEAR(pt.m_y, -3.0, 1e-12);
    EXPECT_TRUE(relaxed.CalcRoadLineParam(&pt, nullptr, nullptr, nullptr, true));
    EXPECT_NEAR(pt.m_y, -2.0, 1e-12);
    // The base's one-point form is still there, on the condition's width.
    relaxed.m_RoadWidth = 3.0f;
    // This form reads m_RoadWidth 3 plus relaxation 1 and ignores the end widths; the looser
    // tolerance covers the float width.
    EXPECT_NEAR(relaxed.CalcRoadLineParam(false).m_y, -4.0, 1e-6);
}

TEST(LineCondSlope, SurfaceFromTheFarSideOfTheRoad)
{
    // Level road, site at 0: three points.
    auto flat = RoadEdge(6, 6).GetRoadSlopeParamOnRoad(0.0, 2.0, 1.25);
    // The points are a base point, one a metre further along the edge at the same height, and one
    // a metre toward the site that rises by the last argument, 1.25.
    ASSERT_EQ(flat.size(), 3u);
    ExpectPoint(flat[0], 0, -6, 2.5);
    ExpectPoint(flat[1], 1, -6, 2.5);
    ExpectPoint(flat[2], 0, -5, 3.75);

    // Road from 0 to -2 under a site at 0: the relief starts at t = 5.
    auto sloped = RoadEdge(6, 6, 0.0f, -2.0f).GetRoadSlopeParamOnRoad(0.0, 2.0, 1.25);
    // From x 5 on, the road lies more than 1 below the site: at x 6 it is at -1.2 and the expected
    // height adds back 0.1, half of the 0.2 beyond one metre, while x 4 at -0.8 gets nothing
    // added.
    ASSERT_EQ(sloped.size(), 4u);
    ExpectPoint(sloped[0], 5, -6, 2.5 - 1.0);
    ExpectPoint(sloped[1], 6, -6, 2.5 - 1.2 + 0.1);
    ExpectPoint(sloped[2], 4, -6, 2.5 - 0.8);
    ExpectPoint(sloped[3], 5, -5, 1.5 + 1.25);
}

TEST(LineCondSlope, NoSurfaceWithoutAFarBoundary)
{
    // Without a far boundary, both the level and the sloped road give an empty list.
    EXPECT_TRUE(RoadEdge(0, 12).GetRoadSlopeParamOnRoad(0.0, 1.0, 1.25).empty());
    EXPECT_TRUE(RoadEdge(0, 12, 0.0f, -3.0f).GetRoadSlopeParamOnRoad(0.0, 1.0, 1.25).empty());
}

TEST(LineCondSlope, SurfaceFromTheNarrowerWidth)
{
    // The surface starts from the narrower width, which is 4 both for 6 to 4 and for 4 to 6.
    auto points = RoadEdge(6, 4).GetRoadSlopeParamOnSite2(0.0, 1.0, 1.25);
    ASSERT_EQ(points.size(), 3u);
    ExpectPoint(points[0], 0, -4, 1.25);
    ExpectPoint(points[1], 1, -4, 1.25);
    ExpectPoint(points[2], 0, -3, 2.5);
    auto sloped = RoadEdge(4, 6, 0.0f, -2.0f).GetRoadSlopeParamOnSite2(0.0, 0.0, 1.0);
    ASSERT_EQ(sloped.size(), 4u);
    ExpectPoint(sloped[0], 5, -4, -1.0);
    ExpectPoint(sloped[3], 5, -3, 0.0);
}

TEST(LineCondSlope, SurfaceOverAdjacentLand)
{
    CLineCondSlope e = RoadEdge(0, 0);
    e.COND = 0;
    // A rinchi surface is level along the edge and rises 2.5 over a metre across it; lowering the
    // fourth argument from 13 to 10.5 lowers the surface by only 1.
    const auto points = e.GetRinchiSlopeParam(10, 1, 2.5, 13, 20);
    ASSERT_EQ(points.size(), 3u);
    ExpectPoint(points[0], 0, 0, 33.5);
    ExpectPoint(points[1], 10, 0, 33.5);
    ExpectPoint(points[2], 0, 1, 36);
    EXPECT_NEAR(e.GetRinchiSlopeParam(10, 1, 2.5, 10.5, 20)[0].m_z, 32.5, 1e-12);
}

TEST(LineCondSlope, WrongKindOfEdgeIsRefused)
{
    // For this scope asserts throw qel::AssertionError, so a call on the wrong kind of edge can be
    // checked.
    qel::ScopedThrowingAsserts asserts;
    CLineCondSlope rinchi = RoadEdge(2, 2);
    rinchi.COND = 0;
    EXPECT_THROW(rinchi.GetRoadSlopeParamOnRoad(0, 0, 1), qel::AssertionError);
    EXPECT_THROW(RoadEdge(2, 2).GetRinchiSlopeParam(0, 0, 1, 0, 0), qel::AssertionError);
}

TEST(LineCondSlopeArea, FromAndBackToAnEdgeList)
{
    CLineCondExArea list(3);
    list[0].COND = 1;
    list[0].m_RoadWidth = 5.0f;
    list[1].COND = 0x201;
    list[1].m_CalcFlag.m_SumikiriKind = 2;
    list[1].m_PrevEndPt = {4, 0};
    list[1].m_NextBegPt = {5, 1};
    list[2].m_StartPt = {6, 2};
    // Widths come from m_RoadWidth; the expected end of edge 0, (4, 0), is the m_PrevEndPt of the
    // sumikiri edge 1, and converting back gives the same list.
    const CLineCondSlopeArea slopes(list);
    ASSERT_EQ(slopes.size(), 3u);
    EXPECT_EQ(slopes[0].m_BegRoadWidth, 5.0);
    EXPECT_EQ(slopes[0].m_EndRoadWidth, 5.0);
    EXPECT_EQ(slopes.GetEndC(0), list.GetEndC(0));
    EXPECT_EQ(slopes.GetBegC(2), list.GetBegC(2));
    EXPECT_EQ(slopes.GetEndC(0), CQelCoord2D(4, 0));
    EXPECT_EQ(slopes.ToLineCondExArea(), list);
}

} // namespace
