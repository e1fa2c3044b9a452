// Walks along a measurement line with the two pick-ups.
#include "MeasureLineFixtures.hpp"

#include "library/site/QelClineDataPickup.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sitetest::Square10;

CClineData SquareLine()
{
    CClineData line(0, 5);
    line.CreateCheckline(Square10());
    return line;
}

std::vector<CQelCoord2D> Walk(const CClineData& line, CClineCoord from, CClineCoord to, double spacing,
                              int backward = 0)
{
    CClineDataPickup pickup;
    line.pickup_points(&pickup, from, to, backward, spacing);
    return pickup.m_Points;
}

void ExpectPoints(const std::vector<CQelCoord2D>& got, const std::vector<CQelCoord2D>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].m_x, expected[i].m_x, 1e-9) << i;
        EXPECT_NEAR(got[i].m_y, expected[i].m_y, 1e-9) << i;
    }
}

TEST(ClinePickup, SpacingAlongOneStraightPiece)
{
    const CClineData line = SquareLine();
    const CClineCoord from({-5, 10}, 0), to({-5, 0}, 0);
    ExpectPoints(Walk(line, from, to, 5), {{-5, 10}, {-5, 5}});
    ExpectPoints(Walk(line, from, to, 3), {{-5, 10}, {-5, 7}, {-5, 4}, {-5, 1}, {-5, 0}});
}

TEST(ClinePickup, RemainderCarriesIntoTheArc)
{
    const CClineData line = SquareLine();
    const double a = std::atan2(0.0, -1.0) + 0.4;
    const CQelCoord2D onArc(0, -5);
    const auto points = Walk(line, CClineCoord({-5, 10}, 0), CClineCoord(onArc, 1), 4);
    ASSERT_GE(points.size(), 4u);
    EXPECT_NEAR(points[3].m_x, 5 * std::cos(a), 1e-9);
    EXPECT_NEAR(points[3].m_y, 5 * std::sin(a), 1e-9);
    EXPECT_EQ(points.back(), onArc);
}

TEST(ClinePickup, ToBehindFromGoesOnceAround)
{
    const CClineData line = SquareLine();
    CClineDataPickup2 pieces;
    line.pickup_points(&pieces, CClineCoord({-5, 5}, 0), CClineCoord({-5, 8}, 0), 0, 1);
    // Every piece of the line once, plus the two parts of the first one.
    EXPECT_EQ(pieces.m_Pieces.size(), 2u + 4 * 3 + 3 * 2 + 2);
    EXPECT_EQ(pieces.m_Pieces.front(), CCrspnt(-5, 5, 1));
    EXPECT_EQ(pieces.m_Pieces.back(), CCrspnt(-5, 8, 2));
}

TEST(ClinePickup, BackwardPiecesKeepArcsCounterClockwise)
{
    const CClineData line = SquareLine();
    CClineDataPickup2 pieces;
    line.pickup_points(&pieces, CClineCoord({5, -5}, 3), CClineCoord({-5, 5}, 0), 2, 1);
    const std::vector<CCrspnt> expected = {{5, -5, 1}, {0, -5, 2}, {-5, 0, 1}, {0, 0, 11}, {0, -5, 2},
                                           {-5, 0, 1}, {-5, 5, 2}};
    ASSERT_EQ(pieces.m_Pieces.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(pieces.m_Pieces[i], expected[i]) << i;
}

TEST(ClinePickup, TinyArcAddsNothing)
{
    CClineDataPickup pickup;
    pickup.m_Rest = 1.5;
    pickup.m_AngleStep = 0.2;
    CQelCoord2D s(5, 0), e(5, 0.0005), c(0, 0);
    EXPECT_EQ(pickup.from_circle(1, &s, &e, &c, 5), 0);
    EXPECT_TRUE(pickup.m_Points.empty());
    EXPECT_EQ(pickup.m_Rest, 1.5);
}

TEST(ClinePickup, ForwardWalkWithStops)
{
    const CClineData line = SquareLine();
    CClineDataPickup pickup;
    const CQelCoord2D from(-5, 10), to(10, -5);
    EXPECT_EQ(line.pickup_points1(&pickup, 0, &from, 3, &to, 5), 0);
    ASSERT_FALSE(pickup.m_Points.empty());
    EXPECT_EQ(pickup.m_Points.front(), from);
    EXPECT_EQ(pickup.m_Points.back(), to);
    // An unusable spacing walks nothing.
    CClineDataPickup none;
    EXPECT_EQ(line.pickup_points1(&none, 0, &from, 3, &to, 0), 0);
    EXPECT_TRUE(none.m_Points.empty());
}

// A damaged coordinate makes pieces tens or hundreds of kilometres long: the
// points of the whole stretch are bounded, not each piece's.
TEST(ClinePickup, PointsOfAWholeStretchAreBounded)
{
    CClineData line(0, 0);
    for (const CCrspnt& e : {CCrspnt(0, 0, 1), CCrspnt(60000, 0, 2), CCrspnt(0, 1, 2), CCrspnt()})
        line.push_back(e);
    CClineDataPickup pickup;
    const CQelCoord2D from(0, 0), to(0, 1);
    EXPECT_EQ(line.pickup_points1(&pickup, 0, &from, 2, &to, 1), 0);
    // The first piece is taken; the way back would pass the bound and adds
    // no point between its ends.
    ASSERT_EQ(pickup.m_Points.size(), 60002u);
    EXPECT_EQ(pickup.m_Points[60000], CQelCoord2D(60000, 0));
    EXPECT_EQ(pickup.m_Points.back(), CQelCoord2D(0, 1));
}

// A line of distance zero: two runs separated by a type-1 entry.
TEST(ClinePickup, ZeroDistanceRunsRestartAndStayInTheList)
{
    CClineData line(0, 0);
    for (const CCrspnt& e : {CCrspnt(0, 0, 1), CCrspnt(3, 0, 2), CCrspnt(10, 0, 1), CCrspnt(14, 0, 2), CCrspnt()})
        line.push_back(e);
    CClineDataPickup pickup;
    const CQelCoord2D from(0, 0), to(14, 0);
    EXPECT_EQ(line.pickup_points1(&pickup, 0, &from, 3, &to, 2), 0);
    // The first run's remainder is not carried over the gap.
    ExpectPoints(pickup.m_Points, {{0, 0}, {2, 0}, {10, 0}, {12, 0}, {14, 0}});
    // A walk that wraps past the last entry stays in the list.
    CClineDataPickup wrapped;
    const CQelCoord2D back(3, 0);
    EXPECT_EQ(line.pickup_points1(&wrapped, 2, &back, 1, &back, 2), 0);
    EXPECT_FALSE(wrapped.m_Points.empty());
}

} // namespace
