/*
 * Tests CQelCoord3DCrsPnt, a 3D point tagged by m_CrsType as a vertex or as an arc centre
 * (counter-clockwise or clockwise), and the outline array built from such points. A centre placed
 * between two vertices turns the edge between them into a circular arc. Outline builds arrays from
 * Pt literals at z = 0, and ExpectOutline compares coordinates within a tolerance and kinds
 * exactly. The tests cover comparison, index wrapping, editing, arc-to-polyline conversion,
 * reversal, on-line tests, direction, arc crossings, offsets, splitting into chord polygon and
 * arcs, and signed area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCoord3DCrsPnt.hpp"

namespace {

const double kPi = std::atan2(0.0, -1.0);
constexpr int V = CQelCoord3DCrsPnt::VERTEX;
constexpr int CCW = CQelCoord3DCrsPnt::CENTER_CCW;
constexpr int CW = CQelCoord3DCrsPnt::CENTER_CW;

struct Pt {
    double x, y;
    // The kind defaults to vertex, so a plain {x, y} literal is a corner.
    int kind = V;
};

CQelCoord3DCrsPntArray Outline(std::initializer_list<Pt> pts)
{
    CQelCoord3DCrsPntArray o;
    for (const Pt& p : pts) o.push_back(CQelCoord3DCrsPnt(CQelCoord3D(p.x, p.y, 0), p.kind));
    return o;
}

void ExpectOutline(const CQelCoord3DCrsPntArray& o, std::initializer_list<Pt> pts, double tol = 1e-12)
{
    ASSERT_EQ(o.size(), pts.size());
    size_t i = 0;
    for (const Pt& p : pts) {
        EXPECT_NEAR(o[i].m_x, p.x, tol) << "point " << i;
        EXPECT_NEAR(o[i].m_y, p.y, tol) << "point " << i;
        EXPECT_EQ(o[i].m_CrsType, p.kind) << "point " << i;
        ++i;
    }
}

// Closed outlines repeat their first point at the end. The quarter disc runs from (1,0)
// counter-clockwise about the origin to (0,1), and the clockwise variant traces the same shape
// backwards. The three-quarter disc's arc goes the long way, to (0,-1).
const std::initializer_list<Pt> kQuarterDisc = {{0, 0}, {1, 0}, {0, 0, CCW}, {0, 1}, {0, 0}};
const std::initializer_list<Pt> kQuarterDiscCW = {{0, 0}, {0, 1}, {0, 0, CW}, {1, 0}, {0, 0}};
const std::initializer_list<Pt> kThreeQuarterDisc = {{0, 0}, {1, 0}, {0, 0, CCW}, {0, -1}, {0, 0}};
const std::initializer_list<Pt> kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

// ---------------------------------------------------------------------------
// The container

TEST(QelCoord3DCrsPnt, PointComparisons)
{
    const CQelCoord3DCrsPnt a(CQelCoord3D(1, 2, 3), V);
    const CQelCoord3DCrsPnt b(CQelCoord3D(1.0001, 2, 3), V);
    // A 1e-4 difference passes IsNearlyEqual but fails ==. Points whose kinds differ fail both,
    // and a default point equals a vertex at the default coordinate.
    EXPECT_TRUE(a.IsNearlyEqual(b));
    EXPECT_FALSE(a == b);
    const CQelCoord3DCrsPnt c1(CQelCoord3D(1, 2, 3), CCW), c2(CQelCoord3D(1, 2, 3), CW);
    EXPECT_FALSE(c1 == c2);
    EXPECT_FALSE(c1.IsNearlyEqual(c2));
    EXPECT_TRUE(CQelCoord3DCrsPnt() == CQelCoord3DCrsPnt(CQelCoord3D()));
}

TEST(QelCoord3DCrsPntArray, NextNumberWrapsByTheClosingPoint)
{
    const CQelCoord3DCrsPntArray o = Outline(kUnitSquare);
    // The square has 5 points, the last repeating the first. -1 wraps to 3, not 4, and index 4
    // maps to 0 because the closing point stands for index 0.
    const int cases[][2] = {{-1, 3}, {-2, 2}, {3, 3}, {4, 0}, {5, 1}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(o.GetNextNo(c[0]), c[1]) << c[0];
}

TEST(QelCoord3DCrsPntArray, Editing)
{
    // Within this scope, failed library assertions throw qel::AssertionError, which the
    // EXPECT_THROW checks below catch.
    qel::ScopedThrowingAsserts asserts;
    CQelCoord3DCrsPntArray o = Outline({{0, 0}, {1, 0}, {2, 0}});
    // InsertPoint puts the new point after the given index as a vertex, whatever z it carries;
    // after the last index it appends.
    o.InsertPoint(0, {5, 5, 1});
    EXPECT_EQ(o[1].m_x, 5);
    EXPECT_EQ(o[1].m_CrsType, V);
    o.InsertPoint(static_cast<int>(o.size()) - 1, {6, 6, 0});
    EXPECT_EQ(o.back().m_x, 6);
    o.InsertCenter(0, {7, 7, 0});
    o.AddCenter({8, 8, 0});
    EXPECT_EQ(o[1].m_CrsType, CCW);
    EXPECT_EQ(o.back().m_CrsType, CCW);
    EXPECT_TRUE(o.IsCenter(1));
    EXPECT_FALSE(o.IsCenter(0));
    o.MovePoint(1, {1, 1, 1});
    EXPECT_EQ(o[1].m_CrsType, CCW);
    EXPECT_EQ(o.GetCoord3D(1).m_z, 1);
    // MoveBlock shifts x and y by the first argument minus the second, (5,5) - (2,1) = (3,4), so
    // (1,1) becomes (4,5). The z value stays 1.
    o.MoveBlock({5, 5}, {2, 1, 9});
    EXPECT_EQ(o[1].m_x, 4);
    EXPECT_EQ(o[1].m_y, 5);
    EXPECT_EQ(o[1].m_z, 1);
    o.DeletePoint(1);
    EXPECT_EQ(o[1].m_x, 8);
    // The list is not closed because its last point differs from the first.
    EXPECT_FALSE(o.IsClosed());
    EXPECT_FALSE(o.IsCCW());
    EXPECT_THROW(o.SwapCoord(0, 1), qel::AssertionError);
    EXPECT_THROW(o.GetCoord3D(99), qel::AssertionError);
    EXPECT_THROW(o.IsCenter(-1), qel::AssertionError);
    EXPECT_THROW(o.GetFrontCoord3D(), qel::AssertionError);
    o.Clear();
    EXPECT_EQ(o.GetSize(), 0);
}

TEST(QelCoord3DCrsPntArray, OutlineComparisons)
{
    const CQelCoord3DCrsPntArray a = Outline(kUnitSquare);
    CQelCoord3DCrsPntArray b = a;
    EXPECT_TRUE(a == b);
    b.pop_back();
    EXPECT_TRUE(a != b);
    // Lists of different length are neither equal nor nearly equal.
    EXPECT_FALSE(a.IsNearlyEqual(b));
    b = a;
    b[2].m_y += 1e-4;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
}

// ---------------------------------------------------------------------------
// Arcs to polylines

TEST(QelCoord3DCrsPntArray, ArcToPolygonAtSixteenthTurns)
{
    // The arc is cut where it crosses multiples of pi/8, so the quarter arc gains points at pi/8,
    // pi/4 and 3pi/8. That gives 7 points in all, with the centre removed.
    const CQelAreaCoord2D p = Outline(kQuarterDisc).ArcToPolyline();
    ASSERT_EQ(p.size(), 7u);
    const double c8 = std::cos(kPi / 8), s8 = std::sin(kPi / 8), h = std::sqrt(0.5);
    const double expected[][2] = {{0, 0}, {1, 0}, {c8, s8}, {h, h}, {s8, c8}, {0, 1}, {0, 0}};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(p[i].m_x, expected[i][0], 1e-12) << i;
        EXPECT_NEAR(p[i].m_y, expected[i][1], 1e-12) << i;
    }
}

TEST(QelCoord3DCrsPntArray, ArcToPolygonClockwise)
{
    // Going clockwise from (0,1) to (1,0), the steps at 3pi/8, pi/4 and pi/8 appear in descending
    // order.
    const CQelAreaCoord2D p = Outline({{0, 1}, {0, 0, CW}, {1, 0}}).ArcToPolyline();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_NEAR(std::atan2(p[1].m_y, p[1].m_x), 3 * kPi / 8, 1e-12);
    EXPECT_NEAR(std::atan2(p[3].m_y, p[3].m_x), kPi / 8, 1e-12);
    EXPECT_NEAR(p[4].m_x, 1, 1e-12);

    // Begin off the grid: the grid direction below the begin is not used.
    const CQelAreaCoord2D q =
        Outline({{std::cos(0.5), std::sin(0.5)}, {0, 0, CW}, {1, 0}}).ArcToPolyline();
    EXPECT_EQ(q.size(), 2u);
    const CQelAreaCoord2D r =
        Outline({{1, 0}, {0, 0, CCW}, {std::cos(0.5), std::sin(0.5)}}).ArcToPolyline();
    // The same sweep counter-clockwise, from 0 to 0.5 radians, does pick up the pi/8 point.
    EXPECT_EQ(r.size(), 3u);
}

TEST(QelCoord3DCrsPntArray, ArcToPolygonBeginningLeftOfTheCentre)
{
    // This counter-clockwise half turn passes below the centre, through angles -pi to 0.
    const CQelAreaCoord2D p = Outline({{-1, 0}, {0, 0, CCW}, {1, 0}}).ArcToPolyline();
    ASSERT_EQ(p.size(), 9u); // (-1, 0), -7pi/8 .. -pi/8, then 0
    EXPECT_NEAR(std::atan2(p[1].m_y, p[1].m_x), -7 * kPi / 8, 1e-12);
    EXPECT_NEAR(p[8].m_x, 1, 1e-12);
}

TEST(QelCoord3DCrsPntArray, ArcToPolylineInPlace)
{
    CQelCoord3DCrsPntArray o = Outline(kQuarterDisc);
    // The overload taking a length edits the outline in place. Here the intermediate points fall
    // at pi/16 steps, index 9 is the end point (0,1), and the centre is gone, so every point is a
    // vertex.
    o.ArcToPolyline(1.0);
    ASSERT_EQ(o.size(), 11u);
    for (size_t i = 2; i <= 9; ++i) {
        EXPECT_NEAR(std::atan2(o[i].m_y, o[i].m_x), (i - 1) * kPi / 16, 1e-12) << i;
        EXPECT_EQ(o[i].m_CrsType, V);
    }
    CQelCoord3DCrsPntArray square = Outline(kUnitSquare);
    square.ArcToPolyline(0.1);
    EXPECT_TRUE(square == Outline(kUnitSquare));
    // A length that gives no division count leaves the outline alone.
    CQelCoord3DCrsPntArray same = Outline(kQuarterDisc);
    same.ArcToPolyline(0.0);
    same.ArcToPolyline(-1.0);
    EXPECT_TRUE(same == Outline(kQuarterDisc));
}

TEST(QelCoord3DCrsPntArray, ArcToPolylineRefusesAZeroSweep)
{
    qel::ScopedThrowingAsserts asserts;
    // Begin and end lie in the same direction from the centre, which leaves no sweep to divide.
    CQelCoord3DCrsPntArray o = Outline({{1, 0}, {0, 0, CCW}, {2, 0}});
    EXPECT_THROW(o.ArcToPolyline(1.0), qel::AssertionError);
}

// ---------------------------------------------------------------------------
// Direction, reversal and crossings

TEST(QelCoord3DCrsPntArray, ReverseSwapsTheArcKinds)
{
    CQelCoord3DCrsPntArray o = Outline({{0, 0}, {1, 0}, {1, 1, CCW}, {2, 1}, {0, 0}});
    // Reversal flips the order and swaps counter-clockwise centres with clockwise ones; doing it
    // twice restores the original.
    o.Reverse();
    ExpectOutline(o, {{0, 0}, {2, 1}, {1, 1, CW}, {1, 0}, {0, 0}});
    o.Reverse();
    ExpectOutline(o, {{0, 0}, {1, 0}, {1, 1, CCW}, {2, 1}, {0, 0}});
}

TEST(QelCoord3DCrsPntArray, IsOnlineTestsStraightSidesOnly)
{
    // Straight sides accept points 5e-6 off and reject points 2e-5 off. A point exactly on the arc
    // is not reported as on a side.
    const CQelCoord3DCrsPntArray o = Outline(kQuarterDisc);
    EXPECT_TRUE(o.IsOnline({0.5, 0}));
    EXPECT_TRUE(o.IsOnline({1.000005, 0}));
    EXPECT_TRUE(o.IsOnline({0.5, 0.000005}));
    EXPECT_FALSE(o.IsOnline({0.5, 0.00002}));
    EXPECT_TRUE(o.IsOnline({0, 0.5}));
    EXPECT_FALSE(o.IsOnline({std::sqrt(0.5), std::sqrt(0.5)}));
}

TEST(QelCoord3DCrsPntArray, Direction)
{
    // True means counter-clockwise. An open two-point line also gives true.
    EXPECT_TRUE(Outline({{0, 0}, {1, 0}}).GetDirection());
    EXPECT_TRUE(Outline(kUnitSquare).GetDirection());
    EXPECT_TRUE(Outline(kQuarterDisc).GetDirection());
    EXPECT_FALSE(Outline(kQuarterDiscCW).GetDirection());
    // A half disc whose chord alone has no area: the arc decides.
    EXPECT_TRUE(Outline({{1, 0}, {0, 0, CCW}, {-1, 0}, {1, 0}}).GetDirection());
    EXPECT_FALSE(Outline({{-1, 0}, {0, 0, CW}, {1, 0}, {-1, 0}}).GetDirection());
}

// Quarter arc from (1,0) to (0,1); the centre keeps its default value.
CQelArc UnitArc()
{
    CQelArc arc;
    arc.m_Beg = CQelCoord3D(1, 0, 0);
    arc.m_End = CQelCoord3D(0, 1, 0);
    return arc;
}

TEST(QelCoord3DCrsPntArray, CrossingNearestToTheBegin)
{
    CQelArc arc = UnitArc();
    CQelCoord2D a(-2, 0.5), b(2, 0.5), out(9, 9);
    // The line y = 0.5 meets the unit circle at x = ±√0.75. The positive crossing lies on this
    // quarter arc. The line y = 2 misses the arc and leaves the output untouched.
    ASSERT_TRUE(CQelCoord3DCrsPntArray::CalcCrossArcLine(arc, a, b, &out));
    EXPECT_NEAR(out.m_x, std::sqrt(0.75), 1e-9);
    EXPECT_NEAR(out.m_y, 0.5, 1e-9);
    CQelCoord2D c(-2, 2), d(2, 2), untouched(9, 9);
    EXPECT_FALSE(CQelCoord3DCrsPntArray::CalcCrossArcLine(arc, c, d, &untouched));
    EXPECT_EQ(untouched.m_x, 9);

    CQelArc other;
    // A unit circle about (1,0) meets the unit circle about the origin at (0.5, ±√0.75). The upper
    // crossing is the one returned.
    other.m_Center = CQelCoord3D(1, 0, 0);
    other.m_Beg = CQelCoord3D(1, 1, 0);
    ASSERT_TRUE(CQelCoord3DCrsPntArray::CalcCrossArcArc(arc, other, &out));
    EXPECT_NEAR(out.m_x, 0.5, 1e-9);
    EXPECT_NEAR(out.m_y, std::sqrt(0.75), 1e-9);
}

// ---------------------------------------------------------------------------
// Offset

TEST(QelCoord3DCrsPntArray, OffsetOfTheSquare)
{
    // A positive distance grows the outline outward and a negative one shrinks it, so each corner
    // moves diagonally by the distance.
    ExpectOutline(Outline(kUnitSquare).Offset(1), {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}, {-1, -1}});
    ExpectOutline(Outline(kUnitSquare).Offset(-0.25),
                  {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}, {0.25, 0.25}});
}

TEST(QelCoord3DCrsPntArray, OffsetOfTheQuarterDisc)
{
    const double r3 = std::sqrt(3.0);
    // The arc's radius grows to 2, and the x-axis side moves to y = -1, meeting that circle at x =
    // √(4-1) = √3. An inset of 2 consumes a radius-1 shape and returns empty.
    ExpectOutline(Outline(kQuarterDisc).Offset(1), {{-1, -1}, {r3, -1}, {0, 0, CCW}, {-1, r3}, {-1, -1}}, 1e-9);
    EXPECT_TRUE(Outline(kQuarterDisc).Offset(-2).empty());
}

TEST(QelCoord3DCrsPntArray, OffsetDropsVerticesBetweenParallelSides)
{
    // The collinear vertex (0.5,0) vanishes from the result. An outline with no area offsets to an
    // empty result.
    ExpectOutline(Outline({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}).Offset(1),
                  {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}, {-1, -1}});
    EXPECT_TRUE(Outline({{0, 0}, {1, 0}, {2, 0}, {0, 0}}).Offset(1).empty());
}

TEST(QelCoord3DCrsPntArray, OffsetKeepsHeightsAndCentres)
{
    CQelCoord3DCrsPntArray o = Outline(kQuarterDisc);
    for (CQelCoord3DCrsPnt& p : o) p.m_z = 4;
    const CQelCoord3DCrsPntArray r = o.Offset(1);
    ASSERT_EQ(r.size(), 5u);
    for (const CQelCoord3DCrsPnt& p : r) EXPECT_EQ(p.m_z, 4);
}

// ---------------------------------------------------------------------------
// Split and area

TEST(QelCoord3DCrsPntArray, SplitOfTheQuarterDisc)
{
    CQelAreaCoord2D polygon;
    CQelAreaCoord2DArray l1, l2, l3, l4;
    // The outline splits into the chord polygon (0,0),(1,0),(0,1), with signed area 0.5 and m_MaxX
    // 1, and arc pieces sorted into four lists. The counter-clockwise quarter arc lands in the
    // fourth list; piece points 1 and 2 are its begin and end.
    Outline(kQuarterDisc).SeparateToPolygonAndArc(polygon, l1, l2, l3, l4);
    EXPECT_TRUE(l1.empty());
    EXPECT_TRUE(l2.empty());
    EXPECT_TRUE(l3.empty());
    ASSERT_EQ(l4.size(), 1u);
    EXPECT_EQ(l4[0][1].m_x, 1);
    EXPECT_EQ(l4[0][2].m_y, 1);
    ASSERT_EQ(polygon.size(), 3u);
    EXPECT_DOUBLE_EQ(polygon.m_Area, 0.5);
    EXPECT_EQ(polygon.m_MaxX, 1);

    CQelAreaCoord2D cwPolygon;
    CQelAreaCoord2DArray m1, m2, m3, m4;
    // The clockwise arc lands in the second list instead, and its chord polygon's area is
    // negative.
    Outline(kQuarterDiscCW).SeparateToPolygonAndArc(cwPolygon, m1, m2, m3, m4);
    ASSERT_EQ(m2.size(), 1u);
    EXPECT_EQ(m2[0][1].m_x, 1);
    EXPECT_EQ(m2[0][2].m_y, 1);
    EXPECT_DOUBLE_EQ(cwPolygon.m_Area, -0.5);
}

TEST(QelCoord3DCrsPntArray, SplitOfTheThreeQuarterDiscEmptiesThePolygon)
{
    CQelAreaCoord2D polygon;
    CQelAreaCoord2DArray l1, l2, l3, l4;
    // The long counter-clockwise arc goes to the third list, and the chord polygon comes back
    // empty with zero area.
    Outline(kThreeQuarterDisc).SeparateToPolygonAndArc(polygon, l1, l2, l3, l4);
    EXPECT_EQ(l3.size(), 1u);
    EXPECT_TRUE(polygon.empty());
    EXPECT_EQ(polygon.m_Area, 0.0);
}

TEST(QelCoord3DCrsPntArray, SplitAppends)
{
    CQelAreaCoord2D polygon;
    CQelAreaCoord2DArray l1, l2, l3, l4;
    const CQelCoord3DCrsPntArray o = Outline(kQuarterDisc);
    o.SeparateToPolygonAndArc(polygon, l1, l2, l3, l4);
    // A second call appends to every output rather than replacing it, so callers must clear them
    // between uses.
    o.SeparateToPolygonAndArc(polygon, l1, l2, l3, l4);
    EXPECT_EQ(polygon.size(), 6u);
    EXPECT_EQ(l4.size(), 2u);
}

TEST(QelCoord3DCrsPntArray, Areas)
{
    struct Case {
        const char* name;
        std::initializer_list<Pt> outline;
        double area;
    };
    // Area is the chord polygon plus or minus each arc's segment. The bulge adds a half disc of
    // radius 1 to the 2 by 2 square, giving 4 + pi/2, and the dent subtracts it. The half disc's
    // straight chord encloses nothing, leaving pi/2.
    const Case cases[] = {
        {"quarter disc", kQuarterDisc, kPi / 4},
        {"quarter disc clockwise", kQuarterDiscCW, -kPi / 4},
        {"three-quarter disc", kThreeQuarterDisc, 3 * kPi / 4},
        {"three-quarter disc clockwise", {{0, 0}, {0, -1}, {0, 0, CW}, {1, 0}, {0, 0}}, -3 * kPi / 4},
        {"square", kUnitSquare, 1.0},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {0, 0}}, 0.0},
        {"half disc", {{1, 0}, {0, 0, CCW}, {-1, 0}, {1, 0}}, kPi / 2},
        {"half disc clockwise", {{-1, 0}, {0, 0, CW}, {1, 0}, {-1, 0}}, -kPi / 2},
        {"square with a bulge", {{0, 0}, {2, 0}, {2, 1, CCW}, {2, 2}, {0, 2}, {0, 0}}, 4 + kPi / 2},
        {"square with a dent", {{0, 0}, {2, 0}, {2, 1, CW}, {2, 2}, {0, 2}, {0, 0}}, 4 - kPi / 2},
    };
    for (const Case& c : cases) EXPECT_NEAR(Outline(c.outline).GetArea(), c.area, 1e-12) << c.name;
}

TEST(QelCoord3DCrsPntArray, HalfTurnAreaIsContinuous)
{
    // Just below, at and just above a half turn the area must not jump.
    for (double eps : {-1e-4, -1e-7, 0.0, 1e-7, 1e-4}) {
        // A unit arc sweeping t cuts off a segment of area (t - sin t)/2, which is pi/2 at a half
        // turn.
        const double t = kPi + eps;
        const CQelCoord3DCrsPntArray o = Outline({{1, 0}, {0, 0, CCW}, {std::cos(t), std::sin(t)}, {1, 0}});
        EXPECT_NEAR(o.GetArea(), (t - std::sin(t)) / 2, 1e-9) << eps;
    }
}

} // namespace
