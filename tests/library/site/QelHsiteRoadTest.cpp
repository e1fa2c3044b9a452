// Road strips and crossings derived from a site's road edges, their shapes,
// heights and rebuilds.
#include "SiteFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sitetest::MakeSite;
using sitetest::Rectangle;
using sitetest::SetCut;
using sitetest::SetRoad;

// Compares only the plan position, to within 1e-9.
void ExpectPlan(const CQelCoord2D& p, double x, double y)
{
    EXPECT_NEAR(p.m_x, x, 1e-9);
    EXPECT_NEAR(p.m_y, y, 1e-9);
}

TEST(SiteStrips, OneRoadEdgeOfARectangle)
{
    CQelHSite site = Rectangle();
    // The road on edge 0 has width 4 and heights rising from 1 to 3 over 20 m, which is 0.1 per
    // metre.
    SetRoad(site, 0, 4, 1, 3);
    site.ResetRoadCrossData();
    ASSERT_EQ(site.m_Road.size(), 1u);
    const CSiteRoadTable& s = site.m_Road[0];
    EXPECT_EQ(s.m_no, 0);
    EXPECT_EQ(s.m_flag, 0);
    EXPECT_EQ(s.GetShape(), 0);
    // The strip runs 5 m past both ends of the edge, from x = -5 to 25, and is 4 m deep on the
    // outer side (y = -4).
    ExpectPlan(s.m_corner[0], -5, 0);
    ExpectPlan(s.m_corner[1], 25, 0);
    ExpectPlan(s.m_corner[2], -5, -4);
    ExpectPlan(s.m_corner[3], 25, -4);
    // Extrapolating the edge heights gives 1 − 0.5 = 0.5 at x = -5 and 3 + 0.5 = 3.5 at x = 25.
    EXPECT_NEAR(s.m_corner[0].m_z, 0.5, 1e-9);
    EXPECT_NEAR(s.m_corner[2].m_z, 0.5, 1e-9);
    EXPECT_NEAR(s.m_corner[1].m_z, 3.5, 1e-9);
    EXPECT_NEAR(s.m_corner[3].m_z, 3.5, 1e-9);
    std::vector<int> optno;
    for (const CQelSiteTable& row : site) optno.push_back(row.m_optno);
    EXPECT_EQ(optno, (std::vector<int>{0, -1, -1, -1}));
    EXPECT_TRUE(site.m_Cross.empty());
    EXPECT_EQ(site.GetRoadShape(0), 0);
    EXPECT_EQ(site.GetRoadShape(1), -1); // no strip
    site[2].m_optno = 5;
    // An optno that designates no existing strip also gives -1.
    EXPECT_EQ(site.GetRoadShape(2), -1);
}

TEST(SiteStrips, NoRoadsNoStrips)
{
    CQelHSite site = Rectangle();
    // The stale optno is set to -1 even though no strips are produced.
    site[1].m_optno = 3;
    EXPECT_TRUE(site.CalcRoadData().empty());
    EXPECT_EQ(site[1].m_optno, -1);
}

TEST(SiteStrips, StraightVerticesStopBothEnds)
{
    CQelHSite site = MakeSite({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {0, 10}});
    SetRoad(site, 1, 3);
    CSiteRoad strips = site.CalcRoadData();
    ASSERT_EQ(strips.size(), 1u);
    // Edge 1 runs from (10,0) to (20,0) between two straight vertices. Both ends are stopped (flag
    // 0x33) and are not extended.
    EXPECT_EQ(strips[0].m_flag, 0x33);
    ExpectPlan(strips[0].m_corner[0], 10, 0);
    ExpectPlan(strips[0].m_corner[1], 20, 0);
    ExpectPlan(strips[0].m_corner[2], 10, -3);
    ExpectPlan(strips[0].m_corner[3], 20, -3);
}

TEST(SiteStrips, ReflexStartMeetsThePreviousEdge)
{
    // Vertex 1 is reflex: edge 0 runs up to it from below-left.
    CQelHSite site = MakeSite({{0, -10}, {10, 0}, {20, 0}, {20, 10}, {0, 10}});
    SetRoad(site, 1, 2);
    ASSERT_EQ(site.check_point0(1), 1);
    CSiteRoad strips = site.CalcRoadData();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].GetShape(), 2);
    ExpectPlan(strips[0].m_corner[0], 10, 0);
    // On edge 0's line y = x - 10 at y = -2.
    ExpectPlan(strips[0].m_corner[2], 8, -2);

    // With edge 0 a road of width 1, on that road's outer line instead.
    SetRoad(site, 0, 1);
    strips = site.CalcRoadData();
    ASSERT_EQ(strips.size(), 2u);
    const double shift = std::sqrt(2.0); // the outer line y = x - 10 - sqrt(2)
    // The road on edge 0 comes first, so the road on edge 1 is now strip 1. Shifting y = x − 10
    // outward by width 1 along its normal moves the line by sqrt(2) in x.
    ExpectPlan(strips[1].m_corner[2], 8 + shift, -2);
}

TEST(SiteStrips, RoadOfNoLengthSitsAtItsVertex)
{
    CQelHSite site = MakeSite({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Edge 1 runs from (10,0) to (10,0), so every corner collapses onto that vertex at height 2.
    SetRoad(site, 1, 4, 2, 2);
    site.ResetRoadCrossData();
    ASSERT_EQ(site.m_Road.size(), 1u);
    for (const CQelCoord3D& c : site.m_Road[0].m_corner) {
        ExpectPlan(c, 10, 0);
        EXPECT_EQ(c.m_z, 2.0);
    }
    CSiteRoadTable strip = site.m_Road[0];
    strip.m_flag = 0;
    site.ChangeRoadStatus(&strip, 0);
    for (const CQelCoord3D& c : strip.m_corner) ExpectPlan(c, 10, 0);
}

TEST(SiteStrips, ChangeRoadStatusRebuildsUnlockedEnds)
{
    CQelHSite site = Rectangle();
    SetRoad(site, 0, 4, 1, 1);
    site.ResetRoadCrossData();
    CSiteRoadTable& s = site.m_Road[0];
    // Status 3 stops both ends at the vertices and sets flag 0x3.
    site.ChangeRoadStatus(&s, 3);
    EXPECT_EQ(s.m_flag, 0x3);
    ExpectPlan(s.m_corner[0], 0, 0);
    ExpectPlan(s.m_corner[1], 20, 0);
    ExpectPlan(s.m_corner[2], 0, -4);
    ExpectPlan(s.m_corner[3], 20, -4);
    // The inner start corner is given height 0, while the outer corner keeps the road height of 1.
    EXPECT_EQ(s.m_corner[0].m_z, 0.0);
    EXPECT_EQ(s.m_corner[2].m_z, 1.0); // the outer corner keeps its height

    s.m_flag = 0x11; // end locked
    site.ChangeRoadStatus(&s, 0); // refused
    EXPECT_EQ(s.m_flag, 0x11);
    // Status 1 is accepted: the start is carried back out to -5 while the end stays at 20.
    site.ChangeRoadStatus(&s, 1);
    ExpectPlan(s.m_corner[0], -5, 0);
    ExpectPlan(s.m_corner[1], 20, 0);
}

TEST(SiteCrossings, RoadsAllRound)
{
    CQelHSite site = Rectangle();
    for (int i = 0; i < 4; ++i) SetRoad(site, i, 4);
    site.ResetRoadCrossData();
    ASSERT_EQ(site.m_Road.size(), 4u);
    ASSERT_EQ(site.m_Cross.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CSiteCrossTable& c = site.m_Cross[i];
        // Crossing i joins strip i and strip i + 1, so strip 0's previous crossing is 3, giving (0
        // + 3) % 4.
        EXPECT_EQ(c.m_flag, 0x0001);
        EXPECT_EQ(c.m_road1, i);
        EXPECT_EQ(c.m_road2, (i + 1) % 4);
        const CSiteRoadTable& s = site.m_Road[i];
        EXPECT_EQ(s.m_flag & 0x3000, 0x3000);
        EXPECT_EQ(s.m_cross2, i);
        EXPECT_EQ(s.m_cross1, (i + 3) % 4);
    }
    const CSiteCrossTable& c0 = site.m_Cross[0];
    // At vertex (20,0) the two 4 m roads overlap in the square from 20 to 24 and from 0 to -4.
    ExpectPlan(c0.m_corner[0], 20, 0);
    ExpectPlan(c0.m_corner[1], 24, 0);
    ExpectPlan(c0.m_corner[2], 20, -4);
    ExpectPlan(c0.m_corner[3], 24, -4);
    // Strip 0 carried 5 m beyond the crossing.
    ExpectPlan(site.m_Road[0].m_corner[1], 29, 0);
    ExpectPlan(site.m_Road[1].m_corner[0], 20, -9);
}

TEST(SiteCrossings, FewerThanTwoStripsMakeNone)
{
    CQelHSite site = Rectangle();
    CSiteRoad strips{sitetest::StripOnEdge(0)};
    // A single strip yields no crossings, and its flag 0x10 is left untouched.
    strips[0].m_flag = 0x10;
    EXPECT_TRUE(site.SetCrossRoad(strips).empty());
    EXPECT_EQ(strips[0].m_flag, 0x10);
}

TEST(SiteCrossings, StreetCornerWithACornerCut)
{
    CQelHSite site = sitetest::StreetCorner();
    CSiteRoad strips = site.CalcRoadData();
    ASSERT_EQ(strips.size(), 2u);
    // The two street-corner strips are classed as 1 by CheckNewCross, and the crossing gets flag
    // 0x0111.
    EXPECT_EQ(site.CheckNewCross(strips[0], strips[1]), 1);
    site.ResetRoadCrossData();
    ASSERT_EQ(site.m_Cross.size(), 1u);
    const CSiteCrossTable& c = site.m_Cross[0];
    EXPECT_EQ(c.m_flag, 0x0111);
    ExpectPlan(c.m_corner[0], 20, 0);
    ExpectPlan(c.m_corner[3], 24, -4);
    EXPECT_EQ(site.m_Road[0].m_cross2, 0);
    EXPECT_EQ(site.m_Road[1].m_cross1, 0);

    // CheckRoadWidth sets the 0x100 frontage bits. SCrossTargetNo depends on those bits, as
    // clearing bit 0x100 on edge 2 below shows.
    site.CheckRoadWidth();
    EXPECT_EQ(site.SCrossTargetNo(1), 0); // the corner cut: the next strip's start
    EXPECT_EQ(site.SCrossTargetNo(2), 0);
    EXPECT_EQ(site.SCrossTarget(1), &site.m_Cross[0]);
    EXPECT_EQ(site.SCrossTargetNo(3), -1);
    EXPECT_EQ(site.SCrossTarget(3), nullptr);
    // Edge 3, and an index of 9 that lies off the outline, both designate no crossing.
    EXPECT_EQ(site.SCrossTargetNo(9), -1);
    site[2].m_cond &= ~0x100;
    EXPECT_EQ(site.SCrossTargetNo(2), -1);
    site.m_Road[1].m_cross1 = 7; // a damaged index designates nothing
    EXPECT_EQ(site.SCrossTarget(1), nullptr);
}

TEST(SiteCrossings, CollinearRoadsAcrossACornerCut)
{
    CQelHSite site = sitetest::CollinearRoads();
    CSiteRoad strips = site.CalcRoadData();
    ASSERT_EQ(strips.size(), 2u);
    // For collinear roads CheckNewCross returns -1. The crossing flag becomes 0x0211, and corners
    // 1 and 2 collapse onto (0,0).
    EXPECT_EQ(site.CheckNewCross(strips[0], strips[1]), -1);
    site.ResetRoadCrossData();
    ASSERT_EQ(site.m_Cross.size(), 1u);
    const CSiteCrossTable& c = site.m_Cross[0];
    EXPECT_EQ(c.m_flag, 0x0211);
    EXPECT_EQ(c.m_road1, 0);
    EXPECT_EQ(c.m_road2, 1);
    ExpectPlan(c.m_corner[0], 10, 0);
    ExpectPlan(c.m_corner[3], 10, -4);
    ExpectPlan(c.m_corner[1], 0, 0);
    ExpectPlan(c.m_corner[2], 0, 0);
}

TEST(SiteCrossings, CheckNewCrossRefusesStripsOffTheSite)
{
    CQelHSite site = sitetest::StreetCorner();
    CSiteRoad strips = site.CalcRoadData();
    // A strip numbered -1 or 40, which is off the site's edges, is refused with 0, and no crossing
    // is built from it.
    strips[0].m_no = -1;
    EXPECT_EQ(site.CheckNewCross(strips[0], strips[1]), 0);
    strips[0].m_no = 40;
    EXPECT_EQ(site.CheckNewCross(strips[0], strips[1]), 0);
    EXPECT_TRUE(site.SetCrossRoad(strips).empty());
}

TEST(SiteCrossings, ReflexJointOfOuterLines)
{
    // Vertex 2 is reflex; roads on edges 1 and 2 meet there.
    CQelHSite site = MakeSite({{0, 0}, {20, 0}, {20, 10}, {30, 10}, {30, 20}, {0, 20}});
    SetRoad(site, 1, 2);
    SetRoad(site, 2, 2);
    ASSERT_EQ(site.check_point0(2), 1);
    site.ResetRoadCrossData();
    ASSERT_EQ(site.m_Road.size(), 2u);
    EXPECT_TRUE(site.m_Cross.empty());
    // The outer lines x = 22 of edge 1 and y = 8 of edge 2 meet at (22,8). Both strips end there
    // and no crossing is made.
    ExpectPlan(site.m_Road[0].m_corner[3], 22, 8);
    ExpectPlan(site.m_Road[1].m_corner[2], 22, 8);
    // Strip 0 is marked 0x1000 at the joint but does not get 0x0100.
    EXPECT_EQ(site.m_Road[0].m_flag & 0x1100, 0x1000);
}

TEST(SiteCrossings, LinesThatDoNotMeetMakeNoCrossing)
{
    CQelHSite site = Rectangle();
    CSiteRoad strips{sitetest::StripOnEdge(0), sitetest::StripOnEdge(1)};
    // Two parallel strips that claim to be consecutive.
    strips[0].m_corner[0] = CQelCoord3D(0, 0, 0);
    strips[0].m_corner[1] = CQelCoord3D(10, 0, 0);
    strips[0].m_corner[2] = CQelCoord3D(0, -1, 0);
    strips[0].m_corner[3] = CQelCoord3D(10, -1, 0);
    strips[1].m_corner[0] = CQelCoord3D(0, 5, 0);
    strips[1].m_corner[1] = CQelCoord3D(10, 5, 0);
    strips[1].m_corner[2] = CQelCoord3D(0, 4, 0);
    strips[1].m_corner[3] = CQelCoord3D(10, 4, 0);
    const CSiteCross crossings = site.SetCrossRoad(strips);
    EXPECT_TRUE(crossings.empty());
    // When the lines are parallel, the strips are marked 0x1100 and 0x2200, their crossing indices
    // stay -1, and their ends are not moved.
    EXPECT_EQ(strips[0].m_flag, 0x1100);
    EXPECT_EQ(strips[1].m_flag, 0x2200);
    EXPECT_EQ(strips[0].m_cross2, -1);
    EXPECT_EQ(strips[1].m_cross1, -1);
    ExpectPlan(strips[0].m_corner[1], 10, 0);
}

TEST(SiteCrossings, SetRoadHeightSkipsStripNumbersThatDesignateNothing)
{
    CQelHSite site = Rectangle();
    for (int i = 0; i < 4; ++i) SetRoad(site, i, 4, 1, 1);
    site.ResetRoadCrossData();
    // Crossing 0 is given strip numbers of 9 and -1, which designate nothing, so SetRoadHeight
    // leaves its height of 7 alone. Crossing 1 is recomputed to the road height of 1.
    site.m_Cross[0].m_road1 = 9;
    site.m_Cross[0].m_road2 = -1;
    site.m_Cross[0].m_corner[0].m_zRoad1 = 7;
    site.m_Cross[1].m_corner[0].m_zRoad1 = 7;
    site.SetRoadHeight();
    EXPECT_EQ(site.m_Cross[0].m_corner[0].m_zRoad1, 7.0);
    EXPECT_EQ(site.m_Cross[1].m_corner[0].m_zRoad1, 1.0);
    // ResetCrossData is run on the crossings while crossing 0 still holds the damaged strip
    // numbers.
    site.ResetCrossData();
}

TEST(SiteCrossings, RebuildsCarryShapesOver)
{
    // Roads on edges 1 and 2: strips 0 and 1, one crossing.
    CQelHSite site = Rectangle();
    SetRoad(site, 1, 4);
    SetRoad(site, 2, 4);
    site.ResetRoadCrossData();
    ASSERT_EQ(site.m_Cross.size(), 1u);
    // Shape 3 is set by hand on the only crossing, so the rebuild below must carry it over.
    site.m_Cross[0].ChangeCrossStatus(3);

    CQelHSite same = site;
    same.ResetCrossData();
    EXPECT_EQ(same.m_Cross[0].GetShape(), 3);

    // A road on edge 0 renumbers the strips: edges 1 and 2 are strips 1 and 2.
    SetRoad(site, 0, 4);
    site.ResetRoadCrossData();
    ASSERT_EQ(site.m_Road.size(), 3u);
    // Crossings are found by the edge numbers of their strips, because adding a road shifts the
    // strip indices.
    auto between = [&site](int e1, int e2) -> const CSiteCrossTable* {
        for (const CSiteCrossTable& c : site.m_Cross)
            if (site.m_Road[c.m_road1].m_no == e1 && site.m_Road[c.m_road2].m_no == e2) return &c;
        return nullptr;
    };
    ASSERT_NE(between(1, 2), nullptr);
    EXPECT_EQ(between(1, 2)->GetShape(), 3);
    ASSERT_NE(between(0, 1), nullptr);
    // The new crossing between edges 0 and 1 starts out with shape 1.
    EXPECT_EQ(between(0, 1)->GetShape(), 1);
}

TEST(SiteCrossings, RebuildDropsAStripShapeThatNoLongerFits)
{
    CQelHSite site = Rectangle();
    SetRoad(site, 0, 4);
    site.ResetRoadCrossData();
    // Status 1 stops the strip's end. The rebuild keeps this shape while the end still fits.
    site.ChangeRoadStatus(&site.m_Road[0], 1); // the end stops
    EXPECT_EQ(site.m_Road[0].GetShape(), 1);
    site.ResetRoadCrossData();
    EXPECT_EQ(site.m_Road[0].GetShape(), 1); // carried over

    SetRoad(site, 1, 4); // now the end lies in a crossing
    site.ResetRoadCrossData();
    // Once a crossing covers the end, the rebuild resets the strip to shape 0.
    EXPECT_EQ(site.m_Road[0].GetShape(), 0);
    EXPECT_EQ(site.m_Cross.size(), 1u);
}

} // namespace
