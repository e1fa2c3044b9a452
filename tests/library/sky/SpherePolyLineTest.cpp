// The point pool, loose edges, their walk and the segment crossing.
#include "library/sky/SphereBlkDataNew.hpp"
#include "SphereUnionTestUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using Corners = std::vector<std::pair<double, double>>;

// Outline entries index the array's own point pool, giving the walk's corners in order.
Corners Walked(const CSpherePolyLineArray& lines)
{
    Corners r;
    for (int idx : lines.m_Outline) {
        const CSphereCoordD2D& p = lines.m_PolyCoord[static_cast<std::size_t>(idx)];
        r.emplace_back(p.m_AD, p.m_AE);
    }
    return r;
}

// Edges between consecutive corners of each closed ring.
CSpherePolyLineArray Rings(const std::vector<Corners>& rings)
{
    // Corner k is joined to corner k+1, wrapping to 0, so each ring closes. AddLine does the
    // pooling and orientation.
    CSpherePolyLineArray lines;
    for (const Corners& ring : rings)
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const auto& a = ring[k];
            const auto& b = ring[(k + 1) % ring.size()];
            lines.AddLine(AnglePt(a.first, a.second), AnglePt(b.first, b.second));
        }
    return lines;
}

TEST(SpherePolyCoord, PoolMergesWithinTolerance)
{
    CSpherePolyCoordArray pool;
    EXPECT_EQ(pool.Add(AnglePt(0.5, 0.5)), 0);
    // The offset of 6e-7 on both axes is about 8.5e-7 apart, within 1e-6, so the existing index 0
    // is returned. At 1.1e-6 on one axis a new point 1 is stored.
    EXPECT_EQ(pool.Add(AnglePt(0.5 + 6e-7, 0.5 + 6e-7)), 0);
    EXPECT_EQ(pool[0].m_AD, 0.5) << "the first stored point keeps its coordinates";
    EXPECT_EQ(pool.Add(AnglePt(0.5 + 1.1e-6, 0.5)), 1);
    EXPECT_EQ(pool.Search(AnglePt(0.5 + 1.1e-6, 0.5 + 1e-7)), 1);
    EXPECT_EQ(pool.Search(AnglePt(3, 3)), -1);
    CSphereCoordD2D other = AnglePt(0.5, 0.5);
    other.m_XY = CQelCoord2D(9, 9);
    other.m_Type = 0;
    EXPECT_EQ(pool.Search(other), 0) << "only the angles count";
}

TEST(SpherePolyLine, AddLineOrientsAndKeepsOnce)
{
    CSpherePolyLineArray lines;
    // Both ends merge into one pool point, so no zero-length edge is stored.
    lines.AddLine(AnglePt(1, 1), AnglePt(1 + 5e-7, 1));
    EXPECT_TRUE(lines.empty()) << "one pool point";
    lines.AddLine(AnglePt(0, 1), AnglePt(1, 0));
    // The same edge given the other way round is kept only once.
    lines.AddLine(AnglePt(1, 0), AnglePt(0, 1));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].begC().m_AE, 0) << "the lower end first";
    // From (1,0) toward (0,1) the direction is (-1, 1), whose angle is 3π/4.
    EXPECT_NEAR(lines[0].m_begAngle, 3 * std::atan2(0.0, -1.0) / 4, 1e-15);
    lines.AddLine(AnglePt(3, 2), AnglePt(2, 2));
    EXPECT_EQ(lines[1].begC().m_AD, 2) << "level: the smaller azimuth first";
    // Each edge points at the array's own pool, so the array must outlive any edge copied from it.
    EXPECT_EQ(lines[1].m_pPolyCoord, &lines.m_PolyCoord);
}

TEST(SpherePolyLine, WalkOfTwoOverlappingSquares)
{
    // The squares' edges split where they cross, as the faces give them.
    auto lines = Rings({{{0, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}},
                        {{1, 1}, {2, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 2}}});
    // Create2 returns 0 when the walk closes.
    ASSERT_EQ(lines.Create2(), 0);
    // The walk goes counter-clockwise around the union and skips the inner corners (1,1) and
    // (2,2). In both square walks the list starts at the right-hand lowest corner and ends at the
    // left-hand one.
    EXPECT_EQ(Walked(lines), (Corners{{2, 0}, {2, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 2}, {0, 2}, {0, 0}}));
    // The union covers 4 + 4 − 1 = 7, with the overlap counted once.
    EXPECT_DOUBLE_EQ(lines.GetArea(), 7);
}

TEST(SpherePolyLine, WalkOfOneSquare)
{
    auto lines = Rings({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    const int start = lines.GetMinYIndex();
    // At (1,0) the edge up, at π/2, is preferred to going back along the bottom edge.
    EXPECT_NEAR(lines.GetAngle(start), std::atan2(1.0, 0.0), 1e-15) << "the right edge beats the bottom walked back";
    ASSERT_EQ(lines.Create2(), 0);
    EXPECT_EQ(Walked(lines), (Corners{{1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    EXPECT_DOUBLE_EQ(lines.GetArea(), 1);
}

TEST(SpherePolyLine, CleaningAndDeadEnds)
{
    auto dangling = Rings({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    dangling.AddLine(AnglePt(1, 1), AnglePt(2, 3));
    ASSERT_EQ(dangling.Create2(), 0);
    // Create2 removes the dead-end edge from the array itself: 5 edges become 4.
    EXPECT_EQ(dangling.size(), 4u);
    EXPECT_EQ(Walked(dangling).size(), 4u);

    // A spur of two edges: one pass removes only its far edge, and the walk
    // turns into the near one and ends there.
    auto spur = Rings({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    spur.AddLine(AnglePt(1, 1), AnglePt(2, 2));
    spur.AddLine(AnglePt(2, 2), AnglePt(3, 3));
    // The walk stuck in the spur returns 4, the same value an empty edge set gives.
    EXPECT_EQ(spur.Create2(), 4);

    CSpherePolyLineArray none;
    EXPECT_EQ(none.Create2(), 4);
}

// The merging of close points can leave the lowest point with an edge that
// heads a little below the axis; the walk still goes round counter-clockwise.
TEST(SpherePolyLine, StartEdgeBelowTheAxis)
{
    CSpherePolyLineArray lines;
    lines.AddLine(AnglePt(1, 5e-7), AnglePt(-1, 5e-7));
    lines.AddLine(AnglePt(1, -3e-7), AnglePt(0, 0));
    lines.AddLine(AnglePt(-1, -3e-7), AnglePt(0, 0));
    ASSERT_EQ(lines.size(), 3u);
    // An angle below -3.14 is within about 0.002 of -π: the edge runs almost straight toward
    // smaller azimuth, and slightly downward.
    ASSERT_LT(lines[1].m_begAngle, -3.14);
    ASSERT_EQ(lines.Create2(), 0);
    EXPECT_EQ(Walked(lines), (Corners{{1, 5e-7}, {-1, 5e-7}, {0, 0}}));
    // A positive area confirms the counter-clockwise order.
    EXPECT_GT(lines.GetArea(), 0);
}

TEST(SpherePolyLine, SplitEdgesWhereTheyMeet)
{
    CSpherePolyLineArray lines;
    lines.AddLine(AnglePt(0, 0), AnglePt(2, 2));
    lines.AddLine(AnglePt(2, 0), AnglePt(0, 2));
    // The diagonals of the 2 by 2 square cross at (1,1). Each is split there, giving four pieces
    // of length √2.
    lines.CalcCrossPoint();
    ASSERT_EQ(lines.size(), 4u);
    for (const CSpherePolyLine& l : lines) EXPECT_NEAR(std::hypot(l.endC().m_AD - l.begC().m_AD, l.endC().m_AE - l.begC().m_AE), std::sqrt(2.0), 1e-12);
}

TEST(SpherePolyLine, SegmentCrossing)
{
    struct Case {
        CQelCoord2D s, e, p, q;
        std::vector<std::pair<double, double>> points;
    } cases[] = {
        {{0, 0}, {1, 0}, {0.5, -1}, {0.5, 1}, {{0.5, 0}}},
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, {}},
        {{0, 0}, {1, 0}, {0.5, 0}, {3, 0}, {{0.5, 0}}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {}},
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {{1, 0}}},
        {{0, 0}, {1, 0}, {0.8, 0}, {0.2, 0}, {{0.2, 0}, {0.8, 0}}},
        {{0.3, 0.3}, {0.3, 0.3}, {0, 0}, {1, 1}, {}},
    };
    for (const Case& c : cases) {
        CSpherePolyCoordArray pool;
        // The pool already holds (1,0), so a result at that spot returns index 0 instead of adding
        // a new point.
        pool.Add(AnglePt(1, 0));
        // The result holds pool indices, so points are read back through the pool.
        const std::vector<int> r = CalcCrossPoint(&pool, c.s, c.e, c.p, c.q);
        ASSERT_EQ(r.size(), c.points.size()) << c.p.m_x << "," << c.p.m_y;
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_NEAR(pool[static_cast<std::size_t>(r[i])].m_AD, c.points[i].first, 1e-12);
            EXPECT_NEAR(pool[static_cast<std::size_t>(r[i])].m_AE, c.points[i].second, 1e-12);
        }
    }
    CSpherePolyCoordArray pool;
    pool.Add(AnglePt(1, 0));
    EXPECT_EQ(CalcCrossPoint(&pool, {0, 0}, {1, 0}, {1, 0}, {1, 1}), std::vector<int>{0}) << "the common end from the pool";
    const std::vector<int> collinear = CalcCrossPoint(&pool, {0, 0}, {1, 0}, {0.8, 0}, {0.2, 0});
    EXPECT_EQ(pool[static_cast<std::size_t>(collinear[0])].m_Tag, 1);
    const std::vector<int> crossing = CalcCrossPoint(&pool, {0, 0}, {1, 0}, {0.5, -1}, {0.5, 1});
    EXPECT_EQ(pool[static_cast<std::size_t>(crossing[0])].m_Tag, 1);
    EXPECT_EQ(pool[static_cast<std::size_t>(crossing[0])].m_Type, 1);
}

} // namespace
