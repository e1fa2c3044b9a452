/*
 * Checks how element memos and zones become library outlines: arc centres, arc record lookup,
 * orientation and area of outer contours and holes, and which contours and which polygon a zone
 * gives. Convert feeds a MemoPolygon's one-based tables straight to MemoToQelArea2, while the zone
 * tests add elements to an emulated host and read them back. In these cases outer contours come
 * out counter-clockwise with positive area and holes clockwise with negative area, whatever the
 * input orientation.
 */
#include "platform/gsutil/GSUtil.hpp"

#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"
#include "tests/host/HostTestSupport.hpp"
#include "tests/platform/support/MemoPolygon.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const double kPi = std::atan2(0.0, -1.0);

using platformtest::MemoPolygon;

CQelCoord3DCrsPntArray Convert(MemoPolygon& m, int contourIndex)
{
    // An empty arc list is passed as a null table with count 0.
    return CGSUtil::MemoToQelArea2(m.coords.data(), m.pends.data(), m.arcs.empty() ? nullptr : m.arcs.data(),
                                   static_cast<int>(m.arcs.size()), contourIndex);
}

// Runs clockwise, up the y axis first.
const std::vector<API_Coord> kSquareCW = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
const std::vector<API_Coord> kHoleCCW = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};

TEST(CGSUtilPolygon, ArcCentres)
{
    const API_Coord a{0, 0}, b{2, 0};
    API_Coord c{9, 9};
    // A sweep of 5e-6 counts as straight: no centre, and c is overwritten with (0,0).
    EXPECT_FALSE(CGSUtil::ArcGetOrigo(&a, &b, 5e-6, &c));
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    // Just short of a half turn the centre lands exactly on the chord midpoint.
    ASSERT_TRUE(CGSUtil::ArcGetOrigo(&a, &b, kPi - 5e-6, &c));
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.y, 0);
    // For a quarter turn the centre lies half a chord divided by tan(π/4), that is 1, from the
    // midpoint.
    ASSERT_TRUE(CGSUtil::ArcGetOrigo(&a, &b, kPi / 2, &c));
    EXPECT_NEAR(c.x, 1, 1e-12);
    EXPECT_NEAR(c.y, 1, 1e-12); // left of the chord, half a chord away
    ASSERT_TRUE(CGSUtil::ArcGetOrigo(&a, &b, -kPi / 2, &c));
    // A negative sweep puts it right of the chord.
    EXPECT_NEAR(c.y, -1, 1e-12);
}

TEST(CGSUtilPolygon, ArcRecordsMatchEitherOrder)
{
    API_PolyArc arcs[2] = {{5, 6, 1.0}, {3, 2, 0.5}};
    // A record matches the smaller of its two indices, so {3, 2} is found at 2 and not at 3.
    EXPECT_EQ(CGSUtil::IsArc(arcs, 2, 2), &arcs[1]);
    EXPECT_EQ(CGSUtil::IsArc(arcs, 2, 5), &arcs[0]);
    EXPECT_EQ(CGSUtil::IsArc(arcs, 2, 3), nullptr);
    // Only the first count records are searched.
    EXPECT_EQ(CGSUtil::IsArc(arcs, 1, 2), nullptr);
    EXPECT_EQ(CGSUtil::IsArc(nullptr, 0, 2), nullptr);
}

TEST(CGSUtilPolygon, OuterContourComesOutCounterClockwise)
{
    MemoPolygon m;
    m.contour(kSquareCW);
    const CQelCoord3DCrsPntArray o = Convert(m, 0);
    ASSERT_EQ(o.size(), 5u);
    for (const CQelCoord3DCrsPnt& p : o) EXPECT_EQ(p.m_CrsType, CQelCoord3DCrsPnt::VERTEX);
    EXPECT_DOUBLE_EQ(o.GetArea(), 16.0);
    // (4,0) second shows the clockwise input was reversed; the closing point makes five.
    EXPECT_EQ(o[1].m_x, 4);
    EXPECT_EQ(o[1].m_y, 0);
}

TEST(CGSUtilPolygon, ArcCentreStandsAfterItsBeginVertex)
{
    MemoPolygon m;
    // The record joins vertex 2 (2,0) and vertex 3 (2,2) with a quarter turn.
    m.contour({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{2, 3, kPi / 2}});
    const CQelCoord3DCrsPntArray o = Convert(m, 0);
    // Four corners, the closing point and one centre point, inserted after (2,0).
    ASSERT_EQ(o.size(), 6u);
    EXPECT_EQ(o[2].m_CrsType, CQelCoord3DCrsPnt::CENTER_CCW);
    EXPECT_NEAR(o[2].m_x, 1, 1e-12); // left of the edge (2,0)->(2,2)
    EXPECT_NEAR(o[2].m_y, 1, 1e-12);
    // The arc's radius is √2, so its segment adds π/2 - 1 to the square's 4.
    EXPECT_NEAR(o.GetArea(), 4 + (kPi / 2 - 1), 1e-12); // the arc bulges outward
}

// The quarter disc of radius 1 in every way a host may give it: both
// orientations, both orders of the arc record.
TEST(CGSUtilPolygon, QuarterDiscMeasuresTheSameHoweverGiven)
{
    struct Case {
        const char* name;
        std::vector<API_Coord> pts;
        API_PolyArc arc;
    };
    const Case cases[] = {
        {"ccw, record forward", {{0, 0}, {1, 0}, {0, 1}}, {2, 3, kPi / 2}},
        {"ccw, record backward", {{0, 0}, {1, 0}, {0, 1}}, {3, 2, -kPi / 2}},
        {"cw, record forward", {{0, 0}, {0, 1}, {1, 0}}, {2, 3, -kPi / 2}},
        {"cw, record backward", {{0, 0}, {0, 1}, {1, 0}}, {3, 2, kPi / 2}},
    };
    for (const Case& c : cases) {
        MemoPolygon m;
        m.contour(c.pts, {c.arc});
        const CQelCoord3DCrsPntArray o = Convert(m, 0);
        EXPECT_NEAR(o.GetArea(), kPi / 4, 1e-12) << c.name;
        // Direction and area agree in all four cases, so the output does not depend on the input's
        // orientation or record order.
        EXPECT_TRUE(o.GetDirection()) << c.name;
    }
}

TEST(CGSUtilPolygon, HolesComeOutClockwise)
{
    MemoPolygon m;
    m.contour(kSquareCW).contour({{1, 1}, {3, 1}, {3, 3}, {1, 3}}, {{2, 3, kPi / 2}});
    const CQelCoord3DCrsPntArray hole = Convert(m, 1);
    EXPECT_LT(hole.GetArea(), 0);
    // The hole is the counter-clockwise square of side 2 with the same bulging arc as above,
    // turned clockwise: -(4 + π/2 - 1).
    EXPECT_NEAR(hole.GetArea(), -(4 + (kPi / 2 - 1)), 1e-12);
    int centres = 0;
    for (const CQelCoord3DCrsPnt& p : hole)
        if (p.IsCenterType()) {
            ++centres;
            EXPECT_EQ(p.m_CrsType, CQelCoord3DCrsPnt::CENTER_CW); // swapped by the reversal
        }
    EXPECT_EQ(centres, 1);
}

class CGSUtilZone : public ::testing::Test {
protected:
    host::Host h{hosttest::TestRoot()};

    // By default a manual zone without reference line; ref is used only when refLine is set.
    API_Element Zone(const MemoPolygon& m, bool manual = true, bool refLine = false, const MemoPolygon* ref = nullptr)
    {
        return platformtest::AddZone(h, m, manual, refLine, ref);
    }
};

TEST_F(CGSUtilZone, OneOutlineOrAllContours)
{
    MemoPolygon m;
    m.contour(kSquareCW).contour(kHoleCCW);
    const API_Element zone = Zone(m);
    // false gives the outer contour only.
    const auto outer = CGSUtil::ZoneToQelArea2(zone, false);
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_DOUBLE_EQ(outer[0].GetArea(), 16.0);
    const auto all = CGSUtil::ZoneToQelArea2(zone, true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_DOUBLE_EQ(all[1].GetArea(), -1.0);
}

TEST_F(CGSUtilZone, ReferencePolygonWhenTheZoneFollowsItsReferenceLine)
{
    MemoPolygon drawn, ref;
    drawn.contour(kSquareCW);
    ref.contour({{0, 0}, {2, 0}, {2, 2}, {0, 2}}).contour(kHoleCCW);
    // A zone that is not manual and follows its reference line gives the reference polygon: two
    // contours, the outer one 2 by 2.
    const auto outlines = CGSUtil::ZoneToQelArea2(Zone(drawn, false, true, &ref), true);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_DOUBLE_EQ(outlines[0].GetArea(), 4.0);
    // A manual zone ignores the reference and gives its drawn square.
    EXPECT_EQ(CGSUtil::ZoneToQelArea2(Zone(drawn, true, true, &ref), true).size(), 1u);
}

TEST_F(CGSUtilZone, UnreadableZoneGivesNothing)
{
    API_Element missing;
    std::memset(&missing, 0, sizeof missing);
    missing.header.guid.time_low = 0xDEADBEEF;
    // An element that cannot be read gives an empty list rather than an error.
    EXPECT_TRUE(CGSUtil::ZoneToQelArea2(missing, true).empty());
}

TEST_F(CGSUtilZone, PolygonDataOfAMemo)
{
    MemoPolygon m;
    m.contour(kSquareCW).contour(kHoleCCW, {{1, 2, kPi}});
    const API_Element zone = Zone(m);
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    ASSERT_EQ(ACAPI_Element_GetMemo(zone.header.guid, &memo), NoError);
    Geometry::Polygon2DData data;
    ASSERT_EQ(CGSUtil::ConstructPoly2DDataFromElementMemo(memo, data), NoError);
    // Two contours of five vertices each.
    EXPECT_EQ(data.nVertices, 10);
    EXPECT_EQ(data.nContours, 2);
    EXPECT_EQ(data.nArcs, 1);
    // Validation turned the hole clockwise, its arc with it.
    EXPECT_EQ((*data.arcs)[1].begIndex, 9);
    EXPECT_EQ((*data.arcs)[1].endIndex, 10);
    EXPECT_NEAR((*data.arcs)[1].arcAngle, -kPi, 1e-12);
    EXPECT_EQ((*data.contourEnds)[1], 5u);
    EXPECT_TRUE(data.status & Geometry::Polygon2DData_BoundBoxValid);
    EXPECT_EQ(data.boundBox.xMax, 4);
    // The hole removes its unit square and a half disc of radius 0.5, π/8.
    EXPECT_NEAR(Geometry::GetPolygon2DDataArea(data), 16 - (1 + kPi / 8), 1e-12);
    Geometry::FreePolygon2DData(&data);

    h.failAllocation(1); // the arc table cannot be had
    EXPECT_EQ(CGSUtil::ConstructPoly2DDataFromElementMemo(memo, data), APIERR_MEMFULL);
    // After the failure no vertex table is left in data.
    EXPECT_EQ(data.vertices, nullptr);
    EXPECT_EQ(data.nVertices, 0);
    ACAPI_DisposeElemMemoHdls(&memo);
}

TEST_F(CGSUtilZone, FloorPlanAndBack)
{
    EXPECT_EQ(CGSUtil::ChangeDatabaseFloorPlan(), NoError);
    API_WindowInfo info;
    std::memset(&info, 0, sizeof info);
    // info is reused as the saved window, so RestoreDatabase below is handed the floor plan
    // itself.
    ASSERT_EQ(ACAPI_Database(APIDb_GetCurrentDatabaseID, &info), NoError);
    EXPECT_EQ(info.typeID, APIWind_FloorPlanID);
    API_WindowInfo unused;
    CGSUtil::RestoreDatabase(0, info, unused); // the floor plan stays
    ASSERT_EQ(ACAPI_Database(APIDb_GetCurrentDatabaseID, &info), NoError);
    EXPECT_EQ(info.typeID, APIWind_FloorPlanID);
}

} // namespace
