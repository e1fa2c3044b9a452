/*
 * Checks AreaToLineArc and ZoneToLineArc, which turn library outlines into wall lines and arcs. An
 * outline is a run of vertex and centre points: a centre between two vertices makes an arc from
 * the first to the second, and two vertices in a row make a line. Results are appended to the
 * caller's lists in outline order, and the outlines in the first test leave them empty.
 */
#include "platform/gsutil/GSUtil.hpp"

#include "library/walls/QelWall.hpp"
#include "tests/host/HostTestSupport.hpp"
#include "tests/platform/support/MemoPolygon.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Short names for the point kinds used in the tables below.
constexpr int V = CQelCoord3DCrsPnt::VERTEX;
constexpr int CCW = CQelCoord3DCrsPnt::CENTER_CCW;
constexpr int CW = CQelCoord3DCrsPnt::CENTER_CW;

struct Pt {
    double x, y;
    int type;
};

CQelCoord3DCrsPntArray Outline(const std::vector<Pt>& pts)
{
    CQelCoord3DCrsPntArray o;
    // Every point sits at height 7.5; the outputs carry only x and y.
    for (const Pt& p : pts) o.push_back(CQelCoord3DCrsPnt(CQelCoord3D(p.x, p.y, 7.5), p.type));
    return o;
}

void ExpectAt(const CQelCoord2D& p, double x, double y)
{
    EXPECT_DOUBLE_EQ(p.m_x, x);
    EXPECT_DOUBLE_EQ(p.m_y, y);
}

TEST(CGSUtilWalls, OutlinesThatDrawNothing)
{
    struct Case {
        const char* name;
        std::vector<Pt> pts;
    };
    // Points 0.0004 apart in each axis count as one, so no line; a full circle is an arc whose end
    // equals its start.
    const Case cases[] = {
        {"empty", {}},
        {"one point", {{1, 1, V}}},
        {"repeated vertex", {{1, 1, V}, {1.0004, 0.9996, V}}},
        {"unknown kind", {{0, 0, V}, {1, 0, 9}}},
        {"centre without an end vertex", {{0, 0, V}, {1, 0, CCW}}},
        {"full circle", {{1, 0, V}, {0, 0, CCW}, {1, 0, V}}},
    };
    for (const Case& c : cases) {
        const CQelCoord3DCrsPntArray o = Outline(c.pts);
        CQelWallLineArray lines;
        CQelWallArcArray arcs;
        CGSUtil::AreaToLineArc(&o, lines, arcs);
        EXPECT_TRUE(lines.empty()) << c.name;
        EXPECT_TRUE(arcs.empty()) << c.name;
    }
    CQelWallLineArray lines;
    CQelWallArcArray arcs;
    // A null outline adds nothing.
    CGSUtil::AreaToLineArc(static_cast<const CQelCoord3DCrsPntArray*>(nullptr), lines, arcs);
    EXPECT_TRUE(lines.empty());
}

TEST(CGSUtilWalls, ClosedSquareGivesItsFourSidesInOrder)
{
    // The closing (0,0) gives the fourth side.
    const CQelCoord3DCrsPntArray o = Outline({{0, 0, V}, {2, 0, V}, {2, 2, V}, {0, 2, V}, {0, 0, V}});
    CQelWallLineArray lines;
    CQelWallArcArray arcs;
    CGSUtil::AreaToLineArc(&o, lines, arcs);
    ASSERT_EQ(lines.size(), 4u);
    const double ends[5][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        ExpectAt(lines[i].m_Beg, ends[i][0], ends[i][1]);
        ExpectAt(lines[i].m_End, ends[i + 1][0], ends[i + 1][1]);
        EXPECT_FALSE(lines[i].m_bShared);
    }
    EXPECT_TRUE(arcs.empty());
}

TEST(CGSUtilWalls, ArcsKeepTheirSenseAndOnlyClockwiseOnesAreShared)
{
    struct Case {
        const char* name;
        int kind;
        bool ccw;
    };
    const Case cases[] = {{"counter-clockwise", CCW, true}, {"clockwise", CW, false}};
    for (const Case& c : cases) {
        // Half disc: over the top and back along the diameter.
        const CQelCoord3DCrsPntArray o = Outline({{1, 0, V}, {0, 0, c.kind}, {-1, 0, V}, {1, 0, V}});
        CQelWallLineArray lines;
        CQelWallArcArray arcs;
        CGSUtil::AreaToLineArc(&o, lines, arcs);
        // One arc from (1,0) to (-1,0) about the origin, and one line back along the diameter.
        ASSERT_EQ(arcs.size(), 1u) << c.name;
        ExpectAt(arcs[0].m_Beg, 1, 0);
        ExpectAt(arcs[0].m_End, -1, 0);
        ExpectAt(arcs[0].m_Center, 0, 0);
        EXPECT_EQ(arcs[0].m_bCCW, c.ccw) << c.name;
        // Only the clockwise arc is marked shared.
        EXPECT_EQ(arcs[0].m_bShared, !c.ccw) << c.name;
        ASSERT_EQ(lines.size(), 1u) << c.name;
        ExpectAt(lines[0].m_Beg, -1, 0);
        ExpectAt(lines[0].m_End, 1, 0);
    }
}

TEST(CGSUtilWalls, ArcsAreNotSplitAtTheCutDirection)
{
    // From 90 degrees to -90 degrees through 180, counter-clockwise.
    const CQelCoord3DCrsPntArray o = Outline({{0, 1, V}, {0, 0, CCW}, {0, -1, V}});
    CQelWallLineArray lines;
    CQelWallArcArray arcs;
    CGSUtil::AreaToLineArc(&o, lines, arcs);
    // The arc stays one piece though it passes through 180 degrees.
    ASSERT_EQ(arcs.size(), 1u);
    ExpectAt(arcs[0].m_End, 0, -1);
}

TEST(CGSUtilWalls, ListsAreAppendedToInOutlineOrder)
{
    CQelWallLineArray lines;
    CQelWallArcArray arcs;
    // An entry already in the list, marked shared.
    lines.Add(CQelCoord2D(5, 5), CQelCoord2D(6, 5), true);
    const std::vector<CQelCoord3DCrsPntArray> outlines = {Outline({{0, 0, V}, {1, 0, V}}),
                                                          Outline({{3, 0, V}, {3, 1, V}})};
    CGSUtil::AreaToLineArc(outlines, lines, arcs);
    ASSERT_EQ(lines.size(), 3u);
    // The old entry stays first and keeps its flag.
    EXPECT_TRUE(lines[0].m_bShared);
    // Each two-point outline adds one line.
    ExpectAt(lines[1].m_End, 1, 0);
    ExpectAt(lines[2].m_End, 3, 1);
}

class CGSUtilZoneWalls : public ::testing::Test {
protected:
    host::Host h{hosttest::TestRoot()};
};

TEST_F(CGSUtilZoneWalls, OnlyTheOuterContourBecomesWalls)
{
    platformtest::MemoPolygon m;
    m.contour({{0, 0}, {4, 0}, {4, 4}, {0, 4}}).contour({{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    const API_Element zone = platformtest::AddZone(h, m);
    CQelWallLineArray lines;
    CQelWallArcArray arcs;
    // Returns 0; the hole's edges, between 1 and 2, are not among the lines.
    EXPECT_EQ(CGSUtil::ZoneToLineArc(zone, lines, arcs), 0);
    ASSERT_EQ(lines.size(), 4u);
    for (const CQelWallLine& l : lines) {
        EXPECT_TRUE(l.m_Beg.m_x == 0 || l.m_Beg.m_x == 4);
        EXPECT_TRUE(l.m_Beg.m_y == 0 || l.m_Beg.m_y == 4);
    }
    EXPECT_TRUE(arcs.empty());
}

TEST_F(CGSUtilZoneWalls, UnreadableZoneAddsNothing)
{
    API_Element missing;
    std::memset(&missing, 0, sizeof missing);
    missing.header.guid.time_low = 0xDEADBEEF;
    CQelWallLineArray lines;
    CQelWallArcArray arcs;
    // Also 0 for an unreadable zone.
    EXPECT_EQ(CGSUtil::ZoneToLineArc(missing, lines, arcs), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(arcs.empty());
}

} // namespace
