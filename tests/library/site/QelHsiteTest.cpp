// The site polygon: editing that keeps edge data and strip numbers in step,
// the validation and frontage steps, the chosen roads and outline helpers.
#include "SiteFixtures.hpp"
#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using sitetest::MakeSite;
using sitetest::Rectangle;
using sitetest::SetCut;
using sitetest::SetRoad;
using sitetest::StripOnEdge;

// Lists the edge number of each strip, in strip order.
std::vector<int> StripEdges(const CQelHSite& site)
{
    std::vector<int> edges;
    for (const CSiteRoadTable& s : site.m_Road) edges.push_back(s.m_no);
    return edges;
}

TEST(HSite, ConstructionAndInit)
{
    CQelHSite site({{0, 0}, {1, 0}, {0, 1}});
    ASSERT_EQ(site.GetSize(), 3);
    EXPECT_TRUE(site.IsClosed());
    EXPECT_TRUE(site.IsRinchi(2));
    EXPECT_EQ(site[1].m_specDist, 70.0f);
    EXPECT_EQ(site.m_specLimit, 70.0f);
    // Index 4 in a triangle wraps once to index 1, which is (1,0).
    EXPECT_EQ(site.GetCoord3D(4).m_x, 1.0); // wraps once
    EXPECT_EQ(site.GetBackCoord3D().m_y, 1.0);

    site.m_far = 2;
    site.m_specLimit = 50;
    site.m_Road.push_back(StripOnEdge(0));
    site.m_MaxX = 9;
    site.m_Area = 4;
    // Init clears the vertices, strips, FAR and area and resets the limit to 70, but it keeps
    // m_MaxX.
    site.Init();
    EXPECT_EQ(site.GetSize(), 0);
    EXPECT_TRUE(site.m_Road.empty());
    EXPECT_EQ(site.m_far, 0.0f);
    EXPECT_EQ(site.m_specLimit, 70.0f);
    EXPECT_EQ(site.m_Area, 0.0);
    EXPECT_EQ(site.m_MaxX, 9.0); // bounds stay
}

TEST(HSite, InsertSplitsARoadWithAContinuousHeight)
{
    CQelHSite site = Rectangle();
    SetRoad(site, 0, 4, 1.0f, 3.0f);
    // A split at x = 10 of a 20 m road rising from 1 to 3 gives the interpolated height 2 to both
    // halves at the new vertex.
    site.InsertPoint(0, CQelCoord3D(10, 0, 0));
    ASSERT_EQ(site.GetSize(), 5);
    EXPECT_FLOAT_EQ(site[0].m_roadHeight1, 1.0f);
    EXPECT_FLOAT_EQ(site[0].m_roadHeight2, 2.0f);
    EXPECT_FLOAT_EQ(site[1].m_roadHeight1, 2.0f);
    EXPECT_FLOAT_EQ(site[1].m_roadHeight2, 3.0f);
    EXPECT_TRUE(site.IsRoad(1));
    EXPECT_EQ(site[1].m_x, 10.0);

    CQelHSite cut = Rectangle();
    SetCut(cut, 1);
    // Splitting a corner-cut edge keeps the first half as a cut and makes the new edge adjacent
    // land.
    cut.InsertPoint(1, CQelCoord3D(20, 5, 0));
    EXPECT_TRUE(cut.IsSumikiri(1));
    EXPECT_TRUE(cut.IsRinchi(2));
}

TEST(HSite, InsertOnARoadOfNoLengthKeepsItsStartHeight)
{
    CQelHSite site = MakeSite({{0, 0}, {10, 0}, {10, 0}, {10, 10}});
    SetRoad(site, 1, 4, 1.5f, 2.5f);
    // Splitting an edge of no length cannot interpolate, so both halves start at 1.5, and
    // ChangeHeight on edge 1 gives 1.5.
    site.InsertPoint(1, CQelCoord3D(10, 0, 0));
    EXPECT_EQ(site[2].m_roadHeight1, 1.5f);
    EXPECT_EQ(site[1].m_roadHeight2, 1.5f);
    EXPECT_EQ(site.ChangeHeight(CQelCoord2D(3, 3), 1), 1.5);
}

TEST(HSite, EditingRenumbersStrips)
{
    CQelHSite site = MakeSite({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}});
    site.m_Road = {StripOnEdge(2), StripOnEdge(3), StripOnEdge(4)};
    site.InsertPoint(2, CQelCoord3D(20, 5, 0));
    // Inserting at vertex 2 leaves the strip on edge 2 as 2 and shifts later edges by one, so 3
    // becomes 4 and 4 becomes 5.
    EXPECT_EQ(StripEdges(site), (std::vector<int>{2, 4, 5}));

    site.m_Road = {StripOnEdge(1), StripOnEdge(3), StripOnEdge(4)};
    site.DeletePoint(3);
    // Deleting vertex 3 merges edge 3 into edge 2, so {1,3,4} becomes {1,2,3}.
    EXPECT_EQ(StripEdges(site), (std::vector<int>{1, 2, 3}));
}

TEST(HSite, DeletingVertexZeroMovesItsStripToTheLastEdge)
{
    CQelHSite site = Rectangle();
    site.m_Road = {StripOnEdge(0), StripOnEdge(2)};
    site.DeletePoint(0);
    ASSERT_EQ(site.GetSize(), 3);
    // Strip order is kept, so the strip from edge 0 now points at last edge 2 while still coming
    // first.
    EXPECT_EQ(StripEdges(site), (std::vector<int>{2, 1}));
}

TEST(HSite, DeletingARoadVertexResetsALoneCornerCut)
{
    // Edge 1 road, edge 2 corner cut, edge 0 adjacent land or road.
    for (bool prevRoad : {false, true}) {
        SCOPED_TRACE(prevRoad);
        CQelHSite site = MakeSite({{0, 0}, {10, 0}, {20, 0}, {22, 2}, {22, 10}, {0, 10}});
        if (prevRoad) SetRoad(site, 0, 4);
        SetRoad(site, 1, 4);
        SetCut(site, 2);
        SetRoad(site, 3, 4);
        site[2].m_optno = 5;
        site.DeletePoint(1);
        // The old edge 2 is now edge 1.
        EXPECT_EQ(site.IsSumikiri(1), prevRoad);
        if (!prevRoad) {
            EXPECT_EQ(site[1].m_cond, 0);
            EXPECT_EQ(site[1].m_optno, -1);
            EXPECT_EQ(site[1].m_specDist, 70.0f);
        }
    }
}

TEST(HSite, BadIndicesChangeNothing)
{
    qel::ScopedThrowingAsserts asserts;
    CQelHSite site = Rectangle();
    const CQelHSite before = site;
    // With throwing asserts on, a bad index makes the editing calls throw out_of_range before they
    // change anything.
    EXPECT_THROW(site.DeletePoint(4), std::out_of_range);
    EXPECT_THROW(site.InsertPoint(-1, CQelCoord3D()), std::out_of_range);
    EXPECT_THROW(site.MovePoint(7, CQelCoord3D()), std::out_of_range);
    EXPECT_EQ(site, before);
    EXPECT_THROW(site.IsRoad(4), qel::AssertionError);
    EXPECT_THROW(site.check_sideline(-1, CQelCoord2D()), qel::AssertionError);
    CQelHSite empty;
    EXPECT_FALSE(empty.IsRoad(0));
    EXPECT_THROW(empty.GetCoord3D(0), qel::AssertionError);
    EXPECT_THROW(empty.InsertPoint(0, CQelCoord3D()), qel::AssertionError);
    // An empty site answers IsRoad(0) with false and CalcRelAngle with 0 instead of asserting.
    EXPECT_EQ(empty.CalcRelAngle(0, 0), 0.0);
}

TEST(HSite, MovesAndSwaps)
{
    CQelHSite site = Rectangle();
    SetRoad(site, 0, 4);
    site.SwapCoord(0, 2);
    EXPECT_EQ(site[0].m_x, 20.0);
    // SwapCoord moves only the coordinates, so the road flag stays on edge 0.
    EXPECT_TRUE(site.IsRoad(0)); // edge data stay at their index
    site.SwapCoord(0, 2);
    site.MoveLine(0, -2.0); // to the right of edge 0
    EXPECT_DOUBLE_EQ(site[0].m_y, -2.0);
    EXPECT_DOUBLE_EQ(site[1].m_y, -2.0);
    // The edge is placed through the point's y of 1, not shifted by it: from -2 a shift would give
    // -1.
    site.MoveLine(0, CQelCoord3D(5, 1, 0));
    EXPECT_DOUBLE_EQ(site[1].m_y, 1.0);
    // Vertex 2 moves from (20,10) by (3,3) − (1,1), ending at (22,12). The z of 9 does not affect
    // the plan position.
    site.MoveBlock(CQelCoord2D(3, 3), CQelCoord3D(1, 1, 9));
    EXPECT_DOUBLE_EQ(site[2].m_x, 22.0);
    EXPECT_DOUBLE_EQ(site[2].m_y, 12.0);
}

TEST(HSite, CheckErrorReportsTheFirstFailingEdge)
{
    CQelHSite site = MakeSite({{0, 0}, {18, 0}, {20, 2}, {20, 10}, {0, 10}});
    SetRoad(site, 0, 4);
    SetCut(site, 1);
    site[0].m_cond |= 0x100;
    // With true, the 0x100 bit on edge 0 is kept. With false, edge 0's cond is rewritten to 0x1
    // before the check stops at the failing edge.
    EXPECT_EQ(site.CheckError(true), 4);
    EXPECT_EQ(site[0].m_cond, 0x101);
    EXPECT_EQ(site.CheckError(false), 4);
    EXPECT_EQ(site[0].m_cond, 0x1); // rewritten before the failing edge

    SetRoad(site, 2, 4);
    // A road on edge 2 puts roads on both sides of the cut on edge 1, and CheckError then returns
    // 0.
    EXPECT_EQ(site.CheckError(false), 0);
    site[3].m_cond = 1; // a road of no width
    EXPECT_EQ(site.CheckError(true), 1);

    EXPECT_TRUE(site.CheckEnableCut(1));
    EXPECT_FALSE(site.CheckEnableCut(std::vector<int>{}));
    // Only a single cut edge is accepted; an empty list or a list of two is refused.
    EXPECT_FALSE(site.CheckEnableCut(std::vector<int>{1, 2}));
}

TEST(HSite, CheckSumikiriResetsCutsBesideAnEdgeThatIsNoRoad)
{
    CQelHSite site = sitetest::StreetCorner();
    site.CheckSumikiri(2);
    EXPECT_TRUE(site.IsSumikiri(1));
    // Once edge 2 is no longer a road, the cut on edge 1 is turned into adjacent land.
    site[2].SetFlag(CQelSiteTable::TYPE_RINCHI, 70, false);
    site.CheckSumikiri(2);
    EXPECT_TRUE(site.IsRinchi(1));
}

TEST(HSite, FrontageRuns)
{
    // A lone road of 1.5 m.
    CQelHSite lone = MakeSite({{0, 0}, {1.5, 0}, {1.5, 10}, {0, 10}});
    SetRoad(lone, 0, 4);
    lone.CheckRoadWidth();
    // A lone 1.5 m road is too short to get the frontage bit.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lone[i].m_cond & 0x100, 0) << i;

    // 1.0 m at the end of the list and 1.5 m at its start form one run.
    CQelHSite wrap = MakeSite({{0, 0}, {1.5, 0}, {1.5, 10}, {0, 10}, {0, 1}});
    SetRoad(wrap, 0, 4);
    SetRoad(wrap, 4, 4);
    wrap[2].m_cond = 0x100; // cleared first
    // Edge 4 (1.0 m) wraps round to edge 0 (1.5 m), forming one 2.5 m run, so both get 0x100. The
    // stale bit on edge 2 is cleared.
    wrap.CheckRoadWidth();
    EXPECT_EQ(wrap[0].m_cond & 0x100, 0x100);
    EXPECT_EQ(wrap[4].m_cond & 0x100, 0x100);
    EXPECT_EQ(wrap[2].m_cond & 0x100, 0);

    // Roads and corner cuts all round are one run.
    CQelHSite all = sitetest::StreetCorner();
    for (int i : {3, 4}) SetRoad(all, i, 4);
    all.CheckRoadWidth();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(all[i].m_cond & 0x100, 0x100) << i;
}

TEST(HSite, ChosenRoads)
{
    CQelHSite site = Rectangle();
    SetRoad(site, 0, 6);
    SetRoad(site, 2, 6);
    site[2].m_relax1 = 2;
    site.CheckError(false);
    site.CheckRoadWidth();
    site.CalcSiteMaxRoad();
    // The road on edge 2 has relax1 of 2, which makes it the deemed road with width 6 + 2 = 8.
    EXPECT_EQ(site.m_deemedNo, 2);
    EXPECT_EQ(site.m_deemedWidth, 8.0f);
    EXPECT_EQ(site.m_farRoadNo, 0); // equal widths: the first wins
    EXPECT_EQ(site.m_relaxWidth, -1.0f);

    CQelHSite inc = Rectangle();
    inc[0].m_specDist = 35;
    SetRoad(inc, 0, 8);
    inc.CheckRoadWidth();
    inc.CalcSiteMaxRoad();
    EXPECT_EQ(inc.m_farRoadNo, 0);
    // Setting the distance of 35 on edge 0 gives a far-road width of 10 and a relaxation width of
    // 2 for its 8 m road.
    EXPECT_FLOAT_EQ(inc.m_farRoadWidth, 10.0f);
    EXPECT_FLOAT_EQ(inc.m_relaxWidth, 2.0f);

    CQelHSite none = Rectangle();
    none.CalcSiteMaxRoad();
    // With no roads, both chosen road numbers are -1.
    EXPECT_EQ(none.m_deemedNo, -1);
    EXPECT_EQ(none.m_farRoadNo, -1);
}

TEST(HSite, VertexClassesAroundStraight)
{
    const struct {
        double degrees;
        int expected;
    } cases[] = {{90, -1}, {170, -1}, {175, 0}, {180, 0}, {185, 0}, {190, 1}, {270, 1}};
    for (auto c : cases) {
        // The third point is placed at (180 − degrees) from the x axis, so that the angle at
        // vertex 1 equals degrees.
        const double t = (180 - c.degrees) * M_PI / 180;
        CQelHSite site({{-10, 0}, {0, 0}, {10 * std::cos(t), 10 * std::sin(t)}});
        // Angles from 175 to 185 count as straight (0), 170 and below give -1, and 190 and above
        // give 1.
        EXPECT_EQ(site.check_point0(1), c.expected) << c.degrees;
        EXPECT_NEAR(site.get_pointangle(1), c.degrees * M_PI / 180, 1e-9);
    }
}

TEST(HSite, RoadFlagsAndSides)
{
    CQelHSite rect = Rectangle();
    int cs = 9, ce = 9;
    EXPECT_EQ(rect.get_roadflag(0, &cs, &ce), 0);
    EXPECT_EQ(cs, -1);
    EXPECT_EQ(ce, -1);
    CQelHSite straightEnd = MakeSite({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 10}});
    // A straight vertex at the end of edge 0 gives 1, and the same vertex at the start of edge 1
    // gives 2.
    EXPECT_EQ(straightEnd.get_roadflag(0, &cs, &ce), 1);
    EXPECT_EQ(straightEnd.get_roadflag(1, &cs, &ce), 2);

    // check_side gives 1 to the left of edge 0, -1 to the right and 0 on its line. check_sideline
    // gives 1 only for points within the segment.
    EXPECT_EQ(rect.check_side(0, CQelCoord2D(5, 5)), 1);
    EXPECT_EQ(rect.check_side(0, CQelCoord2D(5, -5)), -1);
    EXPECT_EQ(rect.check_side(0, CQelCoord2D(25, 0)), 0);
    EXPECT_EQ(rect.check_sideline(0, CQelCoord2D(25, 0)), 0);
    EXPECT_EQ(rect.check_sideline(0, CQelCoord2D(5, 0)), 1);
    EXPECT_EQ(rect.check_sideline(3, CQelCoord2D(0, 5)), 1);
}

TEST(HSite, RoadHeightAlongAnEdge)
{
    CQelHSite site = Rectangle();
    SetRoad(site, 0, 4, 1, 3);
    // The point is projected onto the edge's line, so y = -7 is ignored. At x = 10 the height is
    // 2, and at x = -5 it is extrapolated to 0.5.
    EXPECT_DOUBLE_EQ(site.ChangeHeight(CQelCoord2D(10, -7), 0), 2.0);
    EXPECT_DOUBLE_EQ(site.ChangeHeight(CQelCoord2D(-5, 0), 0), 0.5);
    // An edge number of 4 or -1 gives 0.
    EXPECT_EQ(site.ChangeHeight(CQelCoord2D(0, 0), 4), 0.0);
    EXPECT_EQ(site.ChangeHeight(CQelCoord2D(0, 0), -1), 0.0);
}

TEST(HSite, HalfCutAngles)
{
    CQelHSite square = MakeSite({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    double c = 0, s = 0;
    square.CalcBegHalfCutAngle(0, &c, &s);
    EXPECT_NEAR(c, -M_SQRT1_2, 1e-12);
    EXPECT_NEAR(s, -M_SQRT1_2, 1e-12);
    square.CalcEndHalfCutAngle(0, &c, &s);
    EXPECT_NEAR(c, -M_SQRT1_2, 1e-12);
    EXPECT_NEAR(s, M_SQRT1_2, 1e-12);

    // Corner cuts are passed over to the next edge that is none.
    CQelHSite corner = sitetest::StreetCorner();
    corner.CalcEndHalfCutAngle(0, &c, &s);
    EXPECT_NEAR(c, -M_SQRT1_2, 1e-12);
    EXPECT_NEAR(s, M_SQRT1_2, 1e-12);

    // Only corner cuts: the walk still ends, with a direction.
    for (int i = 0; i < 4; ++i) SetCut(square, i);
    square.CalcBegHalfCutAngle(1, &c, &s);
    EXPECT_FALSE(std::isnan(c) || std::isnan(s));
    square.CalcEndHalfCutAngle(1, &c, &s);
    EXPECT_FALSE(std::isnan(c) || std::isnan(s));
}

TEST(HSite, EdgeDirections)
{
    CQelHSite rect = Rectangle();
    // The second argument picks the edge's direction, so edge 1 gives 0 one way and π the other.
    EXPECT_NEAR(rect.CalcRelAngle(0, 0), -M_PI / 2, 1e-12);
    EXPECT_NEAR(rect.CalcRelAngle(1, 0), 0.0, 1e-12);
    EXPECT_NEAR(rect.CalcRelAngle(1, 1), M_PI, 1e-12);
}

TEST(HSiteArray, ListOfSites)
{
    qel::ScopedThrowingAsserts asserts;
    CQelHSiteArray list;
    CQelHSite site = Rectangle();
    list.AddElement(&site);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_NE(dynamic_cast<CQelHSite*>(list.GetElement(0)), nullptr);
    EXPECT_THROW(list.GetElement(1), qel::AssertionError);
    EXPECT_THROW(list.AddElement(nullptr), qel::AssertionError);
    CQelHSiteArray other = list;
    EXPECT_TRUE(list == other);
    // Changing the copy leaves the list alone. The difference of 1e-4 in m_far still counts as
    // nearly equal.
    other[0].m_far = 1e-4f;
    EXPECT_TRUE(list != other);
    EXPECT_TRUE(list.IsNearlyEqual(other));
    other.Erase(0);
    EXPECT_EQ(other.GetSize(), 0);
    // Lists of different sizes are never nearly equal.
    EXPECT_FALSE(list.IsNearlyEqual(other));
}

} // namespace
