// The sky map of a check point: walls and regions of the blocks above the
// eye, picking, annotations and the visible top corners.
#include "SphereUnionTestUtil.hpp"
#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/sky/SphereCoordD2D.hpp"
#include "library/sunshadow/QelBaseParam.hpp"
#include "library/sunshadow/SphereAngleParam.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using blockfix::Block;

const double Pi = std::atan2(0.0, -1.0);

// Each of the four corners carries the same top and bottom height.
CQelBlockCube Box(double x0, double y0, double x1, double y1, double top, double bottom = 0)
{
    return Block({{x0, y0, top, bottom}, {x1, y0, top, bottom}, {x1, y1, top, bottom}, {x0, y1, top, bottom}});
}

CSphereCoordD2DArrayArray Map(std::initializer_list<CQelBlockCube> list, CQelCoord3D eye, double view = 0)
{
    CQelBaseParam param;
    param.m_ViewAngle = view;
    CQelBlockCubeArray blocks;
    for (const CQelBlockCube& b : list) blocks.push_back(b);
    CSphereCoordD2DArrayArray map;
    map.SetSphereCoord(param, blocks, &eye, false);
    return map;
}

// Packs the region's x extent into one coordinate, with the minimum in m_x and the maximum in m_y,
// so a test can compare azimuth ranges.
CQelCoord2D Range(const CQelAreaCoord2D& region)
{
    return CQelCoord2D(region.m_MinX, region.m_MaxX);
}

TEST(SphereMap, BlocksAtOrBelowTheEyeAreLeftOut)
{
    // The box top at 10 is above an eye at 0, so it is charted; from an eye at 10, both this box
    // and the one with top 4 are at or below the eye, and nothing remains.
    CSphereCoordD2DArrayArray map = Map({Box(5, -5, 15, 5, 10)}, CQelCoord3D(0, 0, 0));
    ASSERT_FALSE(map.empty());
    map = Map({Box(5, -5, 15, 5, 10), Box(-9, 2, -4, 8, 4)}, CQelCoord3D(0, 0, 10));
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.m_BlockArea.empty());
}

TEST(SphereMap, PiecesAcrossTheViewLine)
{
    // From an eye at 1.5, the first box spans x 5 to 15 and y -5 to 5, so its near corners lie at
    // azimuths -pi/4 and pi/4 and it is cut at azimuth 0. The third box tops out at 1, below the
    // eye, and is dropped.
    const CSphereCoordD2DArrayArray map =
        Map({Box(5, -5, 15, 5, 10), Box(-3, 8, 3, 12, 6), Box(-3, -12, 3, -8, 1)}, CQelCoord3D(0, 0, 1.5));
    ASSERT_EQ(map.m_BlockArea.size(), 3u) << "both halves of the first box and the second box";
    // The right half comes first; each half keeps to its side of the view.
    EXPECT_NEAR(Range(map.m_BlockArea[0]).m_x, -Pi / 4, 1e-9);
    EXPECT_NEAR(Range(map.m_BlockArea[0]).m_y, 0, 1e-9);
    EXPECT_NEAR(Range(map.m_BlockArea[1]).m_x, 0, 1e-9);
    EXPECT_NEAR(Range(map.m_BlockArea[1]).m_y, Pi / 4, 1e-9);
    for (const CQelAreaCoord2D& region : map.m_BlockArea) EXPECT_GT(region.Area(), 0);
    // Every wall must lie wholly on one side of azimuth 0 (within 1e-9), because no charted wall
    // may cross the cut.
    for (const CSphereCoordD2DArray& wall : map) {
        bool right = true, left = true;
        for (const CSphereCoordD2D& p : wall) {
            right = right && p.m_AD <= 1e-9;
            left = left && p.m_AD >= -1e-9;
        }
        EXPECT_TRUE(right || left);
    }

    // The point at azimuth 0 lies on the shared edge of both halves, and IsInArea counts edge
    // points as outside.
    CQelCoord2D inside(-0.3, 0.5), onCut(0.0, 0.5), open(1.0, 0.5);
    EXPECT_TRUE(map.IsInArea(inside));
    EXPECT_FALSE(map.IsInArea(onCut)) << "on the edge of both halves";
    EXPECT_FALSE(map.IsInArea(open));
}

CSphereAngleParam Note(double x)
{
    // Appended before each case as an entry at world point (100, 0, 0) that the toggling calls
    // below must leave in place.
    CSphereAngleParam a;
    a.m_Valid = true;
    a.m_Point = CQelCoord3D(x, 0, 0);
    return a;
}

// Annotations toggle by world point; picking reports the angle unreduced,
// the list gets it within one turn.
TEST(SphereMap, Annotations)
{
    struct Case {
        double view;
        CQelCoord3D eye;
        CQelBlockCube block;
        CQelCoord3D corner;
        double listed, picked;
    };
    // The triangle's corners lie 8, 12 and 8 units from (2, 1) at height 7.5; the far corner sits
    // at pi/2 + 0.5 relative to the view turned by 0.3.
    const double far = 0.3 + Pi / 2 + 0.5, near = 0.3 + Pi / 2 + 0.2, mid = 0.3 + Pi / 2 + 0.35;
    auto at = [](double a, double d) { return blockfix::P{2 + d * std::cos(a), 1 + d * std::sin(a), 7.5}; };
    const Case cases[] = {
        // The sample at -90 degrees on the near wall of a box to the right.
        {0, CQelCoord3D(0, 0, 0), Box(-5, -15, 5, -5, 10), CQelCoord3D(0, -5, 10), Pi, Pi},
        // A corner at pi/2 + 0.5 from a turned view.
        {0.3, CQelCoord3D(2, 1, 1.5), Block({at(near, 8), at(mid, 12), at(far, 8)}),
         CQelCoord3D(2 + 8 * std::cos(far), 1 + 8 * std::sin(far), 7.5), 2 * Pi - 0.5, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        const CSphereCoordD2DArrayArray map = Map({c.block}, c.eye, c.view);
        CQelCoord3D eye = c.eye;
        CSphereAngleParamArray list;
        list.push_back(Note(100));
        const CSphereAngleParamArray before = list;
        map.SetAngleParam(&list, eye, std::cos(c.view), std::sin(c.view), c.corner);
        ASSERT_EQ(list.size(), 2u);
        const CSphereAngleParam added = list[1];
        EXPECT_TRUE(added.m_Valid);
        EXPECT_EQ(added.m_Point, c.corner);
        EXPECT_NEAR(added.m_Direction, c.listed, 1e-9);
        // The expected elevation is the height above the eye over the horizontal distance, taken
        // by atan2.
        const double up = c.corner.m_z - c.eye.m_z;
        EXPECT_NEAR(added.m_Elevation, std::atan2(up, std::hypot(c.corner.m_x - c.eye.m_x, c.corner.m_y - c.eye.m_y)),
                    1e-9);
        map.SetAngleParam(&list, eye, std::cos(c.view), std::sin(c.view), c.corner);
        EXPECT_EQ(list, before) << "the second call takes it away again";
        map.SetAngleParam(&list, eye, std::cos(c.view), std::sin(c.view), CQelCoord3D(50, 50, 50));
        EXPECT_EQ(list, before) << "a point the map does not hold";

        // Pick the same point on the chart, as the map shows it.
        CQelCoord2D angles(Pi / 2 - c.listed, added.m_Elevation);
        // The chart azimuth is pi/2 minus the listed direction, wrapped above -pi. In the second
        // case pi/2 - (2pi - 0.5) is about -4.21, so adding 2pi gives pi/2 + 0.5. In the first
        // case pi/2 - pi = -pi/2 needs no wrap.
        if (angles.m_x < -Pi) angles.m_x += 2 * Pi;
        CSphereCoordD2D found;
        ASSERT_TRUE(map.SearchPoint(angles, found));
        CSphereAngleParam picked;
        // Picking by the found point's chart position, within 1e-3 and with the turned view, gives
        // back the same world corner; only its direction is left unreduced.
        EXPECT_TRUE(map.SearchPoint(nullptr, found.m_XY, 1e-3, eye, true, c.view, &picked));
        EXPECT_NEAR(picked.m_Direction, c.picked, 1e-9);
        EXPECT_NEAR(picked.m_Point.m_x, c.corner.m_x, 1e-9);
        EXPECT_NEAR(picked.m_Point.m_y, c.corner.m_y, 1e-9);
        EXPECT_NEAR(picked.m_Point.m_z, c.corner.m_z, 1e-9);
    }
}

TEST(SphereMap, Picking)
{
    const CSphereCoordD2DArrayArray map = Map({Box(5, -5, 15, 5, 10)}, CQelCoord3D(0, 0, 0));
    CQelCoord3D eye;
    const CQelCoord2D pick = map[0][1].m_XY;
    // The pick is the chart position of the first wall's second point, so only a tolerance above
    // zero can match it.
    EXPECT_FALSE(map.SearchPoint(nullptr, pick, 0, eye, true, 0, nullptr)) << "a tolerance of 0 finds nothing";
    CSphereAngleParam a, b;
    EXPECT_TRUE(map.SearchPoint(nullptr, pick, 0.05, eye, true, 0, &a));
    EXPECT_TRUE(map.SearchPoint(nullptr, pick, 0.05, eye, false, 0, &b));
    EXPECT_EQ(a, b);
    // Turned by the view, the chart point lies elsewhere.
    const CQelCoord2D turned(pick.m_x * std::cos(1.0) - pick.m_y * std::sin(1.0),
                             pick.m_x * std::sin(1.0) + pick.m_y * std::cos(1.0));
    // With the view at 1 radian, the point turned by 1 radian is found only when the flag is
    // false, so that flag decides whether the pick is matched in the turned or the unturned chart.
    EXPECT_TRUE(map.SearchPoint(nullptr, turned, 1e-9, eye, false, 1.0, nullptr));
    EXPECT_FALSE(map.SearchPoint(nullptr, turned, 1e-9, eye, true, 1.0, nullptr));

    CQelCoord2D nowhere(3, 3);
    CSphereCoordD2D untouched(9, 9, 9, 9, 9);
    const CSphereCoordD2D copy = untouched;
    // A failed search must leave the output point exactly as it was.
    EXPECT_FALSE(map.SearchPoint(nowhere, untouched));
    EXPECT_EQ(untouched, copy);
}

CQelAreaCoord2D Rect(double x0, double y0, double x1, double y1)
{
    CQelAreaCoord2D r;
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) r.push_back(CQelCoord2D(x, y));
    // SetMaxMin and SetArea fill the extent and area, which Range, Area and IsInArea read, so a
    // region built by hand needs both calls.
    r.SetMaxMin();
    r.SetArea();
    return r;
}

TEST(SphereMap, InAreaOfOverlappingRegions)
{
    CSphereCoordD2DArrayArray map;
    // The regions overlap on x 0.5 to 1. A point in both still counts as inside, and x = 2 lies on
    // the second region's right edge, which counts as outside.
    map.m_BlockArea = {Rect(0, 0, 1, 1), Rect(0.5, 0, 2, 1)};
    CQelCoord2D both(0.7, 0.5), edge(2, 0.5), outside(3, 0.5);
    EXPECT_TRUE(map.IsInArea(both));
    EXPECT_FALSE(map.IsInArea(edge));
    EXPECT_FALSE(map.IsInArea(outside));
}

CSphereCoordD2DArray Outline(std::initializer_list<std::tuple<double, double, int>> points)
{
    CSphereCoordD2DArray out;
    for (auto [ad, ae, type] : points) out.push_back(AnglePt(ad, ae, type));
    return out;
}

TEST(SphereMap, VisibleTopCorners)
{
    CSphereCoordD2DArrayArray empty;
    // A map with no walls yields no corners.
    EXPECT_TRUE(empty.SearchAngleParam(nullptr).empty());

    CSphereCoordD2DArrayArray map;
    // The vertex at pi is given type 1, like its neighbours, while the wall's last point has type
    // 0.
    map.push_back(Outline({{3.0, 0, 1}, {Pi, 0.3, 1}, {2.9, 0.2, 0}}));
    map.push_back(Outline({{-3.0, 0, 1}, {-Pi, 0.5, 1}, {-2.9, 0, 1}}));
    map.push_back(Outline({{0.1, 0, 1}, {0.2, 0.4, 1}, {0.15, 0, 1}}));
    // Inside a rising run of azimuths, or covered: no corner.
    map.push_back(Outline({{0.8, 0, 1}, {0.85, 0.4, 1}, {0.9, 0.3, 1}, {1.0, 0.3, 1}, {0.95, 0, 1}}));
    // The region covers the wall's vertex at azimuth 1.0, while 0.85 lies between 0.8 and 0.9 in a
    // rising run.
    map.m_BlockArea = {Rect(0.95, 0, 1.1, 0.5)};
    map.push_back(Outline({{0.6, 0, 1}, {0.7, 0.3, 1}, {0.65, 0, 1}}));
    const CSphereCoordD2DArray corners = map.SearchAngleParam(nullptr);
    ASSERT_EQ(corners.size(), 3u);
    // Keys fall along the list: 0.7 first, then 0.2; the corner at pi came
    // first and was replaced by the higher one at -pi with that key.
    EXPECT_EQ(corners[0].m_AD, 0.7);
    EXPECT_EQ(corners[1].m_AD, 0.2);
    EXPECT_EQ(corners[2].m_AD, -Pi);
    EXPECT_EQ(corners[2].m_AE, 0.5);
    EXPECT_EQ(map[0][1].m_AD, -Pi) << "the candidate's azimuth is reduced in the map";
}

} // namespace
